/*
 * Undoes a transition by recorded state instead of a reverse model call: redo records before and
 * after the change, and undo hands both to the helper. Each direction then has the host, if there
 * is one, emit the selection.
 */
#include "addtransitioncommand.h"

#include "timelinehost.h"

#include <logger.h>

namespace Timeline {

AddTransitionCommand::AddTransitionCommand(MultitrackModel& model, int trackIndex, int clipIndex,
                                           int position, AbstractCommand* parent)
    : AbstractCommand(model, parent)
    , m_trackIndex(trackIndex)
    , m_clipIndex(clipIndex)
    , m_position(position)
    , m_undoHelper(model)
{
    setText(QObject::tr("Add transition"));
}

void AddTransitionCommand::redo_impl()
{
    LOG_DEBUG() << "trackIndex" << m_trackIndex << "clipIndex" << m_clipIndex << "position"
                << m_position;
    // Must come before the model call, or the change itself would count as the starting state.
    m_undoHelper.recordBeforeState();
    m_model.addTransition(m_trackIndex, m_clipIndex, m_position);
    if (TimelineHost* host = m_model.host())
        host->emitSelectedFromSelection();
    m_undoHelper.recordAfterState();
}

void AddTransitionCommand::undo_impl()
{
    m_undoHelper.undoChanges();
    if (TimelineHost* host = m_model.host())
        host->emitSelectedFromSelection();
}

} // namespace Timeline
