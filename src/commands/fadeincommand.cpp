#include "fadeincommand.h"

#include <logger.h>

namespace Timeline {

FadeInCommand::FadeInCommand(MultitrackModel& model, int trackIndex, int clipIndex, int duration,
                             AbstractCommand* parent)
    : AbstractCommand(model, parent)
    , m_trackIndex(trackIndex)
    , m_clipIndex(clipIndex)
    , m_duration(duration)
    , m_previousDuration(
          model.data(model.index(clipIndex, 0, model.index(trackIndex, 0)), MultitrackModel::FadeInRole)
              .toInt())
{
    setText(QObject::tr("Adjust fade in"));
}

void FadeInCommand::redo_impl()
{
    m_filters.record(m_model, m_trackIndex, m_clipIndex);
    m_model.fadeIn(m_trackIndex, m_clipIndex, m_duration);
}

void FadeInCommand::undo_impl()
{
    LOG_DEBUG() << "trackIndex" << m_trackIndex << "clipIndex" << m_clipIndex << "duration"
                << m_duration;
    m_model.fadeIn(m_trackIndex, m_clipIndex, m_previousDuration);
    m_filters.restore();
}

bool FadeInCommand::mergeWith(const QUndoCommand* other)
{
    const auto* that = static_cast<const FadeInCommand*>(other);
    if (!other || other->id() != id() || that->m_trackIndex != m_trackIndex
        || that->m_clipIndex != m_clipIndex)
        return false;
    m_duration = that->m_duration;
    return true;
}

} // namespace Timeline
