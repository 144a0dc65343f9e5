/*
 * Takes the controller's producer over as the timeline's tractor, lets go of it again, and
 * rewrites the compositing of an older document. A null m_tractor means that no timeline is open.
 * load() drops the previous tractor inside a model reset, builds the track list from the new one,
 * tidies it and only then emits loaded(). convertOldDoc() works on the tractor and track list that
 * are in place by then.
 */
#include "multitrackmodel.h"
#include "multitrackmodel_p.h"

#include <mltcontroller.h>
#include <tamselsettings.h>

#include <QScopedPointer>

using namespace MultitrackModelPrivate;

// Loading and closing

void MultitrackModel::load()
{
    // The set holds bare producer pointers. Once the tractor is gone, a new producer could get the
    // address of an old one and be taken for it.
    m_awaitingHash.clear();
    if (m_tractor) {
        beginResetModel();
        delete m_tractor;
        m_tractor = nullptr;
        m_trackList.clear();
        endResetModel();
    }

    // Only a tractor is taken over: marking any other producer as one would
    // change the clip the player shows.
    Mlt::Producer* producer = controller().producer();
    if (!producer || !producer->is_valid())
        return;
    const bool isTractor = producer->type() == mlt_service_tractor_type
        || producer->get_int("_original_type") == mlt_service_tractor_type;
    if (!isTractor)
        return;
    // MLT identifies a service by these two properties, and Mlt::Tractor wraps only what is
    // identified as a tractor.
    producer->set("mlt_type", "mlt_producer");
    producer->set("resource", "<tractor>");
    controller().profile().set_explicit(1);
    m_tractor = new Mlt::Tractor(*producer);
    if (!m_tractor->is_valid()) {
        delete m_tractor;
        m_tractor = nullptr;
        return;
    }
    controller().updateAvformatCaching(m_tractor->count());

    // The rows are announced first, so that the tidying below reaches views
    // that know them.
    refreshTrackList();
    consolidateBlanksAllTracks();
    adjustBackgroundDuration();
    initMixReferences();
    if (!m_trackList.isEmpty())
        getAudioLevels();
    emit loaded();
}

// The asynchronous form changes nothing itself and only emits the request. The other form makes
// the views read the same tractor again; it does not rebuild m_trackList.
void MultitrackModel::reload(bool asynchronous)
{
    if (!m_tractor)
        return;
    if (asynchronous) {
        emit reloadRequested();
        return;
    }
    beginResetModel();
    endResetModel();
    getAudioLevels();
}

void MultitrackModel::close()
{
    m_awaitingHash.clear();
    if (!m_tractor)
        return;
    // An empty list would give beginRemoveRows a last row of -1. The rows go before the tractor is
    // deleted, so that views reacting to the removal do not meet a deleted tractor.
    if (!m_trackList.isEmpty()) {
        beginRemoveRows(QModelIndex(), 0, m_trackList.size() - 1);
        m_trackList.clear();
        endRemoveRows();
    }
    delete m_tractor;
    m_tractor = nullptr;
    emit closed();
}

void MultitrackModel::convertOldDoc()
{
    if (!m_tractor)
        return;
    Mlt::Profile& profile = controller().profile();
    QScopedPointer<Mlt::Field> field(m_tractor->field());

    for (int i = 1; i < m_tractor->count(); ++i) {
        QScopedPointer<Mlt::Transition> old(getTransition(QStringLiteral("composite"), i));
        if (!old)
            continue;
        // Made before the old transition is disconnected: when it cannot be made, the track keeps
        // its old compositing.
        Mlt::Transition blend(profile, "frei0r.cairoblend");
        if (!blend.is_valid())
            continue;
        blend.set("disable", old->get_int("disable"));
        const int aTrack = old->get_int("a_track");
        field->disconnect_service(*old);
        m_tractor->plant_transition(blend, aTrack, i);
    }

    // Taken out after the walk: disconnecting changes the chain walked.
    QList<Mlt::Filter*> rects;
    QScopedPointer<Mlt::Service> service(m_tractor->producer());
    while (service && service->is_valid()) {
        if (service->type() == mlt_service_filter_type
            && text(*service, "mlt_service") == QLatin1String("movit.rect"))
            rects.append(new Mlt::Filter(*service));
        // The next service is fetched before reset() frees the current one, which is why each
        // filter found gets a wrapper of its own.
        service.reset(service->producer());
    }
    for (Mlt::Filter* rect : qAsConst(rects)) {
        field->disconnect_service(*rect);
        delete rect;
    }

    const int bottom = bottomVideoTrack();
    const int bottomIndex = bottom >= 0 ? m_trackList.at(bottom).mlt_index : 0;
    const QString compositeService = QString::fromLatin1(
        TamselSettings::singleton().playerGPU() ? "movit.overlay" : "frei0r.cairoblend");
    for (const Track& track : qAsConst(m_trackList)) {
        if (track.type != TrackTypeVideo)
            continue;
        QScopedPointer<Mlt::Transition> composite(getTransition(compositeService, track.mlt_index));
        // A transition that blends onto track 0 is left alone. The value is an MLT track index,
        // not a row, hence the lookup of mlt_index above.
        if (composite && composite->get_a_track() != 0)
            composite->set("a_track", bottomIndex);
    }

    QScopedPointer<Mlt::Producer> background(m_tractor->track(0));
    if (background && background->is_valid()) {
        Mlt::Playlist playlist(*background);
        QScopedPointer<Mlt::Producer> black(playlist.is_valid() ? playlist.get_clip(0) : nullptr);
        if (black && black->is_valid() && text(black->parent(), "id") == QLatin1String("black"))
            black->parent().set("set.test_audio", 0);
    }

    for (int row = 0; row < m_trackList.size(); ++row) {
        if (m_trackList.at(row).type == TrackTypeVideo)
            emitTrackDataChanged(row, CompositeRole);
    }
}
