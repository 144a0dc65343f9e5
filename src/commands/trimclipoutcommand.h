#ifndef TRIMCLIPOUTCOMMAND_H
#define TRIMCLIPOUTCOMMAND_H

#include "trimclipcommand.h"

namespace Timeline {

// Trims a clip's out point. Consecutive trims of one clip merge into one
// history entry.
class TrimClipOutCommand : public TrimClipCommand
{
public:
    TrimClipOutCommand(MultitrackModel& model, int trackIndex, int clipIndex, int delta, bool ripple,
                       AbstractCommand* parent = nullptr);

    int id() const override { return TrimClipOutId; }

protected:
    int trim(int trackIndex, int clipIndex, int delta, bool ripple) override;
};

} // namespace Timeline

#endif // TRIMCLIPOUTCOMMAND_H
