/*
 * Hosts the timeline's QML document and keeps the playhead between the player, the model and that
 * document. The constructor prepares the view and the names the document uses, and load() then
 * creates the document and connectRootObject() links its signals to the dock. A seek normally
 * makes a round trip: setPosition() only emits seeked, and m_position changes when onSeeked() or
 * onShowFrame() hears back from the player. Both then go through announcePosition(), which tells
 * the filter panels and the document. The edit navigation works out a target frame from the
 * tracks' playlists and hands it to setPosition().
 */
#include "timelinedock.h"
#include "timelinedock_p.h"

#include "lanvoe.h"
#include "logger.h"
#include "maincontroller.h"
#include "mainwindowdockhost.h"
#include "mltcontroller.h"
#include "qmlview.h"
#include "sharedframe.h"
#include "tamselsettings.h"
#include "thumbnailprovider.h"
#include "timelinedockhost.h"
#include "updateclipcommand.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QIcon>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWidget>
#include <QtQml>

#include <algorithm>
#include <climits>

using namespace TimelineDockPrivate;

TimelineDock::TimelineDock(QWidget* parent)
    : QDockWidget(parent)
    , m_model(MainController::sharedInstance().multitrackModel())
    , m_timelineHost(new ModelHost(*this))
{
    LOG_DEBUG() << "begin";
    // The engine is shared, so the import path and the image provider added below apply to the
    // other views on it too.
    m_quickView = new QQuickWidget(Lanvoe::sharedEngine(), this);
    m_quickView->setObjectName(QStringLiteral("timelineView"));
    m_model.setHost(m_timelineHost.data());

    // What the designer form of the dock used to set.
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("TimelineDock"));
    resize(400, 300);
    setMinimumSize(200, 200);
    setAcceptDrops(true);
    setWindowIcon(QIcon::fromTheme(
        QStringLiteral("view-time-schedule"),
        QIcon(QStringLiteral(":/icons/oxygen/32x32/actions/view-time-schedule.png"))));
    setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable
                | QDockWidget::DockWidgetFloatable);
    setAllowedAreas(Qt::TopDockWidgetArea | Qt::BottomDockWidgetArea);
    setWindowTitle(QCoreApplication::translate("TimelineDock", "Timeline"));

    // Raises the minimum height set above from 200 to 251; the minimum width stays 200.
    setMinimumHeight(251);
    toggleViewAction()->setIcon(windowIcon());

    // The registration belongs to the process, not to the dock, so a second dock must not repeat
    // it.
    static bool typesRegistered = false;
    if (!typesRegistered) {
        typesRegistered = true;
        qmlRegisterType<MultitrackModel>("Orvanta.Models", 1, 0, "MultitrackModel");
    }
    QQmlEngine* engine = m_quickView->engine();
    engine->addImportPath(Lanvoe::qmlDir().filePath(QStringLiteral("modules")));
    // The engine takes the provider over (replacing an earlier one).
    engine->addImageProvider(QStringLiteral("thumbnail"), new ThumbnailProvider);
    // The context has to be filled before the first load, because the document's bindings look
    // these names up as it is created.
    QQmlContext* context = m_quickView->rootContext();
    Lanvoe::setCommonProperties(context);
    context->setContextProperty(QStringLiteral("view"), new QmlView(m_quickView->quickWindow()));
    context->setContextProperty(QStringLiteral("timeline"), this);
    context->setContextProperty(QStringLiteral("multitrack"), &m_model);

    m_quickView->setResizeMode(QQuickWidget::SizeRootObjectToView);
    m_quickView->setClearColor(palette().window().color());
    // Defines "currentFilter" as null from the start, so that a document loaded before any filter
    // is chosen still finds the name.
    setCurrentFilter(nullptr, nullptr, 0);
    setFocusPolicy(Qt::StrongFocus);
    setWidget(m_quickView);

    // A display without pictures (tests, scripts) has no frames to follow.
    QObject* display = Mlt::Controller::singleton()->videoWidget();
    // The display is known here only as a QObject, so the signal is looked up by its text first;
    // connecting to a missing one would fail with a runtime warning.
    if (display
        && display->metaObject()->indexOfSignal("frameDisplayed(SharedFrame)") >= 0) {
        connect(display, SIGNAL(frameDisplayed(SharedFrame)), this,
                SLOT(onShowFrame(SharedFrame)));
    }
    // The document is made anew when the dock comes into view. Going out of
    // view changes nothing in it: reloading the model then, as closing the
    // window does, would make every clip's item again for no one to see.
    connect(this, &QDockWidget::visibilityChanged, this, [this](bool visible) {
        if (visible)
            load(true);
    });
    connect(&m_model, &MultitrackModel::selectionChanged, this, &TimelineDock::onSelectionChanged);
    LOG_DEBUG() << "end";
}

TimelineDock::~TimelineDock()
{
    // Another host may have been set on the shared model since; only the dock's own is taken away,
    // as it is about to be destroyed.
    if (m_model.host() == m_timelineHost.data())
        m_model.setHost(nullptr);
    delete m_updateCommand;
    delete m_textProducer;
    // Deleted here rather than left to the QWidget destructor, which runs after this class's
    // members are gone while the document still refers to the dock.
    delete m_quickView;
}

TimelineDockHost& TimelineDock::host() const
{
    if (m_host)
        return *m_host;
    return MainWindowDockHost::instance();
}

TimelineHost& TimelineDock::timelineHost()
{
    return *m_timelineHost;
}

QUrl TimelineDock::qmlSource() const
{
    if (!m_qmlSource.isEmpty())
        return m_qmlSource;
    QDir dir = Lanvoe::qmlDir();
    return QUrl::fromLocalFile(dir.filePath(QStringLiteral("timeline/timeline.qml")));
}

QQuickItem* TimelineDock::rootObject() const
{
    return m_quickView ? m_quickView->rootObject() : nullptr;
}

void TimelineDock::pushCommand(QUndoCommand* command)
{
    host().pushCommand(command);
}

// Hosting

void TimelineDock::load(bool force)
{
    // A first load without force creates the document and leaves the model alone. A forced load
    // also reloads the model when waveforms are shown. With a document present and no force, only
    // the model is reloaded, and only when waveforms are shown.
    if (force || m_quickView->source().isEmpty()) {
        // The document about to go holds the current track.
        if (QQuickItem* root = rootObject())
            m_currentTrack = root->property("currentTrack").toInt();
        m_quickView->setSource(qmlSource());
        connectRootObject();
        if (force && TamselSettings::singleton().timelineShowWaveforms())
            m_model.reload(false);
    } else if (TamselSettings::singleton().timelineShowWaveforms()) {
        m_model.reload(false);
    }
}

void TimelineDock::connectRootObject()
{
    QQuickItem* root = rootObject();
    if (!root) {
        LOG_WARNING() << "the timeline document has no root object" << qmlSource();
        return;
    }
    // A new document starts with the track the dock kept meanwhile.
    root->setProperty("currentTrack", m_currentTrack);
    // Linked after the track was restored, so restoring it is not relayed as a change. The
    // connections vanish with the old root object, so a reload does not double them. The lookups
    // let a document without these signals load as well.
    const QMetaObject* meta = root->metaObject();
    if (meta->indexOfSignal("currentTrackChanged()") >= 0)
        connect(root, SIGNAL(currentTrackChanged()), this, SIGNAL(currentTrackChanged()));
    if (meta->indexOfSignal("clipClicked()") >= 0)
        connect(root, SIGNAL(clipClicked()), this, SIGNAL(clipClicked()));
}

bool TimelineDock::event(QEvent* event)
{
    const bool handled = QDockWidget::event(event);
    if (event->type() == QEvent::StyleChange || event->type() == QEvent::PaletteChange) {
        load(true);
    } else if (event->type() == QEvent::Wheel) {
        // Let the window around the dock have it.
        event->setAccepted(false);
        return true;
    }
    return handled;
}

void TimelineDock::setCurrentFilter(QObject* filter, QmlMetadata*, int)
{
    m_quickView->rootContext()->setContextProperty(QStringLiteral("currentFilter"), filter);
}

void TimelineDock::setExtraQmlContextProperty(QString name, QObject* object)
{
    m_quickView->rootContext()->setContextProperty(name, object);
}

void TimelineDock::editClip(int trackIndex, int clipIndex)
{
    setSelection({clipIndex}, trackIndex);
    // Reads the selection back instead of assuming that it took effect, so the editing panel is
    // not asked for on behalf of another clip.
    const TIMELINE_SELECTION selection = m_model.selection();
    if (selection.selectedTrack == trackIndex && selection.selectedClip == clipIndex)
        emit clipEditRequested();
}

void TimelineDock::emitShowFilterDock()
{
    emit showFilterDock();
}

void TimelineDock::selectSizeAndPositionFilter(int index)
{
    emit sizeAndPositionFilterSelected(index);
}

void TimelineDock::zoomIn()
{
    // The zoom functions live in the document and are called by name; without a document the
    // request does nothing.
    if (QQuickItem* root = rootObject())
        QMetaObject::invokeMethod(root, "zoomIn");
}

void TimelineDock::zoomOut()
{
    if (QQuickItem* root = rootObject())
        QMetaObject::invokeMethod(root, "zoomOut");
}

void TimelineDock::resetZoom()
{
    if (QQuickItem* root = rootObject())
        QMetaObject::invokeMethod(root, "resetZoom");
}

void TimelineDock::pulseLockButtonOnTrack(int trackIndex)
{
    // Functions written in QML take their arguments as QVariant, hence the wrapped index. The
    // status message below appears even when there is no document to flash the button.
    if (QQuickItem* root = rootObject())
        QMetaObject::invokeMethod(root, "pulseLockButtonOnTrack",
                                  Q_ARG(QVariant, QVariant(trackIndex)));
    emit showStatusMessage(tr("This track is locked"));
}

bool TimelineDock::refuseLocked(int trackIndex)
{
    // True tells the caller to give up the edit; the user has been notified by then.
    if (!isTrackLocked(trackIndex))
        return false;
    pulseLockButtonOnTrack(trackIndex);
    return true;
}

// Playhead

void TimelineDock::setPosition(int position)
{
    LOG_DEBUG() << "begin";
    Mlt::Tractor* tractor = m_model.tractor();
    if (!tractor)
        return;
    position = std::max(position, 0);
    // With a length of 100, -5 becomes a request for frame 0 and 99 a request for frame 99, while
    // m_position waits for the player's report. 100 or 250 sets m_position to 100 directly,
    // without asking the player, since no frame exists there.
    if (position < tractor->get_length()) {
        emit seeked(position);
    } else {
        m_position = tractor->get_length();
        announcePosition();
    }
    LOG_DEBUG() << "end";
}

void TimelineDock::onSeeked(int position)
{
    // Seeks inside a source clip must not move the timeline's playhead.
    if (!Mlt::Controller::singleton()->isMultitrack())
        return;
    m_position = position;
    announcePosition();
}

void TimelineDock::announcePosition()
{
    // The clip position first: the panels read it when the playhead's move
    // reaches them.
    const TIMELINE_SELECTION current = m_model.selection();
    std::unique_ptr<Mlt::Playlist> track;
    if (!selection().isEmpty() && isValidTrack(current.selectedTrack))
        track = playlist(current.selectedTrack);
    // A clip starting at frame 40 with the playhead at 55 announces 15. The value is not clamped:
    // with the playhead at 30 it is -10, so receivers have to expect positions outside the clip.
    if (track && current.selectedClip >= 0 && current.selectedClip < track->count())
        emit positionChangedForKeyFrame(m_position - track->clip_start(current.selectedClip));
    emit positionChanged();
}

void TimelineDock::onShowFrame(const SharedFrame& frame)
{
    // Swallows exactly one frame, then clears itself.
    if (m_ignoreNextFrame) {
        m_ignoreNextFrame = false;
        return;
    }
    // Frames of anything but the timeline are ignored, as their positions count from a different
    // start.
    Mlt::Producer* current = Mlt::Controller::singleton()->producer();
    if (!sameService(current, m_model.tractor()))
        return;
    if (frame.get_position() < current->get_playtime()) {
        m_position = frame.get_position();
        announcePosition();
    }
}

namespace {

// Properties that convert times at the project's frame rate: the engine's
// video mode, which the project sets.
void setProjectRate(Mlt::Properties& properties)
{
    // Size 0 and no destructor mean the pointer is only borrowed; the controller's profile stays
    // the owner.
    properties.set("_profile", Mlt::Controller::singleton()->profile().get_profile(), 0);
}

} // namespace

QString TimelineDock::timecode(int frames)
{
    Mlt::Properties properties;
    setProjectRate(properties);
    // The returned text belongs to the local properties, so it is copied into the QString before
    // they go.
    return QString::fromLatin1(properties.frames_to_time(frames, mlt_time_smpte_df));
}

double TimelineDock::fps() const
{
    return Mlt::Controller::singleton()->profile().fps();
}

int TimelineDock::frameAtTime(int seconds, int frames)
{
    // The project's own notation: ";" before the frames of drop-frame time
    // code.
    const QString zero = timecode(0);
    // The separator is the third character from the end: in "00:00:00;00", 11 characters long,
    // index 8 is the ";".
    const QChar separator = zero.isEmpty() ? QLatin1Char(':') : zero.at(zero.size() - 3);
    // 3725 seconds and 5 frames give "01:02:05:05" where the separator is ":".
    const QString wanted = QString::asprintf("%02d:%02d:%02d", seconds / 3600, seconds / 60 % 60,
                                             seconds % 60)
                           + separator + QString::asprintf("%02d", frames);
    Mlt::Properties properties;
    setProjectRate(properties);
    int frame = qMax(0, properties.time_to_frames(wanted.toLatin1().constData()));
    // A skipped frame number reads as the frame before the skip; time codes
    // of one notation and width compare as text.
    for (int step = 0; step < 8 && timecode(frame) < wanted; ++step)
        ++frame;
    return frame;
}

// Edit navigation

void TimelineDock::seekPreviousEdit()
{
    Mlt::Tractor* tractor = m_model.tractor();
    if (!Mlt::Controller::singleton()->isMultitrack() || !tractor)
        return;
    // The edits of a track are the starts of its entries and its end; the
    // target is the latest of them before the playhead.
    int target = -1;
    for (int i = 0; i < tractor->count(); ++i) {
        // Each call returns a new wrapper that the caller has to delete, hence the scoped pointer.
        QScopedPointer<Mlt::Producer> trackProducer(tractor->track(i));
        if (!trackProducer || !trackProducer->is_valid())
            continue;
        Mlt::Playlist track(*trackProducer);
        if (!track.is_valid() || track.count() <= 0)
            continue;
        // Take entries starting at 0, 50 and 80 and a track end at 120. From 60 the candidate is
        // 50; from 50, already an edit, it is 0. From 120 the index is past the last entry and the
        // candidate is 80; from 200 it is the end, 120.
        const int index = track.get_clip_index_at(m_position);
        int candidate = -1;
        if (index >= track.count()) {
            const int end = track.get_playtime();
            candidate = end < m_position ? end : track.clip_start(track.count() - 1);
        } else if (track.clip_start(index) != m_position) {
            candidate = track.clip_start(index);
        } else if (index > 0) {
            candidate = track.clip_start(index - 1);
        }
        target = std::max(target, candidate);
    }
    // With no earlier edit the target is still -1, which setPosition() turns into frame 0.
    if (target != m_position)
        setPosition(target);
}

void TimelineDock::seekNextEdit()
{
    Mlt::Tractor* tractor = m_model.tractor();
    if (!Mlt::Controller::singleton()->isMultitrack() || !tractor)
        return;
    // The earliest candidate wins, so the search starts from the largest int. If no track has a
    // later edit, that value reaches setPosition(), which stops at the timeline's end.
    int target = INT_MAX;
    for (int i = 0; i < tractor->count(); ++i) {
        QScopedPointer<Mlt::Producer> trackProducer(tractor->track(i));
        if (!trackProducer || !trackProducer->is_valid())
            continue;
        Mlt::Playlist track(*trackProducer);
        if (!track.is_valid() || track.count() <= 0)
            continue;
        // With the same entries at 0, 50 and 80 and the end at 120, 60 leads to 80 and 90 to 120.
        // From 200 the index equals the count, neither branch applies and the track offers
        // nothing.
        const int index = track.get_clip_index_at(m_position);
        if (index + 1 < track.count())
            target = std::min(target, track.clip_start(index + 1));
        else if (index + 1 == track.count())
            target = std::min(target, track.get_playtime());
    }
    if (target != m_position)
        setPosition(target);
}

void TimelineDock::seekInPoint(int clipIndex)
{
    if (!Mlt::Controller::singleton()->isMultitrack() || clipIndex < 0 || !m_model.tractor())
        return;
    // The index refers to the current track, not to the selected one; an index outside its
    // playlist is ignored.
    std::unique_ptr<Mlt::Playlist> track = playlist(currentTrack());
    if (!track || clipIndex >= track->count())
        return;
    const int start = track->clip_start(clipIndex);
    if (m_position != start)
        setPosition(start);
}
