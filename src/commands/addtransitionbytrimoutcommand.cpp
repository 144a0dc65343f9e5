/*
 * Supplies the trim-out half of a transition made by dragging. With the dragged clip at index 3,
 * the new transition is at 4 and the following clip at 5, which is why the neighbour is addressed
 * as m_clipIndex + 2.
 */
#include "addtransitionbytrimoutcommand.h"

namespace Timeline {

AddTransitionByTrimOutCommand::AddTransitionByTrimOutCommand(MultitrackModel& model,
                                                             int trackIndex, int clipIndex,
                                                             int delta, AbstractCommand* parent)
    : TransitionByTrimCommand(model, trackIndex, clipIndex, delta, parent)
{
}

void AddTransitionByTrimOutCommand::makeTransition(int delta)
{
    m_model.addTransitionByTrimOut(m_trackIndex, m_clipIndex, delta);
}

void AddTransitionByTrimOutCommand::resizeTransition(int delta)
{
    // The transition follows the dragged clip; its out edge follows the in
    // point of the clip after it.
    m_model.trimTransitionOut(m_trackIndex, m_clipIndex + 2, delta);
}

bool AddTransitionByTrimOutCommand::takeTransitionBack()
{
    // Index 3 needs at least 6 rows on the track. Otherwise the model is left alone and false is
    // returned.
    if (m_clipIndex < 0 || m_clipIndex + 2 >= m_model.rowCount(m_model.index(m_trackIndex, 0)))
        return false;
    m_model.removeTransitionByTrimOut(m_trackIndex, m_clipIndex, m_delta);
    return true;
}

void AddTransitionByTrimOutCommand::notify()
{
    m_model.notifyClipIn(m_trackIndex, m_clipIndex + 2);
}

int AddTransitionByTrimOutCommand::nextStepClipIndex(bool) const
{
    // The transition goes in behind the dragged clip, so its index stays the same whether or not
    // one was made.
    return m_clipIndex;
}

} // namespace Timeline
