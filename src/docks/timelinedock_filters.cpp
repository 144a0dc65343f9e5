/*
 * Converts positions between the timeline, the selected clip and the media behind it, and asks for
 * quick filters on the selection. The conversions read the model's selection afresh on each call
 * and return -1 when nothing is selected or the track is not valid; the two seeking methods then
 * do nothing. The add...Filter() methods all go through requestQuickFilter(), which checks the
 * track and then emits the matching signal.
 */
#include "timelinedock.h"

#include "logger.h"

#include <algorithm>

// Clip-relative positions

int TimelineDock::getPositionInCurrentClip()
{
    const TIMELINE_SELECTION current = m_model.selection();
    if (selection().isEmpty() || !isValidTrack(current.selectedTrack) || !m_model.tractor())
        return -1;
    QScopedPointer<Mlt::ClipInfo> info(getClipInfo(current.selectedTrack, current.selectedClip));
    if (!info)
        return -1;
    // The end is exclusive: a clip of 50 frames starting at 100 gives 0 at position 100 and 49 at
    // 149, while 150 already belongs to the next item and gives -1.
    if (info->start <= m_position && m_position < info->start + info->frame_count)
        return m_position - info->start;
    return -1;
}

int TimelineDock::getCurrentClipLength()
{
    const TIMELINE_SELECTION current = m_model.selection();
    if (selection().isEmpty() || !isValidTrack(current.selectedTrack))
        return -1;
    std::unique_ptr<Mlt::Playlist> track = playlist(current.selectedTrack);
    if (!track || current.selectedClip >= track->count())
        return -1;
    // This is the length of the piece on the track; getCurrentClipParentLength() measures the
    // producer it was cut from.
    return track->clip_length(current.selectedClip);
}

int TimelineDock::getCurrentClipParentLength()
{
    const TIMELINE_SELECTION current = m_model.selection();
    if (selection().isEmpty() || !isValidTrack(current.selectedTrack))
        return -1;
    std::unique_ptr<Mlt::Playlist> track = playlist(current.selectedTrack);
    if (!track || current.selectedClip >= track->count())
        return -1;
    QScopedPointer<Mlt::ClipInfo> info(getClipInfo(current.selectedTrack, current.selectedClip));
    if (!info) {
        LOG_DEBUG() << "clipInfo" << false << "clipIndex" << current.selectedClip << "trackIndex"
                    << current.selectedTrack;
        return -1;
    }
    if (!info->producer)
        return -1;
    // In and out are both part of the range, hence the 1: from 0 to 249 there are 250 frames.
    return info->producer->get_out() - info->producer->get_in() + 1;
}

int TimelineDock::getPositionOnParentProducer(int position)
{
    const TIMELINE_SELECTION current = m_model.selection();
    if (selection().isEmpty() || !isValidTrack(current.selectedTrack) || !m_model.tractor())
        return -1;
    QScopedPointer<Mlt::ClipInfo> info(getClipInfo(current.selectedTrack, current.selectedClip));
    if (!info)
        return position;
    // Adds the clip's in point: with frame_in 30, frame 10 of the clip is frame 40 of the media. A
    // negative in point counts as 0. Without clip info the position is returned as it came.
    return position + std::max(info->frame_in, 0);
}

int TimelineDock::getPositionOnClip(int position)
{
    const TIMELINE_SELECTION current = m_model.selection();
    if (selection().isEmpty() || !isValidTrack(current.selectedTrack) || !m_model.tractor())
        return -1;
    QScopedPointer<Mlt::ClipInfo> info(getClipInfo(current.selectedTrack, current.selectedClip));
    if (!info)
        return position;
    // The reverse of getPositionOnParentProducer(): with frame_in 30, media frame 40 becomes 10. A
    // frame before the in point gives a negative result, such as -20 for media frame 10.
    return position - std::max(info->frame_in, 0);
}

void TimelineDock::seekToKeyFrame(int position)
{
    const TIMELINE_SELECTION current = m_model.selection();
    if (selection().isEmpty() || !isValidTrack(current.selectedTrack))
        return;
    std::unique_ptr<Mlt::Playlist> track = playlist(current.selectedTrack);
    if (!track || current.selectedClip >= track->count())
        return;
    // The position counts from the clip's start and is not checked against its length, so the
    // caller must keep it inside the clip.
    setPosition(track->clip_start(current.selectedClip) + position);
}

void TimelineDock::changePostionFromFilter(int position)
{
    const QList<int> clips = selection();
    const int trackIndex = currentTrack();
    if (clips.isEmpty() || !isValidTrack(trackIndex))
        return;
    std::unique_ptr<Mlt::Playlist> track = playlist(trackIndex);
    if (!track || clips.first() >= track->count())
        return;
    // Does the same sum as seekToKeyFrame() but announces it through seeked() and does not call
    // setPosition() itself.
    emit seeked(track->clip_start(clips.first()) + position);
}

int TimelineDock::timeToFrames(QString)
{
    return 0;
}

// The request is a pointer to one of the dock's signals, which lets every quick filter share these
// checks. No filter is made here; that is up to whatever is connected to the signal.
void TimelineDock::requestQuickFilter(bool videoOnly, void (TimelineDock::*request)())
{
    if (selection().isEmpty())
        return;
    const int track = currentTrack();
    if (refuseLocked(track))
        return;
    // The track must be known to be valid before at() is called, because at() does not accept an
    // index outside the list.
    if (videoOnly && !(isValidTrack(track) && m_model.trackList().at(track).type == TrackTypeVideo))
        return;
    emit (this->*request)();
    // Comes after the request, so directly connected receivers of the request have already run.
    emit filterAdded();
}

void TimelineDock::addPositionAndSizeFilter()
{
    // True limits the filter to video tracks, for effects that change the picture.
    requestQuickFilter(true, &TimelineDock::addPositionAndSize);
}

void TimelineDock::addRotateFilter()
{
    requestQuickFilter(true, &TimelineDock::addRotate);
}

void TimelineDock::addCropFilter()
{
    requestQuickFilter(true, &TimelineDock::addCrop);
}

void TimelineDock::addFadeInAudioFilter()
{
    // An audio fade belongs on any clip with sound, audio tracks first.
    requestQuickFilter(false, &TimelineDock::addFadeInAudio);
}

void TimelineDock::addFadeInVideoFilter()
{
    requestQuickFilter(true, &TimelineDock::addFadeInVideo);
}

void TimelineDock::addFadeOutAudioFilter()
{
    // False lets audio tracks through as well, as for the audio fade in.
    requestQuickFilter(false, &TimelineDock::addFadeOutAudio);
}

void TimelineDock::addFadeOutVideoFilter()
{
    requestQuickFilter(true, &TimelineDock::addFadeOutVideo);
}

void TimelineDock::addVolumeFilter()
{
    requestQuickFilter(false, &TimelineDock::addVolume);
}

void TimelineDock::addTextFilter()
{
    requestQuickFilter(true, &TimelineDock::addText);
}
