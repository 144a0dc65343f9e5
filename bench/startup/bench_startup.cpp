// How long the program takes from being started to showing its window, and
// how much memory its idle window holds.
//
// Each run starts the built program as a child process on a virtual X
// server of the benchmark's own (BenchSupport::usePrivateXDisplay), never
// on the desktop, with a home of its own:
//  - fresh: a new, empty home for every run, as on the very first start
//    (no compiled QML, no shader cache, no frei0r metadata, no settings);
//  - warm: one home kept across the runs and filled by an untimed run
//    first, as a machine that ran the program before has it.
// The figure of a start is the program's own: the milliseconds from the
// start of its process to its window's first picture, which it reports when
// it quits (ORVANTA_QUIT_AFTER_SHOWN, "shownMs"). The floor is `melt
// -version`, a program that loads MLT's libraries and ends.
//
// The idle window's memory is read from /proc (VmRSS) of a program left
// running without ORVANTA_QUIT_AFTER_SHOWN (its questions answered), once
// it has stopped growing, and the program is then ended.
//
// The summary prints the minimum and median of each, the ratio of the
// start-up to the last release's figure (bench/startup/release-figures.txt)
// and to melt's, and FAIL where a figure is above its target: a start over
// 1 s or an idle window over 250 MB.

#include "benchsupport.h"
#include "treepaths.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr double kStartTargetMs = 1000;
constexpr double kResidentTargetMiB = 250;
// A run that takes longer has hung.
constexpr int kRunLimitMs = 120000;

// Every figure of a kind, for the summary.
std::map<std::string, std::vector<double>> g_figures;

QProcessEnvironment programEnvironment(const QString& home)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", home);
    env.insert("XDG_CONFIG_HOME", home + "/.config");
    env.insert("XDG_DATA_HOME", home + "/.local/share");
    env.insert("XDG_CACHE_HOME", home + "/.cache");
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.insert("LIBGL_ALWAYS_SOFTWARE", "1");
    env.insert("SDL_AUDIODRIVER", "dummy");
    // The program sets its own engine folders, as for a person.
    env.remove("MLT_DATA");
    env.remove("MLT_REPOSITORY");
    return env;
}

// Runs the program until its window is shown; the milliseconds from its
// start to the window's first picture, or a negative number (with *failure
// saying why).
double timeToShownWindow(const QString& home, QString* failure)
{
    const QString statePath = QDir(home).filePath("shown.json");
    QFile::remove(statePath);
    QProcessEnvironment env = programEnvironment(home);
    env.insert("ORVANTA_QUIT_AFTER_SHOWN", statePath);
    QProcess process;
    process.setProcessEnvironment(env);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(OrvantaTest::inBuildTree(ORVANTA_PROGRAM), QStringList());
    if (!process.waitForStarted(10000) || !process.waitForFinished(kRunLimitMs)
        || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        process.kill();
        process.waitForFinished(5000);
        *failure = QStringLiteral("the program did not show its window and quit");
        return -1;
    }
    QFile file(statePath);
    if (!file.open(QIODevice::ReadOnly)) {
        *failure = QStringLiteral("the program wrote no state");
        return -1;
    }
    const double shown = QJsonDocument::fromJson(file.readAll()).object().value("shownMs").toDouble(-1);
    if (shown <= 0)
        *failure = QStringLiteral("the program did not tell when its window was shown");
    return shown;
}

// VmRSS of the process in KiB; negative when it is gone.
double residentKiB(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly | QIODevice::Text))
        return -1;
    for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine()) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble();
    }
    return -1;
}

// Starts the program and leaves it idle; its resident memory in MiB once
// it has not grown by more than 1 MiB for two seconds (its start done), or
// a negative number (with *failure saying why).
double idleResidentMiB(const QString& home, QString* failure)
{
    QProcessEnvironment env = programEnvironment(home);
    // Questions are answered by their default buttons, as under test, so
    // that a first start's dialog does not wait for a person; nothing is
    // autosaved meanwhile.
    env.insert("ORVANTA_TEST_AUTOSAVE_MS", "3600000");
    QProcess process;
    process.setProcessEnvironment(env);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(OrvantaTest::inBuildTree(ORVANTA_PROGRAM), QStringList());
    if (!process.waitForStarted(10000)) {
        *failure = QStringLiteral("the program did not start");
        return -1;
    }
    const qint64 pid = process.processId();
    QElapsedTimer clock;
    clock.start();
    QElapsedTimer steady;
    double settled = -1;
    double last = -1;
    while (clock.elapsed() < kRunLimitMs) {
        if (process.waitForFinished(250)) {
            *failure = QStringLiteral("the program ended by itself");
            return -1;
        }
        const double now = residentKiB(pid);
        if (now < 0)
            continue;
        if (last < 0 || now > last + 1024) {
            last = now;
            steady.start();
        } else if (steady.elapsed() >= 2000) {
            settled = now;
            break;
        }
    }
    process.terminate();
    if (!process.waitForFinished(30000)) {
        process.kill();
        process.waitForFinished(5000);
    }
    if (settled < 0)
        *failure = QStringLiteral("the program's memory did not settle");
    return settled / 1024;
}

void BM_MeltVersion(benchmark::State& state)
{
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        QProcess melt;
        melt.setStandardOutputFile(QProcess::nullDevice());
        melt.setStandardErrorFile(QProcess::nullDevice());
        melt.start("melt", {"-version"});
        if (!melt.waitForFinished(60000) || melt.exitCode() != 0) {
            state.SkipWithError("melt -version did not run");
            return;
        }
        const double ms = clock.nsecsElapsed() / 1e6;
        state.SetIterationTime(ms / 1000);
        g_figures["melt"].push_back(ms);
    }
}
BENCHMARK(BM_MeltVersion)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(BenchSupport::iterations(5))
    ->UseManualTime();

using Measure = std::function<double(const QString& home, QString* failure)>;

// Measures the program in a home once each iteration. Arg 0: a fresh home
// for every run; 1: a warm home, which a first, untimed start of the program
// has filled. Each figure goes to take with whether the home was warm; a
// failed measure stops the benchmark.
void measureInHomes(benchmark::State& state, const Measure& measure,
                    const std::function<void(bool warm, double figure)>& take)
{
    const bool warm = state.range(0) == 1;
    state.SetLabel(warm ? "warm home" : "fresh home");
    std::unique_ptr<QTemporaryDir> home(new QTemporaryDir);
    QString failure;
    if (warm && timeToShownWindow(home->path(), &failure) < 0) {
        state.SkipWithError(qPrintable(failure));
        return;
    }
    for (auto _ : state) {
        if (!warm) {
            state.PauseTiming();
            home.reset(new QTemporaryDir);
            state.ResumeTiming();
        }
        const double figure = measure(home->path(), &failure);
        if (figure < 0) {
            state.SkipWithError(qPrintable(failure));
            return;
        }
        take(warm, figure);
    }
}

void BM_WindowShown(benchmark::State& state)
{
    measureInHomes(state, timeToShownWindow, [&state](bool warm, double ms) {
        state.SetIterationTime(ms / 1000);
        g_figures[warm ? "warm" : "fresh"].push_back(ms);
    });
}
BENCHMARK(BM_WindowShown)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(BenchSupport::iterations(5))
    ->UseManualTime();

// The idle window's resident memory, reported as a counter (MiB); the time
// is the run's, from start to settled memory.
void BM_IdleWindowMemory(benchmark::State& state)
{
    measureInHomes(state, idleResidentMiB, [&state](bool warm, double mib) {
        state.counters["resident_MiB"] = mib;
        g_figures[warm ? "memory warm" : "memory fresh"].push_back(mib);
    });
}
BENCHMARK(BM_IdleWindowMemory)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(BenchSupport::iterations(3))
    ->UseRealTime();

double minimum(std::vector<double> values)
{
    return values.empty() ? -1 : *std::min_element(values.begin(), values.end());
}

double median(std::vector<double> values)
{
    if (values.empty())
        return -1;
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// The last release's start-up in milliseconds, from the file kept beside
// this benchmark ("shown_ms <number>"); negative when there is none.
double releaseFigure()
{
    QFile file(QStringLiteral(ORVANTA_RELEASE_FIGURES));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return -1;
    for (QByteArray line = file.readLine(); !line.isEmpty(); line = file.readLine()) {
        const QList<QByteArray> words = line.simplified().split(' ');
        if (words.size() == 2 && words.at(0) == "shown_ms")
            return words.at(1).toDouble();
    }
    return -1;
}

// Prints the summary; false when a median is above its target.
bool printSummary()
{
    const double melt = minimum(g_figures["melt"]);
    const double release = releaseFigure();
    bool passed = true;
    std::printf("\nStart-up to the shown window (min / median of %zu runs):\n",
                g_figures["fresh"].size());
    for (const char* kind : {"fresh", "warm"}) {
        const std::vector<double>& runs = g_figures[kind];
        if (runs.empty())
            continue;
        const double best = minimum(runs);
        const double middle = median(runs);
        const bool over = middle > kStartTargetMs;
        passed = passed && !over;
        std::printf("  %-5s home: %7.0f / %7.0f ms", kind, best, middle);
        if (melt > 0)
            std::printf("  %5.1fx melt -version (%.0f ms)", middle / melt, melt);
        if (release > 0)
            std::printf("  %5.2fx the last release (%.0f ms)", middle / release, release);
        std::printf("  %s (target %.0f ms)\n", over ? "FAIL" : "ok", kStartTargetMs);
    }
    std::printf("Idle window's resident memory (min / median):\n");
    for (const char* kind : {"fresh", "warm"}) {
        const std::vector<double>& runs = g_figures[std::string("memory ") + kind];
        if (runs.empty())
            continue;
        const double middle = median(runs);
        const bool over = middle > kResidentTargetMiB;
        passed = passed && !over;
        std::printf("  %-5s home: %7.1f / %7.1f MiB  %s (target %.0f MiB)\n", kind,
                    minimum(runs), middle, over ? "FAIL" : "ok", kResidentTargetMiB);
    }
    return passed;
}

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir home;
    if (!BenchSupport::useHome(home) || !BenchSupport::usePrivateXDisplay())
        return 1;
    QCoreApplication app(argc, argv);
    if (!BenchSupport::readOptions(argc, argv))
        return 1;
    const int result = BenchSupport::runBenchmarks();
    // FAIL is printed, not returned: `make bench` runs every benchmark, and
    // a smoke run's figures mean nothing.
    printSummary();
    return result;
}
