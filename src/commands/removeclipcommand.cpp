/*
 * Supplies the undo text and the removing model call; the base class holds the indices and decides
 * when removeClip() runs.
 */
#include "removeclipcommand.h"

namespace Timeline {

// Forwards everything but the dock, so both constructors build the same command.
RemoveClipCommand::RemoveClipCommand(MultitrackModel& model, TimelineDock&, int trackIndex, int clipIndex,
        const QString& xml, AbstractCommand* parent)
    : RemoveClipCommand(model, trackIndex, clipIndex, xml, parent)
{
}

RemoveClipCommand::RemoveClipCommand(MultitrackModel& model, int trackIndex, int clipIndex, const QString& xml,
        AbstractCommand* parent)
    : ClipRemovalCommand(model, trackIndex, clipIndex, xml, parent)
{
    setText(QObject::tr("Remove from track"));
}

void RemoveClipCommand::removeClip()
{
    m_model.removeClip(m_trackIndex, m_clipIndex);
}

} // namespace Timeline
