#include "addtransitionbytrimincommand.h"

namespace Timeline {

AddTransitionByTrimInCommand::AddTransitionByTrimInCommand(MultitrackModel& model, int trackIndex,
                                                           int clipIndex, int delta,
                                                           AbstractCommand* parent)
    : TransitionByTrimCommand(model, trackIndex, clipIndex, delta, parent)
{
}

void AddTransitionByTrimInCommand::makeTransition(int delta)
{
    m_model.addTransitionByTrimIn(m_trackIndex, m_clipIndex, delta);
}

void AddTransitionByTrimInCommand::resizeTransition(int delta)
{
    // The transition lies before the dragged clip; its in edge follows the
    // out point of the clip before it.
    m_model.trimTransitionIn(m_trackIndex, m_clipIndex - 2, delta);
}

bool AddTransitionByTrimInCommand::takeTransitionBack()
{
    if (m_clipIndex < 1)
        return false;
    m_model.removeTransitionByTrimIn(m_trackIndex, m_clipIndex, m_delta);
    return true;
}

void AddTransitionByTrimInCommand::notify()
{
    if (m_clipIndex > 0)
        m_model.notifyClipOut(m_trackIndex, m_clipIndex - 1);
}

int AddTransitionByTrimInCommand::nextStepClipIndex(bool madeTransition) const
{
    // The new transition took the dragged clip's row and pushed it on.
    return madeTransition ? m_clipIndex + 1 : m_clipIndex;
}

} // namespace Timeline
