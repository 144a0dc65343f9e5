#ifndef LOGCAPTURE_H
#define LOGCAPTURE_H

#include <abstractstringappender.h>
#include <logger.h>

#include <QDateTime>
#include <QMutex>
#include <QString>
#include <QStringList>
#include <QVector>

// An appender that keeps every record the logger dispatches, for tests to
// inspect. The logger owns its appenders and cannot unregister them, so there
// is one capture per process: instance() makes and registers it on first use
// (also after the logger has been cleaned up, when the old one is gone), and
// clear() starts a test afresh. It accepts every level, Trace included.
//
// Once the logger exists it is Qt's message handler, so qDebug() and its
// kin arrive here too (QTest::ignoreMessage no longer sees them). Setting
// the environment variable ORVANTA_TEST_LOG_ECHO also prints each record on
// standard error.
class LogCapture : public AbstractStringAppender
{
public:
    struct Record
    {
        QDateTime time;
        Logger::LogLevel level = Logger::Debug;
        QString file;
        int line = 0;
        QString function;
        QString message;
    };

    static LogCapture* instance();

    ~LogCapture() override;

    QVector<Record> records() const;
    QVector<Record> records(Logger::LogLevel level) const;
    QStringList messages() const;
    int count() const;
    void clear();

    // Whether a record of that level holds the text in its message.
    bool contains(Logger::LogLevel level, const QString& substring) const;
    // The same, at any level.
    bool contains(const QString& substring) const;

protected:
    void append(const QDateTime& time, Logger::LogLevel level, const char* file, int line,
                const char* function, const QString& message) override;

private:
    LogCapture();

    mutable QMutex m_mutex;
    QVector<Record> m_records;
    bool m_echo = false;
};

#endif // LOGCAPTURE_H
