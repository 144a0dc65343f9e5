#include "loggerprivate.h"

#include "abstractappender.h"

#include <QCoreApplication>

#include <cstdlib>
#include <iostream>

LoggerPrivate* LoggerPrivate::m_self = nullptr;
QReadWriteLock LoggerPrivate::m_selfLock;
std::atomic<int> LoggerPrivate::m_lowestLevel{Logger::Trace};

namespace {

// How deep this thread is inside a dispatch. A record that arrives while the
// thread is already dispatching (an appender, or Qt code it calls, writing a
// log line or a Qt warning) would wait for the appender's own write mutex,
// which this thread holds: it goes to standard error instead.
thread_local int t_dispatchDepth = 0;

struct DispatchScope
{
    DispatchScope() { ++t_dispatchDepth; }
    ~DispatchScope() { --t_dispatchDepth; }
};

void writeToStandardError(const QByteArray& bytes)
{
    // One write per line, so that lines of several threads never mix.
    std::cerr.write(bytes.constData(), bytes.size());
    std::cerr.flush();
}

} // namespace

LoggerPrivate::LoggerPrivate() = default;

LoggerPrivate::~LoggerPrivate()
{
    QWriteLocker locker(&m_appendersLock);
    qDeleteAll(m_appenders);
    m_appenders.clear();
}

LoggerPrivate* LoggerPrivate::instance()
{
    {
        QReadLocker locker(&m_selfLock);
        if (m_self)
            return m_self;
    }
    QWriteLocker locker(&m_selfLock);
    if (!m_self) {
        m_self = new LoggerPrivate;
        qInstallMessageHandler(qtLoggerMessageHandler);
        qAddPostRoutine(cleanupLoggerPrivate);
    }
    return m_self;
}

void LoggerPrivate::registerAppender(AbstractAppender* appender)
{
    if (!appender) {
        // A null appender would crash the first record dispatched to it.
        writeToStandardError("Trying to register a null appender\n");
        return;
    }
    QWriteLocker locker(&m_appendersLock);
    if (m_appenders.contains(appender)) {
        writeToStandardError("Trying to register appender that was already registered\n");
        return;
    }
    m_appenders.append(appender);
    updateLowestLevel();
}

bool LoggerPrivate::isEnabled(Logger::LogLevel level)
{
    return int(level) >= m_lowestLevel.load(std::memory_order_relaxed);
}

void LoggerPrivate::refreshLowestLevel()
{
    QReadLocker selfLocker(&m_selfLock);
    if (!m_self)
        return;
    QReadLocker locker(&m_self->m_appendersLock);
    m_self->updateLowestLevel();
}

// Called with the appenders lock held.
void LoggerPrivate::updateLowestLevel()
{
    int lowest = m_appenders.isEmpty() ? int(Logger::Trace) : int(Logger::Fatal);
    for (AbstractAppender* appender : qAsConst(m_appenders))
        lowest = qMin(lowest, int(appender->detailsLevel()));
    m_lowestLevel.store(lowest, std::memory_order_relaxed);
}

QByteArray LoggerPrivate::fallbackLine(Logger::LogLevel level, const char* function,
                                       const QString& message)
{
    const QString line = QStringLiteral("[%1] <%2> %3")
                             .arg(Logger::levelToString(level), -7)
                             .arg(QString::fromLatin1(function), message);
    return line.toLocal8Bit() + '\n';
}

void LoggerPrivate::write(const QDateTime& time, Logger::LogLevel level, const char* file,
                          int line, const char* function, const QString& message)
{
    if (t_dispatchDepth > 0) {
        writeToStandardError(fallbackLine(level, function, message));
        if (level == Logger::Fatal)
            std::abort();
        return;
    }

    DispatchScope scope;
    QReadLocker locker(&m_appendersLock);
    if (m_appenders.isEmpty()) {
        writeToStandardError(fallbackLine(level, function, message));
    } else {
        const QList<AbstractAppender*> appenders = m_appenders;
        for (AbstractAppender* appender : appenders)
            appender->write(time, level, file, line, function, message);
    }
    if (level == Logger::Fatal)
        std::abort();
}

void LoggerPrivate::writeAssert(const char* file, int line, const char* function,
                                const char* condition)
{
    const QString message = QLatin1String("ASSERT: \"") + QString::fromUtf8(condition)
                            + QLatin1Char('"');
    write(QDateTime::currentDateTime(), Logger::Fatal, file, line, function, message);
    std::abort(); // write() has aborted already; this tells the compiler so
}

void qtLoggerMessageHandler(QtMsgType type, const QMessageLogContext& context,
                            const QString& message)
{
    Logger::LogLevel level = Logger::Error;
    switch (type) {
    case QtDebugMsg:
        level = Logger::Debug;
        break;
    case QtWarningMsg:
        level = Logger::Warning;
        break;
    case QtCriticalMsg:
        level = Logger::Error;
        break;
    case QtFatalMsg:
        level = Logger::Fatal;
        break;
    case QtInfoMsg:
        level = Logger::Info;
        break;
    }
    LoggerPrivate::instance()->write(QDateTime::currentDateTime(), level, context.file,
                                     context.line, context.function, message);
}

void cleanupLoggerPrivate()
{
    LoggerPrivate* old = nullptr;
    {
        QWriteLocker locker(&LoggerPrivate::m_selfLock);
        old = LoggerPrivate::m_self;
        LoggerPrivate::m_self = nullptr;
        LoggerPrivate::m_lowestLevel.store(Logger::Trace, std::memory_order_relaxed);
    }
    // Destroyed outside the instance lock: an appender's destructor that
    // logs (or makes Qt warn) then reaches a fresh instance instead of
    // waiting forever for the lock this thread holds.
    delete old;
}
