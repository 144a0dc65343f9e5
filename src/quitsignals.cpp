#include "quitsignals.h"

#include <logger.h>

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <cstring>

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

const int kSignals[] = {SIGTERM, SIGINT, SIGHUP};
const int kSignalCount = int(sizeof kSignals / sizeof kSignals[0]);

// [0] is written by the handlers, [1] read by the notifier.
int s_sockets[2] = {-1, -1};
struct sigaction s_previous[kSignalCount];
bool s_handled[kSignalCount] = {};

void writeSignal(int signal)
{
    const int savedErrno = errno;
    const unsigned char number = static_cast<unsigned char>(signal);
    // The write end never blocks: with its buffer full a signal is dropped,
    // and the ones already waiting end the program anyway.
    ssize_t written;
    do {
        written = ::write(s_sockets[0], &number, 1);
    } while (written < 0 && errno == EINTR);
    errno = savedErrno;
}

} // namespace

QuitSignals::QuitSignals(QObject* parent)
    : QObject(parent)
{
    // Close-on-exec: the renders and probes the program starts must not
    // keep the pair open.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, s_sockets) != 0) {
        LOG_WARNING() << "no socket pair for the quit signals:" << std::strerror(errno);
        return;
    }
    ::fcntl(s_sockets[0], F_SETFL, ::fcntl(s_sockets[0], F_GETFL) | O_NONBLOCK);
    ::fcntl(s_sockets[1], F_SETFL, ::fcntl(s_sockets[1], F_GETFL) | O_NONBLOCK);
    m_notifier = new QSocketNotifier(s_sockets[1], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &QuitSignals::onReadable);

    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    sigemptyset(&action.sa_mask);
    action.sa_handler = writeSignal;
    action.sa_flags = SA_RESTART;
    for (int i = 0; i < kSignalCount; ++i) {
        if (::sigaction(kSignals[i], nullptr, &s_previous[i]) != 0
            || s_previous[i].sa_handler == SIG_IGN)
            continue;
        s_handled[i] = ::sigaction(kSignals[i], &action, nullptr) == 0;
    }
}

QuitSignals::~QuitSignals()
{
    restoreDefaults();
    delete m_notifier;
    m_notifier = nullptr;
    for (int& socket : s_sockets) {
        if (socket >= 0)
            ::close(socket);
        socket = -1;
    }
}

void QuitSignals::restoreDefaults()
{
    for (int i = 0; i < kSignalCount; ++i) {
        if (s_handled[i])
            ::sigaction(kSignals[i], &s_previous[i], nullptr);
        s_handled[i] = false;
    }
}

void QuitSignals::onReadable()
{
    unsigned char number = 0;
    int signal = 0;
    // Several signals may wait; the first one names the end.
    while (::read(s_sockets[1], &number, 1) == 1) {
        if (!signal)
            signal = number;
    }
    if (!signal)
        return;
    LOG_INFO() << "received signal" << signal;
    restoreDefaults();
    emit received(signal);
}
