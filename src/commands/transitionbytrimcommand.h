#ifndef TRANSITIONBYTRIMCOMMAND_H
#define TRANSITIONBYTRIMCOMMAND_H

#include "abstractcommand.h"

namespace Timeline {

// A trim that drags a clip's edge over the clip next to it and so makes a
// transition of the frames the dragged clip did not use. The further steps
// of the same drag resize that transition; they merge into the step that
// made it, so that one history entry stands for the whole drag: its undo
// takes the transition away, its redo makes it again at the length the
// drag left.
class TransitionByTrimCommand : public AbstractCommand
{
public:
    bool mergeWith(const QUndoCommand* other) override;

protected:
    TransitionByTrimCommand(MultitrackModel& model, int trackIndex, int clipIndex, int delta,
                            AbstractCommand* parent);

    // The model's trim that makes the transition or resizes it.
    virtual void makeTransition(int delta) = 0;
    // Resizes the transition made by an earlier step of the drag, as that
    // step's trim by delta did.
    virtual void resizeTransition(int delta) = 0;
    // Takes the transition back; false when the command's indexes cannot
    // name it.
    virtual bool takeTransitionBack() = 0;
    // Closes the trim as the timeline does when a drag ends.
    virtual void notify() = 0;
    // The clip index a further step of the same drag carries.
    virtual int nextStepClipIndex(bool madeTransition) const = 0;

    void redo_impl() override;
    void undo_impl() override;

    int m_trackIndex;
    int m_clipIndex;
    int m_delta;

private:
    // What the first redo turned out to do.
    enum class Step
    {
        Unknown,
        Nothing,
        Made,
        Resized
    };

    Step m_step = Step::Unknown;
    bool m_notify = false;
};

} // namespace Timeline

#endif // TRANSITIONBYTRIMCOMMAND_H
