#ifndef BENCHSUPPORT_H
#define BENCHSUPPORT_H

class QTemporaryDir;

// What every benchmark program does around its application object, so that
// a run measures the same thing on any machine and leaves the user's
// settings and caches alone.
namespace BenchSupport {

// Before the application object.
// Points HOME and the XDG folders into home. False (with a message) when
// the temporary folder could not be made.
bool useHome(const QTemporaryDir& home);
// Renders offscreen unless the caller chose a platform.
void useOffscreenDisplay();
// For what needs OpenGL, which the offscreen platform has not: unless this
// run already is on an X server started for it, starts the program again,
// with the same arguments, under xvfb-run on a virtual X server of its own
// (so that `make bench` works without a desktop and shows nothing on one),
// and returns only when that cannot be done. On that server the program
// renders through X whatever platform the caller chose. False when there
// is no X display to use.
bool usePrivateXDisplay(int argc, char** argv);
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

} // namespace BenchSupport

#endif // BENCHSUPPORT_H
