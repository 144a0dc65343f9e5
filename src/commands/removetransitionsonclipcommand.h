#ifndef REMOVETRANSITIONSONCLIPCOMMAND_H
#define REMOVETRANSITIONSONCLIPCOMMAND_H

#include "abstractcommand.h"
#include "undohelper.h"

class TimelineHost;

namespace Timeline {

// Takes away the transitions before and after a clip, as the timeline
// does for it.
class RemoveTransitionsOnClipCommand : public AbstractCommand
{
public:
    RemoveTransitionsOnClipCommand(MultitrackModel& model, TimelineHost& host, int trackIndex,
                                   int clipIndex, AbstractCommand* parent = nullptr);

protected:
    void redo_impl() override;
    void undo_impl() override;

private:
    TimelineHost& m_host;
    int m_trackIndex;
    int m_clipIndex;
    UndoHelper m_undoHelper;
};

} // namespace Timeline

#endif // REMOVETRANSITIONSONCLIPCOMMAND_H
