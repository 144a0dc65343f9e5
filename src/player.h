#ifndef PLAYER_H
#define PLAYER_H

#include <sharedframe.h>

#include <QIcon>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QWidget>

class QAction;
class QActionGroup;
class QFrame;
class QGraphicsOpacityEffect;
class QHBoxLayout;
class QLabel;
class QMenu;
class QPropertyAnimation;
class QPushButton;
class QScrollBar;
class QSlider;
class QTabBar;
class QTimer;
class QVBoxLayout;
class PlayerHost;
class ScrubBar;
class TimeSpinBox;
class TransportControllable;

namespace Mlt {
class Producer;
}

// Time text of a frame count at the producer's frame rate, in SMPTE
// notation (a semicolon before the frames at drop-frame rates);
// "00:00:00:000" for a null or invalid producer.
QString covertFramesToTimeFormat(Mlt::Producer* producer, int frames);

// The preview monitor: the engine's video display above a control bar with
// the time ruler, the position field, the duration, transport, zoom and
// volume buttons, and a status row for the window's messages.
//
// It never drives the engine itself: every transport request leaves as a
// signal that connectTransport() wires to the engine's transport, and the
// engine answers through the display's frameDisplayed, paused and playing
// signals.
class Player : public QWidget
{
    Q_OBJECT

public:
    enum TabIndex { SourceTab = 0, ProjectTab = 1 };
    Q_ENUM(TabIndex)

    explicit Player(QWidget* parent = nullptr);
    ~Player() override;

    // The window services the player calls (open a clip, seek the timeline,
    // take the player back after full screen). May be null.
    void setHost(PlayerHost* host);
    PlayerHost* host() const { return m_host; }

    void setupActions(QWidget* widget);
    void retranslateUi(QWidget* widget);

    void setIn(int position);
    void setOut(int position);
    QSize videoSize() const;
    void connectTransport(const TransportControllable* transport);
    void moveVideoToScreen(int screen = -1);
    void setPauseAfterOpen(bool pause);
    TabIndex tabIndex() const;
    void setVolume(int volume);
    void adjustScrollBars(float horizontal, float vertical);

    // Whether the step that settles the play state of a producer just
    // opened (a pause on its frame, or the start of playback) is pending.
    bool isSettlingAfterOpen() const;

    // How many milliseconds one second of a status message's timeout lasts;
    // 1000 unless changed (tests shorten it).
    void setStatusTimeUnit(int milliseconds);

    // Read access for the window and for tests.
    int position() const { return m_position; }
    // Frames the display has shown since the producer it plays was opened.
    int framesShown() const { return m_framesShown; }
    int duration() const { return m_duration; }
    bool isSeekable() const { return m_isSeekable; }
    ScrubBar* scrubBar() const { return m_scrubber; }
    TimeSpinBox* positionSpinner() const { return m_positionSpinner; }
    QLabel* durationLabel() const { return m_durationLabel; }
    QPushButton* statusButton() const { return m_statusButton; }
    QTabBar* tabBar() const { return m_tabBar; }
    QSlider* volumeSlider() const { return m_volumeSlider; }
    QPushButton* volumeButton() const { return m_volumeButton; }
    QScrollBar* horizontalScrollBar() const { return m_horizontalScroll; }
    QScrollBar* verticalScrollBar() const { return m_verticalScroll; }
    QWidget* videoArea() const { return m_videoWidget; }
    QMenu* zoomMenu() const { return m_zoomMenu; }
    float zoomToggleFactor() const { return m_zoomToggleFactor; }
    int monitorScreen() const { return m_monitorScreen; }

    // The dB level the volume message shows for a slider value.
    static float volumeLevel(int sliderValue);

    QAction* actionPlay = nullptr;
    QAction* actionPause = nullptr;
    QAction* actionSkipNext = nullptr;
    QAction* actionSkipPrevious = nullptr;
    QAction* actionRewind = nullptr;
    QAction* actionFastForward = nullptr;
    QAction* actionVolume = nullptr;

signals:
    // The display has shown the first frame of what the player opened last.
    void firstFrameShown();
    void endOfStream();
    void showStatusMessage(QString);
    void inChanged(int);
    void outChanged(int);
    void played(double speed);
    void paused();
    void stopped();
    void seeked(int position);
    void rewound();
    void fastForwarded();
    void previousSought(int currentPosition);
    void previousSought();
    void nextSought(int currentPosition);
    void nextSought();
    void profileChanged();
    void zoomChanged(float zoom);
    void tabIndexChanged(int index);
    void scrolledHorizontally(int x);
    void scrolledVertically(int y);
    void oneActionTrimIn(int);
    void oneActionTrimOut(int);

public slots:
    void play(double speed = 1.0);
    void pause();
    void stop();
    void togglePlayPaused();
    void seek(int position);
    void onProducerOpened(bool play = true);
    // Takes the producer the engine holds now, paused at its start: after
    // the project shown was closed, nothing of it stays on the display, the
    // position or the duration.
    void showFromStart();
    void postProducerOpened();
    void onMeltedUnitOpened();
    void onDurationChanged();
    void onShowFrame(int position, double fps, int in, int out, int length, bool isPlaying);
    void onFrameDisplayed(const SharedFrame& frame);
    void onVolumeChanged(int);
    void onCaptureStateChanged(bool);
    void rewind();
    void fastForward();
    void showPaused();
    void showPlaying();
    void switchToTab(Player::TabIndex index);
    void enableTab(Player::TabIndex index, bool enabled = true);
    void onTabBarClicked(int index);
    void setStatusLabel(const QString& text, int timeoutSeconds, QAction* action = nullptr);
    void toggleFullScreen();
    void onOneActionTrimIn(int in);
    void onOneActionTrimOut(int out);
    void seekPreFrame();
    void seekNextFrame();

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private slots:
    void onInChanged(int in);
    void onOutChanged(int out);
    void on_actionSkipNext_triggered();
    void on_actionSkipPrevious_triggered();
    void on_actionVolume_triggered();
    void onMuteButtonToggled(bool bChecked);
    void setZoom(float factor);
    void toggleZoom(bool checked);
    void onFadeOutFinished();
    void ZoomChanged(int index);
    void zoomPlayer(float fZoomFactor);
    void onFitButtonClicked();
    void onFullScreenButtonClicked();
    void onShowZoomMenu();
    void onZoomActionTriggered();
    void onShowVolumeSlider();
    void checkCroppedOfCurrentProducer();

private:
    enum PlayState { PlayShown, PauseShown, StopShown };

    void setupStatusRow();
    void setupVideoArea();
    void setupControlBar();
    void setupVolumeControl();
    void setupZoomMenu();
    void connectVideoWidget();
    void showPlayState(PlayState state);
    void showActionPlayAsPlay();
    void setDurationText();
    void resetSkipButtons();
    void setSkipButtonsForClip();
    void applyVolumeAndMute();
    void applyStoredZoom();
    void adjustScrollBar(QScrollBar* bar, float zoomed, int widgetSize, float fraction);
    int getPlayDuration() const;
    void setVolumeButtonMuted(bool muted);
    void disconnectStatusButton();

    PlayerHost* m_host = nullptr;

    int m_position = 0;
    int m_duration = 0;
    // Whether the source's first frame that could not be read was reported.
    bool m_unreadFrameReported = false;
    int m_framesShown = 0;
    bool m_isSeekable = false;
    int m_previousIn = -1;
    int m_previousOut = -1;
    double m_savedVolume = 0.0;
    float m_zoomToggleFactor = 1.0f;
    bool m_pauseAfterOpen = false;
    // The pending step after a producer opened: play, or pause on its frame.
    QTimer* m_afterOpenTimer = nullptr;
    bool m_afterOpenPlays = false;
    int m_monitorScreen = -1;
    int m_playingState = -1;
    const TransportControllable* m_currentTransport = nullptr;
    QIcon m_playIcon;
    QIcon m_pauseIcon;
    int m_statusTimeUnit = 1000;

    // Where the player was before its own full screen, for returning
    // without a host.
    QWidget* m_parentBeforeFullScreen = nullptr;

    QVBoxLayout* m_layout = nullptr;
    QWidget* m_videoWidget = nullptr;
    QPointer<QWidget> m_videoDisplay;
    bool m_displayIsEngines = false;
    QScrollBar* m_horizontalScroll = nullptr;
    QScrollBar* m_verticalScroll = nullptr;
    QWidget* m_controlBar = nullptr;
    ScrubBar* m_scrubber = nullptr;
    QLabel* m_durationLabel = nullptr;
    TimeSpinBox* m_positionSpinner = nullptr;
    QPushButton* m_skipPreviousButton = nullptr;
    QPushButton* m_preFrameButton = nullptr;
    QPushButton* m_playButton = nullptr;
    QPushButton* m_nextFrameButton = nullptr;
    QPushButton* m_skipNextButton = nullptr;
    QPushButton* m_fitButton = nullptr;
    QPushButton* m_fullScreenButton = nullptr;
    QPushButton* m_zoomButton = nullptr;
    QPushButton* m_volumeButton = nullptr;
    QFrame* m_volumePopup = nullptr;
    QSlider* m_volumeSlider = nullptr;
    QMenu* m_zoomMenu = nullptr;
    QActionGroup* m_zoomGroup = nullptr;

    QWidget* m_statusRow = nullptr;
    QTabBar* m_tabBar = nullptr;
    QPushButton* m_statusButton = nullptr;
    QGraphicsOpacityEffect* m_statusEffect = nullptr;
    QPropertyAnimation* m_fadeIn = nullptr;
    QPropertyAnimation* m_fadeOut = nullptr;
    QTimer* m_statusTimer = nullptr;
};

#endif // PLAYER_H
