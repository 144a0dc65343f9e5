#ifndef FAKEMAININTERFACE_H
#define FAKEMAININTERFACE_H

#include "maininterface.h"

#include <QHash>
#include <QImage>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

// A program side for the resource docks: it overrides every operation of
// MainInterface, records each call the library makes through the table of
// virtual operations (as "name" or "name(argument)"), and counts the
// handles it opens and frees. A handle stands for the path it was opened
// with; the paths in refused open as null handles.
class FakeMainInterface : public MainInterface
{
public:
    FakeMainInterface() = default;
    ~FakeMainInterface() override;

    void* openFile(QString path) override;
    void destroyFileHandle(void*& handle) override;
    int openFileAsProject(QString path) override;
    void* getCurrentOpenedFile() override;
    int playFile(void* handle) override;
    void showProperties(void* handle) override;
    int addToTimeLine(void* handle) override;
    QImage getThumbnail(void* handle) override;
    QString getFileName(void* handle) override;
    int getFileType(void* handle) override;
    QString getDuration(void* handle) override;
    int getPlayTime(void* handle) override;
    qint64 getWidthHeight(void* handle) override;
    QString getXmlForDragDrop(void* handle) override;
    QString& getXMLMimeTypeForDragDrop() override;
    void* createFileWithXMLForDragAndDrop(QString xml) override;
    int replaceFileInTemplate(int index, void* handle) override;
    int resetFileInTemplate(int index) override;
    void addFilter(int index) override;

    // What a drag carries for a path: the XML and the play time.
    static QString xmlFor(const QString& path);
    static int playTimeFor(const QString& path);

    // Forgets the calls (the handle counts stay).
    void clearCalls() { calls.clear(); }
    // Every handle opened was freed exactly once and nothing else was freed.
    bool handlesBalanced() const;

    QStringList calls;
    // The documents handed to createFileWithXMLForDragAndDrop(), which
    // makes a handle of each unless refuseDocuments is set.
    QStringList documents;
    bool refuseDocuments = false;
    QSet<QString> refused;
    // What getFileType() and getThumbnail() answer for the path a handle
    // was opened with: type 0 and a null picture unless given here.
    QHash<QString, int> fileTypes;
    QHash<QString, QImage> thumbnails;
    // What playFile() and addToTimeLine() answer for a handle (0 or -1).
    int playResult = 0;
    int addResult = 0;
    int opened = 0;
    int destroyed = 0;
    // Frees of a handle that was not open (a second free, or a stranger).
    int strayFrees = 0;
    QString mimeType = QStringLiteral("application/mlt+xml");

private:
    struct Handle
    {
        QString path;
    };
    // The path of an open handle; an empty string for anything else.
    QString pathOf(void* handle) const;
    QString describe(const char* name, void* handle) const;

    QSet<Handle*> m_live;
};

#endif // FAKEMAININTERFACE_H
