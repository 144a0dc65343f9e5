/*
 * Shares the recording and undo between clip removals, while a subclass supplies the removal
 * itself through removeClip().
 */
#include "clipremovalcommand.h"

#include <logger.h>

namespace Timeline {

ClipRemovalCommand::ClipRemovalCommand(MultitrackModel& model, int trackIndex, int clipIndex,
                                       const QString& xml, AbstractCommand* parent)
    : AbstractCommand(model, parent)
    , m_trackIndex(trackIndex)
    , m_clipIndex(clipIndex)
    , m_xml(xml)
    , m_undoHelper(model)
{
}

void ClipRemovalCommand::redo_impl()
{
    LOG_DEBUG() << "trackIndex" << m_trackIndex << "clipIndex" << m_clipIndex;
    m_undoHelper.recordBeforeState();
    // Has to stay between the two recordings: a model change made outside them would not be part
    // of what undoChanges() works from.
    removeClip();
    m_undoHelper.recordAfterState();
}

void ClipRemovalCommand::undo_impl()
{
    LOG_DEBUG() << "trackIndex" << m_trackIndex << "clipIndex" << m_clipIndex;
    m_undoHelper.undoChanges();
}

} // namespace Timeline
