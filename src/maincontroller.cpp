/*
 * Carries out timeline edits named by track and clip index. An edit is checked against the
 * MultitrackModel held here, then pushed to the host as an undo command, or turned into a
 * selection in the timeline dock for the host or the filter controller to act on; clip speed and
 * transition type bypass the host's commands here and go to the model and to the MLT transition.
 * The host is m_host when set, else the main window's, and the dock obtained from it may be null.
 * Edits that fail their checks return quietly.
 */
#include "maincontroller.h"

#include "addtransitioncommand.h"
#include "appendclipcommand.h"
#include "filtercontroller.h"
#include "inserttrackcommand.h"
#include "logger.h"
#include "mainwindowdockhost.h"
#include "mltcontroller.h"
#include "multitrackmodel.h"
#include "removetrackcommand.h"
#include "splitcommand.h"
#include "tamselsettings.h"
#include "timelinedock.h"
#include "timelinedockhost.h"
#include "transitiondurationsettingcommand.h"

#include <QCoreApplication>
#include <QScopedPointer>
#include <QScopedValueRollback>
#include <QUndoStack>

#include <cmath>
#include <memory>

namespace {

// Made by the first call of sharedInstance(), together with the model; later calls return the same
// object.
MainController* g_mainController = nullptr;

} // namespace

MainController& MainController::sharedInstance()
{
    if (!g_mainController)
        g_mainController = new MainController;
    return *g_mainController;
}

MainController::MainController()
    : m_model(new MultitrackModel)
{
}

// The commands pushed from here were handed this model, so the undo stack must not run them once
// the controller is gone.
MainController::~MainController()
{
    delete m_model;
}

TimelineDockHost& MainController::host() const
{
    if (m_host)
        return *m_host;
    return MainWindowDockHost::instance();
}

TimelineDock* MainController::dock() const
{
    return host().timelineDock();
}

// The tractor is asked for first: without one there is no timeline, and no row counts as a track.
bool MainController::isValidTrack(int trackIndex) const
{
    return m_model->tractor() && m_model->isValidTrackRow(trackIndex);
}

// A missing track gives no playlist and so no valid clip, which spares callers a separate track
// check. Blanks count as playlist entries in MLT, so a blank's index passes here; splitClip()
// therefore tests for blanks itself.
bool MainController::isValidClip(int trackIndex, int clipIndex) const
{
    const std::unique_ptr<Mlt::Playlist> playlist = m_model->trackPlaylist(trackIndex);
    return playlist && clipIndex >= 0 && clipIndex < playlist->count();
}

// True means the edit must stop, and the track's lock button has pulsed to show why. A missing
// track answers false, like an unlocked one, so callers have to check the track or clip as well.
bool MainController::refuseLocked(int trackIndex)
{
    const std::unique_ptr<Mlt::Playlist> playlist = m_model->trackPlaylist(trackIndex);
    if (!playlist || !playlist->get_int("orvanta:lock"))
        return false;
    if (TimelineDock* timeline = dock())
        timeline->pulseLockButtonOnTrack(trackIndex);
    return true;
}

// The host's copy and cut and the filter controller's addFilter() take no indexes, so this
// selection is how they learn which clip is meant.
void MainController::selectClip(int trackIndex, int clipIndex)
{
    if (TimelineDock* timeline = dock()) {
        timeline->setCurrentTrack(trackIndex);
        timeline->setSelection(QList<int>() << clipIndex, trackIndex, false);
    }
}

int MainController::initPythonQt()
{
    return 0;
}

void MainController::evalFile(QString)
{
}

// The files are appended in list order, and one that is refused does not stop those after it, as
// the returned index is not looked at.
void MainController::appendToTimelineTrack(int trackIndex, QStringList files)
{
    for (const QString& file : files)
        appendToTimelineFromPath(trackIndex, file);
}

int MainController::appendToTimelineFromPath(int trackIndex, QString path)
{
    // A project is opened through the host instead of becoming a clip, so there is no clip index
    // to return.
    if (path.endsWith(QLatin1String(".ovp"), Qt::CaseInsensitive)) {
        host().open(path);
        return -1;
    }
    const QString xml = clipToAppend(trackIndex, path);
    if (xml.isEmpty())
        return -1;
    host().pushCommand(new Timeline::AppendClipCommand(*m_model, trackIndex, xml));
    if (TimelineDock* timeline = dock())
        timeline->selectClipUnderPlayhead();
    // Read after the push, relying on the command having run by then: a track of three entries has
    // four now, and the new clip's index is 3.
    const std::unique_ptr<Mlt::Playlist> playlist = m_model->trackPlaylist(trackIndex);
    return playlist ? playlist->count() - 1 : -1;
}

// Returns the clip's XML, or an empty string when the track, the lock, an append under way or the
// file itself stands against it. The track is checked first, so no file is opened for an append
// that cannot happen.
QString MainController::clipToAppend(int trackIndex, const QString& path)
{
    if (!isValidTrack(trackIndex) || refuseLocked(trackIndex))
        return QString();
    // Nothing here runs the event loop, so a second drop or a close of the
    // window cannot come in the middle of an append; a caller that does run
    // it (a dialog) must not start another append meanwhile.
    if (m_appending) {
        LOG_WARNING() << "an append is under way; not appending" << path;
        return QString();
    }
    // The flag falls back to false on every way out below, including the early returns for a
    // refused or unreadable file.
    QScopedValueRollback<bool> appending(m_appending, true);
    Mlt::Controller* engine = Mlt::Controller::singleton();
    const QString refusal = Mlt::Controller::refusalOf(path);
    if (!refusal.isEmpty()) {
        LOG_WARNING() << refusal;
        return QString();
    }
    const QByteArray resource = path.toUtf8();
    // Read only for the clip's XML. The player keeps what it shows: handed
    // this producer, it would restart its display on the file and decode a
    // picture that the append replaces at once with the timeline's.
    const std::unique_ptr<Mlt::Producer> producer(
        new Mlt::Producer(engine->profile(), nullptr, resource.constData()));
    if (!producer->is_valid())
        return QString();
    // These changes must come before the XML is made, because only the XML outlives this producer.
    // With the novalidate service MLT puts off opening the media file when the clip is later built
    // from its XML.
    if (qstrcmp(producer->get("mlt_service"), "avformat") == 0) {
        producer->set("mlt_service", "avformat-novalidate");
        producer->set("mute_on_pause", 0);
    }
    engine->setImageDurationFromDefault(producer.get());
    const QString xml = engine->XML(producer.get());
    // Reached only for a file that gave a valid producer, so refused files are not reported as
    // opened.
    host().onFileOpened(path);
    return xml;
}

// The new track's row must be one already in use: with three tracks, rows 0 to 2 are taken and row
// 3 is refused.
void MainController::insertTrack(int trackIndex)
{
    // An empty timeline takes its first track at row 0.
    if (trackIndex < 0 || trackIndex >= std::max(m_model->trackList().size(), 1))
        return;
    host().pushCommand(new Timeline::InsertTrackCommand(*m_model, trackIndex));
}

void MainController::removeTrack(int trackIndex)
{
    if (!isValidTrack(trackIndex))
        return;
    host().pushCommand(new Timeline::RemoveTrackCommand(*m_model, trackIndex));
}

void MainController::splitClip(int trackIndex, int clipIndex, int position)
{
    if (trackIndex < 0 || clipIndex < 0 || !isValidTrack(trackIndex))
        return;
    const std::unique_ptr<Mlt::Playlist> playlist = m_model->trackPlaylist(trackIndex);
    if (!playlist || m_model->isTransition(*playlist, clipIndex))
        return;
    // Halves of a blank would be two blanks side by side.
    if (playlist->is_blank(clipIndex))
        return;
    QScopedPointer<Mlt::ClipInfo> info(getClipInfo(trackIndex, clipIndex));
    if (!info)
        return;
    // The position counts in timeline frames, and both ends of the clip are kept clear. A clip
    // starting at 100 with 50 frames splits at 102 to 146; one of 5 frames has no position that
    // fits, and one of 6 has just one.
    if (info->start + 2 <= position && position < info->start + info->frame_count - 3)
        host().pushCommand(new Timeline::SplitCommand(*m_model, trackIndex, clipIndex, position));
}

// The caller owns the result and must be ready for null. The playlist wrapper is gone when the
// return statement ends, but the ClipInfo holds its own reference to the producer.
Mlt::ClipInfo* MainController::getClipInfo(int trackIndex, int clipIndex)
{
    if (trackIndex < 0 || clipIndex < 0 || !isValidClip(trackIndex, clipIndex))
        return nullptr;
    return m_model->trackPlaylist(trackIndex)->clip_info(clipIndex);
}

void MainController::addTransition(int trackIndex, int clipIndex, double duration)
{
    if (!isValidClip(trackIndex, clipIndex) || refuseLocked(trackIndex))
        return;
    const std::unique_ptr<Mlt::Playlist> playlist = m_model->trackPlaylist(trackIndex);
    // The duration is in seconds and may be negative, hence the limit on its absolute value. The
    // check must precede the conversion to int, which is undefined for values out of range.
    const double frames = duration * Mlt::Controller::singleton()->profile().fps();
    // A duration no timeline can hold is refused rather than wrapped around.
    if (!std::isfinite(frames) || std::abs(frames) > 1e9)
        return;
    // The fraction of a frame is dropped towards zero. At 25 fps, a clip starting at 200 gives 250
    // for a duration of 2, and 163 for -1.5, since -37.5 becomes -37.
    const int position = playlist->clip_start(clipIndex) + int(frames);
    if (m_model->addTransitionValid(trackIndex, trackIndex, clipIndex, position)) {
        host().pushCommand(
            new Timeline::AddTransitionCommand(*m_model, trackIndex, clipIndex, position));
    }
}

// The index is that of the transition's own playlist entry, not of a clip beside it. The dock is
// required because the command takes the dock's host.
void MainController::setTransitionDuration(int trackIndex, int clipIndex, int duration)
{
    const std::unique_ptr<Mlt::Playlist> playlist = m_model->trackPlaylist(trackIndex);
    if (!playlist || !m_model->isTransition(*playlist, clipIndex) || refuseLocked(trackIndex))
        return;
    TimelineDock* timeline = dock();
    if (!timeline)
        return;
    host().pushCommand(new Timeline::TransitionDurationSettingCommand(
        timeline->timelineHost(), *m_model, trackIndex, clipIndex, duration, false));
}

void MainController::setTransitionType(int trackIndex, int clipIndex, int transitionIndex)
{
    if (m_model->trackList().isEmpty() || !isValidClip(trackIndex, clipIndex))
        return;
    QScopedPointer<Mlt::ClipInfo> info(getClipInfo(trackIndex, clipIndex));
    if (!info || !info->producer)
        return;
    QScopedPointer<Mlt::Transition> transition(
        getTransition(info->producer, QStringLiteral("luma")));
    if (!transition || !transition->is_valid())
        return;
    // Index 0 clears the resource, which makes MLT's luma a plain dissolve; index 1 leaves the
    // resource as it is.
    if (transitionIndex == 0) {
        transition->set("resource", "");
    } else if (transitionIndex != 1) {
        // The file number is one less than the index, padded to two digits: 2 gives "%luma01.pgm"
        // and 13 gives "%luma12.pgm". The leading percent sign makes MLT look for the file among
        // its own lumas.
        const QString resource = QStringLiteral("%luma%1.pgm")
                                     .arg(transitionIndex - 1, 2, 10, QLatin1Char('0'));
        transition->set("resource", resource.toUtf8().constData());
    }
    if (qstrlen(transition->get("resource")) > 0) {
        transition->set("progressive", 1);
        if (transitionIndex == 1) {
            transition->set("invert", 0);
            transition->set("softness", 0);
        }
    }
    // The properties were set on the transition itself, with no command or model call to announce
    // it, so the player is asked here to draw the frame again.
    Mlt::Controller::singleton()->refreshConsumer(false);
}

// Follows the chain of connected services back from the producer until a transition of the given
// name turns up. The caller owns the returned wrapper; null means the chain ended or met an
// invalid service.
Mlt::Transition* MainController::getTransition(Mlt::Producer* producer, QString name)
{
    if (!producer || !producer->is_valid())
        return nullptr;
    QScopedPointer<Mlt::Service> service(producer->producer());
    while (service) {
        if (!service->is_valid())
            return nullptr;
        if (service->type() == mlt_service_transition_type) {
            const QString serviceName = QString::fromUtf8(service->get("mlt_service"));
            // Movit's mix is the GPU counterpart of luma, so a search for "luma" accepts either.
            if (serviceName == name
                || (name == QLatin1String("luma")
                    && serviceName == QLatin1String("movit.luma_mix")))
                return new Mlt::Transition(*service);
        }
        // The next service is fetched through the current one before reset() frees it; a null
        // result ends the loop.
        service.reset(service->producer());
    }
    return nullptr;
}

int MainController::getStartPositionOfClip(int trackIndex, int clipIndex)
{
    return m_model->getStartPositionOfClip(trackIndex, clipIndex);
}

void MainController::setClipSpeed(int trackIndex, int clipIndex, double speed)
{
    if (!isValidClip(trackIndex, clipIndex) || refuseLocked(trackIndex))
        return;
    selectClip(trackIndex, clipIndex);
    m_model->setClipSpeed(trackIndex, clipIndex, speed);
}

// The dock is shown and the clip selected before the filter is added, because the controller gets
// only the filter's name and works on what is selected.
void MainController::addFilter(int trackIndex, int clipIndex, QString filterID)
{
    if (!isValidClip(trackIndex, clipIndex) || refuseLocked(trackIndex))
        return;
    host().showFilterDock();
    selectClip(trackIndex, clipIndex);
    if (TimelineDock* timeline = dock()) {
        if (FilterController* controller = timeline->filterController())
            controller->addFilter(filterID);
    }
    // Pending events run before the caller gets control back, so other slots may have changed the
    // timeline by then; indexes held across this call need checking again.
    QCoreApplication::processEvents();
}

// The track and clip are ignored: the row counts in the filter list the controller holds at the
// moment, so the intended clip has to be selected beforehand.
void MainController::removeFilter(int, int, int row)
{
    TimelineDock* timeline = dock();
    if (FilterController* controller = timeline ? timeline->filterController() : nullptr)
        controller->removeFilter(row);
}

// Copying changes nothing on the track, so a locked one is not refused.
void MainController::copyClip(int trackIndex, int clipIndex)
{
    if (!isValidClip(trackIndex, clipIndex))
        return;
    selectClip(trackIndex, clipIndex);
    host().copy();
}

void MainController::cutClip(int trackIndex, int clipIndex)
{
    // The cut refuses a locked track itself.
    if (!isValidClip(trackIndex, clipIndex))
        return;
    selectClip(trackIndex, clipIndex);
    host().cut();
}

void MainController::pasteClip(int trackIndex, int position)
{
    // The dock's paste refuses a locked track itself.
    TimelineDock* timeline = dock();
    if (!timeline || !isValidTrack(trackIndex))
        return;
    // The host's paste takes no arguments; the current track and the playhead set here tell it
    // where the clip goes.
    timeline->setCurrentTrack(trackIndex);
    timeline->setPosition(position);
    host().paste();
}

// The restart comes last, after the host has been given the new profile.
void MainController::setProfile(QString name)
{
    TamselSettings::singleton().setPlayerProfile(name);
    host().setProfile(name);
    Mlt::Controller::singleton()->restart();
}

void MainController::undo()
{
    host().undoStack()->undo();
}

void MainController::redo()
{
    host().undoStack()->redo();
}

void MainController::exportFile(QString path)
{
    host().exportFile(path);
}

// Derived from the first row's track number, not by counting. It relies on numbers starting at 0
// and on the top row holding the highest one: number 2 there gives 3.
int MainController::videoTrackNums()
{
    if (m_model->trackList().isEmpty())
        return 0;
    return m_model->trackList().first().number + 1;
}

// The same derivation from the other end, relying on the bottom row holding the highest audio
// number.
int MainController::audioTrackNums()
{
    if (m_model->trackList().isEmpty())
        return 0;
    return m_model->trackList().last().number + 1;
}

int MainController::trackNums()
{
    return m_model->trackList().size();
}

int MainController::clipsNum(int trackIndex)
{
    // Without this check an invalid index could reach rowCount(), which in a Qt model means the
    // top level, and the answer would be the number of tracks.
    if (!isValidTrack(trackIndex))
        return 0;
    return m_model->rowCount(m_model->index(trackIndex, 0));
}
