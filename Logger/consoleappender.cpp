#include "consoleappender.h"

#include <iostream>

ConsoleAppender::ConsoleAppender() = default;

ConsoleAppender::~ConsoleAppender() = default;

void ConsoleAppender::append(const QDateTime& time, Logger::LogLevel level, const char* file,
                             int line, const char* function, const QString& message)
{
    const QByteArray text = formattedString(time, level, file, line, function, message).toLocal8Bit();
    // One write per record, so that records of other writers to standard
    // error do not land inside it.
    std::cerr.write(text.constData(), text.size());
    std::cerr.flush();
}
