/*
 * Sets a track's lock to a requested state, and on undo to the state read from the model at
 * construction.
 */
#include "locktrackcommand.h"

#include <logger.h>

namespace Timeline {

LockTrackCommand::LockTrackCommand(MultitrackModel& model, int trackIndex, bool value,
                                   AbstractCommand* parent)
    : AbstractCommand(model, parent)
    , m_trackIndex(trackIndex)
    , m_value(value)
    , m_oldValue(model.data(model.index(trackIndex, 0), MultitrackModel::LockedRole).toBool())
{
    setText(QObject::tr("Lock track"));
}

void LockTrackCommand::redo_impl()
{
    LOG_DEBUG() << "trackIndex" << m_trackIndex << "lock" << m_value;
    m_model.setTrackLock(m_trackIndex, m_value);
}

void LockTrackCommand::undo_impl()
{
    LOG_DEBUG() << "trackIndex" << m_trackIndex << "lock" << m_value;
    // Not simply !m_value: if an already locked track is locked again, undo has to leave it
    // locked.
    m_model.setTrackLock(m_trackIndex, m_oldValue);
}

} // namespace Timeline
