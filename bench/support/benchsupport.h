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

} // namespace BenchSupport

#endif // BENCHSUPPORT_H
