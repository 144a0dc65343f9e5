#include "pipewatch.h"

#include <QFile>

#include <fcntl.h>
#include <unistd.h>

PipeWatch::PipeWatch(const QString& path)
    : m_path(QFile::encodeName(path))
    , m_thread([this] { run(); })
{
}

PipeWatch::~PipeWatch()
{
    stop();
}

void PipeWatch::stop()
{
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
}

void PipeWatch::run()
{
    // About 20 s: only a reader stuck in the pipe waits that long.
    for (int i = 0; i < 4000 && !m_stop; ++i) {
        const int fd = ::open(m_path.constData(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0) {
            ++m_readers;
            ::close(fd);
        }
        ::usleep(5000);
    }
}
