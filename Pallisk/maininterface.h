#ifndef MAININTERFACE_H
#define MAININTERFACE_H

#include <QImage>
#include <QString>
#include <QtGlobal>

// The program's side of the contract with the resource-dock library. The
// library never links against the program: it keeps the pointer it is
// given and calls the operations below through the object's table of
// virtual operations only, so their order is part of the contract and must
// not change. Media cross the boundary as opaque handles, each an
// Mlt::Producer of the program made on the heap by openFile() or
// createFileWithXMLForDragAndDrop() and freed by destroyFileHandle().
//
// The program implements every operation; the library only calls them.
// GUI thread only.
class MainInterface
{
public:
    // The one object of the process, made on the first call (program side).
    static MainInterface* singleton();

    virtual ~MainInterface();

    virtual void* openFile(QString path);
    virtual void destroyFileHandle(void*& handle);
    virtual int openFileAsProject(QString path);
    virtual void* getCurrentOpenedFile();
    virtual int playFile(void* handle);
    virtual void showProperties(void* handle);
    virtual int addToTimeLine(void* handle);
    virtual QImage getThumbnail(void* handle);
    virtual QString getFileName(void* handle);
    virtual int getFileType(void* handle);
    virtual QString getDuration(void* handle);
    virtual int getPlayTime(void* handle);
    virtual qint64 getWidthHeight(void* handle);
    virtual QString getXmlForDragDrop(void* handle);
    virtual QString& getXMLMimeTypeForDragDrop();
    virtual void* createFileWithXMLForDragAndDrop(QString xml);
    virtual int replaceFileInTemplate(int index, void* handle);
    virtual int resetFileInTemplate(int index);
    virtual void addFilter(int index);

protected:
    MainInterface() = default;

private:
    Q_DISABLE_COPY(MainInterface)
};

#endif // MAININTERFACE_H
