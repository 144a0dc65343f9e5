#ifndef FILEAPPENDER_H
#define FILEAPPENDER_H

#include "abstractstringappender.h"
#include "logger_global.h"

#include <QFile>
#include <QMutex>
#include <QTextStream>

// Appends each rendered record to a text file and flushes it to disk before
// the next one. The file is opened by the first record (appending: an
// existing file keeps its content). While it cannot be opened every record
// is dropped with a complaint on standard error, and the next one tries
// again.
class LOGGER_EXPORT FileAppender : public AbstractStringAppender
{
public:
    explicit FileAppender(const QString& fileName = QString());
    ~FileAppender() override;

    QString fileName() const;
    // Closes the current file; the next record opens the new one.
    void setFileName(const QString& fileName);

    bool openFile();
    void closeFile();

protected:
    void append(const QDateTime& time, Logger::LogLevel level, const char* file, int line,
                const char* function, const QString& message) override;

private:
    bool openFileLocked();

    QFile m_logFile;
    QTextStream m_logStream;
    mutable QMutex m_logFileMutex;
};

#endif // FILEAPPENDER_H
