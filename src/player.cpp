#include "player.h"
#include "player_p.h"

#include "playerhost.h"
#include "widgets/scrubbar.h"
#include "widgets/timespinbox.h"

#include <mltcontroller.h>
#include <tamselsettings.h>
#include <transportcontrollable.h>
#include <util.h>

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QFrame>
#include <QGraphicsOpacityEffect>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSlider>
#include <QSpacerItem>
#include <QTabBar>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

#include <cmath>

using namespace PlayerPrivate;

// Resources of a static library are registered by hand, outside any
// namespace.
static void initPlayerResources()
{
    Q_INIT_RESOURCE(player);
}

namespace {

const int kFadeMilliseconds = 350;

QPushButton* makeButton(QWidget* parent, const QString& toolTip, const QString& image,
                        bool withPressed = true)
{
    auto* button = new QPushButton(parent);
    button->setFlat(true);
    button->setContentsMargins(0, 0, 0, 0);
    button->setFixedSize(21, 22);
    button->setToolTip(toolTip);
    button->setFocusPolicy(Qt::NoFocus);
    button->setStyleSheet(buttonStyle(image, withPressed));
    return button;
}

const char* const kScrollBarStyle =
    "QScrollBar{background:black;border:3px solid black;}"
    "QScrollBar:vertical{width:14px;}"
    "QScrollBar:horizontal{height:14px;}"
    "QScrollBar::handle{background:#787878;border-radius:4px;}"
    "QScrollBar::add-page,QScrollBar::sub-page{background:transparent;}"
    "QScrollBar::add-line,QScrollBar::sub-line{width:0px;height:0px;}";

const char* const kVolumeSliderStyle =
    "QSlider::add-page:vertical{background:rgb(13,81,73);border-radius:4px;}"
    "QSlider::groove:vertical{background:rgb(49,53,56);width:8px;border-radius:4px;}"
    "QSlider::handle:vertical{background:rgb(126,126,126);height:5px;margin:0 -2px;"
    "border-radius:2px;}"
    "QToolTip{background-color:rgb(255,255,210);}";

} // namespace

QString covertFramesToTimeFormat(Mlt::Producer* producer, int frames)
{
    if (!producer || !producer->is_valid())
        return QStringLiteral("00:00:00:000");
    return QString::fromLatin1(producer->frames_to_time(frames, mlt_time_smpte_df));
}

Player::Player(QWidget* parent)
    : QWidget(parent)
{
    initPlayerResources();
    TamselSettings& settings = TamselSettings::singleton();
    const float storedZoom = settings.playerZoom();
    m_zoomToggleFactor = storedZoom != 0.0f ? storedZoom : 1.0f;

    setStyleSheet(QStringLiteral("QWidget{background-color:rgb(26,30,34);}"));
    setObjectName(QStringLiteral("Player"));
    setFocusPolicy(Qt::StrongFocus);
    engine();
    setupActions(this);
    m_playIcon = actionPlay->icon();
    m_pauseIcon = actionPause->icon();

    // One pending step for the producer opened last: a newer producer, or a
    // person's own play, pause or stop, cancels it, so that it never undoes
    // what the person did or acts on a producer it was not meant for.
    m_afterOpenTimer = new QTimer(this);
    m_afterOpenTimer->setSingleShot(true);
    connect(m_afterOpenTimer, &QTimer::timeout, this, [this] {
        if (m_afterOpenPlays)
            play(1.0);
        else
            postProducerOpened();
    });

    setupStatusRow();
    setupVideoArea();
    setupControlBar();
    setupZoomMenu();

    // Every run starts at fit; the last run's factor survives only as the
    // factor the zoom returns to.
    emit zoomChanged(0.0f);
    settings.setPlayerZoom(0.0f);
    m_horizontalScroll->hide();
    m_verticalScroll->hide();

    setupVolumeControl();

    m_layout = new QVBoxLayout(this);
    m_layout->setSpacing(0);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->addWidget(m_videoWidget, 1);
    m_layout->addWidget(m_controlBar, 1);
    // The window hides its own status bar, so this row is where its
    // messages are seen.
    m_layout->addWidget(m_statusRow);

    connect(actionPlay, &QAction::triggered, this, &Player::togglePlayPaused);
    connect(actionPause, &QAction::triggered, this, &Player::pause);
    connect(actionFastForward, &QAction::triggered, this, &Player::fastForward);
    connect(actionRewind, &QAction::triggered, this, &Player::rewind);
    connectVideoWidget();
    connect(m_scrubber, &ScrubBar::seeked, this, &Player::seek);
    connect(m_scrubber, &ScrubBar::inChanged, this, &Player::onInChanged);
    connect(m_scrubber, &ScrubBar::outChanged, this, &Player::onOutChanged);
    connect(m_scrubber, &ScrubBar::oneActionTrimIn, this, &Player::onOneActionTrimIn);
    connect(m_scrubber, &ScrubBar::oneActionTrimOut, this, &Player::onOneActionTrimOut);
    connect(m_positionSpinner, QOverload<int>::of(&QSpinBox::valueChanged), this, &Player::seek);
    connect(m_positionSpinner, &QAbstractSpinBox::editingFinished, this,
            [this] { setFocus(); });
    connect(this, &Player::endOfStream, this, &Player::pause);
}

Player::~Player()
{
    // The engine's display outlives the player: give it back before the
    // player's children are deleted.
    if (m_displayIsEngines && m_videoDisplay)
        m_videoDisplay->setParent(nullptr);
    // The video area is its own window while full screen on another screen.
    if (m_videoWidget && m_videoWidget->parent() != this)
        delete m_videoWidget;
}

void Player::setHost(PlayerHost* host)
{
    m_host = host;
}

void Player::setStatusTimeUnit(int milliseconds)
{
    m_statusTimeUnit = qMax(1, milliseconds);
}

void Player::setupActions(QWidget* widget)
{
    auto makeAction = [widget](const char* name, const QString& icon) {
        auto* action = new QAction(widget);
        action->setObjectName(QLatin1String(name));
        if (!icon.isEmpty())
            action->setIcon(QIcon(iconPath(icon)));
        return action;
    };
    actionPlay = makeAction("actionPlay", QStringLiteral("media-playback-start"));
    actionPlay->setEnabled(false);
    // A shortcut works only for an action that is on a widget: on the player
    // its Space plays and pauses wherever the focus is in the player's
    // window, except in a field that takes the space as text.
    widget->addAction(actionPlay);
    actionPause = makeAction("actionPause", QStringLiteral("media-playback-pause"));
    actionPause->setEnabled(false);
    actionSkipNext = makeAction("actionSkipNext", QStringLiteral("media-skip-forward"));
    actionSkipNext->setEnabled(false);
    actionSkipPrevious = makeAction("actionSkipPrevious", QStringLiteral("media-skip-backward"));
    actionSkipPrevious->setEnabled(false);
    actionRewind = makeAction("actionRewind", QStringLiteral("media-seek-backward"));
    actionRewind->setEnabled(false);
    actionFastForward = makeAction("actionFastForward", QStringLiteral("media-seek-forward"));
    actionFastForward->setEnabled(false);
    actionVolume = makeAction("actionVolume", QStringLiteral("player-volume"));
    retranslateUi(widget);
    QMetaObject::connectSlotsByName(widget);
}

void Player::retranslateUi(QWidget* widget)
{
    Q_UNUSED(widget)
    actionPlay->setText(tr("Play"));
    actionPlay->setToolTip(tr("Start playback (L)"));
    actionPlay->setShortcut(QKeySequence(tr("Space")));
    actionPause->setText(tr("Pause"));
    actionPause->setToolTip(tr("Pause playback (K)"));
    actionSkipNext->setText(tr("Skip Next"));
    actionSkipNext->setToolTip(tr("Skip to the next point (Alt+Right)"));
    actionSkipNext->setShortcut(QKeySequence(tr("Alt+Right")));
    actionSkipPrevious->setText(tr("Skip Previous"));
    actionSkipPrevious->setToolTip(tr("Skip to the previous point (Alt+Left)"));
    actionSkipPrevious->setShortcut(QKeySequence(tr("Alt+Left")));
    actionRewind->setText(tr("Rewind"));
    actionRewind->setToolTip(tr("Play quickly backwards (J)"));
    actionFastForward->setText(tr("Fast Forward"));
    actionFastForward->setToolTip(tr("Play quickly forwards (L)"));
    actionVolume->setText(tr("Volume"));
    actionVolume->setToolTip(tr("Show the volume control"));
}

void Player::setupStatusRow()
{
    m_statusRow = new QWidget(this);
    m_statusRow->setObjectName(QStringLiteral("statusRow"));
    auto* row = new QHBoxLayout(m_statusRow);
    row->setSpacing(0);
    row->setContentsMargins(0, 0, 0, 0);

    m_tabBar = new QTabBar(m_statusRow);
    m_tabBar->setShape(QTabBar::RoundedSouth);
    m_tabBar->setFocusPolicy(Qt::NoFocus);
    // A source and a project tab, so that the tab index tells the window
    // which of the two the player shows. Both wait for the window to
    // enable them.
    m_tabBar->addTab(tr("Source"));
    m_tabBar->addTab(tr("Project"));
    m_tabBar->setTabEnabled(SourceTab, false);
    m_tabBar->setTabEnabled(ProjectTab, false);
    // Disabling moved the current tab; the player starts on the source.
    m_tabBar->setCurrentIndex(SourceTab);
    connect(m_tabBar, &QTabBar::tabBarClicked, this, &Player::onTabBarClicked);

    m_statusButton = new QPushButton(m_statusRow);
    m_statusButton->setObjectName(QStringLiteral("statusButton"));
    m_statusButton->setFlat(true);
    m_statusButton->setFocusPolicy(Qt::NoFocus);
    m_statusButton->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // The message is cut to the room the row has (whole in the tool tip):
    // held to the width of its text, a long message made the window too
    // wide for a small screen.
    m_statusButton->setMinimumWidth(1);
    Util::setColorsToHighlight(m_statusButton, QPalette::Button);
    m_statusEffect = new QGraphicsOpacityEffect(m_statusButton);
    m_statusButton->setGraphicsEffect(m_statusEffect);

    m_fadeIn = new QPropertyAnimation(m_statusEffect, "opacity", this);
    m_fadeIn->setDuration(kFadeMilliseconds);
    m_fadeIn->setStartValue(0.0);
    m_fadeIn->setEndValue(1.0);
    m_fadeIn->setEasingCurve(QEasingCurve::InBack);

    m_fadeOut = new QPropertyAnimation(m_statusEffect, "opacity", this);
    m_fadeOut->setDuration(kFadeMilliseconds);
    m_fadeOut->setStartValue(0.0);
    m_fadeOut->setEndValue(0.0);
    m_fadeOut->setEasingCurve(QEasingCurve::OutBack);
    connect(m_fadeOut, &QPropertyAnimation::finished, this, &Player::onFadeOutFinished);

    m_statusTimer = new QTimer(this);
    m_statusTimer->setSingleShot(true);
    // A fade-in still running would otherwise outlast the fade-out and
    // leave the message on screen for good.
    connect(m_statusTimer, &QTimer::timeout, this, [this] {
        m_fadeIn->stop();
        m_fadeOut->start();
    });

    row->addWidget(m_tabBar);
    row->addWidget(m_statusButton);
    row->addStretch(10);

    // Leaves the button fully transparent until the first message.
    m_fadeOut->start();
}

void Player::setupVideoArea()
{
    m_videoWidget = new QWidget(this);
    m_videoWidget->setObjectName(QStringLiteral("videoArea"));
    auto* grid = new QGridLayout(m_videoWidget);
    grid->setSpacing(0);
    grid->setContentsMargins(0, 0, 0, 0);

    // A display without a widget (the engine runs headless) leaves an empty
    // area in its place.
    QWidget* display = qobject_cast<QWidget*>(engine()->videoWidget());
    m_displayIsEngines = display != nullptr;
    if (!display) {
        display = new QWidget(m_videoWidget);
        display->setObjectName(QStringLiteral("noDisplay"));
    }
    m_videoDisplay = display;
    // Small enough that the window, with both containers and the timeline
    // at their smallest, fits a 1280x720 screen with a task bar.
    display->setMinimumSize(320, 180);
    grid->addWidget(display, 0, 0);

    m_verticalScroll = new QScrollBar(Qt::Vertical, m_videoWidget);
    m_verticalScroll->setStyleSheet(QLatin1String(kScrollBarStyle));
    m_verticalScroll->hide();
    grid->addWidget(m_verticalScroll, 0, 1);
    m_horizontalScroll = new QScrollBar(Qt::Horizontal, m_videoWidget);
    m_horizontalScroll->setStyleSheet(QLatin1String(kScrollBarStyle));
    m_horizontalScroll->hide();
    grid->addWidget(m_horizontalScroll, 1, 0);
}

void Player::setupControlBar()
{
    m_controlBar = new QWidget(this);
    m_controlBar->setObjectName(QStringLiteral("controlBar"));
    // As high as its ruler and its button row need: a fixed height short of
    // that cut off the bottom of the time code.
    m_controlBar->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_controlBar->setContentsMargins(0, 0, 0, 0);
    auto* grid = new QGridLayout(m_controlBar);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);

    // Ruler row.
    auto* rulerRow = new QWidget(m_controlBar);
    auto* rulerLayout = new QHBoxLayout(rulerRow);
    rulerLayout->setContentsMargins(0, 0, 0, 0);
    rulerLayout->setSpacing(20);
    rulerLayout->setAlignment(Qt::AlignVCenter);
    m_scrubber = new ScrubBar(rulerRow);
    m_scrubber->setObjectName(QStringLiteral("scrubBar"));
    m_scrubber->setFocusPolicy(Qt::NoFocus);
    m_scrubber->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Preferred);
    m_scrubber->setFixedHeight(20);
    m_scrubber->setScale(0);
    m_durationLabel = new QLabel(rulerRow);
    m_durationLabel->setObjectName(QStringLiteral("durationLabel"));
    m_durationLabel->setToolTip(tr("Total Duration"));
    m_durationLabel->setText(kDurationMarkup.arg(QStringLiteral("00:00:00:00")));
    // Room for a time code in the label's font, and more for a longer one
    // (a timeline of a hundred hours and more), never less than its text.
    m_durationLabel->setMinimumWidth(m_durationLabel->sizeHint().width());
    m_durationLabel->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);
    rulerLayout->addWidget(m_scrubber);
    rulerLayout->addWidget(m_durationLabel);
    grid->addWidget(rulerRow, 0, 0, 1, 21);

    // Button row.
    // The gaps give way before the buttons and the time code when the
    // player is narrow.
    auto spacer = [](int width, QSizePolicy::Policy horizontal = QSizePolicy::Preferred) {
        return new QSpacerItem(width, 20, horizontal, QSizePolicy::Minimum);
    };
    m_positionSpinner = new TimeSpinBox(m_controlBar);
    // The size of the digits leaves the player room for its buttons beside
    // the time code in a window that fits a 1280x720 screen.
    m_positionSpinner->setFontSize(18);
    // As wide as the time code in the big font needs; the height is the
    // control bar's.
    m_positionSpinner->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_positionSpinner->setFixedHeight(33);
    m_positionSpinner->setToolTip(tr("Current position"));
    m_positionSpinner->setEnabled(false);
    m_positionSpinner->setKeyboardTracking(false);
    m_positionSpinner->setStyleSheet(QStringLiteral(
        "QSpinBox {background-color:rgb(42,49,55);color:rgb(198,199,200);border:none;}"));

    m_skipPreviousButton = makeButton(m_controlBar, tr("Skip Previous"),
                                      QStringLiteral("media-seek-backward"));
    m_preFrameButton = makeButton(m_controlBar, tr("Position to the previous frame"),
                                  QStringLiteral("media-seek-preframe"));
    m_playButton = makeButton(m_controlBar, tr("Start playback"),
                              QStringLiteral("media-playback-start"), false);
    m_nextFrameButton = makeButton(m_controlBar, tr("Position to the next frame"),
                                   QStringLiteral("media-seek-nextframe"));
    m_skipNextButton = makeButton(m_controlBar, tr("Skip Next"),
                                  QStringLiteral("media-seek-forward"));
    m_fitButton = makeButton(m_controlBar, tr("Zoom to fit"), QStringLiteral("player-zoom-fit"));
    m_fitButton->setIconSize(QSize(21, 22));
    m_fullScreenButton = makeButton(m_controlBar, tr("Full screen"),
                                    QStringLiteral("player-zoom-fullscreen"));
    m_fullScreenButton->setIconSize(QSize(21, 22));
    m_zoomButton = makeButton(m_controlBar, tr("Change aspect ratio"),
                              QStringLiteral("player-zoom-set"));
    m_zoomButton->setIconSize(QSize(21, 22));

    grid->addItem(spacer(10), 1, 0);
    grid->addWidget(m_positionSpinner, 1, 1);
    grid->addItem(spacer(100, QSizePolicy::Expanding), 1, 2);
    grid->addWidget(m_skipPreviousButton, 1, 3);
    grid->addItem(spacer(10), 1, 4);
    grid->addWidget(m_preFrameButton, 1, 5);
    grid->addItem(spacer(10), 1, 6);
    grid->addWidget(m_playButton, 1, 7);
    grid->addItem(spacer(10), 1, 8);
    grid->addWidget(m_nextFrameButton, 1, 9);
    grid->addItem(spacer(10), 1, 10);
    grid->addWidget(m_skipNextButton, 1, 11);
    grid->addItem(spacer(50, QSizePolicy::Expanding), 1, 12);
    grid->addWidget(m_fitButton, 1, 13);
    grid->addItem(spacer(15), 1, 14);
    grid->addWidget(m_fullScreenButton, 1, 15);
    grid->addItem(spacer(15), 1, 16);
    grid->addWidget(m_zoomButton, 1, 17);
    grid->addItem(spacer(15), 1, 18);
    // The volume button (column 19) and the last spacer come with the
    // volume control.

    connect(m_skipPreviousButton, &QPushButton::clicked, this,
            &Player::on_actionSkipPrevious_triggered);
    connect(m_preFrameButton, &QPushButton::clicked, this, &Player::seekPreFrame);
    connect(m_playButton, &QPushButton::clicked, this, &Player::togglePlayPaused);
    connect(m_nextFrameButton, &QPushButton::clicked, this, &Player::seekNextFrame);
    connect(m_skipNextButton, &QPushButton::clicked, this, &Player::on_actionSkipNext_triggered);
    connect(m_fitButton, &QPushButton::clicked, this, &Player::onFitButtonClicked);
    connect(m_fullScreenButton, &QPushButton::clicked, this, &Player::onFullScreenButtonClicked);
    connect(m_zoomButton, &QPushButton::clicked, this, &Player::onShowZoomMenu);
}

void Player::setupZoomMenu()
{
    m_zoomMenu = new QMenu(this);
    m_zoomMenu->setWindowFlags(Qt::Popup | Qt::NoDropShadowWindowHint);
    m_zoomMenu->setStyleSheet(QStringLiteral(
        "QMenu{background-color:rgb(26,30,34);color:rgb(126,126,126);border:none;}"
        "QMenu::item:selected{background-color:rgb(165,65,33);}"));
    m_zoomGroup = new QActionGroup(this);
    m_zoomGroup->setExclusive(true);
    const char* const texts[] = {"10%", "25%", "50%", "100%", "200%"};
    for (int i = 0; i < kZoomCount; ++i) {
        QAction* action = m_zoomMenu->addAction(QLatin1String(texts[i]));
        action->setObjectName(QStringLiteral("actionZoom_%1").arg(i));
        action->setCheckable(true);
        action->setChecked(false);
        m_zoomGroup->addAction(action);
        connect(action, &QAction::triggered, this, &Player::onZoomActionTriggered);
    }
}

void Player::setupVolumeControl()
{
    TamselSettings& settings = TamselSettings::singleton();
    m_volumePopup = new QFrame(this, Qt::Popup | Qt::NoDropShadowWindowHint);
    m_volumePopup->setObjectName(QStringLiteral("volumePopup"));
    m_volumePopup->setStyleSheet(QStringLiteral("background-color:rgb(26,30,34);"));
    auto* popupLayout = new QVBoxLayout(m_volumePopup);
    m_volumeSlider = new QSlider(Qt::Vertical, m_volumePopup);
    m_volumeSlider->setFocusPolicy(Qt::NoFocus);
    m_volumeSlider->setMinimumWidth(20);
    m_volumeSlider->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_volumeSlider->setRange(0, 99);
    m_volumeSlider->setContentsMargins(0, 0, 10, 0);
    m_volumeSlider->setToolTip(tr("Adjust the audio volume"));
    m_volumeSlider->setStyleSheet(QLatin1String(kVolumeSliderStyle));
    popupLayout->addWidget(m_volumeSlider);
    // Set before the connection, so that building the player changes no
    // settings and shows no message.
    m_volumeSlider->setValue(settings.playerVolume());
    connect(m_volumeSlider, &QSlider::valueChanged, this, &Player::onVolumeChanged);

    m_volumeButton = new QPushButton(m_controlBar);
    m_volumeButton->setObjectName(QStringLiteral("volumeButton"));
    m_volumeButton->setFlat(true);
    m_volumeButton->setContentsMargins(0, 0, 0, 0);
    m_volumeButton->setFixedSize(20, 20);
    m_volumeButton->setIconSize(QSize(20, 20));
    m_volumeButton->setCheckable(true);
    m_volumeButton->setChecked(false);
    m_volumeButton->setFocusPolicy(Qt::NoFocus);
    m_volumeButton->setToolTip(tr("Volume control"));
    setVolumeButtonMuted(settings.playerVolume() == 0);
    connect(m_volumeButton, &QPushButton::clicked, this, &Player::onShowVolumeSlider);

    engine()->setVolume(m_volumeSlider->value() / kUnityVolume, true);

    auto* grid = static_cast<QGridLayout*>(m_controlBar->layout());
    grid->addWidget(m_volumeButton, 1, 19);
    grid->addItem(new QSpacerItem(10, 20, QSizePolicy::Preferred, QSizePolicy::Minimum), 1, 20);
}

void Player::connectVideoWidget()
{
    // String connections, because the headless display of a window-less
    // engine offers only some of these.
    QObject* display = engine()->videoWidget();
    if (!display)
        return;
    const QMetaObject* meta = display->metaObject();
    if (meta->indexOfSignal("frameDisplayed(SharedFrame)") >= 0)
        connect(display, SIGNAL(frameDisplayed(SharedFrame)), this,
                SLOT(onFrameDisplayed(SharedFrame)));
    if (meta->indexOfSlot("setZoom(float)") >= 0)
        connect(this, SIGNAL(zoomChanged(float)), display, SLOT(setZoom(float)));
    if (meta->indexOfSlot("setOffsetX(int)") >= 0)
        connect(m_horizontalScroll, SIGNAL(valueChanged(int)), display, SLOT(setOffsetX(int)));
    if (meta->indexOfSlot("setOffsetY(int)") >= 0)
        connect(m_verticalScroll, SIGNAL(valueChanged(int)), display, SLOT(setOffsetY(int)));
}

void Player::setVolumeButtonMuted(bool muted)
{
    m_volumeButton->setStyleSheet(muted ? buttonStyle(QStringLiteral("player-mute"), false)
                                        : buttonStyle(QStringLiteral("player-volume")));
    m_volumeButton->setProperty("muted", muted);
}
