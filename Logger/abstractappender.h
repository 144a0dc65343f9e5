#ifndef ABSTRACTAPPENDER_H
#define ABSTRACTAPPENDER_H

#include "logger.h"
#include "logger_global.h"

#include <QDateTime>
#include <QMutex>

// Base of every appender: a per-appender level filter and serialised
// writing. The logger may call write() from several threads at once.
class LOGGER_EXPORT AbstractAppender
{
public:
    AbstractAppender();
    virtual ~AbstractAppender();

    Logger::LogLevel detailsLevel() const;
    void setDetailsLevel(Logger::LogLevel level);
    // A name outside the six levels gives Debug.
    void setDetailsLevel(const QString& level);

    // Drops records below the details level, hands the others to append()
    // one at a time.
    void write(const QDateTime& time, Logger::LogLevel level, const char* file, int line,
               const char* function, const QString& message);

protected:
    // Writes one record; always called with the write mutex held.
    virtual void append(const QDateTime& time, Logger::LogLevel level, const char* file,
                        int line, const char* function, const QString& message) = 0;

private:
    Q_DISABLE_COPY(AbstractAppender)

    QMutex m_writeMutex;
    Logger::LogLevel m_detailsLevel;
    mutable QMutex m_detailsLevelMutex;
};

#endif // ABSTRACTAPPENDER_H
