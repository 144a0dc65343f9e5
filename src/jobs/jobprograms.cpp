#include "jobprograms.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

QString g_applicationFolder;

} // namespace

QString JobPrograms::applicationFolder()
{
    if (!g_applicationFolder.isEmpty())
        return g_applicationFolder;
    return QCoreApplication::applicationDirPath();
}

void JobPrograms::setApplicationFolder(const QString& folder)
{
    g_applicationFolder = folder;
}

QString JobPrograms::nice()
{
    return QStringLiteral("/usr/bin/nice");
}

QString JobPrograms::renderer()
{
    return program(QStringLiteral("qmelt"), QStringLiteral("melt"));
}

QString JobPrograms::ffmpeg()
{
    return program(QStringLiteral("ffmpeg"), QStringLiteral("ffmpeg"));
}

QString JobPrograms::ffprobe()
{
    return program(QStringLiteral("ffprobe"), QStringLiteral("ffprobe"));
}

QString JobPrograms::mltDataFolder()
{
    return treeFolder(QStringLiteral("../Resources/share/mlt"));
}

QString JobPrograms::mltModuleFolder()
{
    return treeFolder(QStringLiteral("../lib/mlt"));
}

QProcessEnvironment JobPrograms::rendererEnvironment()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The document carries its own video mode and consumer. With MLT_PROFILE
    // set, even to nothing, MLT's renderer takes the mode from there, passes
    // the document's consumer over and plays to the screen instead, never
    // ending and writing no file.
    environment.remove(QStringLiteral("MLT_PROFILE"));
    const QString data = mltDataFolder();
    if (!data.isEmpty())
        environment.insert(QStringLiteral("MLT_DATA"), data);
    const QString modules = mltModuleFolder();
    if (!modules.isEmpty())
        environment.insert(QStringLiteral("MLT_REPOSITORY"), modules);
    return environment;
}

QString JobPrograms::program(const QString& besideExecutable, const QString& onPath)
{
    const QFileInfo beside(QDir(applicationFolder()), besideExecutable);
    if (beside.isFile() && beside.isExecutable())
        return beside.absoluteFilePath();
    return QStandardPaths::findExecutable(onPath);
}

QString JobPrograms::treeFolder(const QString& relativePath)
{
    // The whole path must exist: a folder part of the way up is no MLT
    // folder, and the renderer would load nothing with it.
    const QFileInfo folder(QDir(applicationFolder()).filePath(relativePath));
    if (!folder.isDir())
        return QString();
    return QDir::cleanPath(folder.absoluteFilePath());
}
