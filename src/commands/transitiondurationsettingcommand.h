#ifndef TRANSITIONDURATIONSETTINGCOMMAND_H
#define TRANSITIONDURATIONSETTINGCOMMAND_H

#include "abstractcommand.h"
#include "undohelper.h"

class TimelineHost;

namespace Timeline {

// Gives a transition clip a typed length; the clips around it follow its
// edges. Changes of one transition in a row merge into one history entry.
class TransitionDurationSettingCommand : public AbstractCommand
{
public:
    TransitionDurationSettingCommand(TimelineHost& host, MultitrackModel& model, int trackIndex,
                                     int clipIndex, int duration, bool skipSelectionRefresh,
                                     AbstractCommand* parent = nullptr);

    int id() const override { return TransitionDurationSettingId; }
    bool mergeWith(const QUndoCommand* other) override;

protected:
    void redo_impl() override;
    void undo_impl() override;

private:
    TimelineHost& m_host;
    int m_trackIndex;
    int m_clipIndex;
    int m_duration;
    bool m_skipSelectionRefresh;
    UndoHelper m_undoHelper;
};

} // namespace Timeline

#endif // TRANSITIONDURATIONSETTINGCOMMAND_H
