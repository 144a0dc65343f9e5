/*
 * Holds one record's level and source position until dispatch() passes them on with the streamed
 * text.
 */
#include "logdevice.h"

#include "loggerprivate.h"

LogDevice::LogDevice(Logger::LogLevel level, const char* file, int line, const char* function)
    : m_file(file)
    , m_function(function)
    , m_level(level)
    , m_line(line)
{
}

LogDevice::~LogDevice() = default;

void LogDevice::dispatch()
{
    if (m_dispatched)
        return;
    // Set before the empty check, so a first call without text also uses up the dispatch.
    m_dispatched = true;
    // A stream that produced no text writes no record.
    if (m_text.isEmpty())
        return;
    LoggerPrivate::instance()->write(QDateTime::currentDateTime(), m_level, m_file, m_line,
                                     m_function, m_text);
}
