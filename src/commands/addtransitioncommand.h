#ifndef ADDTRANSITIONCOMMAND_H
#define ADDTRANSITIONCOMMAND_H

#include "abstractcommand.h"
#include "undohelper.h"

namespace Timeline {

// Drops a clip onto the clip next to it so that the two overlap through a
// transition.
class AddTransitionCommand : public AbstractCommand
{
public:
    AddTransitionCommand(MultitrackModel& model, int trackIndex, int clipIndex, int position,
                         AbstractCommand* parent = nullptr);

protected:
    void redo_impl() override;
    void undo_impl() override;

private:
    int m_trackIndex;
    int m_clipIndex;
    int m_position;
    UndoHelper m_undoHelper;
};

} // namespace Timeline

#endif // ADDTRANSITIONCOMMAND_H
