#ifndef INSERTTRACKCOMMAND_H
#define INSERTTRACKCOMMAND_H

#include "abstractcommand.h"
#include "trackkeeper.h"

namespace Timeline {

// Inserts a track of the kind of the track now at the row (a video track in
// a timeline without tracks); undo removes it again.
class InsertTrackCommand : public AbstractCommand
{
public:
    InsertTrackCommand(MultitrackModel& model, int trackIndex, AbstractCommand* parent = nullptr);

protected:
    void redo_impl() override;
    void undo_impl() override;

private:
    int m_trackIndex;
    TrackType m_trackType;
    TrackKeeper m_keeper;
    // Where the last redo put the track: the model keeps each kind in its
    // place, so this may differ from the row asked for.
    int m_insertedRow = -1;
};

} // namespace Timeline

#endif // INSERTTRACKCOMMAND_H
