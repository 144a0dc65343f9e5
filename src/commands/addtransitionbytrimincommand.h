#ifndef ADDTRANSITIONBYTRIMINCOMMAND_H
#define ADDTRANSITIONBYTRIMINCOMMAND_H

#include "transitionbytrimcommand.h"

namespace Timeline {

// Drags a clip's in point back over the clip before it: clipIndex is the
// dragged clip, and the transition takes its row.
class AddTransitionByTrimInCommand : public TransitionByTrimCommand
{
public:
    AddTransitionByTrimInCommand(MultitrackModel& model, int trackIndex, int clipIndex, int delta,
                                 AbstractCommand* parent = nullptr);

    int id() const override { return AddTransitionByTrimInId; }

protected:
    void makeTransition(int delta) override;
    void resizeTransition(int delta) override;
    bool takeTransitionBack() override;
    void notify() override;
    int nextStepClipIndex(bool madeTransition) const override;
};

} // namespace Timeline

#endif // ADDTRANSITIONBYTRIMINCOMMAND_H
