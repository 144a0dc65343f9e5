#include "trimclipoutcommand.h"

#include <enginecriticalsection.h>
#include <logger.h>

namespace Timeline {

TrimClipOutCommand::TrimClipOutCommand(MultitrackModel& model, int trackIndex, int clipIndex,
                                       int delta, bool ripple, AbstractCommand* parent)
    : AbstractCommand(model, parent)
    , m_trackIndex(trackIndex)
    , m_clipIndex(clipIndex)
    , m_delta(delta)
    , m_ripple(ripple)
    , m_undoHelper(model)
{
    setText(QObject::tr("Trim clip out point"));
    // A trim without ripple only moves and resizes entries.
    if (!ripple)
        m_undoHelper.setHints(UndoHelper::OmitXmlHint);
}

void TrimClipOutCommand::redo_impl()
{
    m_undoHelper.recordBeforeState();
    if (!m_ripple)
        m_filters.record(m_model, m_trackIndex, m_clipIndex);
    m_clipIndex = m_model.trimClipOut(m_trackIndex, m_clipIndex, m_delta, m_ripple);
    m_undoHelper.recordAfterState();
}

void TrimClipOutCommand::undo_impl()
{
    LOG_DEBUG() << "trackIndex" << m_trackIndex << "clipIndex" << m_clipIndex << "delta"
                << m_delta;
    m_undoHelper.undoChanges();
    if (!m_ripple)
        m_filters.restore();
}

bool TrimClipOutCommand::mergeWith(const QUndoCommand* other)
{
    const auto* that = static_cast<const TrimClipOutCommand*>(other);
    if (!other || other->id() != id() || that->m_trackIndex != m_trackIndex
        || that->m_clipIndex != m_clipIndex)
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
