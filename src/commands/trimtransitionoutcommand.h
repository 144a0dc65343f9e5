#ifndef TRIMTRANSITIONOUTCOMMAND_H
#define TRIMTRANSITIONOUTCOMMAND_H

#include "transitiontrimcommand.h"

namespace Timeline {

// Trims the transition's out edge: clipIndex is the clip after the
// transition, whose in point moves with the edge.
class TrimTransitionOutCommand : public TransitionTrimCommand
{
public:
    TrimTransitionOutCommand(MultitrackModel& model, int trackIndex, int clipIndex, int delta,
                             AbstractCommand* parent = nullptr);

    int id() const override { return TrimTransitionOutId; }

protected:
    void trim(int delta, bool restoring) override;
    void notify() override;
};

} // namespace Timeline

#endif // TRIMTRANSITIONOUTCOMMAND_H
