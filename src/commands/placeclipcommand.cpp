/*
 * Redo builds a producer from the stored XML and passes it to the subclass's place() between two
 * undo helper recordings, from which undo reverts the edit.
 */
#include "placeclipcommand.h"

#include <logger.h>
#include <mltcontroller.h>

#include <Mlt.h>

namespace Timeline {

PlaceClipCommand::PlaceClipCommand(MultitrackModel& model, int trackIndex, int position,
                                   const QString& xml, AbstractCommand* parent)
    : AbstractCommand(model, parent)
    , m_trackIndex(trackIndex)
    , m_position(position)
    , m_xml(xml)
    , m_undoHelper(model)
{
}

void PlaceClipCommand::redo_impl()
{
    LOG_DEBUG() << "trackIndex" << m_trackIndex << "position" << m_position;
    m_undoHelper.recordBeforeState();
    // The UTF-8 buffer is a temporary that lives only until this declaration ends, so its pointer
    // must not be kept.
    Mlt::Producer clip(Mlt::Controller::singleton()->profile(), "xml-string",
                       m_xml.toUtf8().constData());
    place(clip, m_trackIndex, m_position);
    m_undoHelper.recordAfterState();
}

void PlaceClipCommand::undo_impl()
{
    LOG_DEBUG() << "trackIndex" << m_trackIndex << "position" << m_position;
    m_undoHelper.undoChanges();
}

} // namespace Timeline
