/*
 * Runs child processes to their end and times them, by two routes. runProcess spawns the child
 * itself and polls wait4, so the kernel's accounting of that one child arrives with its exit
 * status. meltRender goes through QProcess, because it has to read melt's output to tell whether
 * the render worked. meltRuns calls it once per benchmark iteration and also checks the rendered
 * file.
 */
#include "benchprocess.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <vector>

namespace BenchSupport {

ProcessRun runProcess(const QString& program, const QStringList& arguments,
                      const QProcessEnvironment& environment, int timeoutMs)
{
    ProcessRun run;
    // Owns the bytes that argv and envp point into, so it is filled completely before a pointer is
    // taken and has to live until the spawn.
    std::vector<QByteArray> storage;
    std::vector<char*> argv;
    std::vector<char*> envp;
    storage.push_back(QFile::encodeName(program));
    for (const QString& argument : arguments)
        storage.push_back(argument.toLocal8Bit());
    for (const QString& entry : environment.toStringList())
        storage.push_back(entry.toLocal8Bit());
    // Entry 0 is the program and the arguments follow: with two arguments, entries 0 to 2 go to
    // argv and those from 3 on to envp.
    for (size_t i = 0; i < storage.size(); ++i)
        (i <= size_t(arguments.size()) ? argv : envp).push_back(storage[i].data());
    argv.push_back(nullptr);
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    QElapsedTimer timer;
    timer.start();
    pid_t pid = 0;
    // Reports failure by its return value, not through errno. The untouched run then says not
    // finished, exit code -1.
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return run;

    int status = 0;
    struct rusage usage = {};
    for (;;) {
        // WNOHANG makes this return 0 while the child still runs, which leaves the loop free to
        // check the time limit.
        const pid_t done = wait4(pid, &status, WNOHANG, &usage);
        if (done == pid)
            break;
        if (done < 0 && errno != EINTR)
            return run;
        if (timer.elapsed() > timeoutMs) {
            kill(pid, SIGKILL);
            // Blocks until the killed child is reaped, so that no zombie stays behind.
            wait4(pid, &status, 0, &usage);
            return run;
        }
        // Fine enough for runs of a second or more.
        QThread::msleep(2);
    }
    run.seconds = timer.nsecsElapsed() / 1e9;
    // A child ended by a signal counts as not finished, with exit code -1, but its times and peak
    // memory are still filled in.
    run.finished = WIFEXITED(status);
    run.exitCode = run.finished ? WEXITSTATUS(status) : -1;
    run.cpuSeconds = usage.ru_utime.tv_sec + usage.ru_stime.tv_sec
                     + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    // Linux gives kilobytes.
    run.peakMegabytes = usage.ru_maxrss / 1024.0;
    return run;
}

double meltRender(const QString& path, const QString& document, const QStringList& arguments)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(document.toUtf8()) < 0)
        return -1;
    // Flushes the buffered text, so that melt reads the whole document.
    file.close();
    QElapsedTimer timer;
    timer.start();
    QProcess melt;
    melt.setStandardInputFile(QProcess::nullDevice());
    // Merged so that the search for load errors below also sees what melt writes to its error
    // output.
    melt.setProcessChannelMode(QProcess::MergedChannels);
    melt.start(QStringLiteral("melt"), QStringList(arguments) << path);
    const bool finished = melt.waitForFinished(-1);
    const QByteArray output = melt.readAll();
    const double seconds = timer.nsecsElapsed() / 1e9;
    // Without its first letter the text matches both "Failed to load" and "failed to load".
    if (!finished || melt.exitCode() != 0 || output.contains("ailed to load"))
        return -1;
    return seconds;
}

double meltRuns(benchmark::State& state, const QTemporaryDir& folder, const QString& extension,
                const std::function<QString(const QString&)>& documentFor,
                const QStringList& arguments)
{
    double total = 0;
    int run = 0;
    for (auto _ : state) {
        const QString target = folder.filePath(QString("melt-%1.%2").arg(run).arg(extension));
        const QString path = folder.filePath(QString("melt-%1.mlt").arg(run++));
        const double seconds = meltRender(path, documentFor(target), arguments);
        // QFileInfo gives size 0 for a file that does not exist, so a missing target fails like an
        // empty one.
        if (seconds < 0 || QFileInfo(target).size() <= 0) {
            state.SkipWithError("melt could not render the document");
            return -1;
        }
        total += seconds;
    }
    return total;
}

} // namespace BenchSupport
