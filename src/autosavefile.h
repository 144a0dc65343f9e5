#ifndef AUTOSAVEFILE_H
#define AUTOSAVEFILE_H

#include <QByteArray>
#include <QFile>
#include <QString>

// The background copy of one project, kept in the "autosave" folder of the
// user's data folder while the project has unsaved changes.
//
// Every project path has exactly one possible copy, named by the MD5 digest
// of the path, so a copy left by a crash is found again when the same
// project is opened. The copy's file is made at the first open() and is
// removed from disk when the object is deleted or re-pointed at another
// project: a copy only outlives its object when the program dies.
//
// Not thread-safe: the main window guards its one object with a lock,
// because the copy is written on a pool thread.
class AutoSaveFile : public QFile
{
    Q_OBJECT

public:
    // Names the project; no file is made yet.
    explicit AutoSaveFile(const QString& managedFileName, QObject* parent = nullptr);
    // Removes the copy from disk when the object has one.
    ~AutoSaveFile() override;

    // The path of the project the copy belongs to.
    const QString& managedFileName() const { return m_managedFileName; }
    // Removes the present copy (if any) and names another project; the next
    // open() derives the new copy's name.
    void changeManagedFile(const QString& managedFileName);

    // Derives the copy's name when the project changed since the last open
    // (making the autosave folder), then opens it. False when the folder or
    // the file cannot be made.
    bool open(OpenMode mode) override;

    // Replaces the copy's contents with the document in one step: the text
    // goes to a scratch file beside the copy, which takes the copy's place
    // only once it is complete, so a crash mid-write leaves the previous
    // copy whole. False when the object has no file name yet or the write
    // failed.
    bool saveDocument(const QByteArray& document);

    // The autosave folder.
    static QString path();
    // 32 lower-case hexadecimal digits: the MD5 digest of the UTF-8 path.
    static QString hashName(const QString& name);
    // The object of an existing, non-empty copy of the project, owned by
    // the caller; null when there is none. Opening it opens that same copy.
    static AutoSaveFile* getFile(const QString& managedFileName);

private:
    QString m_managedFileName;
    bool m_managedFileNameChanged = true;
};

#endif // AUTOSAVEFILE_H
