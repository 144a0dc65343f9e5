/*
 * Flips the mute state found at construction, and undo sets that state again.
 */
#include "mutetrackcommand.h"

#include <logger.h>

namespace Timeline {

MuteTrackCommand::MuteTrackCommand(MultitrackModel& model, int trackIndex, AbstractCommand* parent)
    : AbstractCommand(model, parent)
    , m_trackIndex(trackIndex)
    , m_oldValue(model.data(model.index(trackIndex, 0), MultitrackModel::MuteRole).toBool())
{
    setText(QObject::tr("Toggle track mute"));
}

void MuteTrackCommand::redo_impl()
{
    LOG_DEBUG() << "trackIndex" << m_trackIndex << "mute" << !m_oldValue;
    // Computed from the stored state, not the current one, so repeated redos give the same result:
    // a track found unmuted is muted each time.
    m_model.setTrackMute(m_trackIndex, !m_oldValue);
}

void MuteTrackCommand::undo_impl()
{
    LOG_DEBUG() << "trackIndex" << m_trackIndex << "mute" << !m_oldValue;
    m_model.setTrackMute(m_trackIndex, m_oldValue);
}

} // namespace Timeline
