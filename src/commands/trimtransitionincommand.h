#ifndef TRIMTRANSITIONINCOMMAND_H
#define TRIMTRANSITIONINCOMMAND_H

#include "transitiontrimcommand.h"

namespace Timeline {

// Trims the transition's in edge: clipIndex is the clip before the
// transition, whose out point moves with the edge.
class TrimTransitionInCommand : public TransitionTrimCommand
{
public:
    TrimTransitionInCommand(MultitrackModel& model, int trackIndex, int clipIndex, int delta,
                            AbstractCommand* parent = nullptr);

    int id() const override { return TrimTransitionInId; }

protected:
    void trim(int delta, bool restoring) override;
    void notify() override;
};

} // namespace Timeline

#endif // TRIMTRANSITIONINCOMMAND_H
