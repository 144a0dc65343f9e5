/*
 * Plays the program's part for the docks with small heap records as handles. Opening a path or a
 * dragged document adds a record to m_live and freeing takes it out; the other operations that use
 * a handle look it up there before reading it. Calls are logged even when the answer is a refusal,
 * so a test can check both what was asked and whether the handles balance.
 */
#include "fakemaininterface.h"

#include <QDomDocument>
#include <QFileInfo>

FakeMainInterface::~FakeMainInterface()
{
    // Frees the handles still open without counting them as destroyed, so the balance has to be
    // checked before this.
    qDeleteAll(m_live);
}

void* FakeMainInterface::openFile(QString path)
{
    calls << QStringLiteral("openFile(%1)").arg(QFileInfo(path).fileName());
    // The log shows just the file name, but refusal needs the full path exactly as the caller
    // passes it.
    if (refused.contains(path))
        return nullptr;
    // Opening one path twice gives two handles, and each needs its own free.
    auto handle = new Handle {path};
    m_live.insert(handle);
    ++opened;
    return handle;
}

void FakeMainInterface::destroyFileHandle(void*& handle)
{
    // Has to come before the delete: the name is looked up among the live handles, and afterwards
    // it would read "?".
    calls << describe("destroyFileHandle", handle);
    auto h = static_cast<Handle*>(handle);
    // remove() succeeds only for a live handle, so a second free is counted as stray and deletes
    // nothing. A null handle changes neither count.
    if (h && m_live.remove(h)) {
        delete h;
        ++destroyed;
    } else if (h) {
        ++strayFrees;
    }
    // Clears the caller's own variable; other copies of the handle keep the old address and are
    // then treated as unknown.
    handle = nullptr;
}

int FakeMainInterface::openFileAsProject(QString path)
{
    // Logs the whole path, unlike openFile(), which logs the file name.
    calls << QStringLiteral("openFileAsProject(%1)").arg(path);
    return 0;
}

void* FakeMainInterface::getCurrentOpenedFile()
{
    calls << QStringLiteral("getCurrentOpenedFile");
    return nullptr;
}

int FakeMainInterface::playFile(void* handle)
{
    calls << describe("playFile", handle);
    // A null or freed handle has no path and gives -1, whatever result the test has set.
    return pathOf(handle).isEmpty() ? -1 : playResult;
}

void FakeMainInterface::showProperties(void* handle)
{
    calls << describe("showProperties", handle);
}

int FakeMainInterface::addToTimeLine(void* handle)
{
    calls << describe("addToTimeLine", handle);
    return pathOf(handle).isEmpty() ? -1 : addResult;
}

QImage FakeMainInterface::getThumbnail(void* handle)
{
    calls << describe("getThumbnail", handle);
    return thumbnails.value(pathOf(handle));
}

QString FakeMainInterface::getFileName(void* handle)
{
    calls << describe("getFileName", handle);
    return QFileInfo(pathOf(handle)).fileName();
}

int FakeMainInterface::getFileType(void* handle)
{
    calls << describe("getFileType", handle);
    // An unknown handle is looked up under the empty path, so it normally gets type 0, just like a
    // file with no type set.
    return fileTypes.value(pathOf(handle), 0);
}

QString FakeMainInterface::getDuration(void* handle)
{
    calls << describe("getDuration", handle);
    return QString();
}

int FakeMainInterface::getPlayTime(void* handle)
{
    calls << describe("getPlayTime", handle);
    const QString path = pathOf(handle);
    return path.isEmpty() ? -1 : playTimeFor(path);
}

qint64 FakeMainInterface::getWidthHeight(void* handle)
{
    calls << describe("getWidthHeight", handle);
    return -1;
}

QString FakeMainInterface::getXmlForDragDrop(void* handle)
{
    calls << describe("getXmlForDragDrop", handle);
    const QString path = pathOf(handle);
    return path.isEmpty() ? QString() : xmlFor(path);
}

QString& FakeMainInterface::getXMLMimeTypeForDragDrop()
{
    calls << QStringLiteral("getXMLMimeTypeForDragDrop");
    // Returns a reference to the member, so a caller that writes to it changes later answers too.
    return mimeType;
}

void* FakeMainInterface::createFileWithXMLForDragAndDrop(QString xml)
{
    // The handle stands for the document's first resource, as a program
    // clip made of it would.
    QDomDocument document;
    document.setContent(xml);
    QString resource;
    const QDomNodeList properties = document.elementsByTagName(QStringLiteral("property"));
    // Stops at the first resource that is not empty, in document order. With none, the log shows
    // empty brackets and the handle has an empty path, which the other operations treat as
    // unknown.
    for (int i = 0; i < properties.size() && resource.isEmpty(); ++i) {
        const QDomElement property = properties.at(i).toElement();
        if (property.attribute(QStringLiteral("name")) == QLatin1String("resource"))
            resource = property.text();
    }
    calls << QStringLiteral("createFileWithXMLForDragAndDrop(%1)").arg(QFileInfo(resource).fileName());
    // Stored before the refusal, so a test can also read the text of a refused document.
    documents << xml;
    if (refuseDocuments)
        return nullptr;
    auto handle = new Handle {resource};
    m_live.insert(handle);
    ++opened;
    return handle;
}

int FakeMainInterface::replaceFileInTemplate(int index, void* handle)
{
    Q_UNUSED(handle)
    calls << QStringLiteral("replaceFileInTemplate(%1)").arg(index);
    return -1;
}

int FakeMainInterface::resetFileInTemplate(int index)
{
    calls << QStringLiteral("resetFileInTemplate(%1)").arg(index);
    return -1;
}

void FakeMainInterface::addFilter(int index)
{
    calls << QStringLiteral("addFilter(%1)").arg(index);
}

QString FakeMainInterface::xmlFor(const QString& path)
{
    return QStringLiteral(
               "<mlt><producer><property name=\"resource\">%1</property></producer></mlt>")
        .arg(path);
}

int FakeMainInterface::playTimeFor(const QString& path)
{
    // The time depends on the name's length, so that files can be told apart: "b.mp4" has 5
    // characters and gives 105.
    return 100 + QFileInfo(path).fileName().size();
}

bool FakeMainInterface::handlesBalanced() const
{
    // Each part matters: one handle freed twice leaves nothing live and both counts at 1, and only
    // the stray free shows the error.
    return m_live.isEmpty() && opened == destroyed && strayFrees == 0;
}

QString FakeMainInterface::pathOf(void* handle) const
{
    auto h = static_cast<Handle*>(handle);
    // The set compares addresses without reading through them, so a freed handle can be looked up
    // here without being dereferenced.
    return (h && m_live.contains(h)) ? h->path : QString();
}

QString FakeMainInterface::describe(const char* name, void* handle) const
{
    const QString path = pathOf(handle);
    // Gives "playFile(a.mp4)" for a live handle, "playFile(?)" for one that is unknown or has no
    // path, and "playFile(null)" for null. Both values go into one arg() call, so a percent sign
    // in a file name is not taken for a placeholder.
    return QStringLiteral("%1(%2)").arg(
        QLatin1String(name),
        handle ? (path.isEmpty() ? QStringLiteral("?") : QFileInfo(path).fileName())
               : QStringLiteral("null"));
}
