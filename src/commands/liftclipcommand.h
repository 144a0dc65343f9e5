#ifndef LIFTCLIPCOMMAND_H
#define LIFTCLIPCOMMAND_H

#include "clipremovalcommand.h"

class TimelineDock;

namespace Timeline {

// Lifts a clip off its track, leaving a gap.
class LiftClipCommand : public ClipRemovalCommand
{
public:
    // The dock and the XML are what the timeline dock hands over; neither
    // redo nor undo needs them, so the dock is not kept (the stack may
    // outlive it).
    LiftClipCommand(MultitrackModel& model, TimelineDock& timeline, int trackIndex, int clipIndex,
          const QString& xml, AbstractCommand* parent = nullptr);
    LiftClipCommand(MultitrackModel& model, int trackIndex, int clipIndex, const QString& xml,
          AbstractCommand* parent = nullptr);

protected:
    void removeClip() override;
};

} // namespace Timeline

#endif // LIFTCLIPCOMMAND_H
