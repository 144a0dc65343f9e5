// The main window's projects: opening a file (a project's checks, its load
// on a worker, the result shown), the recent files, the autosave and the
// recovery of its copy, saving and closing.

#include "mainwindow.h"

#include "audiolevelstask.h"
#include "autosavefile.h"
#include "dialogservice.h"
#include "enginecriticalsection.h"
#include "filtercontroller.h"
#include "invalidprojectdialog.h"
#include "logger.h"
#include "mltcontroller.h"
#include "mltxmlchecker.h"
#include "multitrackmodel.h"
#include "pallisk.h"
#include "player.h"
#include "projectloader.h"
#include "qmlapplication.h"
#include "securitybookmark.h"
#include "tamselsettings.h"
#include "timelinedock.h"
#include "unlinkedfilesdialog.h"

#include <QActionGroup>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QThreadPool>
#include <QUndoStack>
#include <QtConcurrent>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {

// What the thread pool runs when the autosave timer fires.
void autosaveTask(MainWindow* window)
{
    LOG_DEBUG() << "running";
    window->doAutosave();
}

} // namespace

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

// What any closed project leaves: the player's video mode, no file, no
// undo steps, and the untitled project's autosave copy in place of the
// closed one's.
void MainWindow::resetToUntitled()
{
    setProfile(TamselSettings::singleton().playerProfile());
    setCurrentFile(QString());
    setWindowModified(false);
    m_undoStack->clear();
    Mlt::Controller::singleton()->resetURL();
    replaceAutoSaveFile(new AutoSaveFile(untitledFileName()));
}

void MainWindow::onMultitrackClosed()
{
    LOG_DEBUG() << "begin";
    resetToUntitled();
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
    // The waveforms of every file of the project wait for its first
    // picture: read at once, they take the cores and the timeline's
    // redrawing as each arrives takes the GUI thread the picture needs.
    // The player's first frame of the project releases them
    // (connectPlayer); a frame of the timeline before, shown while this one
    // loads, does not.
    AudioLevelsTask::hold();
    m_audioLevelsWaitForFrame = false;
    m_audioLevelsHoldTimer.stop();
    Mlt::Producer* producer = nullptr;
    QString error;
    if (m_projectLoader->load(url, &producer, &error) == ProjectLoader::Cancelled) {
        releaseAudioLevels();
        onProjectLoadCancelled(url);
        return;
    }
#ifdef __GLIBC__
    // The load's worker parsed the document in a heap of its own, where
    // what it freed stays for that thread to reuse; the window builds the
    // timeline on this thread, in other memory. Given back now, it is not
    // held on top of all the timeline takes.
    malloc_trim(0);
#endif
    const bool opened = engine->adopt(url, producer, error) == 0;
    // A document that is no project of ours (another tool's, under our
    // file name) opens as a clip in the source player; the timeline stays
    // the empty one. The window must not take the file as the project's,
    // or the next save would write that timeline over the document.
    const bool foreign = opened && !engine->isMultitrack() && !url.startsWith(AutoSaveFile::path());
    if (foreign)
        replaceAutoSaveFile(new AutoSaveFile(untitledFileName()));
    // The player asks for the project's first frame as showOpened gives it
    // the project.
    m_audioLevelsWaitForFrame = opened;
    showOpened(url, properties, opened);
    if (opened)
        m_audioLevelsHoldTimer.start();
    else
        releaseAudioLevels();
    if (foreign)
        showStatusMessage(tr("%1 is no Orvanta project: it opened as a clip in the source player. "
                             "The project stays untitled; saving it writes the timeline to a "
                             "new file.")
                              .arg(QDir::toNativeSeparators(url)));
}

void MainWindow::releaseAudioLevels()
{
    m_audioLevelsWaitForFrame = false;
    m_audioLevelsHoldTimer.stop();
    AudioLevelsTask::release();
    releaseCatalogue();
}

void MainWindow::releaseCatalogue()
{
    m_catalogueHoldTimer.stop();
    if (!m_catalogueHeld)
        return;
    m_catalogueHeld = false;
    if (m_filterController)
        QTimer::singleShot(0, m_filterController, &FilterController::startLoading);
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

void MainWindow::onOpenFailed(QString filePath)
{
    LOG_WARNING() << "failed to open" << filePath;
    // A project that cannot be loaded has already replaced the timeline
    // with an empty one: the user must learn why, not only in passing.
    if (!filePath.endsWith(QLatin1String(".ovp")))
        return;
    showWarning(tr("Failed to open ") + QDir::toNativeSeparators(filePath));
}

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
