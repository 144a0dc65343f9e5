/*
 * Runs the built program in a temporary home and hands back the JSON state it wrote there.
 * runToEnd() does the work of one run; run() reads the state after it, while runRestarting() goes
 * on to wait for a second program that is not its child, using inotify for the state file and a
 * process file descriptor for the end. start() stands apart and leaves the process to the caller.
 * Each run raises the run number, clears the last failure and prints to a file of its own, and a
 * failed run leaves its reason in m_failure.
 */
#include "programhome.h"

#include "testsupport.h"
#include "treepaths.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QProcess>

#include <cerrno>
#include <csignal>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <unistd.h>

namespace {

// Waits until the file descriptor has something to read or the deadline
// passes; false on the deadline.
bool waitReadable(int fd, const QDeadlineTimer& deadline)
{
    pollfd entry {fd, POLLIN, 0};
    for (;;) {
        // The time left is worked out again on each turn, so a signal that interrupts poll() does
        // not lengthen the wait. Once the deadline has passed it is 0, and poll() looks one last
        // time without waiting.
        const int result = ::poll(&entry, 1, int(deadline.remainingTime()));
        if (result > 0)
            return true;
        if (result == 0 || errno != EINTR)
            return false;
    }
}

// The restarted program is no child of the test: its end is seen on a
// process file descriptor, which becomes readable when the process ends.
bool waitForProcessEnd(qint64 pid, const QDeadlineTimer& deadline)
{
    // Debian 12's C library declares pidfd_open() without C linkage.
    const int fd = int(::syscall(SYS_pidfd_open, pid_t(pid), 0));
    // Just ESRCH, no such process, counts as ended. Any other error gives false, which the caller
    // treats like a process that did not end in time.
    if (fd < 0)
        return errno == ESRCH; // gone already
    const bool ended = waitReadable(fd, deadline);
    ::close(fd);
    return ended;
}

QString seconds(qint64 milliseconds)
{
    // Dividing by 1000.0 keeps the fraction: 1500 gives "1.5 s".
    return QString::number(milliseconds / 1000.0, 'f', 1) + QStringLiteral(" s");
}

// The last lines of the file.
QString lastLines(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    QStringList lines = QString::fromLocal8Bit(file.readAll()).split('\n');
    // A final line end leaves an empty last piece, which counts as one of the twenty: 30 printed
    // lines split into 31 pieces, and the last 19 lines are kept with the empty piece.
    if (lines.size() > 20)
        lines = lines.mid(lines.size() - 20);
    return lines.join('\n');
}

} // namespace

QString ProgramHome::settings() const
{
    return path() + "/.config/quorlane/Orvanta Pro.conf";
}

QString ProgramHome::dataFolder() const
{
    return path() + "/.local/share/quorlane/Orvanta Pro";
}

QString ProgramHome::statePath() const
{
    return m_dir.filePath("state.json");
}

QString ProgramHome::describeRun(const QStringList& arguments,
                                 const QMap<QString, QString>& extra) const
{
    // Uses the current run number, so it has to be called after m_runs was raised for the run it
    // describes.
    QString text = QStringLiteral("run %1 in this home").arg(m_runs);
    QStringList details;
    if (!arguments.isEmpty())
        details << QStringLiteral("arguments: ") + arguments.join(' ');
    if (extra.contains("ORVANTA_TEST_ACTIONS"))
        details << QStringLiteral("actions: ") + extra.value("ORVANTA_TEST_ACTIONS");
    if (!details.isEmpty())
        text += QStringLiteral(" (") + details.join(QStringLiteral("; ")) + QLatin1Char(')');
    return text;
}

bool ProgramHome::runToEnd(const QStringList& arguments, const QMap<QString, QString>& extra) const
{
    ++m_runs;
    m_failure.clear();
    const QString run = describeRun(arguments, extra);
    // A state left by an earlier run in this home would otherwise be read as this run's result,
    // and would make a hung run look as if it had reported.
    QFile::remove(statePath());
    QProcess process;
    QProcessEnvironment env = OrvantaTest::programEnvironment(path());
    env.insert("ORVANTA_QUIT_AFTER_SHOWN", statePath());
    // The caller's variables go in last, so they replace one of the same name set above.
    for (auto it = extra.cbegin(); it != extra.cend(); ++it)
        env.insert(it.key(), it.value());
    process.setProcessEnvironment(env);
    // What the program prints goes to a file, not a pipe: a program that
    // this one restarts inherits it, and would die writing to a pipe that
    // closed when this run ended.
    m_output = m_dir.filePath(QStringLiteral("run%1.txt").arg(m_runs));
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setStandardOutputFile(m_output);
    // One deadline covers both the start and the run: time spent on starting is taken from the
    // time left to finish.
    const QDeadlineTimer deadline(m_runLimit * 1000);
    process.start(OrvantaTest::inBuildTree(ORVANTA_PROGRAM), arguments);
    if (!process.waitForStarted(int(deadline.remainingTime()))) {
        m_failure =
            QStringLiteral("%1: the program did not start: %2").arg(run, process.errorString());
        return false;
    }
    if (!process.waitForFinished(int(deadline.remainingTime()))) {
        // The state is written once the window is on screen and the test
        // actions and jobs are done, just before the program quits.
        const QString stage =
            QFile::exists(statePath())
                ? QStringLiteral("reported but did not end")
                : QStringLiteral("did not report (its window shown, its actions and jobs done)");
        // After the kill, a short wait lets QProcess collect the ended process before its
        // destructor runs.
        process.kill();
        process.waitForFinished(5000);
        m_failure = QStringLiteral("%1: the program %2 within %3; it last printed:\n%4")
                        .arg(run, stage, seconds(m_runLimit * 1000), lastLines(m_output));
        return false;
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        m_failure = QStringLiteral("%1: the program ended with %2; it last printed:\n%3")
                        .arg(run)
                        .arg(process.exitCode())
                        .arg(lastLines(m_output));
        return false;
    }
    return true;
}

std::unique_ptr<QProcess> ProgramHome::start(const QStringList& arguments,
                                              const QMap<QString, QString>& extra) const
{
    ++m_runs;
    m_failure.clear();
    auto process = std::make_unique<QProcess>();
    QProcessEnvironment env = OrvantaTest::programEnvironment(path());
    for (auto it = extra.cbegin(); it != extra.cend(); ++it)
        env.insert(it.key(), it.value());
    process->setProcessEnvironment(env);
    m_output = m_dir.filePath(QStringLiteral("run%1.txt").arg(m_runs));
    process->setProcessChannelMode(QProcess::MergedChannels);
    process->setStandardOutputFile(m_output);
    process->start(OrvantaTest::inBuildTree(ORVANTA_PROGRAM), arguments);
    // The run limit covers only the start here; afterwards the caller decides how long the program
    // runs. The caller owns the QProcess, and destroying it while the program still runs kills the
    // program.
    if (!process->waitForStarted(m_runLimit * 1000)) {
        m_failure = QStringLiteral("%1: the program did not start: %2")
                        .arg(describeRun(arguments, extra), process->errorString());
        return nullptr;
    }
    return process;
}

QString ProgramHome::lastOutput() const
{
    return lastLines(m_output);
}

QJsonObject ProgramHome::readState() const
{
    QFile file(statePath());
    if (!file.open(QIODevice::ReadOnly))
        return QJsonObject();
    // A missing, half-written or invalid file gives an empty object and no error. runRestarting()
    // relies on this when it looks while the file may still be incomplete.
    return QJsonDocument::fromJson(file.readAll()).object();
}

QJsonObject ProgramHome::run(const QStringList& arguments, const QMap<QString, QString>& extra) const
{
    if (!runToEnd(arguments, extra))
        return QJsonObject();
    const QJsonObject state = readState();
    // The program ended well but left no usable state, a case in which runToEnd() has set no
    // failure text.
    if (state.isEmpty())
        m_failure = describeRun(arguments, extra) + QStringLiteral(": the program wrote no state");
    return state;
}

QJsonObject ProgramHome::runRestarting(const QStringList& arguments,
                                       const QMap<QString, QString>& extra) const
{
    if (!runToEnd(arguments, extra))
        return QJsonObject();
    // The first run wrote nothing: it ended for the restart. The restarted
    // program writes its state once its window is shown; each file closed
    // after writing in the home is a moment to look.
    const QString run = describeRun(arguments, extra) + QStringLiteral(", restarted");
    // A new deadline, so the restarted program gets the full limit however long the first run
    // took.
    const QDeadlineTimer deadline(m_runLimit * 1000);
    // Without IN_NONBLOCK the loop that empties the queue would block on its last read; IN_CLOEXEC
    // keeps the descriptor out of programs started later.
    const int watch = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    if (watch < 0 || ::inotify_add_watch(watch, QFile::encodeName(path()).constData(),
                                         IN_CLOSE_WRITE | IN_MOVED_TO) < 0) {
        m_failure = QStringLiteral("%1: cannot watch the home: %2").arg(run, qt_error_string(errno));
        if (watch >= 0)
            ::close(watch);
        return QJsonObject();
    }
    // Looks once after the watch is set and before any waiting: a state written before the watch
    // existed brings no event.
    QJsonObject state = readState();
    while (qint64(state.value("pid").toDouble()) <= 0 && waitReadable(watch, deadline)) {
        // The events are read just to empty the queue; which file they name does not matter. Left
        // unread, they would make the next poll() return at once and the loop would spin.
        char events[4096];
        while (::read(watch, events, sizeof events) > 0) {
        }
        state = readState();
    }
    ::close(watch);
    const qint64 pid = qint64(state.value("pid").toDouble());
    if (pid <= 0) {
        m_failure = QStringLiteral("%1: the restarted program did not report within %2 (its "
                                   "window shown, its actions and jobs done); the runs last "
                                   "printed:\n%3")
                        .arg(run, seconds(m_runLimit * 1000), lastLines(m_output));
        return QJsonObject();
    }
    // Shares the deadline with the wait for the report, so both together stay within one run
    // limit.
    if (!waitForProcessEnd(pid, deadline)) {
        ::kill(pid_t(pid), SIGKILL);
        m_failure = QStringLiteral("%1: the restarted program reported but did not end within "
                                   "%2; the runs last printed:\n%3")
                        .arg(run, seconds(m_runLimit * 1000), lastLines(m_output));
        return QJsonObject();
    }
    // Read again after the end, so the result is what the file holds once the program can no
    // longer write to it.
    return readState();
}
