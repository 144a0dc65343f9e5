#ifndef JOBPROGRAMS_H
#define JOBPROGRAMS_H

#include <QProcessEnvironment>
#include <QString>

// Where the jobs find the programs they start and the environment they give
// them.
//
// A program is taken from the application's folder (the folder of the
// running executable) when it is there, as an installed package may ship its
// own; otherwise from PATH, where Debian puts MLT's renderer and the ffmpeg
// tools. The renderer beside the executable is called "qmelt", on PATH it is
// MLT's "melt".
class JobPrograms
{
public:
    JobPrograms() = delete;

    // The folder programs are looked for first: the executable's folder, or
    // the one set with setApplicationFolder().
    static QString applicationFolder();
    // Replaces the executable's folder (tests lay out a tree of their own);
    // an empty text goes back to the executable's folder.
    static void setApplicationFolder(const QString& folder);

    // The program that lowers the priority of the long-running jobs.
    static QString nice();
    // Absolute paths; empty when the program is nowhere to be found.
    static QString renderer();
    static QString ffmpeg();
    static QString ffprobe();

    // The MLT data and module folders of the application tree
    // (<root>/Resources/share/mlt and <root>/lib/mlt beside <root>/bin);
    // empty when the tree has no such folder.
    static QString mltDataFolder();
    static QString mltModuleFolder();

    // The process's environment with MLT_DATA and MLT_REPOSITORY pointing
    // into the application tree, and without MLT_PROFILE (the document
    // chooses its video mode). Where the tree has no MLT folder, the
    // inherited value stays: a wrong MLT_DATA makes the renderer load
    // nothing and still exit with 0.
    static QProcessEnvironment rendererEnvironment();

private:
    static QString program(const QString& besideExecutable, const QString& onPath);
    static QString treeFolder(const QString& relativePath);
};

#endif // JOBPROGRAMS_H
