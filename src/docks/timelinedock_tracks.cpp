/*
 * Turns the dock's track operations into undo commands that act on the model, so a change made
 * here can be undone. Inserting and removing go through MainController instead and apply to the
 * current track.
 */
#include "timelinedock.h"

#include "addtrackcommand.h"
#include "compositetrackcommand.h"
#include "hidetrackcommand.h"
#include "locktrackcommand.h"
#include "maincontroller.h"
#include "mutetrackcommand.h"
#include "nametrackcommand.h"

// Tracks

void TimelineDock::addAudioTrack()
{
    pushCommand(new Timeline::AddTrackCommand(m_model, TrackTypeAudio));
}

void TimelineDock::addVideoTrack()
{
    pushCommand(new Timeline::AddTrackCommand(m_model, TrackTypeVideo));
}

void TimelineDock::addFilterTrack()
{
    pushCommand(new Timeline::AddTrackCommand(m_model, TrackTypeFilter));
}

void TimelineDock::addTextTrack()
{
    pushCommand(new Timeline::AddTrackCommand(m_model, TrackTypeText));
}

void TimelineDock::insertTrack()
{
    MainController::sharedInstance().insertTrack(currentTrack());
}

void TimelineDock::removeTrack()
{
    const int track = currentTrack();
    if (track < 0)
        return;
    // A track whose number is 0 or less is not removed, yet the current track still moves below.
    if (isValidTrack(track) && m_model.trackList().at(track).number > 0)
        MainController::sharedInstance().removeTrack(track);
    // Removing track 3 makes track 2 current; at track 0 the current track stays as it is.
    if (track > 0)
        setCurrentTrack(track - 1);
}

void TimelineDock::setTrackName(int trackIndex, const QString& value)
{
    pushCommand(new Timeline::NameTrackCommand(m_model, trackIndex, value));
}

// The command gets no wanted state, only the track, unlike setTrackLock(), whose caller says which
// state it wants.
void TimelineDock::toggleTrackMute(int trackIndex)
{
    pushCommand(new Timeline::MuteTrackCommand(m_model, trackIndex));
}

void TimelineDock::toggleTrackHidden(int trackIndex)
{
    pushCommand(new Timeline::HideTrackCommand(m_model, trackIndex));
}

void TimelineDock::setTrackComposite(int trackIndex, Qt::CheckState composite)
{
    pushCommand(new Timeline::CompositeTrackCommand(m_model, trackIndex, composite));
}

void TimelineDock::setTrackLock(int trackIndex, bool lock)
{
    pushCommand(new Timeline::LockTrackCommand(m_model, trackIndex, lock));
}
