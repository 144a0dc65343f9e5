#include "multitrackmodel.h"
#include "multitrackmodel_p.h"

#include "timelinehost.h"

#include <logger.h>
#include <mltcontroller.h>

#include <QLocale>
#include <QScopedPointer>

#include <cmath>

using namespace MultitrackModelPrivate;

namespace {

// Cuts track A (0) or B (1) of the transition entry again, over the same
// frames, from media: a transition plays the very producer of the clip next
// to it, which a split or a join of that clip replaces.
void recutTransitionTrack(Mlt::Playlist& playlist, int clipIndex, int track, Mlt::Producer& media)
{
    QScopedPointer<Mlt::Producer> entry(playlist.get_clip(clipIndex));
    if (!entry || !entry->is_valid())
        return;
    Mlt::Tractor tractor(entry->parent());
    QScopedPointer<Mlt::Producer> old(tractor.is_valid() ? tractor.track(track) : nullptr);
    if (!old || !old->is_valid() || old->parent().get_producer() == media.get_producer())
        return;
    QScopedPointer<Mlt::Producer> cut(media.cut(old->get_in(), old->get_out()));
    tractor.set_track(*cut, track);
}

} // namespace

// Blanks and positions

bool MultitrackModel::isMainVideoTrack(int trackIndex) const
{
    // Only a video track: an audio track at row 1 keeps its gaps.
    return trackIndex == 1 && m_trackList.size() > 1 && m_trackList.at(1).type == TrackTypeVideo;
}

void MultitrackModel::consolidateBlanks(Mlt::Playlist& playlist, int trackIndex)
{
    if (trackIndex < 0 || trackIndex >= m_trackList.size() || !playlist.is_valid())
        return;
    const QModelIndex parent = index(trackIndex, 0);

    if (isMainVideoTrack(trackIndex) && playlist.count() > 1) {
        for (int i = 0; i < playlist.count(); ++i) {
            if (playlist.is_blank(i)) {
                beginRemoveRows(parent, i, i);
                playlist.remove(i);
                endRemoveRows();
                --i;
            }
        }
    }
    if (playlist.count() > 1) {
        for (int i = 1; i < playlist.count(); ++i) {
            if (playlist.is_blank(i - 1) && playlist.is_blank(i)) {
                const int length = playlist.clip_length(i - 1) + playlist.clip_length(i);
                playlist.resize_clip(i - 1, 0, length - 1);
                emitClipDataChanged(trackIndex, i - 1, QVector<int>() << DurationRole);
                beginRemoveRows(parent, i, i);
                playlist.remove(i);
                endRemoveRows();
                --i;
            }
        }
    }
    const int last = playlist.count() - 1;
    // The placeholder alone is what this would leave anyway.
    const bool isPlaceholder = last == 0 && playlist.clip_length(0) == 1;
    if (last >= 0 && playlist.is_blank(last) && !isPlaceholder) {
        beginRemoveRows(parent, last, last);
        playlist.remove(last);
        endRemoveRows();
    }
    if (playlist.count() == 0) {
        beginInsertRows(parent, 0, 0);
        playlist.blank(0);
        endInsertRows();
    }
}

void MultitrackModel::consolidateBlanksAllTracks()
{
    if (!m_tractor)
        return;
    for (int row = 0; row < m_trackList.size(); ++row) {
        const std::unique_ptr<Mlt::Playlist> playlist = trackPlaylist(row);
        if (playlist)
            consolidateBlanks(*playlist, row);
    }
}

void MultitrackModel::removeBlankPlaceholder(Mlt::Playlist& playlist, int trackIndex)
{
    if (trackIndex < 0 || trackIndex >= m_trackList.size() || !playlist.is_valid())
        return;
    if (playlist.count() == 1 && playlist.is_blank(0)) {
        beginRemoveRows(index(trackIndex, 0), 0, 0);
        playlist.remove(0);
        endRemoveRows();
    }
}

void MultitrackModel::insertOrAdjustBlankAt(QList<int> tracks, int position, int length)
{
    if (length <= 0)
        return;
    for (int row : qAsConst(tracks)) {
        const std::unique_ptr<Mlt::Playlist> playlist = trackPlaylist(row);
        if (!playlist)
            continue;
        const int e = playlist->get_clip_index_at(position);
        if (e < 0 || e >= playlist->count())
            continue;
        const QModelIndex parent = index(row, 0);
        if (playlist->is_blank(e)) {
            playlist->resize_clip(e, 0, playlist->clip_length(e) + length - 1);
            emitClipDataChanged(row, e, QVector<int>() << DurationRole);
        } else if (playlist->clip_start(e) < position) {
            splitEntry(row, e, position);
            beginInsertRows(parent, e + 1, e + 1);
            playlist->insert_blank(e + 1, length - 1);
            endInsertRows();
        } else {
            beginInsertRows(parent, e, e);
            playlist->insert_blank(e, length - 1);
            endInsertRows();
        }
    }
}

void MultitrackModel::removeRegion(int trackIndex, int position, int length)
{
    const std::unique_ptr<Mlt::Playlist> playlist = trackPlaylist(trackIndex);
    if (!playlist)
        return;
    int e = playlist->get_clip_index_at(position);
    if (e < 0 || e >= playlist->count())
        return;
    const int start = playlist->clip_start(e);
    const int playtime = playlist->get_playtime();
    const QModelIndex parent = index(trackIndex, 0);
    playlist->block(playlist->get_playlist());

    if (start < position) {
        beginInsertRows(parent, e + 1, e + 1);
        playlist->split_at(position);
        endInsertRows();
        emitClipDataChanged(trackIndex, e, QVector<int>() << DurationRole << OutRole);
        ++e;
    }
    int n = qMin(length, playtime - position);
    while (n > 0 && e < playlist->count()) {
        if (n < playlist->clip_length(e)) {
            beginInsertRows(parent, e + 1, e + 1);
            playlist->split_at(position + n);
            endInsertRows();
            emitClipDataChanged(trackIndex, e, QVector<int>() << DurationRole << OutRole);
        }
        const int entryLength = playlist->clip_length(e);
        QScopedPointer<Mlt::Producer> clip(playlist->get_clip(e));
        if (clip && clip->is_valid())
            clearData(clip->parent(), "mlt_mix");
        beginRemoveRows(parent, e, e);
        playlist->remove(e);
        endRemoveRows();
        n -= entryLength;
    }

    playlist->unblock(playlist->get_playlist());
    consolidateBlanks(*playlist, trackIndex);
}

int MultitrackModel::getClipOfPosition(int trackIndex, int position) const
{
    const std::unique_ptr<Mlt::Playlist> playlist = trackPlaylist(trackIndex);
    return playlist ? playlist->get_clip_index_at(position) : -1;
}

// Splitting and joining

bool MultitrackModel::splitEntry(int trackIndex, int clipIndex, int position)
{
    const std::unique_ptr<Mlt::Playlist> playlist = trackPlaylist(trackIndex);
    if (!playlist || clipIndex < 0 || clipIndex >= playlist->count())
        return false;
    QScopedPointer<Mlt::ClipInfo> info(playlist->clip_info(clipIndex));
    if (!info)
        return false;
    // Both parts keep at least a frame.
    const int k = position - info->start;
    if (k <= 0 || k >= info->frame_count)
        return false;
    const bool blank = playlist->is_blank(clipIndex);
    if (!blank && isTransition(*playlist, clipIndex))
        return false;

    // The second part plays a producer of its own, so that filters edited
    // on one part stay off the other; a producer with nothing of the clip's
    // own on it the two parts share, as they share it with the other clips
    // of the file, until a filter goes onto one of them.
    QScopedPointer<Mlt::Producer> second;
    if (!blank) {
        const QString xml = controller().XML(info->producer);
        second.reset(
            new Mlt::Producer(controller().profile(), "xml-string", xml.toUtf8().constData()));
        if (!second->is_valid()) {
            LOG_WARNING() << "cannot copy the clip to split" << clipIndex << "on track"
                          << trackIndex;
            return false;
        }
        if (Mlt::Producer* shared = sharedParentFor(second->parent()))
            second.reset(shared);
    }

    const int in = info->frame_in;
    const int out = info->frame_out;
    playlist->resize_clip(clipIndex, in, in + k - 1);
    emitClipDataChanged(trackIndex, clipIndex,
                        QVector<int>() << DurationRole << OutRole << FadeOutRole);
    if (!blank)
        startAudioLevels(*info->producer, trackIndex, clipIndex);

    beginInsertRows(index(trackIndex, 0), clipIndex + 1, clipIndex + 1);
    if (blank)
        playlist->insert_blank(clipIndex + 1, out - in - k);
    else
        playlist->insert(*second, clipIndex + 1, in + k, out);
    endInsertRows();
    if (!blank) {
        startAudioLevels(*second, trackIndex, clipIndex + 1);
        // A transition after the clip now follows the second part: MLT must
        // hand its frames back to that one.
        if (isTransition(*playlist, clipIndex + 2)) {
            QScopedPointer<Mlt::Producer> first(playlist->get_clip(clipIndex));
            clearData(*first, "mix_out");
            recutTransitionTrack(*playlist, clipIndex + 2, 0, *second);
            addMixReferences(trackIndex, clipIndex + 2);
        }
    }
    return true;
}

void MultitrackModel::splitClip(int trackIndex, int clipIndex, int position)
{
    if (splitEntry(trackIndex, clipIndex, position))
        emit modified();
}

void MultitrackModel::joinClips(int trackIndex, int clipIndex)
{
    const std::unique_ptr<Mlt::Playlist> playlist = trackPlaylist(trackIndex);
    if (!playlist || clipIndex < 0 || clipIndex >= playlist->count() - 1)
        return;
    QScopedPointer<Mlt::ClipInfo> first(playlist->clip_info(clipIndex));
    QScopedPointer<Mlt::ClipInfo> second(playlist->clip_info(clipIndex + 1));
    if (!first || !second)
        return;
    // Only the two parts of a split come together: two blanks, or two clips
    // of one kind of producer; a transition is no part of a clip.
    const bool blank = playlist->is_blank(clipIndex);
    if (blank != playlist->is_blank(clipIndex + 1) || isTransition(*playlist, clipIndex)
        || isTransition(*playlist, clipIndex + 1)
        || (!blank
            && text(*first->producer, "mlt_service") != text(*second->producer, "mlt_service"))) {
        LOG_WARNING() << "cannot join entries" << clipIndex << "and" << clipIndex + 1 << "of track"
                      << trackIndex;
        return;
    }

    const int in = first->frame_in;
    const int count = first->frame_count;
    const int length = playlist->clip_length(clipIndex + 1);
    if (!blank) {
        for (const char* tag : kFadeOutFilters) {
            QScopedPointer<Mlt::Filter> filter(
                getFilter(QString::fromLatin1(tag), static_cast<Mlt::Service*>(second->producer)));
            if (!filter || !filter->is_valid())
                continue;
            // The fade-out goes onto the joined clip alone.
            giveOwnParent(trackIndex, clipIndex);
            first->producer->attach(*filter);
        }
    }
    playlist->resize_clip(clipIndex, in, in + count + length - 1);
    emitClipDataChanged(trackIndex, clipIndex,
                        QVector<int>() << DurationRole << OutRole << FadeOutRole);
    if (!blank)
        startAudioLevels(*first->producer, trackIndex, clipIndex);
    // Taken out as a plain clip: a transition after it is linked to the
    // joined entry instead.
    QScopedPointer<Mlt::Producer> removed(playlist->get_clip(clipIndex + 1));
    clearData(*removed, "mix_in");
    clearData(*removed, "mix_out");
    beginRemoveRows(index(trackIndex, 0), clipIndex + 1, clipIndex + 1);
    playlist->remove(clipIndex + 1);
    endRemoveRows();
    if (isTransition(*playlist, clipIndex + 1)) {
        recutTransitionTrack(*playlist, clipIndex + 1, 0, *first->producer);
        addMixReferences(trackIndex, clipIndex + 1);
    }
    emit modified();
}

// Placing, removing and overwriting clips; speed

namespace {

const char* const kSpeedProducerProperty = "orvanta:producer";

// What a clip rebuilt at another speed keeps of its old producer.
const char* const kSpeedPassedProperties =
    "audio_index, video_index, force_aspect_ratio,video_delay, force_progressive, "
    "force_tff,orvanta_aspect_num,orvanta_aspect_den,orvanta:hash";

// The speeds MLT's timewarp producer plays; at 0 it would divide by zero.
const double kMinimumSpeed = 0.01;
const double kMaximumSpeed = 20.0;
// Speeds closer than this are the same speed.
const double kSpeedEpsilon = 0.00001;

bool isTimewarp(Mlt::Producer& producer)
{
    return text(producer, "mlt_service") == QLatin1String("timewarp");
}

} // namespace

bool MultitrackModel::canPlaceOnRow(int trackIndex) const
{
    // Without tracks the edit makes the timeline first, whose one track is
    // row 0.
    if (!m_tractor || m_trackList.isEmpty())
        return trackIndex == 0;
    return isValidTrackRow(trackIndex);
}

bool MultitrackModel::isClipEntry(Mlt::Playlist& playlist, int clipIndex) const
{
    return clipIndex >= 0 && clipIndex < playlist.count() && !playlist.is_blank(clipIndex)
        && !isTransition(playlist, clipIndex);
}

QList<int> MultitrackModel::otherUnlockedTracks(int trackIndex) const
{
    QList<int> rows;
    for (int row = 0; row < m_trackList.size(); ++row) {
        if (row == trackIndex)
            continue;
        QScopedPointer<Mlt::Producer> track(m_tractor->track(m_trackList.at(row).mlt_index));
        if (track && track->is_valid() && !track->get_int(kTrackLockProperty))
            rows << row;
    }
    return rows;
}

void MultitrackModel::placeClip(Mlt::Playlist& playlist, int trackIndex, int clipIndex,
                                Mlt::Producer& clip, int in, int out)
{
    // The entry is a cut of its own; the producer handed in is left
    // spanning its media, which the clip commands expect of it. A clip of
    // media the timeline already plays alike becomes a cut of that clip's
    // producer, which then decodes for both.
    clip.set_in_and_out(0, clip.get_length() - 1);
    const std::unique_ptr<Mlt::Producer> shared(sharedParentFor(clip.parent()));
    beginInsertRows(index(trackIndex, 0), clipIndex, clipIndex);
    playlist.insert(shared ? *shared : clip.parent(), clipIndex, in, out);
    endInsertRows();
}

// After the last entry, with a gap before the clip up to the position; the
// main video track keeps no gaps, so there the clip follows the last one.
int MultitrackModel::appendAfterEnd(Mlt::Playlist& playlist, int trackIndex, Mlt::Producer& clip,
                                    int in, int out, int position)
{
    removeBlankPlaceholder(playlist, trackIndex);
    const int count = playlist.count();
    const int end = count > 0 ? playlist.clip_start(count - 1) + playlist.clip_length(count - 1) : 0;
    const int gap = position - end;
    if (gap > 0 && !isMainVideoTrack(trackIndex)) {
        beginInsertRows(index(trackIndex, 0), count, count);
        playlist.blank(gap - 1);
        endInsertRows();
    }
    const int i = playlist.count();
    placeClip(playlist, trackIndex, i, clip, in, out);
    return i;
}

void MultitrackModel::removeEntry(Mlt::Playlist& playlist, int trackIndex, int clipIndex)
{
    // A transition next to the entry points at it, from the entry's cut and
    // from its own producer: MLT would follow those pointers once the entry
    // is gone.
    clearMixReferences(trackIndex, clipIndex);
    if (!isTransition(playlist, clipIndex)) {
        for (int side : {clipIndex - 1, clipIndex + 1}) {
            if (!isTransition(playlist, side))
                continue;
            QScopedPointer<Mlt::Producer> mix(playlist.get_clip(side));
            clearData(mix->parent(), side < clipIndex ? "mix_out" : "mix_in");
        }
    }
    beginRemoveRows(index(trackIndex, 0), clipIndex, clipIndex);
    playlist.remove(clipIndex);
    endRemoveRows();
}

// A transition entry is split by no edit, and the clips beside it play its
// frames: a span that begins or ends inside one, or right next to one,
// cannot be cleared.
bool MultitrackModel::spanMeetsTransition(Mlt::Playlist& playlist, int position, int length) const
{
    const int playtime = playlist.get_playtime();
    for (int frame : {position - 1, position, position + length - 1, position + length}) {
        if (frame >= 0 && frame < playtime && isTransition(playlist, playlist.get_clip_index_at(frame)))
            return true;
    }
    return false;
}

// Takes the frames position to position + length - 1 out of the track (up
// to its end); returns the index where they were, or -1 when the entry at
// the position could not be split (nothing changed then).
int MultitrackModel::clearSpan(Mlt::Playlist& playlist, int trackIndex, int position, int length)
{
    int e = playlist.get_clip_index_at(position);
    if (e < playlist.count() && playlist.clip_start(e) < position) {
        if (!splitEntry(trackIndex, e, position))
            return -1;
        ++e;
    }
    int rest = length;
    while (rest > 0 && e < playlist.count()) {
        // Measured from the entry's start: after a removal the next entry
        // starts where the span began.
        if (rest < playlist.clip_length(e)
            && !splitEntry(trackIndex, e, playlist.clip_start(e) + rest))
            break;
        const int removed = playlist.clip_length(e);
        removeEntry(playlist, trackIndex, e);
        rest -= removed;
    }
    return e;
}

void MultitrackModel::startLevelsOfEntry(Mlt::Playlist& playlist, int trackIndex, int clipIndex)
{
    if (!isClipEntry(playlist, clipIndex))
        return;
    QScopedPointer<Mlt::Producer> clip(playlist.get_clip(clipIndex));
    if (clip && clip->is_valid())
        startAudioLevels(clip->parent(), trackIndex, clipIndex);
}

bool MultitrackModel::checkClip(Mlt::Producer& clip)
{
    if (clip.is_valid() && clip.get_length() > 0 && clip.get_playtime() > 0)
        return true;
    LOG_WARNING() << "the length of the clip cannot be read; it is not placed";
    // The host only tells the user; the model must not wait for an answer
    // here, in the middle of an edit.
    if (m_host)
        m_host->warnClipNotPlaceable(clip);
    return false;
}

int MultitrackModel::appendClip(int trackIndex, Mlt::Producer& clip)
{
    if (!canPlaceOnRow(trackIndex) || !checkClip(clip))
        return -1;
    createIfNeeded();
    const std::unique_ptr<Mlt::Playlist> playlist = trackPlaylist(trackIndex);
    if (!playlist)
        return -1;
    removeBlankPlaceholder(*playlist, trackIndex);
    const int i = playlist->count();
    placeClip(*playlist, trackIndex, i, clip, clip.get_in(), clip.get_out());
    startLevelsOfEntry(*playlist, trackIndex, i);
    // The new clip is selected. Where the selection named that entry
    // already (an entry undone before), it now names another clip, which
    // the panels are told of all the same.
    const TIMELINE_SELECTION before = m_selection;
    setSelection(trackIndex, i);
    if (m_selection == before && m_host)
        m_host->emitSelectedFromSelection();
    emit modified();
    emit seeked(playlist->clip_start(i));
    return i;
}

int MultitrackModel::insertClip(int trackIndex, Mlt::Producer& clip, int position)
{
    if (!canPlaceOnRow(trackIndex))
        return -1;
    // On a video track other than the main one an insert never pushes the
    // later clips.
    if (!m_trackList.isEmpty() && !isMainVideoTrack(trackIndex)
        && m_trackList.at(trackIndex).type == TrackTypeVideo)
        return overwriteInsertClip(trackIndex, clip, position, false);
    if (!checkClip(clip))
        return -1;
    createIfNeeded();
    const int n = clip.get_playtime();
    const std::unique_ptr<Mlt::Playlist> playlist = trackPlaylist(trackIndex);
    if (!playlist)
        return -1;

    int result = -1;
    if (position < 0 || position >= playlist->get_playtime() - 1) {
        LOG_DEBUG() << "insertClip" << "appending" << "at" << position;
        result = appendAfterEnd(*playlist, trackIndex, clip, clip.get_in(), clip.get_out(), position);
    } else {
        int e = playlist->get_clip_index_at(position);
        if (isMainVideoTrack(trackIndex) && !playlist->is_blank(e) && isTextTemplate(clip)) {
            // A text dropped onto a clip becomes that clip's text.
            QScopedPointer<Mlt::ClipInfo> info(playlist->clip_info(e));
            if (!info || !info->producer || !info->producer->is_valid())
                return -1;
            // The text is this clip's alone, not that of the other clips of
            // its file.
            giveOwnParent(trackIndex, e);
            setSelection(trackIndex, e);
            if (m_host)
                m_host->emitSelectedFromSelection();
            attachTextToProducer(*info->producer, clip);
            if (m_host)
                m_host->resetAttachedFilters(info->producer);
            AttachedfilterChanged(trackIndex, e);
            emit modified();
            return 0;
        }
        // Inside a clip the new one goes in front of it; inside a gap, at
        // the position.
        if (playlist->clip_start(e) < position && playlist->is_blank(e)
            && splitEntry(trackIndex, e, position)) {
            ++e;
            emitClipDataChanged(trackIndex, e, QVector<int>() << DurationRole);
        }
        // Never between a transition and the clips it joins, which play
        // its frames: in front of the first clip that a transition joins.
        while (e > 0 && (isTransition(*playlist, e) || isTransition(*playlist, e - 1)))
            e -= isTransition(*playlist, e) ? 1 : 2;
        if (text(clip, "mlt_service") == QLatin1String("blank")) {
            beginInsertRows(index(trackIndex, 0), e, e);
            playlist->insert_blank(e, n - 1);
            endInsertRows();
        } else {
            placeClip(*playlist, trackIndex, e, clip, clip.get_in(), clip.get_out());
        }
        result = e;
    }

    if (result >= 0) {
        // The other tracks open their gap where this one did, which is not
        // the position when the clip went in front of the clip there: so
        // what played together still does.
        if (rippleAllTracks())
            insertOrAdjustBlankAt(otherUnlockedTracks(trackIndex), playlist->clip_start(result), n);
        startLevelsOfEntry(*playlist, trackIndex, result);
        emit modified();
        emit seeked(playlist->clip_start(result));
    }
    setSelection(trackIndex, getClipOfPosition(trackIndex, position));
    return result;
}

int MultitrackModel::replaceClip(int trackIndex, int clipIndex, Mlt::Producer& clip)
{
    const std::unique_ptr<Mlt::Playlist> playlist = trackPlaylist(trackIndex);
    if (!playlist || !isClipEntry(*playlist, clipIndex) || !checkClip(clip))
        return -1;
    removeEntry(*playlist, trackIndex, clipIndex);
    placeClip(*playlist, trackIndex, clipIndex, clip, clip.get_in(), clip.get_out());
    // The transitions around are linked to the new entry until they are
    // refitted to it.
    for (int side : {clipIndex - 1, clipIndex + 1}) {
        if (isTransition(*playlist, side))
            addMixReferences(trackIndex, side);
    }
    startLevelsOfEntry(*playlist, trackIndex, clipIndex);
    emit modified();
    setSelection(trackIndex, clipIndex);
    return clipIndex;
}

void MultitrackModel::removeClip(int trackIndex, int clipIndex)
{
    const std::unique_ptr<Mlt::Playlist> playlist = trackPlaylist(trackIndex);
    if (!playlist || clipIndex < 0 || clipIndex >= playlist->count())
        return;
    const int length = playlist->clip_length(clipIndex);
    const int start = playlist->clip_start(clipIndex);
    removeEntry(*playlist, trackIndex, clipIndex);
    consolidateBlanks(*playlist, trackIndex);
    if (length > 0 && rippleAllTracks()) {
        for (int row : otherUnlockedTracks(trackIndex))
            removeRegion(row, start, length);
    }
    emit modified();
    setSelection(trackIndex, -1);
}

void MultitrackModel::liftClip(int trackIndex, int clipIndex)
{
    const std::unique_ptr<Mlt::Playlist> playlist = trackPlaylist(trackIndex);
    if (!playlist || clipIndex < 0 || clipIndex >= playlist->count())
        return;
    clearMixReferences(trackIndex, clipIndex);
    playlist->replace_with_blank(clipIndex);
    // A blank in place of a clip: every role of the row may have changed.
    emitClipDataChanged(trackIndex, clipIndex, QVector<int>());
    consolidateBlanksAllTracks();
    emit modified();
    controller().refreshConsumer(false);
    setSelection(trackIndex, -1);
}

void MultitrackModel::appendFromPlaylist(Mlt::Playlist* source, int trackIndex, bool keepGaps)
{
    if (!source || !source->is_valid() || source->count() <= 0 || !canPlaceOnRow(trackIndex))
        return;
    createIfNeeded();
    const std::unique_ptr<Mlt::Playlist> playlist = trackPlaylist(trackIndex);
    if (!playlist)
        return;
    removeBlankPlaceholder(*playlist, trackIndex);
    const int playtime = playlist->get_playtime();
    const int k = playlist->count();
    const int n = source->count();

    // Each append makes the tractor add up every track's length again: a
    // long playlist would pay that once per entry. The tractor hears of the
    // whole change once, at the end.
    QScopedPointer<Mlt::Multitrack> multitrack(m_tractor ? m_tractor->multitrack() : nullptr);
    void* const tractorListener =
        multitrack && multitrack->is_valid() ? multitrack->get_multitrack() : nullptr;
    if (tractorListener)
        mlt_events_block(playlist->get_properties(), tractorListener);
    beginInsertRows(index(trackIndex, 0), k, k + n - 1);
    for (int i = 0; i < n; ++i) {
        // The entry itself, not its clip_info, which adds up every earlier
        // entry for a start this does not need: a long track would take
        // time growing with the square of its length. Read, not changed:
        // the source is the user's playlist, whose entries must go on
        // playing what they played.
        QScopedPointer<Mlt::Producer> cut(source->get_clip(i));
        if (!cut || !cut->is_valid() || source->is_blank(i))
            playlist->blank(qMax(source->clip_length(i), 1) - 1);
        else
            playlist->append(cut->parent(), cut->get_in(), cut->get_out());
    }
    if (tractorListener) {
        mlt_events_unblock(playlist->get_properties(), tractorListener);
        multitrack->refresh();
    }
    endInsertRows();
    for (int i = k; i < k + n; ++i)
        startLevelsOfEntry(*playlist, trackIndex, i);
    // The source's gaps follow the rules of a track: none on the main video
    // track, none at the end, one blank for a run of them; entries that
    // were on this very track before keep them as they were.
    if (!keepGaps)
        consolidateBlanks(*playlist, trackIndex);
    emit modified();
    emit seeked(playtime);
}

// The entries of the source take the place of the frames they cover from the
// position on; what follows stays where it is.
void MultitrackModel::overwriteFromPlaylist(Mlt::Playlist& source, int trackIndex, int position)
{
    const std::unique_ptr<Mlt::Playlist> playlist = trackPlaylist(trackIndex);
    if (!playlist || !source.is_valid() || source.count() <= 0)
        return;
    position = qMax(0, position);
    int length = 0;
    for (int i = 0; i < source.count(); ++i)
        length += source.clip_length(i);
    if (length <= 0 || spanMeetsTransition(*playlist, position, length))
        return;

    removeBlankPlaceholder(*playlist, trackIndex);
    int e = -1;
    const int playtime = playlist->get_playtime();
    if (position < playtime) {
        e = clearSpan(*playlist, trackIndex, position, length);
    } else {
        e = playlist->count();
        if (position > playtime && !isMainVideoTrack(trackIndex)) {
            beginInsertRows(index(trackIndex, 0), e, e);
            playlist->blank(position - playtime - 1);
            endInsertRows();
            ++e;
        }
    }
    if (e < 0) {
        consolidateBlanks(*playlist, trackIndex);
        return;
    }

    const int n = source.count();
    beginInsertRows(index(trackIndex, 0), e, e + n - 1);
    for (int i = 0; i < n; ++i) {
        QScopedPointer<Mlt::ClipInfo> info(source.clip_info(i));
        if (!info || !info->producer || source.is_blank(i))
            playlist->insert_blank(e + i, qMax(info ? info->frame_count : 1, 1) - 1);
        else
            playlist->insert(*info->producer, e + i, info->frame_in, info->frame_out);
    }
    endInsertRows();
    for (int i = e; i < e + n; ++i)
        startLevelsOfEntry(*playlist, trackIndex, i);
    consolidateBlanks(*playlist, trackIndex);
    emit modified();
    emit seeked(position);
}

int MultitrackModel::overwriteInsertClip(int trackIndex, Mlt::Producer& clip, int position,
                                         bool seek)
{
    return overwriteInsert(trackIndex, clip, position, seek, true);
}

int MultitrackModel::overwriteClip(int trackIndex, Mlt::Producer& clip, int position, bool seek)
{
    return overwriteInsert(trackIndex, clip, position, seek, false);
}

int MultitrackModel::overwriteInsert(int trackIndex, Mlt::Producer& clip, int position, bool seek,
                                     bool intoGap)
{
    if (!canPlaceOnRow(trackIndex) || !checkClip(clip))
        return -1;
    // The frames before the timeline's start are dropped from the clip.
    int in = clip.get_in();
    const int out = clip.get_out();
    if (position < 0) {
        in -= position;
        position = 0;
    }
    if (in > out)
        return -1;
    createIfNeeded();
    const std::unique_ptr<Mlt::Playlist> playlist = trackPlaylist(trackIndex);
    if (!playlist)
        return -1;
    const int n = out - in + 1;
    const int playtime = playlist->get_playtime();
    // The clips beside a transition play its frames: their edges next to
    // it are overwritten by nothing, as the moves decide before they start.
    if (!overwritePlaces(PlaylistEntries {*this, *playlist}, position, n, intoGap))
        return -1;

    int l = -1;
    if (position < playtime - 1) {
        // A span that runs past the end of the track reaches over every
        // entry up to the end: those must not be pushed later either.
        const int first = playlist->get_clip_index_at(position);
        const int last = playlist->get_clip_index_at(qMin(position + n, playtime) - 1);
        if (first != last) {
            // Only a gap takes a clip longer than itself, cut down to it.
            if (!intoGap || !playlist->is_blank(first))
                return -1;
            l = first;
            if (playlist->clip_start(l) < position) {
                if (!splitEntry(trackIndex, l, position))
                    return -1;
                ++l;
            }
            const int gap = playlist->clip_length(l);
            removeEntry(*playlist, trackIndex, l);
            // The clip keeps its own first frames; the filter panels show
            // the same range.
            Mlt::Producer& media = clip.parent();
            media.set(kFilterInProperty, in);
            media.set(kFilterOutProperty, in + gap - 1);
            placeClip(*playlist, trackIndex, l, clip, in, in + gap - 1);
        } else {
            // Nothing is placed into a transition.
            if (isTransition(*playlist, first))
                return -1;
            l = first;
            if (playlist->clip_start(l) < position) {
                if (!splitEntry(trackIndex, l, position))
                    return -1;
                ++l;
            }
            const int length = playlist->clip_length(l);
            if (n < length) {
                if (playlist->is_blank(l)) {
                    playlist->resize_clip(l, 0, length - n - 1);
                } else {
                    QScopedPointer<Mlt::ClipInfo> info(playlist->clip_info(l));
                    playlist->resize_clip(l, info->frame_in + n, info->frame_out);
                }
                emitClipDataChanged(trackIndex, l, QVector<int>() << InRole << DurationRole);
            } else {
                removeEntry(*playlist, trackIndex, l);
            }
            placeClip(*playlist, trackIndex, l, clip, in, out);
        }
    } else {
        l = appendAfterEnd(*playlist, trackIndex, clip, in, out, position);
    }

    startLevelsOfEntry(*playlist, trackIndex, l);
    emit modified();
    if (seek)
        emit seeked(playlist->clip_start(l));
    return l;
}

QString MultitrackModel::overwrite(int trackIndex, Mlt::Producer& clip, int position, bool seek)
{
    if (!checkClip(clip))
        return QString();
    Mlt::Playlist touched(controller().profile());
    if (!canPlaceOnRow(trackIndex))
        return controller().XML(&touched);
    // The frames before the timeline's start are dropped from the clip;
    // nothing is left of a clip that ends there.
    int in = clip.get_in();
    const int out = clip.get_out();
    if (position < 0) {
        in -= position;
        position = 0;
    }
    if (in > out)
        return QString();
    createIfNeeded();
    const std::unique_ptr<Mlt::Playlist> playlist = trackPlaylist(trackIndex);
    if (!playlist)
        return controller().XML(&touched);
    const int n = out - in + 1;
    if (spanMeetsTransition(*playlist, position, n))
        return QString();

    removeBlankPlaceholder(*playlist, trackIndex);
    int e = playlist->get_clip_index_at(position);
    if (position < playlist->get_playtime() - 1) {
        // What the overwrite touches, from the entry before the span when
        // the span begins with an entry.
        const int count = playlist->count();
        const int from = qMax(0, playlist->clip_start(e) == position ? e - 1 : e);
        const int to = qMin(playlist->get_clip_index_at(position + n), count - 1);
        for (int i = from; i <= to; ++i) {
            QScopedPointer<Mlt::ClipInfo> info(playlist->clip_info(i));
            if (!info)
                continue;
            if (playlist->is_blank(i) || !info->producer)
                touched.blank(info->frame_count - 1);
            else
                touched.append(*info->producer, info->frame_in, info->frame_out);
        }
        e = clearSpan(*playlist, trackIndex, position, n);
        if (e < 0)
            return QString();
        placeClip(*playlist, trackIndex, e, clip, in, out);
    } else {
        e = appendAfterEnd(*playlist, trackIndex, clip, in, out, position);
    }

    setSelection(trackIndex, getClipOfPosition(trackIndex, position));
    startLevelsOfEntry(*playlist, trackIndex, e);
    emit modified();
    if (seek)
        emit seeked(playlist->clip_start(e));
    return controller().XML(&touched);
}

Mlt::Producer* MultitrackModel::producer(Mlt::Producer* producer, Mlt::Profile& profile,
                                         double speed)
{
    if (!producer || !producer->is_valid())
        return nullptr;
    const QString path = text(*producer, isTimewarp(*producer) ? "warp_resource" : "resource");
    if (speed == 1.0)
        return new Mlt::Producer(profile, path.toUtf8().constData());
    // In the C locale whatever the user's: MLT reads the speed up to a
    // decimal comma and would play "0,5" at speed 1, here and wherever the
    // saved project is opened.
    const QString resource =
        QStringLiteral("timewarp:%1:%2")
            .arg(QString::number(speed, 'g', QLocale::FloatingPointShortest), path);
    auto* result = new Mlt::Producer(profile, resource.toUtf8().constData());
    result->set(kSpeedProducerProperty, "avformat");
    return result;
}

void MultitrackModel::setClipSpeed(int trackIndex, int clipIndex, double speed)
{
    const std::unique_ptr<Mlt::Playlist> playlist = trackPlaylist(trackIndex);
    if (!playlist || !isClipEntry(*playlist, clipIndex))
        return;
    QScopedPointer<Mlt::ClipInfo> info(playlist->clip_info(clipIndex));
    if (!info || !info->producer || !info->producer->is_valid())
        return;
    Mlt::Producer& old = *info->producer;
    const double current = isTimewarp(old) ? std::fabs(old.get_double("warp_speed")) : 1.0;
    if (std::fabs(current - speed) < kSpeedEpsilon)
        return;
    if (!std::isfinite(speed) || std::fabs(speed) < kMinimumSpeed
        || std::fabs(speed) > kMaximumSpeed) {
        LOG_WARNING() << "clip speed" << speed << "is outside" << kMinimumSpeed << "to"
                      << kMaximumSpeed;
        return;
    }

    QScopedPointer<Mlt::Producer> changed(producer(&old, controller().profile(), speed));
    if (!changed)
        return;
    if (changed->is_valid()) {
        changed->pass_list(old, kSpeedPassedProperties);
        Mlt::Controller::copyFilters(old, *changed);
    }
    if (m_host)
        m_host->clipProducerChanged(changed.data());
    emit producerChanged(changed.data());
}
