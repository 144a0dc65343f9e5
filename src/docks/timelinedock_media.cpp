#include "timelinedock.h"

#include "addtransitioncommand.h"
#include "appendclipcommand.h"
#include "dialogservice.h"
#include "logger.h"
#include "maincontroller.h"
#include "mltcontroller.h"
#include "tamselsettings.h"
#include "timelinedockhost.h"
#include "trackadditioncommand.h"
#include "util.h"

#include <QCoreApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QPointer>
#include <QTimer>
#include <QUndoStack>

#include <algorithm>

// Media from outside

void TimelineDock::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasFormat(Mlt::Controller::MltXMLMimeType()))
        event->acceptProposedAction();
}

void TimelineDock::dragMoveEvent(QDragMoveEvent* event)
{
    // The drag's text is the clip's length in frames, when it says.
    bool isNumber = false;
    const int duration = event->mimeData()->text().toInt(&isNumber);
    emit dragging(event->posF(), isNumber ? duration : 0);
}

void TimelineDock::dragLeaveEvent(QDragLeaveEvent* event)
{
    Q_UNUSED(event)
    emit dropped();
}

void TimelineDock::dropEvent(QDropEvent* event)
{
    const QString format = Mlt::Controller::MltXMLMimeType();
    if (event->mimeData()->hasFormat(format) && currentTrack() >= 0) {
        emit dropAccepted(QString::fromUtf8(event->mimeData()->data(format)));
        event->acceptProposedAction();
    }
    emit dropped();
}

void TimelineDock::appendFromPath(int trackIndex, const QString& path)
{
    appendPaths(trackIndex, QStringList() << path);
}

void TimelineDock::appendFromUrls(int trackIndex, const QList<QUrl>& urlList)
{
    QStringList paths;
    for (const QUrl& url : urlList)
        paths << Util::removeFileScheme(url);
    appendPaths(trackIndex, paths);
}

void TimelineDock::appendPaths(int trackIndex, const QStringList& paths)
{
    MainController& controller = MainController::sharedInstance();
    QStringList clips;
    for (const QString& path : paths) {
        if (path.endsWith(QLatin1String(".ovp"), Qt::CaseInsensitive)) {
            // Opening a project replaces the timeline and may ask questions
            // in dialogs of their own: not inside the drop that named it.
            QPointer<TimelineDock> dock(this);
            QTimer::singleShot(0, this, [dock, path] {
                if (dock)
                    dock->host().open(path);
            });
            continue;
        }
        const QString xml = controller.clipToAppend(trackIndex, path);
        if (!xml.isEmpty())
            clips << xml;
    }
    if (clips.isEmpty())
        return;
    QUndoStack* stack = host().undoStack();
    const bool macro = clips.size() > 1 && stack;
    if (macro)
        stack->beginMacro(tr("Append to track"));
    for (const QString& xml : qAsConst(clips))
        pushCommand(new Timeline::AppendClipCommand(m_model, trackIndex, xml));
    if (macro)
        stack->endMacro();
    selectClipUnderPlayhead();
}

void TimelineDock::appendFromAbstractModelItemDataList(int trackIndex, const QByteArray& array)
{
    const QMap<int, QVariant> roles = Util::itemDragRoles(array);
    if (roles.contains(Qt::ToolTipRole)) {
        appendFromPath(trackIndex, roles.value(Qt::ToolTipRole).toString());
        return;
    }
    // Not a number reads as 0, the first template.
    host().appendTextToTimeline(roles.value(Qt::StatusTipRole).toString().toInt());
}

void TimelineDock::pushTrackAddition(int kind, int trackIndex, Mlt::Service* source)
{
    if (!source || !source->is_valid() || !isValidTrack(trackIndex) || refuseLocked(trackIndex))
        return;
    pushCommand(new Timeline::TrackAdditionCommand(
        m_model, Timeline::TrackAdditionCommand::Kind(kind), trackIndex,
        Mlt::Controller::singleton()->XML(source)));
}

void TimelineDock::appendFromPlaylist(Mlt::Playlist* playlist)
{
    if (!playlist || playlist->count() <= 0)
        return;
    const int trackIndex = currentTrack();
    if (refuseLocked(trackIndex))
        return;
    pushTrackAddition(Timeline::TrackAdditionCommand::Playlist, trackIndex, playlist);
    selectClipUnderPlayhead();
}

void TimelineDock::addFilterToTimeline(Mlt::Producer* producer)
{
    if (!producer)
        return;
    // The clip lands on the text or filter track, and that track's lock
    // is the one that counts.
    const int row = m_model.filterClipRow(currentTrack());
    if (refuseLocked(row))
        return;
    if (!producer->is_valid() || row < 0)
        return;
    pushCommand(new Timeline::TrackAdditionCommand(m_model,
                                                   Timeline::TrackAdditionCommand::FilterClip,
                                                   currentTrack(),
                                                   Mlt::Controller::singleton()->XML(producer)));
}

void TimelineDock::addTextToTimeline(Mlt::Producer* producer)
{
    if (!producer)
        return;
    const int trackIndex = currentTrack();
    if (!isValidTrack(trackIndex) || refuseLocked(trackIndex))
        return;
    // An audio track shows no picture: the model adds nothing there, and
    // an empty step would stand in the history.
    if (m_model.trackList().at(trackIndex).type == TrackTypeAudio)
        return;
    pushTrackAddition(Timeline::TrackAdditionCommand::TextClip, trackIndex, producer);
}

void TimelineDock::addTransitionOnClipAfterAppend()
{
    const int trackIndex = currentTrack();
    if (!isValidTrack(trackIndex))
        return;
    const Track& track = m_model.trackList().at(trackIndex);
    if (track.type != TrackTypeVideo || track.number != 0)
        return;
    const std::unique_ptr<Mlt::Playlist> list = playlist(trackIndex);
    if (!list || list->count() <= 0)
        return;
    const int last = list->count() - 1;
    // One second, in whole frames.
    const int offset = int(Mlt::Controller::singleton()->profile().fps());
    const int position = list->clip_start(last) - offset;
    if (refuseLocked(trackIndex))
        return;
    if (m_model.addTransitionValid(trackIndex, trackIndex, last, position))
        pushCommand(new Timeline::AddTransitionCommand(m_model, trackIndex, last, position));
}

// Templates

void TimelineDock::exportSelectedClipAsTemplate()
{
    const TIMELINE_SELECTION selection = m_model.selection();
    if (selection.selectedClip >= 0)
        exportAsTemplate(selection.selectedTrack, selection.selectedClip);
}

bool TimelineDock::exportAsTemplate(int trackIndex, int clipIndex)
{
    if (trackIndex < 0 || clipIndex < 0)
        return false;
    const std::unique_ptr<Mlt::Playlist> list = playlist(trackIndex);
    if (!list || clipIndex >= list->count() || list->is_blank(clipIndex))
        return false;
    QScopedPointer<Mlt::ClipInfo> info(list->clip_info(clipIndex));
    if (!info || !info->producer || !info->producer->is_valid())
        return false;
    Mlt::Producer parent = info->producer->parent();
    // A transition is no clip to bring back.
    if (!parent.is_valid() || parent.property_exists("orvanta:transition"))
        return false;
    Mlt::Controller* engine = Mlt::Controller::singleton();
    const QString xml = engine->XML(&parent);
    LOG_DEBUG() << xml;
    Mlt::Producer copy(engine->profile(), "xml-string", xml.toUtf8().constData());
    if (!copy.is_valid())
        return false;

    TamselSettings& settings = TamselSettings::singleton();
    QString fileName = DialogService::instance().getSaveFileName(
        this, tr("Save Template"), settings.savePath() + QStringLiteral("/template.xml"),
        tr("Template (*.xml)"));
    if (fileName.isEmpty())
        return false;
    settings.setSavePath(QFileInfo(fileName).absolutePath());
    if (QFileInfo(fileName).suffix() != QLatin1String("xml"))
        fileName += QStringLiteral(".xml");

    // The length is the clip's own, except that it must reach the out
    // point: MLT cuts the points of a producer back to its length when it
    // reads the file, and a clip that starts inside its media would lose
    // its end.
    copy.set("length", std::max(info->frame_count, info->frame_out + 1));
    copy.set_in_and_out(info->frame_in, info->frame_out);
    if (engine->saveXMLWithoutProfile(fileName, &copy, true))
        return true;
    // The file is written beside the old one and replaces it only once
    // complete, so a failure leaves what was there.
    MessageBoxRequest request;
    request.parent = this;
    request.icon = QMessageBox::Warning;
    request.title = QCoreApplication::applicationName();
    request.text = tr("The template could not be saved to %1.").arg(QDir::toNativeSeparators(fileName));
    DialogService::instance().message(request);
    return false;
}
