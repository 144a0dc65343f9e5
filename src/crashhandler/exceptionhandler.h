#ifndef EXCEPTIONHANDLER_H
#define EXCEPTIONHANDLER_H

#include <csignal>
#include <cstddef>
#include <string>

namespace CrashManager {

// Catches the fatal signals of the process (SIGSEGV, SIGABRT, SIGBUS,
// SIGFPE, SIGILL), writes a dump file of our own and tells the owner
// through a callback. It offers the interface the crash handler was written
// against, so the handler needs no third-party minidump library.
//
// The dump is a text record: the reason (signal or request), the signal with
// its code and faulting address, process and thread, the application
// version, the time, and a backtrace of the thread that crashed or asked.
// It is written to "<dump folder>/<id>-<version>.dmp", where the id is made
// of the time, the process id and a counter, so no two dumps of a machine
// share a name.
//
// Everything that runs after a crash is async-signal-safe: no allocation,
// no locks, no stdio, no Qt. What it needs is prepared at construction: the
// folder and version are copied into fixed buffers, the alternate signal
// stack is allocated (so a stack overflow can still be handled), and the
// backtrace machinery is loaded once, as its first use may allocate.
//
// After the callback the signal is raised again so that the process still
// dies of it (a crashed process cannot be resumed safely):
// - when the callback answers true ("handled"), with the default action,
//   so no earlier handler sees the crash;
// - when it answers false, or a filter declined the dump, with the handlers
//   that were in place before this one, which get the crash as if this one
//   had never been installed.
//
// At most one handler is installed in a process at a time; a second one
// asked to install stays uninstalled (it can still write dumps on request).
// The alternate signal stack is per thread: it is given to the thread that
// installs the handler, so a stack overflow is caught on that thread only;
// other threads still have their crashes caught. Install and delete the
// handler on the same thread.
class ExceptionHandler
{
public:
    // Asked before a dump is written after a crash; false means no dump and
    // the crash goes to the earlier handlers.
    using FilterCallback = bool (*)(void* context);
    // Called after a dump was attempted, with the dump folder, the dump's
    // id and whether the dump was written. After a crash, true means
    // handled (see above).
    using MinidumpCallback = bool (*)(const char* dumpFolder, const char* minidumpId,
                                      void* context, bool succeeded);

    // The longest dump id and the longest version a dump name can carry.
    static const size_t kMaxIdLength = 36;
    static const size_t kMaxVersionLength = 31;
    // The longest dump folder (the whole dump path must fit a path buffer).
    static const size_t kMaxFolderLength = 4000;

    // The port name is for platforms whose dumps are written by another
    // process; Linux writes them in-process, so it is ignored. A folder or
    // version longer than the limits above leaves the handler unable to
    // write dumps (isValid() false); it then still calls the callback, with
    // succeeded false.
    ExceptionHandler(const std::string& dumpFolder, FilterCallback filter,
                     MinidumpCallback callback, void* callbackContext, bool installHandler,
                     const char* portName, const std::string& version);
    // Uninstalls: the earlier signal handlers and alternate stack come back.
    ~ExceptionHandler();

    // Writes a dump of the calling thread now and calls the callback. The
    // exception stream flag adds the asking thread's record as the dump's
    // exception. Returns whether the dump was written, whatever the
    // callback answers.
    bool WriteMinidump(bool writeExceptionStream);

    bool isInstalled() const { return m_installed; }
    bool isValid() const { return m_valid; }
    const char* dumpFolder() const { return m_folder; }

private:
    ExceptionHandler(const ExceptionHandler&) = delete;
    ExceptionHandler& operator=(const ExceptionHandler&) = delete;

    struct Event;

    bool install();
    void uninstall();
    bool handleCrash(int signal, const siginfo_t* info);
    bool writeDump(const Event& event, char* id, size_t idCapacity) const;
    void restorePreviousHandlers() const;

    static void signalHandler(int signal, siginfo_t* info, void* context);

    FilterCallback m_filter;
    MinidumpCallback m_callback;
    void* m_context;
    char m_folder[kMaxFolderLength + 1];
    char m_version[kMaxVersionLength + 1];
    bool m_valid = false;
    bool m_installed = false;

    static const int kSignalCount = 5;
    struct sigaction m_previous[kSignalCount];
    stack_t m_previousStack;
    char* m_stack = nullptr;
    size_t m_stackSize = 0;
    long m_installThread = 0;
};

} // namespace CrashManager

#endif // EXCEPTIONHANDLER_H
