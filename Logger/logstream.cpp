#include "logstream.h"

LogStream::LogStream(Logger::LogLevel level, const char* file, int line, const char* function)
    : LogDevice(level, file, line, function)
    , QDebug(&m_text)
{
}

LogStream::~LogStream()
{
    // Runs before the QDebug base is destroyed; every item streamed into it
    // (or into a copy of it made within the statement) is in the text now.
    dispatch();
}
