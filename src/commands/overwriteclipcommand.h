#ifndef OVERWRITECLIPCOMMAND_H
#define OVERWRITECLIPCOMMAND_H

#include "placeclipcommand.h"

namespace Timeline {

// Puts a clip, given as MLT XML, over whatever lies on a track from a frame.
class OverwriteClipCommand : public PlaceClipCommand
{
public:
    OverwriteClipCommand(MultitrackModel& model, int trackIndex, int position, const QString& xml,
                         AbstractCommand* parent = nullptr);

protected:
    void place(Mlt::Producer& clip, int trackIndex, int position) override;
};

} // namespace Timeline

#endif // OVERWRITECLIPCOMMAND_H
