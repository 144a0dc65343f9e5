// Needs Logger::LogLevel; logger.h includes this header back at its end, so
// it is included before this header's own guard.
#include "logger.h"

#ifndef LOGDEVICE_H
#define LOGDEVICE_H

#include "logger_global.h"

#include <QString>

// The record one stream is building: its level, source position and the
// text streamed so far. Every stream has its own, so building a record holds
// no lock while the caller's own code runs (an operand of the stream may log
// itself, or wait for a thread that logs), and the text reaches the logger in
// one piece however long it is.
class LOGGER_EXPORT LogDevice
{
public:
    LogDevice(Logger::LogLevel level, const char* file, int line, const char* function);
    ~LogDevice();

    LogDevice(const LogDevice&) = delete;
    LogDevice& operator=(const LogDevice&) = delete;

    // Hands the text to the logger as one record stamped with the current
    // time. Does nothing when no text was streamed, or the second time.
    void dispatch();

protected:
    QString m_text;

private:
    const char* m_file;
    const char* m_function;
    Logger::LogLevel m_level;
    int m_line;
    bool m_dispatched = false;
};

#endif // LOGDEVICE_H
