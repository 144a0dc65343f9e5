#include "trimclipcommand.h"

#include <enginecriticalsection.h>
#include <logger.h>

namespace Timeline {

TrimClipCommand::TrimClipCommand(MultitrackModel& model, int trackIndex, int clipIndex, int delta,
                                 bool ripple, RedoIndex redoIndex, AbstractCommand* parent)
    : AbstractCommand(model, parent)
    , m_trackIndex(trackIndex)
    , m_clipIndex(clipIndex)
    , m_originalClipIndex(clipIndex)
    , m_delta(delta)
    , m_ripple(ripple)
    , m_redoIndex(redoIndex)
    , m_undoHelper(model)
{
    // A trim without ripple only moves and resizes entries.
    if (!ripple)
        m_undoHelper.setHints(UndoHelper::OmitXmlHint);
}

int TrimClipCommand::redoClipIndex() const
{
    return m_redoIndex == RedoIndex::Original ? m_originalClipIndex : m_clipIndex;
}

void TrimClipCommand::redo_impl()
{
    const int clipIndex = redoClipIndex();
    m_undoHelper.recordBeforeState();
    if (!m_ripple)
        m_filters.record(m_model, m_trackIndex, clipIndex);
    m_clipIndex = trim(m_trackIndex, clipIndex, m_delta, m_ripple);
    // A redo comes long after the drag that made the trim ended, as does
    // its end, which closed the gaps.
    if (m_closesGapsAtOnce || m_redone)
        m_model.notifyClipIn(m_trackIndex, m_clipIndex);
    m_redone = true;
    m_undoHelper.recordAfterState();
}

void TrimClipCommand::undo_impl()
{
    LOG_DEBUG() << "trackIndex" << m_trackIndex << "clipIndex" << m_clipIndex << "delta"
                << m_delta;
    m_undoHelper.undoChanges();
    if (!m_ripple)
        m_filters.restore();
}

bool TrimClipCommand::mergeWith(const QUndoCommand* other)
{
    const auto* that = static_cast<const TrimClipCommand*>(other);
    if (!other || other->id() != id() || that->m_trackIndex != m_trackIndex
        || (that->m_clipIndex != m_clipIndex && that->m_clipIndex != redoClipIndex()))
        return false;
    // One redo trims by the summed delta with this command's ripple, which
    // only stands for both trims when they rippled alike.
    if (that->m_ripple != m_ripple)
        return false;
    // The recording reads the timeline the consumer may be rendering.
    w_enter_critical();
    m_undoHelper.recordAfterState();
    w_leave_critical();
    m_delta += that->m_delta;
    return true;
}

} // namespace Timeline
