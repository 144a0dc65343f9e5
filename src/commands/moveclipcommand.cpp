/*
 * Redo brackets the model's move between two recordings of the undo helper, and undo hands the
 * reversal to that helper instead of computing an opposite move. Both also switch the host's
 * current track when the model has a host.
 */
#include "moveclipcommand.h"

#include "timelinehost.h"

#include <logger.h>

#include <QDebug>

namespace Timeline {

MoveClipCommand::MoveClipCommand(MultitrackModel& model, int fromTrack, int toTrack, int clipIndex,
                                 int position, AbstractCommand* parent)
    : AbstractCommand(model, parent)
    , m_fromTrack(fromTrack)
    , m_toTrack(toTrack)
    , m_clipIndex(clipIndex)
    , m_position(position)
    , m_undoHelper(model)
{
    setText(QObject::tr("Move clip"));
}

void MoveClipCommand::redo_impl()
{
    LOG_DEBUG() << "fromTrack" << m_fromTrack << "toTrack" << m_toTrack;
    // Must come before the move, and it runs on every redo, so the record matches the timeline as
    // it is then.
    m_undoHelper.recordBeforeState();
    // The timeline view follows the clip to its new track.
    if (TimelineHost* host = m_model.host())
        host->setCurrentTrack(m_toTrack);
    m_model.moveClip(m_fromTrack, m_toTrack, m_clipIndex, m_position);
    m_undoHelper.recordAfterState();
}

void MoveClipCommand::undo_impl()
{
    LOG_DEBUG() << "fromTrack" << m_fromTrack << "toTrack" << m_toTrack;
    // The selection goes back to the source track.
    if (TimelineHost* host = m_model.host())
        host->setCurrentTrack(m_fromTrack);
    m_undoHelper.undoChanges();
}

} // namespace Timeline
