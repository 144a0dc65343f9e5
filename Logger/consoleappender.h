#ifndef CONSOLEAPPENDER_H
#define CONSOLEAPPENDER_H

#include "abstractstringappender.h"
#include "logger_global.h"

// Writes each rendered record to standard error; the line end, if any, comes
// from the format.
class LOGGER_EXPORT ConsoleAppender : public AbstractStringAppender
{
public:
    ConsoleAppender();
    ~ConsoleAppender() override;

protected:
    void append(const QDateTime& time, Logger::LogLevel level, const char* file, int line,
                const char* function, const QString& message) override;
};

#endif // CONSOLEAPPENDER_H
