#ifndef TRIMCLIPINCOMMAND_H
#define TRIMCLIPINCOMMAND_H

#include "trimclipcommand.h"

namespace Timeline {

// Trims a clip's in point. Consecutive trims of one clip merge into one
// history entry.
class TrimClipInCommand : public TrimClipCommand
{
public:
    TrimClipInCommand(MultitrackModel& model, int trackIndex, int clipIndex, int delta, bool ripple,
                      AbstractCommand* parent = nullptr);

    int id() const override { return TrimClipInId; }

protected:
    int trim(int trackIndex, int clipIndex, int delta, bool ripple) override;
};

} // namespace Timeline

#endif // TRIMCLIPINCOMMAND_H
