#ifndef ADDTRANSITIONBYTRIMOUTCOMMAND_H
#define ADDTRANSITIONBYTRIMOUTCOMMAND_H

#include "transitionbytrimcommand.h"

namespace Timeline {

// Drags a clip's out point on over the clip after it: clipIndex is the
// dragged clip, and the transition follows it.
class AddTransitionByTrimOutCommand : public TransitionByTrimCommand
{
public:
    AddTransitionByTrimOutCommand(MultitrackModel& model, int trackIndex, int clipIndex, int delta,
                                  AbstractCommand* parent = nullptr);

    int id() const override { return AddTransitionByTrimOutId; }

protected:
    void makeTransition(int delta) override;
    void resizeTransition(int delta) override;
    bool takeTransitionBack() override;
    void notify() override;
    int nextStepClipIndex(bool madeTransition) const override;
};

} // namespace Timeline

#endif // ADDTRANSITIONBYTRIMOUTCOMMAND_H
