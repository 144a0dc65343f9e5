#ifndef QMLFILE_H
#define QMLFILE_H

#include <QObject>
#include <QString>
#include <QUrl>

// A filter panel's handle on one local file. Only the url's path (and
// fragment) is kept.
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

signals:
    void urlChanged(const QUrl& url);

private:
    QString localName() const;

    QUrl m_url;
};

#endif // QMLFILE_H
