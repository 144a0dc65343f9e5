#ifndef TIMELINEFIXTURE_H
#define TIMELINEFIXTURE_H

#include <QString>

class MultitrackModel;

namespace Mlt {
class Producer;
class Playlist;
class Profile;
} // namespace Mlt

// Builders and readers for timeline tests.
//
// Track contents are written as text, one token per playlist entry,
// separated by spaces:
//   _N         a blank of N frames
//   L:in-out   a clip of the media labelled L (a letter or word), frames in
//              to out of it; clips of one label in one text share a media
//              producer of 1000 frames
//   ~N         a transition entry of N frames between the clips around it,
//              made as the timeline makes them (when building, the clips
//              around it are written before the mix takes its frames:
//              "A:0-99 ~10 B:0-99" builds "A:0-89 ~10 B:10-99")
namespace TimelineFixture {

// Settles what every timeline test case relies on before it runs: numbers
// read and written with a dot, the log captured, and no waveform or GPU
// work the tests do not look at.
void prepareEngine();

// The engine's profile, which every test producer is made on.
Mlt::Profile& profile();

// A clip of the media labelled as in the entry texts: "X:20-119" is frames
// 20 to 119 of a 1000-frame media X. Null when the text is wrong. The
// caller owns it.
Mlt::Producer* clipOf(const QString& spec);

// The property that carries a clip's label on its media producer.
extern const char* const kLabelProperty;

// A colour clip of length frames (in 0, out length - 1) on the engine's
// profile, labelled for the entry texts. The caller owns it.
Mlt::Producer* colourClip(const QString& label, int length = 1000);

// What the main window makes for a new project: rows V2, V1, A1, A2.
void makeDefaultTimeline(MultitrackModel& model);

// Replaces the entries of a row's track with those of the text, straight
// in MLT, and resets the model's views as a load would; the model's own
// edits are not used. The tracks change inside the engine's critical
// section, as a command's edits do, so a window's player may show the
// timeline meanwhile. False when the text or the row is wrong.
bool setEntries(MultitrackModel& model, int row, const QString& entries);

// The entries of a row's track as text; "<no track>" for a missing row.
QString entries(const MultitrackModel& model, int row);
QString entries(Mlt::Playlist& playlist);

// Makes entry leftIndex + 1 a transition of length frames between the clips
// at leftIndex and leftIndex + 1, as the timeline's transitions are made:
// MLT's mix, the mark "orvanta:transition", a wipe and an audio mix.
bool makeTransition(Mlt::Playlist& playlist, int leftIndex, int length);

} // namespace TimelineFixture

#endif // TIMELINEFIXTURE_H
