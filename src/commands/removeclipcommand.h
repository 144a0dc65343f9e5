#ifndef REMOVECLIPCOMMAND_H
#define REMOVECLIPCOMMAND_H

#include "clipremovalcommand.h"

class TimelineDock;

namespace Timeline {

// Removes a clip from its track; what follows closes up.
class RemoveClipCommand : public ClipRemovalCommand
{
public:
    // The dock and the XML are what the timeline dock hands over; neither
    // redo nor undo needs them, so the dock is not kept (the stack may
    // outlive it).
    RemoveClipCommand(MultitrackModel& model, TimelineDock& timeline, int trackIndex, int clipIndex,
          const QString& xml, AbstractCommand* parent = nullptr);
    RemoveClipCommand(MultitrackModel& model, int trackIndex, int clipIndex, const QString& xml,
          AbstractCommand* parent = nullptr);

protected:
    void removeClip() override;
};

} // namespace Timeline

#endif // REMOVECLIPCOMMAND_H
