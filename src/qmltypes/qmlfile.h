#ifndef QMLFILE_H
#define QMLFILE_H

#include <QObject>
#include <QString>
#include <QUrl>

// A filter panel's handle on one local file (QML type "File"). Only the
// url's path and fragment are kept; the file name every operation uses is
// that url's text, the "local name".
class QmlFile : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QUrl url READ getUrl WRITE setUrl NOTIFY urlChanged)
    Q_PROPERTY(QString fileName READ getFileName)
    Q_PROPERTY(QString path READ getPath)

public:
    explicit QmlFile(QObject* parent = nullptr);

    QUrl getUrl() const { return m_url; }
    void setUrl(const QUrl& url);
    QString getFileName() const;
    QString getPath() const;

    // Whether a file or folder of the local name exists.
    Q_INVOKABLE bool exists() const;
    // The text after the last dot of the file name; empty without one.
    Q_INVOKABLE QString suffix() const;
    // Replaces the file of the local name with a copy of source. The old
    // file stays as it was unless the whole copy was written: nothing
    // happens when source cannot be read or the local name cannot be
    // written, nor when both name the same file.
    Q_INVOKABLE void copyFromFile(const QString& source);

signals:
    void urlChanged(const QUrl& url);

private:
    QString localName() const;

    QUrl m_url;
};

#endif // QMLFILE_H
