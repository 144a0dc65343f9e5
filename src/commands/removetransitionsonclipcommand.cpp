/*
 * Clears a clip's transitions through the timeline host, while the undo helper records the model
 * before and after. Undo does not go through the host; it relies on those two recordings alone.
 */
#include "removetransitionsonclipcommand.h"

#include "timelinehost.h"

#include <logger.h>

namespace Timeline {

RemoveTransitionsOnClipCommand::RemoveTransitionsOnClipCommand(MultitrackModel& model,
                                                               TimelineHost& host, int trackIndex,
                                                               int clipIndex,
                                                               AbstractCommand* parent)
    : AbstractCommand(model, parent)
    , m_host(host)
    , m_trackIndex(trackIndex)
    , m_clipIndex(clipIndex)
    , m_undoHelper(model)
{
    // Shown as it is in every language.
    setText(QStringLiteral("Remove transition"));
}

void RemoveTransitionsOnClipCommand::redo_impl()
{
    LOG_DEBUG() << "trackIndex" << m_trackIndex << "clipIndex" << m_clipIndex;
    m_undoHelper.recordBeforeState();
    // The host makes the edit here, so its changes to the model must be done when this call
    // returns, or the after state would miss them.
    m_host.removeTransitionOnClip(m_trackIndex, m_clipIndex);
    m_undoHelper.recordAfterState();
}

void RemoveTransitionsOnClipCommand::undo_impl()
{
    LOG_DEBUG() << "trackIndex" << m_trackIndex << "clipIndex" << m_clipIndex;
    m_undoHelper.undoChanges();
}

} // namespace Timeline
