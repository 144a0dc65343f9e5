#ifndef PIPEWATCH_H
#define PIPEWATCH_H

#include <QByteArray>
#include <QString>

#include <atomic>
#include <thread>

// Watches a named pipe from another thread. Whoever opens it for reading
// blocks until a writer comes, so the watch keeps opening it for writing,
// which succeeds only while a reader has it open, and so lets such a reader
// go at once with an empty pipe. Code that ran into the pipe then fails a
// test instead of hanging it; the watch gives up after a generous bound.
class PipeWatch
{
public:
    explicit PipeWatch(const QString& path);
    ~PipeWatch();

    void stop();
    // How often a reader had the pipe open.
    int readers() const { return m_readers; }

private:
    void run();

    const QByteArray m_path;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_readers{0};
    std::thread m_thread;
};

#endif // PIPEWATCH_H
