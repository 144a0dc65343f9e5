#ifndef FILEHANDLE_H
#define FILEHANDLE_H

#include <QString>

class MainInterface;

// One media object of the program, opened through MainInterface for the
// length of one dock operation and freed exactly once when it goes out of
// scope. The library never keeps a handle beyond the operation that opened
// it, and every return path of an operation frees it, also when the program
// refuses the handle in playFile() or addToTimeLine().
class FileHandle
{
public:
    // Opens the file; nothing is asked of a null interface or for an empty
    // path, and the handle stays null.
    FileHandle(MainInterface* main, const QString& path);
    ~FileHandle();

    void* get() const { return m_handle; }
    explicit operator bool() const { return m_handle != nullptr; }

private:
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;

    MainInterface* m_main;
    void* m_handle = nullptr;
};

#endif // FILEHANDLE_H
