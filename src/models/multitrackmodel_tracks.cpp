#include "multitrackmodel.h"
#include "multitrackmodel_p.h"

#include "timelinehost.h"

#include <logger.h>
#include <mltcontroller.h>
#include <tamselsettings.h>

#include <QScopedPointer>

using namespace MultitrackModelPrivate;

namespace {

const char* const kCompositeServices[] = {"frei0r.cairoblend", "movit.overlay"};

const int kDefaultTrackHeight = 30;
const double kDefaultScaleFactor = 1.01;

QString defaultTrackName(TrackType type, int number)
{
    switch (type) {
    case TrackTypeVideo:
        return QStringLiteral("V%1").arg(number + 1);
    case TrackTypeAudio:
        return QStringLiteral("A%1").arg(number + 1);
    case TrackTypeFilter:
        return QStringLiteral("Fx%1").arg(number + 1);
    case TrackTypeText:
        return QStringLiteral("T%1").arg(number + 1);
    }
    return QString();
}

// Video and audio tracks follow their number in their default name; filter
// and text tracks keep whatever name they have.
bool followsNumberInName(TrackType type)
{
    return type == TrackTypeVideo || type == TrackTypeAudio;
}

// Filter and text tracks: both carry the filter-track marker.
bool isFilterOrTextPlaylist(Mlt::Properties& playlist)
{
    return playlist.property_exists(kFilterTrackProperty);
}

} // namespace

// Layout of the tractor

Mlt::Transition* MultitrackModel::getTransition(const QString& name, int mltTrackIndex) const
{
    if (!m_tractor)
        return nullptr;
    QScopedPointer<Mlt::Service> service(m_tractor->producer());
    while (service && service->is_valid()) {
        if (service->type() == mlt_service_transition_type) {
            Mlt::Transition transition(*service);
            if (name == text(transition, "mlt_service")
                && transition.get_b_track() == mltTrackIndex)
                return new Mlt::Transition(transition);
        }
        service.reset(service->producer());
    }
    return nullptr;
}

QList<mlt_service> MultitrackModel::plantedServices() const
{
    QList<mlt_service> planted;
    if (!m_tractor)
        return planted;
    // From the last planted, in front of the multitrack, back to the first.
    QScopedPointer<Mlt::Service> service(m_tractor->producer());
    while (service && service->is_valid()) {
        const mlt_service_type type = service->type();
        if (type == mlt_service_transition_type || type == mlt_service_filter_type)
            planted.prepend(service->get_service());
        service.reset(service->producer());
    }
    return planted;
}

void MultitrackModel::replantInOrder(const QList<mlt_service>& order)
{
    if (!m_tractor)
        return;
    const QList<mlt_service> current = plantedServices();
    QList<mlt_service> wanted;
    for (mlt_service service : order) {
        if (current.contains(service) && !wanted.contains(service))
            wanted << service;
    }
    for (mlt_service service : current) {
        if (!wanted.contains(service))
            wanted << service;
    }
    if (wanted == current)
        return;
    QScopedPointer<Mlt::Field> field(m_tractor->field());
    // Held while out of the tractor, which keeps the only other reference.
    for (mlt_service service : qAsConst(wanted))
        mlt_properties_inc_ref(MLT_SERVICE_PROPERTIES(service));
    // Taken out from the last planted down, so that each is the one in
    // front of the tractor when it goes.
    for (auto it = current.crbegin(); it != current.crend(); ++it)
        mlt_field_disconnect_service(field->get_field(), *it);
    for (mlt_service service : qAsConst(wanted)) {
        if (mlt_service_identify(service) == mlt_service_transition_type) {
            Mlt::Transition transition(reinterpret_cast<mlt_transition>(service));
            plantAgain(transition, transition.get_a_track(), transition.get_b_track());
        } else {
            // As for a transition (see plantAgain): it starts again from no
            // input.
            auto filter = reinterpret_cast<mlt_filter>(service);
            const int track = mlt_filter_get_track(filter);
            mlt_service_disconnect_all_producers(service);
            mlt_field_plant_filter(field->get_field(), filter, track);
        }
        mlt_service_close(service);
    }
}

Mlt::Filter* MultitrackModel::getFilter(const QString& name, int mltTrackIndex) const
{
    if (!m_tractor)
        return nullptr;
    QScopedPointer<Mlt::Service> service(m_tractor->producer());
    while (service && service->is_valid()) {
        if (service->type() == mlt_service_filter_type) {
            Mlt::Filter filter(*service);
            if (name == text(filter, "mlt_service") && filter.get_track() == mltTrackIndex)
                return new Mlt::Filter(filter);
        }
        service.reset(service->producer());
    }
    return nullptr;
}

Mlt::Transition* MultitrackModel::getCompositeTransition(int mltTrackIndex) const
{
    // Either service, whatever the GPU setting is now: a project may have
    // been made with the other one.
    for (const char* service : kCompositeServices) {
        if (Mlt::Transition* transition
            = getTransition(QString::fromLatin1(service), mltTrackIndex))
            return transition;
    }
    return nullptr;
}

int MultitrackModel::trackHeight() const
{
    const int height = m_tractor ? m_tractor->get_int(kTrackHeightProperty) : 0;
    return height ? height : kDefaultTrackHeight;
}

void MultitrackModel::setTrackHeight(int height)
{
    if (!m_tractor)
        return;
    m_tractor->set(kTrackHeightProperty, height);
    emit trackHeightChanged();
}

double MultitrackModel::scaleFactor() const
{
    const double scale = m_tractor ? m_tractor->get_double(kScaleFactorProperty) : 0.0;
    return scale > 0.0 ? scale : kDefaultScaleFactor;
}

void MultitrackModel::setScaleFactor(double scale)
{
    if (!m_tractor)
        return;
    m_tractor->set(kScaleFactorProperty, scale);
    emit scaleFactorChanged();
}

// Tracks

void MultitrackModel::makeTractor()
{
    Mlt::Profile& profile = controller().profile();
    m_tractor = new Mlt::Tractor(profile);
    profile.set_explicit(1);
    m_tractor->set(kTimelineProperty, 1);
    addBackgroundTrack();
}

bool MultitrackModel::createIfNeeded()
{
    if (!m_tractor) {
        makeTractor();
        addVideoTrack();
        emit created();
    } else if (m_trackList.isEmpty()) {
        addVideoTrack();
    }
    return true;
}

void MultitrackModel::addBackgroundTrack()
{
    if (!m_tractor)
        return;
    Mlt::Profile& profile = controller().profile();
    Mlt::Playlist playlist(profile);
    playlist.set("id", "background");
    Mlt::Producer black(profile, "color:black");
    black.set("id", "black");
    black.set("set.test_audio", 0);
    black.set("length", 1);
    playlist.append(black);
    m_tractor->set_track(playlist, m_tractor->count());
}

void MultitrackModel::plantMixTransition(int mltIndex, Mlt::Transition* existing)
{
    if (existing && existing->is_valid()) {
        plantAgain(*existing, 0, mltIndex);
        return;
    }
    Mlt::Transition mix(controller().profile(), "mix");
    mix.set("always_active", 1);
    mix.set("combine", 1);
    m_tractor->plant_transition(mix, 0, mltIndex);
}

void MultitrackModel::plantAgain(Mlt::Transition& transition, int aTrack, int bTrack)
{
    // A transition taken out keeps its inputs (the one at the A track it had
    // when planted, which compositing may have moved since), and MLT
    // refuses to connect one to what is among its inputs already: it starts
    // again from none.
    mlt_service_disconnect_all_producers(transition.get_service());
    m_tractor->plant_transition(transition, aTrack, bTrack);
}

Mlt::Transition* MultitrackModel::newCompositeTransition()
{
    const char* service =
        TamselSettings::singleton().playerGPU() ? "movit.overlay" : "frei0r.cairoblend";
    auto* composite = new Mlt::Transition(controller().profile(), service);
    if (!composite->is_valid()) {
        LOG_DEBUG() << "composite is invalid!";
        delete composite;
        return nullptr;
    }
    return composite;
}

void MultitrackModel::insertTrackRecord(int row, const Track& track, Mlt::Playlist& playlist)
{
    playlist.set(kTrackNameProperty,
                 defaultTrackName(track.type, track.number).toUtf8().constData());
    beginInsertRows(QModelIndex(), row, row);
    m_trackList.insert(row, track);
    endInsertRows();
}

int MultitrackModel::addVideoTrack()
{
    if (!m_tractor) {
        createIfNeeded();
        return 0;
    }
    Mlt::Profile& profile = controller().profile();
    const int i = m_tractor->count();
    Mlt::Playlist playlist(profile);
    playlist.set(kVideoTrackProperty, 1);
    playlist.blank(0);
    m_tractor->set_track(playlist, i);
    controller().updateAvformatCaching(m_tractor->count());
    plantMixTransition(i);

    const int videoCount = countTracks(TrackTypeVideo);
    const int bottom = bottomVideoTrack();
    QScopedPointer<Mlt::Transition> composite(newCompositeTransition());
    if (composite) {
        // The first video track does not composite onto the background.
        composite->set("disable", videoCount > 0 ? 0 : 1);
        m_tractor->plant_transition(*composite, bottom >= 0 ? m_trackList.at(bottom).mlt_index : 0,
                                    i);
    }
    insertTrackRecord(0, Track {TrackTypeVideo, videoCount, i}, playlist);
    emit modified();
    if (m_host)
        m_host->setCurrentTrack(0);
    return 0;
}

int MultitrackModel::addAudioTrack()
{
    if (!m_tractor) {
        makeTractor();
        addAudioTrack();
        emit created();
        return 0;
    }
    const int i = m_tractor->count();
    Mlt::Playlist playlist(controller().profile());
    playlist.set(kAudioTrackProperty, 1);
    playlist.set("hide", 1);
    playlist.blank(0);
    m_tractor->set_track(playlist, i);
    controller().updateAvformatCaching(m_tractor->count());
    plantMixTransition(i);

    const int row = m_trackList.size();
    insertTrackRecord(row, Track {TrackTypeAudio, countTracks(TrackTypeAudio), i}, playlist);
    emit modified();
    if (m_host)
        m_host->setCurrentTrack(row);
    return row;
}

int MultitrackModel::addFilterTrack()
{
    return addFilterOrTextTrack(TrackTypeFilter);
}

int MultitrackModel::addTextTrack()
{
    return addFilterOrTextTrack(TrackTypeText);
}

int MultitrackModel::addFilterOrTextTrack(TrackType type)
{
    if (!m_tractor) {
        makeTractor();
        addFilterOrTextTrack(type);
        emit created();
        return 0;
    }
    const int i = m_tractor->count();
    Mlt::Playlist playlist(controller().profile());
    playlist.set(kFilterTrackProperty, 1);
    if (type == TrackTypeText)
        playlist.set(kTextTrackProperty, 1);
    playlist.set("hide", 0);
    playlist.blank(0);
    m_tractor->set_track(playlist, i);

    const int row = m_trackList.size();
    insertTrackRecord(row, Track {type, countTracks(type), i}, playlist);
    emit modified();
    return row;
}

// The new track goes above the track at the row. Each kind keeps to its
// place in the row order, whatever the row asked for: video tracks at the
// top, numbered upwards in descending rows; audio, filter and text tracks
// below them, each kind in ascending tractor index. So the undo of a track
// removal gets its track back where it was, with its kind, also when the
// row now holds a track of another kind.
void MultitrackModel::insertTrack(int trackIndex, TrackType type)
{
    // The kind may come from a script as a plain number.
    if (type < TrackTypeAudio || type > TrackTypeText)
        return;
    if (!m_tractor || (type == TrackTypeVideo && trackIndex <= 0)) {
        addTrackOfKind(type);
        return;
    }
    const int videoCount = countTracks(TrackTypeVideo);
    int row = 0;
    int mltIndex = 0;
    int number = 0;
    bool newBottom = false;

    if (type == TrackTypeVideo) {
        if (videoCount == 0) {
            addVideoTrack();
            return;
        }
        row = qMin(trackIndex, videoCount);
        if (row < videoCount) {
            const Track& above = m_trackList.at(row);
            mltIndex = above.mlt_index + 1;
            number = above.number + 1;
        } else {
            // Below the bottom video track: the new one is the bottom now.
            mltIndex = m_trackList.at(videoCount - 1).mlt_index;
            number = 0;
            newBottom = true;
        }
    } else {
        row = qBound(videoCount, trackIndex, m_trackList.size());
        mltIndex = -1;
        for (int j = row; j < m_trackList.size(); ++j) {
            if (m_trackList.at(j).type == type) {
                mltIndex = m_trackList.at(j).mlt_index;
                number = m_trackList.at(j).number;
                break;
            }
        }
        if (mltIndex < 0) {
            // Past the last track of its kind.
            mltIndex = m_tractor->count();
            number = countTracks(type);
        }
    }

    placeNewTrack(row, type, number, mltIndex, newBottom);
}

void MultitrackModel::restoreTrack(int row, TrackType type, int mltIndex, Mlt::Transition* mix,
                                   Mlt::Transition* composite, Mlt::Playlist* removed)
{
    if (!m_tractor || type < TrackTypeAudio || type > TrackTypeText || mltIndex < 1
        || mltIndex > m_tractor->count() || row < 0 || row > m_trackList.size())
        return;
    // Its number among its kind and whether it is the bottom video track
    // follow from where it sits in the tractor.
    int number = 0;
    bool lowestVideo = type == TrackTypeVideo;
    for (const Track& t : qAsConst(m_trackList)) {
        if (t.type == type && t.mlt_index < mltIndex)
            ++number;
        if (t.type == TrackTypeVideo && t.mlt_index < mltIndex)
            lowestVideo = false;
    }
    placeNewTrack(row, type, number, mltIndex, lowestVideo, mix, composite, removed);
}

void MultitrackModel::placeNewTrack(int row, TrackType type, int number, int mltIndex,
                                    bool newBottom, Mlt::Transition* mix,
                                    Mlt::Transition* existingComposite, Mlt::Playlist* removed)
{
    for (int j = 0; j < m_trackList.size(); ++j) {
        Track& t = m_trackList[j];
        if (t.type == type && t.number >= number) {
            if (followsNumberInName(t.type)) {
                QScopedPointer<Mlt::Producer> track(m_tractor->track(t.mlt_index));
                if (track
                    && text(*track, kTrackNameProperty) == defaultTrackName(t.type, t.number)) {
                    track->set(kTrackNameProperty,
                               defaultTrackName(t.type, t.number + 1).toUtf8().constData());
                    emitTrackDataChanged(j, NameRole);
                }
            }
            ++t.number;
        }
        if (t.mlt_index >= mltIndex)
            ++t.mlt_index;
    }

    const bool reusing = removed && removed->is_valid();
    std::unique_ptr<Mlt::Playlist> made;
    if (!reusing)
        made.reset(new Mlt::Playlist(controller().profile()));
    Mlt::Playlist& playlist = reusing ? *removed : *made;
    if (!reusing) {
        switch (type) {
        case TrackTypeAudio:
            playlist.set(kAudioTrackProperty, 1);
            playlist.set("hide", 1);
            break;
        case TrackTypeVideo:
            playlist.set(kVideoTrackProperty, 1);
            break;
        case TrackTypeText:
            playlist.set(kTextTrackProperty, 1);
            Q_FALLTHROUGH();
        case TrackTypeFilter:
            playlist.set(kFilterTrackProperty, 1);
            playlist.set("hide", 0);
            break;
        }
        playlist.blank(0);
    }
    m_tractor->insert_track(playlist, mltIndex);

    if (type == TrackTypeVideo || type == TrackTypeAudio) {
        controller().updateAvformatCaching(m_tractor->count());
        plantMixTransition(mltIndex, mix);
    }
    if (type == TrackTypeVideo) {
        const bool reused = existingComposite && existingComposite->is_valid();
        QScopedPointer<Mlt::Transition> composite(
            reused ? new Mlt::Transition(*existingComposite) : newCompositeTransition());
        if (composite) {
            const int aTrack = newBottom ? 0 : m_trackList.at(bottomVideoTrack()).mlt_index;
            // Said either way, as for an added track: an undo of a switch of
            // its compositing writes the property, and must find it as it was.
            composite->set("disable", newBottom ? 1 : 0);
            if (reused)
                plantAgain(*composite, aTrack, mltIndex);
            else
                m_tractor->plant_transition(*composite, aTrack, mltIndex);
        }
    }

    insertTrackRecord(row, Track {type, number, mltIndex}, playlist);
    if (newBottom)
        retargetCompositing();
    emit modified();
    if (m_host)
        m_host->setCurrentTrack(row);
}

void MultitrackModel::addTrackOfKind(TrackType type)
{
    switch (type) {
    case TrackTypeAudio:
        addAudioTrack();
        break;
    case TrackTypeFilter:
        addFilterTrack();
        break;
    case TrackTypeText:
        addTextTrack();
        break;
    case TrackTypeVideo:
        addVideoTrack();
        break;
    }
}

// Every video track composites onto the bottom video track, which itself
// composites onto the background.
void MultitrackModel::retargetCompositing()
{
    const int bottom = bottomVideoTrack();
    if (bottom < 0)
        return;
    const int bottomIndex = m_trackList.at(bottom).mlt_index;
    for (int row = 0; row <= bottom; ++row) {
        const Track& track = m_trackList.at(row);
        QScopedPointer<Mlt::Transition> composite(getCompositeTransition(track.mlt_index));
        if (composite)
            composite->set("a_track", row == bottom ? 0 : bottomIndex);
    }
}

void MultitrackModel::removeTrack(int trackIndex)
{
    if (!m_tractor || trackIndex < 0 || trackIndex >= m_trackList.size())
        return;
    const Track track = m_trackList.at(trackIndex);
    const bool wasBottom = trackIndex == bottomVideoTrack();

    QScopedPointer<Mlt::Field> field(m_tractor->field());
    QScopedPointer<Mlt::Transition> composite(getCompositeTransition(track.mlt_index));
    if (composite)
        field->disconnect_service(*composite);
    QScopedPointer<Mlt::Transition> mix(getTransition(QStringLiteral("mix"), track.mlt_index));
    if (mix)
        field->disconnect_service(*mix);

    beginRemoveRows(QModelIndex(), trackIndex, trackIndex);
    m_tractor->remove_track(track.mlt_index);
    m_trackList.removeAt(trackIndex);
    const TrackList before = m_trackList;
    renumberOtherTracks(track);
    endRemoveRows();

    // Renamed only now: the views see the rows they knew until the removal
    // is done, and then hear of each new name.
    for (int row = 0; row < m_trackList.size(); ++row)
        renameTrack(before.at(row), row, true);
    // The other video tracks composited onto the removed one, whose tractor
    // index now belongs to whatever track follows it.
    if (wasBottom)
        retargetCompositing();
    emit modified();
}

// The names follow (renameTrack) once the views know of the removal.
void MultitrackModel::renumberOtherTracks(const Track& removed)
{
    for (Track& track : m_trackList) {
        if (track.mlt_index > removed.mlt_index)
            --track.mlt_index;
        if (track.type == removed.type && track.number > removed.number)
            --track.number;
    }
}

void MultitrackModel::renameTrack(const Track& old, int row, bool notify)
{
    if (!m_tractor || row < 0 || row >= m_trackList.size() || !followsNumberInName(old.type))
        return;
    const Track& track = m_trackList.at(row);
    QScopedPointer<Mlt::Producer> playlist(m_tractor->track(track.mlt_index));
    if (!playlist || text(*playlist, kTrackNameProperty) != defaultTrackName(old.type, old.number))
        return;
    playlist->set(kTrackNameProperty,
                  defaultTrackName(old.type, track.number).toUtf8().constData());
    if (notify)
        emitTrackDataChanged(row, NameRole);
}

TrackType MultitrackModel::getTrackType(int trackIndex) const
{
    // Nothing asks for a row that does not exist; video is the kind a new
    // timeline starts with.
    if (trackIndex < 0 || trackIndex >= m_trackList.size())
        return TrackTypeVideo;
    return m_trackList.at(trackIndex).type;
}

TrackList MultitrackModel::tracksOfTractor()
{
    TrackList tracks;
    if (!m_tractor)
        return tracks;
    const int count = m_tractor->count();
    auto nameTrack = [](Mlt::Producer& track, TrackType type, int number) {
        if (text(track, kTrackNameProperty).isEmpty())
            track.set(kTrackNameProperty, defaultTrackName(type, number).toUtf8().constData());
    };

    // Tractor track 0 is the background whatever it is called: the model
    // fits its first entry to the timeline's length.
    bool hasBlackTrack = false;
    int number = 0;
    for (int i = 0; i < count; ++i) {
        QScopedPointer<Mlt::Producer> track(m_tractor->track(i));
        if (!track)
            continue;
        const QString id = text(*track, "id");
        if (id == QLatin1String("black_track")) {
            hasBlackTrack = true;
            continue;
        }
        if (i == 0 || id == QLatin1String("background")
            || track->property_exists(kNotATrackProperty)
            || track->property_exists(kAudioTrackProperty) || isFilterOrTextPlaylist(*track))
            continue;
        const int hide = track->get_int("hide");
        if (hide == 0 || hide == 2 || track->property_exists(kVideoTrackProperty)) {
            nameTrack(*track, TrackTypeVideo, number);
            tracks.prepend(Track {TrackTypeVideo, number++, i});
        }
    }

    number = 0;
    for (int i = 1; i < count; ++i) {
        QScopedPointer<Mlt::Producer> track(m_tractor->track(i));
        if (!track)
            continue;
        const QString id = text(*track, "id");
        if (id == QLatin1String("black_track")
            || (hasBlackTrack && id == QLatin1String("playlist1"))
            || id == QLatin1String("main bin") || track->property_exists(kNotATrackProperty)
            || track->property_exists(kVideoTrackProperty) || isFilterOrTextPlaylist(*track))
            continue;
        const int hide = track->get_int("hide");
        if (hide == 1 || hide == 3 || track->property_exists(kAudioTrackProperty)) {
            nameTrack(*track, TrackTypeAudio, number);
            tracks.append(Track {TrackTypeAudio, number++, i});
        }
    }

    // Filter and text tracks, after the others, as they are after adding.
    int filterNumber = 0;
    int textNumber = 0;
    for (int i = 1; i < count; ++i) {
        QScopedPointer<Mlt::Producer> track(m_tractor->track(i));
        if (!track || !isFilterOrTextPlaylist(*track) || track->property_exists(kNotATrackProperty))
            continue;
        const QString id = text(*track, "id");
        if (id == QLatin1String("black_track") || id == QLatin1String("background"))
            continue;
        const TrackType type =
            track->property_exists(kTextTrackProperty) ? TrackTypeText : TrackTypeFilter;
        const int n = type == TrackTypeText ? textNumber++ : filterNumber++;
        nameTrack(*track, type, n);
        tracks.append(Track {type, n, i});
    }
    return tracks;
}

void MultitrackModel::refreshTrackList()
{
    // Fills an empty list only, and tells the views of the rows it adds.
    if (!m_tractor || !m_trackList.isEmpty())
        return;
    const TrackList tracks = tracksOfTractor();
    if (tracks.isEmpty())
        return;
    beginInsertRows(QModelIndex(), 0, tracks.size() - 1);
    m_trackList = tracks;
    endInsertRows();
}

// Track switches

void MultitrackModel::setTrackName(int row, const QString& value)
{
    const std::unique_ptr<Mlt::Playlist> playlist = trackPlaylist(row);
    if (!playlist)
        return;
    playlist->set(kTrackNameProperty, value.toUtf8().constData());
    emitTrackDataChanged(row, NameRole);
    emit modified();
}

void MultitrackModel::setTrackMute(int row, bool mute)
{
    const std::unique_ptr<Mlt::Playlist> playlist = trackPlaylist(row);
    if (!playlist)
        return;
    const int hide = playlist->get_int("hide");
    playlist->set("hide", mute ? (hide | 2) : (hide & ~2));
    emitTrackDataChanged(row, MuteRole);
    emit modified();
}

void MultitrackModel::setTrackHidden(int row, bool hidden)
{
    const std::unique_ptr<Mlt::Playlist> playlist = trackPlaylist(row);
    if (!playlist)
        return;
    const int hide = playlist->get_int("hide");
    playlist->set("hide", hidden ? (hide | 1) : (hide & ~1));
    controller().refreshConsumer(false);
    emitTrackDataChanged(row, HiddenRole);
    emit modified();
}

void MultitrackModel::setTrackComposite(int row, Qt::CheckState composite)
{
    if (!isValidTrackRow(row))
        return;
    QScopedPointer<Mlt::Transition> transition(
        getCompositeTransition(m_trackList.at(row).mlt_index));
    if (transition)
        transition->set("disable", composite == Qt::Unchecked ? 1 : 0);
    controller().refreshConsumer(false);
    emitTrackDataChanged(row, CompositeRole);
    emit modified();
}

void MultitrackModel::setTrackLock(int row, bool lock)
{
    const std::unique_ptr<Mlt::Playlist> playlist = trackPlaylist(row);
    if (!playlist)
        return;
    playlist->set(kTrackLockProperty, lock ? 1 : 0);
    emitTrackDataChanged(row, LockedRole);
    emit modified();
}

void MultitrackModel::adjustBackgroundDuration()
{
    if (!m_tractor)
        return;
    int length = 0;
    for (const Track& track : qAsConst(m_trackList)) {
        QScopedPointer<Mlt::Producer> producer(m_tractor->track(track.mlt_index));
        if (producer && producer->is_valid())
            length = qMax(length, producer->get_length());
    }
    // An entry cannot be shorter than a frame; without tracks the
    // background keeps one, as an empty track keeps its placeholder.
    length = qMax(length, 1);

    // The background is found by its name, never by its place: a project
    // laid out otherwise or edited by hand may have a track of the user's
    // first, whose clip is not the model's to cut.
    QScopedPointer<Mlt::Producer> track;
    for (int i = 0; i < m_tractor->count() && !track; ++i) {
        track.reset(m_tractor->track(i));
        if (track && text(*track, "id") != QLatin1String("background"))
            track.reset();
    }
    if (!track || !track->is_valid())
        return;
    Mlt::Playlist playlist(*track);
    if (!playlist.is_valid() || playlist.count() < 1)
        return;
    QScopedPointer<Mlt::Producer> cut(playlist.get_clip(0));
    if (!cut || !cut->is_valid())
        return;
    Mlt::Producer& producer = cut->parent();
    if (length == producer.get_length())
        return;
    producer.set("length", length);
    producer.set_in_and_out(0, length - 1);
    cut->set("length", length);
    cut->set_in_and_out(0, length - 1);
    playlist.resize_clip(0, 0, length - 1);
    emit durationChanged();
}
