#ifndef MOVEINSERTCLIPCOMMAND_H
#define MOVEINSERTCLIPCOMMAND_H

#include "abstractcommand.h"
#include "undohelper.h"

namespace Timeline {

// Moves a clip in insert mode: the clips after its new place make room.
class MoveInsertClipCommand : public AbstractCommand
{
public:
    MoveInsertClipCommand(MultitrackModel& model, int fromTrack, int toTrack, int clipIndex,
                          int position, AbstractCommand* parent = nullptr);

protected:
    void redo_impl() override;
    void undo_impl() override;

private:
    int m_fromTrack;
    int m_toTrack;
    int m_clipIndex;
    int m_position;
    UndoHelper m_undoHelper;
};

} // namespace Timeline

#endif // MOVEINSERTCLIPCOMMAND_H
