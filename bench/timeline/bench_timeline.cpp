// What the timeline model costs over MLT itself.
//
// Edits: a timeline of 500, 1000 and 2000 colour clips over four tracks
// (V2, V1, A1, A2, as a new project has them). Each edit made through
// MultitrackModel is measured next to the same change made straight on an
// MLT tractor of the same shape, in the same run: append a clip to V1,
// split the middle clip of V1 in its middle, join the two parts again, and
// load the saved project. Every iteration puts the timeline back as it was,
// untimed, so each size stays the size it says. The summary gives the
// model's time over MLT's for every size, and how the model's time grows
// from 500 to 2000 clips: one edit must not grow faster than the number of
// clips (4 times). On the 2000-clip timeline only: an out-point trim of
// V1's middle clip without ripple, and a plain move of A1's middle clip
// past the end of A2, each next to the playlist calls it comes down to.
// Likewise an overwrite of one clip's length from the middle of V1's
// middle clip: two splits, two removals and an insert in MLT.
//
// Audio levels: a 10-minute 48 kHz stereo sine, written by ffmpeg as PCM
// and as AAC into a temporary folder, computed by AudioLevelsTask (forced,
// waited for), against ffmpeg decoding the same file to nothing.

#include "audiolevelstask.h"
#include "benchsupport.h"
#include "multitrackmodel.h"

#include <database.h>
#include <mltcontroller.h>
#include <tamselsettings.h>

#include <Mlt.h>
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QThreadPool>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

namespace {

const int kTracks = 4;
const int kClipLength = 100;
const int kAudioSeconds = 600;
const int kSmokeAudioSeconds = 10;
const int kSizes[] = {500, 1000, 2000};

// The timelines the edits are measured on: the smallest alone in a smoke
// run.
std::vector<int> editSizes()
{
    if (BenchSupport::smokeRun())
        return {kSizes[0]};
    return std::vector<int>(std::begin(kSizes), std::end(kSizes));
}

int audioSeconds()
{
    return BenchSupport::sized(kAudioSeconds, kSmokeAudioSeconds);
}

QTemporaryDir* g_folder = nullptr;

struct ModelTimeline;
struct MltTimeline;
struct AudioTimeline;

// Every timeline the benchmarks made; main() lets them go while MLT and
// the application are still there.
struct Timelines
{
    std::map<int, std::unique_ptr<ModelTimeline>> model;
    std::map<int, std::unique_ptr<MltTimeline>> mlt;
    std::unique_ptr<AudioTimeline> audio[2];
    QString audioFiles[2];
};
Timelines* g_timelines = nullptr;

Mlt::Controller& controller()
{
    return *Mlt::Controller::singleton();
}

// appendClip belongs to the clip placing operations; until the model has
// it, the model's append is not measured and its timelines are filled
// straight in MLT.
template <typename Model, typename = void>
struct HasAppendClip : std::false_type
{
};
template <typename Model>
struct HasAppendClip<Model, std::void_t<decltype(std::declval<Model&>().appendClip(
                                0, std::declval<Mlt::Producer&>()))>> : std::true_type
{
};

template <typename Model>
int appendThroughModel(Model& model, int row, Mlt::Producer& clip)
{
    if constexpr (HasAppendClip<Model>::value)
        return model.appendClip(row, clip);
    else
        return -1;
}

constexpr bool kModelCanAppend = HasAppendClip<MultitrackModel>::value;

Mlt::Producer* colourClip(int n)
{
    static const char* const colours[] = {"red", "green", "blue", "yellow", "#ff808080"};
    auto* clip = new Mlt::Producer(controller().profile(), "color", colours[n % 5]);
    clip->set("length", kClipLength);
    clip->set_in_and_out(0, kClipLength - 1);
    return clip;
}

// Row of the first video track (V1) in the model: the main track.
const int kEditRow = 1;

struct ModelTimeline
{
    MultitrackModel model;
    QString path; // the project saved from it
};

std::unique_ptr<Mlt::Playlist> playlistOfRow(MultitrackModel& model, int row)
{
    return model.trackPlaylist(row);
}

// The timelines, made on first use and kept for every benchmark of a size.
ModelTimeline& modelTimeline(int clips)
{
    auto& slot = g_timelines->model[clips];
    if (slot)
        return *slot;
    slot.reset(new ModelTimeline);
    MultitrackModel& model = slot->model;
    model.createIfNeeded();
    model.addVideoTrack();
    model.addAudioTrack();
    model.addAudioTrack();
    for (int row = 0; row < kTracks; ++row) {
        const int perTrack = clips / kTracks;
        if (kModelCanAppend) {
            for (int i = 0; i < perTrack; ++i) {
                std::unique_ptr<Mlt::Producer> clip(colourClip(row * perTrack + i));
                appendThroughModel(model, row, *clip);
            }
        } else {
            auto playlist = playlistOfRow(model, row);
            model.removeBlankPlaceholder(*playlist, row);
            for (int i = 0; i < perTrack; ++i) {
                std::unique_ptr<Mlt::Producer> clip(colourClip(row * perTrack + i));
                playlist->append(*clip);
            }
        }
    }
    if (!kModelCanAppend) {
        model.adjustBackgroundDuration();
        model.reload(false);
    }
    slot->path = g_folder->filePath(QStringLiteral("timeline-%1.mlt").arg(clips));
    if (!controller().saveXML(slot->path, model.tractor(), false))
        std::fprintf(stderr, "cannot save %s\n", qPrintable(slot->path));
    return *slot;
}

// The same shape straight in MLT: a background and four playlists.
struct MltTimeline
{
    std::unique_ptr<Mlt::Tractor> tractor;
    std::unique_ptr<Mlt::Playlist> edited; // the playlist edited, as V1
};

MltTimeline& mltTimeline(int clips)
{
    auto& slot = g_timelines->mlt[clips];
    if (slot)
        return *slot;
    slot.reset(new MltTimeline);
    Mlt::Profile& profile = controller().profile();
    slot->tractor.reset(new Mlt::Tractor(profile));
    const int perTrack = clips / kTracks;
    Mlt::Playlist background(profile);
    std::unique_ptr<Mlt::Producer> black(colourClip(0));
    background.append(*black, 0, perTrack * kClipLength - 1);
    slot->tractor->set_track(background, 0);
    for (int track = 1; track <= kTracks; ++track) {
        Mlt::Playlist playlist(profile);
        for (int i = 0; i < perTrack; ++i) {
            std::unique_ptr<Mlt::Producer> clip(colourClip(track * perTrack + i));
            playlist.append(*clip);
        }
        slot->tractor->set_track(playlist, track);
    }
    std::unique_ptr<Mlt::Producer> track(slot->tractor->track(2));
    slot->edited.reset(new Mlt::Playlist(*track));
    return *slot;
}

// The entry edited: the middle clip of the track, and its middle frame.
struct Middle
{
    int clip = 0;
    int start = 0;
    int in = 0;
    int frames = 0;
};

Middle middleOf(Mlt::Playlist& playlist)
{
    Middle m;
    m.clip = playlist.count() / 2;
    std::unique_ptr<Mlt::ClipInfo> info(playlist.clip_info(m.clip));
    m.start = info->start;
    m.in = info->frame_in;
    m.frames = info->frame_count;
    return m;
}

// Undoes a split straight in MLT: the first part takes back the frames of
// the second, which goes.
void joinInMlt(Mlt::Playlist& playlist, int clip)
{
    std::unique_ptr<Mlt::ClipInfo> first(playlist.clip_info(clip));
    const int length = playlist.clip_length(clip + 1);
    playlist.resize_clip(clip, first->frame_in, first->frame_in + first->frame_count + length - 1);
    playlist.remove(clip + 1);
}

void sizes(benchmark::internal::Benchmark* b)
{
    for (int n : editSizes())
        b->Arg(n);
    b->Unit(benchmark::kMicrosecond);
    // One size tells nothing of the growth.
    if (BenchSupport::smokeRun())
        b->Iterations(1);
    else
        b->Complexity(benchmark::oAuto);
}

// Edits.

void BM_Append_Model(benchmark::State& state)
{
    MultitrackModel& model = modelTimeline(int(state.range(0))).model;
    auto playlist = playlistOfRow(model, kEditRow);
    std::unique_ptr<Mlt::Producer> clip(colourClip(7));
    for (auto _ : state) {
        const int entry = appendThroughModel(model, kEditRow, *clip);
        state.PauseTiming();
        playlist->remove(entry);
        state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0));
}

void BM_Append_Mlt(benchmark::State& state)
{
    Mlt::Playlist& playlist = *mltTimeline(int(state.range(0))).edited;
    std::unique_ptr<Mlt::Producer> clip(colourClip(7));
    for (auto _ : state) {
        playlist.append(*clip);
        state.PauseTiming();
        playlist.remove(playlist.count() - 1);
        state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0));
}

void BM_Split_Model(benchmark::State& state)
{
    MultitrackModel& model = modelTimeline(int(state.range(0))).model;
    auto playlist = playlistOfRow(model, kEditRow);
    const Middle m = middleOf(*playlist);
    const int count = playlist->count();
    for (auto _ : state) {
        model.splitClip(kEditRow, m.clip, m.start + m.frames / 2);
        state.PauseTiming();
        model.joinClips(kEditRow, m.clip);
        state.ResumeTiming();
    }
    if (playlist->count() != count)
        state.SkipWithError("the split did not come undone");
    state.SetComplexityN(state.range(0));
}

void BM_Split_Mlt(benchmark::State& state)
{
    Mlt::Playlist& playlist = *mltTimeline(int(state.range(0))).edited;
    const Middle m = middleOf(playlist);
    for (auto _ : state) {
        playlist.split(m.clip, m.frames / 2);
        state.PauseTiming();
        joinInMlt(playlist, m.clip);
        state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0));
}

void BM_Join_Model(benchmark::State& state)
{
    MultitrackModel& model = modelTimeline(int(state.range(0))).model;
    auto playlist = playlistOfRow(model, kEditRow);
    const Middle m = middleOf(*playlist);
    const int count = playlist->count();
    for (auto _ : state) {
        state.PauseTiming();
        model.splitClip(kEditRow, m.clip, m.start + m.frames / 2);
        state.ResumeTiming();
        model.joinClips(kEditRow, m.clip);
    }
    if (playlist->count() != count)
        state.SkipWithError("the join did not undo the split");
    state.SetComplexityN(state.range(0));
}

void BM_Join_Mlt(benchmark::State& state)
{
    Mlt::Playlist& playlist = *mltTimeline(int(state.range(0))).edited;
    const Middle m = middleOf(playlist);
    for (auto _ : state) {
        state.PauseTiming();
        playlist.split(m.clip, m.frames / 2);
        state.ResumeTiming();
        joinInMlt(playlist, m.clip);
    }
    state.SetComplexityN(state.range(0));
}

void BM_Load_Model(benchmark::State& state)
{
    const QString path = modelTimeline(int(state.range(0))).path;
    MultitrackModel model;
    for (auto _ : state) {
        if (controller().open(path) != 0) {
            state.SkipWithError("the saved project does not open");
            break;
        }
        model.load();
    }
    if (model.rowCount() != kTracks)
        state.SkipWithError("the loaded timeline has other tracks");
    state.SetComplexityN(state.range(0));
}

void BM_Load_Mlt(benchmark::State& state)
{
    const QByteArray path = modelTimeline(int(state.range(0))).path.toUtf8();
    for (auto _ : state) {
        Mlt::Producer producer(controller().profile(), "xml", path.constData());
        Mlt::Tractor tractor(producer);
        benchmark::DoNotOptimize(tractor.count());
    }
    state.SetComplexityN(state.range(0));
}

// Trims and moves, on the largest timeline only.

const int kTrimMoveClips = 2000;

// The timeline of the trim and the move: the smallest in a smoke run.
int trimMoveClips()
{
    return BenchSupport::sized(kTrimMoveClips, kSizes[0]);
}
const int kTrimFrames = 10;
// The move takes the middle clip of A1 to the end of A2.
const int kMoveFromRow = 2;
const int kMoveToRow = 3;

// The out point of V1's middle clip 10 frames earlier, without ripple: the
// entry is resized and a gap opens after it.
void BM_Trim_Model(benchmark::State& state)
{
    MultitrackModel& model = modelTimeline(int(state.range(0))).model;
    auto playlist = playlistOfRow(model, kEditRow);
    const Middle m = middleOf(*playlist);
    const int count = playlist->count();
    for (auto _ : state) {
        model.trimClipOut(kEditRow, m.clip, kTrimFrames, false);
        state.PauseTiming();
        model.trimClipOut(kEditRow, m.clip, -kTrimFrames, false);
        state.ResumeTiming();
    }
    if (playlist->count() != count)
        state.SkipWithError("the trim did not come undone");
}

void BM_Trim_Mlt(benchmark::State& state)
{
    Mlt::Playlist& playlist = *mltTimeline(int(state.range(0))).edited;
    const Middle m = middleOf(playlist);
    const int out = m.in + m.frames - 1;
    for (auto _ : state) {
        playlist.resize_clip(m.clip, m.in, out - kTrimFrames);
        playlist.insert_blank(m.clip + 1, kTrimFrames - 1);
        state.PauseTiming();
        playlist.remove(m.clip + 1);
        playlist.resize_clip(m.clip, m.in, out);
        state.ResumeTiming();
    }
}

// A plain move of A1's middle clip past the end of A2; moved back untimed.
void BM_MoveAcross_Model(benchmark::State& state)
{
    MultitrackModel& model = modelTimeline(int(state.range(0))).model;
    auto from = playlistOfRow(model, kMoveFromRow);
    auto to = playlistOfRow(model, kMoveToRow);
    const Middle m = middleOf(*from);
    const int fromCount = from->count();
    const int toCount = to->count();
    for (auto _ : state) {
        if (!model.moveClip(kMoveFromRow, kMoveToRow, m.clip, to->get_playtime())) {
            state.SkipWithError("the move was refused");
            break;
        }
        state.PauseTiming();
        model.moveClip(kMoveToRow, kMoveFromRow, to->count() - 1, m.start);
        state.ResumeTiming();
    }
    if (from->count() != fromCount || to->count() != toCount)
        state.SkipWithError("the move did not come undone");
}

void BM_MoveAcross_Mlt(benchmark::State& state)
{
    MltTimeline& timeline = mltTimeline(int(state.range(0)));
    std::unique_ptr<Mlt::Producer> fromTrack(timeline.tractor->track(kMoveFromRow + 1));
    std::unique_ptr<Mlt::Producer> toTrack(timeline.tractor->track(kMoveToRow + 1));
    Mlt::Playlist from(*fromTrack);
    Mlt::Playlist to(*toTrack);
    const Middle m = middleOf(from);
    for (auto _ : state) {
        std::unique_ptr<Mlt::ClipInfo> info(from.clip_info(m.clip));
        from.remove(m.clip);
        from.insert_blank(m.clip, m.frames - 1);
        to.insert(*info->producer, to.count(), info->frame_in, info->frame_out);
        state.PauseTiming();
        to.remove(to.count() - 1);
        from.remove(m.clip);
        from.insert(*info->producer, m.clip, info->frame_in, info->frame_out);
        state.ResumeTiming();
    }
}

// An overwrite on the largest timeline: a clip of one clip's length over
// the second half of V1's middle clip and the first half of the next.

const int kOverwriteClips = 2000;

int overwriteClips()
{
    return BenchSupport::sized(kOverwriteClips, kSizes[0]);
}

// The two entries the overwrite cuts into, to put them back untimed.
struct OverwrittenPair
{
    std::unique_ptr<Mlt::ClipInfo> first;
    std::unique_ptr<Mlt::ClipInfo> second;
};

OverwrittenPair pairAt(Mlt::Playlist& playlist, int clip)
{
    return {std::unique_ptr<Mlt::ClipInfo>(playlist.clip_info(clip)),
            std::unique_ptr<Mlt::ClipInfo>(playlist.clip_info(clip + 1))};
}

// The three entries an overwrite leaves where the pair was become the pair
// again.
void putPairBack(Mlt::Playlist& playlist, int clip, const OverwrittenPair& pair)
{
    for (int i = 0; i < 3; ++i)
        playlist.remove(clip);
    playlist.insert(*pair.first->producer, clip, pair.first->frame_in, pair.first->frame_out);
    playlist.insert(*pair.second->producer, clip + 1, pair.second->frame_in,
                    pair.second->frame_out);
}

void BM_Overwrite_Model(benchmark::State& state)
{
    MultitrackModel& model = modelTimeline(int(state.range(0))).model;
    auto playlist = playlistOfRow(model, kEditRow);
    const Middle m = middleOf(*playlist);
    const OverwrittenPair pair = pairAt(*playlist, m.clip);
    const int count = playlist->count();
    const int length = playlist->get_playtime();
    std::unique_ptr<Mlt::Producer> clip(colourClip(7));
    for (auto _ : state) {
        const QString touched = model.overwrite(kEditRow, *clip, m.start + m.frames / 2, false);
        state.PauseTiming();
        if (touched.isEmpty() || playlist->count() != count + 1) {
            state.SkipWithError("the overwrite was refused");
            break;
        }
        putPairBack(*playlist, m.clip, pair);
        clip->set_in_and_out(0, kClipLength - 1);
        state.ResumeTiming();
    }
    if (playlist->count() != count || playlist->get_playtime() != length)
        state.SkipWithError("the overwrite did not come undone");
}

void BM_Overwrite_Mlt(benchmark::State& state)
{
    Mlt::Playlist& playlist = *mltTimeline(int(state.range(0))).edited;
    const Middle m = middleOf(playlist);
    const OverwrittenPair pair = pairAt(playlist, m.clip);
    const int half = m.frames / 2;
    std::unique_ptr<Mlt::Producer> clip(colourClip(7));
    for (auto _ : state) {
        // MLT's split keeps position + 1 frames in the first part.
        playlist.split(m.clip, half - 1);
        playlist.remove(m.clip + 1);
        playlist.split(m.clip + 1, kClipLength - (m.frames - half) - 1);
        playlist.remove(m.clip + 1);
        playlist.insert(*clip, m.clip + 1, 0, kClipLength - 1);
        state.PauseTiming();
        putPairBack(playlist, m.clip, pair);
        state.ResumeTiming();
    }
}

// Audio levels. Argument 0: PCM in WAV; 1: AAC in MP4.

QString audioFile(int kind)
{
    QString& file = g_timelines->audioFiles[kind];
    if (!file.isEmpty())
        return file;
    const QString path = g_folder->filePath(kind == 0 ? "sine.wav" : "sine.m4a");
    QStringList args {"-hide_banner", "-nostdin", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
                      QStringLiteral("sine=frequency=440:sample_rate=48000:duration=%1").arg(audioSeconds()),
                      "-ac", "2"};
    args << (kind == 0 ? QStringList {"-c:a", "pcm_s16le"} : QStringList {"-c:a", "aac", "-b:a", "192k"});
    args << path;
    if (QProcess::execute("ffmpeg", args) == 0)
        file = path;
    return file;
}

struct AudioTimeline
{
    MultitrackModel model;
    std::unique_ptr<Mlt::Producer> clip;
    QPersistentModelIndex index;
};

AudioTimeline* audioTimeline(int kind)
{
    auto& slot = g_timelines->audio[kind];
    if (slot)
        return slot.get();
    const QString file = audioFile(kind);
    if (file.isEmpty())
        return nullptr;
    slot.reset(new AudioTimeline);
    // Off while the timeline is made: only the benchmark starts the task.
    TamselSettings::singleton().setTimelineShowWaveforms(false);
    slot->model.createIfNeeded();
    const int row = slot->model.addAudioTrack();
    slot->clip.reset(new Mlt::Producer(controller().profile(), "avformat", file.toUtf8().constData()));
    auto playlist = slot->model.trackPlaylist(row);
    slot->model.removeBlankPlaceholder(*playlist, row);
    playlist->append(*slot->clip);
    slot->model.reload(false);
    slot->index = slot->model.index(0, 0, slot->model.index(row, 0));
    TamselSettings::singleton().setTimelineShowWaveforms(true);
    return slot.get();
}

void BM_AudioLevels_Task(benchmark::State& state)
{
    AudioTimeline* timeline = audioTimeline(int(state.range(0)));
    if (!timeline || !timeline->index.isValid()) {
        state.SkipWithError("no audio file");
        return;
    }
    int values = 0;
    for (auto _ : state) {
        AudioLevelsTask::start(*timeline->clip, &timeline->model, timeline->index, true);
        QThreadPool::globalInstance()->waitForDone();
        // The levels reach the clip on this thread.
        QCoreApplication::processEvents();
        auto* levels = static_cast<QList<QVariant>*>(timeline->clip->get_data("_orvanta:audio-levels"));
        values = levels ? levels->size() : 0;
    }
    // 25 level frames per second, two channels.
    if (values != 2 * 25 * audioSeconds())
        state.SkipWithError(qPrintable(QStringLiteral("%1 levels").arg(values)));
}

void BM_AudioLevels_Ffmpeg(benchmark::State& state)
{
    const QString file = audioFile(int(state.range(0)));
    if (file.isEmpty()) {
        state.SkipWithError("no audio file");
        return;
    }
    for (auto _ : state) {
        if (QProcess::execute("ffmpeg", {"-hide_banner", "-nostdin", "-loglevel", "error", "-i",
                                         file, "-f", "null", "-"})
            != 0) {
            state.SkipWithError("ffmpeg failed");
            break;
        }
    }
}

// One iteration in a smoke run.
void smokeOnce(benchmark::internal::Benchmark* b)
{
    if (BenchSupport::smokeRun())
        b->Iterations(1);
}

void registerBenchmarks()
{
    // A family whose every run fails breaks the complexity report, so the
    // model's append is left out while the model cannot append.
    if (kModelCanAppend)
        benchmark::RegisterBenchmark("BM_Append_Model", BM_Append_Model)->Apply(sizes);
    benchmark::RegisterBenchmark("BM_Append_Mlt", BM_Append_Mlt)->Apply(sizes);
    benchmark::RegisterBenchmark("BM_Split_Model", BM_Split_Model)->Apply(sizes);
    benchmark::RegisterBenchmark("BM_Split_Mlt", BM_Split_Mlt)->Apply(sizes);
    benchmark::RegisterBenchmark("BM_Join_Model", BM_Join_Model)->Apply(sizes);
    benchmark::RegisterBenchmark("BM_Join_Mlt", BM_Join_Mlt)->Apply(sizes);
    // A load takes up to seconds: a few fixed rounds steady it.
    for (auto* b : {benchmark::RegisterBenchmark("BM_Load_Model", BM_Load_Model),
                    benchmark::RegisterBenchmark("BM_Load_Mlt", BM_Load_Mlt)})
        b->Apply(sizes)->Unit(benchmark::kMillisecond)->Iterations(BenchSupport::iterations(3));
    for (auto* b : {benchmark::RegisterBenchmark("BM_Trim_Model", BM_Trim_Model),
                    benchmark::RegisterBenchmark("BM_Trim_Mlt", BM_Trim_Mlt),
                    benchmark::RegisterBenchmark("BM_MoveAcross_Model", BM_MoveAcross_Model),
                    benchmark::RegisterBenchmark("BM_MoveAcross_Mlt", BM_MoveAcross_Mlt)})
        smokeOnce(b->Arg(trimMoveClips())->Unit(benchmark::kMicrosecond));
    for (auto* b : {benchmark::RegisterBenchmark("BM_Overwrite_Model", BM_Overwrite_Model),
                    benchmark::RegisterBenchmark("BM_Overwrite_Mlt", BM_Overwrite_Mlt)})
        smokeOnce(b->Arg(overwriteClips())->Unit(benchmark::kMicrosecond));
    for (auto* b : {benchmark::RegisterBenchmark("BM_AudioLevels_Task", BM_AudioLevels_Task),
                    benchmark::RegisterBenchmark("BM_AudioLevels_Ffmpeg", BM_AudioLevels_Ffmpeg)})
        b->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(
            BenchSupport::iterations(3));
}

// Keeps the seconds per iteration of every plain run, by function and
// argument, for the summary.
class SummaryReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& reports) override
    {
        for (const Run& run : reports) {
            if (run.error_occurred || run.run_type != Run::RT_Iteration || run.iterations == 0)
                continue;
            const std::string& args = run.run_name.args;
            seconds[{run.run_name.function_name, args.empty() ? 0 : std::stoi(args)}] =
                run.real_accumulated_time / double(run.iterations);
        }
        ConsoleReporter::ReportRuns(reports);
    }

    double time(const std::string& name, int arg) const
    {
        const auto it = seconds.find({name, arg});
        return it == seconds.end() ? 0.0 : it->second;
    }

private:
    std::map<std::pair<std::string, int>, double> seconds;
};

void printEdit(const SummaryReporter& r, const char* what, const std::string& name)
{
    const std::string model = "BM_" + name + "_Model";
    const std::string mlt = "BM_" + name + "_Mlt";
    const std::vector<int> sizes = editSizes();
    for (int n : sizes) {
        const double a = r.time(model, n);
        const double b = r.time(mlt, n);
        const auto number = [](double value, double scale, int decimals) {
            return value > 0 ? QString::number(value * scale, 'f', decimals) : QStringLiteral("-");
        };
        std::printf("%-8s %6d %14s %14s %10s\n", what, n, qPrintable(number(a, 1e6, 1)),
                    qPrintable(number(b, 1e6, 1)), qPrintable(number(a > 0 && b > 0 ? a / b : 0, 1, 2)));
    }
    const auto growth = [&](const std::string& benchmark) {
        const double first = r.time(benchmark, sizes.front());
        const double last = r.time(benchmark, sizes.back());
        return first > 0 && last > 0 ? QString::number(last / first, 'f', 2) : QStringLiteral("-");
    };
    std::printf("%-8s %d/%d: model %s, MLT %s\n", what, sizes.back(), sizes.front(),
                qPrintable(growth(model)), qPrintable(growth(mlt)));
}

// One line of the table for an edit measured on one size only.
void printEditAt(const SummaryReporter& r, const char* what, const std::string& name, int n)
{
    const double a = r.time("BM_" + name + "_Model", n);
    const double b = r.time("BM_" + name + "_Mlt", n);
    const auto number = [](double value, double scale, int decimals) {
        return value > 0 ? QString::number(value * scale, 'f', decimals) : QStringLiteral("-");
    };
    std::printf("%-8s %6d %14s %14s %10s\n", what, n, qPrintable(number(a, 1e6, 1)),
                qPrintable(number(b, 1e6, 1)),
                qPrintable(number(a > 0 && b > 0 ? a / b : 0, 1, 2)));
}

void printSummary(const SummaryReporter& r)
{
    std::printf("\nOne edit through the model against the same change straight on MLT's "
                "playlists (load: the saved project).\nTimes per edit in microseconds; "
                "\"%d/%d\" is how the time grows while the clips grow %d times.\n",
                editSizes().back(), editSizes().front(), editSizes().back() / editSizes().front());
    std::printf("%-8s %6s %14s %14s %10s\n", "edit", "clips", "model", "MLT", "model/MLT");
    printEdit(r, "append", "Append");
    if (!kModelCanAppend)
        std::printf("         (the model has no appendClip yet)\n");
    printEdit(r, "split", "Split");
    printEdit(r, "join", "Join");
    printEdit(r, "load", "Load");
    printEditAt(r, "trim", "Trim", trimMoveClips());
    printEditAt(r, "move", "MoveAcross", trimMoveClips());
    printEditAt(r, "overwrite", "Overwrite", overwriteClips());
    std::printf("\nAudio levels of %d seconds of 48 kHz stereo, AudioLevelsTask / ffmpeg to "
                "null:\n",
                audioSeconds());
    const char* kinds[] = {"PCM", "AAC"};
    for (int kind = 0; kind < 2; ++kind) {
        const double task = r.time("BM_AudioLevels_Task", kind);
        const double ffmpeg = r.time("BM_AudioLevels_Ffmpeg", kind);
        if (task > 0 && ffmpeg > 0)
            std::printf("  %s: %.0f ms / %.0f ms = %.1f\n", kinds[kind], task * 1e3, ffmpeg * 1e3,
                        task / ffmpeg);
        else
            std::printf("  %s: not measured\n", kinds[kind]);
    }
}

} // namespace

int main(int argc, char** argv)
{
    // A home of its own: the settings and the cache must not be the user's.
    QTemporaryDir home(QDir::tempPath() + QStringLiteral("/orvanta-bench-XXXXXX"));
    QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/orvanta-bench-media-XXXXXX"));
    if (!folder.isValid()) {
        std::fprintf(stderr, "cannot make a temporary folder\n");
        return 1;
    }
    g_folder = &folder;
    if (!BenchSupport::useHome(home))
        return 1;
    BenchSupport::useOffscreenDisplay();
    // MLT's folders of the build tree, as the program sets them.
    BenchSupport::useBuildTreeEngine();

    QApplication app(argc, argv);
    BenchSupport::nameApplication();
    BenchSupport::quietEngine();
    // Made on this thread before any task runs, as the main window does.
    Database::singleton();

    registerBenchmarks();
    if (!BenchSupport::readOptions(argc, argv))
        return 1;
    int status = 0;
    {
        Timelines timelines;
        g_timelines = &timelines;
        SummaryReporter reporter;
        status = BenchSupport::runBenchmarks(&reporter);
        printSummary(reporter);
        AudioLevelsTask::closeAll();
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::processEvents();
        g_timelines = nullptr;
    }
    Database* cache = Database::singleton();
    cache->shutdown();
    delete cache;
    Mlt::Controller::destroy();
    return status;
}
