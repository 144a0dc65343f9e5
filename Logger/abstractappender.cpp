#include "abstractappender.h"

#include "loggerprivate.h"

AbstractAppender::AbstractAppender()
    : m_detailsLevel(Logger::Debug)
{
}

AbstractAppender::~AbstractAppender() = default;

Logger::LogLevel AbstractAppender::detailsLevel() const
{
    QMutexLocker locker(&m_detailsLevelMutex);
    return m_detailsLevel;
}

void AbstractAppender::setDetailsLevel(Logger::LogLevel level)
{
    {
        QMutexLocker locker(&m_detailsLevelMutex);
        m_detailsLevel = level;
    }
    // Outside the level lock: the refresh reads every appender's level.
    LoggerPrivate::refreshLowestLevel();
}

void AbstractAppender::setDetailsLevel(const QString& level)
{
    setDetailsLevel(Logger::levelFromString(level));
}

void AbstractAppender::write(const QDateTime& time, Logger::LogLevel level, const char* file,
                             int line, const char* function, const QString& message)
{
    // Filter before taking the write mutex: unwanted records cost little.
    if (level < detailsLevel())
        return;
    QMutexLocker locker(&m_writeMutex);
    append(time, level, file, line, function, message);
}
