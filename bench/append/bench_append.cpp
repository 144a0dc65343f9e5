// Building a timeline from one long file: the built program appends the
// same 1080p H.264 file to V1 again and again (the "append:" test action,
// the road of the A key), each time until the display has shown the new
// clip's first frame ("wait-appended"); against MLT alone making a producer
// of the file, appending it to a playlist and getting the new clip's first
// picture, as many times.
//
// Both run as processes, in turns: the program with no append and with
// kAppends, and MLT's side (this program started again with
// --mlt-reference) with none and with kAppends. What the appends cost is
// the difference between the two runs of a side: the wall time over the
// appends gives the time of one append, the peak memory (wait4) what the
// appends keep. The summary prints the program's over MLT's, with FAIL past
// 1.2 times MLT's time an append and 1.5 times its memory.
//
// The file is made here by ffmpeg: kMediaSeconds of 1080p25 test pattern
// and a tone, H.264 and AAC.

#include "benchprocess.h"
#include "benchsupport.h"
#include "treepaths.h"

#include <Mlt.h>
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <clocale>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>

namespace {

constexpr int kAppends = 50;
constexpr int kSmokeAppends = 2;
constexpr int kMediaSeconds = 150;
constexpr int kSmokeMediaSeconds = 4;
constexpr double kTimeTarget = 1.2;
constexpr double kMemoryTarget = 1.5;
constexpr int kProcessTimeoutMs = 600000;

QTemporaryDir* g_dir = nullptr;
QString g_media;
int g_appends = kAppends;

struct Side
{
    double seconds = 0;
    double megabytes = 0;
};
// Means of the runs: "program 0", "program N", "mlt 0", "mlt N".
std::map<std::string, Side> g_runs;

bool makeMedia(int seconds)
{
    g_media = g_dir->filePath("long.mp4");
    QProcess ffmpeg;
    ffmpeg.start("ffmpeg",
                 {"-hide_banner", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
                  QString("testsrc2=size=1920x1080:rate=25:duration=%1").arg(seconds), "-f", "lavfi",
                  "-i", QString("sine=frequency=440:sample_rate=48000:duration=%1").arg(seconds),
                  "-c:v", "libx264", "-preset", "ultrafast", "-pix_fmt", "yuv420p", "-g", "50",
                  "-c:a", "aac", "-shortest", g_media});
    return ffmpeg.waitForFinished(kProcessTimeoutMs) && ffmpeg.exitCode() == 0;
}

// MLT's side, in a process of its own: the producer, the append and the
// new clip's first picture, n times; the playlist keeps every producer.
int mltReference(const char* media, int n)
{
    Mlt::Factory::init();
    Mlt::Profile profile;
    Mlt::Playlist playlist(profile);
    for (int i = 0; i < n; ++i) {
        Mlt::Producer producer(profile, media);
        if (!producer.is_valid())
            return 1;
        if (i == 0) {
            profile.from_producer(producer);
            profile.set_explicit(1);
        }
        playlist.append(producer);
        playlist.seek(playlist.clip_start(i));
        std::unique_ptr<Mlt::Frame> frame(playlist.get_frame());
        mlt_image_format format = mlt_image_yuv422;
        int width = profile.width();
        int height = profile.height();
        if (!frame || !frame->get_image(format, width, height))
            return 1;
    }
    return 0;
}

QProcessEnvironment programEnvironment(const QString& home, const QString& caches,
                                       const QString& actions)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("HOME", home);
    environment.insert("XDG_CONFIG_HOME", home + "/.config");
    environment.insert("XDG_DATA_HOME", home + "/.local/share");
    environment.insert("XDG_CACHE_HOME", caches);
    environment.insert("XDG_RUNTIME_DIR", home);
    environment.insert("QT_QPA_PLATFORM", "xcb");
    environment.insert("LIBGL_ALWAYS_SOFTWARE", "1");
    environment.insert("SDL_AUDIODRIVER", "dummy");
    environment.insert("ORVANTA_QUIT_AFTER_SHOWN", home + "/shown.json");
    environment.insert("ORVANTA_TEST_ACTIONS", actions);
    // The timeline the appends made is not kept.
    environment.insert("ORVANTA_TEST_ANSWERS", "Discard");
    environment.remove("MLT_DATA");
    environment.remove("MLT_REPOSITORY");
    return environment;
}

// The program's run with n appends: it quit after the last one was shown,
// holding n clips on V1 (the window's title names no project; the state
// lists the tracks).
bool runProgram(int n, const QString& caches, BenchSupport::ProcessRun* run)
{
    QTemporaryDir home;
    QStringList actions;
    for (int i = 0; i < n; ++i)
        actions << "append:" + g_media << "wait-appended";
    if (actions.isEmpty())
        actions << "wait-shown";
    *run = BenchSupport::runProcess(OrvantaTest::inBuildTree(ORVANTA_PROGRAM), {},
                                    programEnvironment(home.path(), caches, actions.join(';')),
                                    kProcessTimeoutMs);
    QFile shown(home.path() + "/shown.json");
    return run->finished && run->exitCode == 0 && shown.open(QIODevice::ReadOnly)
        && QJsonDocument::fromJson(shown.readAll()).object().value("visible").toBool();
}

bool runMlt(int n, BenchSupport::ProcessRun* run)
{
    *run = BenchSupport::runProcess(QCoreApplication::applicationFilePath(),
                                    {"--mlt-reference", g_media, QString::number(n)},
                                    QProcessEnvironment::systemEnvironment(), kProcessTimeoutMs);
    return run->finished && run->exitCode == 0;
}

void add(const std::string& name, const BenchSupport::ProcessRun& run, double iterations)
{
    g_runs[name].seconds += run.seconds / iterations;
    g_runs[name].megabytes += run.peakMegabytes / iterations;
}

void BM_Appends(benchmark::State& state)
{
    if (!BenchSupport::usePrivateXDisplay()) {
        state.SkipWithError("no private X server (Xvfb)");
        return;
    }
    QTemporaryDir caches;
    BenchSupport::ProcessRun run;
    // Untimed: fills the caches of compiled QML and shaders that any
    // machine the program ran on has.
    if (!BenchSupport::smokeRun() && !runProgram(0, caches.path(), &run)) {
        state.SkipWithError("the program did not start");
        return;
    }
    const double iterations = double(state.max_iterations);
    const std::string n = std::to_string(g_appends);
    for (auto _ : state) {
        BenchSupport::ProcessRun none;
        BenchSupport::ProcessRun all;
        if (!runProgram(0, caches.path(), &none) || !runProgram(g_appends, caches.path(), &all)) {
            state.SkipWithError("the program did not append the file");
            return;
        }
        add("program 0", none, iterations);
        add("program " + n, all, iterations);
        state.SetIterationTime(all.seconds);
        if (!runMlt(0, &none) || !runMlt(g_appends, &all)) {
            state.SkipWithError("MLT could not append the file");
            return;
        }
        add("mlt 0", none, iterations);
        add("mlt " + n, all, iterations);
    }
    state.counters["appends"] = g_appends;
}

BENCHMARK(BM_Appends)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(BenchSupport::iterations(3));

} // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && std::strcmp(argv[1], "--mlt-reference") == 0) {
        std::setlocale(LC_NUMERIC, "C");
        return mltReference(argv[2], std::atoi(argv[3]));
    }
    QTemporaryDir home;
    if (!BenchSupport::useHome(home))
        return 1;
    BenchSupport::useBuildTreeEngine();
    QCoreApplication app(argc, argv);
    g_appends = BenchSupport::sized(kAppends, kSmokeAppends);
    QTemporaryDir dir;
    g_dir = &dir;
    if (!makeMedia(BenchSupport::sized(kMediaSeconds, kSmokeMediaSeconds))) {
        std::fprintf(stderr, "could not make the long file\n");
        return 1;
    }
    if (!BenchSupport::readOptions(argc, argv))
        return 1;
    const int status = BenchSupport::runBenchmarks();

    const std::string n = std::to_string(g_appends);
    if (g_runs.count("mlt " + n)) {
        const Side program0 = g_runs["program 0"];
        const Side programN = g_runs["program " + n];
        const Side mlt0 = g_runs["mlt 0"];
        const Side mltN = g_runs["mlt " + n];
        const double programAppend = (programN.seconds - program0.seconds) / g_appends;
        const double mltAppend = (mltN.seconds - mlt0.seconds) / g_appends;
        const double programKept = programN.megabytes - program0.megabytes;
        const double mltKept = mltN.megabytes - mlt0.megabytes;
        const double time = mltAppend > 0 ? programAppend / mltAppend : 0;
        const double memory = mltKept > 0 ? programKept / mltKept : 0;
        std::printf("\n%d appends of one %d s 1080p H.264 file, in turns with MLT (mean of the runs):\n"
                    "  program: %.2f s and peak %.0f MB without appends, %.2f s and %.0f MB with them\n"
                    "  MLT:     %.2f s and peak %.0f MB without appends, %.2f s and %.0f MB with them\n"
                    "  one append (with its first frame shown): program %.3f s, MLT %.3f s, "
                    "program/MLT %.2f (target: at most %.2f)%s\n"
                    "  memory the appends keep: program %.0f MB, MLT %.0f MB, program/MLT %.2f "
                    "(target: at most %.2f)%s\n",
                    g_appends, BenchSupport::sized(kMediaSeconds, kSmokeMediaSeconds),
                    program0.seconds, program0.megabytes, programN.seconds, programN.megabytes,
                    mlt0.seconds, mlt0.megabytes, mltN.seconds, mltN.megabytes, programAppend,
                    mltAppend, time, kTimeTarget, time > kTimeTarget ? " FAIL" : "", programKept,
                    mltKept, memory, kMemoryTarget, memory > kMemoryTarget ? " FAIL" : "");
    }
    return status;
}
