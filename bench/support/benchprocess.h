#ifndef BENCHPROCESS_H
#define BENCHPROCESS_H

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <benchmark/benchmark.h>

#include <functional>

class QTemporaryDir;

// Timing a program as a child process, for benchmarks that start the built
// program and measure it from launch to exit.
namespace BenchSupport {

// How a child process went: its wall time, its processor time and its own
// peak resident memory.
struct ProcessRun
{
    bool finished = false;
    int exitCode = -1;
    double seconds = 0;
    // User and system time of all its threads.
    double cpuSeconds = 0;
    double peakMegabytes = 0;
};

// Runs the program with the environment, output to nowhere, and waits for
// it, at most timeoutMs (then it is killed and the run is not finished).
// Started with posix_spawn and reaped with wait4, which gives this child's
// own peak memory; QProcess keeps that to itself.
ProcessRun runProcess(const QString& program, const QStringList& arguments,
                      const QProcessEnvironment& environment, int timeoutMs);

// Writes the MLT document to path and renders it with melt (the path last
// after the arguments), in this process's environment; the wall time of
// the render in seconds, or a negative number when the document could not
// be written or melt did not render it. melt ends with 0 also on a document
// it could not load: its output says so.
double meltRender(const QString& path, const QString& document,
                  const QStringList& arguments = QStringList());

// Times melt for each iteration of the benchmark: documentFor(target)
// rendered to a new file melt-N.extension in folder, with the arguments.
// The seconds of all the renders; negative, with the benchmark stopped by
// SkipWithError, when one could not be written or rendered nothing.
double meltRuns(benchmark::State& state, const QTemporaryDir& folder, const QString& extension,
                const std::function<QString(const QString&)>& documentFor,
                const QStringList& arguments = QStringList());

} // namespace BenchSupport

#endif // BENCHPROCESS_H
