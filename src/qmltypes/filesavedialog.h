#ifndef FILESAVEDIALOG_H
#define FILESAVEDIALOG_H

#include <QQuickItem>
#include <QStringList>
#include <QUrl>

// A save-file dialog a QML document can open.
//
// For now there is no platform dialog behind it: it is not valid and
// open() does nothing; the platform's native dialog comes with its own work.
class FileSaveDialog : public QQuickItem
{
    Q_OBJECT
    Q_PROPERTY(bool valid READ valid NOTIFY validChanged)
    Q_PROPERTY(QUrl fileUrl READ fileUrl NOTIFY fileUrlChanged)
    Q_PROPERTY(QString filename READ filename WRITE setFilename NOTIFY filenameChanged)
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY titleChanged)
    Q_PROPERTY(QStringList nameFilters READ nameFilters WRITE setNameFilters NOTIFY nameFiltersChanged)

public:
    explicit FileSaveDialog(QQuickItem* parent = nullptr);

    bool valid() const { return false; }
    QUrl fileUrl() const { return m_fileUrl; }
    QString filename() const { return m_filename; }
    void setFilename(const QString& filename);
    QString title() const { return m_title; }
    void setTitle(const QString& title);
    QStringList nameFilters() const { return m_nameFilters; }
    void setNameFilters(const QStringList& filters);

    Q_INVOKABLE void open();
    Q_INVOKABLE void close();

signals:
    void accepted();
    void rejected();
    void validChanged();
    void fileUrlChanged();
    void filenameChanged();
    void titleChanged();
    void nameFiltersChanged();

private:
    QUrl m_fileUrl;
    QString m_filename;
    QString m_title;
    QStringList m_nameFilters;
};

#endif // FILESAVEDIALOG_H
