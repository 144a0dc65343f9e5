/*
 * Registers one appender with the logger and keeps a copy of what append() receives, for tests to
 * query. An atomic pointer lets instance() find the capture without a lock once it exists, and the
 * destructor resets it. The records have a mutex of their own, because logging and querying may
 * happen on different threads; queries hand out copies.
 */
#include "logcapture.h"

#include <QAtomicPointer>

#include <iostream>

namespace {

QAtomicPointer<LogCapture> s_instance;

QMutex& creationMutex()
{
    static QMutex mutex;
    return mutex;
}

} // namespace

LogCapture::LogCapture()
    : m_echo(!qEnvironmentVariableIsEmpty("ORVANTA_TEST_LOG_ECHO"))
{
    setDetailsLevel(Logger::Trace);
    // Used for the echo only; records keep the parts unformatted. The level is padded to seven
    // characters, as in "[Info   ]".
    setFormat(QStringLiteral("[%-7l] <%c> %m\n"));
}

// Resets the pointer only if it still names this object.
LogCapture::~LogCapture()
{
    // The logger deletes its appenders at clean-up; the next instance() call
    // then makes a new capture for the new logger.
    s_instance.testAndSetOrdered(this, nullptr);
}

LogCapture* LogCapture::instance()
{
    if (LogCapture* capture = s_instance.loadAcquire())
        return capture;
    QMutexLocker locker(&creationMutex());
    // Looks again under the lock, since another thread may have made the capture in the meantime.
    LogCapture* capture = s_instance.loadAcquire();
    if (!capture) {
        capture = new LogCapture;
        Logger::registerAppender(capture);
        // Published after registration, so the lock-free path above cannot return an unregistered
        // capture.
        s_instance.storeRelease(capture);
    }
    return capture;
}

void LogCapture::append(const QDateTime& time, Logger::LogLevel level, const char* file,
                        int line, const char* function, const QString& message)
{
    Record record;
    record.time = time;
    record.level = level;
    record.file = QString::fromLatin1(file);
    record.line = line;
    record.function = QString::fromLatin1(function);
    record.message = message;
    {
        QMutexLocker locker(&m_mutex);
        m_records.append(record);
    }
    // Echoes after the lock is released, so slow output does not hold up other threads.
    if (m_echo) {
        const QByteArray text =
            formattedString(time, level, file, line, function, message).toLocal8Bit();
        std::cerr.write(text.constData(), text.size());
        std::cerr.flush();
    }
}

QVector<LogCapture::Record> LogCapture::records() const
{
    QMutexLocker locker(&m_mutex);
    return m_records;
}

QVector<LogCapture::Record> LogCapture::records(Logger::LogLevel level) const
{
    QVector<Record> result;
    QMutexLocker locker(&m_mutex);
    for (const Record& record : m_records) {
        if (record.level == level)
            result.append(record);
    }
    return result;
}

QStringList LogCapture::messages() const
{
    QStringList result;
    QMutexLocker locker(&m_mutex);
    for (const Record& record : m_records)
        result.append(record.message);
    return result;
}

int LogCapture::count() const
{
    QMutexLocker locker(&m_mutex);
    return m_records.size();
}

void LogCapture::clear()
{
    QMutexLocker locker(&m_mutex);
    m_records.clear();
}

// The comparison is case-sensitive.
bool LogCapture::contains(Logger::LogLevel level, const QString& substring) const
{
    QMutexLocker locker(&m_mutex);
    for (const Record& record : m_records) {
        if (record.level == level && record.message.contains(substring))
            return true;
    }
    return false;
}

bool LogCapture::contains(const QString& substring) const
{
    QMutexLocker locker(&m_mutex);
    for (const Record& record : m_records) {
        if (record.message.contains(substring))
            return true;
    }
    return false;
}
