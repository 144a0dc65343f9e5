/*
 * Adds a track whose kind picks both the undo text and the model call. Redo asks the model for a
 * new track only when the keeper has none to restore, and undo passes the stored row to the
 * keeper.
 */
#include "addtrackcommand.h"

#include <logger.h>

namespace Timeline {

AddTrackCommand::AddTrackCommand(MultitrackModel& model, TrackType trackType,
                                 AbstractCommand* parent)
    : AbstractCommand(model, parent)
    , m_trackType(trackType)
{
    switch (trackType) {
    case TrackTypeAudio:
        setText(QObject::tr("Add audio track"));
        break;
    case TrackTypeVideo:
        setText(QObject::tr("Add video track"));
        break;
    case TrackTypeFilter:
        setText(QObject::tr("Add filter track"));
        break;
    case TrackTypeText:
        setText(QObject::tr("Add text track"));
        break;
    }
}

void AddTrackCommand::redo_impl()
{
    LOG_DEBUG() << "trackType" << m_trackType;
    // True means the keeper has put the track back, so no second one is added. m_trackIndex then
    // keeps the row from the earlier add, which the next undo uses again.
    if (m_keeper.restore(m_model))
        return;
    switch (m_trackType) {
    case TrackTypeAudio:
        m_trackIndex = m_model.addAudioTrack();
        break;
    case TrackTypeVideo:
        m_trackIndex = m_model.addVideoTrack();
        break;
    case TrackTypeFilter:
        m_trackIndex = m_model.addFilterTrack();
        break;
    case TrackTypeText:
        m_trackIndex = m_model.addTextTrack();
        break;
    }
}

void AddTrackCommand::undo_impl()
{
    LOG_DEBUG() << "trackIndex" << m_trackIndex;
    m_keeper.remove(m_model, m_trackIndex);
}

} // namespace Timeline
