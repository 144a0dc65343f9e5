/*
 * Builds the main window and takes it down again. The constructor makes the form, undo stack,
 * toolbar, player and docks in an order where later steps use what earlier ones made, and links
 * them by signals to the engine and to each other. An ordinary close passes through the questions
 * in closeEvent; endOnSignal writes the autosave copy itself and then closes without asking. The
 * destructor ends background work before it destroys the engine that work uses. The pending
 * autosave document is shared with a worker, so it is changed under m_autosaveMutex, and the
 * worker is waited for with that mutex released.
 */
#include "mainwindow.h"
#include "ui_mainwindow.h"

#include "database.h"
#include "dialogservice.h"
#include "encodedock.h"
#include "encodetaskdock.h"
#include "filtercontroller.h"
#include "glwidget.h"
#include "jobqueue.h"
#include "jobsdock.h"
#include "lanvoe.h"
#include "logger.h"
#include "maincontroller.h"
#include "mainwindowjobhost.h"
#include "mltcontroller.h"
#include "audiolevelstask.h"
#include "autosavefile.h"
#include "enginecriticalsection.h"
#include "ovlanvoe.h"
#include "player.h"
#include "projectloader.h"
#include "qmlmetadata.h"
#include "timelinedock.h"

#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QQmlEngine>
#include <QSpacerItem>
#include <QThreadPool>
#include <QToolBar>
#include <QToolButton>
#include <QUndoStack>

namespace {

// Set as the constructor's first statement and cleared by the destructor,
// so that code the constructor runs gets the window being built instead of
// building a second one.
MainWindow* s_instance = nullptr;

bool eventDebugCallback(void** data)
{
    // Qt passes the receiver and the event at these two places of the array, and the casts rely on
    // that order.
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
    // False lets Qt deliver the event as usual; true would swallow it.
    return false;
}

bool environmentFlag(const char* name)
{
    // Any non-empty value switches the flag on, even "0"; unset and empty both count as off.
    return !qgetenv(name).isEmpty();
}

} // namespace

QAction* MainWindow::actionWithData(QActionGroup* group, const QString& data)
{
    if (!group)
        return nullptr;
    for (QAction* action : group->actions()) {
        // The data is compared as text, so an action holding the number 25 is found by "25". The
        // first match wins.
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
    // Q_INIT_RESOURCE registers a resource collection even when it sits in a static library, where
    // the linker could drop it. It has to run before the first ":/" path is used, such as the
    // toolbar icons.
    Q_INIT_RESOURCE(orvanta);
    Q_INIT_RESOURCE(shell);
    Q_INIT_RESOURCE(player);
}

MainWindow& MainWindow::singleton()
{
    if (!s_instance) {
        // Tested in debug builds only, and only by the call that makes the window: widgets must be
        // created on the GUI thread.
        Q_ASSERT(QThread::currentThread() == QCoreApplication::instance()->thread());
        // The pointer is not stored here because the constructor puts it in s_instance itself.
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
    // This hooks the events of the whole application, not just those of this window, which is why
    // the callback logs only mouse buttons and keys.
    if (environmentFlag("EVENT_DEBUG"))
        QInternal::registerCallback(QInternal::EventNotifyCallback, eventDebugCallback);

    LOG_DEBUG() << "begin";
    Database::singleton(this);
    m_autosaveTimer.setSingleShot(true);
    // Being single shot, the timer fires once, ten seconds after its latest start, and must be
    // started again for the next save.
    m_autosaveTimer.setInterval(10000);

    OvLanvoe::registerCommonTypes();

    LOG_DEBUG() << "setup ui";
    // The form's actions and widgets exist only from this call on, so everything that reaches
    // through ui comes after it.
    ui->setupUi(this);
    LOG_DEBUG() << "setup ui end";
    configureUI();

    setDockNestingEnabled(true);
    ui->statusBar->hide();
    setDockNestingEnabled(false);
    setMouseTracking(true);

    LOG_DEBUG() << "Connect UI signals";
    // SIGNAL and SLOT names are looked up at run time: after a slot is renamed this still
    // compiles, and the connection fails with just a warning.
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
    // A display that shows nothing must not keep the waveforms of a project
    // just opened from ever coming.
    m_audioLevelsHoldTimer.setSingleShot(true);
    m_audioLevelsHoldTimer.setInterval(3000);
    connect(&m_audioLevelsHoldTimer, &QTimer::timeout, this, &MainWindow::releaseAudioLevels);
    // As long as the waveforms wait at most: then the project has shown,
    // failed, or was never opened.
    m_catalogueHoldTimer.setSingleShot(true);
    // Taken from the other timer, so that the two limits stay equal when the 3000 ms above is
    // changed.
    m_catalogueHoldTimer.setInterval(m_audioLevelsHoldTimer.interval());
    connect(&m_catalogueHoldTimer, &QTimer::timeout, this, &MainWindow::releaseCatalogue);

    LOG_DEBUG() << "Set up Undo Stack";
    // Has to come before customizeToolbar, which connects its undo and redo buttons to
    // m_undoStack, and after setupUi, whose Edit menu it fills.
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
    // With the filter installed, this window sees the display's events before the display does.
    m_videoDisplay->installEventFilter(this);
    // The layout makes the central widget the parent of the player, which was created without one,
    // so it is deleted along with the window.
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

    // The bottom area gets both lower corners, so a dock there spans the full width and the side
    // docks end above it. The side areas keep the upper corners.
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
    finishBeforeExit();
    // Frees only the struct of pointers. The widgets are children of the window and go later, in
    // the base class destructor.
    ui.reset();
    Mlt::Controller::destroy();
    // The display came from the engine and is not deleted here; the pointer is just cleared once
    // the engine has been destroyed.
    m_videoDisplay = nullptr;
    // An action shown in the status label has no parent (see showStatusMessage), so nothing else
    // would delete it.
    delete statusBarAction;
    statusBarAction = nullptr;
    if (s_instance == this)
        s_instance = nullptr;
}

void MainWindow::finishBeforeExit()
{
    // A running autosave finishes before the window goes, and one not yet
    // started writes nothing; then the copy of a project the user left in
    // order goes too.
    {
        QMutexLocker locker(&m_autosaveMutex);
        m_autosaveDocument.clear();
    }
    // Waited for outside the block above: a worker that needs the mutex to finish would never do
    // so while this thread held it.
    m_autosaveFuture.waitForFinished();
    replaceAutoSaveFile(nullptr);
    // The export and jobs windows have no parent; the jobs window ends the
    // renders still running.
    MainWindowJobHost::install(nullptr);
    delete m_encodeDock;
    // The pointers are nulled so that this method can run twice: a later call, such as the
    // destructor's, deletes null, which does nothing.
    m_encodeDock = nullptr;
    delete m_jobsDock;
    m_jobsDock = nullptr;
    // The tasks window ends the in-process renders, before the engine goes.
    delete m_encodeTaskDock;
    m_encodeTaskDock = nullptr;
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
    // insertAction places the new action before the given one, so the three calls in this order
    // give Undo, Redo, separator, Cut.
    ui->menuEdit->insertAction(ui->actionCut, undoAction);
    ui->menuEdit->insertAction(ui->actionCut, redoAction);
    ui->menuEdit->insertSeparator(ui->actionCut);
    ui->actionUndo->setIcon(undoAction->icon());
    ui->actionRedo->setIcon(redoAction->icon());
    ui->actionUndo->setToolTip(undoAction->toolTip());
    ui->actionRedo->setToolTip(redoAction->toolTip());
    // The stack's own two actions follow it by themselves. The form's actions do not, so the
    // stack's signals switch them on and off.
    connect(m_undoStack, &QUndoStack::canUndoChanged, ui->actionUndo, &QAction::setEnabled);
    connect(m_undoStack, &QUndoStack::canRedoChanged, ui->actionRedo, &QAction::setEnabled);
}

void MainWindow::configureUI()
{
    // On macOS Qt takes CTRL for the Command key and META for the Control key, so there the
    // shortcut is Control+Command+F.
    ui->actionEnter_Full_Screen->setShortcut(QKeySequence(Qt::CTRL + Qt::META + Qt::Key_F));
    ui->actionAbout_Wexo->setText(tr("About Orvanta"));
}

void MainWindow::customizeToolbar()
{
    auto toolbar = new QToolBar;
    // QMainWindow's saveState and restoreState tell toolbars apart by object name, so changing it
    // would lose the saved placement.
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
    // This last spacer is the only Expanding one, so it takes the spare width and keeps the
    // buttons at the left. The spacers in columns 3 and 6 just part the three groups.
    grid->addItem(new QSpacerItem(74, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 9);
    toolbar->addWidget(holder);

    connect(m_openButton, SIGNAL(clicked()), this, SLOT(openVideo()));
    connect(m_recordAudioButton, SIGNAL(clicked()), this, SLOT(recordAudio()));
    connect(m_undoButton, SIGNAL(clicked()), this, SLOT(on_actionUndo_triggered()));
    connect(m_redoButton, SIGNAL(clicked()), this, SLOT(on_actionRedo_triggered()));
    // Saving is the Save action's handler, whichever way it is asked for.
    connect(m_saveButton, &QToolButton::clicked, ui->actionSave, &QAction::trigger);
    connect(m_exportButton, SIGNAL(clicked()), this, SLOT(onEncodeTriggered()));
    // The buttons are not built from the menu's actions, so they need connections of their own to
    // be greyed out with them.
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
    // A QToolButton without an icon draws its text, even in the icon-only style. The blank icon
    // prevents that, while the visible picture comes from the style sheet, which can vary it by
    // state.
    button->setIcon(QIcon(transparent));
    // The three-argument arg() fills %1 to %3 in one pass, so a percent sign in one path is not
    // taken for a place to fill with the next.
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
    // Listed as they stand on the toolbar, from left to right.
    return {m_openButton, m_recordAudioButton, m_undoButton,
            m_redoButton, m_saveButton,        m_exportButton};
}

QMenu* MainWindow::createPopupMenu()
{
    // QMainWindow asks for this menu on a right click over a dock or toolbar. Null means no menu,
    // so the user cannot hide the toolbar or docks that way.
    return nullptr;
}

void MainWindow::connectPlayer()
{
    // A lambda picks the text version of the overloaded method and leaves the timeout to its
    // default, as the signal carries only a message.
    connect(m_player, &Player::showStatusMessage, this,
            [this](const QString& message) { showStatusMessage(message); });
    connect(m_player, &Player::inChanged, this, &MainWindow::onCutModified);
    connect(m_player, &Player::outChanged, this, &MainWindow::onCutModified);
    connect(m_player, &Player::tabIndexChanged, this, &MainWindow::onPlayerTabIndexChanged);
    // Waveforms held while a project opened are read once its picture is
    // there (loadProject).
    connect(m_player, &Player::firstFrameShown, this, [this] {
        // Acts only while waveforms are being held; at other times a first frame changes nothing.
        if (m_audioLevelsWaitForFrame)
            releaseAudioLevels();
    });
    // The timeline dock's receivers are connected once the dock exists.

    auto display = qobject_cast<Mlt::GLWidget*>(Mlt::Controller::singleton()->videoWidget());
    // When the engine's widget is not a GLWidget, the connections below are left out and the
    // player's own, made above, remain.
    if (!display)
        return;
    connect(display, &Mlt::GLWidget::started, this, &MainWindow::processMultipleFiles);
    connect(display, &Mlt::GLWidget::paused, m_player, &Player::showPaused);
    connect(display, &Mlt::GLWidget::playing, m_player, &Player::showPlaying);
    connect(display, &Mlt::GLWidget::seekTo, m_player, &Player::seek);
    connect(display, &Mlt::GLWidget::gpuNotSupported, this, &MainWindow::onGpuNotSupported);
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
    // The answer is dropped because Ok is the only button.
    DialogService::instance().message(request);
}

void MainWindow::showStatusMessage(QString message, int timeoutSeconds)
{
    LOG_INFO() << message;
    // The label is switched to a message without an action first, and only then is the action it
    // showed before let go.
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
    // Showing the same action again must not delete it, since it is used right below. A different
    // one replaces the old action, which this window owns.
    if (action != statusBarAction) {
        delete statusBarAction;
        statusBarAction = action;
    }
    // Without a parent the action belongs to this window alone, which deletes it when another
    // message replaces it or in the destructor.
    action->setParent(nullptr);
    m_player->setStatusLabel(action->text(), timeoutSeconds, action);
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
    // Yes is the default button, but leaving the box by Escape counts as No and keeps the window
    // open.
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
    // After a signal nothing is asked. Otherwise the jobs question comes first, and a No to it
    // skips the one about unsaved changes.
    if (!m_endingOnSignal && (!continueJobsRunning() || (!loading && !continueModified()))) {
        event->ignore();
        return;
    }
    // Past the last point where the close can be refused: the steps from here on end things for
    // good, so a new question belongs above.
    writeSettings();
    // An autosave in progress ends before the window goes; one still queued
    // has nothing left to write (the project was saved or discarded).
    m_autosaveTimer.stop();
    {
        QMutexLocker locker(&m_autosaveMutex);
        m_autosaveDocument.clear();
    }
    m_autosaveFuture.waitForFinished();
    // Drops the tasks the pool has not started; those already running go on. The autosave was
    // waited for above, so it is not among them.
    QThreadPool::globalInstance()->clear();
    AudioLevelsTask::closeAll();
    event->accept();
    Database::singleton()->shutdown();
    // Once the provider is removed, QML items still alive can no longer ask it for pictures, now
    // that the database is shut down.
    Lanvoe::sharedEngine()->removeImageProvider(QStringLiteral("thumbnail"));
    m_hasClosed = true;
    // endOnSignal stores its code in m_exitCode before it calls close(), and this is where that
    // code reaches the event loop.
    QCoreApplication::exit(m_exitCode);
}

void MainWindow::endOnSignal(int exitCode)
{
    // A second signal while the first is being handled is ignored, so the first exit code stands.
    if (m_endingOnSignal)
        return;
    LOG_INFO() << "ending on a signal with" << exitCode;
    // Set before close() is called, because closeEvent reads it to skip its questions.
    m_endingOnSignal = true;
    m_exitCode = exitCode;
    if (m_projectLoader && m_projectLoader->isBusy())
        m_projectLoader->cancel();
    // The copy is written here and now, not by the pool a moment later, and
    // it outlives the window: the next start offers it.
    m_autosaveTimer.stop();
    QByteArray document;
    // With nothing modified, or a project still loading, the document stays empty and no copy is
    // written below.
    if (isWindowModified() && !isLoadingProject()) {
        Mlt::EngineCriticalSection::enter();
        document = Mlt::Controller::singleton()->XML(multitrack()).toUtf8();
        // Left before the wait below, so this thread does not hold the engine while a running
        // autosave finishes.
        Mlt::EngineCriticalSection::leave();
    }
    m_autosaveFuture.waitForFinished();
    {
        QMutexLocker locker(&m_autosaveMutex);
        // A document still pending is older than the one made above, so it is dropped and cannot
        // be written over the new copy.
        m_autosaveDocument.clear();
        if (m_autosaveFile && !document.isEmpty()
            && (m_autosaveFile->isOpen() || m_autosaveFile->open(QIODevice::ReadWrite)))
            m_autosaveFile->saveDocument(document);
        // An earlier copy stays too when this one could not be written.
        if (m_autosaveFile && isWindowModified()) {
            // A file must not be open when setFileName is called on it, so it is closed first.
            m_autosaveFile->close();
            // With no name the object removes nothing when it goes.
            m_autosaveFile->setFileName(QString());
        }
    }
    // A question on screen ends with the event loops that close() ends.
    close();
}

// Debugging aids.

void MainWindow::onFocusChanged(QWidget*, QWidget*) const
{
    // The arguments are ignored and the state is read back from QApplication, so this slot and the
    // two below log the same three facts and differ in their first line.
    LOG_DEBUG() << "Focuswidget changed";
    LOG_DEBUG() << "Current focusWidget:" << QApplication::focusWidget();
    LOG_DEBUG() << "Current focusObject:" << QApplication::focusObject();
    LOG_DEBUG() << "Current focusWindow:" << QApplication::focusWindow();
}

void MainWindow::onFocusObjectChanged(QObject*) const
{
    LOG_DEBUG() << "Focusobject changed";
    LOG_DEBUG() << "Current focusWidget:" << QApplication::focusWidget();
    // Inside a QML view the focus object can be a single item while the focus widget is the whole
    // view, so the two entries may differ.
    LOG_DEBUG() << "Current focusObject:" << QApplication::focusObject();
    LOG_DEBUG() << "Current focusWindow:" << QApplication::focusWindow();
}

void MainWindow::onFocusWindowChanged(QWindow*) const
{
    LOG_DEBUG() << "Focuswindow changed";
    LOG_DEBUG() << "Current focusWidget:" << QApplication::focusWidget();
    LOG_DEBUG() << "Current focusObject:" << QApplication::focusObject();
    // Null here means that no window of the program has the focus, for example after a switch to
    // another program.
    LOG_DEBUG() << "Current focusWindow:" << QApplication::focusWindow();
}
