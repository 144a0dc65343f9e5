// Decoding an animated GIF through our "gifdec" producer against MLT's own
// still-image producer "qimage" decoding the same pictures as PNG files:
// a 1280x720 animation of 100 frames, made here by ffmpeg, asked for frame
// after frame in RGBA as a consumer asks. Prints the frames per second of
// each and gifdec's over qimage's.

#include "benchsupport.h"

#include <Mlt.h>

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <clocale>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr int kFrames = 100;
constexpr int kSmokeFrames = 10;

// The animation's length: kFrames, fewer in a smoke run.
int g_frames = kFrames;
QString g_gif;
QString g_pngPattern;
std::map<std::string, double> g_framesPerSecond;

bool runFfmpeg(const QStringList& arguments)
{
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"),
                 QStringList{"-hide_banner", "-loglevel", "error", "-y"} + arguments);
    return ffmpeg.waitForFinished(300000) && ffmpeg.exitStatus() == QProcess::NormalExit
           && ffmpeg.exitCode() == 0;
}

// The animation as ffmpeg writes GIFs (each frame only the rectangle that
// changed, 4 hundredths long: one frame at 25 fps), and its frames as ffmpeg
// decodes them, one PNG each.
bool makeMedia(const QTemporaryDir& dir)
{
    g_gif = dir.filePath(QStringLiteral("animation.gif"));
    const QString source
        = QStringLiteral("testsrc2=size=%1x%2:rate=25").arg(kWidth).arg(kHeight);
    if (!runFfmpeg({"-f", "lavfi", "-i", source, "-frames:v", QString::number(g_frames), g_gif}))
        return false;
    if (!QDir(dir.path()).mkpath(QStringLiteral("frames")))
        return false;
    g_pngPattern = dir.filePath(QStringLiteral("frames/%04d.png"));
    return runFfmpeg({"-i", g_gif, "-start_number", "0", g_pngPattern})
           && QFileInfo::exists(dir.filePath(
               QStringLiteral("frames/%1.png").arg(g_frames - 1, 4, 10, QChar('0'))));
}

std::unique_ptr<Mlt::Profile> profile()
{
    auto made = std::make_unique<Mlt::Profile>();
    made->set_width(kWidth);
    made->set_height(kHeight);
    made->set_sample_aspect(1, 1);
    made->set_display_aspect(16, 9);
    made->set_progressive(1);
    made->set_frame_rate(25, 1);
    made->set_explicit(1);
    return made;
}

// Every frame of the producer in order, in RGBA at the pictures' size.
bool decodeAll(Mlt::Producer& producer)
{
    for (int position = 0; position < g_frames; ++position) {
        producer.seek(position);
        std::unique_ptr<Mlt::Frame> frame(producer.get_frame());
        mlt_image_format format = mlt_image_rgba;
        int width = kWidth;
        int height = kHeight;
        const uint8_t* image = frame ? frame->get_image(format, width, height) : nullptr;
        if (!image || width != kWidth || height != kHeight)
            return false;
        benchmark::DoNotOptimize(image);
    }
    return true;
}

// A producer of its own for every pass, made and closed outside the timed
// part: qimage keeps the pictures of an image sequence it decoded, and a
// second pass over one producer would time its cache.
void measure(benchmark::State& state,
             const std::function<std::unique_ptr<Mlt::Producer>(Mlt::Profile&)>& open)
{
    auto made = profile();
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<Mlt::Producer> producer = open(*made);
        if (!producer->is_valid() || producer->get_length() < g_frames) {
            state.SkipWithError("the producer did not open the pictures");
            return;
        }
        state.ResumeTiming();
        if (!decodeAll(*producer)) {
            state.SkipWithError("a frame had no picture");
            return;
        }
        state.PauseTiming();
        producer.reset();
        state.ResumeTiming();
    }
    state.counters["fps"]
        = benchmark::Counter(double(g_frames) * state.iterations(), benchmark::Counter::kIsRate);
    state.counters["frames"] = g_frames;
}

void BM_GifdecAnimation(benchmark::State& state)
{
    measure(state, [](Mlt::Profile& profile) {
        return std::make_unique<Mlt::Producer>(profile, "gifdec", g_gif.toUtf8().constData());
    });
}

void BM_QimagePngSequence(benchmark::State& state)
{
    measure(state, [](Mlt::Profile& profile) {
        auto producer
            = std::make_unique<Mlt::Producer>(profile, "qimage", g_pngPattern.toUtf8().constData());
        // One PNG a frame, each decoded when its frame is asked for.
        producer->set("ttl", 1);
        producer->set("length", g_frames);
        producer->set("out", g_frames - 1);
        return producer;
    });
}

BENCHMARK(BM_GifdecAnimation)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(BenchSupport::iterations(5))
    ->UseRealTime();
BENCHMARK(BM_QimagePngSequence)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(BenchSupport::iterations(5))
    ->UseRealTime();

// Keeps the console report and notes each benchmark's frame rate.
class RateReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            const auto fps = run.counters.find("fps");
            if (!run.error_occurred && fps != run.counters.end()) {
                const std::string name = run.benchmark_name();
                g_framesPerSecond[name.find("Gifdec") != std::string::npos ? "gifdec" : "qimage"]
                    = fps->second.value;
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir home;
    if (!BenchSupport::useHome(home))
        return 1;
    BenchSupport::useOffscreenDisplay();
    BenchSupport::useBuildTreeEngine();
    // MLT's Qt module needs the application object before its first image.
    QGuiApplication app(argc, argv);
    BenchSupport::nameApplication();
    BenchSupport::quietEngine();
    std::setlocale(LC_NUMERIC, "C");
    Mlt::Factory::init();

    g_frames = BenchSupport::sized(kFrames, kSmokeFrames);
    QTemporaryDir dir;
    if (!dir.isValid() || !makeMedia(dir)) {
        std::fprintf(stderr, "bench_gifdec: ffmpeg could not make the animation\n");
        return 1;
    }
    if (!BenchSupport::readOptions(argc, argv))
        return 1;
    RateReporter reporter;
    const int status = BenchSupport::runBenchmarks(&reporter);

    const double gifdec = g_framesPerSecond["gifdec"];
    const double qimage = g_framesPerSecond["qimage"];
    if (gifdec > 0 && qimage > 0)
        std::printf("\n%dx%d, %d frames in RGBA: gifdec %.1f fps, qimage on PNG files %.1f fps, "
                    "gifdec / qimage %.2f\n",
                    kWidth, kHeight, g_frames, gifdec, qimage, gifdec / qimage);
    return status;
}
