/*
 * Finds a folder for a job's file by trying to create the file there, since only that proves the
 * folder usable. The candidates are walked in order, and the first one where the temporary file
 * opens ends the search. Each refusal adds a reason, and the reasons reach the log and the caller
 * only when no folder is left.
 */
#include "scratchfolder.h"

#include <logger.h>

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>
#include <QTemporaryFile>

QStringList ScratchFolder::candidates()
{
    return {QDir::tempPath(),
            QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation)
                + QStringLiteral("/tmp")};
}

bool ScratchFolder::open(QTemporaryFile& file, const QString& pattern, QString* error)
{
    QStringList reasons;
    const QStringList folders = candidates();
    for (const QString& candidate : folders) {
        // Cleaning comes before the checks so that a path such as "/tmp/.." turns into "/" and is
        // caught by the root test below.
        const QString folder = QDir::cleanPath(candidate);
        if (folder.isEmpty() || QDir::isRelativePath(folder)) {
            reasons << QCoreApplication::translate("ScratchFolder", "\"%1\" is no absolute folder")
                           .arg(candidate);
            continue;
        }
        if (QDir(folder).isRoot()) {
            reasons << QCoreApplication::translate("ScratchFolder",
                                                   "\"%1\" is the root of the file system")
                           .arg(QDir::toNativeSeparators(folder));
            continue;
        }
        // The program's own folder is made on first use; a temporary folder
        // that is not there is the system's to mend, not ours to make.
        if (candidate != folders.first())
            QDir().mkpath(folder);
        // The template carries the folder, so a failed attempt is simply overwritten by the next
        // candidate's.
        file.setFileTemplate(folder + QLatin1Char('/') + pattern);
        if (file.open())
            return true;
        reasons << QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(folder),
                                                file.errorString());
    }
    LOG_WARNING() << "no folder takes" << pattern << reasons;
    if (error)
        *error = reasons.join(QStringLiteral("; "));
    return false;
}
