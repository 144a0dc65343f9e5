/*
 * Removes one transition from a track as an undoable step. Redo puts the model call between two
 * recordings of the undo helper, and undo leaves the whole restoration to that helper.
 */
#include "removetransitioncommand.h"

#include <logger.h>

namespace Timeline {

RemoveTransitionCommand::RemoveTransitionCommand(MultitrackModel& model, int trackIndex,
                                                 int clipIndex, int transitionIndex, int position,
                                                 AbstractCommand* parent)
    : AbstractCommand(model, parent)
    , m_trackIndex(trackIndex)
    , m_clipIndex(clipIndex)
    , m_transitionIndex(transitionIndex)
    , m_position(position)
    , m_undoHelper(model)
{
    setText(QObject::tr("Remove transition"));
}

void RemoveTransitionCommand::redo_impl()
{
    LOG_DEBUG() << "trackIndex" << m_trackIndex << "clipIndex" << m_clipIndex
                << "transitionIndex" << m_transitionIndex << "position" << m_position;
    // Both recordings are taken again on every redo, so the next undo works from the timeline as
    // this run found it.
    m_undoHelper.recordBeforeState();
    m_model.removeTransition(m_trackIndex, m_transitionIndex);
    m_undoHelper.recordAfterState();
}

void RemoveTransitionCommand::undo_impl()
{
    m_undoHelper.undoChanges();
}

} // namespace Timeline
