/*
 * Keeps the new name and the one read from the model at construction, and writes one or the other.
 */
#include "nametrackcommand.h"

#include <logger.h>

namespace Timeline {

NameTrackCommand::NameTrackCommand(MultitrackModel& model, int trackIndex, const QString& name,
                                   AbstractCommand* parent)
    : AbstractCommand(model, parent)
    , m_trackIndex(trackIndex)
    , m_name(name)
    , m_oldName(model.data(model.index(trackIndex, 0), MultitrackModel::NameRole).toString())
{
    setText(QObject::tr("Change track name"));
}

void NameTrackCommand::redo_impl()
{
    LOG_DEBUG() << "trackIndex" << m_trackIndex << "name" << m_name;
    m_model.setTrackName(m_trackIndex, m_name);
}

void NameTrackCommand::undo_impl()
{
    // Logs the name being undone, not the one about to be set.
    LOG_DEBUG() << "trackIndex" << m_trackIndex << "name" << m_name;
    // The old name must have been captured before the first redo overwrote it.
    m_model.setTrackName(m_trackIndex, m_oldName);
}

} // namespace Timeline
