// The main window's docks and layout: the timeline, filter, history and
// export docks it assembles, the resource and properties containers, the
// window and player settings it restores, the player's fit and full screen.

#include "mainwindow.h"
#include "ui_mainwindow.h"

#include "containerdock.h"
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
#include "logger.h"
#include "maininterface.h"
#include "mainwindowjobhost.h"
#include "mltcontroller.h"
#include "multitrackmodel.h"
#include "pallisk.h"
#include "player.h"
#include "playerfit.h"
#include "qmlmetadata.h"
#include "tamselsettings.h"
#include "timelinedock.h"
#include "videomodes.h"

#include <QActionGroup>
#include <QScrollArea>
#include <QUndoView>

namespace {

// Checks the chosen one of a set of mutually exclusive actions and clears
// the others.
void checkOneOf(const QList<QAction*>& choices, QAction* chosen)
{
    // Comparing addresses lets one pass set the chosen action and clear the rest, whether or not
    // the actions share an exclusive group. With bilinear chosen out of four, it alone ends up
    // checked. setChecked emits toggled but not triggered, so restoring a stored choice does not
    // run the slots that answer a user's click.
    for (QAction* action : choices)
        action->setChecked(action == chosen);
}

} // namespace

// Needs m_player, whose signals are connected here. It has to run before setupFilters,
// setupExportDocks and resizePlayer's real work, which all use m_timelineDock.
void MainWindow::setupTimelineDock()
{
    m_timelineDock = new TimelineDock(this);
    m_timelineDock->setExtraQmlContextProperty("mainwindow", this);
    // An empty widget in place of the title bar hides it; a null pointer would bring Qt's own
    // title bar back, which is how on_actionShowTitleBars_triggered switches between the two.
    m_timelineDock->setTitleBarWidget(new QWidget(this));
    m_timelineDock->setFeatures(QDockWidget::NoDockWidgetFeatures);
    m_timelineDock->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    addDockWidget(Qt::BottomDockWidgetArea, m_timelineDock);

    // Player to timeline.
    connect(m_player, &Player::seeked, m_timelineDock, &TimelineDock::onSeeked);
    // QOverload<>::of picks the signal without arguments. The signal is overloaded, so its plain
    // address would be ambiguous and would not compile.
    connect(m_player, QOverload<>::of(&Player::previousSought), m_timelineDock,
            &TimelineDock::seekPreviousEdit);
    connect(m_player, QOverload<>::of(&Player::nextSought), m_timelineDock,
            &TimelineDock::seekNextEdit);
    // The trims go to the window and not straight to the dock, since they act on the timeline's
    // selected clip at the position the player reports.
    connect(m_player, &Player::oneActionTrimIn, this, &MainWindow::setSelectedClipInToPos);
    connect(m_player, &Player::oneActionTrimOut, this, &MainWindow::setSelectedClipOutToPos);

    connect(m_timelineDock, &TimelineDock::seeked, this, &MainWindow::seekTimeline);
    connect(m_timelineDock, &TimelineDock::clipClicked, this, &MainWindow::onTimelineClipSelected);
    // A lambda, because showStatusMessage has two overloads and a default timeout that a plain
    // member pointer would not supply. The message stays for the default of 5 seconds.
    connect(m_timelineDock, &TimelineDock::showStatusMessage, this,
            [this](const QString& message) { showStatusMessage(message); });
    connect(m_timelineDock, &TimelineDock::clipOpened, this, &MainWindow::openCut);
    // The slot's returned widget is dropped by the connection. The same signal reaches the filter
    // controller through a connection made later in setupFilters, so the properties panel is built
    // before the filters turn to the new producer.
    connect(m_timelineDock, &TimelineDock::selected, this, &MainWindow::loadProducerWidget);
    connect(m_timelineDock, &TimelineDock::selectionChanged, this,
            &MainWindow::onTimelineSelectionChanged);
    connect(m_timelineDock, &TimelineDock::clipCopied, this, &MainWindow::onClipCopied);
    // The ruler and the playhead's time code count in the project's video
    // mode.
    connect(this, &MainWindow::profileChanged, m_timelineDock, &TimelineDock::timeFormatChanged);

    // The model belongs to the dock, so a reference is enough and these connections end with it.
    MultitrackModel& model = m_timelineDock->model();
    connect(&model, &MultitrackModel::showStatusMessage, this,
            [this](const QString& message) { showStatusMessage(message); });
    connect(&model, &MultitrackModel::created, this, &MainWindow::onMultitrackCreated);
    connect(&model, &MultitrackModel::closed, this, &MainWindow::onMultitrackClosed);
    // Direct connections run in the order they are made, and the four for modified rely on it: a
    // selection that no longer fits is cleared, the background is brought to the new length, and
    // then the window and the autosave are told. Moving the last two up would let them act on a
    // timeline whose background is still the old length.
    connect(&model, &MultitrackModel::modified, m_timelineDock,
            &TimelineDock::clearSelectionIfInvalid);
    connect(&model, &MultitrackModel::modified, &model, &MultitrackModel::adjustBackgroundDuration);
    connect(&model, &MultitrackModel::modified, this, &MainWindow::onMultitrackModified);
    connect(&model, &MultitrackModel::modified, this, &MainWindow::updateAutoSave);
    connect(&model, &MultitrackModel::durationChanged, this,
            &MainWindow::onMultitrackDurationChanged);
    connect(&model, &MultitrackModel::seeked, this, &MainWindow::seekTimeline);
}

// Runs after setupTimelineDock, whose dock and model it uses, and before setupExportDocks and
// setupPropertiesDocks, which use the controller and the two panels made here.
void MainWindow::setupFilters()
{
    m_filterController = new FilterController(this);
    // Not before the window's first picture (eventFilter), which shows
    // none of it.
    m_filterController->deferLoading();
    // Both sides learn of each other here: the controller gets the model that the edit recorder
    // below also works on, and the dock gets the controller.
    m_filterController->setTimelineModel(&m_timelineDock->model());
    m_timelineDock->setFilterController(m_filterController);
    // Attaching, removing and reordering filters and every panel edit are
    // undo steps.
    Timeline::FilterEditRecorder::install(*m_filterController, m_timelineDock->model(),
                                          [this](QUndoCommand* command) { pushCommand(command); });

    // Both panels share this catalogue and the one list of attached filters; the bool alone tells
    // them apart, true for video and false for audio. A change to the selected clip's filters
    // therefore reaches both panels.
    MetadataModel* metadata = m_filterController->metadataModel();
    m_videoFiltersDock = new FiltersDock(metadata, m_filterController->attachedModel(), true, this);
    m_audioFiltersDock = new FiltersDock(metadata, m_filterController->attachedModel(), false, this);
    for (FiltersDock* panel : {m_videoFiltersDock, m_audioFiltersDock}) {
        panel->setExtraQmlContextProperty("mainwindow", this);
        panel->setFeatures(QDockWidget::NoDockWidgetFeatures);
        panel->setTitleBarWidget(new QWidget);
        // The minimum holds until addPropertiesDock puts the panel in its container and sets 410
        // by 272 instead.
        panel->setMinimumSize(520, 272);
    }

    // Timeline to the filters.
    connect(m_timelineDock, &TimelineDock::selected, m_filterController,
            &FilterController::setProducer);
    // Fade lengths are sent to both panels, since a clip can carry a picture fade and a sound fade
    // and the signal does not say which one is meant.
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
    // The panels and the timeline all follow the controller's current filter, so a change made
    // from any side shows on the others without their knowing each other.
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
    // The engine hands out its display as a general object. The cast gives null when the display
    // is not a GLWidget, and then there is no scene to blank and no connection is made.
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
                // The signal gives the title first, while showWarning takes the text first and the
                // title last; the empty string fills the informative text between them.
                showWarning(text, QString(), title);
            },
            Qt::QueuedConnection);
    // A text template opens on its words, when it is selected (as it is
    // when added) and when it is double-clicked.
    connect(attached, &AttachedFiltersModel::filtersLoadedForTextTemplateProducer, this,
            &MainWindow::showTextPanel);
    // The row is looked up at the double-click, not when connecting, as the attached list changes
    // with the selection. A clip without a text template gives -1, which showTextPanel ignores.
    connect(m_timelineDock, &TimelineDock::clipEditRequested, this,
            [this]() { showTextPanel(m_filterController->attachedModel()->textTemplateRow()); });
    // A clip template opens on its size and position.
    connect(attached, &AttachedFiltersModel::templateSizeAndPositionListed, this, [this](int row) {
        // The page comes to the front before the row is selected, so the selection lands on a
        // panel the user can already see.
        onShowPropertiesVideoFilterDock();
        m_timelineDock->selectSizeAndPositionFilter(row);
    });

    for (FiltersDock* panel : {m_videoFiltersDock, m_audioFiltersDock}) {
        // Queued, because the panel that asks also receives the controller's
        // currentFilterAboutToChange and currentFilterChanged. A direct call could clear the panel
        // while it is still inside its own handler; this way the handler has returned first.
        connect(panel, &FiltersDock::currentFilterRequested, m_filterController,
                &FilterController::setCurrentFilter, Qt::QueuedConnection);
        connect(m_filterController, &FilterController::currentRowMoved, panel,
                &FiltersDock::setCurrentRow);
        // An edit inside a panel and a change to the attached list end in the same slot, so the
        // window treats both as a change of the filters.
        connect(panel, &FiltersDock::filterParameterChanged, this,
                &MainWindow::onFilterModelChanged);
        connect(panel, &FiltersDock::changePosition, m_timelineDock,
                &TimelineDock::changePostionFromFilter);
        // A fade's length is the clip's fade on the timeline, undone as one.
        connect(panel, &FiltersDock::fadeDurationRequested, this, [this](bool in, int duration) {
            // Read at the time of the request, since the panel knows only the duration and not the
            // clip. With track 1 and clip 2 selected and in true, this becomes fadeIn(1, 2,
            // duration). A negative track or clip means that nothing is selected, and the request
            // is dropped.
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

// The undo stack must exist already: the view lists its commands and moves through them when the
// user clicks an entry.
void MainWindow::setupHistoryDock()
{
    m_historyDock = new QDockWidget(tr("History"), this);
    // An explicit hide is needed. A child widget that was never hidden would be shown along with
    // the main window.
    m_historyDock->hide();
    m_historyDock->setObjectName("historyDock");
    m_historyDock->setWindowIcon(ui->actionHistory->icon());
    m_historyDock->setMinimumWidth(150);
    auto view = new QUndoView(m_undoStack, m_historyDock);
    view->setObjectName("historyView");
    view->setAlternatingRowColors(true);
    view->setSpacing(2);
    m_historyDock->setWidget(view);
    // A QUndoStack announces canUndo and canRedo only when they change, and a new stack has
    // nothing to announce, so the starting state is set by hand.
    ui->actionUndo->setDisabled(true);
    ui->actionRedo->setDisabled(true);
}

EncodeDock* MainWindow::encodeDock()
{
    // Asking is what builds the window, so code that merely wants to inform it must test
    // m_encodeDock itself, as the connections in setupExportDocks do.
    if (!m_encodeDock)
        makeEncodeDock();
    return m_encodeDock;
}

// Call it through encodeDock(), which makes sure it runs once; a second run would replace the
// pointer and leave the first window connected. The player, both filter panels, the history dock
// and m_propertiesDock must exist by then, so the first request may come only after
// setupPropertiesDocks.
void MainWindow::makeEncodeDock()
{
    LOG_DEBUG() << "EncodeDock";
    // Without a parent the dock is a window of its own and takes no place in the main window's
    // layout.
    m_encodeDock = new EncodeDock;
    m_encodeDock->installEventFilter(this);
    m_encodeDock->setWindowFlags(Qt::CustomizeWindowHint | Qt::WindowCloseButtonHint);
    m_encodeDock->setWindowModality(Qt::WindowModal);
    m_encodeDock->hide();
    // What it would have been told of the project opened so far.
    m_encodeDock->onProducerOpened();

    // One bool drives all of these. While a capture runs it is true and setDisabled(true) locks
    // the panels and the open and exit actions; when the capture ends, false unlocks them through
    // the same connections. Anything else that must not be used during a capture belongs in this
    // list.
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
    connect(m_encodeDock, &EncodeDock::captureStateChanged, m_propertiesDock,
            &QWidget::setDisabled);
}

// The player and the filter controller must exist, as producerOpened is connected to both. The
// Export window is not made here; its connections only allow for it.
void MainWindow::setupExportDocks()
{
    const Qt::WindowFlags flags = Qt::CustomizeWindowHint | Qt::WindowCloseButtonHint;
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
    // The signal carries no producer, so setProducer is called with its default argument. The
    // connection from the timeline's selected signal passes the clip's own producer to the same
    // function.
    connect(this, &MainWindow::producerOpened, m_filterController,
            [this] { m_filterController->setProducer(); });
    connect(this, &MainWindow::producerOpened, this, &MainWindow::onProducerOpened);
    // The Export window, once made, follows the project; until then there
    // is nothing to tell it.
    connect(this, &MainWindow::producerOpened, this, [this] {
        // Testing the pointer instead of calling encodeDock() keeps the first opened file from
        // building the window. Nothing is lost by that: makeEncodeDock calls onProducerOpened
        // itself to catch up.
        if (m_encodeDock)
            m_encodeDock->onProducerOpened();
    });
    connect(this, &MainWindow::profileChanged, this, [this] {
        if (m_encodeDock)
            m_encodeDock->onProfileChanged();
    });
    // Connected last, so the timeline's time format and an existing Export window have followed
    // the new mode before the window's own slot runs.
    connect(this, &MainWindow::profileChanged, this, &MainWindow::onProfileChanged);

    // For the Export window a copied clip counts like an opened producer, and it is told the same
    // way, if it exists.
    connect(m_timelineDock, &TimelineDock::clipCopied, this, [this] {
        if (m_encodeDock)
            m_encodeDock->onProducerOpened();
    });
    // The clip opened asked for its file's hash; it keeps it once read.
    connect(&FileHashCache::singleton(), &FileHashCache::hashReady, this,
            [](const QString& path) {
                // The hash may arrive after the user has moved on, so the current producer is
                // looked up now and must be valid, be a clip and have the same path. If the hash
                // of a.mp4 is ready while b.mp4 is open, nothing happens. The null and validity
                // tests come first because hashPath is given the producer itself.
                Mlt::Controller* engine = Mlt::Controller::singleton();
                Mlt::Producer* producer = engine->producer();
                if (producer && producer->is_valid() && engine->isClip()
                    && Mlt::Controller::hashPath(*producer) == path)
                    engine->getHash(*producer);
            });

    // Show is connected before raise, so a hidden window is visible by the time it is raised, and
    // one already open behind others comes to the front. The signal's argument is not needed by
    // either slot.
    connect(&JobQueue::singleton(), &JobQueue::jobAdded, m_jobsDock, &QWidget::show);
    connect(&JobQueue::singleton(), &JobQueue::jobAdded, m_jobsDock, &QWidget::raise);
    connect(&EncodeTaskQueue::singleton(), &EncodeTaskQueue::taskAdded, m_encodeTaskDock,
            &QWidget::show);
    connect(&EncodeTaskQueue::singleton(), &EncodeTaskQueue::taskAdded, m_encodeTaskDock,
            &QWidget::raise);
}

// Has to run before addResourceDocks, as addResourceDock uses the container without testing it.
void MainWindow::initParentDockForResourceDock()
{
    m_resourceContainer = new ContainerDock(0, this);
    // saveState and restoreState identify a dock by its object name. Changing this name would make
    // stored layouts lose the container's place and size.
    m_resourceContainer->setObjectName("ResourceDockContainer");
    addDockWidget(Qt::LeftDockWidgetArea, m_resourceContainer);
}

// Has to run before setupPropertiesDocks, which adds its pages to this container and hands it to
// the filter panels.
void MainWindow::initParentDockForPropteriesDock()
{
    m_propertiesContainer = new ContainerDock(3, this);
    // Stored layouts find the container by this name too, so it must stay unique and unchanged.
    m_propertiesContainer->setObjectName("PropertiesDockContainer");
    addDockWidget(Qt::RightDockWidgetArea, m_propertiesContainer);
}

// Each dock comes from a factory that is given the host interface. A factory may return null:
// addResourceDock and completeCatalogueWhenShown both skip a null dock, so the others still
// appear, and the member then stays null.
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
    // Made after the dialog runner is set, so even a dialog opened while the dock is being built
    // goes through the dialog service.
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

// Used for the two resource lists and the two filter panels. The connection stays for the dock's
// whole life, so loadFilterMetadata is called at each showing and not just at the first.
void MainWindow::completeCatalogueWhenShown(QDockWidget* dock)
{
    if (!dock)
        return;
    // visibilityChanged also fires with false when the dock is hidden or another tab covers it,
    // which is no reason to load. The controller is tested when the signal comes, not when the
    // connection is made.
    connect(dock, &QDockWidget::visibilityChanged, this, [this](bool visible) {
        if (visible && m_filterController)
            m_filterController->loadFilterMetadata();
    });
}

void MainWindow::addResourceDock(QDockWidget* dock, QString tabButtonTitle,
                                 QString tabButtonTooltip, QIcon tabButtonNormalIcon,
                                 QIcon tabButtonAcitveIcon)
{
    // A dock whose factory gave nothing gets no tab.
    if (!dock)
        return;
    dock->setFeatures(QDockWidget::NoDockWidgetFeatures);
    // Ignored makes the layout disregard the dock's size hint, so a page with wide content cannot
    // push the window apart; the minimum size below is then the only limit.
    dock->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    // One column of items: narrow enough for the window to fit a
    // 1280x720 screen, and wide enough for the sticker dock's class and
    // animation boxes side by side.
    dock->setMinimumSize(280, 272);
    dock->setTitleBarWidget(new QWidget);
    m_resourceContainer->addDock(dock, tabButtonTitle, tabButtonTooltip, tabButtonNormalIcon,
                                 tabButtonAcitveIcon);
}

// Unlike addResourceDock this does not accept null: the pages are made by the window itself and
// must exist before the call.
void MainWindow::addPropertiesDock(QDockWidget* dock, QString tabButtonTitle,
                                   QString tabButtonTooltip, QIcon tabButtonNormalIcon,
                                   QIcon tabButtonAcitveIcon)
{
    dock->setFeatures(QDockWidget::NoDockWidgetFeatures);
    dock->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    // The same minimum for all property pages, replacing the 520 that setupFilters gave the filter
    // panels, so changing tabs does not change how narrow the container can get.
    dock->setMinimumSize(410, 272);
    dock->setTitleBarWidget(new QWidget);
    m_propertiesContainer->addDock(dock, tabButtonTitle, tabButtonTooltip, tabButtonNormalIcon,
                                   tabButtonAcitveIcon);
}

// Makes two homes for clip properties: m_propertiesDock, a separate window, and
// m_simplePropertiesDock, the first page of the container. The two filter panels become the next
// pages. setupFilters and initParentDockForPropteriesDock must have run.
void MainWindow::setupPropertiesDocks()
{
    m_propertiesDock = new QDockWidget(tr("Properties"));
    m_propertiesDock->installEventFilter(this);
    m_propertiesDock->setWindowFlags(Qt::CustomizeWindowHint | Qt::WindowCloseButtonHint);
    m_propertiesDock->setWindowModality(Qt::WindowModal);
    m_propertiesDock->setObjectName("propertiesDock");
    m_propertiesDock->setWindowIcon(ui->actionProperties->icon());
    m_propertiesDock->setMinimumWidth(410);
    // The leading dot limits the rule to plain QWidget objects. Without it every subclass inside,
    // such as buttons and edit fields, would take the background too.
    m_propertiesDock->setStyleSheet(".QWidget {background-color: rgb(53,53,53)}");
    auto floatingScroll = new QScrollArea;
    // The area stretches its content to the space it has, so whatever panel is put in follows the
    // window's width.
    floatingScroll->setWidgetResizable(true);
    m_propertiesDock->setWidget(floatingScroll);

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
    // Both panels are hooked before they enter the container, so a showing caused by adding them
    // already counts.
    completeCatalogueWhenShown(m_audioFiltersDock);
    // The panel's QML gets the container it sits in under this name; the audio panel gets the same
    // one below.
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

// All docks must be in place before this is called: the recorded default covers just the docks
// that exist, and restoreState can arrange no others.
void MainWindow::readWindowSettings()
{
    LOG_DEBUG() << "begin";
    TamselSettings& settings = TamselSettings::singleton();
    // The built-in arrangement of this version is the one Restore Layout
    // goes back to.
    settings.setWindowGeometryDefault(saveGeometry());
    // The 0 is the layout's version. restoreState refuses a state saved under another number, so
    // the calls here, in writeSettings and in on_actionRestoreLayout_triggered must all use the
    // same one.
    settings.setWindowStateDefault(saveState(0));
    settings.sync();
    // With nothing stored, or with data Qt cannot read, both restore calls return false and change
    // nothing, so the built-in arrangement stays.
    restoreGeometry(settings.windowGeometry());
    restoreState(settings.windowState(), 0);
    LOG_DEBUG() << "end";
}

// Writes the pair that readWindowSettings reads back at the next start; the recorded defaults are
// left alone.
void MainWindow::writeSettings()
{
    TamselSettings& settings = TamselSettings::singleton();
    settings.setWindowGeometry(saveGeometry());
    settings.setWindowState(saveState(0));
    settings.sync();
}

// Turns stored text into checked menu actions. Apart from the gpu property it passes nothing on:
// configureVideoWidget reads the checked actions afterwards, so it has to be called second.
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
    // The starting value is also the fallback: a missing or unknown stored text ends at Yadif
    // spatial. The text "yadif-nospatial" selects the temporal action. configureVideoWidget
    // translates back with the same words, so a new method has to be added in both places.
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
    // Works like the deinterlacer, with hyper as the fallback for an unknown or missing text.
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
    // The setting holds nothing, a screen number or a device name, and only the success flag of
    // toInt matters. "1" converts, so it is a screen; "decklink:0" does not, so it is a device. An
    // empty text fails to convert as well, which is why it is tested separately.
    bool isScreen = false;
    external.toInt(&isScreen);
    const bool isDevice = !external.isEmpty() && !isScreen;
    // No entry is checked when the stored monitor is not in the menu. isDevice still follows the
    // stored text in that case.
    if (QAction* monitor = actionWithData(m_externalGroup, external)) {
        monitor->setChecked(true);
        // Keying applies to DeckLink outputs, so the keyer menu is enabled for those alone, and
        // only if it was made.
        if (monitor->data().toString().startsWith(QLatin1String("decklink")) && m_keyerMenu)
            m_keyerMenu->setEnabled(true);
    }

    if (m_keyerGroup) {
        const int keyer = settings.playerKeyerMode();
        // The first entry with the stored number is taken and the search ends there.
        for (QAction* action : m_keyerGroup->actions()) {
            if (action->data().toInt() == keyer) {
                action->setChecked(true);
                break;
            }
        }
    }

    // Only this local copy is changed below; the stored setting stays empty, so automatic mode
    // returns once the device is no longer chosen.
    QString profile = settings.playerProfile();
    // A device monitor needs a fixed video mode.
    if (isDevice && profile.isEmpty())
        profile = QStringLiteral("atsc_720p_50");
    // A mode of the user's own may be stored by its name or by its file.
    const QString resolved = VideoModes::resolve(profile);
    if (m_profileGroup) {
        for (QAction* action : m_profileGroup->actions()) {
            const QString data = action->data().toString();
            // The entry with empty data is the automatic mode, which a device monitor cannot use.
            if (data.isEmpty() && isDevice)
                action->setDisabled(true);
            // The entry may match the stored text or its resolved form. The emptiness test keeps
            // the automatic entry from matching an empty resolved name: it is chosen only when the
            // mode itself is empty.
            if (data == profile || (!data.isEmpty() && data == resolved)) {
                action->setChecked(true);
                break;
            }
        }
    }

    // Any stored value other than bt709 selects sRGB, so a missing setting does too.
    checkOneOf({ui->actionGammaRec709, ui->actionGammaSRGB},
               settings.playerGamma() == QLatin1String("bt709") ? ui->actionGammaRec709
                                                                 : ui->actionGammaSRGB);
    LOG_DEBUG() << "end";
}

// Carries the menu's choices to the display as named properties, so readPlayerSettings must have
// run. The display is handled as a plain QObject: the compiler does not check the names, and a
// misspelt one would be stored without any effect.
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
    // Comes before the monitor is handled, because the device case reads progressive from the
    // engine's profile and needs the new mode there. A checked entry wins over the stored text, so
    // the fixed mode chosen for a device is used although the setting is empty.
    setProfile(mode ? mode->data().toString() : settings.playerProfile());
    video->setProperty("realtime", ui->actionRealtime->isChecked());

    const QAction* monitor = m_externalGroup ? m_externalGroup->checkedAction() : nullptr;
    // Three cases: the checked entry's data; an empty text when the menu exists but nothing is
    // checked; the stored text when there is no menu. A stored device that is missing from the
    // menu is therefore not used.
    const QString external = m_externalGroup ? (monitor ? monitor->data().toString() : QString())
                                             : settings.playerExternal();
    bool isScreen = false;
    external.toInt(&isScreen);
    // The same split as in readPlayerSettings: only a text that is neither empty nor a number
    // names a device.
    if (ui->menuExternal && !external.isEmpty() && !isScreen) {
        video->setProperty("mlt_service", external);
        // A device has to run in the scan type of its video mode, so the value comes from the
        // profile and the user's own choice is disabled. Comparing with 0 turns the engine's int
        // into a bool.
        video->setProperty("progressive", engine->profile().progressive() != 0);
        ui->actionProgressive->setEnabled(false);
    } else {
        video->setProperty("progressive", ui->actionProgressive->isChecked());
    }

    // Stays "yadif" when the spatial action is checked, and also if none is, so the display is
    // given a method in every case.
    QString deinterlace = QStringLiteral("yadif");
    if (ui->actionOneField->isChecked())
        deinterlace = QStringLiteral("onefield");
    else if (ui->actionLinearBlend->isChecked())
        deinterlace = QStringLiteral("linearblend");
    else if (ui->actionYadifTemporal->isChecked())
        deinterlace = QStringLiteral("yadif-nospatial");
    video->setProperty("deinterlace_method", deinterlace);

    // Hyper needs no test of its own, being what remains when the other three are unchecked.
    QString rescale = QStringLiteral("hyper");
    if (ui->actionNearest->isChecked())
        rescale = QStringLiteral("nearest");
    else if (ui->actionBilinear->isChecked())
        rescale = QStringLiteral("bilinear");
    else if (ui->actionBicubic->isChecked())
        rescale = QStringLiteral("bicubic");
    video->setProperty("rescale", rescale);

    // Without a keyer menu or a checked entry the property is left untouched and not set to a
    // default.
    if (m_keyerGroup && m_keyerGroup->checkedAction())
        video->setProperty("keyer", m_keyerGroup->checkedAction()->data());
    LOG_DEBUG() << "end";
}

void MainWindow::on_actionRestoreLayout_triggered()
{
    TamselSettings& settings = TamselSettings::singleton();
    // These defaults were recorded by readWindowSettings before it applied the user's layout.
    // Geometry goes first, so the docks are then arranged within the restored window size. The
    // stored user layout changes only at the next writeSettings.
    restoreGeometry(settings.windowGeometryDefault());
    restoreState(settings.windowStateDefault(), 0);
}

void MainWindow::on_actionShowTitleBars_triggered(bool checked)
{
    // The search goes through all levels, so docks inside the two containers are included. Docks
    // made without a parent, such as the jobs window, are not children and keep their title bars.
    for (QDockWidget* dock : findChildren<QDockWidget*>()) {
        // Remembered before the exchange, since setTitleBarWidget does not delete the widget it
        // replaces. It is null when the dock shows Qt's own title bar, and deleting null does
        // nothing.
        QWidget* old = dock->titleBarWidget();
        if (checked) {
            dock->setTitleBarWidget(nullptr);
        } else if (!dock->isFloating()) {
            dock->setTitleBarWidget(new QWidget);
        } else {
            // A floating dock keeps its title bar, which the user needs to move it. Skipping the
            // rest of the round matters: the old widget is still in use and must not be deleted.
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
    // The tick follows the tool bar, however it was shown or hidden. setChecked does not emit
    // triggered, so this does not start another round.
    ui->actionShowToolbar->setChecked(visible);
    TamselSettings::singleton().setShowToolBar(visible);
}

// The native window exists only once the widget has been created for display, so the filter is
// installed here and the handle tested. Later showings do no harm: installing the same filter
// again moves it and does not add a second one.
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
    // Resize events can arrive while the constructor is still building the window, when some of
    // these are null.
    if (!m_player || !m_resourceContainer || !m_propertiesContainer || !m_timelineDock)
        return;
    // PlayerFit does the arithmetic on plain numbers: the video's size, and for each dock its
    // present size and its minimum. A negative result means that the dock keeps its size. With
    // results of 300 for the timeline, -1 for the resources and 410 for the properties, the
    // timeline becomes 300 high and only the properties container changes its width.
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
    // The two lists are filled in step, because resizeDocks pairs a dock with the size at the same
    // index.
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
    // Both widths go in one call, so the layout settles them together and the second does not undo
    // the first. With nothing to change the call is left out.
    if (!docks.isEmpty())
        resizeDocks(docks, widths, Qt::Horizontal);
}

void MainWindow::setFullScreen(bool isFullScreen)
{
    // False does not leave full screen; it changes nothing. This starts the program in full
    // screen, and the actions are hidden below so that the menus do not offer a switch. The user's
    // own toggle is on_actionEnter_Full_Screen_triggered.
    if (!isFullScreen)
        return;
    showFullScreen();
    ui->actionEnter_Full_Screen->setVisible(false);
    ui->actionFullscreen->setVisible(false);
}

void MainWindow::onShowPropertiesVideoFilterDock()
{
    // Goes through the container, which holds the panel as one of its pages.
    m_propertiesContainer->showDock(m_videoFiltersDock);
}

void MainWindow::showTextPanel(int row)
{
    // -1 stands for a clip without a text filter; the page in front then stays as it is.
    if (row < 0)
        return;
    onShowPropertiesVideoFilterDock();
    m_filterController->setCurrentFilter(row);
}

void MainWindow::onShowPropertiesAudioFilterDock()
{
    m_propertiesContainer->showDock(m_audioFiltersDock);
}

void MainWindow::showPropertiesDock()
{
    // Shows the page inside the container; the separate properties window is opened by
    // onPropertiesDockTriggered.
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

// The only one of these dock slots that also hides. The jobs, tasks and timeline slots ignore an
// unchecked action and leave their docks as they are.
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
    // Showing alone would leave an already open window behind others, so it is raised as well.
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
    // Looks for the first track that is not empty. A track counts as empty when it holds exactly
    // one entry and that entry is a blank. With tracks of one blank, one blank, and a blank
    // followed by a clip, the third has a count of 2 and the Export window opens. Without any
    // track the loop ends at once and the message appears.
    for (int i = 0; i < model.trackList().size(); ++i) {
        const int count = m_timelineDock->clipCount(i);
        // The caller owns the clip info, so the scoped pointer frees it at the end of each round,
        // also on the early return.
        QScopedPointer<Mlt::ClipInfo> info(m_timelineDock->getClipInfo(i, 0));
        LOG_DEBUG() << "clipCount is:" << count;
        // A missing info or resource gives false, so such a track counts as having content and
        // does not hold up the export.
        const bool blank = info && info->resource && qstrcmp(info->resource, "blank") == 0;
        if (count != 1 || !blank) {
            // The first request builds the window here, which makes the first opening slower than
            // later ones.
            encodeDock()->show();
            return;
        }
    }
    MessageBoxRequest request;
    request.parent = this;
    // Reached only when every track was empty; the Export window is then not built at all.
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

void MainWindow::on_actionEnter_Full_Screen_triggered()
{
    // Asks the window for its real state and keeps no flag of its own, so the toggle is right even
    // if full screen was entered another way. The action's text names what the next click will do.
    if (isFullScreen()) {
        showNormal();
        ui->actionEnter_Full_Screen->setText(tr("Enter Full Screen"));
    } else {
        showFullScreen();
        ui->actionEnter_Full_Screen->setText(tr("Exit Full Screen"));
    }
}
