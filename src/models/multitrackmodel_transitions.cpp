#include "multitrackmodel.h"
#include "multitrackmodel_p.h"

#include <logger.h>
#include <mltcontroller.h>
#include <tamselsettings.h>

#include <QScopedPointer>
#include <QSharedPointer>
#include <QUuid>

using namespace MultitrackModelPrivate;

// Mix references

void MultitrackModel::addMixReferences(int trackIndex, int clipIndex)
{
    const std::unique_ptr<Mlt::Playlist> playlist = trackPlaylist(trackIndex);
    if (!playlist || !isTransition(*playlist, clipIndex))
        return;
    QScopedPointer<Mlt::Producer> entry(playlist->get_clip(clipIndex));
    Mlt::Producer& mix = entry->parent();
    mlt_producer mixProducer = mix.get_producer();
    mix.set("mlt_mix", mixProducer, 0);
    if (clipIndex > 0) {
        QScopedPointer<Mlt::Producer> left(playlist->get_clip(clipIndex - 1));
        if (left && left->is_valid()) {
            mix.set("mix_in", left->get_producer(), 0);
            left->set("mix_out", mixProducer, 0);
        }
    }
    if (clipIndex + 1 < playlist->count()) {
        QScopedPointer<Mlt::Producer> right(playlist->get_clip(clipIndex + 1));
        if (right && right->is_valid()) {
            mix.set("mix_out", right->get_producer(), 0);
            right->set("mix_in", mixProducer, 0);
        }
    }
}

void MultitrackModel::clearMixReferences(int trackIndex, int clipIndex)
{
    const std::unique_ptr<Mlt::Playlist> playlist = trackPlaylist(trackIndex);
    if (!playlist || clipIndex < 0 || clipIndex >= playlist->count())
        return;
    // The entries on both sides too: a first clip next to a transition is
    // linked to it as well.
    for (int i = qMax(0, clipIndex - 1); i <= clipIndex + 1 && i < playlist->count(); ++i) {
        QScopedPointer<Mlt::Producer> clip(playlist->get_clip(i));
        if (!clip || !clip->is_valid())
            continue;
        if (i == clipIndex)
            clearData(clip->parent(), "mlt_mix");
        clearData(*clip, "mix_in");
        clearData(*clip, "mix_out");
    }
}

void MultitrackModel::dropStaleMixReferences(int trackIndex)
{
    const std::unique_ptr<Mlt::Playlist> playlist = trackPlaylist(trackIndex);
    if (!playlist)
        return;
    // Compared as addresses only: what a stale reference points to may be
    // gone.
    auto mixAt = [&](int i) -> void* {
        if (i < 0 || i >= playlist->count() || !isTransition(*playlist, i))
            return nullptr;
        QScopedPointer<Mlt::Producer> entry(playlist->get_clip(i));
        return entry ? entry->parent().get_producer() : nullptr;
    };
    for (int i = 0; i < playlist->count(); ++i) {
        if (playlist->is_blank(i) || isTransition(*playlist, i))
            continue;
        QScopedPointer<Mlt::Producer> clip(playlist->get_clip(i));
        if (!clip || !clip->is_valid())
            continue;
        void* in = clip->get_data("mix_in");
        if (in && in != mixAt(i - 1))
            clearData(*clip, "mix_in");
        void* out = clip->get_data("mix_out");
        if (out && out != mixAt(i + 1))
            clearData(*clip, "mix_out");
    }
}

void MultitrackModel::initMixReferences()
{
    for (int row = 0; row < m_trackList.size(); ++row) {
        const std::unique_ptr<Mlt::Playlist> playlist = trackPlaylist(row);
        if (!playlist)
            continue;
        for (int i = 0; i < playlist->count(); ++i) {
            if (isTransition(*playlist, i))
                addMixReferences(row, i);
        }
    }
}

// Transitions

namespace {

// The mark of a transition entry's tractor, saved with the project.
const char* const kTransitionKind = "lumaMix";

// The clip entry's in and out points and the length of its media.
struct ClipRange
{
    int in = 0;
    int out = -1;
    int mediaLength = 0;
};

ClipRange clipRange(Mlt::Playlist& playlist, int clipIndex)
{
    ClipRange range;
    QScopedPointer<Mlt::ClipInfo> info(playlist.clip_info(clipIndex));
    if (info && info->producer) {
        range.in = info->frame_in;
        range.out = info->frame_out;
        range.mediaLength = info->producer->get_length();
    }
    return range;
}

// The tracks A (0) and B (1) of a transition entry.
Mlt::Producer* transitionTrack(Mlt::Playlist& playlist, int clipIndex, int track)
{
    QScopedPointer<Mlt::Producer> entry(playlist.get_clip(clipIndex));
    if (!entry || !entry->is_valid())
        return nullptr;
    Mlt::Tractor tractor(entry->parent());
    return tractor.is_valid() ? tractor.track(track) : nullptr;
}

// Every transition planted inside a producer (a transition entry's
// tractor), in the order its chain of services meets them.
QList<QSharedPointer<Mlt::Transition>> transitionsInside(Mlt::Producer& producer)
{
    QList<QSharedPointer<Mlt::Transition>> transitions;
    QScopedPointer<Mlt::Service> service(producer.producer());
    while (service && service->is_valid()) {
        if (service->type() == mlt_service_transition_type)
            transitions << QSharedPointer<Mlt::Transition>(new Mlt::Transition(*service));
        service.reset(service->producer());
    }
    return transitions;
}

// The wipe first, then the audio mix, each over the whole entry: MLT's mix
// operations make the tractor with nothing planted in it.
void plantTransitions(Mlt::Playlist& playlist, int clipIndex)
{
    Mlt::Profile& profile = controller().profile();
    Mlt::Transition wipe(profile, TamselSettings::singleton().playerGPU() ? "movit.luma_mix" : "luma");
    Mlt::Transition audio(profile, "mix:-1");
    playlist.mix_add(clipIndex, &wipe);
    playlist.mix_add(clipIndex, &audio);
}

void markTransition(Mlt::Playlist& playlist, int clipIndex)
{
    QScopedPointer<Mlt::Producer> entry(playlist.get_clip(clipIndex));
    if (entry && entry->is_valid())
        entry->parent().set(kTransitionProperty, kTransitionKind);
}

// Gives a transition entry, its tractor and everything planted in it the
// length; its tracks must have that length already.
void setTransitionLength(Mlt::Playlist& playlist, int clipIndex, int length)
{
    QScopedPointer<Mlt::Producer> entry(playlist.get_clip(clipIndex));
    if (!entry || !entry->is_valid())
        return;
    Mlt::Tractor tractor(entry->parent());
    QScopedPointer<Mlt::Multitrack> multitrack(tractor.multitrack());
    if (multitrack)
        multitrack->set_in_and_out(0, length - 1);
    tractor.set_in_and_out(0, length - 1);
    entry->set("length", length);
    entry->set_in_and_out(0, length - 1);
    for (const QSharedPointer<Mlt::Transition>& transition : transitionsInside(entry->parent()))
        transition->set_in_and_out(0, length - 1);
}

// Lengthens the transition entry at clipIndex by delta frames (shortens it
// for a negative delta) at its start or at its end. Tracks A and B take the
// frames on that side first, so that the entry is never longer than them.
void resizeTransitionEntry(Mlt::Playlist& playlist, int clipIndex, int delta, bool atStart)
{
    const int length = playlist.clip_length(clipIndex) + delta;
    const int inDelta = atStart ? -delta : 0;
    const int outDelta = atStart ? 0 : delta;
    QScopedPointer<Mlt::Producer> a(transitionTrack(playlist, clipIndex, 0));
    QScopedPointer<Mlt::Producer> b(transitionTrack(playlist, clipIndex, 1));
    playlist.block();
    a->set_in_and_out(a->get_in() + inDelta, a->get_out() + outDelta);
    b->set_in_and_out(b->get_in() + inDelta, b->get_out() + outDelta);
    playlist.unblock();
    setTransitionLength(playlist, clipIndex, length);
}

} // namespace

bool MultitrackModel::isTransitionBetweenClips(Mlt::Playlist& playlist, int clipIndex) const
{
    return isTransition(playlist, clipIndex) && isClipEntry(playlist, clipIndex - 1)
        && isClipEntry(playlist, clipIndex + 1);
}

// Takes the transition entry out and gives its frames back to one of the
// clips around it; the other clip keeps its in and out points. The mix
// references are cleared first: with them MLT would hand the frames back to
// both clips.
void MultitrackModel::dropTransition(Mlt::Playlist& playlist, int trackIndex, int clipIndex,
                                     bool giveToLeft)
{
    const int length = playlist.clip_length(clipIndex);
    QScopedPointer<Mlt::Producer> entry(playlist.get_clip(clipIndex));
    QScopedPointer<Mlt::Producer> left(playlist.get_clip(clipIndex - 1));
    QScopedPointer<Mlt::Producer> right(playlist.get_clip(clipIndex + 1));
    for (const char* name : {"mlt_mix", "mix_in", "mix_out"})
        clearData(entry->parent(), name);
    clearData(*left, "mix_out");
    clearData(*right, "mix_in");
    beginRemoveRows(index(trackIndex, 0), clipIndex, clipIndex);
    playlist.remove(clipIndex);
    endRemoveRows();
    if (giveToLeft) {
        const ClipRange range = clipRange(playlist, clipIndex - 1);
        playlist.resize_clip(clipIndex - 1, range.in, range.out + length);
        emitClipDataChanged(trackIndex, clipIndex - 1, QVector<int>() << OutRole << DurationRole);
    } else {
        const ClipRange range = clipRange(playlist, clipIndex);
        playlist.resize_clip(clipIndex, range.in - length, range.out);
        emitClipDataChanged(trackIndex, clipIndex, QVector<int>() << InRole << DurationRole);
    }
}

bool MultitrackModel::addTransitionValid(int fromTrack, int toTrack, int clipIndex,
                                         int position) const
{
    if (fromTrack != toTrack)
        return false;
    const std::unique_ptr<Mlt::Playlist> playlist = trackPlaylist(fromTrack);
    // A clip next to a transition lends it frames and stays where it is.
    if (!playlist || playlist->count() < 2 || !isMovableClip(fromTrack, clipIndex))
        return false;
    const int n = playlist->clip_length(clipIndex);
    const int end = position + n;
    const int t = playlist->get_clip_index_at(position);
    if (t == clipIndex - 1) {
        // The clip's start lands inside the clip before it and its end
        // beyond that clip's end.
        if (!isClipEntry(*playlist, t))
            return false;
        const int start = playlist->clip_start(t);
        return start < position && end > start + playlist->clip_length(t);
    }
    if (t == clipIndex) {
        // Moved on by less than its length, into the clip after it but not
        // past that clip's end.
        const int next = clipIndex + 1;
        if (!isClipEntry(*playlist, next))
            return false;
        const int nextStart = playlist->clip_start(next);
        return nextStart > position && end > nextStart
            && nextStart + playlist->clip_length(next) > end;
    }
    return false;
}

int MultitrackModel::addTransition(int trackIndex, int clipIndex, int position)
{
    const std::unique_ptr<Mlt::Playlist> playlist = trackPlaylist(trackIndex);
    if (!playlist || !isMovableClip(trackIndex, clipIndex))
        return -1;
    const int count = playlist->count();
    const int n = playlist->clip_length(clipIndex);
    const int end = position + n;
    const int t = playlist->get_clip_index_at(position);
    if (t >= count || playlist->is_blank(t))
        return -1;

    int before = clipIndex - 1;
    if (before >= 0 && playlist->is_blank(before))
        --before;
    const int prevEnd =
        before >= 0 ? playlist->clip_start(before) + playlist->clip_length(before) : -1;
    int after = clipIndex + 1;
    if (after < count && playlist->is_blank(after))
        ++after;
    const int nextStart = after < count ? playlist->clip_start(after) : -1;

    int neighbour = -1;
    int length = 0;
    if ((t == clipIndex - 1 || (t == clipIndex - 2 && playlist->is_blank(clipIndex - 1)))
        && end > prevEnd) {
        neighbour = t;
        length = prevEnd - position;
    } else if (t == clipIndex && after < count && nextStart > position) {
        neighbour = after;
        length = end - nextStart;
    } else {
        return -1;
    }
    // The mix takes its frames from both clips; each keeps some.
    if (!isClipEntry(*playlist, neighbour) || length < 1 || length >= n
        || length >= playlist->clip_length(neighbour))
        return -1;

    QScopedPointer<Mlt::Producer> clip(playlist->get_clip(clipIndex));
    const mlt_producer cut = clip->get_producer();
    // The main video track keeps no gaps: there the clip stays in place and
    // the mix pulls it onto its neighbour.
    if (!isMainVideoTrack(trackIndex))
        moveClipInBlank(*playlist, trackIndex, clipIndex, position);
    const int at = indexOfCut(*playlist, cut);
    if (at < 0)
        return -1;
    const int k = neighbour < clipIndex ? at - 1 : at;

    beginInsertRows(index(trackIndex, 0), k + 1, k + 1);
    if (playlist->mix(k, length, nullptr) != 0)
        LOG_WARNING() << "cannot mix entries" << k << "and" << k + 1 << "of track" << trackIndex;
    markTransition(*playlist, k + 1);
    endInsertRows();
    plantTransitions(*playlist, k + 1);
    emitClipDataChanged(trackIndex, k, QVector<int>() << StartRole << OutRole << DurationRole);
    emitClipDataChanged(trackIndex, k + 2, QVector<int>() << StartRole << InRole << DurationRole);
    emit modified();
    emit seeked(playlist->clip_start(k + 1));
    return k + 1;
}

void MultitrackModel::removeTransition(int trackIndex, int clipIndex)
{
    const std::unique_ptr<Mlt::Playlist> playlist = trackPlaylist(trackIndex);
    if (!playlist || !isTransition(*playlist, clipIndex))
        return;
    const QModelIndex parent = index(trackIndex, 0);
    if (isTransitionBetweenClips(*playlist, clipIndex)) {
        // MLT hands the frames back to the clips the references name; after
        // a load or an undo they may not be set yet.
        addMixReferences(trackIndex, clipIndex);
        QScopedPointer<Mlt::Producer> left(playlist->get_clip(clipIndex - 1));
        QScopedPointer<Mlt::Producer> right(playlist->get_clip(clipIndex + 1));
        beginRemoveRows(parent, clipIndex, clipIndex);
        playlist->remove(clipIndex);
        endRemoveRows();
        // MLT leaves them pointing at the tractor it has just freed.
        clearData(*left, "mix_out");
        clearData(*right, "mix_in");
    } else {
        // Not joined to a clip on each side: without references MLT would
        // put the transition's tracks in its place as new entries.
        QScopedPointer<Mlt::Producer> entry(playlist->get_clip(clipIndex));
        for (const char* name : {"mlt_mix", "mix_in", "mix_out"})
            clearData(entry->parent(), name);
        clearMixReferences(trackIndex, clipIndex);
        beginRemoveRows(parent, clipIndex, clipIndex);
        playlist->remove(clipIndex);
        endRemoveRows();
    }
    emitClipDataChanged(trackIndex, clipIndex - 1, QVector<int>() << OutRole << DurationRole);
    emitClipDataChanged(trackIndex, clipIndex, QVector<int>() << InRole << DurationRole);
    emit modified();
    setSelection(trackIndex, -1);
}

void MultitrackModel::updateTransition(int trackIndex, int clipIndex)
{
    const std::unique_ptr<Mlt::Playlist> playlist = trackPlaylist(trackIndex);
    if (!playlist || !isClipEntry(*playlist, clipIndex))
        return;
    const bool hasBefore = isTransitionBetweenClips(*playlist, clipIndex - 1);
    const bool hasAfter = isTransitionBetweenClips(*playlist, clipIndex + 1);
    if (!hasBefore && !hasAfter)
        return;
    const int p = hasBefore ? playlist->clip_length(clipIndex - 1) : 0;
    const int q = hasAfter ? playlist->clip_length(clipIndex + 1) : 0;
    const int c = playlist->clip_length(clipIndex);

    // A transition that the clip cannot feed goes; its frames go back to the
    // clip on its far side, as the clip holds its own already. Both together
    // must leave the clip a frame, else the one after goes. What is left is
    // refitted by the call again, which also says modified() once.
    if (hasBefore && c <= p) {
        dropTransition(*playlist, trackIndex, clipIndex - 1, true);
        if (hasAfter && c <= q)
            dropTransition(*playlist, trackIndex, clipIndex, false);
        else if (hasAfter)
            return updateTransition(trackIndex, clipIndex - 1);
        emit modified();
        return;
    }
    if (hasAfter && (c <= q || c <= p + q)) {
        dropTransition(*playlist, trackIndex, clipIndex + 1, false);
        if (hasBefore)
            return updateTransition(trackIndex, clipIndex);
        emit modified();
        return;
    }

    QScopedPointer<Mlt::ClipInfo> info(playlist->clip_info(clipIndex));
    if (!info || !info->producer)
        return;
    Mlt::Producer& media = *info->producer;
    const int in = info->frame_in;
    const int out = info->frame_out;
    const int length = media.get_length();
    if (hasBefore) {
        QScopedPointer<Mlt::Producer> entry(playlist->get_clip(clipIndex - 1));
        Mlt::Tractor tractor(entry->parent());
        QScopedPointer<Mlt::Producer> cut(media.cut(in, in + p - 1));
        tractor.set_track(*cut, 1);
    }
    if (hasAfter) {
        QScopedPointer<Mlt::Producer> entry(playlist->get_clip(clipIndex + 1));
        Mlt::Tractor tractor(entry->parent());
        QScopedPointer<Mlt::Producer> cut(media.cut(out - q + 1, out));
        tractor.set_track(*cut, 0);
    }
    // The refitted transitions are new entries to the undo snapshot.
    if (hasBefore) {
        addMixReferences(trackIndex, clipIndex - 1);
        QScopedPointer<Mlt::Producer> entry(playlist->get_clip(clipIndex - 1));
        controller().setUuid(*entry, QUuid::createUuid());
    }
    if (hasAfter) {
        addMixReferences(trackIndex, clipIndex + 1);
        QScopedPointer<Mlt::Producer> entry(playlist->get_clip(clipIndex + 1));
        controller().setUuid(*entry, QUuid::createUuid());
    }
    playlist->resize_clip(clipIndex, qMin(in + p, length - 1), qMin(out - q, length - 1));
    emitClipDataChanged(trackIndex, clipIndex, QVector<int>() << DurationRole << OutRole);
    startAudioLevels(media, trackIndex, clipIndex);
    emit modified();
}

bool MultitrackModel::trimTransitionInValid(int trackIndex, int clipIndex, int delta) const
{
    return trimTransitionInValid(trackIndex, clipIndex, delta, false);
}

bool MultitrackModel::trimTransitionInValid(int trackIndex, int clipIndex, int delta,
                                            bool restoring) const
{
    const std::unique_ptr<Mlt::Playlist> playlist = trackPlaylist(trackIndex);
    if (!playlist || clipIndex < 0 || clipIndex + 2 >= playlist->count()
        || !isTransitionBetweenClips(*playlist, clipIndex + 1))
        return false;
    const int n = playlist->clip_length(clipIndex + 1) + delta;
    if (n <= 0)
        return false;
    // The clip before keeps at least two frames (one when an undo gives it
    // back the one it had); B starts inside the media of the clip after.
    const ClipRange left = clipRange(*playlist, clipIndex);
    const int leftOut = left.out - delta;
    if (leftOut < left.in + (restoring ? 0 : 1) || leftOut >= left.mediaLength)
        return false;
    const ClipRange right = clipRange(*playlist, clipIndex + 2);
    const int bIn = right.in - n;
    return bIn >= 0 && bIn <= right.out;
}

void MultitrackModel::trimTransitionIn(int trackIndex, int clipIndex, int delta, bool restoring)
{
    if (!trimTransitionInValid(trackIndex, clipIndex, delta, restoring)) {
        LOG_WARNING() << "transition in point not trimmed:" << trackIndex << clipIndex << delta;
        return;
    }
    const std::unique_ptr<Mlt::Playlist> playlist = trackPlaylist(trackIndex);
    const int mix = clipIndex + 1;
    resizeTransitionEntry(*playlist, mix, delta, true);
    const ClipRange left = clipRange(*playlist, clipIndex);
    playlist->resize_clip(clipIndex, left.in, left.out - delta);
    const QModelIndex parent = index(trackIndex, 0);
    emit dataChanged(index(clipIndex, 0, parent), index(mix, 0, parent),
                     QVector<int>() << OutRole << DurationRole);
    emit modified();
}

bool MultitrackModel::trimTransitionOutValid(int trackIndex, int clipIndex, int delta) const
{
    const std::unique_ptr<Mlt::Playlist> playlist = trackPlaylist(trackIndex);
    if (!playlist || clipIndex < 2 || clipIndex >= playlist->count()
        || !isTransitionBetweenClips(*playlist, clipIndex - 1))
        return false;
    const int length = playlist->clip_length(clipIndex - 1);
    if (length + delta <= 0)
        return false;
    // A ends inside the media of the clip before; the clip after keeps at
    // least one frame.
    const ClipRange left = clipRange(*playlist, clipIndex - 2);
    const int aOut = left.out + length + delta;
    if (aOut <= left.in || aOut >= left.mediaLength)
        return false;
    const ClipRange right = clipRange(*playlist, clipIndex);
    const int rightIn = right.in + delta;
    return rightIn >= 0 && rightIn <= right.out;
}

void MultitrackModel::trimTransitionOut(int trackIndex, int clipIndex, int delta)
{
    if (!trimTransitionOutValid(trackIndex, clipIndex, delta)) {
        LOG_WARNING() << "transition out point not trimmed:" << trackIndex << clipIndex << delta;
        return;
    }
    const std::unique_ptr<Mlt::Playlist> playlist = trackPlaylist(trackIndex);
    const int mix = clipIndex - 1;
    resizeTransitionEntry(*playlist, mix, delta, false);
    const ClipRange right = clipRange(*playlist, clipIndex);
    playlist->resize_clip(clipIndex, right.in + delta, right.out);
    emitClipDataChanged(trackIndex, mix, QVector<int>() << OutRole << DurationRole);
    emitClipDataChanged(trackIndex, clipIndex, QVector<int>() << InRole << DurationRole);
    emit modified();
}

bool MultitrackModel::addTransitionByTrimInValid(int trackIndex, int clipIndex, int delta) const
{
    const std::unique_ptr<Mlt::Playlist> playlist = trackPlaylist(trackIndex);
    if (!playlist || clipIndex <= 0 || !isClipEntry(*playlist, clipIndex))
        return false;
    // Later steps of the trim that made the transition before the clip
    // resize it, within the bounds of a transition trim.
    if (isTransition(*playlist, clipIndex - 1))
        return m_isMakingTransition && trimTransitionInValid(trackIndex, clipIndex - 2, -delta);
    // Only an extension back over a clip makes one: the clip's media must
    // have more frames before its in point than the transition takes, the
    // clip before keeps at least two frames of its own, and the clip is
    // longer than the transition. At either limit MLT's mix takes the clip
    // in whole and leaves a transition with nothing after it.
    if (delta >= 0 || !isClipEntry(*playlist, clipIndex - 1))
        return false;
    const ClipRange clip = clipRange(*playlist, clipIndex);
    return clip.in > -delta && playlist->clip_length(clipIndex - 1) + delta >= 2
        && playlist->clip_length(clipIndex) + delta >= 1;
}

void MultitrackModel::addTransitionByTrimIn(int trackIndex, int clipIndex, int delta)
{
    if (!addTransitionByTrimInValid(trackIndex, clipIndex, delta)) {
        LOG_WARNING() << "no transition made by trimming in:" << trackIndex << clipIndex << delta;
        return;
    }
    const std::unique_ptr<Mlt::Playlist> playlist = trackPlaylist(trackIndex);
    if (isTransition(*playlist, clipIndex - 1)) {
        trimTransitionIn(trackIndex, clipIndex - 2, -delta);
        return;
    }
    beginInsertRows(index(trackIndex, 0), clipIndex, clipIndex);
    if (playlist->mix_out(clipIndex - 1, -delta) != 0)
        LOG_WARNING() << "cannot mix entry" << clipIndex - 1 << "of track" << trackIndex;
    markTransition(*playlist, clipIndex);
    endInsertRows();
    plantTransitions(*playlist, clipIndex);
    emitClipDataChanged(trackIndex, clipIndex - 1, QVector<int>() << OutRole << DurationRole);
    emit modified();
    m_isMakingTransition = true;
}

bool MultitrackModel::addTransitionByTrimOutValid(int trackIndex, int clipIndex, int delta) const
{
    const std::unique_ptr<Mlt::Playlist> playlist = trackPlaylist(trackIndex);
    if (!playlist || clipIndex + 1 >= playlist->count() || !isClipEntry(*playlist, clipIndex))
        return false;
    if (isTransition(*playlist, clipIndex + 1))
        return m_isMakingTransition && trimTransitionOutValid(trackIndex, clipIndex + 2, -delta);
    // The clip's media must have the frames after its out point, the clip
    // after keeps at least one frame of its own, and the clip is longer
    // than the transition (else MLT's mix takes the clip in whole).
    if (delta >= 0 || !isClipEntry(*playlist, clipIndex + 1))
        return false;
    const ClipRange clip = clipRange(*playlist, clipIndex);
    return clip.mediaLength - 1 - clip.out >= -delta
        && playlist->clip_length(clipIndex + 1) + delta >= 1
        && playlist->clip_length(clipIndex) + delta >= 1;
}

void MultitrackModel::addTransitionByTrimOut(int trackIndex, int clipIndex, int delta)
{
    if (!addTransitionByTrimOutValid(trackIndex, clipIndex, delta)) {
        LOG_WARNING() << "no transition made by trimming out:" << trackIndex << clipIndex << delta;
        return;
    }
    const std::unique_ptr<Mlt::Playlist> playlist = trackPlaylist(trackIndex);
    if (isTransition(*playlist, clipIndex + 1)) {
        trimTransitionOut(trackIndex, clipIndex + 2, -delta);
        return;
    }
    beginInsertRows(index(trackIndex, 0), clipIndex + 1, clipIndex + 1);
    if (playlist->mix_in(clipIndex, -delta) != 0)
        LOG_WARNING() << "cannot mix entry" << clipIndex << "of track" << trackIndex;
    markTransition(*playlist, clipIndex + 1);
    endInsertRows();
    plantTransitions(*playlist, clipIndex + 1);
    emitClipDataChanged(trackIndex, clipIndex + 2, QVector<int>() << InRole << DurationRole);
    emit modified();
    m_isMakingTransition = true;
}

void MultitrackModel::removeTransitionByTrimIn(int trackIndex, int clipIndex, int)
{
    const std::unique_ptr<Mlt::Playlist> playlist = trackPlaylist(trackIndex);
    if (!playlist || !isTransitionBetweenClips(*playlist, clipIndex))
        return;
    // The clip before gets its frames back; the dragged clip keeps the in
    // point it had before the trim began.
    dropTransition(*playlist, trackIndex, clipIndex, true);
    notifyClipOut(trackIndex, clipIndex - 1);
    emit modified();
}

void MultitrackModel::removeTransitionByTrimOut(int trackIndex, int clipIndex, int)
{
    const std::unique_ptr<Mlt::Playlist> playlist = trackPlaylist(trackIndex);
    if (!playlist || !isTransitionBetweenClips(*playlist, clipIndex + 1))
        return;
    dropTransition(*playlist, trackIndex, clipIndex + 1, false);
    notifyClipIn(trackIndex, clipIndex + 1);
    emit modified();
}

void MultitrackModel::setTransitionDuration(int trackIndex, int clipIndex, int duration)
{
    const std::unique_ptr<Mlt::Playlist> playlist = trackPlaylist(trackIndex);
    if (!playlist || !isTransitionBetweenClips(*playlist, clipIndex))
        return;
    const int change = duration - playlist->clip_length(clipIndex);
    if (change == 0)
        return;
    // Both clips around keep at least a frame; A and B then stay inside
    // their media.
    const ClipRange left = clipRange(*playlist, clipIndex - 1);
    const ClipRange right = clipRange(*playlist, clipIndex + 1);
    if (duration < 1 || left.out - change < left.in || right.in + change > right.out) {
        LOG_WARNING() << "transition duration" << duration << "refused for" << trackIndex
                      << clipIndex;
        return;
    }
    // The playlist moves the clips around with the entry only through the
    // references.
    addMixReferences(trackIndex, clipIndex);
    playlist->resize_clip(clipIndex, 0, duration - 1);
    QScopedPointer<Mlt::Producer> entry(playlist->get_clip(clipIndex));
    for (const QSharedPointer<Mlt::Transition>& transition : transitionsInside(entry->parent()))
        transition->set_in_and_out(0, duration - 1);
    const QVector<int> leftRoles = QVector<int>() << StartRole << OutRole << DurationRole;
    emitClipDataChanged(trackIndex, clipIndex - 1, leftRoles);
    emitClipDataChanged(trackIndex, clipIndex, leftRoles);
    emitClipDataChanged(trackIndex, clipIndex + 1,
                        QVector<int>() << StartRole << InRole << DurationRole);
    emit modified();
}

Mlt::Producer* MultitrackModel::getClipProducer(int trackIndex, int clipIndex) const
{
    const std::unique_ptr<Mlt::Playlist> playlist = trackPlaylist(trackIndex);
    if (!playlist || clipIndex < 0 || clipIndex >= playlist->count())
        return nullptr;
    QScopedPointer<Mlt::Producer> entry(playlist->get_clip(clipIndex));
    if (!entry || !entry->is_valid())
        return nullptr;
    return new Mlt::Producer(entry->parent());
}

Mlt::Transition* MultitrackModel::getClipTransition(int trackIndex, int clipIndex,
                                                    const QString& service) const
{
    QScopedPointer<Mlt::Producer> producer(getClipProducer(trackIndex, clipIndex));
    if (!producer)
        return nullptr;
    for (const QSharedPointer<Mlt::Transition>& transition : transitionsInside(*producer)) {
        const QString name = text(*transition, "mlt_service");
        if (name == service
            || (service == QLatin1String("luma") && name == QLatin1String("movit.luma_mix")))
            return new Mlt::Transition(*transition);
    }
    return nullptr;
}

void MultitrackModel::setTransitionProperty(int trackIndex, int clipIndex, const QString& service,
                                            const QString& name, const QString& value)
{
    QScopedPointer<Mlt::Transition> transition(getClipTransition(trackIndex, clipIndex, service));
    if (!transition)
        return;
    transition->set(name.toUtf8().constData(), value.toUtf8().constData());
    controller().refreshConsumer(false);
}
