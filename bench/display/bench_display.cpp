// Frames per second through the video display for a 1080p clip, against
// MLT's null consumer pulling the same frames as fast as it can (the
// engine's own limit), in the same run.
//
// Both consumers run with "real_time" -1: one rendering thread and no
// frame ever dropped, so every frame of the clip is decoded and rendered.
// The display path then converts each frame to YUV 4:2:0, uploads it on the
// renderer's thread and draws it in the widget; the three frames in flight
// let decoding and uploading overlap. Its rate counts the frames the widget
// painted: a frame uploaded but replaced by the next before the widget drew
// it was never seen.
//
// The display needs OpenGL on an X display: the benchmark runs on a
// virtual X server of its own (BenchSupport::usePrivateXDisplay).

#include "benchsupport.h"
#include "framerenderer.h"
#include "glwidget.h"
#include "mltcontroller.h"

#include <consoleappender.h>
#include <logger.h>
#include <tamselsettings.h>

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QProcess>
#include <QScopedPointer>
#include <QTemporaryDir>
#include <QThread>

#include <atomic>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

namespace {

const char* const kProfile = "atsc_1080p_25";
const int kWidth = 1920;
const int kHeight = 1080;
const int kFps = 25;
const int kSeconds = 5;
const int kSmokeSeconds = 1;

QString g_clip;
std::map<std::string, double> g_fps;

bool makeClip(const QString& path)
{
    QProcess ffmpeg;
    ffmpeg.setProcessChannelMode(QProcess::MergedChannels);
    ffmpeg.start(QStringLiteral("ffmpeg"),
                 {"-hide_banner", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
                  QStringLiteral("testsrc=size=%1x%2:rate=%3:duration=%4")
                      .arg(kWidth).arg(kHeight).arg(kFps)
                      .arg(BenchSupport::sized(kSeconds, kSmokeSeconds)),
                  "-c:v", "mpeg4", "-q:v", "5", "-pix_fmt", "yuv420p", path});
    if (!ffmpeg.waitForFinished(300000) || ffmpeg.exitCode() != 0) {
        std::fprintf(stderr, "ffmpeg failed: %s\n", ffmpeg.readAll().constData());
        return false;
    }
    return true;
}

void countFrame(mlt_properties, void* counter, mlt_event_data)
{
    ++*static_cast<std::atomic<int>*>(counter);
}

// MLT alone: decoding and rendering every frame, nothing shown.
void BM_NullConsumer(benchmark::State& state)
{
    Mlt::Profile profile(kProfile);
    Mlt::Producer producer(profile, g_clip.toUtf8().constData());
    Mlt::Consumer consumer(profile, "null");
    if (!producer.is_valid() || !consumer.is_valid()) {
        state.SkipWithError("cannot open the clip or MLT's null consumer");
        return;
    }
    std::atomic<int> frames {0};
    // MLT 7 drops a registration together with its last Event wrapper.
    QScopedPointer<Mlt::Event> listener(consumer.listen("consumer-frame-show", &frames, countFrame));
    consumer.set("real_time", -1);
    consumer.set("terminate_on_pause", 1);
    consumer.set("mlt_image_format", "yuv422");
    consumer.connect(producer);

    int total = 0;
    double seconds = 0;
    for (auto _ : state) {
        frames = 0;
        producer.seek(0);
        producer.set_speed(1);
        QElapsedTimer timer;
        timer.start();
        consumer.start();
        while (!consumer.is_stopped())
            QThread::usleep(500);
        seconds += timer.nsecsElapsed() / 1e9;
        consumer.stop();
        total += frames;
    }
    const double fps = total / seconds;
    state.counters["fps"] = fps;
    state.counters["frames"] = double(total) / state.iterations();
    g_fps["null"] = fps;
}

// The display: the same clip through the display's consumer listener, the
// frame renderer's thread and the widget.
void BM_Display(benchmark::State& state)
{
    auto* widget = static_cast<Mlt::GLWidget*>(Mlt::Controller::singleton());
    widget->setProfile(QString::fromLatin1(kProfile));
    widget->resize(960, 540);
    widget->show();
    QElapsedTimer wait;
    wait.start();
    while (!widget->isInitialized() && wait.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    if (!widget->isInitialized() || !widget->frameRenderer()) {
        state.SkipWithError("the display got no OpenGL context");
        return;
    }
    // Not the audio output, which plays at the clip's pace: MLT's null
    // consumer, as fast as the display takes the frames.
    widget->setProperty("mlt_service", "null");
    if (widget->open(g_clip) != 0 || widget->setProducer(new Mlt::Producer(*widget->producer())) != 0) {
        state.SkipWithError("cannot open the clip");
        return;
    }
    Mlt::Consumer* consumer = widget->consumer();
    Mlt::Producer* producer = widget->producer();
    consumer->set("real_time", -1);
    consumer->set("terminate_on_pause", 1);

    Mlt::FrameRenderer* renderer = widget->frameRenderer();
    // For comparison, the frames that reached the widget, painted or not:
    // with threaded OpenGL every frame is an upload; otherwise every frame
    // comes by frameDisplayed.
    std::atomic<int> uploaded {0};
    std::atomic<int> displayed {0};
    const auto uploads = QObject::connect(renderer, &Mlt::FrameRenderer::textureReady, renderer,
                                          [&uploaded] { ++uploaded; }, Qt::DirectConnection);
    const auto shown = QObject::connect(renderer, &Mlt::FrameRenderer::frameDisplayed, renderer,
                                        [&displayed] { ++displayed; }, Qt::DirectConnection);

    quint64 total = 0;
    int delivered = 0;
    double seconds = 0;
    for (auto _ : state) {
        uploaded = 0;
        displayed = 0;
        const quint64 paintedBefore = widget->framesPainted();
        producer->seek(0);
        producer->set_speed(1);
        QElapsedTimer timer;
        timer.start();
        consumer->start();
        while (!consumer->is_stopped())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        // The frames still in flight are part of the run.
        while (renderer->semaphore()->available() < 3)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        seconds += timer.nsecsElapsed() / 1e9;
        total += widget->framesPainted() - paintedBefore;
        delivered += renderer->context() ? uploaded : displayed;
        consumer->stop();
    }
    QObject::disconnect(uploads);
    QObject::disconnect(shown);
    const double fps = total / seconds;
    state.counters["fps"] = fps;
    state.counters["frames"] = double(total) / state.iterations();
    state.counters["delivered"] = double(delivered) / state.iterations();
    g_fps["display"] = fps;
}

BENCHMARK(BM_NullConsumer)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(BenchSupport::iterations(3));
BENCHMARK(BM_Display)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(BenchSupport::iterations(3));

} // namespace

int main(int argc, char** argv)
{
    // Warnings only: the engine's Debug lines would bury the results.
    auto* console = new ConsoleAppender;
    console->setDetailsLevel(Logger::Warning);
    Logger::registerAppender(console);

    // OpenGL through an X display, whatever platform the caller chose.
    if (!BenchSupport::usePrivateXDisplay())
        return 1;
    BenchSupport::useBuildTreeEngine();

    // Settings and data of its own: the benchmark must not touch real ones.
    QTemporaryDir home(QDir::tempPath() + QStringLiteral("/orvanta-bench-XXXXXX"));
    if (!BenchSupport::useHome(home))
        return 1;

    QApplication app(argc, argv);
    BenchSupport::nameApplication();
    std::setlocale(LC_NUMERIC, "C");
    TamselSettings::singleton().setPlayerGPU(false);
    Mlt::Controller::setFactory(&Mlt::GLWidget::create);
    // Starts MLT's factory too, which both benchmarks need.
    Mlt::Controller::singleton();

    g_clip = home.filePath(QStringLiteral("clip-1080p.mkv"));
    if (!makeClip(g_clip))
        return 1;

    if (!BenchSupport::readOptions(argc, argv))
        return 1;
    const int status = BenchSupport::runBenchmarks();

    std::printf("\n%d s of %dx%d at %d fps (MPEG-4 Visual), threaded OpenGL: %s\n",
                BenchSupport::sized(kSeconds, kSmokeSeconds), kWidth,
                kHeight, kFps, QOpenGLContext::supportsThreadedOpenGL() ? "yes" : "no");
    const auto display = g_fps.find("display");
    const auto engine = g_fps.find("null");
    if (display != g_fps.end() && engine != g_fps.end() && engine->second > 0) {
        std::printf("display %.1f frames painted a second, MLT null consumer %.1f fps: the "
                    "display reaches %.0f%% of the engine's rate\n",
                    display->second, engine->second, 100.0 * display->second / engine->second);
    }
    Mlt::Controller::destroy();
    return status;
}
