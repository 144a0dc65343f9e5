#ifndef PALLISK_H
#define PALLISK_H

#include "pallisk_global.h"

#include <QString>

class MainInterface;
class QDockWidget;

// The entry points of the resource-dock library. Each factory makes its
// dock once, without a parent, and returns it on every later call; a null
// interface makes nothing and returns the existing dock (null when there is
// none). The docks call back into the program only through the interface.
PALLISK_EXPORT QDockWidget* Pallisk_CreateRecentDock(MainInterface* main);
PALLISK_EXPORT QDockWidget* Pallisk_CreateVideoFilterDock(MainInterface* main);
PALLISK_EXPORT QDockWidget* Pallisk_CreateAudioFilterDock(MainInterface* main);
PALLISK_EXPORT QDockWidget* Pallisk_CreateTextDock(MainInterface* main);
PALLISK_EXPORT QDockWidget* Pallisk_CreateStickerDock(MainInterface* main);
PALLISK_EXPORT QDockWidget* Pallisk_CreateAudioDock(MainInterface* main);

// Adds the path to the recent-files dock; nothing before that dock exists.
PALLISK_EXPORT void Pallisk_AddFileToRecentDock(const QString& path);

#endif // PALLISK_H
