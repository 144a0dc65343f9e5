#ifndef BENCHSUPPORT_H
#define BENCHSUPPORT_H

#include <benchmark/benchmark.h>

class QTemporaryDir;

// What every benchmark program does around its application object, so that
// a run measures the same thing on any machine and leaves the user's
// settings and caches alone.
namespace BenchSupport {

// Before the application object.
// Points HOME and the XDG folders into home, the runtime folder too. False
// (with a message) when the temporary folder could not be made.
bool useHome(const QTemporaryDir& home);
// Renders offscreen unless the caller chose a platform.
void useOffscreenDisplay();
// For a benchmark that needs OpenGL, which the offscreen platform lacks:
// starts a virtual X server of the program's own (Xvfb, on a free display
// number it picks itself) and renders there whatever platform the caller
// chose, so that the run works on a headless machine, never collides with
// another and shows no window on the desktop. The server stops with the
// program, also when it dies. False (with a message) when none could be
// started.
bool usePrivateXDisplay();
// MLT's folders of this build tree unless MLT_DATA and MLT_REPOSITORY are
// set, and no sound device.
void useBuildTreeEngine();

// After the application object.
// The program's names, so that settings and data land where the program's
// would, and its data folder made as the program makes it.
void nameApplication();
// C numbers, as MLT documents are written in, and no log lines on the
// console between the figures.
void quietEngine();

// A smoke run: ORVANTA_BENCH_SMOKE set (and not 0). The tests run every
// benchmark program so, once, to show that it still builds and runs its
// code to the end; its figures then mean nothing. A program in a smoke run
// measures only its smallest case, makes the least media that case needs,
// runs every benchmark one iteration and may leave out the untimed warm-up
// rounds. Read from the environment at each call, so it holds already for
// benchmarks registered while the program loads.
bool smokeRun();
// full in a full run, smoke in a smoke run: the size of a case or of the
// media made for it.
int sized(int full, int smoke);
// The iterations of a benchmark: n in a full run, one in a smoke run.
benchmark::IterationCount iterations(benchmark::IterationCount n);
// A benchmark that runs for at least that many seconds in a full run and
// one iteration in a smoke run (Google Benchmark takes one or the other).
benchmark::internal::Benchmark* minTime(benchmark::internal::Benchmark* b, double seconds);

// Takes Google Benchmark's options out of the command line. False, with
// its message, when the command line holds one it does not know.
bool readOptions(int& argc, char** argv);
// Runs the benchmarks the command line chose (after readOptions)
// with the reporter, the console's when null, and shuts Google Benchmark
// down. Returns the program's exit code: 1 when a run reported an error
// (SkipWithError), so that a benchmark that cannot measure any more fails
// its test and `make bench` instead of printing no figure; else 0.
int runBenchmarks(benchmark::BenchmarkReporter* reporter = nullptr);

} // namespace BenchSupport

#endif // BENCHSUPPORT_H
