#include "player.h"
#include "player_p.h"

#include "widgets/scrubbar.h"
#include "widgets/timespinbox.h"

#include <mltcontroller.h>
#include <tamselsettings.h>
#include <transportcontrollable.h>

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTimer>

#include <cmath>

using namespace PlayerPrivate;

// Transport --------------------------------------------------------------

void Player::connectTransport(const TransportControllable* transport)
{
    if (transport == m_currentTransport)
        return;
    if (m_currentTransport)
        disconnect(this, nullptr, m_currentTransport, nullptr);
    m_currentTransport = transport;
    if (!transport)
        return;
    connect(this, &Player::played, transport, &TransportControllable::play);
    connect(this, &Player::paused, transport, &TransportControllable::pause);
    connect(this, &Player::stopped, transport, &TransportControllable::stop);
    connect(this, &Player::seeked, transport, &TransportControllable::seek);
    connect(this, &Player::rewound, transport, &TransportControllable::rewind);
    connect(this, &Player::fastForwarded, transport, &TransportControllable::fastForward);
    connect(this, QOverload<int>::of(&Player::previousSought), transport,
            &TransportControllable::previous);
    connect(this, QOverload<int>::of(&Player::nextSought), transport,
            &TransportControllable::next);
    connect(this, &Player::inChanged, transport, &TransportControllable::setIn);
    connect(this, &Player::outChanged, transport, &TransportControllable::setOut);
}

int Player::getPlayDuration() const
{
    Mlt::Producer* producer = engine()->producer();
    if (!producer || !producer->is_valid())
        return 0;
    return qMax(0, producer->get_length());
}

void Player::setDurationText()
{
    // A live source (a capture) has no end: its length is only the
    // engine's largest number of frames, which reads as thousands of hours.
    Mlt::Producer* producer = engine()->producer();
    const bool live = producer && producer->is_valid() && !m_isSeekable;
    m_durationLabel->setText(kDurationMarkup.arg(
        live ? QStringLiteral("--:--:--:--") : covertFramesToTimeFormat(producer, m_duration)));
}

void Player::resetSkipButtons()
{
    m_skipPreviousButton->setText(QString());
    m_skipPreviousButton->setToolTip(tr("Skip Previous"));
    m_skipPreviousButton->setStyleSheet(buttonStyle(QStringLiteral("media-seek-backward")));
    m_skipNextButton->setText(QString());
    m_skipNextButton->setToolTip(tr("Skip Next"));
    m_skipNextButton->setStyleSheet(buttonStyle(QStringLiteral("media-seek-forward")));
}

void Player::setSkipButtonsForClip()
{
    m_skipPreviousButton->setText(QStringLiteral("["));
    m_skipPreviousButton->setToolTip(tr("Set In"));
    m_skipPreviousButton->setStyleSheet(QStringLiteral("QPushButton{font:14px;}"));
    m_skipNextButton->setText(QStringLiteral("]"));
    m_skipNextButton->setToolTip(tr("Set Out"));
    m_skipNextButton->setStyleSheet(QStringLiteral("QPushButton{font:14px;}"));
}

void Player::applyVolumeAndMute()
{
    engine()->setVolume(m_volumeSlider->value() / kUnityVolume, true);
    m_savedVolume = engine()->volume();
    onMuteButtonToggled(TamselSettings::singleton().playerMuted());
}

void Player::applyStoredZoom()
{
    if (TamselSettings::singleton().playerZoom() > 0.0f) {
        setZoom(m_zoomToggleFactor);
    } else {
        m_zoomToggleFactor = 0.0f;
        setZoom(0.0f);
    }
}

void Player::onProducerOpened(bool play)
{
    Mlt::Controller* controller = engine();
    Mlt::Producer* producer = controller->producer();
    m_duration = getPlayDuration();
    m_isSeekable = controller->isSeekable();
    m_unreadFrameReported = false;
    m_framesShown = 0;
    const bool valid = producer && producer->is_valid();
    if (valid)
        producer->set("ignore_points", 1);
    m_scrubber->setScale(m_duration);
    resetSkipButtons();

    setDurationText();
    if (m_isSeekable) {
        const bool clip = valid && controller->isClip();
        m_previousIn = clip ? producer->get_in() : -1;
        m_scrubber->setEnabled(true);
        m_scrubber->setInPoint(m_previousIn);
        m_previousOut = clip ? producer->get_out() : -1;
        m_scrubber->setOutPoint(m_previousOut);
        checkCroppedOfCurrentProducer();
        if (clip)
            setSkipButtonsForClip();
    } else {
        m_scrubber->setEnabled(false);
        m_scrubber->setScale(m_duration);
    }
    m_positionSpinner->setEnabled(m_isSeekable);
    // The field's text is a time code of the new producer, even when the
    // frame number is the one shown before.
    m_positionSpinner->refreshText();

    applyVolumeAndMute();
    applyStoredZoom();

    actionPlay->setEnabled(true);
    actionSkipPrevious->setEnabled(m_isSeekable);
    actionSkipNext->setEnabled(m_isSeekable);
    actionRewind->setEnabled(m_isSeekable);
    actionFastForward->setEnabled(m_isSeekable);

    connectTransport(controller->transportControl());

    if (!play)
        return;
    // A step pending for the producer opened before is not this one's.
    m_afterOpenTimer->stop();
    if (m_pauseAfterOpen) {
        m_pauseAfterOpen = false;
        m_afterOpenPlays = false;
        // The seek that shows the first frame starts the stopped engine
        // itself: nothing to wait for but the end of the open in progress
        // (a project's timeline is still being laid out), so that the
        // picture comes as soon as the window is free.
        m_afterOpenTimer->start(0);
    } else if (controller->consumer() && controller->consumer()->is_stopped()) {
        this->play(1.0);
    } else {
        seek(0);
        m_afterOpenPlays = true;
        m_afterOpenTimer->start(kAfterOpenMilliseconds);
    }
}

void Player::showFromStart()
{
    onProducerOpened(false);
    m_afterOpenTimer->stop();
    m_position = 0;
    {
        QSignalBlocker blocker(m_positionSpinner);
        m_positionSpinner->setValue(0);
    }
    m_scrubber->onSeek(0);
    showPaused();
    // Frame 0 even of a timeline without frames: the display shows the
    // empty timeline's picture instead of the closed project's last one.
    emit seeked(0);
}

void Player::postProducerOpened()
{
    if (hasValidProducer())
        seek(engine()->producer()->position());
}

void Player::onMeltedUnitOpened()
{
    m_playingState = -1;
    m_duration = getPlayDuration();
    m_isSeekable = true;
    Mlt::Producer* producer = engine()->producer();
    const bool valid = producer && producer->is_valid();
    if (valid)
        producer->set("ignore_points", 1);
    m_scrubber->setScale(m_duration);
    setDurationText();
    m_previousIn = valid ? producer->get_in() : -1;
    m_scrubber->setEnabled(true);
    m_scrubber->setInPoint(m_previousIn);
    m_previousOut = valid ? producer->get_out() : -1;
    m_scrubber->setOutPoint(m_previousOut);
    m_positionSpinner->setEnabled(true);
    m_positionSpinner->refreshText();
    applyVolumeAndMute();
    actionPlay->setEnabled(true);
    actionSkipPrevious->setEnabled(m_isSeekable);
    actionSkipNext->setEnabled(m_isSeekable);
    actionRewind->setEnabled(m_isSeekable);
    actionFastForward->setEnabled(m_isSeekable);
    m_scrubber->setInPoint(-1);
    m_scrubber->setOutPoint(-1);
    setFocus();
}

void Player::onDurationChanged()
{
    m_duration = getPlayDuration();
    m_isSeekable = engine()->isSeekable();
    m_scrubber->setScale(m_duration);
    setDurationText();
    // Without a producer there is nothing to show again.
    if (!hasValidProducer())
        return;
    if (std::fabs(engine()->producer()->get_speed()) <= 1e-12)
        seek(m_position);
    else if (m_position >= m_duration)
        seek(m_duration - 1);
}

void Player::onShowFrame(int position, double fps, int in, int out, int length, bool isPlaying)
{
    Q_UNUSED(fps)
    m_duration = qMax(0, length);
    Mlt::Producer* producer = engine()->producer();
    if (producer && producer->is_valid()) {
        producer->set("length", length);
        setDurationText();
    }
    m_scrubber->setScale(m_duration);
    if (position < m_duration) {
        m_position = position;
        QSignalBlocker blocker(m_positionSpinner);
        m_positionSpinner->setValue(position);
        m_scrubber->onSeek(position);
    }
    if (m_playingState == -1 || m_playingState != int(isPlaying)) {
        m_playingState = int(isPlaying);
        if (isPlaying) {
            actionPlay->setIcon(m_pauseIcon);
            actionPlay->setText(tr("Pause"));
            actionPlay->setToolTip(tr("Pause playback (K)"));
        } else {
            showActionPlayAsPlay();
        }
    }
    m_previousIn = in;
    m_previousOut = out;
    QSignalBlocker blocker(m_scrubber);
    setIn(in);
    setOut(out);
}

void Player::onFrameDisplayed(const SharedFrame& frame)
{
    const int position = frame.get_position();
    if (++m_framesShown == 1)
        emit firstFrameShown();
    // MLT's media producer shows the last picture it decoded in place of a
    // frame it cannot decode, and marks the frame: a file cut short would
    // otherwise seem to freeze for no reason. Said once per source.
    if (!m_unreadFrameReported && frame.property_exists("avformat.conceal_error")) {
        m_unreadFrameReported = true;
        emit showStatusMessage(tr("Frame %1 could not be read and the last picture read is shown "
                                  "in its place: the file may be cut short or damaged.")
                                   .arg(position));
    }
    if (position < m_duration) {
        m_position = position;
        QSignalBlocker blocker(m_positionSpinner);
        m_positionSpinner->setValue(position);
        m_scrubber->onSeek(position);
    }
    // The last frame ends the stream. The engine may report frames past the
    // end, and reports are thinned while playing, so the last frame itself
    // may never be reported: field, ruler and position all go to it, and
    // agree on where playback stopped.
    if (m_duration > 0 && position >= m_duration - 1) {
        const int last = m_duration - 1;
        m_position = last;
        QSignalBlocker blocker(m_positionSpinner);
        m_positionSpinner->setValue(last);
        m_scrubber->onSeek(last);
        emit endOfStream();
    }
}

void Player::showPlayState(PlayState state)
{
    switch (state) {
    case PlayShown:
        m_playButton->setStyleSheet(buttonStyle(QStringLiteral("media-playback-start"), false));
        m_playButton->setToolTip(tr("Start playback (L)"));
        showActionPlayAsPlay();
        break;
    case PauseShown:
        m_playButton->setStyleSheet(buttonStyle(QStringLiteral("media-playback-pause"), false));
        m_playButton->setToolTip(tr("Pause playback (K)"));
        actionPlay->setIcon(m_pauseIcon);
        actionPlay->setText(tr("Pause"));
        actionPlay->setToolTip(tr("Pause playback (K)"));
        break;
    case StopShown:
        m_playButton->setStyleSheet(buttonStyle(QStringLiteral("media-playback-stop"), false));
        m_playButton->setToolTip(tr("Stop playback (K)"));
        actionPlay->setIcon(QIcon(iconPath(QStringLiteral("media-playback-stop"))));
        actionPlay->setText(tr("Stop"));
        actionPlay->setToolTip(tr("Stop playback (K)"));
        break;
    }
}

void Player::showActionPlayAsPlay()
{
    actionPlay->setIcon(m_playIcon);
    actionPlay->setText(tr("Play"));
    actionPlay->setToolTip(tr("Start playback (L)"));
}

bool Player::isSettlingAfterOpen() const
{
    return m_afterOpenTimer->isActive();
}

void Player::play(double speed)
{
    m_afterOpenTimer->stop();
    emit played(speed);
    // A live source cannot pause, only stop.
    showPlayState(m_isSeekable ? PauseShown : StopShown);
}

void Player::pause()
{
    m_afterOpenTimer->stop();
    emit paused();
    showPaused();
}

void Player::stop()
{
    m_afterOpenTimer->stop();
    emit stopped();
    showPlayState(PlayShown);
}

void Player::togglePlayPaused()
{
    if (actionPlay->icon().cacheKey() == m_playIcon.cacheKey()) {
        play(1.0);
    } else if (m_isSeekable) {
        m_afterOpenTimer->stop();
        emit paused();
        showPaused();
    } else {
        stop();
    }
}

void Player::seek(int position)
{
    // A producer without frames has no frame to go to.
    if (position >= 0 && m_isSeekable && m_duration > 0)
        emit seeked(qMin(position, m_duration - 1));
    showActionPlayAsPlay();
}

void Player::rewind()
{
    if (m_isSeekable)
        emit rewound();
}

void Player::fastForward()
{
    if (m_isSeekable)
        emit fastForwarded();
    else
        play(1.0);
}

void Player::showPaused()
{
    showPlayState(PlayShown);
}

void Player::showPlaying()
{
    showPlayState(PauseShown);
}

void Player::seekPreFrame()
{
    m_positionSpinner->setValue(m_positionSpinner->value() - 1);
}

void Player::seekNextFrame()
{
    m_positionSpinner->setValue(m_positionSpinner->value() + 1);
}

void Player::onCaptureStateChanged(bool active)
{
    actionPlay->setEnabled(!active);
}

// In and out points -------------------------------------------------------

void Player::setIn(int position)
{
    m_scrubber->setInPoint(position);
    if (position >= 0 && position > m_previousOut)
        setOut(m_duration - 1);
}

void Player::setOut(int position)
{
    m_scrubber->setOutPoint(position);
    if (position >= 0 && position < m_previousIn)
        setIn(0);
}

void Player::onInChanged(int in)
{
    if (in != m_previousIn)
        emit inChanged(in);
    m_previousIn = in;
}

void Player::onOutChanged(int out)
{
    if (out != m_previousOut)
        emit outChanged(out);
    m_previousOut = out;
}

void Player::onOneActionTrimIn(int in)
{
    emit oneActionTrimIn(in);
}

void Player::onOneActionTrimOut(int out)
{
    emit oneActionTrimOut(out);
}

void Player::checkCroppedOfCurrentProducer()
{
    Mlt::Producer* producer = engine()->producer();
    // Stills and colours have neither audio nor video streams and no cut
    // to show. Only the marks go: the bar reports its points as the user's
    // edits, and passed on, -1 would wipe the clip's own points (a still's
    // duration from the settings) and make it the producer's whole length.
    if (!producer || !producer->is_valid()
        || (producer->get_int("audio_index") | producer->get_int("video_index")) == 0) {
        QSignalBlocker blocker(m_scrubber);
        m_scrubber->setInPoint(-1);
        m_scrubber->setOutPoint(-1);
    }
}

void Player::on_actionSkipPrevious_triggered()
{
    if (hasValidProducer() && engine()->isClip()) {
        setIn(m_position);
        emit oneActionTrimIn(m_position);
        return;
    }
    emit showStatusMessage(actionSkipPrevious->toolTip());
    emit previousSought(m_position);
    emit previousSought();
}

void Player::on_actionSkipNext_triggered()
{
    if (hasValidProducer() && engine()->isClip()) {
        setOut(m_position);
        emit oneActionTrimOut(m_position);
        return;
    }
    emit showStatusMessage(actionSkipNext->toolTip());
    emit nextSought(m_position);
    emit nextSought();
}

void Player::on_actionVolume_triggered() {}
