// The main window's keys: stepping the playhead, in and out points, the
// shuttle, clip and track selection, and the window's event filter.

#include "mainwindow.h"

#include "encodedock.h"
#include "filtercontroller.h"
#include "jobsdock.h"
#include "logger.h"
#include "mltcontroller.h"
#include "multitrackmodel.h"
#include "player.h"
#include "projectpreload.h"
#include "timelinedock.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QInputMethodQueryEvent>
#include <QKeyEvent>
#include <QQuickItem>
#include <QQuickWidget>

#include <cmath>

// A whole number of frames, rounded: 29.97 fps counts as 30 and 23.976 as 24. One-second steps
// therefore land on whole frames but can differ slightly from clock time.
int MainWindow::framesPerSecond() const
{
    return qRound(Mlt::Controller::singleton()->profile().fps());
}

// The target is not limited here: at position 0 this asks for -1, and the range is left to the
// player's seek.
void MainWindow::stepLeftOneFrame()
{
    m_player->seek(m_player->position() - 1);
}

void MainWindow::stepRightOneFrame()
{
    m_player->seek(m_player->position() + 1);
}

void MainWindow::stepLeftOneSecond()
{
    m_player->seek(m_player->position() - framesPerSecond());
}

void MainWindow::stepRightOneSecond()
{
    m_player->seek(m_player->position() + framesPerSecond());
}

// The sign of seconds gives the direction. At 25 fps, 2 moves 50 frames forward and -2 moves 50
// frames back.
void MainWindow::stepLeftBySeconds(int seconds)
{
    m_player->seek(m_player->position() + seconds * framesPerSecond());
}

// With the project tab in front and a timeline loaded, this trims the timeline clip at the
// playhead. Otherwise it marks the in point of the source clip, where ripple has no effect. A
// source that cannot seek, or is not a clip, is left alone.
void MainWindow::setInToCurrent(bool ripple)
{
    Mlt::Controller* engine = Mlt::Controller::singleton();
    if (m_player->tabIndex() == Player::ProjectTab && multitrack())
        m_timelineDock->trimClipAtPlayhead(TimelineDock::TrimLocationIn, ripple);
    else if (engine->isSeekable() && engine->isClip())
        m_player->setIn(m_player->position());
}

// The counterpart of setInToCurrent for the out point, with the same choice between timeline and
// source.
void MainWindow::setOutToCurrent(bool ripple)
{
    Mlt::Controller* engine = Mlt::Controller::singleton();
    if (m_player->tabIndex() == Player::ProjectTab && multitrack())
        m_timelineDock->trimClipAtPlayhead(TimelineDock::TrimLocationOut, ripple);
    else if (engine->isSeekable() && engine->isClip())
        m_player->setOut(m_player->position());
}

// The property is the mark openSelectedProducer puts on the copy of a timeline clip it opens.
// get_int gives 0 where it is absent, so a position set while an ordinary source is shown never
// trims the timeline.
void MainWindow::setSelectedClipInToPos(int position)
{
    Mlt::Producer* producer = Mlt::Controller::singleton()->producer();
    if (producer && producer->get_int("_orvanta:clone-multitrack-item"))
        m_timelineDock->trimInSelectedClip(position, false);
}

void MainWindow::setSelectedClipOutToPos(int position)
{
    Mlt::Producer* producer = Mlt::Controller::singleton()->producer();
    if (producer && producer->get_int("_orvanta:clone-multitrack-item"))
        m_timelineDock->trimOutSelectedClip(position, false);
}

void MainWindow::onShuttle(float x)
{
    // The small dead zone makes a shuttle resting almost at the centre count as a pause. Beyond
    // it, reverse is twice as steep as forward: 0.5 plays at 5, -0.5 at -10.
    if (std::fabs(x) <= 0.00001f)
        m_player->pause();
    else if (x > 0)
        m_player->play(x * 10.0);
    else
        m_player->play(x * 20.0);
}

void MainWindow::editHTML(const QString&)
{
}

// Moves a selection of exactly one clip by step along its track. With nothing selected it takes
// the clip under the playhead instead, and with several selected it does nothing, as there is no
// single clip to start from.
void MainWindow::selectNeighbourClip(int step)
{
    const QList<int> selection = m_timelineDock->selection();
    if (selection.isEmpty()) {
        m_timelineDock->selectClipUnderPlayhead();
        return;
    }
    if (selection.size() != 1)
        return;
    const int clip = selection.first() + step;
    // The selection stops at either end of the track and does not wrap: from clip 0 a step of -1
    // gives -1, and nothing changes.
    if (clip < 0 || clip >= m_timelineDock->clipCount(-1))
        return;
    const int track = m_timelineDock->currentTrack();
    m_timelineDock->setSelection(QList<int>() << clip, track, false);
    // Remembered for selectNeighbourTrack, which looks for the clip at this point on the track
    // above or below.
    clipCenter = m_timelineDock->centerOfClip(track, clip);
}

// Changes the current track by step and, if withClip is set and something is selected, carries the
// selection to the clip lying at clipCenter there. clipCenter is not written here, so several
// steps in a row keep aiming at the same point instead of drifting with each clip's own centre.
void MainWindow::selectNeighbourTrack(int step, bool withClip)
{
    const int track = m_timelineDock->currentTrack();
    const int target = track + step;
    int clip = -1;
    // The clip is looked up before the track changes, and only for a track that exists. Going up
    // from track 0 gives target -1, so the lookup is skipped and clip stays -1, which leaves the
    // selection alone below.
    if (withClip && !m_timelineDock->selection().isEmpty() && target >= 0
        && target < m_timelineDock->model().trackList().size())
        clip = m_timelineDock->clipIndexAtPosition(target, clipCenter);
    m_timelineDock->selectTrack(step);
    if (clip >= 0) {
        // Asked again rather than taken from target, because selectTrack decides which track
        // really becomes current. The index is then held within that track: 5 on a track of four
        // clips becomes 3.
        const int current = m_timelineDock->currentTrack();
        clip = qMin(clip, m_timelineDock->clipCount(current) - 1);
        m_timelineDock->setSelection(QList<int>() << clip, current, false);
    }
}

// A playlist gives way to the timeline if there is one, else to the saved source. The timeline
// gives way to the saved source, and a source clip to the timeline. Where the other side does not
// exist, nothing happens.
void MainWindow::toggleSourceAndProject()
{
    Mlt::Controller* engine = Mlt::Controller::singleton();
    if (engine->isPlaylist()) {
        if (multitrack())
            m_player->onTabBarClicked(Player::ProjectTab);
        else if (engine->savedProducer())
            m_player->onTabBarClicked(Player::SourceTab);
    } else if (engine->isMultitrack()) {
        if (engine->savedProducer())
            m_player->onTabBarClicked(Player::SourceTab);
    } else if (multitrack()) {
        m_player->onTabBarClicked(Player::ProjectTab);
    }
}

// Whether the keyboard is with a field that takes typed text, a line or
// number field of widgets or of QML: Return there ends the typing and is
// no order to the window.
static bool typingInField()
{
    // The focus object, unlike the focus widget, can be an item inside a QQuickWidget, so QML
    // fields are found too.
    QObject* focus = QGuiApplication::focusObject();
    if (!focus)
        return false;
    QInputMethodQueryEvent query(Qt::ImEnabled);
    // sendEvent returns after the object has answered, so the query can be read at once. An object
    // that does not answer leaves an invalid value, which toBool turns into false.
    QCoreApplication::sendEvent(focus, &query);
    return query.value(Qt::ImEnabled).toBool();
}

// Key events arrive accepted, so a case that merely breaks uses the key up, even when its
// condition was not met. The cases that call QWidget::keyPressEvent let the key travel on to a
// parent.
void MainWindow::keyPressEvent(QKeyEvent* event)
{
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    const bool ctrl = modifiers & Qt::ControlModifier;
    const bool shift = modifiers & Qt::ShiftModifier;
    // On macOS, Qt by default reports the Command key as ControlModifier and the Control key as
    // MetaModifier.
    const bool meta = modifiers & Qt::MetaModifier;
    // True for Shift alone, whereas shift is also true in combinations: Ctrl+Shift sets shift but
    // not onlyShift.
    const bool onlyShift = modifiers == Qt::ShiftModifier;
    const bool timelineVisible = m_timelineDock->isVisible();
    // Separate from timelineVisible: the dock can be on screen without a tractor, and a loaded
    // timeline can be hidden. The cases below test whichever one their action depends on.
    const bool timelineExists = multitrack() != nullptr;
    Mlt::Controller* engine = Mlt::Controller::singleton();
    const int position = m_player->position();

    // The quick filters: Alt with a letter (and Shift for the audio fades),
    // aimed at the clip selected on the timeline, as from its clip menu.
    if ((modifiers & Qt::AltModifier) && !ctrl && !meta && timelineVisible) {
        using QuickFilter = void (TimelineDock::*)();
        static const struct
        {
            int key;
            bool shift;
            QuickFilter add;
        } quickFilters[] = {
            {Qt::Key_P, false, &TimelineDock::addPositionAndSizeFilter},
            {Qt::Key_R, false, &TimelineDock::addRotateFilter},
            {Qt::Key_C, false, &TimelineDock::addCropFilter},
            {Qt::Key_I, false, &TimelineDock::addFadeInVideoFilter},
            {Qt::Key_O, false, &TimelineDock::addFadeOutVideoFilter},
            {Qt::Key_I, true, &TimelineDock::addFadeInAudioFilter},
            {Qt::Key_O, true, &TimelineDock::addFadeOutAudioFilter},
            {Qt::Key_V, false, &TimelineDock::addVolumeFilter},
            {Qt::Key_T, false, &TimelineDock::addTextFilter},
        };
        for (const auto& quick : quickFilters) {
            if (quick.key == event->key() && quick.shift == shift) {
                (m_timelineDock->*quick.add)();
                event->accept();
                return;
            }
        }
    }

    switch (event->key()) {
    case Qt::Key_Space:
        if ((modifiers == Qt::MetaModifier || ctrl) && timelineVisible)
            m_timelineDock->selectClipUnderPlayhead();
        else
            QWidget::keyPressEvent(event);
        break;
    case Qt::Key_Plus:
    case Qt::Key_Equal:
        if (!ctrl && timelineVisible)
            m_timelineDock->zoomIn();
        break;
    case Qt::Key_Minus:
        if (!ctrl && timelineVisible)
            m_timelineDock->zoomOut();
        break;
    case Qt::Key_0:
        if (timelineVisible)
            m_timelineDock->resetZoom();
        break;
    case Qt::Key_A:
        // Shift alone holds this back; A, Ctrl+A and Ctrl+Shift+A all append. B, C, V and X use
        // the same test.
        if (!onlyShift) {
            showTimeline();
            m_timelineDock->append(-1);
        }
        break;
    case Qt::Key_B:
        if (!onlyShift) {
            showTimeline();
            m_timelineDock->overwrite(-1, -1, QString());
        }
        break;
    case Qt::Key_C:
        if (!onlyShift) {
            showTimeline();
            const QList<int> selection = m_timelineDock->selection();
            if (!selection.isEmpty())
                m_timelineDock->copyClip(m_timelineDock->currentTrack(), selection.first());
        }
        break;
    case Qt::Key_D:
        // An empty list clears the selection while the current track stays as it is.
        if (ctrl)
            m_timelineDock->setSelection(QList<int>(), m_timelineDock->currentTrack(), false);
        else
            QWidget::keyPressEvent(event);
        break;
    case Qt::Key_H:
        if (meta && timelineExists)
            m_timelineDock->toggleTrackHidden(m_timelineDock->currentTrack());
        break;
    case Qt::Key_I:
        setInToCurrent(shift);
        break;
    case Qt::Key_J:
        // With K held down, J and L step single frames instead of shuttling. K sets the flag below
        // and keyReleaseEvent clears it.
        if (isKKeyPressed)
            m_player->seek(position - 1);
        else
            m_player->rewind();
        break;
    case Qt::Key_K:
        m_player->pause();
        isKKeyPressed = true;
        break;
    case Qt::Key_L:
        // Tested before the K flag, so Meta+L means the track lock even while K is held. Without a
        // timeline it then does nothing, and does not start playback.
        if (meta) {
            if (timelineExists) {
                const int track = m_timelineDock->currentTrack();
                m_timelineDock->setTrackLock(track, !m_timelineDock->isTrackLocked(track));
            }
        } else if (isKKeyPressed) {
            m_player->seek(position + 1);
        } else {
            m_player->fastForward();
        }
        break;
    case Qt::Key_M:
        if (meta && timelineExists)
            m_timelineDock->toggleTrackMute(m_timelineDock->currentTrack());
        break;
    case Qt::Key_O:
        setOutToCurrent(shift);
        break;
    case Qt::Key_S:
        if (timelineExists)
            m_timelineDock->splitClip(-1, -1);
        break;
    case Qt::Key_U:
        // An exact comparison, unlike ctrl: Ctrl+Shift+U adds no track. Key_Y is tested the same
        // way.
        if (modifiers == Qt::ControlModifier) {
            showTimeline();
            m_timelineDock->addAudioTrack();
        }
        break;
    case Qt::Key_V:
        if (!onlyShift) {
            showTimeline();
            m_timelineDock->paste();
        }
        break;
    case Qt::Key_X:
        if (!onlyShift) {
            showTimeline();
            m_timelineDock->removeSelection(false);
        }
        break;
    case Qt::Key_Y:
        if (modifiers == Qt::ControlModifier) {
            showTimeline();
            m_timelineDock->addVideoTrack();
        }
        break;
    case Qt::Key_Z:
        // Any modifier rules this out, so Ctrl+Z arriving here lifts nothing.
        if (modifiers == Qt::NoModifier && timelineExists) {
            showTimeline();
            m_timelineDock->liftSelection();
        }
        break;
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
        if (timelineExists) {
            showTimeline();
            // Shift alone chooses the same removal as X; otherwise this is the lift that plain Z
            // performs.
            if (onlyShift)
                m_timelineDock->removeSelection(false);
            else
                m_timelineDock->liftSelection();
        }
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (timelineExists && !typingInField()) {
            const QList<int> selection = m_timelineDock->selection();
            if (!selection.isEmpty())
                m_timelineDock->seekInPoint(selection.first());
        }
        break;
    case Qt::Key_Home:
        m_player->seek(0);
        break;
    case Qt::Key_End:
        // Positions count from 0, so the last frame of a producer 250 frames long is 249. Without
        // a producer there is no length to ask for.
        if (engine->producer())
            m_player->seek(engine->producer()->get_length() - 1);
        break;
    case Qt::Key_Left:
        if (ctrl && timelineVisible)
            selectNeighbourClip(-1);
        else
            m_player->seek(position - 1);
        break;
    case Qt::Key_Right:
        if (ctrl && timelineVisible)
            selectNeighbourClip(1);
        else
            m_player->seek(position + 1);
        break;
    case Qt::Key_Up:
        if (timelineExists)
            selectNeighbourTrack(-1, ctrl);
        break;
    case Qt::Key_Down:
        if (timelineExists)
            selectNeighbourTrack(1, ctrl);
        break;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown: {
        // The factors multiply: one second plain, two with Shift, five with Ctrl, ten with both.
        // At 25 fps, Ctrl+Shift+PageDown moves 250 frames forward.
        const int direction = event->key() == Qt::Key_PageUp ? -1 : 1;
        int factor = 1;
        if (ctrl)
            factor *= 5;
        if (shift)
            factor *= 2;
        m_player->seek(position + direction * factor * framesPerSecond());
        break;
    }
    case Qt::Key_Escape:
        toggleSourceAndProject();
        break;
    case Qt::Key_F1:
        LOG_DEBUG() << "Current focusWidget:" << QApplication::focusWidget();
        LOG_DEBUG() << "Current focusObject:" << QApplication::focusObject();
        LOG_DEBUG() << "Current focusWindow:" << QApplication::focusWindow();
        break;
    case Qt::Key_F5:
        m_timelineDock->model().reload(false);
        break;
    default:
        // Keys without a meaning here stop at the window.
        break;
    }
}

void MainWindow::keyReleaseEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_K)
        isKKeyPressed = false;
    else
        QWidget::keyReleaseEvent(event);
}

// Returning true ends the event here, and false lets it reach its target. Drags over the video
// display are handed to the window's own handlers, so dropping a file on the picture works like
// dropping it on the window.
bool MainWindow::eventFilter(QObject* target, QEvent* event)
{
    if (!event)
        return false;
    const QObject* display = m_videoDisplay;
    switch (event->type()) {
    case QEvent::DragEnter:
        if (target == display) {
            dragEnterEvent(static_cast<QDragEnterEvent*>(event));
            return true;
        }
        return false;
    case QEvent::Drop:
        if (target == display) {
            dropEvent(static_cast<QDropEvent*>(event));
            return true;
        }
        return false;
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        // Only a focused QQuickWidget needs the delivery by hand below; with any other focus the
        // key takes Qt's usual way.
        auto quick = qobject_cast<QQuickWidget*>(QApplication::focusWidget());
        if (!quick)
            return false;
        // The focused QML item first; what it leaves travels up the widgets.
        event->accept();
        // sendEvent runs the item's handler before it returns, so isAccepted below already holds
        // its verdict. A key the item ignored starts again at the quick widget's parent and can
        // climb from there to keyPressEvent.
        if (QQuickItem* item = quick->quickWindow()->activeFocusItem())
            QCoreApplication::sendEvent(item, event);
        if (!event->isAccepted() && quick->parentWidget())
            QCoreApplication::sendEvent(quick->parentWidget(), event);
        // True whether or not anyone used the key, or Qt would deliver the same one a second time.
        return true;
    }
    case QEvent::NonClientAreaMouseButtonDblClick:
        // For these three docks the double click on a native title bar is swallowed, since a dock
        // widget's own answer to it is to switch between floating and docked.
        return target == m_encodeDock || target == m_jobsDock || target == m_propertiesDock;
    case QEvent::Expose:
        // The window draws its first picture as this event is handled; the
        // filter catalogue, which that picture does not show, loads after
        // it, a piece at a time.
        if (!m_catalogueStarted && target == windowHandle() && windowHandle()->isExposed()) {
            // Expose comes again whenever the window is uncovered or hidden, so the flag lets this
            // run once. The isExposed test leaves out the events that announce hiding.
            m_catalogueStarted = true;
            // A project named on the command line, read while the window was
            // built, comes first: the catalogue's pieces would take the GUI
            // thread from its opening and its first frame.
            m_catalogueHeld = true;
            if (ProjectPreload::isPending())
                m_catalogueHoldTimer.start();
            else
                releaseCatalogue();
        }
        // The window must still receive the event, as handling it is what draws the picture.
        return false;
    default:
        return false;
    }
}
