#ifndef STARTUP_H
#define STARTUP_H

#include <QLocale>
#include <QMap>
#include <QString>
#include <QStringList>

#include <cstdarg>

#include "logger.h"

class QSplashScreen;

// What the program does around its main window: MLT's log messages, the
// dynamic-text presets of the user, and starting a new instance.

// MLT's log callback: messages at or below MLT's current level go to the
// log with the function "MLT"; messages of level kMltSplashLevel are shown
// on the splash screen instead (on the GUI thread, whatever thread sent
// them) and never logged.
void mlt_log_handler(void* service, int level, const char* format, va_list args);

// A level no standard MLT uses, reserved for start-up progress texts.
constexpr int kMltSplashLevel = 0x10000;

// The log level of an MLT message level. Unknown levels between MLT's own
// ones (such as its timing level 44) are detail, not failures: Trace.
Logger::LogLevel loggerLevelForMltLevel(int mltLevel);

// The text a message of an MLT service is logged with: the service's type
// and name (or address) in brackets, its resource in quotes, the message;
// without newlines.
QString mltLogText(void* service, const QString& message);

// The splash screen that start-up messages go to while it exists; null
// when there is none. GUI thread only.
void setSplashScreen(QSplashScreen* splash);
QSplashScreen* splashScreen();

// The rename map of the dynamic-text presets for a Chinese system.
QMap<QString, QString> textFilterPresetRenameMap();

// Copies the dynamic-text presets of the MLT data folder into the user's
// data folder (presets/dynamicText), overwriting what is there; renamed as
// copyDirectoryFiles does for the locale.
void copyTextFilterPresetFile(const QString& localeName = QLocale::system().name());

// Copies the folder's files and sub-folders into target. With overwrite,
// an existing entry of the same name (and of its renamed name) is removed
// first. A file named in renameMap is copied under the mapped name when
// localeName is exactly "zh_CN". Stops at the first failure and returns
// false; true when everything was copied.
bool copyDirectoryFiles(const QString& source, const QString& target, bool overwrite,
                        QMap<QString, QString> renameMap,
                        const QString& localeName = QLocale::system().name());

// Removes the folder with everything in it, hidden entries included. True
// when it is gone (or never existed).
bool removeDir(const QString& folder);

// Keeps D-Bus from starting a session bus for this process when there is
// none: with no address given and no bus at $XDG_RUNTIME_DIR/bus, D-Bus's
// library would fork this process to run dbus-launch (for Qt's platform
// services, and again for SDL's audio start), and a bus daemon would stay
// behind. A fork of a process that holds a project is slow, and makes every
// page the process writes afterwards fault once more. Without a bus nothing
// here reaches one anyway. Call before anything connects.
void keepFromLaunchingSessionBus();

// The exit code with which the main window asks for a restart.
constexpr int kRestartExitCode = 42;

// Starts program as a new, independent process with the arguments; this
// process neither waits for it nor keeps its channels. Call it only after
// this instance has torn down (the window has removed its autosave copy),
// so the new instance never races the old one for the user's files.
// Returns false, with an error in the log, when it could not be started.
bool restartProgram(const QString& program, const QStringList& arguments);

#endif // STARTUP_H
