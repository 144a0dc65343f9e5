/*
 * Moves clips along a track or onto another one, in overwrite or insert mode, and answers
 * beforehand whether a drop would be accepted. moveClip chooses the way: moves onto another track
 * lift the clip through placeLiftedClip, which can undo the lift, while most moves within a track
 * go to moveClipToEnd, moveClipInBlank or relocateClip. Insert mode puts a second cut in place
 * before the old one becomes a blank. Playlist entries are child rows of the model, so insertions
 * and removals stand between its begin and end calls, and an entry index may be stale after any of
 * them.
 */
#include "multitrackmodel.h"
#include "multitrackmodel_p.h"

#include <logger.h>
#include <mltcontroller.h>

#include <QScopedPointer>

using namespace MultitrackModelPrivate;

bool MultitrackModel::isMovableClip(int trackIndex, int clipIndex) const
{
    const std::unique_ptr<Mlt::Playlist> playlist = trackPlaylist(trackIndex);
    // A clip next to a transition lends it frames; moving it away would
    // leave the transition without its neighbour.
    return playlist && isClipEntry(*playlist, clipIndex)
        && !isTransition(*playlist, clipIndex - 1) && !isTransition(*playlist, clipIndex + 1);
}

// Whether overwriteClip (acrossBlank false) or overwriteInsertClip (true)
// will place the clip of fromTrack at the position of toTrack once the
// clip has left its place, so that a move can be refused before anything
// changes.
bool MultitrackModel::overwriteWouldPlace(int fromTrack, int toTrack, int clipIndex, int position,
                                          bool acrossBlank) const
{
    const std::unique_ptr<Mlt::Playlist> from = trackPlaylist(fromTrack);
    const std::unique_ptr<Mlt::Playlist> to = trackPlaylist(toTrack);
    if (!from || !to || clipIndex < 0 || clipIndex >= from->count())
        return false;
    int n = from->clip_length(clipIndex);
    // The frames before the timeline's start are dropped; nothing of the
    // clip may be all of them.
    if (position < 0) {
        // With 50 frames at position -20, 30 frames remain and start at frame 0. At -50 none
        // remain and the move is refused below.
        n += position;
        position = 0;
    }
    if (n <= 0)
        return false;

    if (fromTrack != toTrack)
        return overwritePlaces(PlaylistEntries {*this, *to}, position, n, acrossBlank);
    // On its own track the clip's place becomes a gap that merges with the
    // gaps around it before the clip is placed again.
    QVector<EntrySpan> spans;
    // The lift is played through on a list of lengths and kinds, so the playlist itself stays
    // untouched. Blanks of 10 and 20 frames around a clip of 30 become one gap of 60, as they do
    // when placeLiftedClip consolidates the track after the real lift.
    spans.reserve(to->count());
    for (int i = 0; i < to->count(); ++i)
        spans.append({to->clip_length(i), to->is_blank(i), isTransition(*to, i)});
    spans[clipIndex] = {n, true, false};
    consolidateSpans(spans);
    return overwritePlaces(SpanEntries {spans}, position, n, acrossBlank);
}

void MultitrackModel::replaceEntryWithBlank(Mlt::Playlist& playlist, int trackIndex, int clipIndex)
{
    const int length = playlist.clip_length(clipIndex);
    const QModelIndex parent = index(trackIndex, 0);
    // Taken out and put back as a blank, so that the views count the rows
    // right between the two announcements.
    beginRemoveRows(parent, clipIndex, clipIndex);
    playlist.remove(clipIndex);
    endRemoveRows();
    beginInsertRows(parent, clipIndex, clipIndex);
    // MLT takes the last frame here, not the length: 25 frames need 24. The entries behind keep
    // both their index and their start.
    playlist.insert_blank(clipIndex, length - 1);
    endInsertRows();
}

// Undoes a lift of the clip that started at start: the clip goes back into
// the blank that took its place.
void MultitrackModel::putBackLiftedClip(Mlt::Playlist& playlist, int trackIndex,
                                        Mlt::Producer& clip, int in, int out, int start)
{
    const QModelIndex parent = index(trackIndex, 0);
    const int n = out - in + 1;
    int e = playlist.get_clip_index_at(start);
    // No blank is left at start when the track now ends at or before it. With start 100 and a
    // playtime of 80, a blank of 20 frames is added first, so that the clip returns to its old
    // frame.
    if (e >= playlist.count()) {
        const int gap = start - playlist.get_playtime();
        if (gap > 0) {
            beginInsertRows(parent, e, e);
            playlist.blank(gap - 1);
            endInsertRows();
            ++e;
        }
    } else {
        // The blank may have merged with a gap in front of it and then begins too early. After the
        // split the second part begins at start, and e moves on to it.
        if (playlist.clip_start(e) < start) {
            beginInsertRows(parent, e + 1, e + 1);
            playlist.split_at(start);
            endInsertRows();
            emitClipDataChanged(trackIndex, e, QVector<int>() << DurationRole);
            ++e;
        }
        const int length = playlist.clip_length(e);
        if (playlist.is_blank(e) && length > n) {
            // The clip is inserted in front of what remains of the blank. For a clip of 50 frames
            // in a blank of 80, the blank shrinks to frames 0 to 29, which keeps everything behind
            // it in place.
            playlist.resize_clip(e, 0, length - n - 1);
            emitClipDataChanged(trackIndex, e, QVector<int>() << DurationRole);
        } else if (playlist.is_blank(e)) {
            beginRemoveRows(parent, e, e);
            playlist.remove(e);
            endRemoveRows();
        }
    }
    beginInsertRows(parent, e, e);
    playlist.insert(clip, e, in, out);
    endInsertRows();
    consolidateBlanks(playlist, trackIndex);
}

void MultitrackModel::selectClipAtAfterMove(int trackIndex, int position)
{
    const std::unique_ptr<Mlt::Playlist> playlist = trackPlaylist(trackIndex);
    if (!playlist)
        return;
    // On the main video track a clip dropped past the end follows the last
    // clip, so past the end it is the last entry.
    setSelection(trackIndex,
                 qMin(playlist->get_clip_index_at(position), playlist->count() - 1));
}

// Tells whether a drop would be accepted, without changing anything. On the clip's own track the
// answer depends on how near the target entry is; on another track the clip needs the end, an
// empty track or a single blank that holds it.
bool MultitrackModel::moveClipValid(int fromTrack, int toTrack, int clipIndex, int position) const
{
    if (!isMovableClip(fromTrack, clipIndex))
        return false;
    const std::unique_ptr<Mlt::Playlist> to = trackPlaylist(toTrack);
    if (!to)
        return false;
    const int n = trackPlaylist(fromTrack)->clip_length(clipIndex);
    // A clip of 50 frames is refused at -50, while at -49 one frame of it would remain.
    if (position + n <= 0)
        return false;
    // Onto a video track other than the main one a move is an
    // overwrite-insert, which decides for itself.
    if (toTrack != 1 && m_trackList.at(toTrack).type == TrackTypeVideo)
        return true;

    const int count = to->count();
    const int playtime = to->get_playtime();
    const int t = to->get_clip_index_at(position);
    // Past the end counts as gap.
    const auto isGap = [&to, count](int i) { return i >= count || to->is_blank(i); };
    if (fromTrack == toTrack) {
        // The last entry does not need this case: past the end t is count, which is clipIndex + 1,
        // and the test for neighbours below accepts it.
        if (clipIndex < count - 1 && position >= playtime)
            return true;
        if (t < clipIndex - 1 || t > clipIndex + 1)
            return t < count && to->is_blank(t) && to->clip_length(t) >= n;
        // Near its own place the clip may overlap itself. A clip on frames 100 to 149 with a blank
        // up to 179 behind it can go to 120, where it ends at 169; at 140 it would end at 189,
        // inside the next entry, and is refused unless that is a gap.
        const int e = to->get_clip_index_at(position + n - 1);
        return (isGap(t) || t == clipIndex) && (isGap(e) || e == clipIndex);
    }
    if (position >= playtime || (count == 1 && to->is_blank(0)))
        return true;
    // The first and the last frame must fall into the same blank, so that no clip on the other
    // track is touched.
    return t < count && to->is_blank(t) && to->get_clip_index_at(position + n - 1) == t;
}

// A move onto a video track other than row 1 is handed over completely and skips the closing steps
// here. On the clip's own track the cases are tried in order: past the end, within the gaps next
// to the clip, then into a blank elsewhere that is long enough.
bool MultitrackModel::moveClip(int fromTrack, int toTrack, int clipIndex, int position)
{
    LOG_DEBUG() << "moveClip" << clipIndex << "fromTrack" << fromTrack << "toTrack" << toTrack;
    if (!isMovableClip(fromTrack, clipIndex))
        return false;
    const std::unique_ptr<Mlt::Playlist> playlist = trackPlaylist(toTrack);
    if (!playlist)
        return false;
    if (toTrack != 1 && m_trackList.at(toTrack).type == TrackTypeVideo)
        return moveClipForNonMainVideoTrack(fromTrack, toTrack, clipIndex, position);

    // The placing of a clip on another track says modified() itself; the
    // move must say it once.
    int modifiedCount = 0;
    const QMetaObject::Connection counter =
        connect(this, &MultitrackModel::modified, this, [&modifiedCount]() { ++modifiedCount; });
    bool moved = false;
    if (fromTrack == toTrack) {
        const int count = playlist->count();
        const int playtime = playlist->get_playtime();
        const int n = playlist->clip_length(clipIndex);
        const int t = playlist->get_clip_index_at(position);
        const int e = playlist->get_clip_index_at(position + n - 1);
        const auto isGap = [&playlist, count](int i) {
            return i >= count || playlist->is_blank(i);
        };
        if (position + n <= 0) {
            // Nothing of the clip would be left on the timeline.
        } else if (clipIndex < count - 1 && position >= playtime) {
            moveClipToEnd(*playlist, toTrack, clipIndex, position);
            moved = true;
        } else if (t >= clipIndex - 1 && t <= clipIndex + 1 && (isGap(t) || t == clipIndex)
                   && (isGap(e) || e == clipIndex)) {
            QScopedPointer<Mlt::Producer> clip(playlist->get_clip(clipIndex));
            // The cut identifies the clip when consolidating blanks has changed its index.
            const mlt_producer cut = clip->get_producer();
            if (position < 0) {
                // The frames before the timeline's start are dropped.
                const int in = clip->get_in();
                // A position of -20 raises the in point by 20 frames. After the move to entry 0
                // the same negative position goes to moveClipInBlank, which lengthens the gap
                // behind the clip by those 20 frames, so that later clips keep their place.
                playlist->resize_clip(clipIndex, in - position, clip->get_out());
                emitClipDataChanged(toTrack, clipIndex,
                                    QVector<int>() << DurationRole << InRole);
                if (clipIndex > 0) {
                    const QModelIndex parent = index(toTrack, 0);
                    beginMoveRows(parent, clipIndex, clipIndex, parent, 0);
                    playlist->move(clipIndex, 0);
                    endMoveRows();
                    consolidateBlanks(*playlist, toTrack);
                    clipIndex = 0;
                }
            }
            moveClipInBlank(*playlist, toTrack, clipIndex, position);
            if (toTrack == 1 && indexOfCut(*playlist, cut) == playlist->count() - 1)
                consolidateBlanks(*playlist, toTrack);
            moved = true;
        } else if (t < count && playlist->is_blank(t) && playlist->clip_length(t) >= n) {
            relocateClip(*playlist, toTrack, clipIndex, position);
            moved = true;
        }
    } else {
        moved = moveClipToTrack(fromTrack, toTrack, clipIndex, position);
    }
    // The lambda refers to a local variable, so the connection must not outlive this call. No path
    // returns between connecting and this line.
    disconnect(counter);

    // A refused move leaves every track as it was, unconsolidated blanks
    // included.
    if (moved) {
        consolidateBlanksAllTracks();
        selectClipAtAfterMove(toTrack, position);
        if (modifiedCount == 0)
            emit modified();
        else
            adjustBackgroundDuration();
        controller().refreshConsumer(false);
    }
    return moved;
}

bool MultitrackModel::moveClipForNonMainVideoTrack(int fromTrack, int toTrack, int clipIndex,
                                                   int position)
{
    LOG_DEBUG() << "moveClipForNonMainVideoTrack" << clipIndex << "fromTrack" << fromTrack
                << "toTrack" << toTrack;
    // Decided before the clip leaves its place, so that a refusal changes
    // nothing at all.
    if (!isMovableClip(fromTrack, clipIndex)
        || !overwriteWouldPlace(fromTrack, toTrack, clipIndex, position, true))
        return false;
    return placeLiftedClip(fromTrack, clipIndex, [&](Mlt::Producer& clip) {
        return overwriteInsertClip(toTrack, clip, position, false);
    });
}

// The check passes acrossBlank as false because overwriteClip does the placing; the flag has to
// match the method called in the lambda.
bool MultitrackModel::moveClipToTrack(int fromTrack, int toTrack, int clipIndex, int position)
{
    if (fromTrack == toTrack || !isMovableClip(fromTrack, clipIndex)
        || !overwriteWouldPlace(fromTrack, toTrack, clipIndex, position, false))
        return false;
    const std::unique_ptr<Mlt::Playlist> to = trackPlaylist(toTrack);
    const bool placed = placeLiftedClip(fromTrack, clipIndex, [&](Mlt::Producer& clip) {
        return overwriteClip(toTrack, clip, position, true);
    });
    if (!placed)
        return false;
    consolidateBlanks(*to, toTrack);
    adjustBackgroundDuration();
    return true;
}

// Lifts the clip, leaving a blank of the same length, and calls place with it. A negative result
// counts as failure and puts the clip back. The caller must have checked the track and the clip
// index, as the playlist is used here without a test.
bool MultitrackModel::placeLiftedClip(int fromTrack, int clipIndex,
                                      const std::function<int(Mlt::Producer&)>& place)
{
    const std::unique_ptr<Mlt::Playlist> from = trackPlaylist(fromTrack);
    QScopedPointer<Mlt::ClipInfo> info(from->clip_info(clipIndex));
    if (!info)
        return false;
    // Keeps the cut alive once the playlist has dropped it. The info was also read before the
    // lift, so its start still names the old place if the clip has to go back.
    Mlt::Producer clip(*info->cut);
    const int in = info->frame_in;
    const int out = info->frame_out;
    replaceEntryWithBlank(*from, fromTrack, clipIndex);
    consolidateBlanks(*from, fromTrack);
    if (place(clip) < 0) {
        putBackLiftedClip(*from, fromTrack, *info->producer, in, out, info->start);
        return false;
    }
    return true;
}

void MultitrackModel::moveClipToEnd(Mlt::Playlist& playlist, int trackIndex, int clipIndex,
                                    int position)
{
    const int count = playlist.count();
    // The last entry is at the end already.
    if (!isValidTrackRow(trackIndex) || clipIndex < 0 || clipIndex >= count - 1)
        return;
    const int n = playlist.clip_length(clipIndex);
    const int end = playlist.get_playtime();
    const bool mainTrack = isMainVideoTrack(trackIndex);
    const QModelIndex parent = index(trackIndex, 0);

    // A gap next to the clip takes its place, so that nothing else moves.
    if (clipIndex > 0 && playlist.is_blank(clipIndex - 1)) {
        // A gap of 10 frames before a clip of 30 grows to 40, frames 0 to 39. The clip is still in
        // the track at this point; its own 30 frames go when it moves to the end.
        playlist.resize_clip(clipIndex - 1, 0, playlist.clip_length(clipIndex - 1) + n - 1);
        emitClipDataChanged(trackIndex, clipIndex - 1, QVector<int>() << DurationRole);
    } else if (playlist.is_blank(clipIndex + 1)) {
        playlist.resize_clip(clipIndex + 1, 0, playlist.clip_length(clipIndex + 1) + n - 1);
        emitClipDataChanged(trackIndex, clipIndex + 1, QVector<int>() << DurationRole);
    } else if (!mainTrack) {
        // On the main video track no blank is made here, so the entries behind move up by the
        // length of the clip. Elsewhere the blank goes in front of the clip, which raises the
        // clip's index by one.
        beginInsertRows(parent, clipIndex, clipIndex);
        playlist.insert_blank(clipIndex, n - 1);
        endInsertRows();
        ++clipIndex;
    }
    if (!mainTrack && position > end) {
        const int last = playlist.count();
        beginInsertRows(parent, last, last);
        // Uses the end read before the gap grew, since the clip's leaving takes those frames away
        // again. With an end of 200 and position 230, the blank gets 30 frames and the clip starts
        // at 230.
        playlist.blank(position - end - 1);
        endInsertRows();
    }
    const int last = playlist.count();
    // Qt counts the destination row before the clip is taken out, so behind the last entry is
    // last. The playlist wants the final index, which is last - 1.
    beginMoveRows(parent, clipIndex, clipIndex, parent, last);
    playlist.move(clipIndex, last - 1);
    endMoveRows();
    consolidateBlanks(playlist, trackIndex);
}

// Inserts a second cut at the new place and only then turns the old one into a blank. Until that
// last step clipIndex must follow the old cut through each split, removal and insertion, or the
// wrong entry would be blanked.
void MultitrackModel::relocateClip(Mlt::Playlist& playlist, int trackIndex, int clipIndex,
                                   int position)
{
    if (!isValidTrackRow(trackIndex) || clipIndex < 0 || clipIndex >= playlist.count())
        return;
    int t = playlist.get_clip_index_at(position);
    if (t >= playlist.count() || t == clipIndex || !playlist.is_blank(t))
        return;
    QScopedPointer<Mlt::ClipInfo> info(playlist.clip_info(clipIndex));
    if (!info)
        return;
    const int n = info->frame_count;
    const QModelIndex parent = index(trackIndex, 0);

    // Splitting makes the target blank begin exactly at position. With the clip at 5 and the blank
    // at 2, the clip is now at 6 and the blank to fill at 3; the insertion below then pushes the
    // old cut to 7.
    if (playlist.clip_start(t) < position) {
        beginInsertRows(parent, t + 1, t + 1);
        playlist.split_at(position);
        endInsertRows();
        emitClipDataChanged(trackIndex, t, QVector<int>() << DurationRole);
        if (clipIndex >= t)
            ++clipIndex;
        ++t;
    }
    const int gap = playlist.clip_length(t);
    if (n < gap) {
        playlist.resize_clip(t, 0, gap - n - 1);
        emitClipDataChanged(trackIndex, t, QVector<int>() << DurationRole);
    } else {
        beginRemoveRows(parent, t, t);
        playlist.remove(t);
        endRemoveRows();
        if (clipIndex > t)
            --clipIndex;
    }
    beginInsertRows(parent, t, t);
    playlist.insert(*info->producer, t, info->frame_in, info->frame_out);
    endInsertRows();
    startAudioLevels(*info->producer, trackIndex, t);
    replaceEntryWithBlank(playlist, trackIndex, clipIndex >= t ? clipIndex + 1 : clipIndex);
    consolidateBlanks(playlist, trackIndex);
}

// Shifts the clip by d frames by lengthening the gap before it and shortening the one behind it by
// the same amount, so that later entries stay put. With gaps of 20 and 30 frames and d = 10, they
// become 30 and 20. A negative d works the other way round.
void MultitrackModel::moveClipInBlank(Mlt::Playlist& playlist, int trackIndex, int clipIndex,
                                      int position)
{
    if (!isValidTrackRow(trackIndex) || clipIndex < 0 || clipIndex >= playlist.count())
        return;
    QScopedPointer<Mlt::Producer> clip(playlist.get_clip(clipIndex));
    const mlt_producer cut = clip->get_producer();
    const int d = position - playlist.clip_start(clipIndex);
    const QModelIndex parent = index(trackIndex, 0);

    const int before = clipIndex - 1;
    if (before >= 0 && playlist.is_blank(before)) {
        const int length = playlist.clip_length(before) + d;
        // A gap of 20 frames and d = -20 leave nothing, and a blank cannot have zero length.
        // Consolidating may shift the entries, so the clip is looked up again by its cut.
        if (length <= 0) {
            beginRemoveRows(parent, before, before);
            playlist.remove(before);
            endRemoveRows();
            consolidateBlanks(playlist, trackIndex);
            clipIndex = indexOfCut(playlist, cut);
            if (clipIndex < 0)
                return;
        } else {
            playlist.resize_clip(before, 0, length - 1);
            emitClipDataChanged(trackIndex, before, QVector<int>() << DurationRole);
        }
    } else if (d > 0) {
        beginInsertRows(parent, clipIndex, clipIndex);
        playlist.insert_blank(clipIndex, d - 1);
        endInsertRows();
        ++clipIndex;
    }

    const int after = clipIndex + 1;
    if (after < playlist.count() && playlist.is_blank(after)) {
        const int length = playlist.clip_length(after);
        // A negative d always takes this way and makes the gap longer. When d uses up the whole
        // gap, the blank is removed instead.
        if (d < length) {
            playlist.resize_clip(after, 0, length - d - 1);
            emitClipDataChanged(trackIndex, after, QVector<int>() << DurationRole);
        } else {
            beginRemoveRows(parent, after, after);
            playlist.remove(after);
            endRemoveRows();
            consolidateBlanks(playlist, trackIndex);
        }
    } else if (d < 0 && after < playlist.count()) {
        beginInsertRows(parent, after, after);
        playlist.insert_blank(after, -d - 1);
        endInsertRows();
    }
}

// The entry index at which a move in insert mode puts the clip, or -1 when
// the drop is refused.
int MultitrackModel::insertionIndexForMove(int fromTrack, int toTrack, int clipIndex,
                                           int position) const
{
    if (!isMovableClip(fromTrack, clipIndex))
        return -1;
    const std::unique_ptr<Mlt::Playlist> to = trackPlaylist(toTrack);
    if (!to)
        return -1;
    const bool sameTrack = fromTrack == toTrack;
    const int count = to->count();
    // An empty track takes the clip at its start, in place of its
    // placeholder.
    if (!sameTrack && count == 1 && to->is_blank(0))
        return 0;
    const int t = to->get_clip_index_at(position);
    if (sameTrack && t == clipIndex)
        return -1;
    int insertion = count;
    if (t < count) {
        // Never between a transition and the clips it joins.
        if (isTransition(*to, t))
            return -1;
        const int start = to->clip_start(t);
        const int length = to->clip_length(t);
        // The nearer edge of the entry wins, and a tie goes behind it. For an entry at frame 100
        // with 50 frames, position 120 inserts before it and 125 after it.
        if (qAbs(position - start) < qAbs(start + length - position)) {
            if (isTransition(*to, t - 1))
                return -1;
            insertion = t;
        } else {
            if (isTransition(*to, t + 1))
                return -1;
            insertion = t + 1;
        }
    }
    // Right before or after itself the clip would stay where it is.
    if (sameTrack && (insertion == clipIndex || insertion == clipIndex + 1))
        return -1;
    return insertion;
}

// Returns a frame rather than a yes or no: -1 when the drop is refused, otherwise the frame at
// which the clip would go in. For a move to the right on its own track this is the last frame
// before that point, 199 when the next entry starts at 200.
int MultitrackModel::moveInsertClipValid(int fromTrack, int toTrack, int clipIndex,
                                         int position) const
{
    const int insertion = insertionIndexForMove(fromTrack, toTrack, clipIndex, position);
    if (insertion < 0)
        return -1;
    const std::unique_ptr<Mlt::Playlist> to = trackPlaylist(toTrack);
    if (fromTrack != toTrack && to->count() == 1 && to->is_blank(0))
        return 0;
    const int frame = to->clip_start(insertion);
    return fromTrack == toTrack && insertion > clipIndex ? frame - 1 : frame;
}

int MultitrackModel::moveInsertClip(int fromTrack, int toTrack, int clipIndex, int position)
{
    const int insertion = insertionIndexForMove(fromTrack, toTrack, clipIndex, position);
    if (insertion < 0)
        return -1;
    // On one track both handles stand for the same playlist, so an insertion through one shifts
    // the indexes used with the other.
    const std::unique_ptr<Mlt::Playlist> from = trackPlaylist(fromTrack);
    const std::unique_ptr<Mlt::Playlist> to = trackPlaylist(toTrack);
    QScopedPointer<Mlt::ClipInfo> info(from->clip_info(clipIndex));
    if (!info)
        return -1;
    // insertionIndexForMove has already answered 0 for a track that holds only its placeholder, so
    // the index stays right after the removal.
    if (fromTrack != toTrack)
        removeBlankPlaceholder(*to, toTrack);

    beginInsertRows(index(toTrack, 0), insertion, insertion);
    to->insert(*info->producer, insertion, info->frame_in, info->frame_out);
    endInsertRows();
    QScopedPointer<Mlt::Producer> placed(to->get_clip(insertion));
    const mlt_producer cut = placed->get_producer();
    // An insertion at or before the old cut pushes it one entry on: a clip at 4 inserted at 2
    // leaves its old cut at 5.
    replaceEntryWithBlank(*from, fromTrack,
                          fromTrack == toTrack && insertion <= clipIndex ? clipIndex + 1
                                                                         : clipIndex);
    consolidateBlanksAllTracks();
    // The moved clip, wherever the consolidation left it.
    setSelection(toTrack, indexOfCut(*to, cut));
    emit modified();
    return 0;
}
