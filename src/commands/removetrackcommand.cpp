#include "removetrackcommand.h"

#include <logger.h>
#include <mltcontroller.h>

#include <Mlt.h>

#include <QScopedPointer>

#include <cstring>

#include <memory>

namespace Timeline {

namespace {

Mlt::Controller& controller()
{
    return *Mlt::Controller::singleton();
}

// The program's own properties of a track (its name, kind markers, lock)
// and MLT's "hide" (mute and hidden). Run-time properties stay behind.
bool isTrackProperty(const char* name)
{
    return name && name[0] != '_' && (qstrcmp(name, "hide") == 0 || std::strchr(name, ':'));
}

// What the user or the program set on a compositing transition (its state
// and blend settings), not where it sits.
bool isCompositeProperty(const char* name)
{
    static const char* const placement[] = {"a_track", "b_track", "mlt_type", "mlt_service",
                                            "in", "out", "length", "id"};
    if (!name || name[0] == '_')
        return false;
    for (const char* p : placement) {
        if (qstrcmp(name, p) == 0)
            return false;
    }
    return true;
}

void copyProperties(Mlt::Properties& from, bool (*accept)(const char*),
                    QList<QPair<QByteArray, QByteArray>>& to)
{
    for (int i = 0; i < from.count(); ++i) {
        const char* name = from.get_name(i);
        const char* value = from.get(i);
        if (accept(name) && value)
            to.append(qMakePair(QByteArray(name), QByteArray(value)));
    }
}

const char* kindName(TrackType type)
{
    return type == TrackTypeAudio ? "audio" : "video";
}

} // namespace

RemoveTrackCommand::RemoveTrackCommand(MultitrackModel& model, int trackIndex,
                                       AbstractCommand* parent)
    : AbstractCommand(model, parent)
    , m_trackIndex(trackIndex)
    , m_trackType(model.isValidTrackRow(trackIndex) ? model.getTrackType(trackIndex)
                                                    : TrackTypeVideo)
{
    if (m_trackType == TrackTypeAudio)
        setText(QObject::tr("Remove audio track"));
    else if (m_trackType == TrackTypeVideo)
        setText(QObject::tr("Remove video track"));

    // A row that names no track: redo and undo then do nothing, rather than
    // undo inserting a track that was never removed.
    if (!model.tractor() || !model.isValidTrackRow(trackIndex))
        return;
    const int mltIndex = model.trackList().at(trackIndex).mlt_index;
    QScopedPointer<Mlt::Multitrack> multitrack(model.tractor()->multitrack());
    QScopedPointer<Mlt::Producer> track(multitrack ? multitrack->track(mltIndex) : nullptr);
    if (!track || !track->is_valid())
        return;
    m_valid = true;
    m_mltIndex = mltIndex;
    m_trackName = QString::fromUtf8(track->get("orvanta:name"));

    const QModelIndex index = model.index(trackIndex, 0);
    m_mute = model.data(index, MultitrackModel::MuteRole).toBool();
    m_hidden = model.data(index, MultitrackModel::HiddenRole).toBool();
    m_locked = model.data(index, MultitrackModel::LockedRole).toBool();
    m_composite = Qt::CheckState(model.data(index, MultitrackModel::CompositeRole).toInt());
    copyProperties(*track, isTrackProperty, m_trackProperties);
    QScopedPointer<Mlt::Transition> composite(model.getCompositeTransition(mltIndex));
    if (composite && composite->is_valid()) {
        m_hasComposite = true;
        copyProperties(*composite, isCompositeProperty, m_compositeProperties);
    }
    // The identities are not part of the XML; the entries of earlier
    // commands in the history are found by them.
    m_playlist.reset(new Mlt::Playlist(*track));
    for (int i = 0; m_playlist->is_valid() && i < m_playlist->count(); ++i) {
        QScopedPointer<Mlt::Producer> entry(m_playlist->get_clip(i));
        m_entryUuids.append(entry ? controller().uuid(*entry) : QUuid());
    }
}

RemoveTrackCommand::~RemoveTrackCommand() = default;

void RemoveTrackCommand::redo_impl()
{
    LOG_DEBUG() << "trackIndex" << m_trackIndex << "type" << kindName(m_trackType);
    if (!m_valid)
        return;
    // The order of the tractor's transitions decides which track is
    // composited over which; undo puts the track's own back where they were.
    m_plantedOrder.clear();
    for (mlt_service service : m_model.plantedServices()) {
        PlantedService planted {Planted::Other, -1, std::make_shared<Mlt::Service>(service)};
        if (mlt_service_identify(service) == mlt_service_transition_type) {
            const int track = mlt_transition_get_b_track(reinterpret_cast<mlt_transition>(service));
            QScopedPointer<Mlt::Transition> mix(m_model.getTransition(QStringLiteral("mix"), track));
            QScopedPointer<Mlt::Transition> composite(m_model.getCompositeTransition(track));
            if (mix && mix->get_service() == service)
                planted = {Planted::Mix, track, nullptr};
            else if (composite && composite->get_service() == service)
                planted = {Planted::Composite, track, nullptr};
        }
        m_plantedOrder.append(planted);
    }
    m_mix.reset(m_model.getTransition(QStringLiteral("mix"), m_mltIndex));
    m_ownComposite.reset(m_model.getCompositeTransition(m_mltIndex));
    LOG_DEBUG() << "Remove track begin *****";
    m_model.removeTrack(m_trackIndex);
    LOG_DEBUG() << "Remove track end *****";
}

void RemoveTrackCommand::undo_impl()
{
    LOG_DEBUG() << "trackIndex" << m_trackIndex << "type" << kindName(m_trackType);
    if (!m_valid)
        return;
    // Back at its row and at its place among the tractor's tracks, so the
    // timeline is the one it was.
    const int row = m_trackIndex;
    // The very playlist the removal took, entries, filters and all: making
    // a new one would append the entries one by one, and MLT adds up the
    // whole playlist again on every append.
    m_model.restoreTrack(row, m_trackType, m_mltIndex, m_mix.get(), m_ownComposite.get(),
                         m_playlist.get());
    if (!m_model.isValidTrackRow(row) || m_model.getTrackType(row) != m_trackType
        || m_model.trackList().at(row).mlt_index != m_mltIndex) {
        LOG_WARNING() << "the removed track could not be put back at" << m_trackIndex;
        return;
    }
    m_model.setTrackName(row, m_trackName);
    // Entries go back before the lock: a locked track takes no entries.
    restoreEntries(row);

    const int mltIndex = m_model.trackList().at(row).mlt_index;
    if (const std::unique_ptr<Mlt::Playlist> playlist = m_model.trackPlaylist(row)) {
        for (const auto& property : qAsConst(m_trackProperties))
            playlist->set(property.first.constData(), property.second.constData());
    }
    if (m_hasComposite) {
        QScopedPointer<Mlt::Transition> composite(m_model.getCompositeTransition(mltIndex));
        if (composite && composite->is_valid()) {
            for (const auto& property : qAsConst(m_compositeProperties))
                composite->set(property.first.constData(), property.second.constData());
        }
        m_model.setTrackComposite(row, m_composite);
    }
    QList<mlt_service> order;
    for (const PlantedService& planted : qAsConst(m_plantedOrder)) {
        QScopedPointer<Mlt::Transition> transition;
        if (planted.role == Planted::Mix)
            transition.reset(m_model.getTransition(QStringLiteral("mix"), planted.track));
        else if (planted.role == Planted::Composite)
            transition.reset(m_model.getCompositeTransition(planted.track));
        if (transition && transition->is_valid())
            order << transition->get_service();
        else if (planted.service)
            order << planted.service->get_service();
    }
    m_model.replantInOrder(order);
    // Through the model, so the views hear of each switch.
    m_model.setTrackName(row, m_trackName);
    m_model.setTrackMute(row, m_mute);
    m_model.setTrackHidden(row, m_hidden);
    m_model.setTrackLock(row, m_locked);
}

void RemoveTrackCommand::restoreEntries(int row)
{
    // The command holds the removed playlist itself, entries and all, for as
    // long as it lives: nothing needs to be written out and read back.
    if (!m_playlist || !m_playlist->is_valid()) {
        LOG_WARNING() << "the removed track's entries could not be read back";
        return;
    }
    Mlt::Playlist& playlist = *m_playlist;
    std::unique_ptr<Mlt::Playlist> track = m_model.trackPlaylist(row);
    if (!track)
        return;
    // Put back whole, it holds its entries and filters already; only the
    // transitions' links to their neighbours are made again.
    if (track->get_playlist() == playlist.get_playlist()) {
        for (int i = 0; i < track->count(); ++i) {
            if (m_model.isTransition(*track, i))
                m_model.addMixReferences(row, i);
        }
        return;
    }
    m_model.appendFromPlaylist(&playlist, row, true);
    track = m_model.trackPlaylist(row);
    if (!track)
        return;
    if (track->count() == m_entryUuids.size()) {
        for (int i = 0; i < track->count(); ++i) {
            QScopedPointer<Mlt::Producer> entry(track->get_clip(i));
            if (entry && !m_entryUuids.at(i).isNull())
                controller().setUuid(*entry, m_entryUuids.at(i));
        }
    }
    // A transition entry plays its neighbours only once it is linked to
    // them.
    for (int i = 0; i < track->count(); ++i) {
        if (m_model.isTransition(*track, i))
            m_model.addMixReferences(row, i);
    }

    if (playlist.filter_count() > 0) {
        QScopedPointer<Mlt::Multitrack> multitrack(m_model.tractor()->multitrack());
        QScopedPointer<Mlt::Producer> service(
            multitrack->track(m_model.trackList().at(row).mlt_index));
        for (int i = 0; service && i < playlist.filter_count(); ++i) {
            QScopedPointer<Mlt::Filter> filter(playlist.filter(i));
            if (filter && filter->is_valid())
                service->attach(*filter);
        }
    }
}

} // namespace Timeline
