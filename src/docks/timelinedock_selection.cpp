/*
 * Keeps the current track and the selected clip in step between the model, the QML root object and
 * the listeners of selected(). A new selection goes through setSelection() to the model, comes
 * back through onSelectionChanged() and ends in emitSelectedFromSelection(), which hands out the
 * clip's producer and prepares an UpdateClipCommand for it. When that producer changes later,
 * onProducerChanged() completes the command and pushes it. The pending command, m_updateTrack and
 * m_updateClip therefore form one state and must change together.
 */
#include "timelinedock.h"
#include "timelinedock_p.h"

#include "enginecriticalsection.h"
#include "logger.h"
#include "mltcontroller.h"
#include "updateclipcommand.h"

#include <QQuickItem>

#include <algorithm>
#include <cmath>

using namespace TimelineDockPrivate;

namespace {

const char* const kLockProperty = "orvanta:lock";

// Nearest integer, halves rounded up.
int roundHalfUp(double value)
{
    // Flooring after adding a half sends 2.5 to 3 and -2.5 to -2; std::round would give -3.
    return int(std::floor(value + 0.5));
}

double speedOf(Mlt::Producer& producer)
{
    // qstrcmp() accepts the null that get() returns for an unset property.
    if (qstrcmp(producer.get("mlt_service"), "timewarp") == 0)
        return producer.get_double("warp_speed");
    return 1.0;
}

} // namespace

// Current track and selection

int TimelineDock::currentTrack() const
{
    // While a root object exists its property decides and m_currentTrack is not consulted. A
    // number past the last track falls back to 0, which is also written back so that QML agrees.
    // With no tracks the result is still 0, so it is not proof of a valid track.
    QQuickItem* root = rootObject();
    if (!root)
        return m_currentTrack < m_model.trackList().size() ? m_currentTrack : 0;
    const int track = root->property("currentTrack").toInt();
    if (track >= m_model.trackList().size()) {
        root->setProperty("currentTrack", 0);
        return 0;
    }
    return track;
}

void TimelineDock::setCurrentTrack(int currentTrack)
{
    // Compared before the member is overwritten. With a root object only its property is set here;
    // without one the signal is emitted, and only for a different number.
    const bool changed = currentTrack != m_currentTrack;
    m_currentTrack = currentTrack;
    if (QQuickItem* root = rootObject())
        root->setProperty("currentTrack", currentTrack);
    else if (changed)
        emit currentTrackChanged();
}

// Stops at the ends: with three tracks, going 5 on from track 1 gives 2 and going 5 back gives 0.
void TimelineDock::selectTrack(int by)
{
    int track = currentTrack() + by;
    if (by < 0)
        track = std::max(track, 0);
    else
        track = std::min(track, m_model.trackList().size() - 1);
    setCurrentTrack(track);
}

// Holds one clip at most. Without a root object it is empty even if the model has a clip selected.
QList<int> TimelineDock::selection() const
{
    QList<int> result;
    if (rootObject() && m_model.selection().selectedClip >= 0)
        result << m_model.selection().selectedClip;
    return result;
}

void TimelineDock::setSelection(QList<int> selection, int trackIndex, bool isMultitrack)
{
    TIMELINE_SELECTION wanted;
    wanted.selectedClip = selection.isEmpty() ? -1 : selection.first();
    wanted.selectedTrack = trackIndex;
    wanted.isMultitrackSelected = isMultitrack;
    // An equal selection ends here: nothing is announced, the player is not paused and the current
    // filter stays. This also ends the recursion through selectMultitrack().
    if (wanted == m_model.selection())
        return;
    LOG_DEBUG() << "Changing selection to" << selection << " trackIndex" << trackIndex
                << "isMultitrack" << (isMultitrack ? "true" : "false");
    // The model announces the change, which reaches onSelectionChanged at
    // once.
    m_model.setSelection(wanted);
    Mlt::Controller::singleton()->pause();
    setCurrentFilter(nullptr, nullptr, 0);
}

// The arguments go unused because emitSelectedFromSelection() reads the selection from the model,
// which must already hold the new one.
void TimelineDock::onSelectionChanged(TIMELINE_SELECTION, TIMELINE_SELECTION)
{
    emit selectionChanged();
    emitSelectedFromSelection();
}

void TimelineDock::emitSelectedFromSelection()
{
    // selectMultitrack() changes the selection and can lead back here; the second round stops at
    // the comparison in setSelection().
    if (m_model.trackList().isEmpty()) {
        if (m_model.tractor())
            selectMultitrack();
        else
            emit selected(nullptr);
        return;
    }
    const TIMELINE_SELECTION current = m_model.selection();
    QScopedPointer<Mlt::ClipInfo> info(
        current.selectedTrack >= 0 && current.selectedClip >= 0
            ? getClipInfo(current.selectedTrack, current.selectedClip)
            : nullptr);
    if (!info) {
        emit selected(nullptr);
        return;
    }
    if (!info->producer || !info->producer->is_valid())
        return;
    // A blank has nothing to show. Its producer also lives inside its
    // playlist whatever references are taken on it, so none may be kept:
    // a copy held past the timeline's end would be freed memory.
    if (info->producer->is_blank()) {
        emit selected(nullptr);
        return;
    }
    // This wrapper object belongs to info and is deleted with it on return.
    Mlt::Producer* parent = info->producer;

    // onProducerChanged() clears the pointer before it pushes, so a command still held here was
    // not pushed there and is the dock's to delete.
    delete m_updateCommand;
    m_updateCommand = new Timeline::UpdateClipCommand(*m_timelineHost, m_model,
                                                      current.selectedTrack,
                                                      current.selectedClip, info->start);
    m_updateTrack = current.selectedTrack;
    m_updateClip = current.selectedClip;

    // The clip's media producer is shared by the cuts the player may be
    // rendering right now: changing its points reaches every track of the
    // timeline (MLT refreshes them), so no render thread may be at work
    // meanwhile.
    {
        Mlt::EngineCriticalSection::Hold hold;
        // The clip's points are kept as properties too, because the producer's own in and out are
        // reset at the end of this method.
        parent->set("_orvanta:filter_in", info->frame_in);
        parent->set("_orvanta:filter_out", info->frame_out);
        if (Mlt::Controller::singleton()->isImageProducer(parent) && info->cut)
            parent->set("out", info->cut->get_int("out"));
        parent->set("_orvanta:multitrack-item", 1);
        // The listeners read the clip's points from the producer during the
        // signal; afterwards it spans its whole media again.
        parent->set_in_and_out(info->frame_in, info->frame_out);
    }
    m_ignoreNextFrame = true;
    // The service is compared, not the pointer, since two wrapper objects can stand for one MLT
    // service. The signal is emitted either way; only the model's update is skipped.
    if (!selection().isEmpty() && sameService(m_model.selectedProducer(), parent)) {
        emit selected(parent);
    } else {
        m_model.setSelectedProducer(parent);
        emit selected(parent);
    }
    // The first hold ended before the signal, so the listeners run without it; resetting the
    // points needs it again.
    Mlt::EngineCriticalSection::Hold hold;
    parent->set_in_and_out(0, -1);
}

void TimelineDock::selectTrackHead(int trackIndex)
{
    if (trackIndex < 0)
        return;
    // The selection is emptied first: the selected(nullptr) that this brings would otherwise
    // arrive after the playlist and cancel it. The playlist object dies on return, so listeners
    // may use the pointer only during the signal.
    setSelection(QList<int>(), trackIndex);
    std::unique_ptr<Mlt::Playlist> track = playlist(trackIndex);
    if (track && track->is_valid())
        emit selected(track.get());
}

void TimelineDock::selectMultitrack()
{
    setSelection(QList<int>(), -1, true);
    if (QQuickItem* root = rootObject())
        QMetaObject::invokeMethod(root, "selectMultitrack");
    // Emitted even if setSelection() found nothing new, so a repeated call announces the tractor
    // again.
    emit selected(m_model.tractor());
}

// Empties the selection if its clip is gone or has become a blank, but keeps the track. With clip
// 4 selected on a track that now has 4 entries, 4 < 4 fails and the clip is dropped.
void TimelineDock::clearSelectionIfInvalid()
{
    const int track = m_model.selection().selectedTrack;
    QList<int> kept;
    for (int clip : selection()) {
        if (clip < clipCount(track) && !isBlank(track, clip))
            kept << clip;
    }
    setSelection(kept, track, false);
}

Mlt::Producer* TimelineDock::selectedProducer() const
{
    return m_model.selectedProducer();
}

int TimelineDock::centerOfClip(int, int) const
{
    return 0;
}

// Queries

bool TimelineDock::isValidTrack(int trackIndex) const
{
    return trackIndex >= 0 && trackIndex < m_model.trackList().size();
}

// The caller owns the result. An invalid playlist becomes null, so testing the pointer is enough.
std::unique_ptr<Mlt::Playlist> TimelineDock::playlist(int trackIndex) const
{
    std::unique_ptr<Mlt::Playlist> result = m_model.trackPlaylist(trackIndex);
    if (result && !result->is_valid())
        result.reset();
    return result;
}

// A negative track means the current one. Blanks have indexes as well, so a caller that needs a
// real clip must also ask isBlank().
int TimelineDock::clipIndexAtPosition(int trackIndex, int position)
{
    if (trackIndex < 0)
        trackIndex = currentTrack();
    std::unique_ptr<Mlt::Playlist> track = playlist(trackIndex);
    if (!track)
        return -1;
    // MLT answers a position past the end with the number of entries: on a track of three, 3
    // becomes -1.
    const int index = track->get_clip_index_at(position);
    return index < track->count() ? index : -1;
}

int TimelineDock::clipCount(int trackIndex) const
{
    if (trackIndex < 0)
        trackIndex = currentTrack();
    std::unique_ptr<Mlt::Playlist> track = playlist(trackIndex);
    return track ? track->count() : 0;
}

// False for an invalid track or a negative clip too, so false alone does not prove that a clip is
// there.
bool TimelineDock::isBlank(int trackIndex, int clipIndex) const
{
    if (!isValidTrack(trackIndex) || clipIndex < 0)
        return false;
    const QModelIndex index = m_model.index(clipIndex, 0, m_model.index(trackIndex, 0));
    return index.data(MultitrackModel::BlankRole).toBool();
}

bool TimelineDock::isTrackLocked(int trackIndex) const
{
    std::unique_ptr<Mlt::Playlist> track = playlist(trackIndex);
    return track && track->get_int(kLockProperty);
}

// The caller owns the returned object and must delete it.
Mlt::ClipInfo* TimelineDock::getClipInfo(int trackIndex, int clipIndex) const
{
    if (clipIndex < 0)
        return nullptr;
    std::unique_ptr<Mlt::Playlist> track = playlist(trackIndex);
    if (!track || clipIndex >= track->count())
        return nullptr;
    return track->clip_info(clipIndex);
}

Mlt::Producer* TimelineDock::producerForClip(int trackIndex, int clipIndex) const
{
    QScopedPointer<Mlt::ClipInfo> info(getClipInfo(trackIndex, clipIndex));
    if (!info || !info->producer)
        return nullptr;
    // The wrapper inside info is deleted on return; the new one holds its own reference to the
    // service and belongs to the caller.
    return new Mlt::Producer(info->producer);
}

// Tries the track passed in, then the current one, then the others from 0 upwards, skipping locked
// tracks and blanks. Both pointers are results, and *trackIndex is also the input, where -1 means
// no preference. If nothing fits, both end as -1.
void TimelineDock::chooseClipAtPosition(int position, int* trackIndex, int* clipIndex)
{
    if (!trackIndex || !clipIndex)
        return;
    auto usable = [this](int track, int clip) {
        return clip >= 0 && !isBlank(track, clip);
    };
    if (*trackIndex != -1 && !isTrackLocked(*trackIndex)) {
        *clipIndex = clipIndexAtPosition(*trackIndex, position);
        if (usable(*trackIndex, *clipIndex))
            return;
    }
    const int current = currentTrack();
    *trackIndex = current;
    *clipIndex = clipIndexAtPosition(current, position);
    if (!isTrackLocked(current) && usable(current, *clipIndex))
        return;
    for (int track = 0; track < m_model.trackList().size(); ++track) {
        if (track == current || isTrackLocked(track))
            continue;
        const int clip = clipIndexAtPosition(track, position);
        if (usable(track, clip)) {
            *trackIndex = track;
            *clipIndex = clip;
            return;
        }
    }
    *trackIndex = -1;
    *clipIndex = -1;
}

void TimelineDock::selectClipUnderPlayhead()
{
    int track = -1;
    int clip = -1;
    chooseClipAtPosition(m_position, &track, &clip);
    if (clip >= 0 && track >= 0) {
        setCurrentTrack(track);
        setSelection(QList<int>() << clip, track);
        return;
    }
    // Had the current track been unlocked with a real clip here, chooseClipAtPosition() would have
    // taken it, so an index found below is that of a blank.
    if (refuseLocked(currentTrack()))
        return;
    const int index = clipIndexAtPosition(currentTrack(), m_position);
    if (index >= 0)
        setSelection(QList<int>() << index, -1);
    else
        setSelection(QList<int>(), -1);
}

// Turns the changed producer into one undoable step. An early return leaves the pending command in
// place for a later change.
void TimelineDock::onProducerChanged(Mlt::Producer* producer)
{
    // The pending update belongs to the clip it was made for: only a change
    // of that clip, still selected, may replace it.
    const TIMELINE_SELECTION current = m_model.selection();
    const int trackIndex = current.selectedTrack;
    if (!producer || trackIndex < 0 || selection().isEmpty() || !m_updateCommand
        || !producer->is_valid())
        return;
    if (trackIndex != m_updateTrack || current.selectedClip != m_updateClip)
        return;
    if (refuseLocked(trackIndex))
        return;
    if (!m_model.tractor())
        return;
    const int clipIndex = current.selectedClip;
    // The playlist still has the old clip, so info gives the old speed and points against which
    // the new producer is measured.
    QScopedPointer<Mlt::ClipInfo> info(getClipInfo(trackIndex, clipIndex));
    if (!info || !info->producer || !info->producer->is_valid())
        return;
    const QString service = QString::fromUtf8(producer->get("mlt_service"));
    const bool retimes = service == QLatin1String("avformat")
        || service == QLatin1String("avformat-novalidate") || service == QLatin1String("timewarp");
    // Going from speed 1 to 2 gives 0.5: a length of 100 becomes 50, an in of 20 becomes 10, and
    // an out of 59 becomes 29.5, rounded to 30. Other services keep the length and points they
    // bring.
    const double ratio = retimes ? speedOf(*info->producer) / speedOf(*producer) : 1.0;
    const int length = retimes ? roundHalfUp(info->length * ratio) : producer->get_length();
    int in = retimes ? roundHalfUp(info->frame_in * ratio) : producer->get_in();
    int out = retimes ? roundHalfUp(info->frame_out * ratio) : producer->get_out();
    // The transitions on either side play frames of this clip from beyond
    // its entry: whatever changed, the new producer must hold them too, and
    // the transitions are refitted to it, else they go on mixing the frames
    // of the clip it replaces.
    std::unique_ptr<Mlt::Playlist> track = playlist(trackIndex);
    const bool before = clipIndex > 0 && m_model.isTransition(*track, clipIndex - 1);
    const bool after =
        clipIndex < track->count() - 1 && m_model.isTransition(*track, clipIndex + 1);
    if (before || after) {
        // With points 50 to 99, a transition of 10 frames before and one of 15 after, a ratio of 1
        // gives 40 to 114. This replaces the producer's own points even if it is not retimed.
        const int beforeFrames = before ? track->clip_length(clipIndex - 1) : 0;
        const int afterFrames = after ? track->clip_length(clipIndex + 1) : 0;
        in = roundHalfUp((info->frame_in - beforeFrames) * ratio);
        out = roundHalfUp((info->frame_out + afterFrames) * ratio);
        m_updateCommand->setTouchesTransition(true);
    }
    if (retimes || before || after) {
        // The points must lie within the media: an in of -5 becomes 0, and an out beyond the last
        // frame becomes that frame. The length is set first because MLT limits points by it.
        const int last = length - 1;
        if (retimes)
            producer->set("length", length);
        producer->set_in_and_out(std::max(0, std::min(in, last)), std::min(out, last));
        for (int i = 0; retimes && i < producer->filter_count(); ++i) {
            QScopedPointer<Mlt::Filter> filter(producer->filter(i));
            // Filters marked _loader were added by MLT's loader, not by the user, and are not
            // rescaled.
            if (!filter || !filter->is_valid() || filter->get_int("_loader"))
                continue;
            filter->set_in_and_out(std::min(roundHalfUp(filter->get_in() * ratio), last),
                                   std::min(roundHalfUp(filter->get_out() * ratio), last));
        }
    }
    // Serialized only now, so that the XML carries the length, points and filter ranges set above.
    m_updateCommand->setXml(Mlt::Controller::singleton()->XML(producer));
    // This leads to emitSelectedFromSelection(), which finds no clip and returns before its
    // delete, so the pending command survives.
    setSelection(QList<int>(), trackIndex);
    // The member is cleared before the push, which hands the command over: a selection made while
    // it runs would otherwise delete it.
    Timeline::UpdateClipCommand* command = m_updateCommand;
    m_updateCommand = nullptr;
    m_updateTrack = -1;
    m_updateClip = -1;
    pushCommand(command);
}
