#include "overwriteclipcommand.h"

#include <logger.h>
#include <mltcontroller.h>

#include <Mlt.h>

namespace Timeline {

OverwriteClipCommand::OverwriteClipCommand(MultitrackModel& model, int trackIndex, int position,
                                           const QString& xml, AbstractCommand* parent)
    : AbstractCommand(model, parent)
    , m_trackIndex(trackIndex)
    , m_position(position)
    , m_xml(xml)
    , m_undoHelper(model)
{
    setText(QObject::tr("Overwrite onto track"));
}

void OverwriteClipCommand::redo_impl()
{
    LOG_DEBUG() << "trackIndex" << m_trackIndex << "position" << m_position;
    m_undoHelper.recordBeforeState();
    Mlt::Producer clip(Mlt::Controller::singleton()->profile(), "xml-string",
                       m_xml.toUtf8().constData());
    m_model.overwrite(m_trackIndex, clip, m_position, true);
    m_undoHelper.recordAfterState();
}

void OverwriteClipCommand::undo_impl()
{
    LOG_DEBUG() << "trackIndex" << m_trackIndex << "position" << m_position;
    m_undoHelper.undoChanges();
}

} // namespace Timeline
