#ifndef TRANSITIONTRIMCOMMAND_H
#define TRANSITIONTRIMCOMMAND_H

#include "abstractcommand.h"

namespace Timeline {

// Moves one edge of a transition with the clip trimmed next to it. The
// steps of one drag on one transition merge into one history entry.
class TransitionTrimCommand : public AbstractCommand
{
public:
    bool mergeWith(const QUndoCommand* other) override;

protected:
    TransitionTrimCommand(MultitrackModel& model, int trackIndex, int clipIndex, int delta,
                          AbstractCommand* parent);

    // The model's trim of this edge, and its closing notification.
    // restoring: an undo, giving back what the trim took.
    virtual void trim(int delta, bool restoring) = 0;
    virtual void notify() = 0;

    void redo_impl() override;
    void undo_impl() override;

    int m_trackIndex;
    int m_clipIndex;
    int m_delta;

private:
    // The first redo is the drag itself, which the timeline closes on its
    // own; every later one closes the trim here.
    bool m_notify = false;
};

} // namespace Timeline

#endif // TRANSITIONTRIMCOMMAND_H
