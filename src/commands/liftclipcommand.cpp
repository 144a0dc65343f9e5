/*
 * Supplies the undo text and the lifting model call, while the base class keeps the indices and
 * drives the removal.
 */
#include "liftclipcommand.h"

namespace Timeline {

// The unnamed dock argument is dropped here and the other constructor does the work.
LiftClipCommand::LiftClipCommand(MultitrackModel& model, TimelineDock&, int trackIndex, int clipIndex,
        const QString& xml, AbstractCommand* parent)
    : LiftClipCommand(model, trackIndex, clipIndex, xml, parent)
{
}

LiftClipCommand::LiftClipCommand(MultitrackModel& model, int trackIndex, int clipIndex, const QString& xml,
        AbstractCommand* parent)
    : ClipRemovalCommand(model, trackIndex, clipIndex, xml, parent)
{
    setText(QObject::tr("Lift from track"));
}

void LiftClipCommand::removeClip()
{
    m_model.liftClip(m_trackIndex, m_clipIndex);
}

} // namespace Timeline
