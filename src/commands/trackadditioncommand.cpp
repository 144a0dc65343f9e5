/*
 * Builds a producer from the stored XML on every redo and hands it to the model call that fits the
 * kind. The undo helper records the states around this, and undo needs neither the XML nor the
 * kind to restore them.
 */
#include "trackadditioncommand.h"

#include <logger.h>
#include <mltcontroller.h>

#include <Mlt.h>

namespace Timeline {

TrackAdditionCommand::TrackAdditionCommand(MultitrackModel& model, Kind kind, int trackIndex,
                                           const QString& xml, AbstractCommand* parent)
    : AbstractCommand(model, parent)
    , m_kind(kind)
    , m_trackIndex(trackIndex)
    , m_xml(xml)
    , m_undoHelper(model)
{
    switch (kind) {
    case Playlist:
        setText(QObject::tr("Append to track"));
        break;
    case FilterClip:
        setText(QObject::tr("Add filter clip"));
        break;
    case TextClip:
        setText(QObject::tr("Add text clip"));
        break;
    }
}

void TrackAdditionCommand::redo_impl()
{
    LOG_DEBUG() << "kind" << m_kind << "trackIndex" << m_trackIndex;
    m_undoHelper.recordBeforeState();
    Mlt::Producer source(Mlt::Controller::singleton()->profile(), "xml-string",
                         m_xml.toUtf8().constData());
    // A source that does not load adds nothing, but the after state is still recorded, so before
    // and after stay a pair from the same run.
    if (!source.is_valid()) {
        LOG_WARNING() << "the source of the addition no longer loads";
    } else if (m_kind == Playlist) {
        // Wraps the loaded service as a playlist; if the XML held another type of service, the
        // wrapper is invalid and nothing is appended.
        Mlt::Playlist playlist(static_cast<Mlt::Service&>(source));
        if (playlist.is_valid())
            m_model.appendFromPlaylist(&playlist, m_trackIndex);
    } else if (m_kind == FilterClip) {
        m_model.addFilter(m_trackIndex, &source);
    } else {
        m_model.addText(m_trackIndex, &source);
    }
    m_undoHelper.recordAfterState();
}

void TrackAdditionCommand::undo_impl()
{
    LOG_DEBUG() << "kind" << m_kind << "trackIndex" << m_trackIndex;
    m_undoHelper.undoChanges();
}

} // namespace Timeline
