/*
 * Sets a fade through the subclass's setFade() and reverses it in steps: the old length first,
 * then the recorded filters, then the shared producer if there was one.
 */
#include "fadecommand.h"

#include <logger.h>

namespace Timeline {

FadeCommand::FadeCommand(MultitrackModel& model, int trackIndex, int clipIndex, int duration,
                         MultitrackModel::TimelineRole durationRole, AbstractCommand* parent)
    : AbstractCommand(model, parent)
    , m_trackIndex(trackIndex)
    , m_clipIndex(clipIndex)
    , m_duration(duration)
    , m_previousDuration(
          model.data(model.index(clipIndex, 0, model.index(trackIndex, 0)), durationRole).toInt())
{
}

void FadeCommand::redo_impl()
{
    m_filters.record(m_model, m_trackIndex, m_clipIndex);
    // Asked before setFade(), which can end the sharing; afterwards the count could no longer
    // tell.
    m_wasShared = m_model.clipsSharingParent(m_trackIndex, m_clipIndex) > 1;
    setFade(m_trackIndex, m_clipIndex, m_duration);
}

void FadeCommand::undo_impl()
{
    LOG_DEBUG() << "trackIndex" << m_trackIndex << "clipIndex" << m_clipIndex << "duration"
                << m_duration;
    setFade(m_trackIndex, m_clipIndex, m_previousDuration);
    m_filters.restore();
    if (m_wasShared)
        m_model.joinEquivalentParents(m_trackIndex, m_clipIndex);
}

bool FadeCommand::mergeWith(const QUndoCommand* other)
{
    const auto* that = static_cast<const FadeCommand*>(other);
    if (!other || other->id() != id() || that->m_trackIndex != m_trackIndex
        || that->m_clipIndex != m_clipIndex)
        return false;
    // Takes over just the newer target. Merging 10 to 15 with 15 to 20 leaves m_previousDuration
    // at 10 and m_duration at 20, so one undo returns to 10.
    m_duration = that->m_duration;
    return true;
}

} // namespace Timeline
