// How long the program takes from being started to showing its window,
// beside the fixed cost of loading Qt and MLT (a run with --version, which
// ends before any window or engine work).
//
// Each iteration starts the built program as a child process with a home of
// its own on a virtual X server of the benchmark's own
// (BenchSupport::usePrivateXDisplay), never on the desktop. The program
// quits as soon as its window is exposed (ORVANTA_QUIT_AFTER_SHOWN), so the
// time covers start-up, the window's construction and a clean shutdown.

#include "benchsupport.h"
#include "treepaths.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <cstdio>

namespace {

bool runProgram(const QStringList& arguments, bool quitAfterShown)
{
    QTemporaryDir home;
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", home.path());
    env.insert("XDG_CONFIG_HOME", home.path() + "/.config");
    env.insert("XDG_DATA_HOME", home.path() + "/.local/share");
    env.insert("XDG_CACHE_HOME", home.path() + "/.cache");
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
    process.start(OrvantaTest::inBuildTree(ORVANTA_PROGRAM), arguments);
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
BENCHMARK(BM_VersionOnly)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(BenchSupport::iterations(5))
    ->UseRealTime();

void BM_WindowShown(benchmark::State& state)
{
    for (auto _ : state) {
        if (!runProgram({}, true)) {
            state.SkipWithError("the program did not show its window");
            return;
        }
    }
}
BENCHMARK(BM_WindowShown)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(BenchSupport::iterations(5))
    ->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir home;
    if (!BenchSupport::useHome(home) || !BenchSupport::usePrivateXDisplay())
        return 1;
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    return BenchSupport::runBenchmarks();
}
