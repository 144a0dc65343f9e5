/*
 * Turns timeline edits such as append, insert, lift, fade, move and trim into undo commands on
 * m_model. A typical method settles which track and clip it acts on, leaves early if the track is
 * locked or the clip is not there, and pushes a command; moves and trims first ask the model
 * whether the edit is valid. Indexes count the items of a track's playlist, and blanks and
 * transitions are items too, so an edit that adds or drops one shifts the indexes behind it.
 * Splitting is handed to MainController, while copyClip() and removeTransitionOnClip() change the
 * model without an undo step.
 */
#include "timelinedock.h"
#include "timelinedock_p.h"

#include "addtransitionbytrimincommand.h"
#include "addtransitionbytrimoutcommand.h"
#include "addtransitioncommand.h"
#include "appendclipcommand.h"
#include "audiolevelstask.h"
#include "fadeincommand.h"
#include "fadeoutcommand.h"
#include "insertclipcommand.h"
#include "liftclipcommand.h"
#include "logger.h"
#include "maincontroller.h"
#include "mltcontroller.h"
#include "moveclipcommand.h"
#include "moveinsertclipcommand.h"
#include "overwriteclipcommand.h"
#include "removeclipcommand.h"
#include "removetransitioncommand.h"
#include "removetransitionsonclipcommand.h"
#include "tamselsettings.h"
#include "timelinedockhost.h"
#include "transitiondurationsettingcommand.h"
#include "trimclipincommand.h"
#include "trimclipoutcommand.h"
#include "trimtransitionincommand.h"
#include "trimtransitionoutcommand.h"

#include <QUndoStack>

using namespace TimelineDockPrivate;

// Clip edits

Mlt::Producer* TimelineDock::playerClip() const
{
    Mlt::Controller* engine = Mlt::Controller::singleton();
    // When the engine is not holding a clip, the producer it saved stands in. The result can be
    // null, which playerClipXml() turns into an empty string.
    return engine->isClip() ? engine->producer() : engine->savedProducer();
}

bool TimelineDock::hasPlayerClip() const
{
    Mlt::Controller* engine = Mlt::Controller::singleton();
    return engine->isSeekableClip() || engine->savedProducer();
}

QString TimelineDock::playerClipXml() const
{
    Mlt::Producer* clip = playerClip();
    return clip ? Mlt::Controller::singleton()->XML(clip) : QString();
}

void TimelineDock::append(int trackIndex)
{
    // A negative index means the current track. It is resolved before the lock test, so that the
    // test looks at the track the clip will really land on.
    if (trackIndex < 0)
        trackIndex = currentTrack();
    if (refuseLocked(trackIndex))
        return;
    if (!hasPlayerClip())
        return;
    pushCommand(new Timeline::AppendClipCommand(m_model, trackIndex, playerClipXml()));
}

void TimelineDock::insert(int trackIndex, int position, const QString& xml)
{
    if (trackIndex < 0)
        trackIndex = currentTrack();
    if (refuseLocked(trackIndex))
        return;
    if (!hasPlayerClip() && xml.isEmpty())
        return;
    // XML handed in by the caller wins over the player's clip, which is why the check above gives
    // up only when both are absent.
    const QString clipXml = xml.isEmpty() ? playerClipXml() : xml;
    // Frame 0 is a valid target, so a negative number is what stands for the current position.
    if (position < 0)
        position = m_position;
    pushCommand(new Timeline::InsertClipCommand(m_model, trackIndex, position, clipXml));
}

void TimelineDock::overwrite(int trackIndex, int position, const QString& xml)
{
    if (trackIndex < 0)
        trackIndex = currentTrack();
    if (refuseLocked(trackIndex))
        return;
    if (!hasPlayerClip() && xml.isEmpty())
        return;
    // The sources and defaults are chosen as in insert(); the difference lies in the command,
    // which writes over what is at the position.
    const QString clipXml = xml.isEmpty() ? playerClipXml() : xml;
    if (position < 0)
        position = m_position;
    pushCommand(new Timeline::OverwriteClipCommand(m_model, trackIndex, position, clipXml));
}

void TimelineDock::paste()
{
    // Going through insert() with track -1 brings its lock test and its undo step along. With
    // nothing copied, paste does nothing.
    if (Mlt::Producer* copied = m_model.copiedProducer())
        insert(-1, m_position, Mlt::Controller::singleton()->XML(copied));
}

void TimelineDock::copyClip(int trackIndex, int clipIndex)
{
    QScopedPointer<Mlt::ClipInfo> info(getClipInfo(trackIndex, clipIndex));
    if (!info || !info->producer)
        return;
    host().setPauseAfterOpen(false);
    Mlt::Controller* engine = Mlt::Controller::singleton();
    const QByteArray xml = engine->XML(info->producer).toUtf8();
    // Writing the clip to XML and reading it back gives a producer of its own, so later edits to
    // the clip on the track do not reach the copy.
    Mlt::Producer copy(engine->profile(), "xml-string", xml.constData());
    if (!copy.is_valid())
        return;
    copy.set_speed(0);
    copy.seek(info->frame_in);
    // The clip info's producer is the whole media behind the clip, so the in and out points of the
    // piece on the track have to be set on the copy again.
    copy.set_in_and_out(info->frame_in, info->frame_out);
    m_model.setCopiedProducer(&copy);
    emit clipCopied();
}

void TimelineDock::remove(int trackIndex, int clipIndex)
{
    LOG_DEBUG() << "trackIndex" << trackIndex << "clipIndex" << clipIndex;
    if (m_model.trackList().isEmpty() || refuseLocked(trackIndex))
        return;
    QScopedPointer<Mlt::Producer> clip(producerForClip(trackIndex, clipIndex));
    if (!clip)
        return;
    // The command needs the clip as XML, and it has to be taken while the clip is still on the
    // track.
    const QString xml = Mlt::Controller::singleton()->XML(clip.data());
    // Gives up this method's hold on the clip before the commands start changing the track.
    clip.reset();
    QUndoStack* stack = host().undoStack();
    // The macro joins the removal of the transitions and of the clip into one undo step. Each
    // beginMacro needs its endMacro, so there must be no return between the two.
    stack->beginMacro(tr("Remove from track"));
    // Use the returned index from here on: if clip 3 has a transition at 2, dropping that
    // transition makes the clip number 2, and index 3 would hit its neighbour.
    const int index = removeTransitionOnClipWithUndo(trackIndex, clipIndex);
    pushCommand(new Timeline::RemoveClipCommand(m_model, *this, trackIndex, index, xml));
    stack->endMacro();
}

void TimelineDock::lift(int trackIndex, int clipIndex)
{
    LOG_DEBUG() << "trackIndex" << trackIndex << "clipIndex" << clipIndex;
    if (m_model.trackList().isEmpty() || refuseLocked(trackIndex))
        return;
    QScopedPointer<Mlt::Producer> clip(producerForClip(trackIndex, clipIndex));
    // A blank is already a gap, so lifting it would only leave an empty step in the history.
    if (!clip || clip->is_blank() || isBlank(trackIndex, clipIndex))
        return;
    QUndoStack* stack = host().undoStack();
    stack->beginMacro(tr("Lift from track"));
    // As in remove(), the clip may move down by one when a transition before it goes, and the lift
    // must use the new index.
    const int index = removeTransitionOnClipWithUndo(trackIndex, clipIndex);
    const QString xml = Mlt::Controller::singleton()->XML(clip.data());
    pushCommand(new Timeline::LiftClipCommand(m_model, *this, trackIndex, index, xml));
    stack->endMacro();
    // The clip is gone from its place, so the selection is emptied while the track is still passed
    // along.
    setSelection(QList<int>(), trackIndex);
}

void TimelineDock::removeSelection(bool withCopy)
{
    if (refuseLocked(currentTrack()))
        return;
    // With nothing selected, the clip under the playhead is taken instead. The selection is read
    // again below, because this call may have filled it or found no clip.
    if (selection().isEmpty())
        selectClipUnderPlayhead();
    // This is a copy of the list, so the loop below is not disturbed if removing a clip changes
    // the selection.
    const QList<int> clips = selection();
    if (clips.isEmpty())
        return;
    const int track = currentTrack();
    if (!isValidTrack(track))
        return;
    // The copy must come first, since after remove() the index no longer leads to this clip.
    if (withCopy)
        copyClip(track, clips.first());
    // The selection holds one clip at most, so no index shifts under us.
    for (int clip : clips)
        remove(track, clip);
}

void TimelineDock::liftSelection()
{
    if (refuseLocked(currentTrack()))
        return;
    if (selection().isEmpty())
        selectClipUnderPlayhead();
    const QList<int> clips = selection();
    if (clips.isEmpty())
        return;
    const int track = currentTrack();
    if (!isValidTrack(track))
        return;
    for (int clip : clips)
        lift(track, clip);
}

void TimelineDock::splitClip(int trackIndex, int clipIndex)
{
    // If either index is negative, both are looked up again from the current position. They can
    // still be negative afterwards, when no clip is found there.
    if (trackIndex < 0 || clipIndex < 0)
        chooseClipAtPosition(m_position, &trackIndex, &clipIndex);
    if (trackIndex < 0 || clipIndex < 0)
        return;
    // The track becomes current even if the lock then refuses the split.
    setCurrentTrack(trackIndex);
    if (refuseLocked(trackIndex))
        return;
    std::unique_ptr<Mlt::Playlist> track = playlist(trackIndex);
    if (!m_model.tractor() || !track)
        return;
    if (m_model.isTransition(*track, clipIndex)) {
        emit showStatusMessage(tr("You cannot split a transition."));
        return;
    }
    // The cut falls at m_position even when the caller named the clip; the indexes choose which
    // clip is split, not where.
    MainController::sharedInstance().splitClip(trackIndex, clipIndex, m_position);
}

void TimelineDock::fadeIn(int trackIndex, int clipIndex, int duration)
{
    // A negative duration is dropped, but 0 goes through to the command.
    if (refuseLocked(trackIndex) || duration < 0)
        return;
    pushCommand(new Timeline::FadeInCommand(m_model, trackIndex, clipIndex, duration));
    emit fadeInChanged(duration);
}

void TimelineDock::fadeOut(int trackIndex, int clipIndex, int duration)
{
    if (refuseLocked(trackIndex) || duration < 0)
        return;
    pushCommand(new Timeline::FadeOutCommand(m_model, trackIndex, clipIndex, duration));
    emit fadeOutChanged(duration);
}

void TimelineDock::remakeAudioLevels(int trackIndex, int clipIndex)
{
    if (!TamselSettings::singleton().timelineShowWaveforms())
        return;
    QScopedPointer<Mlt::ClipInfo> info(getClipInfo(trackIndex, clipIndex));
    if (!info || !info->producer)
        return;
    // Tracks are the top rows of the model and clips are their children, so the clip's index is
    // built with the track's index as its parent.
    const QModelIndex index = m_model.index(clipIndex, 0, m_model.index(trackIndex, 0));
    AudioLevelsTask::start(*info->producer, &m_model, index, true);
}

void TimelineDock::AttachedfilterChanged()
{
    const int track = currentTrack();
    const int clip = m_model.selection().selectedClip;
    if (track >= 0 && clip >= 0)
        m_model.AttachedfilterChanged(track, clip);
}

void TimelineDock::onShowProperties(int trackIndex, int clipIndex)
{
    if (m_model.trackList().isEmpty())
        return;
    std::unique_ptr<Mlt::Playlist> track = playlist(trackIndex);
    if (track && clipIndex >= 0 && clipIndex < track->count())
        host().showPropertiesDock();
}

void TimelineDock::onTextSettings(int trackIndex, int clipIndex)
{
    // Only the last producer handed over is kept.
    delete m_textProducer;
    // The dock owns this producer and lends it to the host, so the pointer passed below is good
    // until the next call deletes it.
    m_textProducer = producerForClip(trackIndex, clipIndex);
    host().showCurrentTextSettingWidget(m_textProducer);
}

void TimelineDock::addFilterClipCommand(int, int, QString, QString)
{
}

// Transitions

int TimelineDock::removeTransitionOnClipWithUndo(int trackIndex, int clipIndex)
{
    // Removes the transitions that touch a clip and returns the index the clip has afterwards,
    // which callers must use in place of their own. A bad track or a negative index comes back
    // unchanged.
    std::unique_ptr<Mlt::Playlist> track = trackIndex >= 0 ? playlist(trackIndex) : nullptr;
    if (clipIndex < 0 || !track)
        return clipIndex;
    // A transition is not treated as a clip with neighbours of its own: nothing is removed and its
    // index stays.
    if (m_model.isTransition(*track, clipIndex))
        return clipIndex;
    // Both sides are looked up before the push, because the command changes the track and the old
    // indexes would then point elsewhere.
    const bool before = clipIndex >= 1 && m_model.isTransition(*track, clipIndex - 1);
    const bool after = clipIndex < track->count() - 1
        && m_model.isTransition(*track, clipIndex + 1);
    if (before || after) {
        // One command takes care of both sides, so it is pushed once even if there is a transition
        // before and another after.
        pushCommand(new Timeline::RemoveTransitionsOnClipCommand(m_model, *m_timelineHost,
                                                                  trackIndex, clipIndex));
    }
    // Only a transition in front shifts the clip. With transitions at 2 and 4 around clip 3 the
    // result is 2; with just the one at 4 it stays 3.
    return before ? clipIndex - 1 : clipIndex;
}

// Does the same work as removeTransitionOnClipWithUndo() straight on the model, so nothing lands
// in the undo history and the caller has to see to undo.
int TimelineDock::removeTransitionOnClip(int trackIndex, int clipIndex)
{
    std::unique_ptr<Mlt::Playlist> track = trackIndex >= 0 ? playlist(trackIndex) : nullptr;
    if (clipIndex < 0 || !track)
        return clipIndex;
    if (m_model.isTransition(*track, clipIndex))
        return clipIndex;
    if (clipIndex > 0 && m_model.isTransition(*track, clipIndex - 1)) {
        m_model.removeTransition(trackIndex, clipIndex - 1);
        // The clip slides into the place of the removed transition, and the test for the one
        // behind it must count from there.
        --clipIndex;
    }
    // The playlist is fetched again since the track has just changed. With transitions at 2 and 4
    // around clip 3, the clip is now 2 and the second transition is 3, which clipIndex + 1 finds.
    track = playlist(trackIndex);
    if (track && clipIndex < track->count() - 1 && m_model.isTransition(*track, clipIndex + 1))
        m_model.removeTransition(trackIndex, clipIndex + 1);
    return clipIndex;
}

void TimelineDock::removeTransition(int trackIndex, int transitionIndex)
{
    if (m_model.trackList().isEmpty() || refuseLocked(trackIndex))
        return;
    std::unique_ptr<Mlt::Playlist> track = playlist(trackIndex);
    if (!track || !m_model.isTransition(*track, transitionIndex))
        return;
    // The start frame is read here, while the transition is still on the track; once the command
    // has run, this index belongs to another item.
    pushCommand(new Timeline::RemoveTransitionCommand(m_model, trackIndex, transitionIndex,
                                                      transitionIndex,
                                                      track->clip_start(transitionIndex)));
}

void TimelineDock::setTransitionDuration(int duration)
{
    const int track = currentTrack();
    const int clip = m_model.selection().selectedClip;
    std::unique_ptr<Mlt::Playlist> playlist = this->playlist(track);
    // Only a transition can take a duration; anything else would leave an
    // empty step in the history.
    if (!playlist || !m_model.isTransition(*playlist, clip) || refuseLocked(track))
        return;
    pushCommand(new Timeline::TransitionDurationSettingCommand(*m_timelineHost, m_model, track,
                                                               clip, duration, false));
}

// Drag gestures

bool TimelineDock::moveClip(int fromTrack, int toTrack, int clipIndex, int position)
{
    // The model's checks do not look at the locks.
    if (refuseLocked(fromTrack) || refuseLocked(toTrack))
        return false;
    // The three tests run from the plainest result to the most far-reaching, and the first that
    // accepts decides the command: a plain move, then an overlap that becomes a transition, then a
    // move that inserts. Changing the order changes what a drag does wherever more than one test
    // would accept.
    if (m_model.moveClipValid(fromTrack, toTrack, clipIndex, position)) {
        pushCommand(
            new Timeline::MoveClipCommand(m_model, fromTrack, toTrack, clipIndex, position));
        return true;
    }
    if (m_model.addTransitionValid(fromTrack, toTrack, clipIndex, position)) {
        pushCommand(new Timeline::AddTransitionCommand(m_model, fromTrack, clipIndex, position));
        return true;
    }
    // Unlike the two tests above, this one returns a number, and a negative one means refusal; 0
    // is a valid answer.
    if (m_model.moveInsertClipValid(fromTrack, toTrack, clipIndex, position) >= 0) {
        pushCommand(new Timeline::MoveInsertClipCommand(m_model, fromTrack, toTrack, clipIndex,
                                                        position));
        return true;
    }
    return false;
}

bool TimelineDock::trimClipIn(int trackIndex, int clipIndex, int delta, bool ripple)
{
    if (refuseLocked(trackIndex))
        return false;
    // Creating a transition is tried first and only without ripple. Next comes resizing a
    // transition that is already there, and last the plain trim. At most one command is pushed per
    // call, and false tells the caller that nothing changed.
    if (!ripple && m_model.addTransitionByTrimInValid(trackIndex, clipIndex, delta)) {
        pushCommand(
            new Timeline::AddTransitionByTrimInCommand(m_model, trackIndex, clipIndex, delta));
        return true;
    }
    if (m_model.trimTransitionOutValid(trackIndex, clipIndex, delta)) {
        pushCommand(new Timeline::TrimTransitionOutCommand(m_model, trackIndex, clipIndex, delta));
        return true;
    }
    if (m_model.trimClipInValid(trackIndex, clipIndex, delta, ripple)) {
        // A step of the user's drag: its end closes the gaps.
        auto* command = new Timeline::TrimClipInCommand(m_model, trackIndex, clipIndex, delta, ripple);
        // This has to be set before the push, because an undo stack runs a command as soon as it
        // receives it.
        command->setClosesGapsAtOnce(false);
        pushCommand(command);
        return true;
    }
    return false;
}

bool TimelineDock::trimClipOut(int trackIndex, int clipIndex, int delta, bool ripple)
{
    if (refuseLocked(trackIndex))
        return false;
    // Mirrors trimClipIn() at the other end of the clip: here a transition behind the clip is
    // resized through its in side.
    if (!ripple && m_model.addTransitionByTrimOutValid(trackIndex, clipIndex, delta)) {
        pushCommand(
            new Timeline::AddTransitionByTrimOutCommand(m_model, trackIndex, clipIndex, delta));
        return true;
    }
    if (m_model.trimTransitionInValid(trackIndex, clipIndex, delta)) {
        pushCommand(new Timeline::TrimTransitionInCommand(m_model, trackIndex, clipIndex, delta));
        return true;
    }
    if (m_model.trimClipOutValid(trackIndex, clipIndex, delta, ripple)) {
        auto* command =
            new Timeline::TrimClipOutCommand(m_model, trackIndex, clipIndex, delta, ripple);
        // As in trimClipIn(), gaps are left open during the drag, and the setting must be in place
        // before the push.
        command->setClosesGapsAtOnce(false);
        pushCommand(command);
        return true;
    }
    return false;
}

// Trims without a drag

void TimelineDock::trimInSelectedClip(int newIn, bool ripple)
{
    const TIMELINE_SELECTION current = m_model.selection();
    const int track = current.selectedTrack;
    const int clip = current.selectedClip;
    if (clip < 0 || !isValidTrack(track) || !playlist(track))
        return;
    QScopedPointer<Mlt::ClipInfo> info(getClipInfo(track, clip));
    if (!info)
        return;
    if (refuseLocked(track))
        return;
    // A positive delta shortens the clip and a negative one lengthens it. With frame_in 10, a
    // newIn of 25 gives 15 and a newIn of 5 gives -5.
    const int delta = newIn - info->frame_in;
    if (!m_model.trimClipInValid(track, clip, delta, ripple))
        return;
    // Here the command keeps its default for closing gaps, since no end of a drag follows to do
    // it.
    pushCommand(new Timeline::TrimClipInCommand(m_model, track, clip, delta, ripple));
    if (ripple)
        setPosition(info->start);
    // Without ripple a blank now fills the frames the clip gave up (not on
    // the main video track), so the clip is found again where it starts now.
    const int start = ripple ? info->start : info->start + delta;
    // The info was read before the trim, so its start is the old one. A clip that began at 100 and
    // lost 15 frames is looked for at 115; if nothing is found there, the old index is used.
    const int index = clipIndexAtPosition(track, start);
    setSelection(QList<int>() << (index >= 0 ? index : clip), track);
}

void TimelineDock::trimOutSelectedClip(int newOut, bool ripple)
{
    const TIMELINE_SELECTION current = m_model.selection();
    const int track = current.selectedTrack;
    const int clip = current.selectedClip;
    if (clip < 0 || !isValidTrack(track) || !playlist(track))
        return;
    QScopedPointer<Mlt::ClipInfo> info(getClipInfo(track, clip));
    if (!info)
        return;
    if (refuseLocked(track))
        return;
    // The sign is turned round from the in side so that positive still means shorter: frame_out 99
    // and newOut 89 give 10.
    const int delta = info->frame_out - newOut;
    if (!m_model.trimClipOutValid(track, clip, delta, ripple))
        return;
    pushCommand(new Timeline::TrimClipOutCommand(m_model, track, clip, delta, ripple));
    // The clip's start does not move, and a blank left by the trim comes after it, so the index
    // still holds.
    setSelection(QList<int>() << clip, track);
}

void TimelineDock::trimClipAtPlayhead(TrimLocation location, bool ripple)
{
    int track = currentTrack();
    int clip = -1;
    // The current track goes in as a starting value and may come back changed, which is why it is
    // made current below.
    chooseClipAtPosition(m_position, &track, &clip);
    if (track < 0 || clip < 0)
        return;
    setCurrentTrack(track);
    if (!m_model.tractor() || !playlist(track))
        return;
    QScopedPointer<Mlt::ClipInfo> info(getClipInfo(track, clip));
    if (!info)
        return;
    if (location == TrimLocationOut) {
        // Counts the frames from the playhead to the end. A clip of 50 frames starting at 100,
        // with the playhead at 130, loses 20 and keeps 100 to 129, so the frame under the playhead
        // goes too.
        const int delta = info->start + info->frame_count - m_position;
        if (!m_model.trimClipOutValid(track, clip, delta, ripple))
            return;
        pushCommand(new Timeline::TrimClipOutCommand(m_model, track, clip, delta, ripple));
    } else {
        // With the same clip and playhead, 30 frames go from the front and the frame under the
        // playhead becomes the clip's first.
        const int delta = m_position - info->start;
        if (!m_model.trimClipInValid(track, clip, delta, ripple))
            return;
        pushCommand(new Timeline::TrimClipInCommand(m_model, track, clip, delta, ripple));
        // With ripple the rest of the clip moves back to the old start, and the playhead follows
        // to stay on the same picture.
        if (ripple)
            setPosition(info->start);
    }
}
