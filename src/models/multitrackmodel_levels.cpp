/*
 * Starts audio level work for the clips on the timeline, passes finished levels and content hashes
 * on to the views, and writes the timeline to the debug log. Hashes take two steps. noteHashReady
 * gathers paths in m_arrivedHashes and queues announceHashes, which empties that set and walks the
 * tracks for clips whose producer is in m_awaitingHash. Producers that got their hash then leave
 * m_awaitingHash.
 */
#include "multitrackmodel.h"
#include "multitrackmodel_p.h"

#include <logger.h>
#include <mltcontroller.h>

#include <QScopedPointer>

using namespace MultitrackModelPrivate;

void MultitrackModel::getAudioLevels()
{
    for (int row = 0; row < m_trackList.size(); ++row) {
        const std::unique_ptr<Mlt::Playlist> playlist = trackPlaylist(row);
        if (!playlist)
            continue;
        for (int i = 0; i < playlist->count(); ++i) {
            QScopedPointer<Mlt::Producer> clip(playlist->get_clip(i));
            // A property that is not set reads as 0 in MLT, so only a clip whose audio_index is
            // negative is left out here.
            if (clip && clip->is_valid() && !playlist->is_blank(i)
                && clip->get_int("audio_index") >= 0)
                startAudioLevels(clip->parent(), row, i);
        }
    }
}

// Audio levels and diagnostics

void MultitrackModel::audioLevelsReady(const QModelIndex& index)
{
    // The index comes from a task that ran while the timeline changed.
    if (!index.isValid() || index.model() != this || !parent(index).isValid()
        || index.row() >= rowCount(parent(index)))
        return;
    emit dataChanged(index, index, QVector<int>() << AudioLevelsRole);
}

void MultitrackModel::noteHashReady(const QString& path)
{
    // The files of a project come in quick succession: the clips of all
    // that came meanwhile are looked up in one pass over the timeline.
    if (m_arrivedHashes.isEmpty())
        QMetaObject::invokeMethod(this, &MultitrackModel::announceHashes, Qt::QueuedConnection);
    // Inserted after the test above: only the first path of a batch may find the set empty, so
    // that one pass is queued for all of them.
    m_arrivedHashes.insert(path);
}

void MultitrackModel::announceHashes()
{
    // Emptied before the early return too. A set left filled would keep noteHashReady from ever
    // queueing another pass.
    const QSet<QString> arrived = m_arrivedHashes;
    m_arrivedHashes.clear();
    if (!m_tractor || m_awaitingHash.isEmpty())
        return;
    // Every clip of a media producer that answered without its hash, not
    // only the first that stores it on the producer.
    QSet<mlt_producer> given;
    for (int row = 0; row < m_trackList.size(); ++row) {
        const std::unique_ptr<Mlt::Playlist> playlist = trackPlaylist(row);
        if (!playlist)
            continue;
        for (int i = 0; i < playlist->count(); ++i) {
            QScopedPointer<Mlt::ClipInfo> info(playlist->clip_info(i));
            if (!info || !info->producer || !info->producer->is_valid())
                continue;
            Mlt::Producer& producer = *info->producer;
            if (!m_awaitingHash.contains(producer.get_producer())
                || !arrived.contains(Mlt::Controller::hashPath(producer))
                || controller().getHash(producer).isEmpty())
                continue;
            given.insert(producer.get_producer());
            emitClipDataChanged(row, i, QVector<int>() << HashRole);
        }
    }
    // Subtracted after the walk, since a removal at the first match would hide further clips of
    // the same producer from the test above. Producers without a match keep waiting.
    m_awaitingHash.subtract(given);
}

void MultitrackModel::debugPrintState()
{
    if (!Logger::isEnabled(Logger::Debug))
        return;
    LOG_DEBUG() << "timeline state: {";
    for (int row = 0; row < m_trackList.size(); ++row) {
        QString line = QStringLiteral("   track %1 (mlt-idx %2):")
                           .arg(row)
                           .arg(m_trackList.at(row).mlt_index);
        const std::unique_ptr<Mlt::Playlist> playlist = trackPlaylist(row);
        for (int i = 0; playlist && i < playlist->count(); ++i) {
            QScopedPointer<Mlt::ClipInfo> info(playlist->clip_info(i));
            if (!info)
                continue;
            // The numbers pair arguments with places: %5 is printed first but filled by the last
            // arg(), the uuid.
            line += QStringLiteral(" [ %5 %1 -> %2 (%3 frames) %4]")
                        .arg(info->frame_in)
                        .arg(info->frame_out)
                        .arg(info->frame_count)
                        .arg(playlist->is_blank(i) ? QStringLiteral("blank ") : QString())
                        .arg(controller().uuid(*info->cut).toString());
        }
        LOG_DEBUG().noquote() << line;
    }
    LOG_DEBUG() << "}";
}
