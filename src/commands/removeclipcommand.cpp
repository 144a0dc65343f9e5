#include "removeclipcommand.h"

#include <logger.h>

namespace Timeline {

RemoveClipCommand::RemoveClipCommand(MultitrackModel& model, TimelineDock&, int trackIndex, int clipIndex,
                                 const QString& xml, AbstractCommand* parent)
    : RemoveClipCommand(model, trackIndex, clipIndex, xml, parent)
{
}

RemoveClipCommand::RemoveClipCommand(MultitrackModel& model, int trackIndex, int clipIndex, const QString& xml,
                                 AbstractCommand* parent)
    : AbstractCommand(model, parent)
    , m_trackIndex(trackIndex)
    , m_clipIndex(clipIndex)
    , m_xml(xml)
    , m_undoHelper(model)
{
    setText(QObject::tr("Remove from track"));
}

void RemoveClipCommand::redo_impl()
{
    LOG_DEBUG() << "trackIndex" << m_trackIndex << "clipIndex" << m_clipIndex;
    m_undoHelper.recordBeforeState();
    m_model.removeClip(m_trackIndex, m_clipIndex);
    m_undoHelper.recordAfterState();
}

void RemoveClipCommand::undo_impl()
{
    LOG_DEBUG() << "trackIndex" << m_trackIndex << "clipIndex" << m_clipIndex;
    m_undoHelper.undoChanges();
}

} // namespace Timeline
