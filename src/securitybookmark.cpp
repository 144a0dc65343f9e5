/*
 * Keeps a map from path to bookmark bytes in a property list on disk. Each public method takes the
 * list's mutex, has bookmarkDataPlistLocked() supply a file that normally exists by then, and
 * works on a map freshly read from it, so no copy of the list is held between calls. The map is
 * written back whole, and only when an entry was added, changed or dropped. The free functions at
 * the end convert UTF-8 paths and forward to the class.
 */
#include "securitybookmark.h"

#include <logger.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QMutex>
#include <QMutexLocker>
#include <QSaveFile>
#include <QStandardPaths>
#include <QStringList>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace {

typedef QMap<QString, QByteArray> Bookmarks;

// Every operation reads and writes the whole list.
QMutex& listMutex()
{
    // Not recursive: code that holds it must call bookmarkDataPlistLocked(), because the public
    // bookmarkDataPlist() would lock again and hang.
    static QMutex mutex;
    return mutex;
}

// Grants opened at start last as long as the process.
QStringList& accessedPaths()
{
    // Touched only by resolveBookmarks(), under the list's mutex.
    static QStringList paths;
    return paths;
}

// Reads a property list holding one dictionary of data values. False when
// the file is missing or is no such list.
bool readList(const QString& fileName, Bookmarks* bookmarks)
{
    // Entries of an earlier read are gone even when this one fails. A failure further down can
    // leave the entries read so far, so the result decides whether the map is complete.
    bookmarks->clear();
    if (fileName.isEmpty())
        return false;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QXmlStreamReader reader(&file);
    if (!reader.readNextStartElement() || reader.name() != QLatin1String("plist"))
        return false;
    if (!reader.readNextStartElement() || reader.name() != QLatin1String("dict"))
        return false;
    while (reader.readNextStartElement()) {
        if (reader.name() != QLatin1String("key"))
            return false;
        const QString key = reader.readElementText();
        if (!reader.readNextStartElement() || reader.name() != QLatin1String("data"))
            return false;
        // Indented or wrapped base64 decodes too: simplified() shrinks the whitespace to single
        // spaces, and fromBase64() skips those.
        const QByteArray data =
            QByteArray::fromBase64(reader.readElementText().simplified().toLatin1());
        bookmarks->insert(key, data);
    }
    // The loop ends alike at the closing dict tag and at malformed XML; hasError() tells the two
    // apart.
    return !reader.hasError();
}

// Writes the dictionary whole, in place of the old list only once complete.
bool writeList(const QString& fileName, const Bookmarks& bookmarks)
{
    if (fileName.isEmpty())
        return false;
    // QSaveFile does not create missing folders, so a first run needs this.
    QDir().mkpath(QFileInfo(fileName).absolutePath());
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly)) {
        LOG_WARNING() << "cannot write the bookmark list" << fileName << file.errorString();
        return false;
    }
    QXmlStreamWriter writer(&file);
    writer.setAutoFormatting(true);
    writer.writeStartDocument();
    writer.writeDTD(QStringLiteral("<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                                   "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">"));
    writer.writeStartElement(QStringLiteral("plist"));
    writer.writeAttribute(QStringLiteral("version"), QStringLiteral("1.0"));
    writer.writeStartElement(QStringLiteral("dict"));
    for (auto it = bookmarks.constBegin(); it != bookmarks.constEnd(); ++it) {
        writer.writeTextElement(QStringLiteral("key"), it.key());
        writer.writeTextElement(QStringLiteral("data"), QString::fromLatin1(it.value().toBase64()));
    }
    // Also closes the dict and plist elements that are still open.
    writer.writeEndDocument();
    // The writer is checked first: once commit() has run, a broken document would already have
    // replaced the old list.
    if (writer.hasError() || !file.commit()) {
        LOG_WARNING() << "cannot write the bookmark list" << fileName << file.errorString();
        return false;
    }
    return true;
}

QString listPath()
{
    const QStringList folders = QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation);
    if (folders.isEmpty() || folders.first().isEmpty())
        return QString();
    return folders.first() + QStringLiteral("/quorlane/bookmarks.plist");
}

QString bookmarkDataPlistLocked()
{
    const QString fileName = listPath();
    if (fileName.isEmpty())
        return QString();
    Bookmarks bookmarks;
    // The write's result is not passed on: the path is returned even if the empty list could not
    // be stored.
    if (!readList(fileName, &bookmarks))
        writeList(fileName, Bookmarks());
    return fileName;
}

// A file here needs no grant: its bookmark is its path.
QByteArray bookmarkData(const QString& path)
{
    if (path.isEmpty() || !QFileInfo::exists(path))
        return QByteArray();
    return path.toUtf8();
}

QString resolvedPath(const QByteArray& data)
{
    return QString::fromUtf8(data);
}

} // namespace

QString SecurityBookmark::bookmarkDataPlist()
{
    QMutexLocker locker(&listMutex());
    return bookmarkDataPlistLocked();
}

int SecurityBookmark::createBookmark(const QString& path)
{
    QMutexLocker locker(&listMutex());
    // Checked before the list is touched, so a path that is empty or does not exist leaves the
    // file alone.
    const QByteArray data = bookmarkData(path);
    if (data.isEmpty())
        return 1;
    const QString fileName = bookmarkDataPlistLocked();
    if (fileName.isEmpty())
        return 0;
    Bookmarks bookmarks;
    const bool read = readList(fileName, &bookmarks);
    // Every open and append of a file asks again; the list is written, and
    // synced to disk, only when it changes.
    if (read && bookmarks.value(path) == data)
        return 0;
    bookmarks.insert(path, data);
    return writeList(fileName, bookmarks) ? 0 : 1;
}

int SecurityBookmark::resolveBookmarks()
{
    QMutexLocker locker(&listMutex());
    const QString fileName = bookmarkDataPlistLocked();
    Bookmarks bookmarks;
    if (!readList(fileName, &bookmarks))
        return 0;
    // Keys are collected first, since removing entries inside the loop would disturb the iterator
    // walking the map.
    QStringList dropped;
    for (auto it = bookmarks.constBegin(); it != bookmarks.constEnd(); ++it) {
        const QString path = resolvedPath(it.value());
        if (path.isEmpty() || !QFileInfo::exists(path)) {
            dropped.append(it.key());
            continue;
        }
        // A second call does not add the same path again.
        if (!accessedPaths().contains(path))
            accessedPaths().append(path);
    }
    if (dropped.isEmpty())
        return 0;
    for (const QString& key : qAsConst(dropped))
        bookmarks.remove(key);
    // If this write fails, the stale entries stay in the file and are dropped again at the next
    // call.
    writeList(fileName, bookmarks);
    return 0;
}

bool SecurityBookmark::hasAccessPermission(const QString& path)
{
    QMutexLocker locker(&listMutex());
    Bookmarks bookmarks;
    // Without a data folder the file name is empty, the map stays empty and the answer is false.
    readList(bookmarkDataPlistLocked(), &bookmarks);
    return bookmarks.contains(path);
}

int create_security_bookmark(const char* path)
{
    // A null pointer becomes an empty string, for which createBookmark() returns 1.
    return SecurityBookmark::createBookmark(QString::fromUtf8(path));
}

int resolve_security_bookmark()
{
    return SecurityBookmark::resolveBookmarks();
}

bool has_access_permission(const char* path)
{
    return SecurityBookmark::hasAccessPermission(QString::fromUtf8(path));
}
