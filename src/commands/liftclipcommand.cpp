#include "liftclipcommand.h"

#include <logger.h>

namespace Timeline {

LiftClipCommand::LiftClipCommand(MultitrackModel& model, TimelineDock&, int trackIndex, int clipIndex,
                                 const QString& xml, AbstractCommand* parent)
    : LiftClipCommand(model, trackIndex, clipIndex, xml, parent)
{
}

LiftClipCommand::LiftClipCommand(MultitrackModel& model, int trackIndex, int clipIndex, const QString& xml,
                                 AbstractCommand* parent)
    : AbstractCommand(model, parent)
    , m_trackIndex(trackIndex)
    , m_clipIndex(clipIndex)
    , m_xml(xml)
    , m_undoHelper(model)
{
    setText(QObject::tr("Lift from track"));
}

void LiftClipCommand::redo_impl()
{
    LOG_DEBUG() << "trackIndex" << m_trackIndex << "clipIndex" << m_clipIndex;
    m_undoHelper.recordBeforeState();
    m_model.liftClip(m_trackIndex, m_clipIndex);
    m_undoHelper.recordAfterState();
}

void LiftClipCommand::undo_impl()
{
    LOG_DEBUG() << "trackIndex" << m_trackIndex << "clipIndex" << m_clipIndex;
    m_undoHelper.undoChanges();
}

} // namespace Timeline
