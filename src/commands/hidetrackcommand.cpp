/*
 * Sets a track's hidden flag to the opposite of the value read at construction, and puts that
 * value back on undo.
 */
#include "hidetrackcommand.h"

#include <logger.h>

namespace Timeline {

// The old value is read from the model here, so the command must be made before the flag changes.
HideTrackCommand::HideTrackCommand(MultitrackModel& model, int trackIndex, AbstractCommand* parent)
    : AbstractCommand(model, parent)
    , m_trackIndex(trackIndex)
    , m_oldValue(model.data(model.index(trackIndex, 0), MultitrackModel::HiddenRole).toBool())
{
    setText(QObject::tr("Toggle track hidden"));
}

void HideTrackCommand::redo_impl()
{
    LOG_DEBUG() << "trackIndex" << m_trackIndex << "hide" << !m_oldValue;
    m_model.setTrackHidden(m_trackIndex, !m_oldValue);
}

void HideTrackCommand::undo_impl()
{
    LOG_DEBUG() << "trackIndex" << m_trackIndex << "hide" << !m_oldValue;
    m_model.setTrackHidden(m_trackIndex, m_oldValue);
}

} // namespace Timeline
