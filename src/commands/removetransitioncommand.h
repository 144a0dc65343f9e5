#ifndef REMOVETRANSITIONCOMMAND_H
#define REMOVETRANSITIONCOMMAND_H

#include "abstractcommand.h"
#include "undohelper.h"

namespace Timeline {

// Takes a transition away; the clips around it get their frames back.
// clipIndex and position only name the request in the log (the timeline
// passes the transition's own index and start).
class RemoveTransitionCommand : public AbstractCommand
{
public:
    RemoveTransitionCommand(MultitrackModel& model, int trackIndex, int clipIndex,
                            int transitionIndex, int position, AbstractCommand* parent = nullptr);

protected:
    void redo_impl() override;
    void undo_impl() override;

private:
    int m_trackIndex;
    int m_clipIndex;
    int m_transitionIndex;
    int m_position;
    UndoHelper m_undoHelper;
};

} // namespace Timeline

#endif // REMOVETRANSITIONCOMMAND_H
