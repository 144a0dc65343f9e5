// Opening and saving a 1 000-clip project through the engine controller,
// against MLT's own renderer loading the same file with the null consumer.

#include "mltcontroller.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <clocale>
#include <cstdio>
#include <map>
#include <string>

namespace {

constexpr int kClips = 1000;

QTemporaryDir* g_dir = nullptr;
QString g_project;
std::map<std::string, double> g_seconds; // mean seconds per iteration, by benchmark

QString makeMedia()
{
    const QString path = g_dir->filePath("clip.mkv");
    QProcess ffmpeg;
    ffmpeg.start("ffmpeg", {"-hide_banner", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
                            "testsrc=size=640x360:rate=25:duration=4", "-f", "lavfi", "-i",
                            "sine=frequency=440:sample_rate=48000:duration=4", "-c:v", "mpeg4",
                            "-c:a", "pcm_s16le", "-shortest", path});
    ffmpeg.waitForFinished(120000);
    return ffmpeg.exitCode() == 0 ? path : QString();
}

// A timeline of two tracks: media cuts and colour clips on one, tones on the
// other, kClips entries in all, saved as a project.
bool makeProject()
{
    const QString media = makeMedia();
    if (media.isEmpty())
        return false;
    Mlt::Controller* controller = Mlt::Controller::singleton();
    if (controller->open(media) != 0)
        return false;
    Mlt::Profile& profile = controller->profile();
    Mlt::Producer clip(profile, media.toUtf8().constData());
    Mlt::Producer colour(profile, "color:#336699");
    colour.set("length", 100000);
    Mlt::Producer tone(profile, "tone");
    tone.set("length", 100000);
    Mlt::Playlist video(profile);
    Mlt::Playlist audio(profile);
    for (int i = 0; i < kClips * 3 / 4; ++i) {
        if (i % 3 == 0)
            video.append(colour, 0, 24);
        else
            video.append(clip, (i * 7) % 50, (i * 7) % 50 + 30);
    }
    for (int i = 0; i < kClips / 4; ++i)
        audio.append(tone, 0, 49);
    Mlt::Tractor tractor(profile);
    tractor.set("orvanta", 1);
    tractor.set_track(video, 0);
    tractor.set_track(audio, 1);
    g_project = g_dir->filePath("big.ovp");
    return controller->saveXML(g_project, &tractor, false);
}

void record(benchmark::State& state, const char* name, double total)
{
    state.counters["clips"] = kClips;
    g_seconds[name] = total / state.iterations();
}

void BM_ControllerOpen(benchmark::State& state)
{
    Mlt::Controller* controller = Mlt::Controller::singleton();
    double total = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        controller->resetURL();
        if (controller->open(g_project) != 0 || !controller->isMultitrack()) {
            state.SkipWithError("the project did not open");
            return;
        }
        total += timer.nsecsElapsed() / 1e9;
    }
    record(state, "open", total);
}

void BM_ControllerSave(benchmark::State& state)
{
    Mlt::Controller* controller = Mlt::Controller::singleton();
    controller->resetURL();
    if (controller->open(g_project) != 0) {
        state.SkipWithError("the project did not open");
        return;
    }
    // As the timeline does when it takes over an opened project: the loaded
    // root is then written as the tractor it is, with all its tracks.
    controller->producer()->set("mlt_type", "mlt_producer");
    controller->producer()->set("resource", "<tractor>");
    const QString target = g_dir->filePath("saved.ovp");
    double total = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        if (!controller->saveXML(target, nullptr, false)) {
            state.SkipWithError("the project was not saved");
            return;
        }
        total += timer.nsecsElapsed() / 1e9;
    }
    QFile saved(target);
    if (!saved.open(QIODevice::ReadOnly) || saved.readAll().count("<entry") != kClips) {
        state.SkipWithError("the saved project lost clips");
        return;
    }
    record(state, "save", total);
}

// MLT's renderer: start, load the document, play its first frame to the null
// consumer (out=0; terminate_on_pause ends it there), exit.
void BM_MeltLoad(benchmark::State& state)
{
    double total = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        QProcess melt;
        melt.setStandardInputFile(QProcess::nullDevice());
        melt.setProcessChannelMode(QProcess::MergedChannels);
        melt.start("melt", {g_project, "out=0", "-consumer", "null", "terminate_on_pause=1"});
        if (!melt.waitForFinished(300000) || melt.exitCode() != 0
            || melt.readAll().contains("Failed to load")) {
            state.SkipWithError("melt could not load the project");
            return;
        }
        total += timer.nsecsElapsed() / 1e9;
    }
    record(state, "melt", total);
}

BENCHMARK(BM_ControllerOpen)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ControllerSave)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_MeltLoad)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + "/.config").toUtf8());
    qputenv("XDG_DATA_HOME", (home.path() + "/.local/share").toUtf8());
    qputenv("SDL_AUDIODRIVER", "dummy");
    if (qEnvironmentVariableIsEmpty("MLT_DATA"))
        qputenv("MLT_DATA", ORVANTA_MLT_DATA);
    if (qEnvironmentVariableIsEmpty("MLT_REPOSITORY"))
        qputenv("MLT_REPOSITORY", ORVANTA_MLT_REPOSITORY);
    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName("quorlane");
    QCoreApplication::setApplicationName("Orvanta Pro");
    std::setlocale(LC_NUMERIC, "C");

    // ORVANTA_BENCH_KEEP keeps the generated media and project for a look.
    QTemporaryDir dir;
    dir.setAutoRemove(qEnvironmentVariableIsEmpty("ORVANTA_BENCH_KEEP"));
    g_dir = &dir;
    if (!makeProject()) {
        std::fprintf(stderr, "could not make the %d-clip project\n", kClips);
        return 1;
    }
    std::printf("project: %s\n", qPrintable(g_project));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    if (g_seconds.count("melt") && g_seconds["melt"] > 0) {
        const double melt = g_seconds["melt"];
        std::printf("\n%d-clip project, mean seconds: open %.3f, save %.3f, melt load %.3f\n", kClips,
                    g_seconds["open"], g_seconds["save"], melt);
        std::printf("ratio to melt loading with the null consumer: open %.2f, save %.2f\n",
                    g_seconds["open"] / melt, g_seconds["save"] / melt);
    }
    Mlt::Controller::destroy();
    return 0;
}
