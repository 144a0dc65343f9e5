#include "multitrackmodel.h"
#include "multitrackmodel_p.h"

#include <enginecriticalsection.h>
#include <mltcontroller.h>

#include <QScopedPointer>

using namespace MultitrackModelPrivate;

// Trimming and moving clips

namespace {

// Web-page filters with a range of their own are timed against the clip:
// they keep their length and follow the trimmed edge.
void followTrimWithRangedFilters(Mlt::Producer& media, int frame, bool atIn)
{
    for (int i = 0; i < media.filter_count(); ++i) {
        QScopedPointer<Mlt::Filter> filter(media.filter(i));
        if (!filter || !filter->is_valid()
            || !text(*filter, "mlt_service").contains(QLatin1String("webvfx")))
            continue;
        const int length = filter->get_length();
        if (length <= 0)
            continue;
        if (atIn)
            filter->set_in_and_out(frame, frame + length - 1);
        else
            filter->set_in_and_out(qMax(0, frame - length + 1), frame);
    }
}

} // namespace

bool MultitrackModel::trimClipInValid(int trackIndex, int clipIndex, int delta, bool ripple) const
{
    const std::unique_ptr<Mlt::Playlist> playlist = trackPlaylist(trackIndex);
    if (!playlist || !isClipEntry(*playlist, clipIndex))
        return false;
    QScopedPointer<Mlt::ClipInfo> info(playlist->clip_info(clipIndex));
    if (!info)
        return false;
    const int in = info->frame_in + delta;
    if (in < 0 || in > info->frame_out)
        return false;
    // Nothing lies before the first entry of a track to extend over.
    if (clipIndex == 0)
        return delta >= 0;
    // The transition before the clip plays the frames before its in point:
    // moving that point in either direction would tear them apart.
    if (isTransition(*playlist, clipIndex - 1))
        return false;
    // Without ripple the clip can grow back only into a gap; it takes what
    // the gap has.
    if (delta < 0 && !ripple)
        return playlist->is_blank(clipIndex - 1);
    return true;
}

bool MultitrackModel::trimClipOutValid(int trackIndex, int clipIndex, int delta, bool ripple) const
{
    const std::unique_ptr<Mlt::Playlist> playlist = trackPlaylist(trackIndex);
    if (!playlist || !isClipEntry(*playlist, clipIndex))
        return false;
    QScopedPointer<Mlt::ClipInfo> info(playlist->clip_info(clipIndex));
    if (!info)
        return false;
    const int out = info->frame_out - delta;
    if (out < info->frame_in || out >= info->producer->get_length())
        return false;
    const int next = clipIndex + 1;
    if (next >= playlist->count())
        return true;
    if (isTransition(*playlist, next))
        return false;
    if (delta < 0 && !ripple)
        return playlist->is_blank(next);
    return true;
}

int MultitrackModel::trimClipIn(int trackIndex, int clipIndex, int delta, bool ripple)
{
    const std::unique_ptr<Mlt::Playlist> playlist = trackPlaylist(trackIndex);
    if (!playlist || !isClipEntry(*playlist, clipIndex)
        || isTransition(*playlist, clipIndex - 1))
        return clipIndex;
    const bool rippleOthers = ripple && rippleAllTracks();
    if (rippleAllTracks() && playlist->get_int(kTrackLockProperty))
        return clipIndex;
    QScopedPointer<Mlt::ClipInfo> info(playlist->clip_info(clipIndex));
    if (!info)
        return clipIndex;
    const int start = info->start;
    const int in = info->frame_in;
    const int out = info->frame_out;
    // The in point stops at the first frame of the media.
    const int v = in + delta < 0 ? -in : delta;
    if (in + v > out)
        return clipIndex;
    const QList<int> otherTracks = rippleOthers ? otherUnlockedTracks(trackIndex) : QList<int>();

    playlist->resize_clip(clipIndex, in + v, out);
    info->producer->set(kFilterInProperty, in + v);
    info->producer->set(kFilterOutProperty, out);
    followTrimWithRangedFilters(*info->producer, in + v, true);
    emitClipDataChanged(trackIndex, clipIndex, QVector<int>() << DurationRole << InRole);

    int result = clipIndex;
    if (!ripple) {
        // The clip's end stays where it was: the gap before it takes up
        // the change.
        const QModelIndex parent = index(trackIndex, 0);
        const int before = clipIndex - 1;
        if (before >= 0 && playlist->is_blank(before)) {
            const int length = playlist->clip_length(before) + v;
            if (length <= 0) {
                beginRemoveRows(parent, before, before);
                playlist->remove(before);
                endRemoveRows();
                --result;
            } else {
                playlist->resize_clip(before, 0, length - 1);
                emitClipDataChanged(trackIndex, before, QVector<int>() << DurationRole);
            }
        } else if (v > 0) {
            beginInsertRows(parent, clipIndex, clipIndex);
            playlist->insert_blank(clipIndex, v - 1);
            endInsertRows();
            ++result;
        }
    }
    for (int row : otherTracks)
        removeRegion(row, start + delta - v, v);
    emit modified();
    return result;
}

int MultitrackModel::trimClipOut(int trackIndex, int clipIndex, int delta, bool ripple)
{
    const std::unique_ptr<Mlt::Playlist> playlist = trackPlaylist(trackIndex);
    if (!playlist || !isClipEntry(*playlist, clipIndex)
        || isTransition(*playlist, clipIndex + 1))
        return clipIndex;
    const bool rippleOthers = ripple && rippleAllTracks();
    if (rippleAllTracks() && playlist->get_int(kTrackLockProperty))
        return clipIndex;
    QScopedPointer<Mlt::ClipInfo> info(playlist->clip_info(clipIndex));
    if (!info)
        return clipIndex;
    const int start = info->start;
    const int in = info->frame_in;
    const int out = info->frame_out;
    const int count = info->frame_count;
    const int mediaLength = info->producer->get_length();
    // The out point stops at the last frame of the media.
    const int v = out - delta >= mediaLength ? out + 1 - mediaLength : delta;
    if (out - v < in)
        return clipIndex;
    const QList<int> otherTracks = rippleOthers ? otherUnlockedTracks(trackIndex) : QList<int>();

    const int next = clipIndex + 1;
    if (!ripple && next < playlist->count()) {
        // What follows stays where it is: the gap after the clip takes up
        // the change. After the last entry no gap is made.
        const QModelIndex parent = index(trackIndex, 0);
        if (playlist->is_blank(next)) {
            const int length = playlist->clip_length(next) + v;
            if (length <= 0) {
                beginRemoveRows(parent, next, next);
                playlist->remove(next);
                endRemoveRows();
            } else {
                playlist->resize_clip(next, 0, length - 1);
                emitClipDataChanged(trackIndex, next, QVector<int>() << DurationRole);
            }
        } else if (v > 0) {
            beginInsertRows(parent, next, next);
            playlist->insert_blank(next, v - 1);
            endInsertRows();
        }
    }
    playlist->resize_clip(clipIndex, in, out - v);
    info->producer->set(kFilterInProperty, in);
    info->producer->set(kFilterOutProperty, out - v);
    followTrimWithRangedFilters(*info->producer, out - v, false);
    emitClipDataChanged(trackIndex, clipIndex, QVector<int>() << DurationRole << OutRole);

    for (int row : otherTracks)
        removeRegion(row, start + count - delta, v);
    emit modified();
    return clipIndex;
}

void MultitrackModel::notifyClipIn(int trackIndex, int clipIndex)
{
    // The end of a drag comes from the view, outside any command: the
    // tracks change under the render threads' feet otherwise.
    Mlt::EngineCriticalSection::Hold hold;
    if (trackIndex >= 0 && clipIndex >= 0 && isValidTrackRow(trackIndex))
        controller().refreshConsumer(false);
    m_isMakingTransition = false;
    consolidateBlanksAllTracks();
    // The gap a trim left on the main video track is gone now, and with it
    // frames of the timeline: the background must not play on past them.
    adjustBackgroundDuration();
    // What follows a closed gap starts elsewhere now.
    announceStarts();
}

void MultitrackModel::notifyClipOut(int trackIndex, int clipIndex)
{
    notifyClipIn(trackIndex, clipIndex);
}
