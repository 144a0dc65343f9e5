#include "abstractjob.h"

#include "jobprograms.h"

#include <logger.h>
#include <util.h>

#include <QAction>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTimer>

namespace {

// How long a stopped program gets to end before it is killed.
const int KillDelayMs = 2000;
// How long a killed program may take to be gone; only a program stuck in
// the kernel takes longer.
const int KillWaitMs = 10000;

QString decodeLine(const QByteArray& bytes)
{
    const int nul = bytes.indexOf('\0');
    return QString::fromUtf8(nul < 0 ? bytes : bytes.left(nul));
}

// What the media libraries say when something went wrong.
bool reportsError(const QString& line)
{
    static const QRegularExpression pattern(
        QStringLiteral("error|invalid|fail|cannot|can't|could not|unable|unknown|not found"
                       "|no such|denied|refused|incompatible|abort"),
        QRegularExpression::CaseInsensitiveOption);
    return pattern.match(line).hasMatch();
}

// Lines every render prints on this platform, whatever happens.
bool isNoise(const QString& line)
{
    return line.contains(QLatin1String("LADSPA"));
}

// A file name made of the job's label: the name of its target, with
// nothing a file system refuses.
QString logFileBase(const QString& label)
{
    QString base = QFileInfo(label).fileName();
    base.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9._-]")), QStringLiteral("_"));
    if (base.isEmpty() || base.startsWith(QLatin1Char('.')))
        base.prepend(QStringLiteral("job"));
    return base.left(80);
}

} // namespace

AbstractJob::AbstractJob(const QString& name)
    : QProcess(nullptr)
    , m_label(name)
{
    setObjectName(name);
    connect(this, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), this,
            &AbstractJob::onFinished);
    connect(this, &QIODevice::readyRead, this, &AbstractJob::onReadyRead);
    connect(this, &QProcess::errorOccurred, this, &AbstractJob::onErrorOccurred);
}

AbstractJob::~AbstractJob()
{
    // QProcess would kill and wait too, but only after this part of the
    // object is gone, and its end would then reach onFinished() and the
    // queue through a half-destroyed job.
    disconnect(this, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), nullptr,
               nullptr);
    disconnect(this, &QIODevice::readyRead, nullptr, nullptr);
    disconnect(this, &QProcess::errorOccurred, nullptr, nullptr);
    disconnect(this, &AbstractJob::finished, nullptr, nullptr);
    disconnect(this, &AbstractJob::progressUpdated, nullptr, nullptr);
    if (state() != QProcess::NotRunning) {
        LOG_DEBUG() << "ending the program of" << objectName();
        kill();
        waitForFinished(KillWaitMs);
    }
}

void AbstractJob::setModelIndex(const QModelIndex& index)
{
    m_modelIndex = index;
}

QModelIndex AbstractJob::modelIndex() const
{
    return m_modelIndex;
}

bool AbstractJob::ran() const
{
    return m_ran;
}

bool AbstractJob::stopped() const
{
    return m_stopped;
}

bool AbstractJob::stopRequested() const
{
    return m_stopRequested;
}

bool AbstractJob::succeeded() const
{
    return m_succeeded;
}

bool AbstractJob::isRunning() const
{
    return m_running || state() != QProcess::NotRunning;
}

void AbstractJob::appendToLog(const QString& text)
{
    m_log.append(text);
}

QString AbstractJob::log() const
{
    return m_log;
}

QString AbstractJob::failure() const
{
    return m_failure;
}

QStringList AbstractJob::failureLines() const
{
    return m_failureLines;
}

QString AbstractJob::failureLogFile() const
{
    return m_failureLogFile;
}

QStringList AbstractJob::lastErrorLines(const QString& log, int count)
{
    QStringList errors;
    QStringList last;
    const QStringList lines = log.split(QLatin1Char('\n'));
    for (QString line : lines) {
        // The address in "[libx265 @ 0x55d0c8]" tells a person nothing.
        line.remove(QRegularExpression(QStringLiteral(" @ 0x[0-9a-fA-F]+")));
        line = line.trimmed();
        if (line.isEmpty() || isNoise(line))
            continue;
        last << line;
        if (reportsError(line))
            errors << line;
    }
    const QStringList& chosen = errors.isEmpty() ? last : errors;
    return chosen.mid(qMax(0, int(chosen.size()) - count));
}

void AbstractJob::recordFailure(const QString& reason)
{
    if (m_failure.isEmpty())
        m_failure = reason;
    m_failureLines = lastErrorLines(m_log);
    // The whole log where the person can read it after the job has gone;
    // the program's log folder is emptied at its next start.
    const QDir folder(Util::logFolderPath());
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmss"));
    QString path = folder.filePath(QStringLiteral("%1-%2.log").arg(logFileBase(m_label), stamp));
    for (int n = 2; QFile::exists(path); ++n)
        path = folder.filePath(QStringLiteral("%1-%2-%3.log").arg(logFileBase(m_label), stamp).arg(n));
    QFile file(path);
    const QByteArray bytes = (m_failure + QLatin1Char('\n') + m_log).toUtf8();
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush()) {
        m_failureLogFile = path;
    } else {
        LOG_WARNING() << "cannot write the log of" << m_label << "to" << path << file.errorString();
    }
    LOG_WARNING() << m_label << "failed:" << m_failure << m_failureLines << m_failureLogFile;
}

void AbstractJob::setLabel(const QString& label)
{
    m_label = label;
}

QString AbstractJob::label() const
{
    return m_label;
}

QList<QAction*> AbstractJob::successActions() const
{
    return m_successActions;
}

void AbstractJob::start()
{
    m_ran = true;
    m_running = true;
    m_stopRequested = false;
    m_succeeded = false;
    m_failure.clear();
    m_failureLines.clear();
    m_failureLogFile.clear();
    ++m_run;
}

void AbstractJob::stop()
{
    m_stopped = true;
    m_stopRequested = true;
    if (state() == QProcess::NotRunning)
        return;
    closeWriteChannel();
    terminate();
    const int run = m_run;
    QTimer::singleShot(KillDelayMs, this, [this, run] {
        if (run == m_run && state() != QProcess::NotRunning)
            kill();
    });
}

void AbstractJob::onFinished(int exitCode, QProcess::ExitStatus exitStatus)
{
    // What is left goes through the same reading as the rest, so a last
    // progress line is still a progress line.
    if (openMode() != QIODevice::NotOpen) {
        m_draining = true;
        onReadyRead();
        m_draining = false;
    }
    m_pending.clear();
    m_running = false;

    if (exitCode != 0 || exitStatus != QProcess::NormalExit) {
        LOG_DEBUG() << "job failed with" << exitCode;
        if (!m_stopRequested) {
            // The program behind nice is the one that ran.
            const QStringList args = arguments();
            const QString name = QFileInfo(args.isEmpty() || program() != JobPrograms::nice()
                                               ? program()
                                               : args.first())
                                     .fileName();
            if (exitStatus != QProcess::NormalExit)
                recordFailure(tr("The program %1 crashed.").arg(name));
            else
                recordFailure(tr("The program %1 ended with the error code %2.").arg(name).arg(exitCode));
        }
        emit finished(this, false);
        return;
    }
    if (m_stopRequested) {
        // MLT's renderer ends a render it was asked to stop by itself and
        // exits with 0; the run was still not completed.
        LOG_DEBUG() << "job stopped";
        emit finished(this, false);
        return;
    }
    const QString reason = failureReason();
    if (!reason.isEmpty()) {
        LOG_DEBUG() << "job failed:" << reason;
        recordFailure(reason);
        emit finished(this, false);
        return;
    }
    LOG_DEBUG() << "job succeeeded";
    m_succeeded = true;
    emit finished(this, true);
}

void AbstractJob::onReadyRead()
{
    const QStringList lines = readLines();
    for (const QString& line : lines)
        appendToLog(line + QLatin1Char('\n'));
}

QStringList AbstractJob::readLines()
{
    m_pending.append(readAll());
    QStringList lines;
    int begin = 0;
    for (int i = 0; i < m_pending.size(); ++i) {
        const char c = m_pending.at(i);
        if (c == '\n') {
            lines.append(decodeLine(m_pending.mid(begin, i - begin)));
            begin = i + 1;
        } else if (c == '\r') {
            if (i + 1 == m_pending.size() && !m_draining)
                break; // "\n" may follow in the next chunk
            lines.append(decodeLine(m_pending.mid(begin, i - begin)));
            if (i + 1 < m_pending.size() && m_pending.at(i + 1) == '\n')
                ++i;
            begin = i + 1;
        }
    }
    m_pending.remove(0, begin);
    if (m_draining && !m_pending.isEmpty()) {
        lines.append(decodeLine(m_pending));
        m_pending.clear();
    }
    return lines;
}

QString AbstractJob::failureReason() const
{
    return QString();
}

void AbstractJob::failToStart(const QString& reason)
{
    LOG_WARNING() << objectName() << reason;
    appendToLog(reason + QLatin1Char('\n'));
    QMetaObject::invokeMethod(
        this,
        [this, reason] {
            m_failure = reason;
            onFinished(-1, QProcess::CrashExit);
        },
        Qt::QueuedConnection);
}

void AbstractJob::onErrorOccurred(QProcess::ProcessError error)
{
    // A program that cannot be started produces no finished() of its own;
    // without one the job would wait in the queue for ever.
    if (error == QProcess::FailedToStart)
        failToStart(tr("The program could not be started: %1").arg(errorString()));
}
