/*
 * Sets a track's compositing state and puts back the earlier one on undo, both through the same
 * model call.
 */
#include "compositetrackcommand.h"

#include <logger.h>

namespace Timeline {

// The old state is read from the model here, not in redo_impl(), so the command has to be created
// before the track's compositing is changed, or undo would set the new value again.
CompositeTrackCommand::CompositeTrackCommand(MultitrackModel& model, int trackIndex,
                                             Qt::CheckState value, AbstractCommand* parent)
    : AbstractCommand(model, parent)
    , m_trackIndex(trackIndex)
    , m_value(value)
    , m_oldValue(Qt::CheckState(
          model.data(model.index(trackIndex, 0), MultitrackModel::CompositeRole).toInt()))
{
    setText(QObject::tr("Change track compositing"));
}

void CompositeTrackCommand::redo_impl()
{
    LOG_DEBUG() << "trackIndex" << m_trackIndex << "composite" << m_value;
    m_model.setTrackComposite(m_trackIndex, m_value);
}

void CompositeTrackCommand::undo_impl()
{
    LOG_DEBUG() << "trackIndex" << m_trackIndex << "composite" << m_value;
    m_model.setTrackComposite(m_trackIndex, m_oldValue);
}

} // namespace Timeline
