// The program defines MainInterface's own members in src/maininterface.cpp,
// which the tests of the resource-dock library do not link: the library
// needs nothing of the program but the object it is handed. The header
// declares the destructor and the singleton out of line, so a test defines
// them here; the class's table of virtual operations also names the base
// operations, which FakeMainInterface overrides one and all, so they never
// run.

#include "maininterface.h"

MainInterface* MainInterface::singleton()
{
    return nullptr;
}

MainInterface::~MainInterface() = default;

// clang-format off
void* MainInterface::openFile(QString) { return nullptr; }
void MainInterface::destroyFileHandle(void*& handle) { handle = nullptr; }
int MainInterface::openFileAsProject(QString) { return -1; }
void* MainInterface::getCurrentOpenedFile() { return nullptr; }
int MainInterface::playFile(void*) { return -1; }
void MainInterface::showProperties(void*) {}
int MainInterface::addToTimeLine(void*) { return -1; }
QImage MainInterface::getThumbnail(void*) { return QImage(); }
QString MainInterface::getFileName(void*) { return QString(); }
int MainInterface::getFileType(void*) { return -1; }
QString MainInterface::getDuration(void*) { return QString(); }
int MainInterface::getPlayTime(void*) { return -1; }
qint64 MainInterface::getWidthHeight(void*) { return -1; }
QString MainInterface::getXmlForDragDrop(void*) { return QString(); }
QString& MainInterface::getXMLMimeTypeForDragDrop() { static QString none; return none; }
void* MainInterface::createFileWithXMLForDragAndDrop(QString) { return nullptr; }
int MainInterface::replaceFileInTemplate(int, void*) { return -1; }
int MainInterface::resetFileInTemplate(int) { return -1; }
void MainInterface::addFilter(int) {}
// clang-format on
