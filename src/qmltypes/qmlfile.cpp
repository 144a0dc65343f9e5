#include "qmlfile.h"

#include "logger.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

QmlFile::QmlFile(QObject* parent)
    : QObject(parent)
{
}

void QmlFile::setUrl(const QUrl& url)
{
    const QUrl stripped = url.adjusted(QUrl::RemoveScheme | QUrl::RemoveUserInfo | QUrl::RemovePort
                                       | QUrl::RemoveQuery | QUrl::RemoveAuthority);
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

bool QmlFile::exists() const
{
    const QString name = localName();
    return !name.isEmpty() && QFileInfo::exists(name);
}

QString QmlFile::suffix() const
{
    return QFileInfo(localName()).suffix();
}

void QmlFile::copyFromFile(const QString& source)
{
    const QString destination = localName();
    if (destination.isEmpty())
        return;
    // Copying a file onto itself through a new file would be harmless, but
    // there is nothing to do.
    const QString sourcePath = QFileInfo(source).canonicalFilePath();
    if (!sourcePath.isEmpty() && sourcePath == QFileInfo(destination).canonicalFilePath())
        return;

    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) {
        LOG_WARNING() << "cannot read" << source << in.errorString();
        return;
    }
    // The destination is replaced only once the copy is complete, so a
    // failed read or a full disk leaves the old file whole.
    QSaveFile out(destination);
    if (!out.open(QIODevice::WriteOnly)) {
        LOG_WARNING() << "cannot write" << destination << out.errorString();
        return;
    }
    char buffer[64 * 1024];
    for (;;) {
        const qint64 read = in.read(buffer, sizeof(buffer));
        if (read < 0) {
            // Not committed: the temporary copy goes with out.
            LOG_WARNING() << "cannot read" << source << in.errorString();
            return;
        }
        if (read == 0)
            break;
        if (out.write(buffer, read) != read)
            break; // QSaveFile remembers the failure and refuses to commit.
    }
    if (!out.commit())
        LOG_WARNING() << "cannot write" << destination << out.errorString();
}
