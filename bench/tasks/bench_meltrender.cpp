// The in-process renderer against MLT's renderer program: a 60-second 720p
// document (colour bars with a tone) rendered to a file through avformat,
// once as a render task on the task queue (worker thread, progress through
// the callback) and once by `melt` as a child process reading the same
// document. Prints the task's wall time over melt's: what rendering inside
// the program costs or saves.

#include "abstracttask.h"
#include "benchprocess.h"
#include "benchsupport.h"
#include "encodetaskqueue.h"
#include "melttask.h"

#include <Mlt.h>

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <clocale>
#include <cstdio>
#include <map>
#include <string>

namespace {

constexpr int kFrames = 1500; // 60 s at 25 fps
constexpr int kSmokeFrames = 50;

// The document's length: kFrames, fewer in a smoke run.
int g_frames = kFrames;
QTemporaryDir* g_dir = nullptr;
QString g_media;
std::map<std::string, double> g_seconds; // mean seconds per iteration, by benchmark

// Colour bars with a tone, the document's length of 1280x720 at 25 fps.
bool makeMedia()
{
    g_media = g_dir->filePath("bars.mkv");
    const QString seconds = QString::number(g_frames / 25.0, 'f', 2);
    QProcess ffmpeg;
    ffmpeg.start("ffmpeg", {"-hide_banner", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
                            "smptehdbars=size=1280x720:rate=25:duration=" + seconds, "-f", "lavfi",
                            "-i", "sine=frequency=1000:sample_rate=48000:duration=" + seconds,
                            "-c:v", "mpeg4", "-q:v", "4", "-c:a", "pcm_s16le", "-shortest",
                            g_media});
    return ffmpeg.waitForFinished(600000) && ffmpeg.exitCode() == 0;
}

// The document, rendered to target: MPEG-4 and PCM in Matroska, so the
// encoder leaves room to see the renderer's own costs.
QString document(const QString& target)
{
    return QStringLiteral(
               "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<mlt LC_NUMERIC=\"C\">\n"
               "<profile description=\"720p\" width=\"1280\" height=\"720\" progressive=\"1\" "
               "sample_aspect_num=\"1\" sample_aspect_den=\"1\" display_aspect_num=\"16\" "
               "display_aspect_den=\"9\" frame_rate_num=\"25\" frame_rate_den=\"1\" "
               "colorspace=\"709\"/>\n"
               "<consumer mlt_service=\"avformat\" target=\"%1\" f=\"matroska\" vcodec=\"mpeg4\" "
               "qscale=\"5\" acodec=\"pcm_s16le\" ar=\"48000\" channels=\"2\" real_time=\"-2\"/>\n"
               "<producer id=\"bars\" in=\"0\" out=\"%2\">"
               "<property name=\"resource\">%3</property>"
               "<property name=\"mlt_service\">avformat</property></producer>\n"
               "<playlist id=\"main\" autoclose=\"1\"><entry producer=\"bars\" in=\"0\" "
               "out=\"%2\"/></playlist>\n</mlt>\n")
        .arg(target.toHtmlEscaped())
        .arg(g_frames - 1)
        .arg(g_media.toHtmlEscaped());
}

bool rendered(const QString& target)
{
    return QFileInfo(target).size() > 0;
}

void record(benchmark::State& state, const char* name, double total)
{
    state.counters["frames"] = g_frames;
    g_seconds[name] = total / state.iterations();
}

// A render task on the queue, timed until the task's end reaches the GUI
// thread.
void BM_RenderTask(benchmark::State& state)
{
    EncodeTaskQueue queue;
    double total = 0;
    int run = 0;
    for (auto _ : state) {
        const QString target = g_dir->filePath(QString("task-%1.mkv").arg(run++));
        auto task = new MeltTask(target, document(target));
        QEventLoop loop;
        bool success = false;
        QObject::connect(task, &AbstractTask::finished, &loop, [&](AbstractTask*, bool ok) {
            success = ok;
            loop.quit();
        });
        QElapsedTimer timer;
        timer.start();
        queue.addTask(task);
        loop.exec();
        total += timer.nsecsElapsed() / 1e9;
        if (!success || !rendered(target)) {
            state.SkipWithError("the render task did not render");
            return;
        }
    }
    record(state, "task", total);
}

// MLT's renderer with the same document, as a child process.
void BM_Melt(benchmark::State& state)
{
    const double total = BenchSupport::meltRuns(state, *g_dir, "mkv", document, {"-progress2"});
    if (total >= 0)
        record(state, "melt", total);
}

BENCHMARK(BM_RenderTask)
    ->Unit(benchmark::kSecond)
    ->Iterations(BenchSupport::iterations(2))
    ->UseRealTime();
BENCHMARK(BM_Melt)
    ->Unit(benchmark::kSecond)
    ->Iterations(BenchSupport::iterations(2))
    ->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    // A home of its own: the render must not touch the user's settings.
    QTemporaryDir home;
    if (!BenchSupport::useHome(home))
        return 1;
    BenchSupport::useBuildTreeEngine();
    // The document chooses its own video mode.
    qunsetenv("MLT_PROFILE");
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    setlocale(LC_NUMERIC, "C");
    Mlt::Factory::init();
    g_frames = BenchSupport::sized(kFrames, kSmokeFrames);
    QTemporaryDir dir;
    g_dir = &dir;
    if (!dir.isValid() || !makeMedia()) {
        std::fprintf(stderr, "bench_meltrender: the media could not be made\n");
        return 1;
    }
    if (!BenchSupport::readOptions(argc, argv))
        return 1;
    const int status = BenchSupport::runBenchmarks();
    if (g_seconds.count("task") && g_seconds.count("melt") && g_seconds["melt"] > 0)
        std::printf("in-process render / melt wall time: %.3f (task %.2f s, melt %.2f s, %d "
                    "frames of 1280x720)\n",
                    g_seconds["task"] / g_seconds["melt"], g_seconds["task"], g_seconds["melt"],
                    g_frames);
    return status;
}
