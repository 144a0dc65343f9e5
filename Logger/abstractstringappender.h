#ifndef ABSTRACTSTRINGAPPENDER_H
#define ABSTRACTSTRINGAPPENDER_H

#include "abstractappender.h"
#include "logger_global.h"

#include <QReadWriteLock>
#include <QString>

// An appender that renders each record into one text through a format of
// percent tokens:
//   %t  time ("HH:mm:ss.zzz"; %t{fmt} with a QDateTime format)
//   %l  level name        %L  level name in upper case
//   %c  function reduced by stripFunctionName()   %C  function in full
//   %F  source path       %f  source file name     %i  line
//   %m  message           %%  a percent sign
// A width between the percent sign and the command pads the value with
// blanks, right-aligned for a positive width, left-aligned for a negative one
// (%-7l). Any other character after a percent sign is copied with it.
class LOGGER_EXPORT AbstractStringAppender : public AbstractAppender
{
public:
    AbstractStringAppender();
    ~AbstractStringAppender() override;

    QString format() const;
    // Takes effect for the next record; a record being rendered keeps the
    // format it started with.
    void setFormat(const QString& format);

    // "void MainWindow::open(QString)" gives "MainWindow::open"; a signature
    // without a return type stays whole.
    static QString stripFunctionName(const char* function);

    QString formattedString(const QDateTime& time, Logger::LogLevel level, const char* file,
                            int line, const char* function, const QString& message) const;

private:
    QString m_format;
    mutable QReadWriteLock m_formatLock;
};

#endif // ABSTRACTSTRINGAPPENDER_H
