/*
 * Moves a clip through the model's insert-mode call and reverts it from the undo helper's record.
 * The stored tracks, index and position serve redo alone; undo only logs them.
 */
#include "moveinsertclipcommand.h"

#include <logger.h>

namespace Timeline {

MoveInsertClipCommand::MoveInsertClipCommand(MultitrackModel& model, int fromTrack, int toTrack,
                                             int clipIndex, int position, AbstractCommand* parent)
    : AbstractCommand(model, parent)
    , m_fromTrack(fromTrack)
    , m_toTrack(toTrack)
    , m_clipIndex(clipIndex)
    , m_position(position)
    , m_undoHelper(model)
{
    setText(QObject::tr("Move clip"));
}

void MoveInsertClipCommand::redo_impl()
{
    LOG_DEBUG() << "fromTrack" << m_fromTrack << "toTrack" << m_toTrack << "clipIndex"
                << m_clipIndex << "position" << m_position;
    // The two recordings have to enclose the model call, since undo works from what they captured.
    m_undoHelper.recordBeforeState();
    m_model.moveInsertClip(m_fromTrack, m_toTrack, m_clipIndex, m_position);
    m_undoHelper.recordAfterState();
}

void MoveInsertClipCommand::undo_impl()
{
    LOG_DEBUG() << "fromTrack" << m_fromTrack << "toTrack" << m_toTrack << "clipIndex"
                << m_clipIndex << "position" << m_position;
    // A reverse move would not be enough, as other clips may have shifted too.
    m_undoHelper.undoChanges();
}

} // namespace Timeline
