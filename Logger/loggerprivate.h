#ifndef LOGGERPRIVATE_H
#define LOGGERPRIVATE_H

#include "logger.h"
#include "logger_global.h"

#include <QList>
#include <QReadWriteLock>

#include <atomic>

class AbstractAppender;

// The process-wide logger state: the registered appenders and the dispatch
// of records to them. Made by the first call that needs it, destroyed by a
// Qt post routine when the application object goes away; a call after that
// makes a fresh one (without appenders).
class LOGGER_EXPORT LoggerPrivate
{
public:
    static LoggerPrivate* instance();

    void registerAppender(AbstractAppender* appender);

    static bool isEnabled(Logger::LogLevel level);
    // Called when an appender's level changes: the lowest level any
    // registered appender takes decides which records are made at all.
    static void refreshLowestLevel();
    void write(const QDateTime& time, Logger::LogLevel level, const char* file, int line,
               const char* function, const QString& message);
    Q_NORETURN void writeAssert(const char* file, int line, const char* function,
                                const char* condition);

    // The line written to standard error for a record no appender takes.
    static QByteArray fallbackLine(Logger::LogLevel level, const char* function,
                                   const QString& message);

    static LoggerPrivate* m_self;
    static QReadWriteLock m_selfLock;

private:
    LoggerPrivate();
    ~LoggerPrivate();
    Q_DISABLE_COPY(LoggerPrivate)

    friend void cleanupLoggerPrivate();

    void updateLowestLevel();

    QList<AbstractAppender*> m_appenders;
    QReadWriteLock m_appendersLock;
    // Trace while no appender exists: every record then goes to standard
    // error.
    static std::atomic<int> m_lowestLevel;
};

// Installed as Qt's message handler: routes qDebug() and its kin into the
// logger.
void qtLoggerMessageHandler(QtMsgType type, const QMessageLogContext& context,
                            const QString& message);

// Qt post routine: destroys the logger state and every appender.
void cleanupLoggerPrivate();

#endif // LOGGERPRIVATE_H
