#include "player.h"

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

// Resources of a static library are registered by hand, outside any
// namespace.
static void initPlayerResources()
{
    Q_INIT_RESOURCE(player);
}

namespace {

const char* const kIconFolder = ":/icons/light/32x32/";
const float kZoomTable[] = {0.1f, 0.25f, 0.5f, 1.0f, 2.0f};
const int kZoomCount = int(sizeof(kZoomTable) / sizeof(kZoomTable[0]));
const QString kDurationMarkup = QStringLiteral("<h4><font color=#7e7e7e>%1</font></h4>");
// Slider value of unity gain.
const double kUnityVolume = 88.0;
const int kFadeMilliseconds = 350;
// How long after a producer opens the player settles its play state: the
// engine needs that long to start pulling frames from the new producer.
const int kAfterOpenMilliseconds = 500;

QString iconPath(const QString& name)
{
    return QLatin1String(kIconFolder) + name + QLatin1String(".png");
}

// The border images of a flat button: the image, and its "-pressed"
// variant while pressed when there is one.
QString buttonStyle(const QString& image, bool withPressed = true)
{
    QString style = QStringLiteral("QPushButton{border-image:url(%1);}").arg(iconPath(image));
    if (withPressed) {
        style += QStringLiteral("QPushButton:pressed{border-image:url(%1);}")
                     .arg(iconPath(image + QLatin1String("-pressed")));
    }
    return style;
}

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

// Shows a widget that is its own window full screen on the given screen.
void showOnScreen(QWidget* widget, QScreen* screen)
{
    if (screen) {
        widget->winId();
        if (QWindow* window = widget->windowHandle())
            window->setScreen(screen);
        widget->move(screen->geometry().topLeft());
    }
    widget->showFullScreen();
}

Mlt::Controller* engine()
{
    return Mlt::Controller::singleton();
}

bool hasValidProducer()
{
    Mlt::Producer* producer = engine()->producer();
    return producer && producer->is_valid();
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
    m_afterOpenTimer->setInterval(kAfterOpenMilliseconds);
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
        m_afterOpenTimer->start();
    } else if (controller->consumer() && controller->consumer()->is_stopped()) {
        this->play(1.0);
    } else {
        seek(0);
        m_afterOpenPlays = true;
        m_afterOpenTimer->start();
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
    ++m_framesShown;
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

// Tabs ---------------------------------------------------------------------

Player::TabIndex Player::tabIndex() const
{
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
        if (m_host && saved && saved->is_valid() && current
            && saved->get_producer() != current->get_producer()) {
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
    return m_videoDisplay ? m_videoDisplay->size() : QSize();
}

// Volume ---------------------------------------------------------------------

float Player::volumeLevel(int sliderValue)
{
    const float v = float(sliderValue / kUnityVolume);
    float db;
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
    m_volumePopup->move(m_volumeButton->mapToGlobal(
        QPoint(m_volumeButton->width() / 2 - m_volumePopup->width() / 2 - 3,
               -m_volumePopup->height())));
}

void Player::setVolume(int volume)
{
    engine()->setVolume(volume / kUnityVolume, true);
}

// Zoom -------------------------------------------------------------------

void Player::setZoom(float factor)
{
    emit zoomChanged(factor);
    TamselSettings::singleton().setPlayerZoom(factor);
    if (factor != 0.0f) {
        m_zoomToggleFactor = factor;
        adjustScrollBars(0.5f, 0.5f);
    } else {
        m_horizontalScroll->hide();
        m_verticalScroll->hide();
    }
}

void Player::onFitButtonClicked()
{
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
    const QStringList pieces = action->objectName().split(QLatin1Char('_'));
    const int index = pieces.size() > 1 ? pieces.at(1).toInt() : 0;
    setZoom(index >= 0 && index < kZoomCount ? kZoomTable[index] : 0.0f);
}

void Player::adjustScrollBar(QScrollBar* bar, float zoomed, int widgetSize, float fraction)
{
    const int zoomedSize = int(zoomed);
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
            setParent(m_parentBeforeFullScreen);
            show();
        }
        m_parentBeforeFullScreen = nullptr;
        return;
    }
    m_parentBeforeFullScreen = parentWidget();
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
    if (event->key() == Qt::Key_Escape) {
        if (isFullScreen())
            toggleFullScreen();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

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
    if (screen < 0 || screen >= screens.size())
        return;
    m_videoWidget->setParent(nullptr, Qt::Window);
    showOnScreen(m_videoWidget, screens.at(screen));
    m_monitorScreen = screen;
}

// Status messages ---------------------------------------------------------

void Player::disconnectStatusButton()
{
    disconnect(m_statusButton, &QPushButton::clicked, nullptr, nullptr);
}

void Player::setStatusLabel(const QString& text, int timeoutSeconds, QAction* action)
{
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
        if (m_fadeIn->state() != QAbstractAnimation::Running && !m_statusTimer->isActive()) {
            m_fadeIn->start();
            m_statusTimer->start(qMax(0, timeoutSeconds) * m_statusTimeUnit);
        }
    } else {
        m_statusTimer->stop();
        m_fadeIn->stop();
        m_fadeOut->setStartValue(0.0);
        m_fadeOut->start();
    }
}

void Player::onFadeOutFinished()
{
    disconnectStatusButton();
    m_statusButton->setToolTip(QString());
}
