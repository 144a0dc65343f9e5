// What loading the filter catalogue costs the program's start-up.
//
// The catalogue is read from the built program's own folders: every
// metadata document under <root>/Resources/share/orvanta/qml/filters_pro,
// and one entry per installed frei0r plug-in made from the "frei0r"
// folder's template, each asking MLT for its service's metadata.
//
// In-process, FilterController::loadFilterMetadata() alone is timed on a
// controller made for each load (making and deleting it are not timed):
//  - cold: the first load of a process, run in a fresh child process of
//    this benchmark (MLT's module registry made and the QML types
//    registered first, as the program has them by then); once with the
//    compiled-QML disk cache kept across runs, as a machine that ran the
//    program before has it, and once emptied before each run, as on the
//    very first start;
//  - warm: loads after the first in this process, where the QML engine has
//    the documents compiled and MLT has the services' metadata.
//
// As a process, the built program from launch until it quits once its
// window is shown (ORVANTA_QUIT_AFTER_SHOWN, whose state file tells whether
// the catalogue had loaded and its entries), with the catalogue and
// without it (ORVANTA_TEST_NO_FILTER_CATALOGUE), in pairs, on a private X
// server, with a home of its own for every run and the caches of compiled
// QML and shaders and the data folder (what MLT said of each frei0r
// plug-in) kept across runs (filled by one untimed run of each kind). The program's time includes its clean shutdown, the same with and
// without.
//
// The summary gives the catalogue's cold load over the start-up without
// it, and how much the catalogue adds to the start-up over the start-up
// without it. With no documents in the build tree the catalogue is empty
// and says so.

#include "benchprocess.h"
#include "benchsupport.h"
#include "filtercontroller.h"
#include "ovlanvoe.h"
#include "treepaths.h"

#include <lanvoe.h>
#include <mltcontroller.h>
#include <tamselsettings.h>

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sys/resource.h>
#include <vector>

namespace {

// Makes this program a child that loads the catalogue once and prints
// "<milliseconds> <processor milliseconds> <entries> <loaded>".
const char* const kColdLoadArgument = "--one-cold-load";
// Longer than any start of the program takes; a run past it failed.
constexpr int kProgramTimeoutMs = 180000;

// The figures of this run, for the summary; NaN where a benchmark did not
// run (or failed).
struct Figures
{
    int entries = -1;
    double coldMs = NAN;
    double coldCpuMs = NAN;
    double firstStartMs = NAN;
    double firstInProcessMs = NAN;
    double warmMs = NAN;
    double startupWithMs = NAN;
    double startupWithoutMs = NAN;
    // The median of the differences between the two starts of a pair.
    double addedMs = NAN;
    double startupWithoutCpuMs = NAN;
};
Figures g_figures;

// Caches of compiled QML and shaders that the program's runs share, as a
// machine keeps them across starts.
QTemporaryDir* g_programCaches = nullptr;
// The programs' data folder, kept across runs as a machine keeps it: it
// holds what MLT said of each frei0r plug-in at the first start.
QTemporaryDir* g_programData = nullptr;

double median(std::vector<double> values)
{
    if (values.empty())
        return NAN;
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

QString programDir()
{
    return QFileInfo(OrvantaTest::inBuildTree(ORVANTA_PROGRAM)).absolutePath();
}

// The folders the built program reads its catalogue from.
QDir catalogueQmlDir()
{
    return Lanvoe::qmlDirForExecutableDir(programDir());
}

QString catalogueResourcesPath()
{
    QDir root(programDir());
    root.cdUp();
    return root.absoluteFilePath(QStringLiteral("Resources"));
}

QString catalogueDocumentsPath()
{
    return catalogueQmlDir().absoluteFilePath(QStringLiteral("filters_pro"));
}

// What the program has made by the time its catalogue loads: MLT's module
// registry, its settings, its QML types and the shared QML engine (the
// timeline dock makes it).
void prepareAsTheProgram()
{
    Mlt::Controller::singleton()->repository();
    TamselSettings::singleton();
    OvLanvoe::registerCommonTypes();
    Lanvoe::sharedEngine();
}

// Processor time of all the threads of this process so far.
double processCpuMs()
{
    struct rusage usage = {};
    getrusage(RUSAGE_SELF, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3
           + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
}

// A load's wall time and the processor time of the process's threads
// meanwhile (QML documents compile on the engine's loader thread).
struct Load
{
    double ms = 0;
    double cpuMs = 0;
    int entries = 0;
    bool loaded = false;
};

Load loadCatalogue()
{
    FilterController controller;
    controller.setQmlDir(catalogueQmlDir());
    controller.setResourcesPath(catalogueResourcesPath());
    const double cpuBefore = processCpuMs();
    QElapsedTimer timer;
    timer.start();
    controller.loadFilterMetadata();
    Load load;
    load.ms = timer.nsecsElapsed() / 1e6;
    load.cpuMs = processCpuMs() - cpuBefore;
    load.entries = controller.metadataModel()->rowCount();
    load.loaded = controller.isLoaded();
    return load;
}

// One load in a fresh child process of this benchmark, whose cache of
// compiled QML is cacheDir and whose data folder (where what MLT says of
// each frei0r plug-in is kept) is dataDir.
bool loadInChild(const QString& cacheDir, const QString& dataDir, Load* load)
{
    QTemporaryDir home;
    if (!home.isValid())
        return false;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("HOME", home.path());
    environment.insert("XDG_CONFIG_HOME", home.path() + "/.config");
    environment.insert("XDG_DATA_HOME", dataDir);
    environment.insert("XDG_CACHE_HOME", cacheDir);
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    QProcess child;
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::SeparateChannels);
    child.start(QCoreApplication::applicationFilePath(), {kColdLoadArgument});
    if (!child.waitForFinished(kProgramTimeoutMs) || child.exitStatus() != QProcess::NormalExit
        || child.exitCode() != 0)
        return false;
    const QList<QByteArray> fields = child.readAllStandardOutput().trimmed().split(' ');
    if (fields.size() != 4)
        return false;
    load->ms = fields[0].toDouble();
    load->cpuMs = fields[1].toDouble();
    load->entries = fields[2].toInt();
    load->loaded = fields[3] == "1";
    return load->loaded;
}

// range(0): 1 keeps the compiled-QML cache and the data folder across runs
// (a usual start), 0 starts every run with both empty (the first start on
// a machine).
void BM_CatalogueLoadCold(benchmark::State& state)
{
    const bool keepCache = state.range(0) == 1;
    QTemporaryDir keptCache;
    QTemporaryDir keptData;
    Load load;
    // Untimed: fills the kept caches, as an earlier start of the program has.
    if (keepCache && !BenchSupport::smokeRun()
        && !loadInChild(keptCache.path(), keptData.path(), &load)) {
        state.SkipWithError("the catalogue did not load in a child process");
        return;
    }
    std::vector<double> times, cpuTimes;
    for (auto _ : state) {
        QTemporaryDir freshCache;
        QTemporaryDir freshData;
        if (!loadInChild(keepCache ? keptCache.path() : freshCache.path(),
                         keepCache ? keptData.path() : freshData.path(), &load)) {
            state.SkipWithError("the catalogue did not load in a child process");
            return;
        }
        state.SetIterationTime(load.ms / 1000);
        times.push_back(load.ms);
        cpuTimes.push_back(load.cpuMs);
    }
    state.counters["entries"] = load.entries;
    state.counters["median_ms"] = median(times);
    state.counters["cpu_ms"] = median(cpuTimes);
    (keepCache ? g_figures.coldMs : g_figures.firstStartMs) = median(times);
    if (keepCache)
        g_figures.coldCpuMs = median(cpuTimes);
    g_figures.entries = load.entries;
}

void BM_CatalogueLoadWarm(benchmark::State& state)
{
    // The first load of this process is cold; it is kept apart.
    if (std::isnan(g_figures.firstInProcessMs)) {
        const Load first = loadCatalogue();
        g_figures.firstInProcessMs = first.ms;
        g_figures.entries = first.entries;
    }
    std::vector<double> times;
    Load load;
    for (auto _ : state) {
        load = loadCatalogue();
        if (!load.loaded || load.entries != g_figures.entries) {
            state.SkipWithError("a warm load gave another catalogue than the first");
            return;
        }
        state.SetIterationTime(load.ms / 1000);
        times.push_back(load.ms);
    }
    state.counters["entries"] = load.entries;
    state.counters["first_ms"] = g_figures.firstInProcessMs;
    state.counters["median_ms"] = median(times);
    g_figures.warmMs = median(times);
}

QProcessEnvironment programEnvironment(const QString& home, bool catalogue)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("HOME", home);
    environment.insert("XDG_CONFIG_HOME", home + "/.config");
    environment.insert("XDG_DATA_HOME", g_programData->path());
    environment.insert("XDG_CACHE_HOME", g_programCaches->path());
    environment.insert("XDG_RUNTIME_DIR", home);
    environment.insert("QT_QPA_PLATFORM", "xcb");
    environment.insert("LIBGL_ALWAYS_SOFTWARE", "1");
    environment.insert("SDL_AUDIODRIVER", "dummy");
    environment.insert("ORVANTA_QUIT_AFTER_SHOWN", home + "/shown.json");
    if (catalogue)
        environment.remove("ORVANTA_TEST_NO_FILTER_CATALOGUE");
    else
        environment.insert("ORVANTA_TEST_NO_FILTER_CATALOGUE", "1");
    // The program takes MLT's folders from where it is installed.
    environment.remove("MLT_DATA");
    environment.remove("MLT_REPOSITORY");
    return environment;
}

// One start of the program, from launch until it quit once its window
// showed: its wall time and the processor time of all its threads.
struct Start
{
    double wallMs = 0;
    double cpuMs = 0;
};

// False (with the reason) when the program failed, or when the catalogue
// was not as asked when it quit.
bool startProgram(bool catalogue, Start* start, QString* failure)
{
    QTemporaryDir home;
    const BenchSupport::ProcessRun run = BenchSupport::runProcess(
        OrvantaTest::inBuildTree(ORVANTA_PROGRAM), {},
        programEnvironment(home.path(), catalogue),
        kProgramTimeoutMs);
    if (!run.finished || run.exitCode != 0) {
        *failure = QStringLiteral("the program did not show its window");
        return false;
    }
    QFile file(home.filePath("shown.json"));
    if (!file.open(QIODevice::ReadOnly)) {
        *failure = QStringLiteral("the program wrote no state");
        return false;
    }
    const QJsonObject shown = QJsonDocument::fromJson(file.readAll()).object();
    if (!shown.contains("filtersLoaded")) {
        *failure = QStringLiteral("the program's state does not tell about the catalogue");
        return false;
    }
    const bool loaded = shown.value("filtersLoaded").toBool();
    const int entries = shown.value("filterEntries").toInt(-1);
    if (catalogue && (!loaded || (g_figures.entries >= 0 && entries != g_figures.entries))) {
        *failure = QString("the program quit with %1 catalogue entries, not %2 (loaded: %3)")
                       .arg(entries)
                       .arg(g_figures.entries)
                       .arg(loaded);
        return false;
    }
    if (!catalogue && (loaded || entries != 0)) {
        *failure = QStringLiteral("the program loaded the catalogue all the same");
        return false;
    }
    start->wallMs = run.seconds * 1000;
    start->cpuMs = run.cpuSeconds * 1000;
    return true;
}

bool ensureDisplay(benchmark::State& state)
{
    static const bool started = BenchSupport::usePrivateXDisplay();
    if (!started)
        state.SkipWithError("no private X server (Xvfb)");
    return started;
}

// Each iteration starts the program once with the catalogue, which is the
// time it reports, and once without it, in turns of which comes first, so
// that a machine busy with other work slows both alike; the medians and
// their ratios are counters.
void BM_StartupWithCatalogue(benchmark::State& state)
{
    if (!ensureDisplay(state))
        return;
    Start start;
    QString failure;
    // Untimed: fill the caches that a machine the program ran on has.
    if (!BenchSupport::smokeRun()
        && (!startProgram(false, &start, &failure) || !startProgram(true, &start, &failure))) {
        state.SkipWithError(qPrintable(failure));
        return;
    }
    std::vector<double> with, without, withCpu, withoutCpu, added;
    bool catalogueFirst = false;
    for (auto _ : state) {
        Start runs[2];
        for (bool catalogue : {catalogueFirst, !catalogueFirst}) {
            if (!startProgram(catalogue, &runs[catalogue], &failure)) {
                state.SkipWithError(qPrintable(failure));
                return;
            }
        }
        catalogueFirst = !catalogueFirst;
        state.SetIterationTime(runs[1].wallMs / 1000);
        with.push_back(runs[1].wallMs);
        without.push_back(runs[0].wallMs);
        withCpu.push_back(runs[1].cpuMs);
        withoutCpu.push_back(runs[0].cpuMs);
        added.push_back(runs[1].wallMs - runs[0].wallMs);
    }
    Figures& f = g_figures;
    f.startupWithMs = median(with);
    f.startupWithoutMs = median(without);
    f.addedMs = median(added);
    state.counters["with_ms"] = f.startupWithMs;
    state.counters["without_ms"] = f.startupWithoutMs;
    state.counters["added_ms"] = f.addedMs;
    state.counters["with_cpu_ms"] = median(withCpu);
    f.startupWithoutCpuMs = median(withoutCpu);
    state.counters["without_cpu_ms"] = f.startupWithoutCpuMs;
    if (!std::isnan(f.warmMs))
        state.counters["load_warm_ms"] = f.warmMs;
    if (!std::isnan(f.coldMs)) {
        state.counters["load_cold_ms"] = f.coldMs;
        state.counters["load_over_startup"] = f.coldMs / f.startupWithoutMs;
        state.counters["load_over_startup_cpu"] = f.coldCpuMs / f.startupWithoutCpuMs;
    }
    state.counters["startup_increase"] = f.addedMs / f.startupWithoutMs;
}

BENCHMARK(BM_CatalogueLoadCold)
    ->Arg(1)
    ->Arg(0)
    ->ArgName("cache_kept")
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(BenchSupport::iterations(5));
BENCHMARK(BM_CatalogueLoadWarm)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(BenchSupport::iterations(20));
BENCHMARK(BM_StartupWithCatalogue)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(BenchSupport::iterations(7));

void printFigure(const char* label, double ms)
{
    if (!std::isnan(ms))
        std::printf("  %-58s %8.1f ms\n", label, ms);
}

void printSummary()
{
    const Figures& f = g_figures;
    std::printf("\nFilter catalogue: %d entries from %s (medians)\n", f.entries,
                qPrintable(catalogueDocumentsPath()));
    printFigure("load, cold (fresh process, QML and frei0r caches kept)", f.coldMs);
    printFigure("  its processor time (all threads)", f.coldCpuMs);
    printFigure("load, cold (fresh process, first start: caches empty)", f.firstStartMs);
    printFigure("load, first in the benchmark's process (cache empty)", f.firstInProcessMs);
    printFigure("load, warm (later loads in one process)", f.warmMs);
    printFigure("program start-up to window shown, without the catalogue", f.startupWithoutMs);
    printFigure("  its processor time (all threads)", f.startupWithoutCpuMs);
    printFigure("program start-up to window shown, with the catalogue", f.startupWithMs);
    if (std::isnan(f.startupWithoutMs))
        return;
    if (!std::isnan(f.coldMs))
        std::printf("  %-58s %8.3f\n", "cold load / start-up without the catalogue",
                    f.coldMs / f.startupWithoutMs);
    if (!std::isnan(f.coldCpuMs))
        std::printf("  %-58s %8.3f\n", "the same in processor time (all threads)",
                    f.coldCpuMs / f.startupWithoutCpuMs);
    if (!std::isnan(f.firstStartMs))
        std::printf("  %-58s %8.3f\n", "first-start load / start-up without the catalogue",
                    f.firstStartMs / f.startupWithoutMs);
    printFigure("start-up added by the catalogue (median of pairs)", f.addedMs);
    if (!std::isnan(f.addedMs))
        std::printf("  %-58s %8.3f\n", "start-up added / start-up without the catalogue",
                    f.addedMs / f.startupWithoutMs);
}

} // namespace

int main(int argc, char** argv)
{
    const bool coldLoadChild = argc > 1 && qstrcmp(argv[1], kColdLoadArgument) == 0;
    // A home of its own: the settings and the caches must not be the
    // user's. A child loading once has the one its parent gave it.
    QTemporaryDir home(QDir::tempPath() + QStringLiteral("/orvanta-bench-XXXXXX"));
    if (!coldLoadChild && !BenchSupport::useHome(home))
        return 1;
    BenchSupport::useOffscreenDisplay();
    BenchSupport::useBuildTreeEngine();

    QApplication app(argc, argv);
    BenchSupport::nameApplication();
    BenchSupport::quietEngine();
    prepareAsTheProgram();

    if (coldLoadChild) {
        const Load load = loadCatalogue();
        std::printf("%.3f %.3f %d %d\n", load.ms, load.cpuMs, load.entries,
                    load.loaded ? 1 : 0);
        std::fflush(stdout);
        Mlt::Controller::destroy();
        return 0;
    }

    if (!QFileInfo(catalogueDocumentsPath()).isDir())
        std::printf("The build tree has no filter documents (%s): the catalogue is empty.\n",
                    qPrintable(catalogueDocumentsPath()));
    QTemporaryDir programCaches;
    g_programCaches = &programCaches;
    QTemporaryDir programData;
    g_programData = &programData;
    if (!BenchSupport::readOptions(argc, argv))
        return 1;
    const int status = BenchSupport::runBenchmarks();
    printSummary();
    Mlt::Controller::destroy();
    return status;
}
