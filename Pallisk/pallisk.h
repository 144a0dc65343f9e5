#ifndef PALLISK_H
#define PALLISK_H

#include "filterinfo.h"
#include "pallisk_global.h"

#include <QList>
#include <QString>

class MainInterface;
class QDialog;
class QDockWidget;

// The entry points of the resource-dock library; the program binds them by
// name, so their names and parameter types stay as they are. Each factory
// makes its dock once, without a parent, and returns it on every later
// call; a null interface makes nothing and returns the existing dock (null
// when there is none). The docks call back into the program only through
// the interface. The recent-files dock, the page the window shows first,
// builds its sections at once; every other dock builds them when it is
// first shown, so that a start reads none of their pictures. GUI thread
// only.
PALLISK_EXPORT QDockWidget* Pallisk_CreateRecentDock(MainInterface* main);
// The filter docks stay empty until their part of the catalogue arrives.
PALLISK_EXPORT QDockWidget* Pallisk_CreateVideoFilterDock(MainInterface* main);
PALLISK_EXPORT QDockWidget* Pallisk_CreateAudioFilterDock(MainInterface* main);
PALLISK_EXPORT QDockWidget* Pallisk_CreateTextDock(MainInterface* main);
PALLISK_EXPORT QDockWidget* Pallisk_CreateStickerDock(MainInterface* main);
PALLISK_EXPORT QDockWidget* Pallisk_CreateAudioDock(MainInterface* main);

// Hand the visible video or audio filters of the catalogue to their dock,
// which builds its sections from them again on every call (when it shows,
// else when it is next shown), in place of those of an earlier call.
// Nothing happens before the dock exists.
PALLISK_EXPORT void Pallisk_SetVideoFiltersInfo(QList<FilterInfo> list);
PALLISK_EXPORT void Pallisk_SetAudioFiltersInfo(QList<FilterInfo> list);

// Adds the path to the recent-files dock; nothing before that dock exists.
PALLISK_EXPORT void Pallisk_AddFileToRecentDock(const QString& path);

// How the docks run a dialog of theirs modally: the program hands its
// dialog seam over, so that whatever answers the program's questions
// answers these too. Returns the dialog's result. Null (the start) runs
// QDialog::exec().
using PalliskDialogRunner = int (*)(QDialog& dialog);
PALLISK_EXPORT void Pallisk_SetDialogRunner(PalliskDialogRunner runner);
// Runs the dialog through the runner handed over.
PALLISK_EXPORT int Pallisk_RunDialog(QDialog& dialog);

#endif // PALLISK_H
