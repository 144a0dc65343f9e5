#ifndef ADDTRACKCOMMAND_H
#define ADDTRACKCOMMAND_H

#include "abstractcommand.h"
#include "trackkeeper.h"

namespace Timeline {

// Adds a track of a kind where the model puts that kind; undo removes the
// row the add returned.
class AddTrackCommand : public AbstractCommand
{
public:
    AddTrackCommand(MultitrackModel& model, TrackType trackType, AbstractCommand* parent = nullptr);

protected:
    void redo_impl() override;
    void undo_impl() override;

private:
    int m_trackIndex = -1;
    TrackType m_trackType;
    TrackKeeper m_keeper;
};

} // namespace Timeline

#endif // ADDTRACKCOMMAND_H
