#ifndef FADEOUTCOMMAND_H
#define FADEOUTCOMMAND_H

#include "fadecommand.h"

namespace Timeline {

// Sets the length of a clip's fade-out. Consecutive adjustments of one
// clip merge into one history entry.
class FadeOutCommand : public FadeCommand
{
public:
    FadeOutCommand(MultitrackModel& model, int trackIndex, int clipIndex, int duration,
                   AbstractCommand* parent = nullptr);

    int id() const override { return FadeOutId; }

protected:
    void setFade(int trackIndex, int clipIndex, int duration) override;
};

} // namespace Timeline

#endif // FADEOUTCOMMAND_H
