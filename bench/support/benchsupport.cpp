/*
 * Sets up the surroundings of a benchmark program and runs Google Benchmark in them. The home,
 * display and engine settings travel as environment variables, which the application object and
 * child processes pick up, so the home and display have to be set before that object exists. The
 * names and the numeric locale are set after it. One environment switch, read by smokeRun, decides
 * the sizes and iteration counts the other helpers hand out. At the end, readOptions has to come
 * before runBenchmarks, which turns the reported errors into an exit code.
 */
#include "benchsupport.h"
#include "treepaths.h"

#include <abstractappender.h>
#include <logger.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace BenchSupport {

namespace {

class SilentAppender : public AbstractAppender
{
protected:
    void append(const QDateTime&, Logger::LogLevel, const char*, int, const char*,
                const QString&) override
    {
    }
};

} // namespace

// Only paths into home are stored in the environment, so the caller has to keep the folder alive
// for as long as the program and its children use them.
bool useHome(const QTemporaryDir& home)
{
    if (!home.isValid()) {
        std::fprintf(stderr, "cannot make a temporary folder\n");
        return false;
    }
    const QByteArray h = QFile::encodeName(home.path());
    // As the tests isolate theirs: the runtime folder private, and the
    // system's configuration and data folders left out but for the shared
    // data (fonts, MIME types).
    const QString runtime = home.filePath(QStringLiteral("runtime"));
    QDir().mkpath(runtime);
    // Owner-only access, as the XDG rules demand of a runtime folder.
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("HOME", h);
    qputenv("XDG_CONFIG_HOME", h + "/.config");
    qputenv("XDG_DATA_HOME", h + "/.local/share");
    qputenv("XDG_CACHE_HOME", h + "/.cache");
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
    qputenv("XDG_CONFIG_DIRS", h + "/.config-dirs");
    qputenv("XDG_DATA_DIRS", h + "/.data-dirs:/usr/share");
    return true;
}

void useOffscreenDisplay()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

namespace {

// Process id of the running X server, 0 when there is none.
pid_t g_xServer = 0;

// Runs at exit and also directly after a failed start. Clearing the id makes the second call do
// nothing, and the test for a positive id matters because kill with 0 would signal the program's
// whole process group.
void stopXServer()
{
    if (g_xServer > 0) {
        kill(g_xServer, SIGTERM);
        waitpid(g_xServer, nullptr, 0);
        g_xServer = 0;
    }
}

} // namespace

// Forks Xvfb with the write end of a pipe as its -displayfd and reads the display number from the
// other end up to the newline: "99\n" becomes DISPLAY ":99". Call it before the application
// object, which connects to the display named there.
bool usePrivateXDisplay()
{
    int channel[2];
    if (pipe(channel) != 0) {
        std::perror("cannot start Xvfb");
        return false;
    }
    // pipe() sets no close-on-exec flag, so the descriptor keeps this number in the server and can
    // be passed as text.
    const QByteArray fd = QByteArray::number(channel[1]);
    const pid_t parent = getpid();
    const pid_t server = fork();
    if (server < 0) {
        std::perror("cannot start Xvfb");
        return false;
    }
    if (server == 0) {
        // The server must not outlive a benchmark that crashes.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        // If the parent died before prctl took effect, no signal would ever come; a changed parent
        // id reveals that case.
        if (getppid() != parent)
            _exit(1);
        close(channel[0]);
        // Its own messages would only come between the figures.
        const int quiet = open("/dev/null", O_WRONLY);
        if (quiet >= 0)
            dup2(quiet, STDERR_FILENO);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.constData(), "-screen", "0", "1920x1080x24",
               "-nolisten", "tcp", "-noreset", static_cast<char*>(nullptr));
        // Reached only when Xvfb could not be executed. _exit skips the exit handlers and
        // unflushed output copied from the parent.
        _exit(127);
    }
    // The parent's copy of the write end has to go: only when no writer is left does read report
    // the end, so a server that fails at once is noticed without waiting for the timeout.
    close(channel[1]);
    g_xServer = server;
    std::atexit(stopXServer);

    // The server writes its display number once it takes connections.
    QByteArray number;
    pollfd ready {channel[0], POLLIN, 0};
    char c = 0;
    while (!number.endsWith('\n')) {
        // The 30 seconds apply to each wait for a byte, not to the whole start.
        const int polled = poll(&ready, 1, 30000);
        if (polled < 0 && errno == EINTR)
            continue;
        // A poll result of 0 is the timeout; a read of 0 bytes means the server closed its end.
        // Either way the number lacks its newline, which the check after the loop takes as
        // failure.
        if (polled <= 0 || read(channel[0], &c, 1) != 1)
            break;
        number.append(c);
    }
    close(channel[0]);
    if (!number.endsWith('\n')) {
        std::fprintf(stderr, "Xvfb did not start (is it installed?)\n");
        stopXServer();
        return false;
    }
    qputenv("DISPLAY", ":" + number.trimmed());
    // The caller's authority file belongs to its own display, while this server was started
    // without one.
    qunsetenv("XAUTHORITY");
    qputenv("QT_QPA_PLATFORM", "xcb");
    return true;
}

void useBuildTreeEngine()
{
    // Each variable is judged by itself, so a caller may replace one folder and keep the build
    // tree's other; an empty value counts as unset.
    if (qEnvironmentVariableIsEmpty("MLT_DATA"))
        qputenv("MLT_DATA",
                QFile::encodeName(OrvantaTest::inBuildTree(ORVANTA_BENCH_MLT_DATA)));
    if (qEnvironmentVariableIsEmpty("MLT_REPOSITORY"))
        qputenv("MLT_REPOSITORY", QFile::encodeName(OrvantaTest::inBuildTree(
                                      QStringLiteral(ORVANTA_BENCH_MLT_REPOSITORY))));
    qputenv("SDL_AUDIODRIVER", "dummy");
}

void nameApplication()
{
    QCoreApplication::setOrganizationName(QStringLiteral("quorlane"));
    QCoreApplication::setApplicationName(QStringLiteral("Orvanta Pro"));
    // The location is derived from the two names just set and XDG_DATA_HOME, so it lies in the
    // temporary home if useHome ran before.
    QDir().mkpath(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
}

void quietEngine()
{
    // The application object sets the numeric locale from the environment.
    std::setlocale(LC_NUMERIC, "C");
    Logger::registerAppender(new SilentAppender);
}

bool smokeRun()
{
    const char* smoke = std::getenv("ORVANTA_BENCH_SMOKE");
    // Unset, empty and exactly "0" mean a full run; anything else, even "no", means a smoke run.
    return smoke && *smoke && std::strcmp(smoke, "0") != 0;
}

int sized(int full, int smoke)
{
    return smokeRun() ? smoke : full;
}

benchmark::IterationCount iterations(benchmark::IterationCount n)
{
    return smokeRun() ? 1 : n;
}

benchmark::internal::Benchmark* minTime(benchmark::internal::Benchmark* b, double seconds)
{
    return smokeRun() ? b->Iterations(1) : b->MinTime(seconds);
}

namespace {

// Passes every report on to the reporter that prints it and notes whether
// any run failed.
class ErrorWatch : public benchmark::BenchmarkReporter
{
public:
    // Does not own the reporter, which has to outlive this object.
    explicit ErrorWatch(benchmark::BenchmarkReporter* shown) : m_shown(shown) {}

    bool ReportContext(const Context& context) override
    {
        return m_shown->ReportContext(context);
    }

    void ReportRuns(const std::vector<Run>& runs) override
    {
        // The flag is never cleared, so one failed run marks the whole program as failed whatever
        // follows.
        for (const Run& run : runs) {
            if (run.error_occurred)
                m_failed = true;
        }
        m_shown->ReportRuns(runs);
    }

    void Finalize() override { m_shown->Finalize(); }

    bool failed() const { return m_failed; }

private:
    benchmark::BenchmarkReporter* m_shown;
    bool m_failed = false;
};

} // namespace

// argc is a reference because Initialize removes the options it knows and lowers the count; what
// remains after the program's name is then reported as unknown.
bool readOptions(int& argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    return !benchmark::ReportUnrecognizedArguments(argc, argv);
}

int runBenchmarks(benchmark::BenchmarkReporter* reporter)
{
    // Colours only on a terminal, as Google Benchmark's own console does.
    benchmark::ConsoleReporter console(isatty(STDOUT_FILENO)
                                           ? benchmark::ConsoleReporter::OO_Defaults
                                           : benchmark::ConsoleReporter::OO_Tabular);
    ErrorWatch watch(reporter ? reporter : &console);
    const size_t ran = benchmark::RunSpecifiedBenchmarks(&watch);
    benchmark::Shutdown();
    // A filter that matches nothing is a failure too, so a mistyped name does not pass as a
    // successful run.
    if (ran == 0) {
        std::fprintf(stderr, "no benchmark matched\n");
        return 1;
    }
    if (watch.failed()) {
        std::fprintf(stderr, "a benchmark could not measure (its error is above)\n");
        return 1;
    }
    return 0;
}

} // namespace BenchSupport
