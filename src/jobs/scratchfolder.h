#ifndef SCRATCHFOLDER_H
#define SCRATCHFOLDER_H

#include <QString>
#include <QStringList>

class QTemporaryFile;

// Where a job writes the files it hands to its program, such as the
// document a render reads.
//
// The system's temporary folder comes first. TMPDIR may name a folder that
// does not exist, that cannot take files, or the file system's root, and a
// relative one is resolved against whatever the working folder is (often
// "/" for a program started from a desktop menu). So a folder counts only
// when it is absolute, is not the root, and a file can really be made in
// it (a permission bit says nothing to the super-user, nor about read-only
// mounts); otherwise the program's own data folder takes the file.
class ScratchFolder
{
public:
    ScratchFolder() = delete;

    // The folders tried, in order: the system's temporary folder, then the
    // program's data folder ("<AppLocalData>/tmp").
    static QStringList candidates();

    // Gives file a name from pattern ("Orvanta-XXXXXX.ovp") in the first
    // folder that takes it and opens it. False when none does; error then
    // says why for every folder tried.
    static bool open(QTemporaryFile& file, const QString& pattern, QString* error = nullptr);
};

#endif // SCRATCHFOLDER_H
