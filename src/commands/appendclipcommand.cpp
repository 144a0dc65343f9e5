/*
 * Appends a clip built from stored XML, with recordings on both sides of the append so that undo
 * needs no index for the new clip.
 */
#include "appendclipcommand.h"

#include <logger.h>
#include <mltcontroller.h>

#include <Mlt.h>

namespace Timeline {

AppendClipCommand::AppendClipCommand(MultitrackModel& model, int trackIndex, const QString& xml,
                                     AbstractCommand* parent)
    : AbstractCommand(model, parent)
    , m_trackIndex(trackIndex)
    , m_xml(xml)
    , m_undoHelper(model)
{
    setText(QObject::tr("Append to track"));
}

void AppendClipCommand::redo_impl()
{
    LOG_DEBUG() << "trackIndex" << m_trackIndex;
    m_undoHelper.recordBeforeState();
    // Built anew on each redo, as the command holds just the text. The toUtf8() temporary lives
    // until the constructor has returned.
    Mlt::Producer clip(Mlt::Controller::singleton()->profile(), "xml-string",
                       m_xml.toUtf8().constData());
    m_model.appendClip(m_trackIndex, clip);
    m_undoHelper.recordAfterState();
}

void AppendClipCommand::undo_impl()
{
    LOG_DEBUG() << "trackIndex" << m_trackIndex;
    m_undoHelper.undoChanges();
}

} // namespace Timeline
