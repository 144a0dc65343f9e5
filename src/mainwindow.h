#ifndef MAINWINDOW_H
#define MAINWINDOW_H

#include "playerhost.h"

#include <Mlt.h>

#include <QByteArray>
#include <QFuture>
#include <QMainWindow>
#include <QPalette>
#include <QMutex>
#include <QScopedPointer>
#include <QStringList>
#include <QTimer>

class AutoSaveFile;
class ContainerDock;
class EncodeDock;
class EncodeTaskDock;
class FilterController;
class FiltersDock;
class JobsDock;
class MainController;
class MltXmlChecker;
class Player;
class ProjectLoader;
class QActionGroup;
class QDockWidget;
class QMenu;
class QNetworkReply;
class QScrollArea;
class QToolButton;
class QUndoCommand;
class QUndoStack;
class QmlMetadata;
class TimelineDock;

namespace Ui {
class MainWindow;
}

// The program's one main window. Its constructor builds everything the
// user sees and wires the long-lived objects of the program together: the
// form with its menus and tool bar, the undo stack, the preview player, the
// timeline dock, the filter controller with the video and audio filter
// panels, the history dock, the export, jobs and render-task windows, and
// the two dock containers with the resource docks and the property pages.
// Its body lives in src/mainwindow*.cpp, one file per concern (the table in
// ARCHITECTURE.md, "Where MainWindow's body lives").
//
// GUI thread only.
class MainWindow : public QMainWindow, public PlayerHost
{
    Q_OBJECT

public:
    // The one window, built on the first call. Code that the constructor
    // runs may call it too and gets the window being built.
    static MainWindow& singleton();
    // The colours of the dark theme.
    static QPalette darkPalette();
    ~MainWindow() override;

    QUndoStack* undoStack() const { return m_undoStack; }
    Player* player() const { return m_player; }
    TimelineDock* timelineDock() const { return m_timelineDock; }
    FilterController* filterController() const { return m_filterController; }
    FiltersDock* videoFiltersDock() const { return m_videoFiltersDock; }
    FiltersDock* audioFiltersDock() const { return m_audioFiltersDock; }
    // The Export window, made the first time it is asked for: its presets
    // and form cost a good part of the program's start, and it starts
    // hidden.
    EncodeDock* encodeDock();
    JobsDock* jobsDock() const { return m_jobsDock; }
    EncodeTaskDock* encodeTaskDock() const { return m_encodeTaskDock; }
    QDockWidget* historyDock() const { return m_historyDock; }
    QDockWidget* propertiesDock() const { return m_propertiesDock; }
    QDockWidget* simplePropertiesDock() const { return m_simplePropertiesDock; }
    ContainerDock* resourceContainer() const { return m_resourceContainer; }
    ContainerDock* propertiesContainer() const { return m_propertiesContainer; }
    QList<QToolButton*> toolButtons() const;
    QString currentFile() const { return m_currentFile; }

    // The code the event loop ends with when the window closes; 42 asks
    // for a restart.
    int exitCode() const { return m_exitCode; }
    void setExitCode(int code) { m_exitCode = code; }
    // Ends the program for a signal that asks it to end (QuitSignals): the
    // autosave copy of unsaved changes is written and kept for the next
    // start, and the window closes as Quit closes it but without a question,
    // since nobody may be there to answer. The event loop ends with
    // exitCode.
    void endOnSignal(int exitCode);
    // What the window leaves behind once it has closed and before it goes:
    // the autosave copy removed (or kept, as closing decided) and the jobs
    // and renders ended. After this, what the window holds is memory only,
    // which the process may leave to the system. The destructor does it
    // too; once is enough.
    void finishBeforeExit();
    // The window has closed as Quit closes it: what it keeps was written
    // (settings, thumbnail database) and the event loop was told to end.
    bool hasClosed() const { return m_hasClosed; }

    // Registers the program's compiled-in resources (images, style sheet,
    // QML); needed before the splash screen. Safe to call more than once.
    static void initResources();

    // The untitled project in the data folder.
    static QString untitledFileName();
    // Applies a theme ("dark", "light" or "system") to the application.
    static void changeTheme(const QString& theme);

    // PlayerHost
    void addPlayer() override;
    void open(Mlt::Producer* producer) override;
    Mlt::Tractor* multitrack() override;
    Mlt::Playlist* playlist() override;
    void seekTimeline(int position) override;
    void seekPlaylist(int position) override;

    // Opens a project or a media file.
    void open(QString url, const Mlt::Properties* properties = nullptr);
    void setCurrentFile(const QString& fileName);
    void setFullScreen(bool isFullScreen);
    // Asks for the project's aspect ratio and sets the video mode.
    void setProjectAspectRatio();
    // Changes the video mode by restarting the program, after asking; the
    // same mode again does nothing.
    void changeProfile(const QString& name);
    // The Settings menu's groups, for its callers and tests.
    QActionGroup* profileGroup() const { return m_profileGroup; }
    QActionGroup* externalGroup() const { return m_externalGroup; }
    QActionGroup* keyerGroup() const { return m_keyerGroup; }
    QActionGroup* languageGroup() const { return m_languageGroup; }
    QMenu* customProfileMenu() const { return m_customProfileMenu; }
    // Makes the timeline the player's producer.
    void setMultitrackAsCurrentProducer();
    void highlightCurrentJobs(int index);
    // Seeks the player by a number of seconds of the video mode; negative
    // steps back.
    void stepLeftBySeconds(int seconds);

    // The files chosen or dropped together that are still to be recorded
    // as opened once the display has started the first.
    QStringList filesToRecord() const { return multipleFiles; }
    // The action a click on the status message triggers, or null.
    QAction* statusAction() const { return statusBarAction; }
    bool isKKeyHeld() const { return isKKeyPressed; }
    int clipCentre() const { return clipCenter; }
    // The widget the clip properties page shows, or null.
    QWidget* producerWidget() const;
    // The name filter of the Open File dialog: every supported file type.
    static QString openFileFilter();
    // Reads the window's geometry and dock arrangement, after recording the
    // built-in ones as the defaults.
    void readWindowSettings();
    // Stores the window's geometry and dock arrangement.
    void writeSettings();
    // Checks the Settings menu's choices from the stored settings, then
    // hands the checked ones to the video display.
    void readPlayerSettings();
    void configureVideoWidget();

    // Projects. The save-changes question: true when the caller may go on
    // (nothing unsaved, saved, or discarded).
    bool continueModified();
    bool saveRepairedXmlFile(MltXmlChecker& checker, QString& fileName);
    // Offers the autosave copy of the project; true when it is to be
    // opened, with url replaced by the copy's path.
    bool checkAutoSave(QString& url);
    // Writes the document the last autosave timeout took; runs on a pool
    // thread.
    void doAutosave();
    // How long after the first unsaved change the copy is written.
    void setAutosaveInterval(int milliseconds);

signals:
    void producerOpened();
    void profileChanged();
    void openFailed(QString);
    void aboutToShutDown();
    void hideProgressDialog();

public slots:
    // Switches the engine to a video mode (empty: automatic) and announces
    // it with profileChanged().
    void setProfile(const QString& name);
    // Also re-applied after every open, so JACK follows the new producer.
    void on_actionJack_triggered(bool checked);
    // Loads a file and shows it, without any question.
    void open1(QString url, const Mlt::Properties* properties = nullptr);
    // From the start of a project's load until its worker has ended (also
    // after a cancel): no other open, autosave or engine use meanwhile.
    bool isLoadingProject() const;
    // Records a file the user opened: the recent files and its bookmark.
    void onFileOpened(QString filePath);
    void onOpenFailed(QString filePath);
    void pushCommand(QUndoCommand* command);
    void showStatusMessage(QString message, int timeoutSeconds = 5);
    // A message whose click triggers the action; the window owns the action
    // from then on.
    void showStatusMessage(QAction* action, int timeoutSeconds = 5);
    void openVideo();
    void openFiles(const QStringList& list);
    void recordAudio();
    void openCut(Mlt::Producer* producer);
    // Opens the selected timeline clip in the player without its filters,
    // marked as a copy the player's one-action trims act on.
    void openSelectedProducer();
    void onProducerOpened();
    // Builds the clip properties panel for the producer; null when it gets
    // none.
    QWidget* loadProducerWidget(Mlt::Producer* producer);
    void stepLeftOneFrame();
    void stepRightOneFrame();
    void stepLeftOneSecond();
    void stepRightOneSecond();
    void setInToCurrent(bool ripple);
    void setOutToCurrent(bool ripple);
    void setSelectedClipInToPos(int position);
    void setSelectedClipOutToPos(int position);
    void onShuttle(float x);
    void editHTML(const QString& fileName);
    void resizePlayer();
    void showLoadProgress();
    void resetCurrentFilterForTimelineDock();
    void onFilterAddToTimeline(void* producer);
    void onPlaylistLoaded();
    void onPlaylistModified();
    void onPlaylistCleared();
    void onPlaylistClosed();
    void onAddAllToTimeline(Mlt::Playlist* playlist);
    void removeVideo();
    void updateMarkers();
    void updateThumbnails();
    void onPlaylistCreated();
    void setCurrentTrack(int trackIndex);
    void setPauseAfterOpen(bool pause);
    void onTextAddToTimeline(void* producer);
    void onShowPropertiesVideoFilterDock();
    void onShowPropertiesAudioFilterDock();
    // The video filters page on the text filter of that row of the selected
    // clip's list (its words); nothing for -1.
    void showTextPanel(int row);
    void appendClipToPlaylist();
    void appendTextToTimeline(int index);
    void showCurrentTextSettingWidget(Mlt::Producer* producer);
    void showPropertiesDock();
    void showPlaylistDock();
    void showRecentDock();
    void showFilterDock();
    void showAudioFilterDock();
    void onPropertiesDockTriggered(bool checked = true);
    void onJobsDockTriggered(bool checked = true);
    void on_tasksDockTriggered(bool checked = true);
    void updateWindowTitle();
    // The empty timeline: a background track and the tracks V2, V1, A1,
    // A2, with V1 current; the window is then not modified.
    void createMultitrackModelIfNeeded();
    void onMultitrackClosed();
    // Whether no track of the timeline holds a clip.
    bool isTimelineEmpty() const;
    bool isCompatibleWithGpuMode(MltXmlChecker& checker);
    bool isXmlRepaired(MltXmlChecker& checker, QString& fileName);
    // Whether a project the checker could not read still goes on to be
    // opened: the untitled one, or a missing one with a crash copy, both
    // only when they have no file.
    bool mayOpenUnreadable(const QString& url) const;
    // Tells the user why the project cannot be opened: the reader's line
    // and reason.
    void reportUnreadableProject(const QString& url, const MltXmlChecker& checker);
    void saveXML(QString filename, bool withRelativePaths = false);
    // Belongs to the template export; there is nothing to load yet.
    void loadTemplateInfo(Mlt::Producer* producer);

protected:
    bool eventFilter(QObject* target, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void showEvent(QShowEvent* event) override;
    QMenu* createPopupMenu() override;

private slots:
    void on_actionOpenOther_triggered();
    void configureUI();
    void customizeToolbar();
    QToolButton* createToolButton(QString icon, QString iconPressed, QString iconDisabled,
                                  QString title, QString tooltip);
    void onFocusChanged(QWidget* old, QWidget* now) const;
    void onFocusObjectChanged(QObject* object) const;
    void onFocusWindowChanged(QWindow* window) const;

    // The Help menu.
    void on_actionAbout_Wexo_triggered();
    void on_actionFAQ_triggered();
    void on_actionForum_triggered();
    void on_actionFacebook_triggered();
    void on_actionHomePage_triggered();
    void on_actionTutorials_triggered();
    void on_actionTutorial_triggered();
    void on_actionStoreVideoConverter_triggered();
    void on_actionStoreScreenRecorder_triggered();
    void onEmail_triggered();
    void onHelpButtonTriggered();
    void on_actionApplicationLog_triggered();
    void onUpgradeCheckFinished(QNetworkReply* reply);
    void onUpgradeTriggered();
    // Themes.
    void on_actionSystemTheme_triggered();
    void on_actionFusionDark_triggered();
    void on_actionFusionLight_triggered();
    // Exports of the timeline for other uses.
    void onExportTemplate();
    void on_actionExportEDL_triggered();
    void onTimelineDockTriggered(bool checked = true);
    void onFiltersDockTriggered(bool checked = true);
    void onHistoryDockTriggered(bool checked = true);
    void onRecentDockTriggered(bool checked = true);
    void onPlaylistDockTriggered(bool checked = true);
    void onEncodeTriggered(bool checked = true);
    void on_actionUndo_triggered();
    void on_actionRedo_triggered();
    void on_actionEnter_Full_Screen_triggered();
    void on_actionRestoreLayout_triggered();
    void on_actionShowTitleBars_triggered(bool checked);
    void on_actionShowToolbar_triggered(bool checked);
    void onToolbarVisibilityChanged(bool visible);
    void on_actionCut_triggered();
    void on_actionCopy_triggered();
    void on_actionPaste_triggered();
    void on_actionExport_selected_clip_as_template_file_triggered();
    void on_actionExecute_Python_triggered();
    void onAutosaveTimeout();
    bool on_actionSave_triggered();
    bool on_actionSave_As_triggered();
    void on_actionClose_triggered();
    void on_actionNewProject_triggered();
    void on_actionOpenXML_triggered();

    void onCutModified();
    void onPlayerTabIndexChanged(int index);
    void processMultipleFiles();
    void onGpuNotSupported();
    void onTimelineClipSelected();
    void onTimelineSelectionChanged();
    void onClipCopied();
    void onMultitrackCreated();
    void onMultitrackModified();
    void updateAutoSave();
    void onMultitrackDurationChanged();
    void onFiltersInfoLoaded();
    void setCurrentFilterForVideoWidget(QObject* filter, QmlMetadata* meta);
    void onFilterModelChanged();
    void onCaptureStateChanged(bool started);
    void onProducerChanged();
    void onProfileChanged();

    // The Settings menu.
    void on_actionRealtime_triggered(bool checked);
    void on_actionProgressive_triggered(bool checked);
    void on_actionOneField_triggered(bool checked);
    void on_actionLinearBlend_triggered(bool checked);
    void on_actionYadifTemporal_triggered(bool checked);
    void on_actionYadifSpatial_triggered(bool checked);
    void on_actionNearest_triggered(bool checked);
    void on_actionBilinear_triggered(bool checked);
    void on_actionBicubic_triggered(bool checked);
    void on_actionHyper_triggered(bool checked);
    void on_actionGammaSRGB_triggered(bool checked);
    void on_actionGammaRec709_triggered(bool checked);
    void on_actionGPU_triggered(bool checked);
    void on_actionScrubAudio_triggered(bool checked);
    void onExternalTriggered(QAction* action);
    void on_menuExternal_aboutToShow();
    void onKeyerTriggered(QAction* action);
    void onLanguageTriggered(QAction* action);
    void on_actionUpgrade_triggered();
    // No signal reaches these two; kept for the remote unit they served.
    void onMeltedUnitOpened();
    void onMeltedUnitActivated();
    void onProfileTriggered(QAction* action);
    void on_actionAddCustomProfile_triggered();
    void on_actionVideoMode_triggered();

private:
    MainWindow();

    // A warning the user confirms with OK, through the dialog service.
    void showWarning(const QString& text, const QString& informativeText = QString(),
                     const QString& title = QString());

    void setupUndoStack();
    void setupSettingsMenu();
    // The exclusive group of the theme actions, the stored theme checked.
    void setupThemeMenu();
    void setupVideoModeMenu();
    void addDeckLinkOutputs();
    QAction* addProfile(QActionGroup* group, const QString& title, const QString& profile);
    // The first action of the group whose data is the text; null when none.
    static QAction* actionWithData(QActionGroup* group, const QString& data);
    // The video-mode entry a stored mode stands for, or null.
    QAction* profileEntry(const QString& stored) const;
    void changeDeinterlacer(bool checked, const char* method);
    void changeInterpolation(bool checked, const char* method);
    // The question every restarting option asks; true for Yes.
    bool askToRestart(const QString& question);
    void restartProgram();
    // Closes the project, stores the video mode and restarts into it.
    void restartInMode(const QString& name);
    // Closes the project without asking, leaving an empty timeline.
    void closeProject();
    void connectPlayer();
    void setupTimelineDock();
    void setupFilters();
    void setupHistoryDock();
    void setupExportDocks();
    // Makes the Export window and connects it; once.
    void makeEncodeDock();
    void initParentDockForResourceDock();
    void initParentDockForPropteriesDock();
    void addResourceDocks();
    // The dock's first showing finishes a catalogue that is still loading.
    void completeCatalogueWhenShown(QDockWidget* dock);
    void addResourceDock(QDockWidget* dock, QString tabButtonTitle, QString tabButtonTooltip,
                         QIcon tabButtonNormalIcon, QIcon tabButtonAcitveIcon);
    void addPropertiesDock(QDockWidget* dock, QString tabButtonTitle, QString tabButtonTooltip,
                           QIcon tabButtonNormalIcon, QIcon tabButtonAcitveIcon);
    void setupPropertiesDocks();
    bool continueJobsRunning();
    void openProject(QString url, const Mlt::Properties* properties);
    // The project's load, on a worker while a progress dialog with Cancel
    // runs, and what the window shows of its outcome.
    void loadProject(const QString& url, const Mlt::Properties* properties);
    void releaseAudioLevels();
    // Lets a held filter catalogue load.
    void releaseCatalogue();
    void showOpened(const QString& url, const Mlt::Properties* properties, bool opened);
    void onProjectLoadCancelled(const QString& url);
    void onAbandonedLoadEnded();
    void showTimeline();
    // The key table's edits and moves on the timeline.
    void selectNeighbourClip(int step);
    void selectNeighbourTrack(int step, bool withClip);
    void toggleSourceAndProject();
    // One second of the video mode, in whole frames.
    int framesPerSecond() const;
    QScrollArea* propertiesArea() const;
    QScrollArea* floatingPropertiesArea() const;
    // Writes the timeline (else the current producer) to the file; false
    // when nothing was written.
    bool saveProject(const QString& fileName);
    void showSaveFailure(const QString& fileName);
    // Installs the window's autosave file (owned), deleting the old one and
    // its copy, and drops a document not yet written for the old project.
    void replaceAutoSaveFile(AutoSaveFile* file);
    void resetToUntitled();
    // After an open of the recovered copy at url failed or was cancelled:
    // lets go of the copy without removing it.
    void keepUnopenedCopy(const QString& url);
    // After a save: the copy, older than the saved file, must never be
    // offered for recovery.
    void removeAutoSaveCopy();

    QScopedPointer<Ui::MainWindow> ui;
    Player* m_player = nullptr;
    QDockWidget* m_propertiesDock = nullptr;
    QDockWidget* m_simplePropertiesDock = nullptr;
    QDockWidget* m_recentDock = nullptr;
    QDockWidget* m_videoFilterResourceDock = nullptr;
    QDockWidget* m_audioFilterResourceDock = nullptr;
    QDockWidget* m_textDock = nullptr;
    QDockWidget* m_stickerDock = nullptr;
    QDockWidget* m_musicDock = nullptr;
    EncodeDock* m_encodeDock = nullptr;
    JobsDock* m_jobsDock = nullptr;
    TimelineDock* m_timelineDock = nullptr;
    QString m_currentFile;
    bool isKKeyPressed = false;
    QUndoStack* m_undoStack = nullptr;
    QDockWidget* m_historyDock = nullptr;
    QActionGroup* m_profileGroup = nullptr;
    QActionGroup* m_externalGroup = nullptr;
    QActionGroup* m_keyerGroup = nullptr;
    QMenu* m_keyerMenu = nullptr;
    QActionGroup* m_languageGroup = nullptr;
    QMenu* m_customProfileMenu = nullptr;
    FiltersDock* m_videoFiltersDock = nullptr;
    FiltersDock* m_audioFiltersDock = nullptr;
    FilterController* m_filterController = nullptr;
    // Whether the window has had its first picture and the filter catalogue
    // has begun to load.
    bool m_catalogueStarted = false;
    // The catalogue waits for the first frame of the project named on the
    // command line, read as the window was built, or at most
    // m_catalogueHoldTimer's interval.
    bool m_catalogueHeld = false;
    QTimer m_catalogueHoldTimer;
    QStringList multipleFiles;
    bool isPlaylistLoaded = false;
    // Guards the autosave file and the pending document, which the pool
    // thread writes. Never held across a dialog or an event loop.
    QMutex m_autosaveMutex;
    QTimer m_autosaveTimer;
    // The waveforms of a project just opened wait for its first frame, or
    // at most this timer's interval (loadProject).
    QTimer m_audioLevelsHoldTimer;
    bool m_audioLevelsWaitForFrame = false;
    AutoSaveFile* m_autosaveFile = nullptr;
    // The timeline as it was at the last timeout, waiting to be written.
    QByteArray m_autosaveDocument;
    // A task is queued or running; it writes whatever document is pending
    // when it takes the lock, so one task at a time is enough.
    bool m_autosaveQueued = false;
    QFuture<void> m_autosaveFuture;
    ProjectLoader* m_projectLoader = nullptr;
    int m_exitCode = 0;
    bool m_hasClosed = false;
    // Closing for a signal: no questions, and the autosave copy stays.
    bool m_endingOnSignal = false;
    int clipCenter = 0;
    QAction* statusBarAction = nullptr;
    MainController* m_mainController = nullptr;
    EncodeTaskDock* m_encodeTaskDock = nullptr;
    ContainerDock* m_resourceContainer = nullptr;
    ContainerDock* m_propertiesContainer = nullptr;
    // The engine's video display, for the event filter, which also sees
    // the display's own last events while the engine is being destroyed.
    QObject* m_videoDisplay = nullptr;

    QToolButton* m_openButton = nullptr;
    QToolButton* m_recordAudioButton = nullptr;
    QToolButton* m_undoButton = nullptr;
    QToolButton* m_redoButton = nullptr;
    QToolButton* m_saveButton = nullptr;
    QToolButton* m_exportButton = nullptr;
};

#endif // MAINWINDOW_H
