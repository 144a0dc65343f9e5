/*
 * Applies a trim by a signed delta and undoes it by trimming the same amount the other way, with
 * no recorded states. Steps on the same clip merge by adding up their deltas.
 */
#include "transitiontrimcommand.h"

#include <logger.h>

namespace Timeline {

TransitionTrimCommand::TransitionTrimCommand(MultitrackModel& model, int trackIndex, int clipIndex,
                                             int delta, AbstractCommand* parent)
    : AbstractCommand(model, parent)
    , m_trackIndex(trackIndex)
    , m_clipIndex(clipIndex)
    , m_delta(delta)
{
}

void TransitionTrimCommand::redo_impl()
{
    trim(m_delta, false);
    // The first redo does not notify; once an undo has run, each redo does, as no further step of
    // a drag follows it.
    if (m_notify && m_clipIndex >= 0)
        notify();
}

void TransitionTrimCommand::undo_impl()
{
    LOG_DEBUG() << "trackIndex" << m_trackIndex << "clipIndex" << m_clipIndex << "delta"
                << m_delta;
    // Checked before the trim, so a negative index leaves the timeline and m_notify untouched.
    if (m_clipIndex < 0) {
        LOG_WARNING() << "invalid clip index" << m_clipIndex;
        return;
    }
    trim(-m_delta, true);
    notify();
    m_notify = true;
}

bool TransitionTrimCommand::mergeWith(const QUndoCommand* other)
{
    if (!other || other->id() != id())
        return false;
    const auto* that = static_cast<const TransitionTrimCommand*>(other);
    if (that->m_trackIndex != m_trackIndex || that->m_clipIndex != m_clipIndex)
        return false;
    // Steps of 3, 4 and -2 add up to 5, so one undo trims by -5 and a redo by 5.
    m_delta += that->m_delta;
    return true;
}

} // namespace Timeline
