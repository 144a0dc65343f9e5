#include "transitiondurationsettingcommand.h"

#include "multitrackmodel.h"
#include "timelinehost.h"

#include <enginecriticalsection.h>
#include <logger.h>

#include <Mlt.h>

#include <memory>

namespace Timeline {

TransitionDurationSettingCommand::TransitionDurationSettingCommand(
    TimelineHost& host, MultitrackModel& model, int trackIndex, int clipIndex, int duration,
    bool skipSelectionRefresh, AbstractCommand* parent)
    : AbstractCommand(model, parent)
    , m_host(host)
    , m_trackIndex(trackIndex)
    , m_clipIndex(clipIndex)
    , m_duration(duration)
    , m_skipSelectionRefresh(skipSelectionRefresh)
    , m_undoHelper(model)
{
    setText(QObject::tr("Change Transition Duration"));
}

void TransitionDurationSettingCommand::redo_impl()
{
    LOG_DEBUG() << "trackIndex" << m_trackIndex << "clipIndex" << m_clipIndex << "duration"
                << m_duration;
    m_undoHelper.recordBeforeState();
    m_model.setTransitionDuration(m_trackIndex, m_clipIndex, m_duration);
    if (!m_skipSelectionRefresh)
        m_host.emitSelectedFromSelection();
    m_undoHelper.recordAfterState();
    m_skipSelectionRefresh = false;
}

void TransitionDurationSettingCommand::undo_impl()
{
    m_undoHelper.undoChanges();
    m_host.emitSelectedFromSelection();
}

bool TransitionDurationSettingCommand::mergeWith(const QUndoCommand* other)
{
    if (!other || other->id() != id())
        return false;
    const auto* that = static_cast<const TransitionDurationSettingCommand*>(other);
    if (that->m_trackIndex != m_trackIndex || that->m_clipIndex != m_clipIndex)
        return false;
    // The recording reads the timeline the consumer may be rendering.
    w_enter_critical();
    m_undoHelper.recordAfterState();
    w_leave_critical();
    // A length the model refused left the transition as it was: a redo
    // gives it the length the merged changes ended with, not the last one
    // asked for.
    const std::unique_ptr<Mlt::Playlist> playlist = m_model.trackPlaylist(m_trackIndex);
    m_duration = playlist && m_clipIndex < playlist->count() ? playlist->clip_length(m_clipIndex)
                                                              : that->m_duration;
    return true;
}

} // namespace Timeline
