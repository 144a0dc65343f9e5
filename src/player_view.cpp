/*
 * Runs the controls around the picture: the source and project tabs, volume, zoom, full screen and
 * the status text. Volume changes from the slider go to the engine and the settings together. A
 * zoom factor is announced by signal, stored in the settings and turned into scroll bar ranges,
 * and the bars' valueChanged carries the picture offset; a factor of 0 stands for fitting the
 * picture to the display. The player and its video widget can each become a window of their own
 * and be put back later. Requests to the surrounding window go through m_host, which may be null.
 */
#include "player.h"
#include "player_p.h"

#include "playerhost.h"
#include "widgets/scrubbar.h"

#include <mltcontroller.h>
#include <tamselsettings.h>

#include <QAction>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSlider>
#include <QTabBar>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

using namespace PlayerPrivate;

namespace {

// Shows a widget that is its own window full screen on the given screen.
void showOnScreen(QWidget* widget, QScreen* screen)
{
    if (screen) {
        // winId() forces the native window into being; before that windowHandle() can be null and
        // the screen could not be set.
        widget->winId();
        if (QWindow* window = widget->windowHandle())
            window->setScreen(screen);
        widget->move(screen->geometry().topLeft());
    }
    widget->showFullScreen();
}

} // namespace

// Tabs ---------------------------------------------------------------------

Player::TabIndex Player::tabIndex() const
{
    // The cast relies on the tabs being added in the order of the TabIndex values.
    return TabIndex(m_tabBar->currentIndex());
}

void Player::switchToTab(TabIndex index)
{
    m_tabBar->setCurrentIndex(index);
    emit tabIndexChanged(index);
}

void Player::enableTab(TabIndex index, bool enabled)
{
    m_tabBar->setTabEnabled(index, enabled);
}

void Player::onTabBarClicked(int index)
{
    Mlt::Controller* controller = engine();
    if (index == ProjectTab) {
        if (!m_host)
            return;
        // A timeline takes precedence over the playlist. The seek goes to the position the
        // producer already holds, so its playhead stays put.
        if (Mlt::Producer* timeline = m_host->multitrack()) {
            if (!controller->isMultitrack())
                m_host->seekTimeline(timeline->position());
        } else if (!controller->isPlaylist()) {
            if (Mlt::Playlist* playlist = m_host->playlist())
                m_host->seekPlaylist(playlist->position());
        }
    } else if (index == SourceTab) {
        Mlt::Producer* saved = controller->savedProducer();
        Mlt::Producer* current = controller->producer();
        // The wrappers may be different objects around one clip, so the underlying MLT producers
        // are compared.
        if (m_host && saved && saved->is_valid() && current
            && saved->get_producer() != current->get_producer()) {
            // Set before open(), so the flag is in place however soon the clip opens. The host
            // takes ownership, hence a new wrapper around the same MLT producer; the controller
            // keeps its own.
            m_pauseAfterOpen = true;
            m_host->open(new Mlt::Producer(*saved));
        }
    }
}

void Player::setPauseAfterOpen(bool pause)
{
    m_pauseAfterOpen = pause;
}

QSize Player::videoSize() const
{
    // Without a display this is an invalid QSize, -1 by -1, not 0 by 0.
    return m_videoDisplay ? m_videoDisplay->size() : QSize();
}

// Volume ---------------------------------------------------------------------

float Player::volumeLevel(int sliderValue)
{
    const float v = float(sliderValue / kUnityVolume);
    float db;
    // Straight pieces that meet at their ends: -70 dB at 0, -60 at 0.025, -50 at 0.075, -40 at
    // 0.15, -30 at 0.3, -20 at 0.5 and 0 at 1. For example, 0.4 gives 0.1 / 0.02 - 30 = -25 dB.
    // Changing one divisor or offset without its neighbours makes the readout jump.
    if (v < 0.025f)
        db = v / 0.0025f - 70.0f;
    else if (v < 0.075f)
        db = (v - 0.025f) / 0.005f - 60.0f;
    else if (v < 0.15f)
        db = (v - 0.075f) / 0.0075f - 50.0f;
    else if (v < 0.3f)
        db = (v - 0.15f) / 0.015f - 40.0f;
    else if (v < 0.5f)
        db = (v - 0.3f) / 0.02f - 30.0f;
    else
        db = (v - 0.5f) / 0.025f - 20.0f;
    // Float rounding can leave a tiny residue at unity, which the 'g' format would print with an
    // exponent.
    if (db > -0.001f && db < 0.001f)
        db = 0.0f;
    return db;
}

void Player::onVolumeChanged(int value)
{
    engine()->setVolume(value / kUnityVolume, true);
    emit showStatusMessage(tr("%L1 dB").arg(double(volumeLevel(value)), 0, 'g'));
    TamselSettings& settings = TamselSettings::singleton();
    settings.setPlayerVolume(value);
    // Cleared before the test below, because onMuteButtonToggled(true) sets it again when the
    // slider reaches 0.
    settings.setPlayerMuted(false);
    if (value == 0) {
        onMuteButtonToggled(true);
        m_volumeButton->setChecked(true);
    } else if (m_volumeButton->isChecked()) {
        setVolumeButtonMuted(false);
    }
}

void Player::onMuteButtonToggled(bool bChecked)
{
    Mlt::Controller* controller = engine();
    if (bChecked) {
        m_savedVolume = controller->volume();
        controller->setVolume(0.0, true);
        // Blocked so that slots on the slider's signals do not take this for a volume the user
        // chose; the stored volume stays as it was and just the muted flag changes.
        QSignalBlocker blocker(m_volumeSlider);
        m_volumeSlider->setValue(0);
        setVolumeButtonMuted(true);
    } else {
        controller->setVolume(m_savedVolume, true);
        QSignalBlocker blocker(m_volumeSlider);
        m_volumeSlider->setValue(qRound(m_savedVolume * kUnityVolume));
        setVolumeButtonMuted(false);
    }
    TamselSettings::singleton().setPlayerMuted(bChecked);
}

void Player::onShowVolumeSlider()
{
    m_volumeButton->setChecked(true);
    m_volumePopup->show();
    // Placed after show(), when the popup has its laid out size. Its bottom edge meets the
    // button's top and it is centred less 3 pixels: a 30 wide button and a 50 wide popup give x =
    // 15 - 25 - 3 = -13.
    m_volumePopup->move(m_volumeButton->mapToGlobal(
        QPoint(m_volumeButton->width() / 2 - m_volumePopup->width() / 2 - 3,
               -m_volumePopup->height())));
}

void Player::setVolume(int volume)
{
    // Takes slider units but leaves the slider, the settings and the status text alone, unlike
    // onVolumeChanged.
    engine()->setVolume(volume / kUnityVolume, true);
}

// Zoom -------------------------------------------------------------------

void Player::setZoom(float factor)
{
    emit zoomChanged(factor);
    TamselSettings::singleton().setPlayerZoom(factor);
    if (factor != 0.0f) {
        // Stored before the call below, which multiplies the profile size by this member and not
        // by an argument.
        m_zoomToggleFactor = factor;
        adjustScrollBars(0.5f, 0.5f);
    } else {
        m_horizontalScroll->hide();
        m_verticalScroll->hide();
    }
}

void Player::onFitButtonClicked()
{
    // Goes round setZoom, as does the rest of this method, and leaves m_zoomToggleFactor intact,
    // so toggleZoom(true) can return to the last factor.
    emit zoomChanged(0.0f);
    TamselSettings::singleton().setPlayerZoom(0.0f);
    m_horizontalScroll->hide();
    m_verticalScroll->hide();
}

void Player::toggleZoom(bool checked)
{
    if (checked) {
        setZoom(m_zoomToggleFactor);
    } else {
        m_zoomToggleFactor = 0.0f;
        setZoom(0.0f);
    }
}

void Player::zoomPlayer(float fZoomFactor)
{
    setZoom(fZoomFactor);
}

void Player::ZoomChanged(int index)
{
    setZoom(index >= 0 && index < kZoomCount ? kZoomTable[index] : 0.0f);
}

void Player::onShowZoomMenu()
{
    m_zoomMenu->show();
    m_zoomMenu->exec(m_zoomButton->mapToGlobal(
        QPoint(m_zoomButton->width() / 2 - m_zoomMenu->width() / 2, m_zoomButton->height())));
}

void Player::onZoomActionTriggered()
{
    QObject* action = sender();
    if (!action)
        return;
    // The table index is the part of the object name after the first underscore, so a name ending
    // in "_3" with no other underscore picks entry 3. A missing or non-numeric part counts as 0.
    const QStringList pieces = action->objectName().split(QLatin1Char('_'));
    const int index = pieces.size() > 1 ? pieces.at(1).toInt() : 0;
    setZoom(index >= 0 && index < kZoomCount ? kZoomTable[index] : 0.0f);
}

void Player::adjustScrollBar(QScrollBar* bar, float zoomed, int widgetSize, float fraction)
{
    const int zoomedSize = int(zoomed);
    // With a 3840 pixel picture on a 1280 pixel display the maximum is 2560, and a fraction of 0.5
    // scrolls to 1280. A 960 pixel picture instead sends (960 - 1280) * 0.5 = -160, a negative
    // offset that the bar itself never holds.
    if (zoomedSize > widgetSize) {
        bar->setPageStep(widgetSize);
        bar->setMaximum(zoomedSize - widgetSize);
        bar->setValue(qRound(bar->maximum() * fraction));
        // The display gets the offset even when the value did not change.
        emit bar->valueChanged(bar->value());
        bar->show();
    } else {
        // A picture smaller than the display is centred.
        emit bar->valueChanged(qRound((zoomedSize - widgetSize) * 0.5));
        bar->hide();
    }
}

void Player::adjustScrollBars(float horizontal, float vertical)
{
    Mlt::Profile& profile = engine()->profile();
    const QSize size = m_videoDisplay ? m_videoDisplay->size() : QSize();
    adjustScrollBar(m_horizontalScroll, profile.width() * m_zoomToggleFactor, size.width(),
                    horizontal);
    adjustScrollBar(m_verticalScroll, profile.height() * m_zoomToggleFactor, size.height(),
                    vertical);
}

void Player::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    engine()->onWindowResize();
    // The fractions must be read before adjustScrollBars replaces the maxima. A bar at 640 of 2560
    // gives 0.25; if the maximum then becomes 2240, the value becomes 560. A maximum of 0 would
    // divide by zero, so it counts as the centre.
    if (TamselSettings::singleton().playerZoom() > 0.0f) {
        // Keep the picture where the scroll bars had it.
        const float horizontal = m_horizontalScroll->maximum() > 0
            ? float(m_horizontalScroll->value()) / m_horizontalScroll->maximum()
            : 0.5f;
        const float vertical = m_verticalScroll->maximum() > 0
            ? float(m_verticalScroll->value()) / m_verticalScroll->maximum()
            : 0.5f;
        adjustScrollBars(horizontal, vertical);
    } else {
        m_horizontalScroll->hide();
        m_verticalScroll->hide();
    }
}

// Full screen -------------------------------------------------------------

void Player::toggleFullScreen()
{
    if (isFullScreen()) {
        showNormal();
        if (m_host) {
            m_host->addPlayer();
        } else {
            // setParent() hides the widget, so show() has to follow.
            setParent(m_parentBeforeFullScreen);
            show();
        }
        m_parentBeforeFullScreen = nullptr;
        return;
    }
    m_parentBeforeFullScreen = parentWidget();
    // Read before setParent(), which makes the player a new window that may sit on another screen.
    QScreen* target = screen();
    // Out of the window and onto the screen the player is on.
    setParent(nullptr, Qt::Window);
    showOnScreen(this, target);
    setFocus();
}

void Player::onFullScreenButtonClicked()
{
    toggleFullScreen();
}

void Player::mouseDoubleClickEvent(QMouseEvent* event)
{
    Q_UNUSED(event)
    toggleFullScreen();
}

void Player::keyPressEvent(QKeyEvent* event)
{
    // Escape is accepted even outside full screen, so it does not travel on to the parent widgets.
    if (event->key() == Qt::Key_Escape) {
        if (isFullScreen())
            toggleFullScreen();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

// A value of -2 puts the video back into the player, -1 picks the first screen other than the
// player's, and 0 or more is a screen index. After a move m_monitorScreen holds the resolved
// index, not -1.
void Player::moveVideoToScreen(int screen)
{
    if (screen == m_monitorScreen)
        return;
    if (screen == -2) {
        if (m_videoWidget->isFullScreen()) {
            m_videoWidget->showNormal();
            m_videoWidget->setParent(this);
            m_layout->insertWidget(0, m_videoWidget, 10);
            m_videoWidget->show();
            m_monitorScreen = -2;
        }
        return;
    }
    const QList<QScreen*> screens = QGuiApplication::screens();
    if (screens.size() < 2) {
        m_monitorScreen = screen;
        return;
    }
    if (screen == -1) {
        const int own = screens.indexOf(this->screen());
        for (int i = 0; i < screens.size(); ++i) {
            if (i != own) {
                screen = i;
                break;
            }
        }
    }
    // An index with no screen behind it leaves both the video and m_monitorScreen unchanged.
    if (screen < 0 || screen >= screens.size())
        return;
    m_videoWidget->setParent(nullptr, Qt::Window);
    showOnScreen(m_videoWidget, screens.at(screen));
    m_monitorScreen = screen;
}

// Status messages ---------------------------------------------------------

void Player::disconnectStatusButton()
{
    // The null receiver and slot act as wildcards, so all connections of clicked go at once.
    disconnect(m_statusButton, &QPushButton::clicked, nullptr, nullptr);
}

void Player::setStatusLabel(const QString& text, int timeoutSeconds, QAction* action)
{
    // The text is shortened to the scrubber's width less the tabs and 30 pixels; the tooltip keeps
    // it whole. Without a positive width, as before layout, it is not shortened.
    const int available = m_scrubber->width() - m_tabBar->width() - 30;
    const QString shown = available > 0
        ? m_statusButton->fontMetrics().elidedText(text, Qt::ElideRight, available)
        : text;
    m_statusButton->setText(QStringLiteral("  %1  ").arg(shown));
    m_statusButton->setToolTip(text);

    if (action)
        connect(m_statusButton, &QPushButton::clicked, action, &QAction::triggered);
    else
        disconnectStatusButton();

    m_fadeOut->stop();
    if (!text.isEmpty()) {
        m_fadeOut->setStartValue(1.0);
        // A message that arrives while another fades in or its timer runs replaces the text and
        // shares the remaining time.
        if (m_fadeIn->state() != QAbstractAnimation::Running && !m_statusTimer->isActive()) {
            m_fadeIn->start();
            m_statusTimer->start(qMax(0, timeoutSeconds) * m_statusTimeUnit);
        }
    } else {
        m_statusTimer->stop();
        m_fadeIn->stop();
        // Starting from 0 keeps the cleared text from flashing, while the animation still runs to
        // its finished signal.
        m_fadeOut->setStartValue(0.0);
        m_fadeOut->start();
    }
}

void Player::onFadeOutFinished()
{
    // Once the text has faded, a click must no longer trigger its action.
    disconnectStatusButton();
    m_statusButton->setToolTip(QString());
}
