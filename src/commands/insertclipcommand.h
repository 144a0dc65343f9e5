#ifndef INSERTCLIPCOMMAND_H
#define INSERTCLIPCOMMAND_H

#include "placeclipcommand.h"

namespace Timeline {

// Inserts a clip, given as MLT XML, into a track at a frame.
class InsertClipCommand : public PlaceClipCommand
{
public:
    InsertClipCommand(MultitrackModel& model, int trackIndex, int position, const QString& xml,
                      AbstractCommand* parent = nullptr);

protected:
    void place(Mlt::Producer& clip, int trackIndex, int position) override;
};

} // namespace Timeline

#endif // INSERTCLIPCOMMAND_H
