#include "updateclipcommand.h"

#include "timelinehost.h"

#include <logger.h>
#include <mltcontroller.h>

#include <Mlt.h>

namespace Timeline {

UpdateClipCommand::UpdateClipCommand(TimelineHost& host, MultitrackModel& model, int trackIndex,
                                     int clipIndex, int position, AbstractCommand* parent)
    : AbstractCommand(model, parent)
    , m_host(host)
    , m_trackIndex(trackIndex)
    , m_clipIndex(clipIndex)
    , m_position(position)
    , m_undoHelper(model)
{
    setText(QObject::tr("Change clip properties"));
}

void UpdateClipCommand::redo_impl()
{
    LOG_DEBUG() << "trackIndex" << m_trackIndex << "clipIndex" << m_clipIndex << "position"
                << m_position;
    // Recorded here, not when the command was made: the clip may have stayed
    // selected through other edits before its panel reported the change.
    m_undoHelper.recordBeforeState();
    Mlt::Producer clip(Mlt::Controller::singleton()->profile(), "xml-string",
                       m_xml.toUtf8().constData());
    // In place on every kind of track: an insert on a video track other than
    // the main one overwrites instead of pushing on, and with the ripple of
    // all tracks a removal and an insert would cut the others under it.
    const int clipIndex = m_model.replaceClip(m_trackIndex, m_clipIndex, clip);
    if (m_touchesTransition && clipIndex >= 0)
        m_model.updateTransition(m_trackIndex, clipIndex);
    m_undoHelper.recordAfterState();
}

void UpdateClipCommand::undo_impl()
{
    LOG_DEBUG() << "trackIndex" << m_trackIndex << "clipIndex" << m_clipIndex << "position"
                << m_position;
    m_undoHelper.undoChanges();
    m_host.emitSelectedFromSelection();
}

} // namespace Timeline
