#ifndef CLIPSSELECTCOMMAND_H
#define CLIPSSELECTCOMMAND_H

#include "abstractcommand.h"

#include <QList>

namespace Timeline {

// Changes the timeline selection as an undo step, through the timeline
// (the model's host; without one it changes nothing). Selections list clip
// indexes on their track; empty for none.
class ClipsSelectCommand : public AbstractCommand
{
public:
    ClipsSelectCommand(MultitrackModel& model, const QList<int>& newSelection, int newTrackIndex,
                       bool newIsMultitrack, const QList<int>& oldSelection, int oldTrackIndex,
                       bool oldIsMultitrack, bool skipFirstRedo,
                       AbstractCommand* parent = nullptr);

protected:
    void redo_impl() override;
    void undo_impl() override;

private:
    QList<int> m_newSelection;
    int m_newTrackIndex;
    bool m_newIsMultitrack;
    QList<int> m_oldSelection;
    int m_oldTrackIndex;
    bool m_oldIsMultitrack;
    // The selection was made already when the command is pushed.
    bool m_skipFirstRedo;
};

} // namespace Timeline

#endif // CLIPSSELECTCOMMAND_H
