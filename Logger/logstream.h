// Needs Logger::LogLevel; logger.h includes this header back at its end, so
// it is included before this header's own guard.
#include "logger.h"

#ifndef LOGSTREAM_H
#define LOGSTREAM_H

#include "logdevice.h"
#include "logger_global.h"

#include <QDebug>

// The stream a stream record is written with: a QDebug in its default mode
// (items separated by blanks, strings quoted) writing into the record's own
// text. The record is dispatched once, when the stream is destroyed at the
// end of the caller's statement; the text is complete by then because a
// QDebug over a string appends every item at once.
//
// LogDevice comes first among the bases so that the text exists before the
// QDebug that writes into it is made, and is gone only after it.
class LOGGER_EXPORT LogStream : private LogDevice, public QDebug
{
public:
    LogStream(Logger::LogLevel level, const char* file, int line, const char* function);
    ~LogStream();

    LogStream(const LogStream&) = delete;
    LogStream& operator=(const LogStream&) = delete;
};

#endif // LOGSTREAM_H
