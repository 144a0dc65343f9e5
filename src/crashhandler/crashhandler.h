#ifndef CRASHHANDLER_H
#define CRASHHANDLER_H

#include <QString>

namespace CrashManager {

class CrashHandlerPrivate;

// Once installed, catches a crash of the program, writes a dump file into
// the dump folder and starts the crash-reporter program with the dump's
// path and the program's log path. Nothing in the program installs it yet.
//
// Init(), setReporter() and setReportCrashesToSystem() are meant for the GUI
// thread before a crash can happen; they take no lock. Every path the crash
// needs is computed by them into fixed buffers, so that the crash itself
// only copies bytes; a path that does not fit is refused there, with a
// warning, instead of being cut or overflowing.
class CrashHandler
{
public:
    // Made on the first call; destroyed (and uninstalled) at normal exit.
    static CrashHandler* instance();

    // Installs the handler with the given folder for dump files (a second
    // call keeps the first handler), then sets the reporter to
    // "CrashReporter" beside the executable. The log path given to the
    // reporter is taken now from the data folder. Returns false when the
    // handler could not be installed (folder, version or log path too long,
    // no data folder, another handler installed) or the reporter was refused.
    bool Init(const QString& path);

    // Sets the crash-reporter program; a relative path is taken from the
    // executable's folder. An empty path clears it: no program is started.
    // A path too long for the reporter buffer is refused and the previous
    // one kept. Returns whether the path was taken.
    bool setReporter(const QString& reporter);
    // The reporter as it will be started (empty when none).
    QString reporter() const;

    // Whether a crash is passed on to the handlers before this one (and so
    // to the system's own crash reporting) after the dump. Off by default.
    void setReportCrashesToSystem(bool report);

    // Writes a dump now (and starts the reporter for it). False before
    // Init() and when the dump could not be written.
    bool writeMinidump();

private:
    CrashHandler();
    ~CrashHandler();
    CrashHandler(const CrashHandler&) = delete;
    CrashHandler& operator=(const CrashHandler&) = delete;

    CrashHandlerPrivate* d;
};

// The dump callback: starts the reporter with "<dump folder>/<dump id>-
// <version>.dmp" and the log path. Returns true (handled) unless crashes
// are reported to the system; then whether the dump was written.
// Async-signal-safe.
bool DumpCallback(const char* dumpFolder, const char* dumpId, void* context, bool succeeded);

// Starts the program with its own path, the dump path and the log path as
// arguments, without waiting for it. Returns true when the child process
// was made; a failed fork ends this process with status 1. Async-signal-safe.
bool launcher(const char* program, const char* dumpPath, const char* logPath);

} // namespace CrashManager

#endif // CRASHHANDLER_H
