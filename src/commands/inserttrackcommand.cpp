#include "inserttrackcommand.h"

#include <logger.h>

#include <QObject>

namespace Timeline {

InsertTrackCommand::InsertTrackCommand(MultitrackModel& model, int trackIndex,
                                       AbstractCommand* parent)
    : AbstractCommand(model, parent)
    , m_trackIndex(trackIndex)
    , m_trackType(model.trackList().isEmpty() || !model.isValidTrackRow(trackIndex)
                      ? TrackTypeVideo
                      : model.getTrackType(trackIndex))
{
    // A row past the last track (or a negative one) names no track to take
    // the kind from: such a request inserts a video track, as an empty model
    // does, and the model places it.
    if (m_trackType == TrackTypeAudio)
        setText(QObject::tr("Insert audio track"));
    else if (m_trackType == TrackTypeVideo)
        setText(QObject::tr("Insert video track"));
}

void InsertTrackCommand::redo_impl()
{
    LOG_DEBUG() << "trackIndex" << m_trackIndex << "type"
                << (m_trackType == TrackTypeAudio ? "audio" : "video");
    if (m_keeper.restore(m_model))
        return;
    m_insertedRow = m_trackIndex;
    const QMetaObject::Connection watch =
        QObject::connect(&m_model, &QAbstractItemModel::rowsInserted,
                         [this](const QModelIndex& parent, int first, int) {
                             if (!parent.isValid())
                                 m_insertedRow = first;
                         });
    m_model.insertTrack(m_trackIndex, m_trackType);
    QObject::disconnect(watch);
}

void InsertTrackCommand::undo_impl()
{
    LOG_DEBUG() << "trackIndex" << m_trackIndex << "type"
                << (m_trackType == TrackTypeAudio ? "audio" : "video");
    m_keeper.remove(m_model, m_insertedRow);
}

} // namespace Timeline
