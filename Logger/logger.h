#ifndef LOGGER_H
#define LOGGER_H

#include "logger_global.h"

#include <QDateTime>
#include <QString>

class AbstractAppender;
class LogStream;

// The one logging channel of the program. Every operation is static and may
// be called from any thread at any time, also before an appender exists: the
// records then go to a fixed line on standard error.
class LOGGER_EXPORT Logger
{
public:
    // Ordered from least to most severe; appenders filter with "below".
    enum LogLevel
    {
        Trace,
        Debug,
        Info,
        Warning,
        Error,
        Fatal
    };

    // The level's name; a null string for a value outside the enumeration.
    static QString levelToString(LogLevel level);
    // Trimmed and case-insensitive; any other text gives Debug.
    static LogLevel levelFromString(const QString& s);

    // The logger takes ownership and keeps the appender until the end of
    // the application; there is no way to unregister it.
    static void registerAppender(AbstractAppender* appender);

    // Whether any appender would take a record of this level (with no
    // appender, every record goes to standard error). The macros below ask
    // first, so a record nobody takes costs neither its text nor a clock
    // read.
    static bool isEnabled(LogLevel level);

    static void write(const QDateTime& time, LogLevel level, const char* file, int line,
                      const char* function, const QString& message);
    static void write(LogLevel level, const char* file, int line, const char* function,
                      const QString& message);
    static void write(LogLevel level, const char* file, int line, const char* function,
                      const char* format, ...) Q_ATTRIBUTE_FORMAT_PRINTF(5, 6);

    // Opens a stream record: everything streamed into the returned stream
    // until the end of the statement becomes one record, stamped with the
    // time at which the stream ends. The stream must not outlive the
    // statement that made it (do not keep a QDebug copy of it).
    static LogStream write(LogLevel level, const char* file, int line, const char* function);

    // Writes the Fatal record "ASSERT: "<condition>"" and ends the process.
    Q_NORETURN static void writeAssert(const char* file, int line, const char* function,
                                       const char* condition);

    Logger() = delete;
};

// The stream type is defined after Logger because it needs Logger::LogLevel;
// every user of the macros below gets it through this header.
#include "logstream.h"

// The operands of a record no appender takes are not evaluated. The loop
// form (rather than if/else) keeps a following else from binding to it.
#define LOGGER_WRITE_IF_ENABLED(level)                                                             \
    for (bool loggerEnabled = Logger::isEnabled(level); loggerEnabled; loggerEnabled = false)      \
    Logger::write(level, __FILE__, __LINE__, Q_FUNC_INFO)

#define LOG_TRACE() LOGGER_WRITE_IF_ENABLED(Logger::Trace)
#define LOG_DEBUG() LOGGER_WRITE_IF_ENABLED(Logger::Debug)
#define LOG_INFO() LOGGER_WRITE_IF_ENABLED(Logger::Info)
#define LOG_WARNING() LOGGER_WRITE_IF_ENABLED(Logger::Warning)
#define LOG_ERROR() LOGGER_WRITE_IF_ENABLED(Logger::Error)
// A Fatal record always ends the process, taken or not.
#define LOG_FATAL() Logger::write(Logger::Fatal, __FILE__, __LINE__, Q_FUNC_INFO)

// Checked in every build: a failed condition is logged as Fatal and ends the
// process, like any other Fatal record.
#define LOG_ASSERT(cond)                                                                           \
    ((!(cond)) ? Logger::writeAssert(__FILE__, __LINE__, Q_FUNC_INFO, #cond) : qt_noop())

#endif // LOGGER_H
