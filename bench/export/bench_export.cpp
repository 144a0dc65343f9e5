// An export job against MLT's renderer: a 60-second 720p timeline of two
// clips joined by a two-second cross-fade, rendered to H.264 and AAC once
// through an export job on the job queue (niced child process, progress
// read from its output, output checked) and once by `melt` reading the same
// document directly. Prints the job's wall time over melt's: the job's
// overhead.

#include "benchprocess.h"
#include "benchsupport.h"
#include "encodejob.h"
#include "jobqueue.h"

#include <Mlt.h>

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDomDocument>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <clocale>
#include <cstdio>
#include <map>
#include <string>

namespace {

const char* const kProfile = "atsc_720p_25";
constexpr int kClipFrames = 775;  // 31 s each
constexpr int kSmokeClipFrames = 30;
constexpr int kMixFrames = 50;    // 2 s cross-fade
constexpr int kSmokeMixFrames = 10;

// Each clip's length and the cross-fade's: kClipFrames and kMixFrames,
// fewer in a smoke run.
int g_clipFrames = kClipFrames;
int g_mixFrames = kMixFrames;
// 60 s in a full run.
int totalFrames()
{
    return 2 * g_clipFrames - g_mixFrames;
}

QTemporaryDir* g_dir = nullptr;
QString g_document; // the export document, with its consumer's target as %1
std::map<std::string, double> g_seconds; // mean seconds per iteration, by benchmark

QString makeMedia(const QString& name, const QString& source, int frequency)
{
    const QString path = g_dir->filePath(name);
    const QString seconds = QString::number(g_clipFrames / 25.0, 'f', 2);
    QProcess ffmpeg;
    ffmpeg.start("ffmpeg", {"-hide_banner", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
                            source + "=size=1280x720:rate=25:duration=" + seconds, "-f", "lavfi",
                            "-i",
                            QString("sine=frequency=%1:sample_rate=48000:duration=%2")
                                .arg(frequency)
                                .arg(seconds),
                            "-c:v", "mpeg4", "-q:v", "4", "-c:a", "pcm_s16le", "-shortest", path});
    ffmpeg.waitForFinished(300000);
    return ffmpeg.exitCode() == 0 ? path : QString();
}

// The timeline as the editor exports it: the project document with an
// avformat consumer after its video mode and every playlist closing itself.
bool makeDocument()
{
    const QString first = makeMedia("first.mkv", "testsrc", 440);
    const QString second = makeMedia("second.mkv", "smptebars", 660);
    if (first.isEmpty() || second.isEmpty())
        return false;
    Mlt::Profile profile(kProfile);
    Mlt::Producer a(profile, first.toUtf8().constData());
    Mlt::Producer b(profile, second.toUtf8().constData());
    if (!a.is_valid() || !b.is_valid())
        return false;
    Mlt::Playlist track(profile);
    track.append(a, 0, g_clipFrames - 1);
    track.append(b, 0, g_clipFrames - 1);
    if (track.mix(0, g_mixFrames, nullptr) != 0)
        return false;
    Mlt::Transition wipe(profile, "luma");
    Mlt::Transition audio(profile, "mix", "-1");
    track.mix_add(1, &wipe);
    track.mix_add(1, &audio);
    Mlt::Tractor tractor(profile);
    tractor.set_track(track, 0);
    if (tractor.get_playtime() != totalFrames())
        return false;

    Mlt::Consumer xml(profile, "xml", "string");
    xml.set("time_format", "clock");
    xml.set("no_meta", 1);
    xml.connect(tractor);
    xml.start();
    QDomDocument dom;
    if (!dom.setContent(QString::fromUtf8(xml.get("string"))))
        return false;
    QDomElement root = dom.documentElement();
    QDomElement consumer = dom.createElement("consumer");
    root.insertAfter(consumer, root.firstChildElement("profile"));
    const QList<QPair<QString, QString>> settings {
        {"mlt_service", "avformat"}, {"target", "%1"},   {"f", "mp4"},
        {"vcodec", "libx264"},       {"acodec", "aac"},  {"ab", "256k"},
        {"crf", "21"},               {"preset", "fast"}, {"movflags", "+faststart"},
        {"frame_rate_num", "25"},    {"frame_rate_den", "1"}};
    for (const auto& setting : settings)
        consumer.setAttribute(setting.first, setting.second);
    const QDomNodeList playlists = dom.elementsByTagName("playlist");
    for (int i = 0; i < playlists.size(); ++i)
        playlists.at(i).toElement().setAttribute("autoclose", "1");
    g_document = dom.toString(2);
    return true;
}

QString document(const QString& target)
{
    return QString(g_document).replace("target=\"%1\"", "target=\"" + target + "\"");
}

bool rendered(const QString& target)
{
    return QFileInfo(target).size() > 0;
}

void record(benchmark::State& state, const char* name, double total)
{
    state.counters["frames"] = totalFrames();
    g_seconds[name] = total / state.iterations();
}

// Queued as the Export window queues it, timed until the queue hears the end.
void BM_ExportJob(benchmark::State& state)
{
    JobQueue queue;
    double total = 0;
    int run = 0;
    for (auto _ : state) {
        const QString target = g_dir->filePath(QString("job-%1.mp4").arg(run++));
        QEventLoop loop;
        bool success = false;
        QObject::connect(&queue, &JobQueue::dataChanged, &loop, [&](const QModelIndex& index) {
            const QString status = index.data().toString();
            if (index.column() == 1
                && (status == "done" || status == "failed" || status == "stopped")) {
                success = status == "done";
                loop.quit();
            }
        });
        QElapsedTimer timer;
        timer.start();
        queue.add(new EncodeJob(target, document(target)));
        loop.exec();
        total += timer.nsecsElapsed() / 1e9;
        if (!success || !rendered(target)) {
            state.SkipWithError("the export job did not render");
            return;
        }
    }
    record(state, "job", total);
}

// MLT's renderer with the same document, started directly.
void BM_Melt(benchmark::State& state)
{
    const double total = BenchSupport::meltRuns(state, *g_dir, "mp4", document);
    if (total >= 0)
        record(state, "melt", total);
}

BENCHMARK(BM_ExportJob)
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
    // A home of its own: the job must not touch the user's settings.
    QTemporaryDir home;
    if (!BenchSupport::useHome(home))
        return 1;
    BenchSupport::useOffscreenDisplay();
    BenchSupport::useBuildTreeEngine();
    // The document chooses its own video mode.
    qunsetenv("MLT_PROFILE");
    QApplication app(argc, argv);
    setlocale(LC_NUMERIC, "C");
    Mlt::Factory::init();
    g_clipFrames = BenchSupport::sized(kClipFrames, kSmokeClipFrames);
    g_mixFrames = BenchSupport::sized(kMixFrames, kSmokeMixFrames);
    QTemporaryDir dir;
    g_dir = &dir;
    if (!dir.isValid() || !makeDocument()) {
        std::fprintf(stderr, "bench_export: the timeline could not be made\n");
        return 1;
    }
    if (!BenchSupport::readOptions(argc, argv))
        return 1;
    const int status = BenchSupport::runBenchmarks();
    if (g_seconds.count("job") && g_seconds.count("melt") && g_seconds["melt"] > 0)
        std::printf("export job / melt wall time: %.3f (job %.2f s, melt %.2f s, %d frames)\n",
                    g_seconds["job"] / g_seconds["melt"], g_seconds["job"], g_seconds["melt"],
                    totalFrames());
    return status;
}
