/*
 * Static front of the logging channel: the writing calls forward to the one LoggerPrivate
 * instance, and those without a time argument stamp the current time. The stream overload writes
 * nothing itself but returns a LogStream that carries level and position. Level names are
 * converted in both directions through one table.
 */
#include "logger.h"

#include "loggerprivate.h"

#include <cstdarg>

namespace {

// Indexed by the numeric LogLevel, so the order has to match the enumeration; a new level needs
// its name at the same position.
const char* const kLevelNames[] = {"Trace", "Debug", "Info", "Warning", "Error", "Fatal"};
const int kLevelCount = int(sizeof(kLevelNames) / sizeof(kLevelNames[0]));

} // namespace

QString Logger::levelToString(LogLevel level)
{
    const int index = int(level);
    if (index < 0 || index >= kLevelCount)
        return QString();
    return QString::fromLatin1(kLevelNames[index]);
}

Logger::LogLevel Logger::levelFromString(const QString& s)
{
    // " WARNING " becomes "warning" and matches index 3, Logger::Warning.
    const QString name = s.trimmed().toLower();
    for (int i = 0; i < kLevelCount; ++i) {
        if (name == QString::fromLatin1(kLevelNames[i]).toLower())
            return LogLevel(i);
    }
    return Debug;
}

void Logger::registerAppender(AbstractAppender* appender)
{
    LoggerPrivate::instance()->registerAppender(appender);
}

bool Logger::isEnabled(LogLevel level)
{
    return LoggerPrivate::isEnabled(level);
}

void Logger::write(const QDateTime& time, LogLevel level, const char* file, int line,
                   const char* function, const QString& message)
{
    LoggerPrivate::instance()->write(time, level, file, line, function, message);
}

void Logger::write(LogLevel level, const char* file, int line, const char* function,
                   const QString& message)
{
    LoggerPrivate::instance()->write(QDateTime::currentDateTime(), level, file, line, function,
                                     message);
}

void Logger::write(LogLevel level, const char* file, int line, const char* function,
                   const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    // The text is fully formatted here, before the logger sees the record, so the arguments need
    // to live only for this call.
    const QString message = QString::vasprintf(format, arguments);
    va_end(arguments);
    LoggerPrivate::instance()->write(QDateTime::currentDateTime(), level, file, line, function,
                                     message);
}

LogStream Logger::write(LogLevel level, const char* file, int line, const char* function)
{
    return LogStream(level, file, line, function);
}

void Logger::writeAssert(const char* file, int line, const char* function, const char* condition)
{
    LoggerPrivate::instance()->writeAssert(file, line, function, condition);
}
