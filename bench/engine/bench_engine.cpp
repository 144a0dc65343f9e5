// Opening and saving a 1 000-clip project through the engine controller,
// against MLT's own renderer loading the same file with the null consumer.
//
// And opening a 1 000-clip project in the program's window: the built
// program started on the project as a process, quitting as soon as its
// window shows the project and its first frame (ORVANTA_QUIT_AFTER_SHOWN),
// against MLT's renderer started on the same file and playing its first
// frame, the two in turns. Each clip of that project is a
// producer of its own, as clips appended to the timeline are, on one of
// kMediaFiles media files made by ffmpeg, so that every file the program
// reads is real. Wall time and peak memory of each process are measured
// (wait4), and their ratios printed, with FAIL past the targets (1.5 times
// melt's wall time, twice its peak memory). The program runs on a private X
// server started here, with a home of its own for every run: no hash,
// waveform or thumbnail of an earlier run is there, as for a project
// opened for the first time; the caches of compiled QML and shaders are
// kept across runs, as a machine keeps them, and filled by one run before
// the timed ones.

#include "benchprocess.h"
#include "benchsupport.h"
#include "mltcontroller.h"
#include "treepaths.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>

#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <map>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kClips = 1000;
constexpr int kMediaFiles = 20;
constexpr int kSmokeClips = 40;
constexpr int kSmokeMediaFiles = 4;
// The program opening the project against melt: wall time and peak memory.
constexpr double kWindowWallTarget = 1.5;
constexpr double kWindowMemoryTarget = 2.0;
// Longer than any open of the project takes; a run past it failed.
constexpr int kProcessTimeoutMs = 180000;

// The projects' clips and media files: kClips and kMediaFiles, fewer in a
// smoke run.
int g_clips = kClips;
int g_mediaFiles = kMediaFiles;
QTemporaryDir* g_dir = nullptr;
QString g_project;
QString g_windowProject;
std::map<std::string, double> g_seconds; // mean seconds per iteration, by benchmark
std::map<std::string, double> g_peakMegabytes; // mean peak memory of a process, by benchmark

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
// other, g_clips entries in all, saved as a project.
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
    for (int i = 0; i < g_clips * 3 / 4; ++i) {
        if (i % 3 == 0)
            video.append(colour, 0, 24);
        else
            video.append(clip, (i * 7) % 50, (i * 7) % 50 + 30);
    }
    for (int i = 0; i < g_clips / 4; ++i)
        audio.append(tone, 0, 49);
    Mlt::Tractor tractor(profile);
    tractor.set("orvanta", 1);
    tractor.set_track(video, 0);
    tractor.set_track(audio, 1);
    g_project = g_dir->filePath("big.ovp");
    return controller->saveXML(g_project, &tractor, false);
}

// Short clips of colour bars and a tone of their own pitch, each file
// different from the others.
QStringList makeMediaSet()
{
    QStringList files;
    for (int i = 0; i < g_mediaFiles; ++i) {
        const QString path = g_dir->filePath(QString("media-%1.mkv").arg(i, 2, 10, QChar('0')));
        QProcess ffmpeg;
        ffmpeg.start("ffmpeg",
                     {"-hide_banner", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
                      "testsrc=size=320x180:rate=25:duration=4", "-f", "lavfi", "-i",
                      QString("sine=frequency=%1:sample_rate=48000:duration=4").arg(200 + 37 * i),
                      "-c:v", "mpeg4", "-c:a", "pcm_s16le", "-shortest", path});
        if (!ffmpeg.waitForFinished(120000) || ffmpeg.exitCode() != 0)
            return QStringList();
        files << path;
    }
    return files;
}

// A project as the timeline writes one: the background, V1 and A1, g_clips
// clips in all, each a producer of its own made from the XML of its media
// as an appended clip is, with the service the player gives media.
bool makeWindowProject()
{
    const QStringList media = makeMediaSet();
    if (media.isEmpty())
        return false;
    Mlt::Controller* controller = Mlt::Controller::singleton();
    Mlt::Profile& profile = controller->profile();
    QStringList sources;
    for (const QString& path : media) {
        Mlt::Producer probed(profile, "avformat", path.toUtf8().constData());
        if (!probed.is_valid())
            return false;
        probed.set("mlt_service", "avformat-novalidate");
        sources << controller->XML(&probed);
    }
    Mlt::Playlist video(profile);
    video.set("orvanta:video", 1);
    Mlt::Playlist audio(profile);
    audio.set("orvanta:audio", 1);
    audio.set("hide", 1);
    for (int i = 0; i < g_clips; ++i) {
        Mlt::Producer clip(profile, "xml-string",
                           sources.at(i % g_mediaFiles).toUtf8().constData());
        if (!clip.is_valid())
            return false;
        const int in = (i * 7) % 60;
        (i % 2 ? audio : video).append(clip, in, in + 30);
    }
    Mlt::Playlist background(profile);
    background.set("id", "background");
    Mlt::Producer black(profile, "color:black");
    black.set("id", "black");
    black.set("set.test_audio", 0);
    const int length = qMax(video.get_playtime(), audio.get_playtime());
    black.set("length", length);
    background.append(black, 0, length - 1);
    Mlt::Tractor tractor(profile);
    tractor.set("orvanta", 1);
    tractor.set_track(background, 0);
    tractor.set_track(video, 1);
    tractor.set_track(audio, 2);
    g_windowProject = g_dir->filePath("window.ovp");
    return controller->saveXML(g_windowProject, &tractor, false);
}

using BenchSupport::ProcessRun;

ProcessRun runProcess(const QString& program, const QStringList& arguments,
                      const QProcessEnvironment& environment)
{
    return BenchSupport::runProcess(program, arguments, environment, kProcessTimeoutMs);
}

// An X server of the benchmark's own, which picks a free display number
// itself (-displayfd), so that it meets no other server and takes no
// window from anyone's desktop.
class PrivateDisplay
{
public:
    ~PrivateDisplay() { stop(); }

    bool start()
    {
        if (m_pid > 0)
            return true;
        int pipeEnds[2];
        if (pipe2(pipeEnds, O_CLOEXEC) != 0)
            return false;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 3);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        char* argv[] = {const_cast<char*>("Xvfb"), const_cast<char*>("-displayfd"),
                        const_cast<char*>("3"), const_cast<char*>("-screen"),
                        const_cast<char*>("0"), const_cast<char*>("1920x1080x24"),
                        const_cast<char*>("-nolisten"), const_cast<char*>("tcp"),
                        const_cast<char*>("-noreset"), nullptr};
        const int spawned = posix_spawnp(&m_pid, "Xvfb", &actions, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&actions);
        close(pipeEnds[1]);
        if (spawned != 0) {
            m_pid = 0;
            close(pipeEnds[0]);
            return false;
        }
        // The server writes its display number once it takes connections.
        QByteArray number;
        struct pollfd ready = {pipeEnds[0], POLLIN, 0};
        char c = 0;
        while (poll(&ready, 1, 30000) > 0 && read(pipeEnds[0], &c, 1) == 1 && c != '\n')
            number.append(c);
        close(pipeEnds[0]);
        if (number.isEmpty()) {
            stop();
            return false;
        }
        m_name = ":" + QString::fromLatin1(number);
        return true;
    }

    void stop()
    {
        if (m_pid <= 0)
            return;
        kill(m_pid, SIGTERM);
        waitpid(m_pid, nullptr, 0);
        m_pid = 0;
    }

    QString name() const { return m_name; }

private:
    pid_t m_pid = 0;
    QString m_name;
};

PrivateDisplay* g_display = nullptr;

void record(benchmark::State& state, const char* name, double total)
{
    state.counters["clips"] = g_clips;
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
    if (!saved.open(QIODevice::ReadOnly) || saved.readAll().count("<entry") != g_clips) {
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

// What the program is told to show and where: a home of its own for the
// run, the caches of compiled QML and shaders shared.
QProcessEnvironment programEnvironment(const QString& home, const QString& caches)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("HOME", home);
    environment.insert("XDG_CONFIG_HOME", home + "/.config");
    environment.insert("XDG_DATA_HOME", home + "/.local/share");
    environment.insert("XDG_CACHE_HOME", caches);
    environment.insert("XDG_RUNTIME_DIR", home);
    environment.insert("DISPLAY", g_display->name());
    environment.insert("QT_QPA_PLATFORM", "xcb");
    environment.insert("LIBGL_ALWAYS_SOFTWARE", "1");
    environment.insert("SDL_AUDIODRIVER", "dummy");
    environment.insert("ORVANTA_QUIT_AFTER_SHOWN", home + "/shown.json");
    // The program takes MLT's folders from where it is installed.
    environment.remove("MLT_DATA");
    environment.remove("MLT_REPOSITORY");
    environment.remove("XAUTHORITY");
    return environment;
}

// The window showed the project: its name in the title and its two tracks.
bool showedProject(const QString& home)
{
    QFile file(home + "/shown.json");
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QJsonObject shown = QJsonDocument::fromJson(file.readAll()).object();
    return shown.value("title").toString().startsWith("window.ovp")
           && shown.value("tracks").toArray() == QJsonArray({"V1", "A1"});
}

void recordProcess(benchmark::State& state, const char* name, double seconds, double megabytes)
{
    state.counters["clips"] = g_clips;
    state.counters["peak_MB"] = megabytes / state.iterations();
    g_seconds[name] = seconds / state.iterations();
    g_peakMegabytes[name] = megabytes / state.iterations();
}

// The program's window against MLT's renderer on the same project, run in
// turns (program, melt, program, ...) so that both meet the same load of a
// shared machine. The program is started on the project and quits once its
// window shows and the display has shown the project's first frame
// (ORVANTA_TEST_ACTIONS "wait-shown"); melt loads the project and plays
// its first frame to the null consumer (out=0; terminate_on_pause ends it
// there), as BM_MeltLoad runs it.
void BM_WindowOpen(benchmark::State& state)
{
    if (!g_display->start()) {
        state.SkipWithError("no private X server (Xvfb)");
        return;
    }
    QTemporaryDir caches;
    auto openOnce = [&](ProcessRun* run) {
        QTemporaryDir home;
        QProcessEnvironment environment = programEnvironment(home.path(), caches.path());
        environment.insert("ORVANTA_TEST_ACTIONS", "wait-shown");
        *run = runProcess(OrvantaTest::inBuildTree(ORVANTA_PROGRAM), {g_windowProject}, environment);
        return run->finished && run->exitCode == 0 && showedProject(home.path());
    };
    const QProcessEnvironment meltEnvironment = QProcessEnvironment::systemEnvironment();
    const QStringList meltArguments = {g_windowProject, "out=0", "-consumer", "null",
                                       "terminate_on_pause=1"};
    ProcessRun run;
    // Untimed: fills the caches that any machine the program ran on has.
    if (!BenchSupport::smokeRun() && !openOnce(&run)) {
        state.SkipWithError("the program did not show the project");
        return;
    }
    double seconds = 0;
    double megabytes = 0;
    double meltSeconds = 0;
    double meltMegabytes = 0;
    for (auto _ : state) {
        if (!openOnce(&run)) {
            state.SkipWithError("the program did not show the project");
            return;
        }
        const ProcessRun melt = runProcess("melt", meltArguments, meltEnvironment);
        if (!melt.finished || melt.exitCode != 0) {
            state.SkipWithError("melt could not load the project");
            return;
        }
        state.SetIterationTime(run.seconds);
        seconds += run.seconds;
        megabytes += run.peakMegabytes;
        meltSeconds += melt.seconds;
        meltMegabytes += melt.peakMegabytes;
    }
    recordProcess(state, "window", seconds, megabytes);
    g_seconds["melt window"] = meltSeconds / state.iterations();
    g_peakMegabytes["melt window"] = meltMegabytes / state.iterations();
    state.counters["melt_peak_MB"] = meltMegabytes / state.iterations();
}

BENCHMARK(BM_ControllerOpen)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(BenchSupport::iterations(5));
BENCHMARK(BM_ControllerSave)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(BenchSupport::iterations(5));
BENCHMARK(BM_MeltLoad)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(BenchSupport::iterations(5));
BENCHMARK(BM_WindowOpen)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(BenchSupport::iterations(5));

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir home;
    if (!BenchSupport::useHome(home))
        return 1;
    BenchSupport::useBuildTreeEngine();
    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName("quorlane");
    QCoreApplication::setApplicationName("Orvanta Pro");
    std::setlocale(LC_NUMERIC, "C");
    g_clips = BenchSupport::sized(kClips, kSmokeClips);
    g_mediaFiles = BenchSupport::sized(kMediaFiles, kSmokeMediaFiles);

    // ORVANTA_BENCH_KEEP keeps the generated media and project for a look.
    QTemporaryDir dir;
    dir.setAutoRemove(qEnvironmentVariableIsEmpty("ORVANTA_BENCH_KEEP"));
    g_dir = &dir;
    if (!makeProject() || !makeWindowProject()) {
        std::fprintf(stderr, "could not make the %d-clip projects\n", g_clips);
        return 1;
    }
    std::printf("projects: %s, %s\n", qPrintable(g_project), qPrintable(g_windowProject));
    // Started by the first benchmark that needs it, stopped at the end.
    PrivateDisplay display;
    g_display = &display;
    if (!BenchSupport::readOptions(argc, argv))
        return 1;
    const int status = BenchSupport::runBenchmarks();

    if (g_seconds.count("melt") && g_seconds["melt"] > 0) {
        const double melt = g_seconds["melt"];
        std::printf("\n%d-clip project, mean seconds: open %.3f, save %.3f, melt load %.3f\n",
                    g_clips,
                    g_seconds["open"], g_seconds["save"], melt);
        std::printf("ratio to melt loading with the null consumer: open %.2f, save %.2f\n",
                    g_seconds["open"] / melt, g_seconds["save"] / melt);
    }
    if (g_seconds.count("window") && g_seconds.count("melt window")
        && g_seconds["melt window"] > 0 && g_peakMegabytes["melt window"] > 0) {
        const double wall = g_seconds["window"] / g_seconds["melt window"];
        const double memory = g_peakMegabytes["window"] / g_peakMegabytes["melt window"];
        std::printf("\n%d-clip project on %d media files, opened as a process up to its first "
                    "frame shown, in turns with melt (mean of the runs):\n"
                    "  program window: %.2f s, peak %.0f MB\n"
                    "  melt:           %.2f s, peak %.0f MB\n"
                    "  program/melt:   wall time %.2f (target: at most %.2f)%s, "
                    "peak memory %.2f (target: at most %.2f)%s\n",
                    g_clips, g_mediaFiles, g_seconds["window"], g_peakMegabytes["window"],
                    g_seconds["melt window"], g_peakMegabytes["melt window"], wall,
                    kWindowWallTarget, wall > kWindowWallTarget ? " FAIL" : "", memory,
                    kWindowMemoryTarget, memory > kWindowMemoryTarget ? " FAIL" : "");
    }
    Mlt::Controller::destroy();
    return status;
}
