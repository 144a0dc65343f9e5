// The main window's edits and the events it answers: undo and redo, the
// Edit menu, and the timeline's, playlist's, filters' and jobs' signals.

#include "mainwindow.h"
#include "ui_mainwindow.h"

#include "dialogservice.h"
#include "filtercontroller.h"
#include "glwidget.h"
#include "jobsdock.h"
#include "logger.h"
#include "maincontroller.h"
#include "mltcontroller.h"
#include "pallisk.h"
#include "player.h"
#include "qmlmetadata.h"
#include "timelinedock.h"

#include <QFileInfo>
#include <QQmlContext>
#include <QUndoStack>

#ifdef __GLIBC__
#include <malloc.h>
#endif

void MainWindow::highlightCurrentJobs(int index)
{
    m_jobsDock->highlightCurrentJobs(index);
}

// QUndoStack::push() takes ownership of the command and runs its redo() at once. So callers hand
// over an edit that is not yet applied, and must not touch the pointer afterwards, since the stack
// may merge the command into the previous one and delete it. Commands that were undone and not
// redone are dropped by the push.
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

void MainWindow::setCurrentTrack(int trackIndex)
{
    LOG_DEBUG() << "begin";
    // Without a timeline project there is no track to select, and the request is ignored.
    if (multitrack())
        m_timelineDock->setCurrentTrack(trackIndex);
    LOG_DEBUG() << "end";
}

// The pointer arrives untyped and the cast checks nothing, so the sender must pass exactly a
// Mlt::Producer pointer. The same holds for onFilterAddToTimeline().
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
    // A negative row means that no filter is current. The metadata is looked up by row, so nothing
    // is passed on then and the dock keeps the filter it had.
    if (index >= 0)
        m_timelineDock->setCurrentFilter(m_filterController->currentFilter(),
                                         m_filterController->attachedModel()->getMetadata(index), 0);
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

void MainWindow::on_actionCut_triggered()
{
    showTimeline();
    m_timelineDock->removeSelection(true);
}

void MainWindow::on_actionCopy_triggered()
{
    showTimeline();
    const QList<int> selection = m_timelineDock->selection();
    // Only the first selected clip of the current track is copied: a selection of 2 and 5 copies
    // clip 2. The check must come first, as first() may not be called on an empty list.
    if (!selection.isEmpty())
        m_timelineDock->copyClip(m_timelineDock->currentTrack(), selection.first());
}

void MainWindow::on_actionPaste_triggered()
{
    showTimeline();
    m_timelineDock->paste();
}

void MainWindow::on_actionExecute_Python_triggered()
{
    const QStringList files = DialogService::instance().getOpenFileNames(
        this, tr("Execute Python File"), QStringLiteral("."), tr("Python File (*.py)"));
    // A cancelled dialog gives an empty list and nothing runs; of several chosen files only the
    // first is evaluated.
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
    // Set before open(), so that the flag is already in place when the blank colour producer
    // replaces the cleared playlist's clip.
    m_player->setPauseAfterOpen(true);
    open(new Mlt::Producer(Mlt::Controller::singleton()->profile(), "color:"));
    m_player->seek(0);
    setWindowModified(true);
}

void MainWindow::onPlaylistClosed()
{
    // The closed project's copy goes; later changes are the untitled
    // project's.
    resetToUntitled();
    // The Project tab serves the timeline as well, see onMultitrackCreated(), so it stays enabled
    // while a timeline exists.
    if (!multitrack())
        m_player->enableTab(Player::ProjectTab, false);
}

void MainWindow::onAddAllToTimeline(Mlt::Playlist* playlist)
{
    // The player is halted before the timeline changes. A source that cannot seek has no position
    // to resume from, so it is stopped instead of paused.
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

void MainWindow::onCutModified()
{
    // With a timeline present, a changed cut leaves the modified mark and the autosave timer
    // alone; the timeline's own edits report through onMultitrackModified().
    if (multitrack())
        return;
    setWindowModified(true);
    updateAutoSave();
}

void MainWindow::onPlayerTabIndexChanged(int)
{
}

void MainWindow::onTimelineClipSelected()
{
    const QList<int> selection = m_timelineDock->selection();
    // An empty selection leaves clipCenter at the value of the last selected clip.
    if (!selection.isEmpty())
        clipCenter = m_timelineDock->centerOfClip(m_timelineDock->currentTrack(), selection.first());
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
    // Starting a running QTimer begins its interval again, so steady editing would keep putting
    // the save off. The deadline set by the first edit stands instead.
    if (!m_autosaveTimer.isActive())
        m_autosaveTimer.start();
}

void MainWindow::onMultitrackDurationChanged()
{
    Mlt::Controller* engine = Mlt::Controller::singleton();
    Mlt::Tractor* tractor = multitrack();
    // Two wrapper objects can stand for one MLT producer, so the underlying handles are compared,
    // not the C++ pointers. The player hears of the new length only when the timeline itself is
    // what it plays, not while a single clip is open.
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
    // The cast gives null when the video widget is of another class, which has no QML scene to
    // load a filter's controls into.
    auto display = qobject_cast<Mlt::GLWidget*>(Mlt::Controller::singleton()->videoWidget());
    if (!display)
        return;
    // Set before the source is loaded, because the scene's bindings look up "filter" while they
    // are created.
    display->rootContext()->setContextProperty("filter", filter);
    // A filter without metadata, or whose control file is not on disk, gets the blank scene, which
    // also clears the previous filter's controls. toLocalFile() is empty for a URL that is not a
    // local file, so that case ends there too.
    if (meta && QFileInfo::exists(meta->vuiFilePath().toLocalFile()))
        display->setSource(meta->vuiFilePath());
    else
        display->setBlankScene();
}

// Unlike onCutModified(), this counts as a project change whether or not a timeline exists.
void MainWindow::onFilterModelChanged()
{
    setWindowModified(true);
    updateAutoSave();
}
