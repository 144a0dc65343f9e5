/*
 * Ties a file on disk to a project path through a digest of that path, so getFile() can find an
 * earlier copy with no record of it kept elsewhere. An empty fileName() means no copy has been
 * named yet, and m_managedFileNameChanged tells open() to derive a name. saveDocument() writes by
 * name, not through this object's own handle, so it needs an earlier open() or getFile().
 */
#include "autosavefile.h"

#include <logger.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

AutoSaveFile::AutoSaveFile(const QString& managedFileName, QObject* parent)
    : QFile(parent)
    , m_managedFileName(managedFileName)
{
}

AutoSaveFile::~AutoSaveFile()
{
    if (!fileName().isEmpty())
        remove();
}

void AutoSaveFile::changeManagedFile(const QString& managedFileName)
{
    // remove() also closes the file, which has to happen before setFileName() may change the name.
    if (!fileName().isEmpty()) {
        remove();
        // The old name is nobody's copy any more; the next open() derives
        // the new one.
        setFileName(QString());
    }
    m_managedFileName = managedFileName;
    m_managedFileNameChanged = true;
}

bool AutoSaveFile::open(OpenMode mode)
{
    QString name = fileName();
    // When mkpath() fails the flag stays set, so the next open() tries again.
    if (m_managedFileNameChanged) {
        const QString folder = path();
        if (!QDir().mkpath(folder))
            return false;
        name = folder + QLatin1Char('/') + hashName(m_managedFileName) + QStringLiteral(".ovp");
    }
    m_managedFileNameChanged = false;
    setFileName(name);
    return QFile::open(mode);
}

bool AutoSaveFile::saveDocument(const QByteArray& document)
{
    // An empty document is refused because getFile() deletes a zero-length copy as nothing to
    // recover.
    if (fileName().isEmpty() || document.isEmpty())
        return false;
    QSaveFile file(fileName());
    // A short write counts as failure; without commit() QSaveFile discards its scratch file.
    if (!file.open(QIODevice::WriteOnly) || file.write(document) != document.size()
        || !file.commit()) {
        LOG_ERROR() << "failed to write autosave file" << fileName() << file.errorString();
        return false;
    }
    return true;
}

QString AutoSaveFile::path()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation)
           + QStringLiteral("/autosave");
}

QString AutoSaveFile::hashName(const QString& name)
{
    return QString::fromLatin1(
        QCryptographicHash::hash(name.toUtf8(), QCryptographicHash::Md5).toHex());
}

AutoSaveFile* AutoSaveFile::getFile(const QString& managedFileName)
{
    const QString name = QDir(path()).absoluteFilePath(hashName(managedFileName)
                                                       + QStringLiteral(".ovp"));
    const QFileInfo info(name);
    if (!info.exists())
        return nullptr;
    if (info.size() == 0) {
        // Made by open() but never written: there is nothing to recover,
        // and offering it would lose the project to an empty document.
        QFile::remove(name);
        return nullptr;
    }
    auto file = new AutoSaveFile(managedFileName);
    file->setFileName(name);
    file->m_managedFileNameChanged = false;
    return file;
}
