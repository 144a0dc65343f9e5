// The cost of making a timeline edit undoable: one command (its redo with
// the timeline snapshot) and its undo, against the same edit made on the
// model directly and made back, on timelines of 500, 1 000 and 2 000 clips.

#include "benchsupport.h"
#include "multitrackmodel.h"
#include "trimclipoutcommand.h"

#include <mltcontroller.h>

#include <Mlt.h>

#include <QApplication>
#include <QTemporaryDir>
#include <QUndoStack>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>

namespace {

const int kTracks = 4;
const int kClipLength = 100;
// An audio track: a plain trim there leaves a gap, as it may.
const int kEditRow = 2;

void silentMessages(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type != QtDebugMsg && type != QtInfoMsg)
        std::fprintf(stderr, "%s\n", qPrintable(message));
}

std::map<int, std::unique_ptr<MultitrackModel>>* g_models = nullptr;

MultitrackModel& timeline(int clips)
{
    auto& slot = (*g_models)[clips];
    if (slot)
        return *slot;
    slot.reset(new MultitrackModel);
    MultitrackModel& model = *slot;
    model.createIfNeeded();
    model.addVideoTrack();
    model.addAudioTrack();
    model.addAudioTrack();
    static const char* const colours[] = {"red", "green", "blue", "yellow", "#ff808080"};
    for (int row = 0; row < kTracks; ++row) {
        for (int i = 0; i < clips / kTracks; ++i) {
            Mlt::Producer clip(Mlt::Controller::singleton()->profile(), "color", colours[i % 5]);
            clip.set("length", kClipLength);
            clip.set_in_and_out(0, kClipLength - 1);
            model.appendClip(row, clip);
        }
    }
    return model;
}

void sizes(benchmark::internal::Benchmark* b)
{
    b->Arg(500)->Arg(1000)->Arg(2000)->Unit(benchmark::kMicrosecond);
}

// The edit and its reversal straight on the model.
void BM_TrimOut_Model(benchmark::State& state, bool ripple)
{
    MultitrackModel& model = timeline(int(state.range(0)));
    const int clip = model.rowCount(model.index(kEditRow, 0)) / 2;
    for (auto _ : state) {
        model.trimClipOut(kEditRow, clip, 1, ripple);
        model.trimClipOut(kEditRow, clip, -1, ripple);
    }
}

// The same edit as a command pushed on a stack, and its undo.
void BM_TrimOut_Command(benchmark::State& state, bool ripple)
{
    MultitrackModel& model = timeline(int(state.range(0)));
    const int clip = model.rowCount(model.index(kEditRow, 0)) / 2;
    QUndoStack stack;
    for (auto _ : state) {
        stack.push(new Timeline::TrimClipOutCommand(model, kEditRow, clip, 1, ripple));
        stack.undo();
    }
}

// Reads the times per benchmark and prints the ratios.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
            times[run.benchmark_name()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
};

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir home;
    if (!BenchSupport::useHome(home))
        return 1;
    BenchSupport::useOffscreenDisplay();
    BenchSupport::useBuildTreeEngine();

    QApplication app(argc, argv);
    BenchSupport::nameApplication();
    BenchSupport::quietEngine();
    qInstallMessageHandler(silentMessages);

    benchmark::RegisterBenchmark("TrimOut/Model", BM_TrimOut_Model, false)->Apply(sizes);
    benchmark::RegisterBenchmark("TrimOut/Command", BM_TrimOut_Command, false)->Apply(sizes);
    benchmark::RegisterBenchmark("RippleTrimOut/Model", BM_TrimOut_Model, true)->Apply(sizes);
    benchmark::RegisterBenchmark("RippleTrimOut/Command", BM_TrimOut_Command, true)->Apply(sizes);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    {
        std::map<int, std::unique_ptr<MultitrackModel>> models;
        g_models = &models;
        RatioReporter reporter;
        benchmark::RunSpecifiedBenchmarks(&reporter);
        benchmark::Shutdown();
        std::printf("\ncommand (redo with snapshot + undo) / model (edit + edit back):\n");
        for (const char* edit : {"TrimOut", "RippleTrimOut"}) {
            for (int n : {500, 1000, 2000}) {
                const std::string suffix = "/" + std::to_string(n);
                const double model = reporter.times[std::string(edit) + "/Model" + suffix];
                const double command = reporter.times[std::string(edit) + "/Command" + suffix];
                if (model > 0 && command > 0)
                    std::printf("  %-14s %5d clips: %8.1f us / %7.1f us = %6.1fx\n", edit, n,
                                command, model, command / model);
            }
        }
        g_models = nullptr;
    }
    Mlt::Controller::destroy();
    return 0;
}
