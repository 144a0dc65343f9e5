#ifndef TRACKKEEPER_H
#define TRACKKEEPER_H

#include "multitrackmodel.h"

#include <memory>

namespace Mlt {
class Transition;
}

namespace Timeline {

// What the undo of a track's addition keeps, so that its redo puts back
// the very same mix and compositing transitions: later edits in the
// history (a blend mode, a track removal's order of transitions) hold
// those and would change ones no longer planted otherwise.
class TrackKeeper
{
public:
    TrackKeeper();
    ~TrackKeeper();

    // Takes the row's track off the timeline, keeping its place and its
    // transitions.
    void remove(MultitrackModel& model, int row);
    // Puts the kept track back where it was, empty, with its transitions.
    // False when there is none kept or it could not go back; the caller then
    // makes the track anew.
    bool restore(MultitrackModel& model);

private:
    bool m_kept = false;
    int m_row = -1;
    int m_mltIndex = -1;
    TrackType m_type = TrackTypeVideo;
    std::unique_ptr<Mlt::Transition> m_mix;
    std::unique_ptr<Mlt::Transition> m_composite;
};

} // namespace Timeline

#endif // TRACKKEEPER_H
