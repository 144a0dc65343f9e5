#include "undohelper.h"

#include "audiolevelstask.h"
#include "entryxmlcache.h"
#include "trackwatch.h"
#include "multitrackmodel.h"

#include <logger.h>
#include <mltcontroller.h>

#include <Mlt.h>

#include <QScopedPointer>
#include <QSet>

#include <algorithm>

#include <memory>

namespace {

Mlt::Controller& controller()
{
    return *Mlt::Controller::singleton();
}

// The snapshot changes the playlists behind the model's back and must tell
// the views of each step as the model's own edits do; QAbstractItemModel
// keeps those announcements protected. A class derived from the model may
// name them, and the member pointers it forms apply to any model object.
// Never instantiated.
class ModelNotifications : public MultitrackModel
{
public:
    static void beginInsert(MultitrackModel& model, const QModelIndex& parent, int first, int last)
    {
        (model.*(&ModelNotifications::beginInsertRows))(parent, first, last);
    }
    static void endInsert(MultitrackModel& model) { (model.*(&ModelNotifications::endInsertRows))(); }
    static void beginRemove(MultitrackModel& model, const QModelIndex& parent, int first, int last)
    {
        (model.*(&ModelNotifications::beginRemoveRows))(parent, first, last);
    }
    static void endRemove(MultitrackModel& model) { (model.*(&ModelNotifications::endRemoveRows))(); }
    static bool beginMove(MultitrackModel& model, const QModelIndex& parent, int first, int last,
                          int destination)
    {
        return (model.*(&ModelNotifications::beginMoveRows))(parent, first, last, parent,
                                                              destination);
    }
    static void endMove(MultitrackModel& model) { (model.*(&ModelNotifications::endMoveRows))(); }
};

void clearData(Mlt::Properties& properties, const char* name)
{
    properties.set(name, static_cast<void*>(nullptr), 0);
}

// An entry taken out of a playlist must not leave a transition next to it
// pointing at it.
void clearMixData(Mlt::Producer& entry)
{
    if (entry.parent().get_data("mlt_mix"))
        clearData(entry.parent(), "mlt_mix");
    if (entry.get_data("mix_in"))
        clearData(entry, "mix_in");
    if (entry.get_data("mix_out"))
        clearData(entry, "mix_out");
}

Mlt::Producer* producerFromXml(const QString& xml)
{
    if (xml.isEmpty())
        return nullptr;
    auto* producer = new Mlt::Producer(controller().profile(), "xml-string", xml.toUtf8().constData());
    if (!producer->is_valid()) {
        delete producer;
        return nullptr;
    }
    // The loader hands a transition's tractor back marked as a plain
    // producer, which the project writer would then save as one, without
    // its tracks and transitions.
    if (producer->type() == mlt_service_tractor_type
        && producer->property_exists("orvanta:transition"))
        producer->set("mlt_type", "mlt_producer");
    return producer;
}

// A clip made again from its record plays the producer of the clips of its
// file that still play alike, as it did before the edit: the project reads
// as it did, and one decoder keeps serving them all.
Mlt::Producer* sharedOrOwn(MultitrackModel& model, Mlt::Producer* producer)
{
    if (!producer)
        return nullptr;
    Mlt::Producer* shared = model.sharedParentFor(producer->parent());
    if (!shared)
        return producer;
    delete producer;
    return shared;
}

} // namespace

UndoHelper::UndoHelper(MultitrackModel& model)
    : m_model(model)
{
}

void UndoHelper::setHints(OptimizationHints hints)
{
    m_hints = hints;
}

namespace {

struct CachedWalk
{
    quint64 changes = 0;
    QByteArray profile;
    QVector<UndoHelper::EntryRecord> entries;
};

// The last walk of each track, by track token. Tokens are never reused: the
// walk of a track that is gone is never asked for again; the table is
// emptied when it grows past any real timeline's number of tracks.
QHash<int, CachedWalk>& cachedWalks()
{
    static QHash<int, CachedWalk> walks;
    return walks;
}

} // namespace

// Entries are read through get_clip: clip_info adds up every earlier entry
// for its start, which made a walk over a long track quadratic.
QVector<UndoHelper::EntryRecord> UndoHelper::walk(Mlt::Playlist& playlist, int token,
                                                  bool* followable)
{
    QVector<EntryRecord> result;
    const int count = playlist.count();
    result.reserve(count);
    *followable = true;
    for (int i = 0; i < count; ++i) {
        QScopedPointer<Mlt::Producer> cut(playlist.get_clip(i));
        if (!cut || !cut->is_valid())
            continue;
        EntryRecord record;
        record.uid = controller().ensureHasUuid(*cut);
        TrackWatch::watchEntry(*cut, token);
        record.index = i;
        record.blank = playlist.is_blank(i);
        record.inFrame = cut->get_in();
        record.outFrame = cut->get_out();
        // A blank is re-made from its length alone; its content is never
        // needed.
        if (!record.blank) {
            Mlt::Producer parent(cut->parent());
            if (!EntryXmlCache::noteTrack(parent, token))
                *followable = false;
            record.version = EntryXmlCache::version(parent);
            record.xml = EntryXmlCache::xml(parent);
        }
        result.append(record);
    }
    return result;
}

QVector<UndoHelper::EntryRecord> UndoHelper::entries(Mlt::Playlist& playlist, int token,
                                                     const QByteArray& profile, bool* followable)
{
    QHash<int, CachedWalk>& walks = cachedWalks();
    const quint64 changes = TrackWatch::changes(token);
    const auto it = walks.constFind(token);
    *followable = true;
    if (it != walks.cend() && it->changes == changes && it->profile == profile)
        return it->entries;
    const QVector<EntryRecord> result = walk(playlist, token, followable);
    // A track holding what the watch cannot follow (a transition's
    // tractor) is walked every time.
    if (!*followable) {
        walks.remove(token);
        return result;
    }
    if (walks.size() > 4096)
        walks.clear();
    walks.insert(token, CachedWalk{changes, profile, result});
    return result;
}

void UndoHelper::recordBeforeState()
{
    debugPrintState();
    m_before.clear();
    m_state.clear();
    m_addedEntries.clear();
    m_beforeOrder.clear();
    m_changedTracks.clear();
    const QByteArray profile = EntryXmlCache::profileStamp();
    for (int t = 0; t < m_model.trackList().size(); ++t) {
        TrackBefore track;
        const std::unique_ptr<Mlt::Playlist> playlist = m_model.trackPlaylist(t);
        if (playlist) {
            track.token = TrackWatch::token(*playlist);
            track.changes = TrackWatch::changes(track.token);
            track.entries = entries(*playlist, track.token, profile, &track.followable);
        }
        m_before.append(track);
    }
}

// Only the tracks whose change count moved are walked again and compared;
// an entry can only have left a track that changed.
void UndoHelper::recordAfterState()
{
    debugPrintState();
    ++m_walk;
    m_addedEntries.clear();
    m_changedTracks.clear();
    m_state.clear();
    m_beforeOrder.clear();
    const int trackCount = m_model.trackList().size();
    std::vector<std::unique_ptr<Mlt::Playlist>> playlists(trackCount);
    QVector<int> tokens(trackCount, 0);
    bool sameTracks = trackCount == m_before.size();
    for (int t = 0; t < trackCount; ++t) {
        playlists[t] = m_model.trackPlaylist(t);
        if (playlists[t])
            tokens[t] = TrackWatch::token(*playlists[t]);
        if (sameTracks && tokens[t] != m_before.at(t).token)
            sameTracks = false;
    }
    const auto trackChanged = [&](int t) {
        if (!sameTracks || t >= m_before.size())
            return true;
        const TrackBefore& before = m_before.at(t);
        return before.token == 0 || !before.followable
               || TrackWatch::changes(before.token) != before.changes;
    };

    for (int t = 0; t < m_before.size(); ++t) {
        if (!trackChanged(t))
            continue;
        for (const EntryRecord& entry : m_before.at(t).entries) {
            m_beforeOrder.append(entry.uid);
            Info& record = m_state[entry.uid];
            record.trackBefore = t;
            record.indexBefore = entry.index;
            record.blank = entry.blank;
            record.inFrame = entry.inFrame;
            record.outFrame = entry.outFrame;
            // Content a hint said would not change is never restored.
            if (!(m_hints & OmitXmlHint)) {
                record.xml = entry.xml;
                record.version = entry.version;
            }
        }
    }

    const QByteArray profile = EntryXmlCache::profileStamp();
    int seen = 0;
    for (int t = 0; t < trackCount; ++t) {
        if (!playlists[t] || !trackChanged(t))
            continue;
        bool followable = false;
        const QVector<EntryRecord> now = entries(*playlists[t], tokens[t], profile, &followable);
        for (const EntryRecord& entry : now) {
            auto it = m_state.find(entry.uid);
            if (it == m_state.end()) {
                m_addedEntries.append(entry.uid);
                m_changedTracks << t;
                continue;
            }
            Info& record = it.value();
            if (record.seenInWalk != m_walk) {
                record.seenInWalk = m_walk;
                ++seen;
            }
            record.changes = NoChange;
            record.trackAfter = t;
            record.indexAfter = entry.index;
            if (t != record.trackBefore || entry.index != record.indexBefore)
                record.changes |= PositionChanged;
            if (entry.inFrame != record.inFrame || entry.outFrame != record.outFrame)
                record.changes |= InOutChanged;
            // A producer nothing was done to has the XML it had.
            if (!(m_hints & OmitXmlHint) && !record.blank
                && (entry.version == 0 || entry.version != record.version)
                && entry.xml != record.xml)
                record.changes |= XmlChanged;
            if (record.changes != NoChange)
                m_changedTracks << record.trackBefore << t;
        }
    }
    if (seen == m_state.size())
        return;
    // In the identities' order, as the removals were always reported.
    QList<QUuid> removed;
    for (auto it = m_state.begin(); it != m_state.end(); ++it) {
        if (it->seenInWalk != m_walk)
            removed.append(it.key());
    }
    std::sort(removed.begin(), removed.end());
    for (const QUuid& uid : qAsConst(removed)) {
        Info& record = m_state[uid];
        record.changes = EntryRemoved;
        m_changedTracks << record.trackBefore;
    }
}

int UndoHelper::findEntry(Mlt::Playlist& playlist, const QUuid& uid) const
{
    for (int i = 0; i < playlist.count(); ++i) {
        QScopedPointer<Mlt::Producer> entry(playlist.get_clip(i));
        if (entry && controller().uuid(*entry) == uid)
            return i;
    }
    return -1;
}

int UndoHelper::entryIndex(Mlt::Playlist& playlist, const QUuid& uid, int expected) const
{
    const int count = playlist.count();
    const auto holds = [&](int i) {
        QScopedPointer<Mlt::Producer> entry(playlist.get_clip(i));
        return entry && controller().uuid(*entry) == uid;
    };
    const int from = qBound(0, expected, count);
    for (int i = from; i < count; ++i) {
        if (holds(i))
            return i;
    }
    for (int i = from - 1; i >= 0; --i) {
        if (holds(i))
            return i;
    }
    return -1;
}

Mlt::Playlist* UndoHelper::playlist(int trackIndex)
{
    if (trackIndex < 0 || trackIndex >= m_model.trackList().size())
        return nullptr;
    if (m_playlists.size() <= size_t(trackIndex))
        m_playlists.resize(trackIndex + 1);
    if (!m_playlists[trackIndex])
        m_playlists[trackIndex] = m_model.trackPlaylist(trackIndex);
    return m_playlists[trackIndex].get();
}

void UndoHelper::moveWithinTrack(Mlt::Playlist& playlist, int trackIndex, int from, int to)
{
    to = qBound(0, to, playlist.count() - 1);
    if (from == to)
        return;
    LOG_DEBUG() << "moving from" << from << "to" << to;
    // Qt counts the destination in rows before the move: moving down lands
    // before the row after the target.
    const QModelIndex parent = m_model.index(trackIndex, 0);
    const bool announced =
        ModelNotifications::beginMove(m_model, parent, from, from, to > from ? to + 1 : to);
    playlist.move(from, to);
    if (announced)
        ModelNotifications::endMove(m_model);
}

// An entry moved to another track is searched for on the track that holds
// it now, taken out there and put back at its old place with its identity.
bool UndoHelper::bringBackFromOtherTrack(const QUuid& uid, const Info& info,
                                         Mlt::Playlist& playlist)
{
    QList<int> tracks;
    if (info.trackAfter >= 0 && info.trackAfter != info.trackBefore)
        tracks << info.trackAfter;
    for (int t = 0; t < m_model.trackList().size(); ++t) {
        if (t != info.trackBefore && !tracks.contains(t))
            tracks << t;
    }
    for (int t : qAsConst(tracks)) {
        const std::unique_ptr<Mlt::Playlist> other = m_model.trackPlaylist(t);
        if (!other)
            continue;
        const int found = findEntry(*other, uid);
        if (found < 0)
            continue;
        QScopedPointer<Mlt::ClipInfo> clip(other->clip_info(found));
        if (!clip || !clip->cut)
            return false;
        Mlt::Producer parent(clip->cut->parent());
        const int in = clip->frame_in;
        const int out = clip->frame_out;
        const bool blank = other->is_blank(found);
        LOG_DEBUG() << "Found clip with uid" << uid << "on track" << t << "at index" << found;
        clearMixData(*clip->cut);
        ModelNotifications::beginRemove(m_model, m_model.index(t, 0), found, found);
        other->remove(found);
        ModelNotifications::endRemove(m_model);

        const int target = qMin(info.indexBefore, playlist.count());
        ModelNotifications::beginInsert(m_model, m_model.index(info.trackBefore, 0), target,
                                        target);
        if (blank)
            playlist.insert_blank(target, out - in);
        else
            playlist.insert(parent, target, in, out);
        ModelNotifications::endInsert(m_model);
        QScopedPointer<Mlt::Producer> entry(playlist.get_clip(target));
        if (entry)
            controller().setUuid(*entry, uid);
        if (!blank)
            startAudioLevels(playlist, info.trackBefore, target);
        return true;
    }
    return false;
}

void UndoHelper::recreateEntry(const QUuid& uid, const Info& info, Mlt::Playlist& playlist)
{
    const int target = qMin(info.indexBefore, playlist.count());
    const QModelIndex parent = m_model.index(info.trackBefore, 0);
    QScopedPointer<Mlt::Producer> producer(
        info.blank ? nullptr : sharedOrOwn(m_model, producerFromXml(info.xml)));
    ModelNotifications::beginInsert(m_model, parent, target, target);
    if (info.blank || !producer) {
        if (!info.blank) {
            // Content that was never recorded (a hint said it would not
            // change) cannot come back; a gap of its length keeps every
            // later entry in its place.
            LOG_WARNING() << "no content recorded for removed entry" << uid;
        }
        LOG_DEBUG() << "inserting isBlank at" << target;
        playlist.insert_blank(target, info.outFrame - info.inFrame);
    } else {
        LOG_DEBUG() << "inserting clip at" << target << m_hints;
        playlist.insert(*producer, target, info.inFrame, info.outFrame);
    }
    ModelNotifications::endInsert(m_model);
    QScopedPointer<Mlt::Producer> entry(playlist.get_clip(target));
    if (entry)
        controller().setUuid(*entry, uid);
    if (!info.blank && producer)
        startAudioLevels(playlist, info.trackBefore, target);
}

// Once every entry is back in its place, each transition plays the clips
// around it again: a track cut from a producer other than the one its
// neighbour plays (a transition or a clip made again from its record) is
// cut anew, over the same frames, from the neighbour's producer; and every
// transition is linked to its neighbours again. Only the tracks the undo
// changed can need it.
void UndoHelper::rejoinTransitions(const QSet<int>& tracks)
{
    for (int t : tracks) {
        Mlt::Playlist* playlist = this->playlist(t);
        for (int i = 1; playlist && i + 1 < playlist->count(); ++i) {
            if (!m_model.isTransition(*playlist, i) || playlist->is_blank(i - 1)
                || playlist->is_blank(i + 1))
                continue;
            QScopedPointer<Mlt::Producer> entry(playlist->get_clip(i));
            Mlt::Tractor tractor(entry->parent());
            if (!tractor.is_valid() || tractor.count() < 2)
                continue;
            for (int track : {0, 1}) {
                QScopedPointer<Mlt::Producer> neighbour(playlist->get_clip(track ? i + 1 : i - 1));
                QScopedPointer<Mlt::Producer> old(tractor.track(track));
                if (!neighbour || !old
                    || old->parent().get_producer() == neighbour->parent().get_producer())
                    continue;
                QScopedPointer<Mlt::Producer> cut(
                    neighbour->parent().cut(old->get_in(), old->get_out()));
                tractor.set_track(*cut, track);
            }
        }
        for (int i = 0; playlist && i < playlist->count(); ++i) {
            if (m_model.isTransition(*playlist, i))
                m_model.addMixReferences(t, i);
        }
    }
}

void UndoHelper::replaceContent(const QUuid& uid, const Info& info, Mlt::Playlist& playlist)
{
    // Found by identity: an entry moved back before it may have shifted it.
    const int target = entryIndex(playlist, uid, info.indexBefore);
    QScopedPointer<Mlt::Producer> producer(sharedOrOwn(m_model, producerFromXml(info.xml)));
    if (!producer || target < 0)
        return;
    const QModelIndex parent = m_model.index(info.trackBefore, 0);
    m_model.clearMixReferences(info.trackBefore, target);
    ModelNotifications::beginRemove(m_model, parent, target, target);
    playlist.remove(target);
    ModelNotifications::endRemove(m_model);
    ModelNotifications::beginInsert(m_model, parent, target, target);
    playlist.insert(*producer, target, info.inFrame, info.outFrame);
    ModelNotifications::endInsert(m_model);
    QScopedPointer<Mlt::Producer> entry(playlist.get_clip(target));
    if (entry)
        controller().setUuid(*entry, uid);
}

void UndoHelper::startAudioLevels(Mlt::Playlist& playlist, int trackIndex, int clipIndex)
{
    QScopedPointer<Mlt::Producer> entry(playlist.get_clip(clipIndex));
    if (!entry || !entry->is_valid() || playlist.is_blank(clipIndex))
        return;
    AudioLevelsTask::start(entry->parent(), &m_model,
                           m_model.index(clipIndex, 0, m_model.index(trackIndex, 0)), false);
}

void UndoHelper::undoChanges()
{
    debugPrintState();
    m_playlists.clear();
    const QSet<int> changed = m_changedTracks;
    // The tracks whose entries this undo changes: only there can a clip be
    // left referring to a transition that is gone.
    QSet<int> touched;
    // The entries the edit added go first: every entry after one of them
    // is then back at its index, where moving each back one place would
    // cost a playlist refresh per entry.
    for (int t : changed) {
        Mlt::Playlist* playlist = this->playlist(t);
        if (!playlist)
            continue;
        for (int i = playlist->count() - 1; i >= 0; --i) {
            QScopedPointer<Mlt::Producer> entry(playlist->get_clip(i));
            if (!entry)
                continue;
            const QUuid uid = controller().uuid(*entry);
            if (!m_addedEntries.removeOne(uid) && !uid.isNull())
                continue;
            touched << t;
            ModelNotifications::beginRemove(m_model, m_model.index(t, 0), i, i);
            clearMixData(*entry);
            playlist->remove(i);
            ModelNotifications::endRemove(m_model);
        }
    }
    for (const QUuid& uid : qAsConst(m_beforeOrder)) {
        const auto it = m_state.constFind(uid);
        if (it == m_state.cend() || !changed.contains(it->trackBefore))
            continue;
        const Info info = it.value();
        if (info.changes != NoChange)
            touched << info.trackBefore << info.trackAfter;
        Mlt::Playlist* playlist = this->playlist(info.trackBefore);
        if (!playlist)
            continue;
        const int target = info.indexBefore;

        // Every entry goes back to its index, marked as moved or not: an
        // entry made again or moved back before it shifts it although the
        // edit left it where it was. The entries before it on its track are
        // in place already, so it is found at its index or after it.
        if (!(info.changes & EntryRemoved)) {
            const int found = entryIndex(*playlist, uid, target);
            if (found < 0 && (info.changes & PositionChanged))
                bringBackFromOtherTrack(uid, info, *playlist);
            else if (found >= 0 && found != target)
                moveWithinTrack(*playlist, info.trackBefore, found, target);
        }
        if (info.changes & EntryRemoved)
            recreateEntry(uid, info, *playlist);
        const int at = info.changes & InOutChanged ? entryIndex(*playlist, uid, target) : -1;
        if (at >= 0) {
            // With its references MLT would move the clips around a
            // transition along with it; they have records of their own.
            QScopedPointer<Mlt::Producer> entry(playlist->get_clip(at));
            const bool mix = entry && entry->parent().get_data("mlt_mix");
            if (mix)
                clearData(entry->parent(), "mlt_mix");
            playlist->resize_clip(at, info.inFrame, info.outFrame);
            if (mix)
                m_model.addMixReferences(info.trackBefore, at);
            const QModelIndex index = m_model.index(at, 0, m_model.index(info.trackBefore, 0));
            emit m_model.dataChanged(index, index,
                                     QVector<int>() << MultitrackModel::DurationRole);
            startAudioLevels(*playlist, info.trackBefore, at);
        }
        if (info.changes & XmlChanged)
            replaceContent(uid, info, *playlist);
    }

    touched.remove(-1);
    rejoinTransitions(changed | touched);
    for (int t : qAsConst(touched))
        m_model.dropStaleMixReferences(t);
    m_playlists.clear();
    emit m_model.modified();
    debugPrintState();
}

void UndoHelper::debugPrintState()
{
    // A line for every entry of every track, four times an edit: far too
    // costly for a long timeline unless someone asked for it.
    if (!Logger::isEnabled(Logger::Trace))
        return;
    LOG_TRACE() << "timeline state: {";
    for (int t = 0; t < m_model.trackList().size(); ++t) {
        QString line = QStringLiteral("   track %1 (mlt-idx %2):")
                           .arg(t)
                           .arg(m_model.trackList().at(t).mlt_index);
        const std::unique_ptr<Mlt::Playlist> playlist = m_model.trackPlaylist(t);
        for (int i = 0; playlist && i < playlist->count(); ++i) {
            QScopedPointer<Mlt::Producer> cut(playlist->get_clip(i));
            if (!cut || !cut->is_valid())
                continue;
            line += QStringLiteral(" [ %5 %1 -> %2 (%3 frames) %4]")
                        .arg(cut->get_in())
                        .arg(cut->get_out())
                        .arg(cut->get_out() - cut->get_in() + 1)
                        .arg(playlist->is_blank(i) ? QStringLiteral("blank ") : QString())
                        .arg(controller().uuid(*cut).toString());
        }
        LOG_TRACE().noquote() << line;
    }
    LOG_TRACE() << "}";
}
