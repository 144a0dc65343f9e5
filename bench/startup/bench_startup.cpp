// How long the program takes from being started to showing its window,
// beside the fixed cost of loading Qt and MLT (a run with --version, which
// ends before any window or engine work).
//
// Each iteration starts the built program as a child process with a home of
// its own on an X display: the one in DISPLAY, else a private Xvfb started
// here. The program quits as soon as its window is exposed
// (ORVANTA_QUIT_AFTER_SHOWN), so the time covers start-up, the window's
// construction and a clean shutdown.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>

namespace {

QProcess* g_xvfb = nullptr;
QString g_display;

bool ensureDisplay()
{
    g_display = qEnvironmentVariable("DISPLAY");
    if (!g_display.isEmpty())
        return true;
    for (int number = 90; number < 110; ++number) {
        if (QFile::exists(QString("/tmp/.X11-unix/X%1").arg(number)))
            continue;
        g_xvfb = new QProcess;
        g_xvfb->start("Xvfb", {QString(":%1").arg(number), "-screen", "0", "1920x1080x24",
                               "-nolisten", "tcp"});
        if (!g_xvfb->waitForStarted(5000))
            return false;
        for (int i = 0; i < 100 && !QFile::exists(QString("/tmp/.X11-unix/X%1").arg(number)); ++i)
            QThread::msleep(50);
        g_display = QString(":%1").arg(number);
        return true;
    }
    return false;
}

void stopDisplay()
{
    if (!g_xvfb)
        return;
    g_xvfb->terminate();
    g_xvfb->waitForFinished(5000);
    delete g_xvfb;
    g_xvfb = nullptr;
}

bool runProgram(const QStringList& arguments, bool quitAfterShown)
{
    QTemporaryDir home;
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", home.path());
    env.insert("XDG_CONFIG_HOME", home.path() + "/.config");
    env.insert("XDG_DATA_HOME", home.path() + "/.local/share");
    env.insert("XDG_CACHE_HOME", home.path() + "/.cache");
    env.insert("DISPLAY", g_display);
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.insert("LIBGL_ALWAYS_SOFTWARE", "1");
    env.insert("SDL_AUDIODRIVER", "dummy");
    env.remove("MLT_DATA");
    env.remove("MLT_REPOSITORY");
    if (quitAfterShown)
        env.insert("ORVANTA_QUIT_AFTER_SHOWN", "1");
    process.setProcessEnvironment(env);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(ORVANTA_PROGRAM, arguments);
    return process.waitForStarted(10000) && process.waitForFinished(60000)
           && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

void BM_VersionOnly(benchmark::State& state)
{
    for (auto _ : state) {
        if (!runProgram({"--version"}, false)) {
            state.SkipWithError("the program did not run");
            return;
        }
    }
}
BENCHMARK(BM_VersionOnly)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

void BM_WindowShown(benchmark::State& state)
{
    for (auto _ : state) {
        if (!runProgram({}, true)) {
            state.SkipWithError("the program did not show its window");
            return;
        }
    }
}
BENCHMARK(BM_WindowShown)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (!ensureDisplay()) {
        std::fprintf(stderr, "bench_startup: no X display and no Xvfb\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    stopDisplay();
    return 0;
}
