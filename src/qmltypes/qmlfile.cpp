#include "qmlfile.h"

#include <QFileInfo>

QmlFile::QmlFile(QObject* parent)
    : QObject(parent)
{
}

void QmlFile::setUrl(const QUrl& url)
{
    const QUrl stripped = url.adjusted(QUrl::RemoveScheme | QUrl::RemoveUserInfo
                                       | QUrl::RemovePort | QUrl::RemoveQuery
                                       | QUrl::RemoveAuthority);
    if (stripped == m_url)
        return;
    m_url = stripped;
    emit urlChanged(m_url);
}

QString QmlFile::localName() const
{
    return m_url.toString();
}

QString QmlFile::getFileName() const
{
    return QFileInfo(localName()).fileName();
}

QString QmlFile::getPath() const
{
    return QFileInfo(localName()).path();
}
