#ifndef FADEINCOMMAND_H
#define FADEINCOMMAND_H

#include "fadecommand.h"

namespace Timeline {

// Sets the length of a clip's fade-in. Consecutive adjustments of one
// clip merge into one history entry.
class FadeInCommand : public FadeCommand
{
public:
    FadeInCommand(MultitrackModel& model, int trackIndex, int clipIndex, int duration,
                  AbstractCommand* parent = nullptr);

    int id() const override { return FadeInId; }

protected:
    void setFade(int trackIndex, int clipIndex, int duration) override;
};

} // namespace Timeline

#endif // FADEINCOMMAND_H
