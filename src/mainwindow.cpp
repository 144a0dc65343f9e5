#include "mainwindow.h"
#include "ui_mainwindow.h"

#include "containerdock.h"
#include "database.h"
#include "dialogservice.h"
#include "encodedock.h"
#include "encodetaskdock.h"
#include "encodetaskqueue.h"
#include "filehashcache.h"
#include "filtercontroller.h"
#include "filtereditrecorder.h"
#include "filtersdock.h"
#include "glwidget.h"
#include "jobqueue.h"
#include "jobsdock.h"
#include "lanvoe.h"
#include "logger.h"
#include "maincontroller.h"
#include "maininterface.h"
#include "lumamixtransition.h"
#include "mainwindowjobhost.h"
#include "timelinepropertieswidget.h"
#include "trackpropertieswidget.h"
#include "mltcontroller.h"
#include "multitrackmodel.h"
#include "audiolevelstask.h"
#include "avformatproducersimplewidget.h"
#include "colorbarswidget.h"
#include "colorproducerwidget.h"
#include "gifproducerwidget.h"
#include "imageproducerwidget.h"
#include "avfoundationproducerwidget.h"
#include "decklinkproducerwidget.h"
#include "directshowvideowidget.h"
#include "gdigrabwidget.h"
#include "openotherdialog.h"
#include "recorddialog.h"
#include "isingwidget.h"
#include "lissajouswidget.h"
#include "noisewidget.h"
#include "plasmawidget.h"
#include "autosavefile.h"
#include "enginecriticalsection.h"
#include "mltxmlchecker.h"
#include "qmlapplication.h"
#include "startup.h"
#include "invalidprojectdialog.h"
#include "unlinkedfilesdialog.h"
#include "ovlanvoe.h"
#include "pallisk.h"
#include "player.h"
#include "playerfit.h"
#include "projectloader.h"
#include "producerpanelchoice.h"
#include "producersummarywidget.h"
#include "toneproducerwidget.h"
#include "webvfxproducer.h"
#include "alsawidget.h"
#include "jackproducerwidget.h"
#include "pulseaudiowidget.h"
#include "video4linuxwidget.h"
#include "x11grabwidget.h"
#include "qmlfilter.h"
#include "qmlmetadata.h"
#include "securitybookmark.h"
#include "tamselsettings.h"
#include "timelinedock.h"
#include "util.h"
#include "videomodes.h"

#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QInputMethodQueryEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QProgressDialog>
#include <QSaveFile>
#include <QtConcurrent>
#include <QQuickItem>
#include <QQuickWidget>
#include <QQuickWindow>
#include <QScreen>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <cmath>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QPalette>
#include <QQmlContext>
#include <QQmlEngine>
#include <QScrollArea>
#include <QSpacerItem>
#include <QStandardPaths>
#include <QStyleFactory>
#include <QThreadPool>
#include <QToolBar>
#include <QToolButton>
#include <QUndoStack>
#include <QUndoView>
#include <QUrl>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {

// Set as the constructor's first statement and cleared by the destructor,
// so that code the constructor runs gets the window being built instead of
// building a second one.
MainWindow* s_instance = nullptr;

bool eventDebugCallback(void** data)
{
    auto receiver = static_cast<QObject*>(data[0]);
    auto event = static_cast<QEvent*>(data[1]);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        LOG_DEBUG() << event << "->" << receiver;
        break;
    default:
        break;
    }
    return false;
}

bool environmentFlag(const char* name)
{
    return !qgetenv(name).isEmpty();
}

// The extensions the Open File dialog offers, projects first.
const char* const kSupportedExtensions[] = {
    "ovp",  "png",  "bmp",   "tiff",   "jpeg",   "gif",  "jpg",  "3gp",  "3gp2", "3g2",
    "3gpp", "a52",  "avi",   "asf",    "ac3",    "aac",  "au",   "aiff", "aif",  "ape",
    "amr",  "caf",  "cda",   "dat",    "divx",   "dsm",  "dv",   "dts",  "dvr-ms", "flac",
    "fli",  "flc",  "flv",   "f4v",    "ifo",    "m4r",  "mp2",  "mp3",  "mmf",  "mp4",
    "mov",  "mpg",  "mpeg",  "m1v",    "mpeg1",  "mpeg2", "m2a", "mp1",  "m2p",  "m2v",
    "mpv",  "mpa",  "mpeg4", "mod",    "m2ts",   "mts",  "m4v",  "m4a",  "mxf",  "mkv",
    "mka",  "ogg",  "ogv",   "ogm",    "oga",    "qt",   "rmvb", "rm",   "ra",   "ram",
    "tod",  "ts",   "vob",   "wma",    "wav",    "wmv",  "webm", "wtv"};

// The MLT XML of a service without any filter element. The document is
// parsed, never cut as text, so that a path or a title that spells part of
// an element survives.
QString withoutFilters(const QString& xml)
{
    QString result;
    QXmlStreamReader reader(xml);
    QXmlStreamWriter writer(&result);
    int skipped = 0;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (skipped > 0) {
            if (token == QXmlStreamReader::StartElement)
                ++skipped;
            else if (token == QXmlStreamReader::EndElement)
                --skipped;
            continue;
        }
        if (token == QXmlStreamReader::StartElement && reader.name() == QLatin1String("filter")) {
            skipped = 1;
            continue;
        }
        if (token != QXmlStreamReader::Invalid)
            writer.writeCurrentToken(reader);
    }
    if (reader.hasError()) {
        LOG_WARNING() << "not a document:" << reader.errorString();
        return QString();
    }
    return result;
}

// Checks the chosen one of a set of mutually exclusive actions and clears
// the others.
void checkOneOf(const QList<QAction*>& choices, QAction* chosen)
{
    for (QAction* action : choices)
        action->setChecked(action == chosen);
}

} // namespace

QAction* MainWindow::actionWithData(QActionGroup* group, const QString& data)
{
    if (!group)
        return nullptr;
    for (QAction* action : group->actions()) {
        if (action->data().toString() == data)
            return action;
    }
    return nullptr;
}

void MainWindow::initResources()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    Q_INIT_RESOURCE(orvanta);
    Q_INIT_RESOURCE(shell);
    Q_INIT_RESOURCE(player);
}

MainWindow& MainWindow::singleton()
{
    if (!s_instance) {
        Q_ASSERT(QThread::currentThread() == QCoreApplication::instance()->thread());
        new MainWindow;
    }
    return *s_instance;
}

MainWindow::MainWindow()
    : QMainWindow(nullptr)
    , ui(new Ui::MainWindow)
{
    s_instance = this;
    initResources();
    m_mainController = &MainController::sharedInstance();

    LOG_DEBUG() << "MainWindow 1";
    if (environmentFlag("OBSERVE_FOCUS")) {
        connect(qApp, &QApplication::focusChanged, this, &MainWindow::onFocusChanged);
        connect(qApp, &QGuiApplication::focusObjectChanged, this, &MainWindow::onFocusObjectChanged);
        connect(qApp, &QGuiApplication::focusWindowChanged, this, &MainWindow::onFocusWindowChanged);
    }
    LOG_DEBUG() << "MainWindow 2";
    if (environmentFlag("EVENT_DEBUG"))
        QInternal::registerCallback(QInternal::EventNotifyCallback, eventDebugCallback);

    LOG_DEBUG() << "begin";
    Database::singleton(this);
    m_autosaveTimer.setSingleShot(true);
    m_autosaveTimer.setInterval(10000);

    OvLanvoe::registerCommonTypes();

    LOG_DEBUG() << "setup ui";
    ui->setupUi(this);
    LOG_DEBUG() << "setup ui end";
    configureUI();

    setDockNestingEnabled(true);
    ui->statusBar->hide();
    setDockNestingEnabled(false);
    setMouseTracking(true);

    LOG_DEBUG() << "Connect UI signals";
    connect(ui->actionOpen, SIGNAL(triggered()), this, SLOT(openVideo()));
    connect(ui->actionFullscreen, SIGNAL(triggered()), this,
            SLOT(on_actionEnter_Full_Screen_triggered()));
    connect(ui->actionEmail, SIGNAL(triggered()), this, SLOT(onEmail_triggered()));
    connect(ui->actionTimeline, SIGNAL(triggered()), this, SLOT(onTimelineDockTriggered()));
    connect(ui->actionFilters, SIGNAL(triggered()), this, SLOT(onFiltersDockTriggered()));
    connect(ui->actionHistory, SIGNAL(triggered()), this, SLOT(onHistoryDockTriggered()));
    connect(ui->actionEncode, SIGNAL(triggered()), this, SLOT(onEncodeTriggered()));
    setAcceptDrops(true);
    connect(&m_autosaveTimer, &QTimer::timeout, this, &MainWindow::onAutosaveTimeout);

    LOG_DEBUG() << "Set up Undo Stack";
    setupUndoStack();
    LOG_DEBUG() << "setStyleSheet(QMainWindow::separator)";
    setStyleSheet("QMainWindow::separator {width: 6px; background: '#1D1E1F'}");

    LOG_DEBUG() << "customize toolbar";
    customizeToolbar();

    LOG_DEBUG() << "Add the player widget";
    m_player = new Player;
    m_player->setHost(this);
    Mlt::Controller* engine = Mlt::Controller::singleton();
    m_videoDisplay = engine->videoWidget();
    m_videoDisplay->installEventFilter(this);
    ui->centralWidget->layout()->addWidget(m_player);
    ui->centralWidget->layout()->setContentsMargins(0, 0, 0, 0);
    m_player->connectTransport(engine->transportControl());
    connectPlayer();

    setupSettingsMenu();
    readPlayerSettings();
    configureVideoWidget();

    LOG_DEBUG() << "Add the docks";
    LOG_DEBUG() << "timelinedock";
    setupTimelineDock();
    LOG_DEBUG() << "FilterController";
    setupFilters();
    LOG_DEBUG() << "history dock";
    setupHistoryDock();
    LOG_DEBUG() << "EncodeDock";
    setupExportDocks();

    // The engine's current-filter connections.
    connect(m_filterController, &FilterController::currentFilterChanged, this,
            [this](QObject* filter, QmlMetadata* meta, int) {
                setCurrentFilterForVideoWidget(filter, meta);
            });

    readWindowSettings();

    setCorner(Qt::TopLeftCorner, Qt::LeftDockWidgetArea);
    setCorner(Qt::TopRightCorner, Qt::RightDockWidgetArea);
    setCorner(Qt::BottomLeftCorner, Qt::BottomDockWidgetArea);
    setCorner(Qt::BottomRightCorner, Qt::BottomDockWidgetArea);

    setFocus(Qt::OtherFocusReason);
    setCurrentFile(QString());
    m_timelineDock->setFocusPolicy(Qt::StrongFocus);

    initParentDockForResourceDock();
    initParentDockForPropteriesDock();
    addResourceDocks();
    setupPropertiesDocks();

    LOG_DEBUG() << "setWindowTitle";
    setWindowTitle(tr("Orvanta"));
    LOG_DEBUG() << "end";
}

MainWindow::~MainWindow()
{
    // A project load's worker uses the engine, which goes below.
    if (m_projectLoader)
        m_projectLoader->waitForWorker();
    // A running autosave finishes before the window goes, and one not yet
    // started writes nothing; then the copy of a project the user left in
    // order goes too.
    {
        QMutexLocker locker(&m_autosaveMutex);
        m_autosaveDocument.clear();
    }
    m_autosaveFuture.waitForFinished();
    replaceAutoSaveFile(nullptr);
    // The export and jobs windows have no parent; the jobs window ends the
    // renders still running.
    MainWindowJobHost::install(nullptr);
    delete m_encodeDock;
    m_encodeDock = nullptr;
    delete m_jobsDock;
    m_jobsDock = nullptr;
    // The tasks window ends the in-process renders, before the engine goes.
    delete m_encodeTaskDock;
    m_encodeTaskDock = nullptr;
    ui.reset();
    Mlt::Controller::destroy();
    m_videoDisplay = nullptr;
    delete statusBarAction;
    statusBarAction = nullptr;
    if (s_instance == this)
        s_instance = nullptr;
}

void MainWindow::setupUndoStack()
{
    m_undoStack = new QUndoStack(this);
    QAction* undoAction = m_undoStack->createUndoAction(this, QString());
    QAction* redoAction = m_undoStack->createRedoAction(this, QString());
    undoAction->setIcon(QIcon(":/icons/light/32x32/edit-undo.png"));
    redoAction->setIcon(QIcon(":/icons/light/32x32/edit-redo.png"));
    undoAction->setShortcut(QApplication::translate("MainWindow", "Ctrl+Z"));
    redoAction->setShortcut(QApplication::translate("MainWindow", "Ctrl+Shift+Z"));
    undoAction->setObjectName(QStringLiteral("undoStackUndo"));
    redoAction->setObjectName(QStringLiteral("undoStackRedo"));
    ui->menuEdit->insertAction(ui->actionCut, undoAction);
    ui->menuEdit->insertAction(ui->actionCut, redoAction);
    ui->menuEdit->insertSeparator(ui->actionCut);
    ui->actionUndo->setIcon(undoAction->icon());
    ui->actionRedo->setIcon(redoAction->icon());
    ui->actionUndo->setToolTip(undoAction->toolTip());
    ui->actionRedo->setToolTip(redoAction->toolTip());
    connect(m_undoStack, &QUndoStack::canUndoChanged, ui->actionUndo, &QAction::setEnabled);
    connect(m_undoStack, &QUndoStack::canRedoChanged, ui->actionRedo, &QAction::setEnabled);
}

void MainWindow::configureUI()
{
    ui->actionEnter_Full_Screen->setShortcut(QKeySequence(Qt::CTRL + Qt::META + Qt::Key_F));
    ui->actionAbout_Wexo->setText(tr("About Orvanta"));
}

void MainWindow::customizeToolbar()
{
    auto toolbar = new QToolBar;
    toolbar->setObjectName(QStringLiteral("MainToolBar"));
    toolbar->setFloatable(false);
    toolbar->setMovable(false);
    toolbar->setStyleSheet("QToolBar{background-color: rgb(39, 46, 52); border: none}");
    addToolBar(Qt::TopToolBarArea, toolbar);

    auto holder = new QWidget(this);
    holder->setObjectName(QStringLiteral("toolbarButtons"));
    auto grid = new QGridLayout(holder);
    grid->setHorizontalSpacing(33);

    m_openButton = createToolButton(":/icons/light/32x32/toolbar-add.png",
                                    ":/icons/light/32x32/toolbar-add-pressed.png",
                                    ":/icons/light/32x32/toolbar-add.png", tr("Open"),
                                    tr("Open a video, audio or image file"));
    m_recordAudioButton = createToolButton(":/icons/light/32x32/toolbar-audio-record.png",
                                           ":/icons/light/32x32/toolbar-audio-record-pressed.png",
                                           ":/icons/light/32x32/toolbar-audio-record.png",
                                           tr("Record Audio"), tr("Record Audio"));
    m_undoButton = createToolButton(":/icons/light/32x32/toolbar-undo.png",
                                    ":/icons/light/32x32/toolbar-undo-pressed.png",
                                    ":/icons/light/32x32/toolbar-undo-disable.png", tr("Undo"),
                                    tr("Undo"));
    m_redoButton = createToolButton(":/icons/light/32x32/toolbar-redo.png",
                                    ":/icons/light/32x32/toolbar-redo-pressed.png",
                                    ":/icons/light/32x32/toolbar-redo-disable.png", tr("Redo"),
                                    tr("Redo"));
    m_saveButton = createToolButton(":/icons/light/32x32/toolbar-save.png",
                                    ":/icons/light/32x32/toolbar-save-pressed.png",
                                    ":/icons/light/32x32/toolbar-save.png", tr("Save Project"),
                                    tr("Save Project"));
    m_exportButton = createToolButton(":/icons/light/32x32/toolbar-export.png",
                                      ":/icons/light/32x32/toolbar-export-pressed.png",
                                      ":/icons/light/32x32/toolbar-export.png", tr("Export Video"),
                                      tr("Export video, audio or image file"));

    grid->addItem(new QSpacerItem(20, 20, QSizePolicy::Minimum, QSizePolicy::Minimum), 0, 0);
    grid->addWidget(m_openButton, 0, 1, 1, 1, Qt::AlignHCenter);
    grid->addWidget(m_recordAudioButton, 0, 2, 1, 1, Qt::AlignHCenter);
    grid->addItem(new QSpacerItem(74, 20, QSizePolicy::Minimum, QSizePolicy::Minimum), 0, 3);
    grid->addWidget(m_undoButton, 0, 4, 1, 1, Qt::AlignHCenter);
    grid->addWidget(m_redoButton, 0, 5, 1, 1, Qt::AlignHCenter);
    grid->addItem(new QSpacerItem(74, 20, QSizePolicy::Minimum, QSizePolicy::Minimum), 0, 6);
    grid->addWidget(m_saveButton, 0, 7, 1, 1, Qt::AlignHCenter);
    grid->addWidget(m_exportButton, 0, 8, 1, 1, Qt::AlignHCenter);
    grid->addItem(new QSpacerItem(74, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 9);
    toolbar->addWidget(holder);

    connect(m_openButton, SIGNAL(clicked()), this, SLOT(openVideo()));
    connect(m_recordAudioButton, SIGNAL(clicked()), this, SLOT(recordAudio()));
    connect(m_undoButton, SIGNAL(clicked()), this, SLOT(on_actionUndo_triggered()));
    connect(m_redoButton, SIGNAL(clicked()), this, SLOT(on_actionRedo_triggered()));
    // Saving is the Save action's handler, whichever way it is asked for.
    connect(m_saveButton, &QToolButton::clicked, ui->actionSave, &QAction::trigger);
    connect(m_exportButton, SIGNAL(clicked()), this, SLOT(onEncodeTriggered()));
    connect(m_undoStack, &QUndoStack::canUndoChanged, m_undoButton, &QWidget::setEnabled);
    connect(m_undoStack, &QUndoStack::canRedoChanged, m_redoButton, &QWidget::setEnabled);
}

QToolButton* MainWindow::createToolButton(QString icon, QString iconPressed, QString iconDisabled,
                                          QString title, QString tooltip)
{
    auto button = new QToolButton;
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    button->setFixedHeight(34);
    button->setIconSize(QSize(34, 34));
    QPixmap transparent(34, 34);
    transparent.fill(QColor(0, 0, 0, 0));
    button->setIcon(QIcon(transparent));
    button->setStyleSheet(
        QString("QToolButton { image: url(%1); image-position: center; border: none; }"
                "QToolButton:pressed{color: rgb(142, 53, 62); image: url(%2); "
                "image-position: center; }QToolButton:disabled{image: url(%3)}")
            .arg(icon, iconPressed, iconDisabled));
    button->setToolTip(tooltip);
    button->setText(title);
    return button;
}

QList<QToolButton*> MainWindow::toolButtons() const
{
    return {m_openButton, m_recordAudioButton, m_undoButton,
            m_redoButton, m_saveButton,        m_exportButton};
}

QMenu* MainWindow::createPopupMenu()
{
    return nullptr;
}

void MainWindow::connectPlayer()
{
    connect(m_player, &Player::showStatusMessage, this,
            [this](const QString& message) { showStatusMessage(message); });
    connect(m_player, &Player::inChanged, this, &MainWindow::onCutModified);
    connect(m_player, &Player::outChanged, this, &MainWindow::onCutModified);
    connect(m_player, &Player::tabIndexChanged, this, &MainWindow::onPlayerTabIndexChanged);
    // The timeline dock's receivers are connected once the dock exists.

    auto display = qobject_cast<Mlt::GLWidget*>(Mlt::Controller::singleton()->videoWidget());
    if (!display)
        return;
    connect(display, &Mlt::GLWidget::started, this, &MainWindow::processMultipleFiles);
    connect(display, &Mlt::GLWidget::paused, m_player, &Player::showPaused);
    connect(display, &Mlt::GLWidget::playing, m_player, &Player::showPlaying);
    connect(display, &Mlt::GLWidget::seekTo, m_player, &Player::seek);
    connect(display, &Mlt::GLWidget::gpuNotSupported, this, &MainWindow::onGpuNotSupported);
}

void MainWindow::setupTimelineDock()
{
    m_timelineDock = new TimelineDock(this);
    m_timelineDock->setExtraQmlContextProperty("mainwindow", this);
    m_timelineDock->setTitleBarWidget(new QWidget(this));
    m_timelineDock->setFeatures(QDockWidget::NoDockWidgetFeatures);
    m_timelineDock->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    addDockWidget(Qt::BottomDockWidgetArea, m_timelineDock);

    // Player to timeline.
    connect(m_player, &Player::seeked, m_timelineDock, &TimelineDock::onSeeked);
    connect(m_player, QOverload<>::of(&Player::previousSought), m_timelineDock,
            &TimelineDock::seekPreviousEdit);
    connect(m_player, QOverload<>::of(&Player::nextSought), m_timelineDock,
            &TimelineDock::seekNextEdit);
    connect(m_player, &Player::oneActionTrimIn, this, &MainWindow::setSelectedClipInToPos);
    connect(m_player, &Player::oneActionTrimOut, this, &MainWindow::setSelectedClipOutToPos);

    connect(m_timelineDock, &TimelineDock::seeked, this, &MainWindow::seekTimeline);
    connect(m_timelineDock, &TimelineDock::clipClicked, this, &MainWindow::onTimelineClipSelected);
    connect(m_timelineDock, &TimelineDock::showStatusMessage, this,
            [this](const QString& message) { showStatusMessage(message); });
    connect(m_timelineDock, &TimelineDock::clipOpened, this, &MainWindow::openCut);
    connect(m_timelineDock, &TimelineDock::selected, this, &MainWindow::loadProducerWidget);
    connect(m_timelineDock, &TimelineDock::selectionChanged, this,
            &MainWindow::onTimelineSelectionChanged);
    connect(m_timelineDock, &TimelineDock::clipCopied, this, &MainWindow::onClipCopied);
    // The ruler and the playhead's time code count in the project's video
    // mode.
    connect(this, &MainWindow::profileChanged, m_timelineDock, &TimelineDock::timeFormatChanged);

    MultitrackModel& model = m_timelineDock->model();
    connect(&model, &MultitrackModel::showStatusMessage, this,
            [this](const QString& message) { showStatusMessage(message); });
    connect(&model, &MultitrackModel::created, this, &MainWindow::onMultitrackCreated);
    connect(&model, &MultitrackModel::closed, this, &MainWindow::onMultitrackClosed);
    connect(&model, &MultitrackModel::modified, m_timelineDock,
            &TimelineDock::clearSelectionIfInvalid);
    connect(&model, &MultitrackModel::modified, &model, &MultitrackModel::adjustBackgroundDuration);
    connect(&model, &MultitrackModel::modified, this, &MainWindow::onMultitrackModified);
    connect(&model, &MultitrackModel::modified, this, &MainWindow::updateAutoSave);
    connect(&model, &MultitrackModel::durationChanged, this,
            &MainWindow::onMultitrackDurationChanged);
    connect(&model, &MultitrackModel::seeked, this, &MainWindow::seekTimeline);
}

void MainWindow::setupFilters()
{
    m_filterController = new FilterController(this);
    // Not before the window's first picture (eventFilter), which shows
    // none of it.
    m_filterController->deferLoading();
    m_filterController->setTimelineModel(&m_timelineDock->model());
    m_timelineDock->setFilterController(m_filterController);
    // Attaching, removing and reordering filters and every panel edit are
    // undo steps.
    Timeline::FilterEditRecorder::install(*m_filterController, m_timelineDock->model(),
                                          [this](QUndoCommand* command) { pushCommand(command); });

    MetadataModel* metadata = m_filterController->metadataModel();
    m_videoFiltersDock = new FiltersDock(metadata, m_filterController->attachedModel(), true, this);
    m_audioFiltersDock = new FiltersDock(metadata, m_filterController->attachedModel(), false, this);
    for (FiltersDock* panel : {m_videoFiltersDock, m_audioFiltersDock}) {
        panel->setExtraQmlContextProperty("mainwindow", this);
        panel->setFeatures(QDockWidget::NoDockWidgetFeatures);
        panel->setTitleBarWidget(new QWidget);
        panel->setMinimumSize(520, 272);
    }

    // Timeline to the filters.
    connect(m_timelineDock, &TimelineDock::selected, m_filterController,
            &FilterController::setProducer);
    connect(m_timelineDock, &TimelineDock::fadeInChanged, m_videoFiltersDock,
            &FiltersDock::setFadeInDuration);
    connect(m_timelineDock, &TimelineDock::fadeInChanged, m_audioFiltersDock,
            &FiltersDock::setFadeInDuration);
    connect(m_timelineDock, &TimelineDock::fadeOutChanged, m_videoFiltersDock,
            &FiltersDock::setFadeOutDuration);
    connect(m_timelineDock, &TimelineDock::fadeOutChanged, m_audioFiltersDock,
            &FiltersDock::setFadeOutDuration);
    connect(m_timelineDock, &TimelineDock::addPositionAndSize, m_filterController,
            &FilterController::addPositionAndSizeFilter);
    connect(m_timelineDock, &TimelineDock::addRotate, m_filterController,
            &FilterController::addRotateFilter);
    connect(m_timelineDock, &TimelineDock::addCrop, m_filterController,
            &FilterController::addCropFilter);
    connect(m_timelineDock, &TimelineDock::addFadeInAudio, m_filterController,
            &FilterController::addFadeInAudioFilter);
    connect(m_timelineDock, &TimelineDock::addFadeOutAudio, m_filterController,
            &FilterController::addFadeOutAudioFilter);
    connect(m_timelineDock, &TimelineDock::addFadeInVideo, m_filterController,
            &FilterController::addFadeInVideoFilter);
    connect(m_timelineDock, &TimelineDock::addFadeOutVideo, m_filterController,
            &FilterController::addFadeOutVideoFilter);
    connect(m_timelineDock, &TimelineDock::addVolume, m_filterController,
            &FilterController::addVolumeFilter);
    connect(m_timelineDock, &TimelineDock::addText, m_filterController,
            &FilterController::addTextFilter);
    // A filter added on the timeline shows the page of its kind: the filter
    // controller turns to it as it attaches the filter.
    connect(m_timelineDock, &TimelineDock::showFilterDock, this,
            &MainWindow::onShowPropertiesVideoFilterDock);
    connect(m_timelineDock, &TimelineDock::showFilterDock, this,
            &MainWindow::onShowPropertiesAudioFilterDock);
    connect(m_timelineDock, &TimelineDock::positionChangedForKeyFrame, m_videoFiltersDock,
            &FiltersDock::setCurrentClipFrameFromTimeline);
    connect(m_timelineDock, &TimelineDock::positionChangedForKeyFrame, m_audioFiltersDock,
            &FiltersDock::setCurrentClipFrameFromTimeline);
    connect(m_timelineDock, &TimelineDock::positionChanged, m_videoFiltersDock,
            &FiltersDock::onChangePosition);
    connect(m_timelineDock, &TimelineDock::positionChanged, m_audioFiltersDock,
            &FiltersDock::onChangePosition);

    // The filter controller.
    connect(m_filterController, &FilterController::filtersInfoLoaded, this,
            &MainWindow::onFiltersInfoLoaded);
    connect(m_filterController, &FilterController::currentFilterChanged, m_videoFiltersDock,
            &FiltersDock::setCurrentFilter);
    connect(m_filterController, &FilterController::currentFilterChanged, m_audioFiltersDock,
            &FiltersDock::setCurrentFilter);
    connect(m_filterController, &FilterController::currentFilterChanged, m_timelineDock,
            &TimelineDock::setCurrentFilter);
    connect(m_filterController, &FilterController::currentFilterAboutToChange, m_videoFiltersDock,
            &FiltersDock::clearCurrentFilter);
    connect(m_filterController, &FilterController::currentFilterAboutToChange, m_audioFiltersDock,
            &FiltersDock::clearCurrentFilter);
    if (auto display = qobject_cast<Mlt::GLWidget*>(Mlt::Controller::singleton()->videoWidget()))
        connect(m_filterController, &FilterController::currentFilterAboutToChange, display,
                &Mlt::GLWidget::setBlankScene);
    connect(m_filterController, &FilterController::showVideoFilterPanel, this,
            &MainWindow::onShowPropertiesVideoFilterDock);
    connect(m_filterController, &FilterController::showAudioFilterPanel, this,
            &MainWindow::onShowPropertiesAudioFilterDock);
    connect(m_filterController, &FilterController::statusChanged, this,
            [this](const QString& message) { showStatusMessage(message); });
    connect(m_filterController, &FilterController::filterPropertyValueChanged, m_timelineDock,
            &TimelineDock::AttachedfilterChanged);

    AttachedFiltersModel* attached = m_filterController->attachedModel();
    connect(attached, &AttachedFiltersModel::changed, this, &MainWindow::onFilterModelChanged);
    // Told once the attaching call has returned, so no edit waits on the box.
    connect(attached, &AttachedFiltersModel::clipSelectionNeeded, this,
            [this](const QString& title, const QString& text) {
                showWarning(text, QString(), title);
            },
            Qt::QueuedConnection);
    // A text template opens on its words, when it is selected (as it is
    // when added) and when it is double-clicked.
    connect(attached, &AttachedFiltersModel::filtersLoadedForTextTemplateProducer, this,
            &MainWindow::showTextPanel);
    connect(m_timelineDock, &TimelineDock::clipEditRequested, this,
            [this]() { showTextPanel(m_filterController->attachedModel()->textTemplateRow()); });
    // A clip template opens on its size and position.
    connect(attached, &AttachedFiltersModel::templateSizeAndPositionListed, this, [this](int row) {
        onShowPropertiesVideoFilterDock();
        m_timelineDock->selectSizeAndPositionFilter(row);
    });

    for (FiltersDock* panel : {m_videoFiltersDock, m_audioFiltersDock}) {
        connect(panel, &FiltersDock::currentFilterRequested, m_filterController,
                &FilterController::setCurrentFilter, Qt::QueuedConnection);
        connect(m_filterController, &FilterController::currentRowMoved, panel,
                &FiltersDock::setCurrentRow);
        connect(panel, &FiltersDock::filterParameterChanged, this,
                &MainWindow::onFilterModelChanged);
        connect(panel, &FiltersDock::changePosition, m_timelineDock,
                &TimelineDock::changePostionFromFilter);
        // A fade's length is the clip's fade on the timeline, undone as one.
        connect(panel, &FiltersDock::fadeDurationRequested, this, [this](bool in, int duration) {
            const TIMELINE_SELECTION selection = m_timelineDock->model().selection();
            if (selection.selectedTrack < 0 || selection.selectedClip < 0)
                return;
            if (in)
                m_timelineDock->fadeIn(selection.selectedTrack, selection.selectedClip, duration);
            else
                m_timelineDock->fadeOut(selection.selectedTrack, selection.selectedClip, duration);
        });
    }
}

void MainWindow::setupHistoryDock()
{
    m_historyDock = new QDockWidget(tr("History"), this);
    m_historyDock->hide();
    m_historyDock->setObjectName("historyDock");
    m_historyDock->setWindowIcon(ui->actionHistory->icon());
    m_historyDock->setMinimumWidth(150);
    auto view = new QUndoView(m_undoStack, m_historyDock);
    view->setObjectName("historyView");
    view->setAlternatingRowColors(true);
    view->setSpacing(2);
    m_historyDock->setWidget(view);
    ui->actionUndo->setDisabled(true);
    ui->actionRedo->setDisabled(true);
}

void MainWindow::setupExportDocks()
{
    const Qt::WindowFlags flags = Qt::CustomizeWindowHint | Qt::WindowCloseButtonHint;
    m_encodeDock = new EncodeDock;
    m_encodeDock->installEventFilter(this);
    m_encodeDock->setWindowFlags(flags);
    m_encodeDock->setWindowModality(Qt::WindowModal);
    m_encodeDock->hide();

    m_jobsDock = new JobsDock;
    m_jobsDock->installEventFilter(this);
    m_jobsDock->setWindowFlags(flags);
    m_jobsDock->setWindowModality(Qt::WindowModal);
    // Finished exports open in this window; job logs show over it.
    MainWindowJobHost::install(this);

    m_encodeTaskDock = new EncodeTaskDock;
    m_encodeTaskDock->installEventFilter(this);
    m_encodeTaskDock->setWindowFlags(flags);
    m_encodeTaskDock->setWindowModality(Qt::WindowModal);

    // The window's own signals, in the order their receivers run.
    connect(this, &MainWindow::producerOpened, m_player, [this] { m_player->onProducerOpened(); });
    connect(this, &MainWindow::producerOpened, m_filterController,
            [this] { m_filterController->setProducer(); });
    connect(this, &MainWindow::producerOpened, this, &MainWindow::onProducerOpened);
    connect(this, &MainWindow::producerOpened, m_encodeDock, &EncodeDock::onProducerOpened);
    connect(this, &MainWindow::profileChanged, m_encodeDock, &EncodeDock::onProfileChanged);
    connect(this, &MainWindow::profileChanged, this, &MainWindow::onProfileChanged);

    connect(m_timelineDock, &TimelineDock::clipCopied, m_encodeDock, &EncodeDock::onProducerOpened);
    // The clip opened asked for its file's hash; it keeps it once read.
    connect(&FileHashCache::singleton(), &FileHashCache::hashReady, this,
            [](const QString& path) {
                Mlt::Controller* engine = Mlt::Controller::singleton();
                Mlt::Producer* producer = engine->producer();
                if (producer && producer->is_valid() && engine->isClip()
                    && Mlt::Controller::hashPath(*producer) == path)
                    engine->getHash(*producer);
            });

    connect(m_encodeDock, &EncodeDock::captureStateChanged, m_player,
            &Player::onCaptureStateChanged);
    connect(m_encodeDock, &EncodeDock::captureStateChanged, m_videoFiltersDock,
            &QWidget::setDisabled);
    connect(m_encodeDock, &EncodeDock::captureStateChanged, m_audioFiltersDock,
            &QWidget::setDisabled);
    connect(m_encodeDock, &EncodeDock::captureStateChanged, ui->actionOpen, &QAction::setDisabled);
    connect(m_encodeDock, &EncodeDock::captureStateChanged, ui->actionOpenOther,
            &QAction::setDisabled);
    connect(m_encodeDock, &EncodeDock::captureStateChanged, ui->actionExit, &QAction::setDisabled);
    connect(m_encodeDock, &EncodeDock::captureStateChanged, this,
            &MainWindow::onCaptureStateChanged);
    connect(m_encodeDock, &EncodeDock::captureStateChanged, m_historyDock, &QWidget::setDisabled);

    connect(&JobQueue::singleton(), &JobQueue::jobAdded, m_jobsDock, &QWidget::show);
    connect(&JobQueue::singleton(), &JobQueue::jobAdded, m_jobsDock, &QWidget::raise);
    connect(&EncodeTaskQueue::singleton(), &EncodeTaskQueue::taskAdded, m_encodeTaskDock,
            &QWidget::show);
    connect(&EncodeTaskQueue::singleton(), &EncodeTaskQueue::taskAdded, m_encodeTaskDock,
            &QWidget::raise);
}

void MainWindow::initParentDockForResourceDock()
{
    m_resourceContainer = new ContainerDock(0, this);
    m_resourceContainer->setObjectName("ResourceDockContainer");
    addDockWidget(Qt::LeftDockWidgetArea, m_resourceContainer);
}

void MainWindow::initParentDockForPropteriesDock()
{
    m_propertiesContainer = new ContainerDock(3, this);
    m_propertiesContainer->setObjectName("PropertiesDockContainer");
    addDockWidget(Qt::RightDockWidgetArea, m_propertiesContainer);
}

void MainWindow::addResourceDocks()
{
    MainInterface* host = MainInterface::singleton();
    LOG_DEBUG() << "RecentDock";
    m_recentDock = Pallisk_CreateRecentDock(host);
    addResourceDock(m_recentDock, tr("File"), tr("Media"), QIcon(":/icons/light/32x32/file.png"),
                    QIcon(":/icons/light/32x32/file-highlight.png"));
    LOG_DEBUG() << "VideoFilterDock";
    m_videoFilterResourceDock = Pallisk_CreateVideoFilterDock(host);
    addResourceDock(m_videoFilterResourceDock, tr("Video Filter"), tr("Video Filters"),
                    QIcon(":/icons/light/32x32/video_filter.png"),
                    QIcon(":/icons/light/32x32/video_filter_on.png"));
    LOG_DEBUG() << "AudioFilterDock";
    m_audioFilterResourceDock = Pallisk_CreateAudioFilterDock(host);
    addResourceDock(m_audioFilterResourceDock, tr("Audio Filter"), tr("Audio Filters"),
                    QIcon(":/icons/light/32x32/audio_filter.png"),
                    QIcon(":/icons/light/32x32/audio_filter_on.png"));
    // A filter list shown while the catalogue still loads finishes the load
    // at once, so it never shows part of the catalogue.
    for (QDockWidget* dock : {m_videoFilterResourceDock, m_audioFilterResourceDock})
        completeCatalogueWhenShown(dock);
    LOG_DEBUG() << "TextDock";
    m_textDock = Pallisk_CreateTextDock(host);
    addResourceDock(m_textDock, tr("Text"), tr("Text/Credit"), QIcon(":/icons/light/32x32/text.png"),
                    QIcon(":/icons/light/32x32/text-highlight.png"));
    LOG_DEBUG() << "StickersDock";
    // The sticker dock's tip is a question like the window's own.
    Pallisk_SetDialogRunner([](QDialog& dialog) { return DialogService::instance().exec(dialog); });
    m_stickerDock = Pallisk_CreateStickerDock(host);
    addResourceDock(m_stickerDock, tr("Stickers"), tr("Stickers"),
                    QIcon(":/icons/light/32x32/anim-stickers.png"),
                    QIcon(":/icons/light/32x32/anim-stickers-highlight.png"));
    LOG_DEBUG() << "Auido";
    m_musicDock = Pallisk_CreateAudioDock(host);
    addResourceDock(m_musicDock, tr("Audio"), tr("Music/Sound"),
                    QIcon(":/icons/light/32x32/audio.png"),
                    QIcon(":/icons/light/32x32/audio-highlight.png"));
}

void MainWindow::completeCatalogueWhenShown(QDockWidget* dock)
{
    if (!dock)
        return;
    connect(dock, &QDockWidget::visibilityChanged, this, [this](bool visible) {
        if (visible && m_filterController)
            m_filterController->loadFilterMetadata();
    });
}

void MainWindow::addResourceDock(QDockWidget* dock, QString tabButtonTitle,
                                 QString tabButtonTooltip, QIcon tabButtonNormalIcon,
                                 QIcon tabButtonAcitveIcon)
{
    if (!dock)
        return;
    dock->setFeatures(QDockWidget::NoDockWidgetFeatures);
    dock->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    // One column of items: narrow enough for the window to fit a
    // 1280x720 screen, and wide enough for the sticker dock's class and
    // animation boxes side by side.
    dock->setMinimumSize(264, 272);
    dock->setTitleBarWidget(new QWidget);
    m_resourceContainer->addDock(dock, tabButtonTitle, tabButtonTooltip, tabButtonNormalIcon,
                                 tabButtonAcitveIcon);
}

void MainWindow::addPropertiesDock(QDockWidget* dock, QString tabButtonTitle,
                                   QString tabButtonTooltip, QIcon tabButtonNormalIcon,
                                   QIcon tabButtonAcitveIcon)
{
    dock->setFeatures(QDockWidget::NoDockWidgetFeatures);
    dock->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    dock->setMinimumSize(410, 272);
    dock->setTitleBarWidget(new QWidget);
    m_propertiesContainer->addDock(dock, tabButtonTitle, tabButtonTooltip, tabButtonNormalIcon,
                                   tabButtonAcitveIcon);
}

void MainWindow::setupPropertiesDocks()
{
    m_propertiesDock = new QDockWidget(tr("Properties"));
    m_propertiesDock->installEventFilter(this);
    m_propertiesDock->setWindowFlags(Qt::CustomizeWindowHint | Qt::WindowCloseButtonHint);
    m_propertiesDock->setWindowModality(Qt::WindowModal);
    m_propertiesDock->setObjectName("propertiesDock");
    m_propertiesDock->setWindowIcon(ui->actionProperties->icon());
    m_propertiesDock->setMinimumWidth(410);
    m_propertiesDock->setStyleSheet(".QWidget {background-color: rgb(53,53,53)}");
    auto floatingScroll = new QScrollArea;
    floatingScroll->setWidgetResizable(true);
    m_propertiesDock->setWidget(floatingScroll);
    connect(m_encodeDock, &EncodeDock::captureStateChanged, m_propertiesDock,
            &QWidget::setDisabled);

    m_simplePropertiesDock = new QDockWidget(tr("Simple Properties"));
    m_simplePropertiesDock->setObjectName("simplePropertiesDock");
    auto scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setStyleSheet("QScrollArea {background-color: rgb(26, 30, 34)}");
    m_simplePropertiesDock->setWidget(scroll);
    addPropertiesDock(m_simplePropertiesDock, tr("Properties"), tr("Properties"),
                      QIcon(":/icons/light/32x32/show-properties.png"),
                      QIcon(":/icons/light/32x32/show-properties-highlight.png"));

    // The filter pages list the catalogue for adding a filter.
    completeCatalogueWhenShown(m_videoFiltersDock);
    completeCatalogueWhenShown(m_audioFiltersDock);
    m_videoFiltersDock->setExtraQmlContextProperty("propertiesContainer", m_propertiesContainer);
    addPropertiesDock(m_videoFiltersDock, tr("Video Filter"),
                      tr("Set the Parameters of the Video Filters Applied to Current Clip"),
                      QIcon(":/icons/light/32x32/video_filter.png"),
                      QIcon(":/icons/light/32x32/video_filter_on.png"));
    m_audioFiltersDock->setExtraQmlContextProperty("propertiesContainer", m_propertiesContainer);
    addPropertiesDock(m_audioFiltersDock, tr("Audio Filter"),
                      tr("Set the Parameters of the Audio Filters Applied to Current Clip"),
                      QIcon(":/icons/light/32x32/audio_filter.png"),
                      QIcon(":/icons/light/32x32/audio_filter_on.png"));
}

// Window state and projects.

QString MainWindow::untitledFileName()
{
    const QString data = QStandardPaths::standardLocations(QStandardPaths::AppDataLocation).value(0);
    QDir().mkpath(data);
    return QDir(data).filePath("__untitled__.ovp");
}

void MainWindow::setCurrentFile(const QString& fileName)
{
    m_currentFile = (fileName == untitledFileName()) ? QString() : fileName;
    const QString shown = m_currentFile.isEmpty() ? tr("Untitled")
                                                  : QFileInfo(m_currentFile).fileName();
    setWindowTitle(tr("%1[*] - %2").arg(shown, tr("Orvanta")));
}

void MainWindow::updateWindowTitle()
{
    setCurrentFile(m_currentFile);
}

void MainWindow::readWindowSettings()
{
    LOG_DEBUG() << "begin";
    TamselSettings& settings = TamselSettings::singleton();
    // The built-in arrangement of this version is the one Restore Layout
    // goes back to.
    settings.setWindowGeometryDefault(saveGeometry());
    settings.setWindowStateDefault(saveState(0));
    settings.sync();
    restoreGeometry(settings.windowGeometry());
    restoreState(settings.windowState(), 0);
    LOG_DEBUG() << "end";
}

void MainWindow::writeSettings()
{
    TamselSettings& settings = TamselSettings::singleton();
    settings.setWindowGeometry(saveGeometry());
    settings.setWindowState(saveState(0));
    settings.sync();
}

void MainWindow::readPlayerSettings()
{
    LOG_DEBUG() << "begin";
    TamselSettings& settings = TamselSettings::singleton();
    ui->actionRealtime->setChecked(settings.playerRealtime());
    ui->actionProgressive->setChecked(settings.playerProgressive());
    ui->actionScrubAudio->setChecked(settings.playerScrubAudio());
    ui->actionJack->setChecked(settings.playerJACK());
    ui->actionGPU->setChecked(settings.playerGPU());
    Mlt::Controller::singleton()->videoWidget()->setProperty("gpu", ui->actionGPU->isChecked());

    const QString deinterlacer = settings.playerDeinterlacer();
    QAction* deinterlace = ui->actionYadifSpatial;
    if (deinterlacer == QLatin1String("onefield"))
        deinterlace = ui->actionOneField;
    else if (deinterlacer == QLatin1String("linearblend"))
        deinterlace = ui->actionLinearBlend;
    else if (deinterlacer == QLatin1String("yadif-nospatial"))
        deinterlace = ui->actionYadifTemporal;
    checkOneOf({ui->actionOneField, ui->actionLinearBlend, ui->actionYadifTemporal,
                ui->actionYadifSpatial},
               deinterlace);

    const QString interpolation = settings.playerInterpolation();
    QAction* rescale = ui->actionHyper;
    if (interpolation == QLatin1String("nearest"))
        rescale = ui->actionNearest;
    else if (interpolation == QLatin1String("bilinear"))
        rescale = ui->actionBilinear;
    else if (interpolation == QLatin1String("bicubic"))
        rescale = ui->actionBicubic;
    checkOneOf({ui->actionNearest, ui->actionBilinear, ui->actionBicubic, ui->actionHyper},
               rescale);

    const QString external = settings.playerExternal();
    bool isScreen = false;
    external.toInt(&isScreen);
    const bool isDevice = !external.isEmpty() && !isScreen;
    if (QAction* monitor = actionWithData(m_externalGroup, external)) {
        monitor->setChecked(true);
        if (monitor->data().toString().startsWith(QLatin1String("decklink")) && m_keyerMenu)
            m_keyerMenu->setEnabled(true);
    }

    if (m_keyerGroup) {
        const int keyer = settings.playerKeyerMode();
        for (QAction* action : m_keyerGroup->actions()) {
            if (action->data().toInt() == keyer) {
                action->setChecked(true);
                break;
            }
        }
    }

    QString profile = settings.playerProfile();
    // A device monitor needs a fixed video mode.
    if (isDevice && profile.isEmpty())
        profile = QStringLiteral("atsc_720p_50");
    // A mode of the user's own may be stored by its name or by its file.
    const QString resolved = VideoModes::resolve(profile);
    if (m_profileGroup) {
        for (QAction* action : m_profileGroup->actions()) {
            const QString data = action->data().toString();
            if (data.isEmpty() && isDevice)
                action->setDisabled(true);
            if (data == profile || (!data.isEmpty() && data == resolved)) {
                action->setChecked(true);
                break;
            }
        }
    }

    checkOneOf({ui->actionGammaRec709, ui->actionGammaSRGB},
               settings.playerGamma() == QLatin1String("bt709") ? ui->actionGammaRec709
                                                                 : ui->actionGammaSRGB);
    LOG_DEBUG() << "end";
}

void MainWindow::configureVideoWidget()
{
    LOG_DEBUG() << "begin";
    Mlt::Controller* engine = Mlt::Controller::singleton();
    QObject* video = engine->videoWidget();
    TamselSettings& settings = TamselSettings::singleton();

    // Without the Settings menu's groups the stored choices stand for the
    // checked ones.
    // A stored mode that no entry of the menu stands for (the modes of the
    // aspect-ratio dialog) is still the one to work in.
    const QAction* mode = m_profileGroup ? m_profileGroup->checkedAction() : nullptr;
    setProfile(mode ? mode->data().toString() : settings.playerProfile());
    video->setProperty("realtime", ui->actionRealtime->isChecked());

    const QAction* monitor = m_externalGroup ? m_externalGroup->checkedAction() : nullptr;
    const QString external = m_externalGroup ? (monitor ? monitor->data().toString() : QString())
                                             : settings.playerExternal();
    bool isScreen = false;
    external.toInt(&isScreen);
    if (ui->menuExternal && !external.isEmpty() && !isScreen) {
        video->setProperty("mlt_service", external);
        video->setProperty("progressive", engine->profile().progressive() != 0);
        ui->actionProgressive->setEnabled(false);
    } else {
        video->setProperty("progressive", ui->actionProgressive->isChecked());
    }

    QString deinterlace = QStringLiteral("yadif");
    if (ui->actionOneField->isChecked())
        deinterlace = QStringLiteral("onefield");
    else if (ui->actionLinearBlend->isChecked())
        deinterlace = QStringLiteral("linearblend");
    else if (ui->actionYadifTemporal->isChecked())
        deinterlace = QStringLiteral("yadif-nospatial");
    video->setProperty("deinterlace_method", deinterlace);

    QString rescale = QStringLiteral("hyper");
    if (ui->actionNearest->isChecked())
        rescale = QStringLiteral("nearest");
    else if (ui->actionBilinear->isChecked())
        rescale = QStringLiteral("bilinear");
    else if (ui->actionBicubic->isChecked())
        rescale = QStringLiteral("bicubic");
    video->setProperty("rescale", rescale);

    if (m_keyerGroup && m_keyerGroup->checkedAction())
        video->setProperty("keyer", m_keyerGroup->checkedAction()->data());
    LOG_DEBUG() << "end";
}

void MainWindow::on_actionRestoreLayout_triggered()
{
    TamselSettings& settings = TamselSettings::singleton();
    restoreGeometry(settings.windowGeometryDefault());
    restoreState(settings.windowStateDefault(), 0);
}

void MainWindow::on_actionShowTitleBars_triggered(bool checked)
{
    for (QDockWidget* dock : findChildren<QDockWidget*>()) {
        QWidget* old = dock->titleBarWidget();
        if (checked) {
            dock->setTitleBarWidget(nullptr);
        } else if (!dock->isFloating()) {
            dock->setTitleBarWidget(new QWidget);
        } else {
            continue;
        }
        // A replaced title widget stays a hidden child of the dock; toggling
        // back and forth would pile them up.
        delete old;
    }
    TamselSettings::singleton().setShowTitleBars(checked);
}

void MainWindow::on_actionShowToolbar_triggered(bool)
{
}

void MainWindow::onToolbarVisibilityChanged(bool visible)
{
    ui->actionShowToolbar->setChecked(visible);
    TamselSettings::singleton().setShowToolBar(visible);
}

void MainWindow::showEvent(QShowEvent*)
{
    // Keys for a focused QML view arrive at the native window first.
    if (windowHandle())
        windowHandle()->installEventFilter(this);
}

void MainWindow::resizeEvent(QResizeEvent*)
{
    resizePlayer();
}

void MainWindow::resizePlayer()
{
    if (!m_player || !m_resourceContainer || !m_propertiesContainer || !m_timelineDock)
        return;
    PlayerFit::Input input;
    const QSize video = m_player->videoSize();
    input.videoWidth = video.width();
    input.videoHeight = video.height();
    input.timelineHeight = m_timelineDock->height();
    input.timelineMinimumHeight = m_timelineDock->minimumSize().height();
    input.resourceWidth = m_resourceContainer->width();
    input.resourceMinimumWidth = m_resourceContainer->minimumSize().width();
    input.propertiesWidth = m_propertiesContainer->width();
    input.propertiesMinimumWidth = m_propertiesContainer->minimumSize().width();
    const PlayerFit::Result fit = PlayerFit::compute(input);
    if (fit.timelineHeight >= 0)
        resizeDocks({m_timelineDock}, {fit.timelineHeight}, Qt::Vertical);
    QList<QDockWidget*> docks;
    QList<int> widths;
    if (fit.resourceWidth >= 0) {
        docks << m_resourceContainer;
        widths << fit.resourceWidth;
    }
    if (fit.propertiesWidth >= 0) {
        docks << m_propertiesContainer;
        widths << fit.propertiesWidth;
    }
    if (!docks.isEmpty())
        resizeDocks(docks, widths, Qt::Horizontal);
}

void MainWindow::setFullScreen(bool isFullScreen)
{
    if (!isFullScreen)
        return;
    showFullScreen();
    ui->actionEnter_Full_Screen->setVisible(false);
    ui->actionFullscreen->setVisible(false);
}

void MainWindow::createMultitrackModelIfNeeded()
{
    LOG_DEBUG() << "begin";
    MultitrackModel& model = m_timelineDock->model();
    if (!model.tractor()) {
        setCurrentFile(QString());
        model.createIfNeeded();
        model.addAudioTrack();
        model.addVideoTrack();
        model.addAudioTrack();
        m_timelineDock->setCurrentTrack(1);
        setWindowModified(false);
        Mlt::Controller::singleton()->setProducer(new Mlt::Producer(*model.tractor()), false);
    }
    LOG_DEBUG() << "end";
}

void MainWindow::onMultitrackClosed()
{
    LOG_DEBUG() << "begin";
    Mlt::Controller* engine = Mlt::Controller::singleton();
    setProfile(TamselSettings::singleton().playerProfile());
    setCurrentFile(QString());
    setWindowModified(false);
    m_undoStack->clear();
    engine->resetURL();
    replaceAutoSaveFile(new AutoSaveFile(untitledFileName()));
    m_player->enableTab(Player::ProjectTab, false);
    // The closed timeline is replaced at once by a new empty one, which the
    // player shows from its start; the filter pages list nothing.
    createMultitrackModelIfNeeded();
    m_player->showFromStart();
    if (m_filterController->attachedModel()->producer())
        m_filterController->attachedModel()->reset();
    LOG_DEBUG() << "end";
}

void MainWindow::open(QString url, const Mlt::Properties* properties)
{
    LOG_DEBUG() << url;
    if (isLoadingProject()) {
        // The load's worker has the engine to itself until it ends.
        showStatusMessage(tr("A project is still loading; %1 was not opened")
                              .arg(QDir::toNativeSeparators(url)));
        return;
    }
    if (url.endsWith(QLatin1String(".ovp"))) {
        openProject(url, properties);
        return;
    }
    // A media file. Without a timeline it replaces the window's document.
    Mlt::Controller* engine = Mlt::Controller::singleton();
    const QAction* mode = m_profileGroup ? m_profileGroup->checkedAction() : nullptr;
    const bool automatic = mode ? mode->data().toString().isEmpty()
                                : TamselSettings::singleton().playerProfile().isEmpty();
    if (!multitrack()) {
        if (!continueModified())
            return;
        setCurrentFile(QString());
        setWindowModified(false);
        engine->resetURL();
        if (automatic)
            engine->profile().set_explicit(false);
    } else if (automatic) {
        // The empty timeline every session and new project starts with
        // fixes the mode it was made in; in the automatic mode the first
        // clip opened into it sets the mode instead, and the mode holds
        // once the timeline has a clip.
        engine->profile().set_explicit(!isTimelineEmpty());
    }
    open1(url, properties);
}

bool MainWindow::isTimelineEmpty() const
{
    const MultitrackModel& model = m_timelineDock->model();
    for (int row = 0; row < model.trackList().size(); ++row) {
        std::unique_ptr<Mlt::Playlist> playlist = model.trackPlaylist(row);
        if (!playlist)
            continue;
        for (int i = 0; i < playlist->count(); ++i) {
            if (!playlist->is_blank(i))
                return false;
        }
    }
    return true;
}

// Project files: what happens before a project replaces the timeline.
void MainWindow::openProject(QString url, const Mlt::Properties* properties)
{
    {
        MltXmlChecker checker;
        const bool readable = checker.check(url);
        if (!readable && !mayOpenUnreadable(url)) {
            // Nothing is closed for a project that cannot load: the one open
            // stays as it is, unsaved changes and all.
            reportUnreadableProject(url, checker);
            return;
        }
        if (readable && !isCompatibleWithGpuMode(checker))
            return;
        if (!continueModified())
            return;
        MultitrackModel& model = m_timelineDock->model();
        if (model.tractor())
            model.close();
        else
            onMultitrackClosed();
        // A project read only in part is never repaired nor opened; one
        // that may open unread has no file to repair.
        if (readable && !isXmlRepaired(checker, url))
            return;
    }
    const bool copyTaken = checkAutoSave(url);
    if (copyTaken || QFileInfo::exists(url)) {
        // The project's own video mode is taken when it loads.
        Mlt::Controller::singleton()->profile().set_explicit(false);
        setWindowModified(copyTaken);
    }

    if (url == untitledFileName()) {
        open1(url, properties);
        return;
    }
    loadProject(url, properties);
}

void MainWindow::open1(QString url, const Mlt::Properties* properties)
{
    showOpened(url, properties, Mlt::Controller::singleton()->open(url) == 0);
}

bool MainWindow::isLoadingProject() const
{
    return m_projectLoader && m_projectLoader->isBusy();
}

void MainWindow::loadProject(const QString& url, const Mlt::Properties* properties)
{
    Mlt::Controller* engine = Mlt::Controller::singleton();
    if (!m_projectLoader) {
        m_projectLoader = new ProjectLoader(*engine, this);
        connect(m_projectLoader, &ProjectLoader::abandonedLoadEnded, this,
                &MainWindow::onAbandonedLoadEnded);
    }
    LOG_DEBUG() << "Open project";
    Mlt::Producer* producer = nullptr;
    QString error;
    if (m_projectLoader->load(url, &producer, &error) == ProjectLoader::Cancelled) {
        onProjectLoadCancelled(url);
        return;
    }
    const bool opened = engine->adopt(url, producer, error) == 0;
    // A document that is no project of ours (another tool's, under our
    // file name) opens as a clip in the source player; the timeline stays
    // the empty one. The window must not take the file as the project's,
    // or the next save would write that timeline over the document.
    const bool foreign = opened && !engine->isMultitrack() && !url.startsWith(AutoSaveFile::path());
    if (foreign)
        replaceAutoSaveFile(new AutoSaveFile(untitledFileName()));
    showOpened(url, properties, opened);
    if (foreign)
        showStatusMessage(tr("%1 is no Orvanta project: it opened as a clip in the source player. "
                             "The project stays untitled; saving it writes the timeline to a "
                             "new file.")
                              .arg(QDir::toNativeSeparators(url)));
}

void MainWindow::onProjectLoadCancelled(const QString& url)
{
    // As after a failed open: the project before was closed and the empty
    // untitled timeline made for it stays, unmodified.
    keepUnopenedCopy(url);
    setCurrentFile(QString());
    setWindowModified(false);
    showStatusMessage(tr("Opening %1 was cancelled").arg(QDir::toNativeSeparators(url)));
    if (m_projectLoader->isBusy()) {
        // The worker still has the engine; nothing here may reach it until
        // it has ended.
        setEnabled(false);
        return;
    }
    onAbandonedLoadEnded();
}

void MainWindow::onAbandonedLoadEnded()
{
    setEnabled(true);
    Mlt::Controller* engine = Mlt::Controller::singleton();
    // The load may have taken the cancelled project's video mode.
    setProfile(TamselSettings::singleton().playerProfile());
    if (Mlt::Tractor* tractor = multitrack()) {
        engine->setProducer(new Mlt::Producer(*tractor), false);
        m_player->onProducerOpened(false);
    }
}

void MainWindow::showOpened(const QString& url, const Mlt::Properties* properties, bool opened)
{
    Mlt::Controller* engine = Mlt::Controller::singleton();
    if (!opened) {
        keepUnopenedCopy(url);
        if (Mlt::Tractor* tractor = multitrack()) {
            engine->setProducer(new Mlt::Producer(*tractor), false);
            // The player still held the closed producer's length and points.
            m_player->onProducerOpened(false);
        }
        if (url != untitledFileName()) {
            // Asked for by the user, so the user is told, with the reason
            // when the engine knows more than that the file was refused.
            const QString reason = engine->errorString();
            showStatusMessage(reason.isEmpty() ? tr("Failed to open ") + url : reason);
            onOpenFailed(url);
        }
        return;
    }
    // Mlt::Properties takes no const access; the properties are only read.
    auto given = const_cast<Mlt::Properties*>(properties);
    if (given && given->is_valid())
        mlt_properties_inherit(engine->producer()->get_properties(), given->get_properties());
    m_player->setPauseAfterOpen(!engine->isClip());
    open(engine->producer());

    if (url.startsWith(AutoSaveFile::path())) {
        // A recovered copy is recorded under its project's own path; the
        // untitled project is no file of the user's.
        QString managed;
        {
            QMutexLocker locker(&m_autosaveMutex);
            if (m_autosaveFile)
                managed = m_autosaveFile->managedFileName();
        }
        if (!managed.isEmpty() && managed != untitledFileName()) {
            onFileOpened(managed);
            LOG_INFO() << managed;
        }
        return;
    }
    onFileOpened(url);
    LOG_INFO() << url;
}

void MainWindow::onFileOpened(QString filePath)
{
    // A clip template is no file of the user's.
    if (filePath.endsWith(QLatin1String(".mlt")))
        return;
    Pallisk_AddFileToRecentDock(filePath);
    create_security_bookmark(filePath.toUtf8().constData());
}

bool MainWindow::mayOpenUnreadable(const QString& url) const
{
    // The untitled project usually has no file yet, and a project that has
    // gone may still have a copy left by a crash: both take the road on,
    // where the copy is offered.
    // A file that is there and cannot be read is refused, whatever it is.
    if (QFileInfo::exists(url))
        return false;
    if (url == untitledFileName())
        return true;
    const QFileInfo copy(QDir(AutoSaveFile::path()).filePath(AutoSaveFile::hashName(url)
                                                              + QStringLiteral(".ovp")));
    return copy.exists() && copy.size() > 0;
}

void MainWindow::reportUnreadableProject(const QString& url, const MltXmlChecker& checker)
{
    LOG_WARNING() << "cannot read the project" << url << checker.errorString() << "line"
                  << checker.errorLine();
    showStatusMessage(tr("Failed to open ") + url);
    if (InvalidProjectDialog::isAccessDenied(url)) {
        // Not the file but the user's rights stand in the way: the notice
        // says what to do about them. Nothing waits for it.
        auto notice = new InvalidProjectDialog(this);
        notice->setAttribute(Qt::WA_DeleteOnClose);
        notice->setFileName(url);
        notice->show();
        return;
    }
    const QString reason = checker.errorLine() > 0
                               ? tr("line %1: %2").arg(checker.errorLine()).arg(checker.errorString())
                               : checker.errorString();
    showWarning(tr("Failed to open ") + QDir::toNativeSeparators(url), reason);
}

void MainWindow::showWarning(const QString& text, const QString& informativeText,
                             const QString& title)
{
    MessageBoxRequest request;
    request.parent = this;
    request.icon = QMessageBox::Warning;
    request.title = title;
    request.text = text;
    request.informativeText = informativeText;
    request.buttons = QMessageBox::Ok;
    request.defaultButton = QMessageBox::Ok;
    DialogService::instance().message(request);
}

void MainWindow::onOpenFailed(QString filePath)
{
    LOG_WARNING() << "failed to open" << filePath;
    // A project that cannot be loaded has already replaced the timeline
    // with an empty one: the user must learn why, not only in passing.
    if (!filePath.endsWith(QLatin1String(".ovp")))
        return;
    showWarning(tr("Failed to open ") + QDir::toNativeSeparators(filePath));
}

void MainWindow::open(Mlt::Producer* producer)
{
    if (!producer)
        return;
    if (!producer->is_valid())
        showStatusMessage(tr("Failed to open "));
    else if (producer->get_int("error"))
        showStatusMessage(tr("Failed to open ") + QString::fromUtf8(producer->get("resource")));

    bool isScreen = false;
    const int screen = TamselSettings::singleton().playerExternal().toInt(&isScreen);
    if (isScreen) {
        QScreen* shown = windowHandle() ? windowHandle()->screen() : QGuiApplication::primaryScreen();
        if (screen != QGuiApplication::screens().indexOf(shown))
            m_player->moveVideoToScreen(screen);
    }

    // The engine owns the producer from here on, and frees an invalid one.
    Mlt::Controller* engine = Mlt::Controller::singleton();
    if (engine->setProducer(producer, false) == 0) {
        emit producerOpened();
        if (!engine->profile().is_explicit() || engine->isMultitrack() || engine->isPlaylist())
            emit profileChanged();
    }
    activateWindow();
}

Mlt::Tractor* MainWindow::multitrack()
{
    return m_timelineDock ? m_timelineDock->model().tractor() : nullptr;
}

Mlt::Playlist* MainWindow::playlist()
{
    return nullptr;
}

void MainWindow::addPlayer()
{
    ui->centralWidget->layout()->addWidget(m_player);
}

void MainWindow::setMultitrackAsCurrentProducer()
{
    Mlt::Controller* engine = Mlt::Controller::singleton();
    Mlt::Tractor* tractor = multitrack();
    if (!tractor || !engine->producer()
        || engine->producer()->get_producer() == tractor->get_producer())
        return;
    engine->setProducer(new Mlt::Producer(*tractor), false);
    m_player->setIn(-1);
    m_player->setOut(-1);
    m_player->onProducerOpened(false);
    m_player->setFocus(Qt::OtherFocusReason);
    m_player->enableTab(Player::ProjectTab, true);
    m_player->switchToTab(Player::ProjectTab);
    m_timelineDock->emitSelectedFromSelection();
}

void MainWindow::seekTimeline(int position)
{
    LOG_DEBUG() << "begin";
    if (!multitrack())
        return;
    setMultitrackAsCurrentProducer();
    if (Mlt::Controller::singleton()->producer())
        m_player->seek(position);
}

void MainWindow::seekPlaylist(int)
{
    LOG_DEBUG() << "begin";
}

void MainWindow::highlightCurrentJobs(int index)
{
    m_jobsDock->highlightCurrentJobs(index);
}

// Edits.

void MainWindow::pushCommand(QUndoCommand* command)
{
    m_undoStack->push(command);
}

void MainWindow::on_actionUndo_triggered()
{
    m_undoStack->undo();
}

void MainWindow::on_actionRedo_triggered()
{
    m_undoStack->redo();
}

void MainWindow::showStatusMessage(QString message, int timeoutSeconds)
{
    LOG_INFO() << message;
    m_player->setStatusLabel(message, timeoutSeconds, nullptr);
    if (statusBarAction) {
        // Later: the message may come from the action's own handler.
        statusBarAction->deleteLater();
        statusBarAction = nullptr;
    }
}

void MainWindow::showStatusMessage(QAction* action, int timeoutSeconds)
{
    if (!action)
        return;
    if (action != statusBarAction) {
        delete statusBarAction;
        statusBarAction = action;
    }
    action->setParent(nullptr);
    m_player->setStatusLabel(action->text(), timeoutSeconds, action);
}

void MainWindow::setCurrentTrack(int trackIndex)
{
    LOG_DEBUG() << "begin";
    if (multitrack())
        m_timelineDock->setCurrentTrack(trackIndex);
    LOG_DEBUG() << "end";
}

void MainWindow::setPauseAfterOpen(bool pause)
{
    m_player->setPauseAfterOpen(pause);
}

void MainWindow::onTextAddToTimeline(void* producer)
{
    m_timelineDock->addTextToTimeline(static_cast<Mlt::Producer*>(producer));
}

void MainWindow::onFilterAddToTimeline(void* producer)
{
    m_timelineDock->addFilterToTimeline(static_cast<Mlt::Producer*>(producer));
}

void MainWindow::resetCurrentFilterForTimelineDock()
{
    const int index = m_filterController->currentRow();
    if (index >= 0)
        m_timelineDock->setCurrentFilter(m_filterController->currentFilter(),
                                         m_filterController->attachedModel()->getMetadata(index), 0);
}

void MainWindow::onShowPropertiesVideoFilterDock()
{
    m_propertiesContainer->showDock(m_videoFiltersDock);
}

void MainWindow::showTextPanel(int row)
{
    if (row < 0)
        return;
    onShowPropertiesVideoFilterDock();
    m_filterController->setCurrentFilter(row);
}

void MainWindow::onShowPropertiesAudioFilterDock()
{
    m_propertiesContainer->showDock(m_audioFiltersDock);
}

void MainWindow::appendClipToPlaylist()
{
}

void MainWindow::appendTextToTimeline(int)
{
}

void MainWindow::showCurrentTextSettingWidget(Mlt::Producer*)
{
}

void MainWindow::showPropertiesDock()
{
    m_propertiesContainer->showDock(m_simplePropertiesDock);
}

void MainWindow::showPlaylistDock()
{
}

void MainWindow::showRecentDock()
{
}

void MainWindow::showFilterDock()
{
    m_videoFiltersDock->show();
}

void MainWindow::showAudioFilterDock()
{
    m_audioFiltersDock->show();
}

void MainWindow::onPropertiesDockTriggered(bool checked)
{
    if (checked) {
        m_propertiesDock->show();
        m_propertiesDock->raise();
    } else {
        m_propertiesDock->hide();
    }
}

void MainWindow::onJobsDockTriggered(bool checked)
{
    if (checked) {
        m_jobsDock->show();
        m_jobsDock->raise();
    }
}

void MainWindow::on_tasksDockTriggered(bool checked)
{
    if (checked) {
        m_encodeTaskDock->show();
        m_encodeTaskDock->raise();
    }
}

void MainWindow::onTimelineDockTriggered(bool checked)
{
    if (checked) {
        m_timelineDock->show();
        m_timelineDock->raise();
    }
}

void MainWindow::showLoadProgress()
{
    QProgressDialog dialog(QStringLiteral("Loading file..."), QString(), 0, 0, this, Qt::Sheet);
    dialog.setCancelButton(nullptr);
    dialog.resize(dialog.width() + 200, dialog.height() + 20);
    connect(this, &MainWindow::hideProgressDialog, &dialog, &QProgressDialog::cancel);
    dialog.exec();
}

void MainWindow::onFiltersDockTriggered(bool)
{
}

void MainWindow::onHistoryDockTriggered(bool)
{
}

void MainWindow::onRecentDockTriggered(bool)
{
}

void MainWindow::onPlaylistDockTriggered(bool)
{
}

void MainWindow::onEncodeTriggered(bool checked)
{
    if (!checked)
        return;
    MultitrackModel& model = m_timelineDock->model();
    LOG_DEBUG() << "trackList count is:" << model.trackList().size();
    for (int i = 0; i < model.trackList().size(); ++i) {
        const int count = m_timelineDock->clipCount(i);
        QScopedPointer<Mlt::ClipInfo> info(m_timelineDock->getClipInfo(i, 0));
        LOG_DEBUG() << "clipCount is:" << count;
        const bool blank = info && info->resource && qstrcmp(info->resource, "blank") == 0;
        if (count != 1 || !blank) {
            m_encodeDock->show();
            return;
        }
    }
    MessageBoxRequest request;
    request.parent = this;
    request.text = tr("To export video, you must add one or more files to timeline.");
    request.buttons = QMessageBox::Ok;
    request.defaultButton = QMessageBox::Ok;
    DialogService::instance().message(request);
}

void MainWindow::showTimeline()
{
    m_timelineDock->show();
    m_timelineDock->raise();
}

void MainWindow::on_actionCut_triggered()
{
    showTimeline();
    m_timelineDock->removeSelection(true);
}

void MainWindow::on_actionCopy_triggered()
{
    showTimeline();
    const QList<int> selection = m_timelineDock->selection();
    if (!selection.isEmpty())
        m_timelineDock->copyClip(m_timelineDock->currentTrack(), selection.first());
}

void MainWindow::on_actionPaste_triggered()
{
    showTimeline();
    m_timelineDock->paste();
}

void MainWindow::on_actionExport_selected_clip_as_template_file_triggered()
{
    m_timelineDock->exportSelectedClipAsTemplate();
}

void MainWindow::on_actionExecute_Python_triggered()
{
    const QStringList files = DialogService::instance().getOpenFileNames(
        this, tr("Execute Python File"), QStringLiteral("."), tr("Python File (*.py)"));
    if (!files.isEmpty())
        m_mainController->evalFile(files.first());
}

void MainWindow::onPlaylistLoaded()
{
    m_player->enableTab(Player::ProjectTab, true);
}

void MainWindow::onPlaylistModified()
{
    setWindowModified(true);
    m_player->enableTab(Player::ProjectTab, true);
}

void MainWindow::onPlaylistCleared()
{
    m_player->setPauseAfterOpen(true);
    open(new Mlt::Producer(Mlt::Controller::singleton()->profile(), "color:"));
    m_player->seek(0);
    setWindowModified(true);
}

void MainWindow::onPlaylistClosed()
{
    Mlt::Controller* engine = Mlt::Controller::singleton();
    setProfile(TamselSettings::singleton().playerProfile());
    setCurrentFile(QString());
    setWindowModified(false);
    m_undoStack->clear();
    engine->resetURL();
    // The closed project's copy goes; later changes are the untitled
    // project's.
    replaceAutoSaveFile(new AutoSaveFile(untitledFileName()));
    if (!multitrack())
        m_player->enableTab(Player::ProjectTab, false);
}

void MainWindow::onAddAllToTimeline(Mlt::Playlist* playlist)
{
    if (Mlt::Controller::singleton()->isSeekable())
        m_player->pause();
    else
        m_player->stop();
    m_timelineDock->appendFromPlaylist(playlist);
}

void MainWindow::removeVideo()
{
}

void MainWindow::updateMarkers()
{
}

void MainWindow::updateThumbnails()
{
}

void MainWindow::onPlaylistCreated()
{
}

void MainWindow::on_actionEnter_Full_Screen_triggered()
{
    if (isFullScreen()) {
        showNormal();
        ui->actionEnter_Full_Screen->setText(tr("Enter Full Screen"));
    } else {
        showFullScreen();
        ui->actionEnter_Full_Screen->setText(tr("Exit Full Screen"));
    }
}

QString MainWindow::openFileFilter()
{
    QStringList patterns;
    for (const char* extension : kSupportedExtensions)
        patterns << QStringLiteral("*.") + QLatin1String(extension);
    return tr("All supported files(") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
}

void MainWindow::openVideo()
{
    TamselSettings& settings = TamselSettings::singleton();
    const QStringList files = DialogService::instance().getOpenFileNames(
        this, tr("Open File"), settings.openPath() + QStringLiteral("/*"), openFileFilter());
    if (files.isEmpty()) {
        Mlt::Controller::singleton()->onWindowResize();
        activateWindow();
        return;
    }
    settings.setOpenPath(QFileInfo(files.first()).path());
    activateWindow();
    openFiles(files);
}

void MainWindow::openFiles(const QStringList& list)
{
    if (list.isEmpty())
        return;
    if (list.size() > 1 && !list.isSharedWith(multipleFiles))
        multipleFiles = list;
    open(list.first());
}

void MainWindow::on_actionOpenOther_triggered()
{
    Mlt::Controller* engine = Mlt::Controller::singleton();
    OpenOtherDialog dialog(this);
    if (engine->producer())
        dialog.load(engine->producer());
    if (DialogService::instance().exec(dialog) == QDialog::Accepted)
        open(dialog.producer(engine->profile()));
}

void MainWindow::recordAudio()
{
    RecordDialog dialog(this);
    DialogService::instance().exec(dialog);
    // The last recording is what the user came for: it is shown at once.
    if (!dialog.recordedFile().isEmpty())
        open(dialog.recordedFile());
}

void MainWindow::onCutModified()
{
    if (multitrack())
        return;
    setWindowModified(true);
    updateAutoSave();
}

void MainWindow::onPlayerTabIndexChanged(int)
{
}

void MainWindow::processMultipleFiles()
{
    // The first was opened; the others count as opened files, no more.
    if (multipleFiles.size() > 1) {
        multipleFiles.removeFirst();
        for (const QString& path : qAsConst(multipleFiles))
            onFileOpened(path);
        multipleFiles.clear();
    }
    if (isPlaylistLoaded && TamselSettings::singleton().playerGPU())
        isPlaylistLoaded = false;
}

int MainWindow::framesPerSecond() const
{
    return qRound(Mlt::Controller::singleton()->profile().fps());
}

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

void MainWindow::stepLeftBySeconds(int seconds)
{
    m_player->seek(m_player->position() + seconds * framesPerSecond());
}

void MainWindow::setInToCurrent(bool ripple)
{
    Mlt::Controller* engine = Mlt::Controller::singleton();
    if (m_player->tabIndex() == Player::ProjectTab && multitrack())
        m_timelineDock->trimClipAtPlayhead(TimelineDock::TrimLocationIn, ripple);
    else if (engine->isSeekable() && engine->isClip())
        m_player->setIn(m_player->position());
}

void MainWindow::setOutToCurrent(bool ripple)
{
    Mlt::Controller* engine = Mlt::Controller::singleton();
    if (m_player->tabIndex() == Player::ProjectTab && multitrack())
        m_timelineDock->trimClipAtPlayhead(TimelineDock::TrimLocationOut, ripple);
    else if (engine->isSeekable() && engine->isClip())
        m_player->setOut(m_player->position());
}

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
    if (clip < 0 || clip >= m_timelineDock->clipCount(-1))
        return;
    const int track = m_timelineDock->currentTrack();
    m_timelineDock->setSelection(QList<int>() << clip, track, false);
    clipCenter = m_timelineDock->centerOfClip(track, clip);
}

void MainWindow::selectNeighbourTrack(int step, bool withClip)
{
    const int track = m_timelineDock->currentTrack();
    const int target = track + step;
    int clip = -1;
    if (withClip && !m_timelineDock->selection().isEmpty() && target >= 0
        && target < m_timelineDock->model().trackList().size())
        clip = m_timelineDock->clipIndexAtPosition(target, clipCenter);
    m_timelineDock->selectTrack(step);
    if (clip >= 0) {
        const int current = m_timelineDock->currentTrack();
        clip = qMin(clip, m_timelineDock->clipCount(current) - 1);
        m_timelineDock->setSelection(QList<int>() << clip, current, false);
    }
}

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
    QObject* focus = QGuiApplication::focusObject();
    if (!focus)
        return false;
    QInputMethodQueryEvent query(Qt::ImEnabled);
    QCoreApplication::sendEvent(focus, &query);
    return query.value(Qt::ImEnabled).toBool();
}

void MainWindow::keyPressEvent(QKeyEvent* event)
{
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    const bool ctrl = modifiers & Qt::ControlModifier;
    const bool shift = modifiers & Qt::ShiftModifier;
    const bool meta = modifiers & Qt::MetaModifier;
    const bool onlyShift = modifiers == Qt::ShiftModifier;
    const bool timelineVisible = m_timelineDock->isVisible();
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
        if (modifiers == Qt::NoModifier && timelineExists) {
            showTimeline();
            m_timelineDock->liftSelection();
        }
        break;
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
        if (timelineExists) {
            showTimeline();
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
        auto quick = qobject_cast<QQuickWidget*>(QApplication::focusWidget());
        if (!quick)
            return false;
        // The focused QML item first; what it leaves travels up the widgets.
        event->accept();
        if (QQuickItem* item = quick->quickWindow()->activeFocusItem())
            QCoreApplication::sendEvent(item, event);
        if (!event->isAccepted() && quick->parentWidget())
            QCoreApplication::sendEvent(quick->parentWidget(), event);
        return true;
    }
    case QEvent::NonClientAreaMouseButtonDblClick:
        return target == m_encodeDock || target == m_jobsDock || target == m_propertiesDock;
    case QEvent::Expose:
        // The window draws its first picture as this event is handled; the
        // filter catalogue, which that picture does not show, loads after
        // it, a piece at a time.
        if (!m_catalogueStarted && target == windowHandle() && windowHandle()->isExposed()) {
            m_catalogueStarted = true;
            if (m_filterController)
                QTimer::singleShot(0, m_filterController, &FilterController::startLoading);
        }
        return false;
    default:
        return false;
    }
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event)
{
    event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event)
{
    const QMimeData* mime = event->mimeData();
    if (!mime)
        return;
    const QString itemList = QStringLiteral("application/x-qabstractitemmodeldatalist");
    if (mime->hasFormat(itemList)) {
        const QMap<int, QVariant> roles = Util::itemDragRoles(mime->data(itemList));
        // The item's full path is its tool tip.
        if (roles.contains(Qt::ToolTipRole)) {
            open(roles.value(Qt::ToolTipRole).toString());
            event->acceptProposedAction();
        }
        return;
    }
    if (mime->hasUrls()) {
        const QList<QUrl> urls = mime->urls();
        if (urls.isEmpty())
            return;
        if (urls.size() > 1) {
            for (const QUrl& url : urls)
                multipleFiles.append(Util::removeFileScheme(url));
        }
        open(Util::removeFileScheme(urls.first()));
        event->acceptProposedAction();
    }
}

void MainWindow::onTimelineClipSelected()
{
    const QList<int> selection = m_timelineDock->selection();
    if (!selection.isEmpty())
        clipCenter = m_timelineDock->centerOfClip(m_timelineDock->currentTrack(), selection.first());
}

void MainWindow::openCut(Mlt::Producer* producer)
{
    if (!producer)
        return;
    // Read first: the engine frees a producer it cannot show.
    const int in = producer->is_valid() ? producer->get_in() : 0;
    open(producer);
    Mlt::Controller::singleton()->seek(in);
}

void MainWindow::openSelectedProducer()
{
    Mlt::Producer* service = m_timelineDock->selectedProducer();
    if (!service || !service->is_valid())
        return;
    Mlt::Controller* engine = Mlt::Controller::singleton();
    QString xml = engine->XML(service);
    LOG_DEBUG() << "Xml is" << xml;
    xml = withoutFilters(xml);
    LOG_DEBUG() << "Xml is" << xml;
    if (xml.isEmpty())
        return;
    // The clip's in and out on the timeline. Nothing in the program writes
    // "sharein" and "shareout"; the timeline marks the selected clip's
    // points on its producer instead.
    auto point = [service](const char* name, const char* mark, int fallback) {
        if (service->property_exists(name))
            return QString::fromUtf8(service->get(name));
        if (service->property_exists(mark))
            return QString::fromUtf8(service->get(mark));
        return QString::number(fallback);
    };
    const QString sharein = point("sharein", "_orvanta:filter_in", service->get_in());
    const QString shareout = point("shareout", "_orvanta:filter_out", service->get_out());

    const QByteArray document = xml.toUtf8();
    auto producer = new Mlt::Producer(engine->profile(), "xml-string", document.constData());
    if (!producer->is_valid()) {
        delete producer;
        return;
    }
    producer->set("_orvanta:filter_in", sharein.toUtf8().constData());
    producer->set("_orvanta:filter_out", shareout.toUtf8().constData());
    if (engine->isImageProducer(producer))
        producer->set("out", shareout.toUtf8().constData());
    producer->set("_orvanta:clone-multitrack-item", 1);
    producer->set_in_and_out(sharein.toInt(), shareout.toInt());
    open(producer);
}

QScrollArea* MainWindow::propertiesArea() const
{
    return qobject_cast<QScrollArea*>(m_simplePropertiesDock->widget());
}

QScrollArea* MainWindow::floatingPropertiesArea() const
{
    return qobject_cast<QScrollArea*>(m_propertiesDock->widget());
}

QWidget* MainWindow::producerWidget() const
{
    return propertiesArea() ? propertiesArea()->widget() : nullptr;
}

QWidget* MainWindow::loadProducerWidget(Mlt::Producer* producer)
{
    QScrollArea* area = propertiesArea();
    QScrollArea* oldArea = floatingPropertiesArea();
    const ProducerPanelChoice::Panel choice = ProducerPanelChoice::choose(producer);
    const QString panelClass = ProducerPanelChoice::className(choice);

    if (choice == ProducerPanelChoice::None) {
        if (area->widget())
            area->widget()->deleteLater();
        if (oldArea->widget())
            oldArea->widget()->deleteLater();
        return nullptr;
    }

    if (!ProducerPanelChoice::isProducerForm(choice)) {
        // The timeline's own items: their panels edit through the timeline's
        // undo commands, and the player keeps what it shows.
        if (choice == ProducerPanelChoice::Transition) {
            const QList<int> selection = m_timelineDock->selection();
            // The panel names the transition by its place in the selection.
            if (selection.isEmpty())
                return nullptr;
            Mlt::Producer parent = producer->parent();
            auto panel = new LumaMixTransition(
                parent, m_timelineDock->model().selection().selectedTrack, selection.first(), this);
            area->setWidget(panel);
            m_propertiesContainer->showDock(m_simplePropertiesDock);
            return panel;
        }
        QWidget* panel = nullptr;
        if (choice == ProducerPanelChoice::Track)
            panel = new TrackPropertiesWidget(*producer, this);
        else
            panel = new TimelinePropertiesWidget(*producer, this);
        area->setWidget(panel);
        return panel;
    }

    QWidget* panel = nullptr;
    if (choice == ProducerPanelChoice::AvformatSimple) {
        auto media = new AvformatProducerSimpleWidget(this);
        connect(media, &AvformatProducerSimpleWidget::showStatusMessage, this,
                [this](const QString& message) { showStatusMessage(message); });
        panel = media;
    } else if (choice == ProducerPanelChoice::Image) {
        auto image = new ImageProducerWidget(this);
        connect(image, &ImageProducerWidget::showStatusMessage, this,
                [this](const QString& message, int seconds) { showStatusMessage(message, seconds); });
        panel = image;
    } else if (choice == ProducerPanelChoice::Gif) {
        auto gif = new GifProducerWidget(this);
        connect(gif, &GifProducerWidget::showStatusMessage, this,
                [this](const QString& message, int seconds) { showStatusMessage(message, seconds); });
        panel = gif;
    } else if (choice == ProducerPanelChoice::Avfoundation) {
        panel = new AvfoundationProducerWidget(this);
    } else if (choice == ProducerPanelChoice::Decklink) {
        panel = new DecklinkProducerWidget(this);
    } else if (choice == ProducerPanelChoice::DirectShowVideo) {
        panel = new DirectShowVideoWidget(this);
    } else if (choice == ProducerPanelChoice::GDIgrab) {
        panel = new GDIgrabWidget(this);
    } else if (choice == ProducerPanelChoice::Color) {
        panel = new ColorProducerWidget(this);
    } else if (choice == ProducerPanelChoice::Noise) {
        panel = new NoiseWidget(this);
    } else if (choice == ProducerPanelChoice::Ising) {
        panel = new IsingWidget(this);
    } else if (choice == ProducerPanelChoice::Lissajous) {
        panel = new LissajousWidget(this);
    } else if (choice == ProducerPanelChoice::Plasma) {
        panel = new PlasmaWidget(this);
    } else if (choice == ProducerPanelChoice::ColorBars) {
        panel = new ColorBarsWidget(this);
    } else if (choice == ProducerPanelChoice::Webvfx) {
        panel = new WebvfxProducer(this);
    } else if (choice == ProducerPanelChoice::Tone) {
        panel = new ToneProducerWidget(this);
    } else if (choice == ProducerPanelChoice::Video4Linux) {
        auto capture = new Video4LinuxWidget(this);
        connect(capture, &Video4LinuxWidget::showStatusMessage, this,
                [this](const QString& message) { showStatusMessage(message); });
        panel = capture;
    } else if (choice == ProducerPanelChoice::PulseAudio) {
        panel = new PulseAudioWidget(this);
    } else if (choice == ProducerPanelChoice::Jack) {
        panel = new JackProducerWidget(this);
    } else if (choice == ProducerPanelChoice::Alsa) {
        panel = new AlsaWidget(this);
    } else if (choice == ProducerPanelChoice::X11grab) {
        auto capture = new X11grabWidget(this);
        connect(capture, &X11grabWidget::showStatusMessage, this,
                [this](const QString& message) { showStatusMessage(message); });
        panel = capture;
    } else {
        panel = new ProducerSummaryWidget(panelClass, this);
    }
    if (choice == ProducerPanelChoice::Image || choice == ProducerPanelChoice::Gif)
        connect(m_player, SIGNAL(outChanged(int)), panel, SLOT(setOutPoint(int)));
    if (auto form = dynamic_cast<AbstractProducerWidget*>(static_cast<QWidget*>(panel)))
        form->setProducer(producer);
    if (panel->metaObject()->indexOfSignal("producerChanged(Mlt::Producer*)") >= 0) {
        connect(panel, SIGNAL(producerChanged(Mlt::Producer*)), this, SLOT(onProducerChanged()));
        connect(panel, SIGNAL(producerChanged(Mlt::Producer*)), m_filterController,
                SLOT(setProducer(Mlt::Producer*)));
        if (producer->get_int("_orvanta:multitrack-item"))
            connect(panel, SIGNAL(producerChanged(Mlt::Producer*)), m_timelineDock,
                    SLOT(onProducerChanged(Mlt::Producer*)));
    }
    area->setWidget(panel);
    Mlt::Controller::singleton()->refreshConsumer(false);
    m_player->onProducerOpened(false);
    if (oldArea->widget())
        oldArea->widget()->deleteLater();
    return panel;
}

void MainWindow::onProducerChanged()
{
    Mlt::Controller::singleton()->refreshConsumer(false);
    m_player->onProducerOpened(false);
}

void MainWindow::onTimelineSelectionChanged()
{
    const bool enable = !m_timelineDock->selection().isEmpty();
    ui->actionCut->setEnabled(enable);
    ui->actionCopy->setEnabled(enable);
    ui->actionExport_selected_clip_as_template_file->setEnabled(enable);
}

void MainWindow::onClipCopied()
{
    m_player->enableTab(Player::SourceTab, true);
}

void MainWindow::onMultitrackCreated()
{
    m_player->enableTab(Player::ProjectTab, true);
}

void MainWindow::onMultitrackModified()
{
    setWindowModified(true);
}

void MainWindow::updateAutoSave()
{
    if (!m_autosaveTimer.isActive())
        m_autosaveTimer.start();
}

void MainWindow::onMultitrackDurationChanged()
{
    Mlt::Controller* engine = Mlt::Controller::singleton();
    Mlt::Tractor* tractor = multitrack();
    if (tractor && engine->producer()
        && engine->producer()->get_producer() == tractor->get_producer())
        m_player->onDurationChanged();
}

void MainWindow::onFiltersInfoLoaded()
{
    // The filter docks build their sections from the catalogue's lists; the
    // rows they hold are the catalogue's, handed back to attach a filter.
    Pallisk_SetVideoFiltersInfo(m_filterController->getVideoFiltersInfo());
    Pallisk_SetAudioFiltersInfo(m_filterController->getAudioFiltersInfo());
#ifdef __GLIBC__
    // The catalogue is the last of the start's work. Asking each frei0r
    // plug-in for its parameters (an instance of each, some with
    // frame-sized buffers) freed memory that the C library keeps for later;
    // the idle window gives it back.
    malloc_trim(0);
#endif
}

void MainWindow::setCurrentFilterForVideoWidget(QObject* filter, QmlMetadata* meta)
{
    auto display = qobject_cast<Mlt::GLWidget*>(Mlt::Controller::singleton()->videoWidget());
    if (!display)
        return;
    display->rootContext()->setContextProperty("filter", filter);
    if (meta && QFileInfo::exists(meta->vuiFilePath().toLocalFile()))
        display->setSource(meta->vuiFilePath());
    else
        display->setBlankScene();
}

void MainWindow::onFilterModelChanged()
{
    setWindowModified(true);
    updateAutoSave();
}

void MainWindow::onCaptureStateChanged(bool started)
{
    if (!started)
        return;
    Mlt::Controller* engine = Mlt::Controller::singleton();
    const QString resource = engine->resource();
    const bool screenGrab = resource.startsWith("x11grab:") || resource.startsWith("gdigrab:")
                            || resource.startsWith("avfoundation");
    if (screenGrab && engine->producer() && !engine->producer()->get_int("_orvanta:bgcapture"))
        showMinimized();
}

void MainWindow::onProducerOpened()
{
    LOG_DEBUG() << "begin";
    Mlt::Controller* engine = Mlt::Controller::singleton();
    QWidget* panel = loadProducerWidget(engine->producer());
    Mlt::Producer* producer = engine->producer();
    const bool timelineItem = producer && producer->get_int("_orvanta:multitrack-item");

    if ((!panel || timelineItem) && engine->isMultitrack()) {
        MultitrackModel& model = m_timelineDock->model();
        model.load();
        if (model.tractor()) {
            m_player->setIn(-1);
            m_player->setOut(-1);
            m_timelineDock->setVisible(true);
            m_timelineDock->raise();
            m_player->enableTab(Player::ProjectTab, true);
            m_player->switchToTab(Player::ProjectTab);
            if (!model.trackList().isEmpty())
                m_timelineDock->setSelection(QList<int>() << 0, m_timelineDock->currentTrack(),
                                             false);
            else
                m_timelineDock->selectMultitrack();
        }
    } else if (panel && panel->metaObject()->indexOfSignal("producerReopened()") >= 0) {
        connect(panel, SIGNAL(producerReopened()), m_player, SLOT(onProducerOpened()));
    }

    on_actionJack_triggered(ui->actionJack && ui->actionJack->isChecked());

    if (engine->producer() && engine->isClip()) {
        m_player->enableTab(Player::SourceTab, true);
        m_player->switchToTab(Player::SourceTab);
        engine->getHash(*engine->producer());
        ui->actionPaste->setEnabled(true);
    }

    // The autosave file names the project even when a recovered copy was
    // what the engine opened. Only this thread changes it.
    if (m_autosaveFile)
        setCurrentFile(m_autosaveFile->managedFileName());
    else if (!engine->URL().isEmpty())
        setCurrentFile(engine->URL());
    LOG_DEBUG() << "end";
}

bool MainWindow::continueJobsRunning()
{
    if (!JobQueue::singleton().hasIncomplete())
        return true;
    MessageBoxRequest request;
    request.parent = this;
    request.icon = QMessageBox::Warning;
    request.text = tr("There are incomplete jobs.\nDo you want to still want to exit?");
    request.buttons = QMessageBox::Yes | QMessageBox::No;
    request.defaultButton = QMessageBox::Yes;
    request.escapeButton = QMessageBox::No;
    return DialogService::instance().message(request) == QMessageBox::Yes;
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // Quitting during a load cancels it, and the program then ends without
    // waiting for the worker (main). Meanwhile the window holds only the
    // empty timeline made when the project before was closed, after its
    // own question: there is nothing to ask about.
    const bool loading = m_projectLoader && m_projectLoader->isBusy();
    if (loading)
        m_projectLoader->cancel();
    if (!m_endingOnSignal && (!continueJobsRunning() || (!loading && !continueModified()))) {
        event->ignore();
        return;
    }
    writeSettings();
    // An autosave in progress ends before the window goes; one still queued
    // has nothing left to write (the project was saved or discarded).
    m_autosaveTimer.stop();
    {
        QMutexLocker locker(&m_autosaveMutex);
        m_autosaveDocument.clear();
    }
    m_autosaveFuture.waitForFinished();
    QThreadPool::globalInstance()->clear();
    AudioLevelsTask::closeAll();
    event->accept();
    Database::singleton()->shutdown();
    Lanvoe::sharedEngine()->removeImageProvider(QStringLiteral("thumbnail"));
    QCoreApplication::exit(m_exitCode);
}

void MainWindow::endOnSignal(int exitCode)
{
    if (m_endingOnSignal)
        return;
    LOG_INFO() << "ending on a signal with" << exitCode;
    m_endingOnSignal = true;
    m_exitCode = exitCode;
    if (m_projectLoader && m_projectLoader->isBusy())
        m_projectLoader->cancel();
    // The copy is written here and now, not by the pool a moment later, and
    // it outlives the window: the next start offers it.
    m_autosaveTimer.stop();
    QByteArray document;
    if (isWindowModified() && !isLoadingProject()) {
        Mlt::EngineCriticalSection::enter();
        document = Mlt::Controller::singleton()->XML(multitrack()).toUtf8();
        Mlt::EngineCriticalSection::leave();
    }
    m_autosaveFuture.waitForFinished();
    {
        QMutexLocker locker(&m_autosaveMutex);
        m_autosaveDocument.clear();
        if (m_autosaveFile && !document.isEmpty()
            && (m_autosaveFile->isOpen() || m_autosaveFile->open(QIODevice::ReadWrite)))
            m_autosaveFile->saveDocument(document);
        // An earlier copy stays too when this one could not be written.
        if (m_autosaveFile && isWindowModified()) {
            m_autosaveFile->close();
            // With no name the object removes nothing when it goes.
            m_autosaveFile->setFileName(QString());
        }
    }
    // A question on screen ends with the event loops that close() ends.
    close();
}

// Projects: opening, autosave, saving and closing.

namespace {

// What the thread pool runs when the autosave timer fires.
void autosaveTask(MainWindow* window)
{
    LOG_DEBUG() << "running";
    window->doAutosave();
}

} // namespace

bool MainWindow::continueModified()
{
    if (!isWindowModified())
        return true;
    MessageBoxRequest request;
    request.parent = this;
    request.text = tr("The project has been modified.\nDo you want to save your changes?");
    request.buttons = QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel;
    request.defaultButton = QMessageBox::Save;
    request.escapeButton = QMessageBox::Cancel;
    switch (DialogService::instance().message(request)) {
    case QMessageBox::Save:
        // No lock is held here: the save may ask for a file name, and the
        // dialog's event loop must not wait on the autosave.
        return on_actionSave_triggered();
    case QMessageBox::Discard:
        return true;
    default:
        // Cancelled, or closed without an answer: nothing unsaved is lost.
        return false;
    }
}

bool MainWindow::isCompatibleWithGpuMode(MltXmlChecker& checker)
{
    if (!checker.needsGpu() || TamselSettings::singleton().playerGPU())
        return true;
    LOG_INFO() << "file uses GPU but GPU not enabled";
    MessageBoxRequest request;
    request.parent = this;
    request.text = tr("The file you opened uses GPU effects, but GPU processing is not "
                      "enabled.\nDo you want to enable GPU processing and restart?");
    request.buttons = QMessageBox::Yes | QMessageBox::No;
    request.defaultButton = QMessageBox::Yes;
    request.escapeButton = QMessageBox::No;
    if (DialogService::instance().message(request) == QMessageBox::Yes) {
        TamselSettings::singleton().setPlayerGPU(true);
        restartProgram();
    }
    return false;
}

bool MainWindow::isXmlRepaired(MltXmlChecker& checker, QString& fileName)
{
    if (checker.isCorrected()) {
        LOG_WARNING() << fileName;
        MessageBoxRequest request;
        request.parent = this;
        request.text = tr("Orvanta noticed some problems in your project.\nDo you want Orvanta to "
                          "try to repair it?\n\nIf you choose Yes, Orvanta will create a copy of "
                          "your project\nwith \"- Repaired\" in the file name and open it.");
        request.buttons = QMessageBox::Yes | QMessageBox::No;
        request.defaultButton = QMessageBox::Yes;
        request.escapeButton = QMessageBox::No;
        if (DialogService::instance().message(request) == QMessageBox::Yes)
            return saveRepairedXmlFile(checker, fileName);
        return true;
    }
    if (checker.unlinkedFilesModel().rowCount() > 0) {
        UnlinkedFilesDialog dialog(this);
        dialog.setModel(checker.unlinkedFilesModel());
        dialog.setWindowModality(QmlApplication::dialogModality());
        if (DialogService::instance().exec(dialog) != QDialog::Accepted)
            return false;
        // The replacements chosen are in the checker's model now; the second
        // run writes them into the copy. The file may have changed meanwhile:
        // one that cannot be read now is refused like any other.
        if (!checker.check(fileName)) {
            reportUnreadableProject(fileName, checker);
            return false;
        }
        if (checker.isCorrected())
            return saveRepairedXmlFile(checker, fileName);
        return true;
    }
    return true;
}

bool MainWindow::saveRepairedXmlFile(MltXmlChecker& checker, QString& fileName)
{
    const QFileInfo info(fileName);
    const QString repaired =
        info.dir().filePath(info.completeBaseName() + QStringLiteral(" - Repaired.") + info.suffix());
    LOG_INFO() << "repaired MLT XML file name" << repaired;
    bool written = false;
    QFile temporary(checker.tempFileName());
    if (temporary.open(QIODevice::ReadOnly)) {
        const QByteArray data = temporary.readAll();
        // The copy appears whole or not at all.
        QSaveFile copy(repaired);
        written = copy.open(QIODevice::WriteOnly) && copy.write(data) == data.size()
                  && copy.commit();
    }
    if (written) {
        fileName = repaired;
        return true;
    }
    showWarning(tr("Repairing the project failed."));
    LOG_WARNING() << "repairing failed";
    return false;
}

bool MainWindow::checkAutoSave(QString& url)
{
    // The window's present copy goes whatever the answer; it is this run's
    // own, never one to recover. Dropping it before the question also means
    // that no background write touches any copy while the question waits,
    // without holding the lock across its event loop.
    replaceAutoSaveFile(nullptr);
    AutoSaveFile* stale = AutoSaveFile::getFile(url);
    if (stale) {
        MessageBoxRequest request;
        request.text = tr("Auto-saved files exist. Do you want to recover them now?");
        request.buttons = QMessageBox::Yes | QMessageBox::No;
        request.defaultButton = QMessageBox::Yes;
        request.escapeButton = QMessageBox::No;
        if (DialogService::instance().message(request) == QMessageBox::Yes) {
            if (stale->open(QIODevice::ReadWrite)) {
                url = stale->fileName();
                replaceAutoSaveFile(stale);
                return true;
            }
            LOG_WARNING() << "failed to recover autosave file" << stale->fileName();
        }
        delete stale;
    }
    replaceAutoSaveFile(new AutoSaveFile(url));
    return false;
}

void MainWindow::replaceAutoSaveFile(AutoSaveFile* file)
{
    QMutexLocker locker(&m_autosaveMutex);
    delete m_autosaveFile;
    m_autosaveFile = file;
    m_autosaveDocument.clear();
}

void MainWindow::keepUnopenedCopy(const QString& url)
{
    // A recovered copy that did not load is all that is left of the edits
    // it holds: it stays on disk, to be offered again, and the empty
    // timeline shown instead gets a copy of its own.
    QMutexLocker locker(&m_autosaveMutex);
    if (!m_autosaveFile || m_autosaveFile->fileName() != url)
        return;
    m_autosaveFile->close();
    // With no name the object removes nothing when it goes.
    m_autosaveFile->setFileName(QString());
    delete m_autosaveFile;
    m_autosaveFile = new AutoSaveFile(untitledFileName());
    m_autosaveDocument.clear();
}

void MainWindow::removeAutoSaveCopy()
{
    QMutexLocker locker(&m_autosaveMutex);
    m_autosaveDocument.clear();
    if (m_autosaveFile)
        m_autosaveFile->changeManagedFile(m_autosaveFile->managedFileName());
}

void MainWindow::setAutosaveInterval(int milliseconds)
{
    m_autosaveTimer.setInterval(milliseconds);
}

void MainWindow::onAutosaveTimeout()
{
    if (!isWindowModified())
        return;
    if (isLoadingProject()) {
        // Serialising reads the profile, which the load's worker may be
        // changing: the copy waits for the load.
        m_autosaveTimer.start();
        return;
    }
    // The timeline is read here, on the thread that edits it, inside the
    // engine's critical section so no render thread reads it meanwhile;
    // only the writing of the file goes to the pool.
    Mlt::Controller* engine = Mlt::Controller::singleton();
    Mlt::EngineCriticalSection::enter();
    const QByteArray document = engine->XML(multitrack()).toUtf8();
    Mlt::EngineCriticalSection::leave();
    if (document.isEmpty())
        return;
    QMutexLocker locker(&m_autosaveMutex);
    m_autosaveDocument = document;
    if (!m_autosaveQueued) {
        m_autosaveQueued = true;
        m_autosaveFuture = QtConcurrent::run(QThreadPool::globalInstance(), autosaveTask, this);
    }
}

void MainWindow::doAutosave()
{
    QMutexLocker locker(&m_autosaveMutex);
    m_autosaveQueued = false;
    const QByteArray document = m_autosaveDocument;
    m_autosaveDocument.clear();
    if (!m_autosaveFile || document.isEmpty())
        return;
    if (!m_autosaveFile->isOpen() && !m_autosaveFile->open(QIODevice::ReadWrite)) {
        LOG_ERROR() << "failed to open autosave file for writing" << m_autosaveFile->fileName();
        return;
    }
    m_autosaveFile->saveDocument(document);
}

void MainWindow::saveXML(QString filename, bool withRelativePaths)
{
    Mlt::EngineCriticalSection::enter();
    Mlt::Controller::singleton()->saveXML(filename, multitrack(), withRelativePaths);
    Mlt::EngineCriticalSection::leave();
}

bool MainWindow::saveProject(const QString& fileName)
{
    Mlt::Controller* engine = Mlt::Controller::singleton();
    Mlt::Tractor* tractor = multitrack();
    if (!tractor && !engine->producer())
        return false;
    Mlt::EngineCriticalSection::enter();
    const bool saved = engine->saveXML(fileName, tractor, false);
    Mlt::EngineCriticalSection::leave();
    return saved;
}

void MainWindow::showSaveFailure(const QString& fileName)
{
    LOG_WARNING() << "saving failed" << fileName;
    showWarning(tr("The project could not be saved to %1.").arg(QDir::toNativeSeparators(fileName)));
}

bool MainWindow::on_actionSave_triggered()
{
    if (m_currentFile.isEmpty())
        return on_actionSave_As_triggered();
    if (!saveProject(m_currentFile)) {
        // The window stays modified, so quitting still asks.
        showSaveFailure(m_currentFile);
        return false;
    }
    setCurrentFile(m_currentFile);
    setWindowModified(false);
    showStatusMessage(tr("Saved %1").arg(m_currentFile));
    m_undoStack->setClean();
    removeAutoSaveCopy();
    return true;
}

bool MainWindow::on_actionSave_As_triggered()
{
    TamselSettings& settings = TamselSettings::singleton();
    QString fileName = DialogService::instance().getSaveFileName(
        this, tr("Save OVP"), settings.savePath() + QStringLiteral("/untitled.ovp"),
        tr("OVP (*.ovp)"));
    if (fileName.isEmpty())
        return false;
    settings.setSavePath(QFileInfo(fileName).path());
    if (QFileInfo(fileName).suffix() != QLatin1String("ovp"))
        fileName += QLatin1String(".ovp");
    if (!saveProject(fileName)) {
        showSaveFailure(fileName);
        return false;
    }
    {
        QMutexLocker locker(&m_autosaveMutex);
        m_autosaveDocument.clear();
        if (m_autosaveFile)
            m_autosaveFile->changeManagedFile(fileName);
        else
            m_autosaveFile = new AutoSaveFile(fileName);
    }
    setCurrentFile(fileName);
    setWindowModified(false);
    showStatusMessage(tr("Saved %1").arg(m_currentFile));
    m_undoStack->setClean();
    return true;
}

void MainWindow::on_actionClose_triggered()
{
    if (!continueModified())
        return;
    closeProject();
}

void MainWindow::closeProject()
{
    LOG_DEBUG() << "";
    MultitrackModel& model = m_timelineDock->model();
    if (model.tractor())
        model.close();
    else
        onMultitrackClosed();
}

void MainWindow::on_actionOpenXML_triggered()
{
    TamselSettings& settings = TamselSettings::singleton();
    const QStringList files = DialogService::instance().getOpenFileNames(
        this, tr("Open File"), settings.openPath() + QStringLiteral("/*"),
        tr("OVP (*.ovp);;All Files (*)"));
    if (files.isEmpty())
        return;
    QString file = files.first();
    {
        MltXmlChecker checker;
        // The checker is the engine's gate: what it cannot read, MLT is not
        // given either.
        if (!checker.check(file)) {
            reportUnreadableProject(file, checker);
            return;
        }
        // A refused repair question is answered by opening the file as it
        // is; a cancelled missing-files dialog or a failed repair opens
        // nothing.
        if (!isCompatibleWithGpuMode(checker) || !isXmlRepaired(checker, file))
            return;
    }
    settings.setOpenPath(QFileInfo(file).path());
    activateWindow();
    if (files.size() > 1)
        multipleFiles = files;
    Mlt::Controller* engine = Mlt::Controller::singleton();
    if (engine->openXML(file)) {
        // The failed load closed what the player showed; it shows the
        // timeline again.
        if (Mlt::Tractor* tractor = multitrack())
            engine->setProducer(new Mlt::Producer(*tractor), false);
        showStatusMessage(tr("Failed to open ") + file);
        return;
    }
    open(engine->producer());
    onFileOpened(file);
    LOG_INFO() << file;
}

// Debugging aids.

void MainWindow::onFocusChanged(QWidget*, QWidget*) const
{
    LOG_DEBUG() << "Focuswidget changed";
    LOG_DEBUG() << "Current focusWidget:" << QApplication::focusWidget();
    LOG_DEBUG() << "Current focusObject:" << QApplication::focusObject();
    LOG_DEBUG() << "Current focusWindow:" << QApplication::focusWindow();
}

void MainWindow::onFocusObjectChanged(QObject*) const
{
    LOG_DEBUG() << "Focusobject changed";
    LOG_DEBUG() << "Current focusWidget:" << QApplication::focusWidget();
    LOG_DEBUG() << "Current focusObject:" << QApplication::focusObject();
    LOG_DEBUG() << "Current focusWindow:" << QApplication::focusWindow();
}

void MainWindow::onFocusWindowChanged(QWindow*) const
{
    LOG_DEBUG() << "Focuswindow changed";
    LOG_DEBUG() << "Current focusWidget:" << QApplication::focusWidget();
    LOG_DEBUG() << "Current focusObject:" << QApplication::focusObject();
    LOG_DEBUG() << "Current focusWindow:" << QApplication::focusWindow();
}
