#ifndef MOVECLIPCOMMAND_H
#define MOVECLIPCOMMAND_H

#include "abstractcommand.h"
#include "undohelper.h"

namespace Timeline {

// Moves a clip within its track or onto another one.
class MoveClipCommand : public AbstractCommand
{
public:
    MoveClipCommand(MultitrackModel& model, int fromTrack, int toTrack, int clipIndex, int position,
                    AbstractCommand* parent = nullptr);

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

#endif // MOVECLIPCOMMAND_H
