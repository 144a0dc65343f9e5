#include "exceptionhandler.h"

#include "fixedtext.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <ctime>

#include <execinfo.h>
#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace CrashManager {

namespace {

const int kSignals[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};

// The handler the signals go to; at most one in the process.
std::atomic<ExceptionHandler*> s_installed {nullptr};
// The thread writing a dump now (0: none). Dumps are written one at a time:
// a second crashing thread waits for the first, which ends the process.
std::atomic<long> s_writer {0};
// Makes the ids of dumps taken in the same nanosecond differ.
std::atomic<unsigned> s_dumpCount {0};

// The deepest backtrace a dump records.
const int kMaxFrames = 64;

long currentThread()
{
    return long(syscall(SYS_gettid));
}

const char* signalName(int signal)
{
    switch (signal) {
    case SIGSEGV:
        return "SIGSEGV";
    case SIGABRT:
        return "SIGABRT";
    case SIGBUS:
        return "SIGBUS";
    case SIGFPE:
        return "SIGFPE";
    case SIGILL:
        return "SIGILL";
    default:
        return "signal";
    }
}

void resetToDefault(int signal)
{
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    sigemptyset(&action.sa_mask);
    action.sa_handler = SIG_DFL;
    sigaction(signal, &action, nullptr);
}

// Delivers the signal again once the handler returns. A fault raised by an
// instruction comes back by itself, as the instruction runs again; a signal
// sent by a process or by abort() has to be sent once more.
void raiseAgain(int signal, const siginfo_t* info)
{
    if (info->si_code <= 0 || signal == SIGABRT) {
        if (syscall(SYS_tgkill, getpid(), currentThread(), signal) < 0)
            _exit(1);
    }
}

// The stack a crash is handled on: the handler, the dump's buffers and the
// backtrace need a few pages, and the thread's own stack may be the one that
// overflowed.
size_t alternateStackSize()
{
    const long minimum = sysconf(_SC_SIGSTKSZ);
    const size_t wanted = 256 * 1024;
    return minimum > 0 && size_t(minimum) * 4 > wanted ? size_t(minimum) * 4 : wanted;
}

} // namespace

struct ExceptionHandler::Event
{
    int signal; // 0 when the dump was asked for
    const siginfo_t* info;
    bool writeExceptionStream;
    long thread;
};

ExceptionHandler::ExceptionHandler(const std::string& dumpFolder, FilterCallback filter,
                                   MinidumpCallback callback, void* callbackContext,
                                   bool installHandler, const char* portName,
                                   const std::string& version)
    : m_filter(filter)
    , m_callback(callback)
    , m_context(callbackContext)
{
    (void) portName;
    m_folder[0] = '\0';
    m_version[0] = '\0';
    std::memset(m_previous, 0, sizeof m_previous);
    std::memset(&m_previousStack, 0, sizeof m_previousStack);
    // A zero inside a text would cut the path short without anyone noticing.
    m_valid = !dumpFolder.empty() && dumpFolder.size() <= kMaxFolderLength
              && version.size() <= kMaxVersionLength
              && dumpFolder.find('\0') == std::string::npos
              && version.find('\0') == std::string::npos && version.find('/') == std::string::npos;
    if (m_valid) {
        std::memcpy(m_folder, dumpFolder.c_str(), dumpFolder.size() + 1);
        std::memcpy(m_version, version.c_str(), version.size() + 1);
    }
    if (installHandler)
        m_installed = install();
}

ExceptionHandler::~ExceptionHandler()
{
    uninstall();
}

bool ExceptionHandler::install()
{
    ExceptionHandler* none = nullptr;
    if (!s_installed.compare_exchange_strong(none, this))
        return false;

    // The first backtrace loads the unwinder, which allocates: done here,
    // not after a crash.
    void* frame = nullptr;
    backtrace(&frame, 1);

    m_stackSize = alternateStackSize();
    m_stack = new char[m_stackSize];
    stack_t stack;
    std::memset(&stack, 0, sizeof stack);
    stack.ss_sp = m_stack;
    stack.ss_size = m_stackSize;
    sigaltstack(&stack, &m_previousStack);
    m_installThread = currentThread();

    // Every earlier action is known before the first of ours is in place,
    // so a crash in between restores the right ones.
    for (int i = 0; i < kSignalCount; ++i)
        sigaction(kSignals[i], nullptr, &m_previous[i]);
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    sigemptyset(&action.sa_mask);
    // While a crash is handled, a second fatal signal of this thread ends
    // the process at once instead of entering the handler again.
    for (int signal : kSignals)
        sigaddset(&action.sa_mask, signal);
    action.sa_sigaction = signalHandler;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    for (int signal : kSignals)
        sigaction(signal, &action, nullptr);
    return true;
}

void ExceptionHandler::uninstall()
{
    if (!m_installed)
        return;
    restorePreviousHandlers();
    // The alternate stack belongs to the installing thread. Elsewhere it can
    // be neither restored nor freed: that thread may still run on it.
    if (currentThread() == m_installThread) {
        stack_t current;
        if (sigaltstack(nullptr, &current) == 0 && current.ss_sp == m_stack)
            sigaltstack(&m_previousStack, nullptr);
        delete[] m_stack;
    }
    m_stack = nullptr;
    s_installed.store(nullptr);
    m_installed = false;
}

void ExceptionHandler::restorePreviousHandlers() const
{
    for (int i = 0; i < kSignalCount; ++i)
        sigaction(kSignals[i], &m_previous[i], nullptr);
}

void ExceptionHandler::signalHandler(int signal, siginfo_t* info, void* context)
{
    (void) context;
    const int savedErrno = errno;
    const long self = currentThread();
    long writer = 0;
    while (!s_writer.compare_exchange_strong(writer, self)) {
        if (writer == self) {
            // This thread crashed while writing a dump on request: nothing
            // more can be done safely.
            resetToDefault(signal);
            raiseAgain(signal, info);
            errno = savedErrno;
            return;
        }
        writer = 0;
        const struct timespec pause = {0, 1000000};
        nanosleep(&pause, nullptr);
    }

    ExceptionHandler* handler = s_installed.load();
    const bool handled = handler && handler->handleCrash(signal, info);
    if (handled || !handler)
        resetToDefault(signal);
    else
        handler->restorePreviousHandlers();
    s_writer.store(0);
    raiseAgain(signal, info);
    errno = savedErrno;
}

bool ExceptionHandler::handleCrash(int signal, const siginfo_t* info)
{
    if (m_filter && !m_filter(m_context))
        return false;
    const Event event {signal, info, true, currentThread()};
    char id[kMaxIdLength + 1];
    const bool written = writeDump(event, id, sizeof id);
    return m_callback ? m_callback(m_folder, id, m_context, written) : written;
}

bool ExceptionHandler::WriteMinidump(bool writeExceptionStream)
{
    const long self = currentThread();
    long writer = 0;
    if (!s_writer.compare_exchange_strong(writer, self))
        return false;
    const Event event {0, nullptr, writeExceptionStream, self};
    char id[kMaxIdLength + 1];
    const bool written = writeDump(event, id, sizeof id);
    // The answer only matters after a crash; a dump on request reports
    // whether it was written.
    if (m_callback)
        m_callback(m_folder, id, m_context, written);
    s_writer.store(0);
    return written;
}

bool ExceptionHandler::writeDump(const Event& event, char* id, size_t idCapacity) const
{
    struct timespec now = {0, 0};
    clock_gettime(CLOCK_REALTIME, &now);
    char path[kMaxFolderLength + kMaxIdLength + kMaxVersionLength + 8];
    int fd = -1;
    // An id is unique unless the clock stepped back; then the next count
    // gives another.
    for (int attempt = 0; attempt < 4 && fd < 0; ++attempt) {
        const unsigned count = s_dumpCount.fetch_add(1);
        FixedText name(id, idCapacity);
        name.appendHex(uint32_t(now.tv_sec), 8)
            .append("-")
            .appendHex((uint64_t(now.tv_nsec) >> 16) & 0xffff, 4)
            .append("-")
            .appendHex(uint64_t(now.tv_nsec) & 0xffff, 4)
            .append("-")
            .appendHex(count & 0xffff, 4)
            .append("-")
            .appendHex(uint64_t(getpid()) & 0xffffffffffffull, 12);
        if (!m_valid)
            return false;
        FixedText file(path, sizeof path);
        file.append(m_folder).append("/").append(id).append("-").append(m_version).append(".dmp");
        if (!file.fits())
            return false;
        fd = open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0 && errno != EEXIST)
            return false;
    }
    if (fd < 0)
        return false;

    char record[1024];
    FixedText text(record, sizeof record);
    text.append("Orvanta dump 1\n");
    if (event.signal != 0) {
        text.append("Reason: crash\nSignal: ")
            .appendDecimal(uint64_t(event.signal))
            .append(" (")
            .append(signalName(event.signal))
            .append(")\nCode: ");
        const int code = event.info ? event.info->si_code : 0;
        if (code < 0)
            text.append("-");
        text.appendDecimal(uint64_t(code < 0 ? -int64_t(code) : code))
            .append("\nAddress: 0x")
            .appendHex(uint64_t(uintptr_t(event.info ? event.info->si_addr : nullptr)))
            .append("\n");
    } else {
        text.append("Reason: requested\n");
        if (event.writeExceptionStream)
            text.append("Exception: requested by thread ")
                .appendDecimal(uint64_t(event.thread))
                .append("\n");
    }
    text.append("Process: ")
        .appendDecimal(uint64_t(getpid()))
        .append("\nThread: ")
        .appendDecimal(uint64_t(event.thread))
        .append("\nVersion: ")
        .append(m_version)
        .append("\nTime: ")
        .appendDecimal(uint64_t(now.tv_sec))
        .append(" s ")
        .appendDecimal(uint64_t(now.tv_nsec))
        .append(" ns\nBacktrace:\n");
    bool written = text.fits() && FixedText::write(fd, text.text(), text.length());
    if (written) {
        void* frames[kMaxFrames];
        const int count = backtrace(frames, kMaxFrames);
        backtrace_symbols_fd(frames, count, fd);
    }
    if (close(fd) != 0)
        written = false;
    return written;
}

} // namespace CrashManager
