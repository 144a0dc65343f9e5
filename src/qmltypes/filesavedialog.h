#ifndef FILESAVEDIALOG_H
#define FILESAVEDIALOG_H

#include <QPointer>
#include <QQuickItem>
#include <QSharedPointer>
#include <QStringList>
#include <QUrl>

class QFileDialogOptions;
class QPlatformFileDialogHelper;
class QWindow;

// A save-file dialog a QML document can open: the platform's native one,
// as the platform theme offers it, so no widget dialog is involved.
//
// Without a platform theme that offers a file dialog it is not valid and
// does nothing; the QML can test valid first. open() returns at once; the
// answer arrives through accepted() or rejected().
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
    ~FileSaveDialog() override;

    bool valid() const { return m_dialog != nullptr; }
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
    // Never emitted: whether there is a platform dialog is settled at
    // construction. QML wants a signal for every property it binds to.
    void validChanged();
    void fileUrlChanged();
    void filenameChanged();
    void titleChanged();
    void nameFiltersChanged();

protected:
    // Wraps the given platform dialog (taken over; null for none) instead
    // of the platform theme's, for a stand-in of the platform.
    FileSaveDialog(QPlatformFileDialogHelper* dialog, QQuickItem* parent);

protected slots:
    virtual void accept();
    virtual void reject();

private:
    // The file proposed when the dialog opens: the name in the download
    // folder, or the name itself when it is absolute.
    QUrl initialFile() const;

    QPlatformFileDialogHelper* m_dialog = nullptr;
    const Qt::WindowModality m_modality = Qt::WindowModal;
    QPointer<QWindow> m_parentWindow;
    QSharedPointer<QFileDialogOptions> m_options;
    bool m_visible = false;
    QUrl m_fileUrl;
    QString m_filename;
    QString m_title;
    QStringList m_nameFilters;
};

#endif // FILESAVEDIALOG_H
