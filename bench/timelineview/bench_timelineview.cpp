// What a long timeline costs the timeline view.
//
// The timeline dock shows the built timeline document; each iteration
// changes the view the way a person does and renders one frame of it
// (QQuickWidget::grabFramebuffer renders the pending change and reads the
// picture back): a scroll of 200 pixels, and a zoom step in or out around
// the playhead. The same runs on an empty timeline (the tracks V2, V1, A1,
// A2 without clips) and on one of 2000 colour clips of 100 frames over the
// four tracks. The summary prints each frame time on the long timeline as
// a ratio to the empty one.
//
// Thumbnails and waveforms are off: their pictures come from other threads
// and the cache, which is not what this measures.
//
// The view needs OpenGL on an X display: the benchmark runs on a virtual X
// server of its own (BenchSupport::usePrivateXDisplay).

#include "benchsupport.h"
#include "maincontroller.h"
#include "ovlanvoe.h"
#include "multitrackmodel.h"
#include "timelinedock.h"
#include "timelinedockhost.h"
#include "treepaths.h"

#include <database.h>
#include <mltcontroller.h>
#include <tamselsettings.h>

#include <Mlt.h>
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QQmlError>
#include <QQuickItem>
#include <QQuickWidget>
#include <QTemporaryDir>
#include <QUndoStack>

#include <cstdio>
#include <map>
#include <memory>
#include <string>

namespace {

const int kTracks = 4;
const int kClipLength = 100;
const int kLongTimeline = 2000;
// A smoke run's long timeline: enough clips to show some.
const int kSmokeTimeline = 40;
const double kScrollStep = 200.0;

// The window the dock pushes its commands to; nothing is edited here.
class BenchHost : public TimelineDockHost
{
public:
    QUndoStack* undoStack() override { return &m_stack; }
    void pushCommand(QUndoCommand* command) override { m_stack.push(command); }
    void setPauseAfterOpen(bool) override {}
    void showPropertiesDock() override {}
    void showCurrentTextSettingWidget(Mlt::Producer*) override {}
    TimelineDock* timelineDock() override { return nullptr; }
    void open(const QString&) override {}
    void onFileOpened(const QString&) override {}
    void showFilterDock() override {}
    void copy() override {}
    void cut() override {}
    void paste() override {}
    void setProfile(const QString&) override {}
    void exportFile(const QString&) override {}
    void appendTextToTimeline(int) override {}

private:
    QUndoStack m_stack;
};

struct View
{
    BenchHost host;
    std::unique_ptr<TimelineDock> dock;
    int clips = -1;
};
View* g_view = nullptr;

MultitrackModel& model()
{
    return MainController::sharedInstance().multitrackModel();
}

// Fills the four tracks with the clips, straight in MLT, and lets the view
// rebuild from the model's reset.
void fillTimeline(int clips)
{
    static const char* const colours[] = {"red", "green", "blue", "yellow", "#ff808080"};
    Mlt::Profile& profile = Mlt::Controller::singleton()->profile();
    for (int row = 0; row < kTracks; ++row) {
        std::unique_ptr<Mlt::Playlist> playlist = model().trackPlaylist(row);
        playlist->clear();
        const int perTrack = clips / kTracks;
        if (perTrack == 0)
            playlist->blank(0);
        for (int i = 0; i < perTrack; ++i) {
            Mlt::Producer clip(profile, "color", colours[(row * perTrack + i) % 5]);
            clip.set("length", kClipLength);
            playlist->append(clip, 0, kClipLength - 1);
        }
    }
    model().reload();
    model().adjustBackgroundDuration();
    model().setScaleFactor(1.01);
}

QQuickItem* root()
{
    return g_view->dock->rootObject();
}

QQuickItem* tracksFlick()
{
    return root()->findChild<QQuickItem*>(QStringLiteral("tracksFlick"));
}

int countClipItems(QQuickItem* item)
{
    int count = item->objectName() == QLatin1String("clip") ? 1 : 0;
    for (QQuickItem* child : item->childItems())
        count += countClipItems(child);
    return count;
}

// The view showing a timeline of that many clips, scrolled to the start.
// False when the document did not load, or shows no clip of a timeline
// that has some: its frames would cost nothing.
bool showTimeline(int clips)
{
    if (g_view->clips != clips) {
        fillTimeline(clips);
        g_view->clips = clips;
    }
    QCoreApplication::processEvents();
    if (!root())
        return false;
    tracksFlick()->setProperty("contentX", 0.0);
    g_view->dock->quickView()->grabFramebuffer();
    return clips == 0 || countClipItems(root()) > 0;
}

void BM_Scroll(benchmark::State& state)
{
    if (!showTimeline(int(state.range(0)))) {
        state.SkipWithError("the timeline document did not load or shows no clip");
        return;
    }
    QQuickItem* flick = tracksFlick();
    QQuickWidget* view = g_view->dock->quickView();
    // Back and forth over 100 steps, so the short and the long timeline
    // scroll over the same distance.
    double x = 0;
    double step = kScrollStep;
    for (auto _ : state) {
        x += step;
        if (x > 100 * kScrollStep || x < 0) {
            step = -step;
            x += 2 * step;
        }
        flick->setProperty("contentX", x);
        benchmark::DoNotOptimize(view->grabFramebuffer());
    }
}

void BM_Zoom(benchmark::State& state)
{
    if (!showTimeline(int(state.range(0)))) {
        state.SkipWithError("the timeline document did not load or shows no clip");
        return;
    }
    QQuickWidget* view = g_view->dock->quickView();
    bool in = true;
    for (auto _ : state) {
        QMetaObject::invokeMethod(root(), in ? "zoomIn" : "zoomOut");
        in = !in;
        benchmark::DoNotOptimize(view->grabFramebuffer());
    }
    model().setScaleFactor(1.01);
}

int longTimeline()
{
    return BenchSupport::sized(kLongTimeline, kSmokeTimeline);
}

void sizes(benchmark::internal::Benchmark* b)
{
    b->Arg(0)->Arg(longTimeline())->Unit(benchmark::kMillisecond);
    if (BenchSupport::smokeRun())
        b->Iterations(1);
}

BENCHMARK(BM_Scroll)->Apply(sizes);
BENCHMARK(BM_Zoom)->Apply(sizes);

// Keeps the mean time of each run for the summary.
class SummaryReporter : public benchmark::ConsoleReporter
{
public:
    std::map<std::string, double> times;

    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (!run.error_occurred)
                times[run.run_name.function_name + "/" + run.run_name.args] =
                    run.GetAdjustedRealTime();
        }
    }
};

void printSummary(const SummaryReporter& reporter)
{
    std::printf("\nFrame time on a %d-clip timeline over an empty one:\n", longTimeline());
    for (const char* name : {"BM_Scroll", "BM_Zoom"}) {
        const auto empty = reporter.times.find(std::string(name) + "/0");
        const auto full =
            reporter.times.find(std::string(name) + "/" + std::to_string(longTimeline()));
        if (empty == reporter.times.end() || full == reporter.times.end() || empty->second <= 0)
            continue;
        std::printf("  %-10s %8.3f ms / %8.3f ms = %.2f\n", name + 3, full->second, empty->second,
                    full->second / empty->second);
    }
}

} // namespace

int main(int argc, char** argv)
{
    // A home of its own: the settings and the cache must not be the user's.
    QTemporaryDir home(QDir::tempPath() + QStringLiteral("/orvanta-bench-XXXXXX"));
    if (!BenchSupport::useHome(home))
        return 1;
    // Not offscreen, whatever the caller chose: the view needs OpenGL.
    if (!BenchSupport::usePrivateXDisplay())
        return 1;
    BenchSupport::useBuildTreeEngine();

    QApplication app(argc, argv);
    BenchSupport::nameApplication();
    BenchSupport::quietEngine();
    Database::singleton();
    // The QML types the main window registers at start.
    OvLanvoe::registerCommonTypes();
    TamselSettings::singleton().setTimelineShowThumbnails(false);
    TamselSettings::singleton().setTimelineShowWaveforms(false);

    int status = 0;
    {
        View view;
        g_view = &view;
        MultitrackModel& timeline = model();
        timeline.createIfNeeded();
        timeline.addAudioTrack();
        timeline.addVideoTrack();
        timeline.addAudioTrack();
        Mlt::Controller::singleton()->setProducer(new Mlt::Producer(*timeline.tractor()), false);

        view.dock.reset(new TimelineDock);
        view.dock->setHost(&view.host);
        view.dock->setQmlSource(
            QUrl::fromLocalFile(OrvantaTest::inBuildTree(ORVANTA_TIMELINE_QML)));
        view.dock->resize(1600, 420);
        view.dock->show();
        QElapsedTimer wait;
        wait.start();
        while (!view.dock->rootObject() && wait.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        if (!view.dock->rootObject()) {
            std::fprintf(stderr, "the timeline document did not load from %s\n",
                         qPrintable(OrvantaTest::inBuildTree(ORVANTA_TIMELINE_QML)));
            for (const QQmlError& error : view.dock->quickView()->errors())
                std::fprintf(stderr, "%s\n", qPrintable(error.toString()));
            status = 1;
        } else {
            if (!BenchSupport::readOptions(argc, argv))
                return 1;
            SummaryReporter reporter;
            status = BenchSupport::runBenchmarks(&reporter);
            printSummary(reporter);
        }
        view.dock.reset();
        g_view = nullptr;
    }
    Database* cache = Database::singleton();
    cache->shutdown();
    delete cache;
    return status;
}
