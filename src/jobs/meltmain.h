#ifndef MELTMAIN_H
#define MELTMAIN_H

// The in-process renderer: renders an MLT XML document with the consumer
// the document defines, on the calling thread, and reports to a callback.
// It takes the arguments of MLT's command-line renderer that the program
// uses: "-progress" or "-progress2", "-profile <name>" and the document.
//
// The callback is called as callback(end, renderDone, percent, data):
// - (0, 0, percent) while the render advances, for each position above the
//   last one reported (never for position 0); a non-zero return asks the
//   render to stop, and it stops at once;
// - (0, 1, 100) once the render has ended, when it went through to its end
//   or was stopped through the callback, but not when the consumer failed;
// - (1, 0, 100) as the very last call, in every case, also when nothing
//   could be rendered.
//
// Only one render may run at a time in the process (MLT's factory is
// shared); the render-task queue runs its tasks one after the other.
//
// Returns 0 when the document rendered, else non-zero: 1 when it could not
// be loaded or had nothing to render, 2 when the consumer could not start,
// 3 when the consumer reported a fatal error, 4 for arguments it does not
// take.
using MeltCallback = int (*)(int end, int renderDone, int percent, void* data);
int melt_main(int argc, char** argv, MeltCallback callback, void* data);

#endif // MELTMAIN_H
