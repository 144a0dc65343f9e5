#include "timelinedock.h"

#include "addtrackcommand.h"
#include "addtransitionbytrimincommand.h"
#include "addtransitionbytrimoutcommand.h"
#include "addtransitioncommand.h"
#include "appendclipcommand.h"
#include "attachedfiltersmodel.h"
#include "audiolevelstask.h"
#include "compositetrackcommand.h"
#include "dialogservice.h"
#include "enginecriticalsection.h"
#include "fadeincommand.h"
#include "fadeoutcommand.h"
#include "filtercontroller.h"
#include "hidetrackcommand.h"
#include "insertclipcommand.h"
#include "lanvoe.h"
#include "liftclipcommand.h"
#include "locktrackcommand.h"
#include "logger.h"
#include "maincontroller.h"
#include "mainwindowdockhost.h"
#include "mltcontroller.h"
#include "moveclipcommand.h"
#include "moveinsertclipcommand.h"
#include "mutetrackcommand.h"
#include "nametrackcommand.h"
#include "overwriteclipcommand.h"
#include "qmlview.h"
#include "removeclipcommand.h"
#include "removetransitioncommand.h"
#include "removetransitionsonclipcommand.h"
#include "sharedframe.h"
#include "tamselsettings.h"
#include "thumbnailprovider.h"
#include "timelinedockhost.h"
#include "trackadditioncommand.h"
#include "transitiondurationsettingcommand.h"
#include "trimclipincommand.h"
#include "trimclipoutcommand.h"
#include "trimtransitionincommand.h"
#include "trimtransitionoutcommand.h"
#include "updateclipcommand.h"
#include "util.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QEvent>
#include <QFileInfo>
#include <QIcon>
#include <QMimeData>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWidget>
#include <QTimer>
#include <QUndoStack>
#include <QtQml>

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

const char* const kLockProperty = "orvanta:lock";

// Nearest integer, halves rounded up.
int roundHalfUp(double value)
{
    return int(std::floor(value + 0.5));
}

double speedOf(Mlt::Producer& producer)
{
    if (qstrcmp(producer.get("mlt_service"), "timewarp") == 0)
        return producer.get_double("warp_speed");
    return 1.0;
}

bool sameService(Mlt::Service* a, Mlt::Service* b)
{
    return a && b && a->is_valid() && b->is_valid() && a->get_service() == b->get_service();
}

} // namespace

// The dock as the timeline model's window: the model's requests arrive at
// the dock's own operations.
class TimelineDock::ModelHost : public TimelineHost
{
public:
    explicit ModelHost(TimelineDock& dock)
        : m_dock(dock)
    {
    }

    void setCurrentTrack(int row) override { m_dock.setCurrentTrack(row); }
    void emitSelectedFromSelection() override { m_dock.emitSelectedFromSelection(); }
    void resetAttachedFilters(Mlt::Producer* producer) override
    {
        if (FilterController* controller = m_dock.filterController())
            controller->attachedModel()->reset(producer);
    }
    void warnClipNotPlaceable(Mlt::Producer&) override
    {
        // The call comes in the middle of an edit: the box waits until the
        // edit is over.
        QPointer<TimelineDock> dock(&m_dock);
        QTimer::singleShot(0, &m_dock, [dock] {
            MessageBoxRequest request;
            request.parent = dock;
            request.icon = QMessageBox::NoIcon;
            request.title = QCoreApplication::applicationName();
            request.text = TimelineHost::clipNotPlaceableMessage();
            DialogService::instance().message(request);
        });
    }
    void clipProducerChanged(Mlt::Producer* producer) override
    {
        m_dock.onProducerChanged(producer);
    }
    void removeTransitionOnClip(int trackIndex, int clipIndex) override
    {
        m_dock.removeTransitionOnClip(trackIndex, clipIndex);
    }
    void setSelection(const QList<int>& clips, int trackIndex, bool isMultitrack) override
    {
        m_dock.setSelection(clips, trackIndex, isMultitrack);
    }
    FilterController* filterController() override { return m_dock.filterController(); }

private:
    TimelineDock& m_dock;
};

TimelineDock::TimelineDock(QWidget* parent)
    : QDockWidget(parent)
    , m_model(MainController::sharedInstance().multitrackModel())
    , m_timelineHost(new ModelHost(*this))
{
    LOG_DEBUG() << "begin";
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

    setMinimumHeight(251);
    toggleViewAction()->setIcon(windowIcon());

    static bool typesRegistered = false;
    if (!typesRegistered) {
        typesRegistered = true;
        qmlRegisterType<MultitrackModel>("Orvanta.Models", 1, 0, "MultitrackModel");
    }
    QQmlEngine* engine = m_quickView->engine();
    engine->addImportPath(Lanvoe::qmlDir().filePath(QStringLiteral("modules")));
    // The engine takes the provider over (replacing an earlier one).
    engine->addImageProvider(QStringLiteral("thumbnail"), new ThumbnailProvider);
    QQmlContext* context = m_quickView->rootContext();
    Lanvoe::setCommonProperties(context);
    context->setContextProperty(QStringLiteral("view"), new QmlView(m_quickView->quickWindow()));
    context->setContextProperty(QStringLiteral("timeline"), this);
    context->setContextProperty(QStringLiteral("multitrack"), &m_model);

    m_quickView->setResizeMode(QQuickWidget::SizeRootObjectToView);
    m_quickView->setClearColor(palette().window().color());
    setCurrentFilter(nullptr, nullptr, 0);
    setFocusPolicy(Qt::StrongFocus);
    setWidget(m_quickView);

    // A display without pictures (tests, scripts) has no frames to follow.
    QObject* display = Mlt::Controller::singleton()->videoWidget();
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
    if (m_model.host() == m_timelineHost.data())
        m_model.setHost(nullptr);
    delete m_updateCommand;
    delete m_textProducer;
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
    if (QQuickItem* root = rootObject())
        QMetaObject::invokeMethod(root, "pulseLockButtonOnTrack",
                                  Q_ARG(QVariant, QVariant(trackIndex)));
    emit showStatusMessage(tr("This track is locked"));
}

bool TimelineDock::refuseLocked(int trackIndex)
{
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
    if (track && current.selectedClip >= 0 && current.selectedClip < track->count())
        emit positionChangedForKeyFrame(m_position - track->clip_start(current.selectedClip));
    emit positionChanged();
}

void TimelineDock::onShowFrame(const SharedFrame& frame)
{
    if (m_ignoreNextFrame) {
        m_ignoreNextFrame = false;
        return;
    }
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
    properties.set("_profile", Mlt::Controller::singleton()->profile().get_profile(), 0);
}

} // namespace

QString TimelineDock::timecode(int frames)
{
    Mlt::Properties properties;
    setProjectRate(properties);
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
    const QChar separator = zero.isEmpty() ? QLatin1Char(':') : zero.at(zero.size() - 3);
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

// Current track and selection

int TimelineDock::currentTrack() const
{
    QQuickItem* root = rootObject();
    if (!root)
        return m_currentTrack < m_model.trackList().size() ? m_currentTrack : 0;
    const int track = root->property("currentTrack").toInt();
    if (track >= m_model.trackList().size()) {
        root->setProperty("currentTrack", 0);
        return 0;
    }
    return track;
}

void TimelineDock::setCurrentTrack(int currentTrack)
{
    const bool changed = currentTrack != m_currentTrack;
    m_currentTrack = currentTrack;
    if (QQuickItem* root = rootObject())
        root->setProperty("currentTrack", currentTrack);
    else if (changed)
        emit currentTrackChanged();
}

void TimelineDock::selectTrack(int by)
{
    int track = currentTrack() + by;
    if (by < 0)
        track = std::max(track, 0);
    else
        track = std::min(track, m_model.trackList().size() - 1);
    setCurrentTrack(track);
}

QList<int> TimelineDock::selection() const
{
    QList<int> result;
    if (rootObject() && m_model.selection().selectedClip >= 0)
        result << m_model.selection().selectedClip;
    return result;
}

void TimelineDock::setSelection(QList<int> selection, int trackIndex, bool isMultitrack)
{
    TIMELINE_SELECTION wanted;
    wanted.selectedClip = selection.isEmpty() ? -1 : selection.first();
    wanted.selectedTrack = trackIndex;
    wanted.isMultitrackSelected = isMultitrack;
    if (wanted == m_model.selection())
        return;
    LOG_DEBUG() << "Changing selection to" << selection << " trackIndex" << trackIndex
                << "isMultitrack" << (isMultitrack ? "true" : "false");
    // The model announces the change, which reaches onSelectionChanged at
    // once.
    m_model.setSelection(wanted);
    Mlt::Controller::singleton()->pause();
    setCurrentFilter(nullptr, nullptr, 0);
}

void TimelineDock::onSelectionChanged(TIMELINE_SELECTION, TIMELINE_SELECTION)
{
    emit selectionChanged();
    emitSelectedFromSelection();
}

void TimelineDock::emitSelectedFromSelection()
{
    if (m_model.trackList().isEmpty()) {
        if (m_model.tractor())
            selectMultitrack();
        else
            emit selected(nullptr);
        return;
    }
    const TIMELINE_SELECTION current = m_model.selection();
    QScopedPointer<Mlt::ClipInfo> info(
        current.selectedTrack >= 0 && current.selectedClip >= 0
            ? getClipInfo(current.selectedTrack, current.selectedClip)
            : nullptr);
    if (!info) {
        emit selected(nullptr);
        return;
    }
    if (!info->producer || !info->producer->is_valid())
        return;
    // A blank has nothing to show. Its producer also lives inside its
    // playlist whatever references are taken on it, so none may be kept:
    // a copy held past the timeline's end would be freed memory.
    if (info->producer->is_blank()) {
        emit selected(nullptr);
        return;
    }
    Mlt::Producer* parent = info->producer;

    delete m_updateCommand;
    m_updateCommand = new Timeline::UpdateClipCommand(*m_timelineHost, m_model,
                                                      current.selectedTrack,
                                                      current.selectedClip, info->start);
    m_updateTrack = current.selectedTrack;
    m_updateClip = current.selectedClip;

    // The clip's media producer is shared by the cuts the player may be
    // rendering right now: changing its points reaches every track of the
    // timeline (MLT refreshes them), so no render thread may be at work
    // meanwhile.
    {
        Mlt::EngineCriticalSection::Hold hold;
        parent->set("_orvanta:filter_in", info->frame_in);
        parent->set("_orvanta:filter_out", info->frame_out);
        if (Mlt::Controller::singleton()->isImageProducer(parent) && info->cut)
            parent->set("out", info->cut->get_int("out"));
        parent->set("_orvanta:multitrack-item", 1);
        // The listeners read the clip's points from the producer during the
        // signal; afterwards it spans its whole media again.
        parent->set_in_and_out(info->frame_in, info->frame_out);
    }
    m_ignoreNextFrame = true;
    if (!selection().isEmpty() && sameService(m_model.selectedProducer(), parent)) {
        emit selected(parent);
    } else {
        m_model.setSelectedProducer(parent);
        emit selected(parent);
    }
    Mlt::EngineCriticalSection::Hold hold;
    parent->set_in_and_out(0, -1);
}

void TimelineDock::selectTrackHead(int trackIndex)
{
    if (trackIndex < 0)
        return;
    setSelection(QList<int>(), trackIndex);
    std::unique_ptr<Mlt::Playlist> track = playlist(trackIndex);
    if (track && track->is_valid())
        emit selected(track.get());
}

void TimelineDock::selectMultitrack()
{
    setSelection(QList<int>(), -1, true);
    if (QQuickItem* root = rootObject())
        QMetaObject::invokeMethod(root, "selectMultitrack");
    emit selected(m_model.tractor());
}

void TimelineDock::clearSelectionIfInvalid()
{
    const int track = m_model.selection().selectedTrack;
    QList<int> kept;
    for (int clip : selection()) {
        if (clip < clipCount(track) && !isBlank(track, clip))
            kept << clip;
    }
    setSelection(kept, track, false);
}

Mlt::Producer* TimelineDock::selectedProducer() const
{
    return m_model.selectedProducer();
}

int TimelineDock::centerOfClip(int, int) const
{
    return 0;
}

// Queries

bool TimelineDock::isValidTrack(int trackIndex) const
{
    return trackIndex >= 0 && trackIndex < m_model.trackList().size();
}

std::unique_ptr<Mlt::Playlist> TimelineDock::playlist(int trackIndex) const
{
    std::unique_ptr<Mlt::Playlist> result = m_model.trackPlaylist(trackIndex);
    if (result && !result->is_valid())
        result.reset();
    return result;
}

int TimelineDock::clipIndexAtPosition(int trackIndex, int position)
{
    if (trackIndex < 0)
        trackIndex = currentTrack();
    std::unique_ptr<Mlt::Playlist> track = playlist(trackIndex);
    if (!track)
        return -1;
    const int index = track->get_clip_index_at(position);
    return index < track->count() ? index : -1;
}

int TimelineDock::clipCount(int trackIndex) const
{
    if (trackIndex < 0)
        trackIndex = currentTrack();
    std::unique_ptr<Mlt::Playlist> track = playlist(trackIndex);
    return track ? track->count() : 0;
}

bool TimelineDock::isBlank(int trackIndex, int clipIndex) const
{
    if (!isValidTrack(trackIndex) || clipIndex < 0)
        return false;
    const QModelIndex index = m_model.index(clipIndex, 0, m_model.index(trackIndex, 0));
    return index.data(MultitrackModel::BlankRole).toBool();
}

bool TimelineDock::isTrackLocked(int trackIndex) const
{
    std::unique_ptr<Mlt::Playlist> track = playlist(trackIndex);
    return track && track->get_int(kLockProperty);
}

Mlt::ClipInfo* TimelineDock::getClipInfo(int trackIndex, int clipIndex) const
{
    if (clipIndex < 0)
        return nullptr;
    std::unique_ptr<Mlt::Playlist> track = playlist(trackIndex);
    if (!track || clipIndex >= track->count())
        return nullptr;
    return track->clip_info(clipIndex);
}

Mlt::Producer* TimelineDock::producerForClip(int trackIndex, int clipIndex) const
{
    QScopedPointer<Mlt::ClipInfo> info(getClipInfo(trackIndex, clipIndex));
    if (!info || !info->producer)
        return nullptr;
    return new Mlt::Producer(info->producer);
}

void TimelineDock::chooseClipAtPosition(int position, int* trackIndex, int* clipIndex)
{
    if (!trackIndex || !clipIndex)
        return;
    auto usable = [this](int track, int clip) {
        return clip >= 0 && !isBlank(track, clip);
    };
    if (*trackIndex != -1 && !isTrackLocked(*trackIndex)) {
        *clipIndex = clipIndexAtPosition(*trackIndex, position);
        if (usable(*trackIndex, *clipIndex))
            return;
    }
    const int current = currentTrack();
    *trackIndex = current;
    *clipIndex = clipIndexAtPosition(current, position);
    if (!isTrackLocked(current) && usable(current, *clipIndex))
        return;
    for (int track = 0; track < m_model.trackList().size(); ++track) {
        if (track == current || isTrackLocked(track))
            continue;
        const int clip = clipIndexAtPosition(track, position);
        if (usable(track, clip)) {
            *trackIndex = track;
            *clipIndex = clip;
            return;
        }
    }
    *trackIndex = -1;
    *clipIndex = -1;
}

void TimelineDock::selectClipUnderPlayhead()
{
    int track = -1;
    int clip = -1;
    chooseClipAtPosition(m_position, &track, &clip);
    if (clip >= 0 && track >= 0) {
        setCurrentTrack(track);
        setSelection(QList<int>() << clip, track);
        return;
    }
    if (refuseLocked(currentTrack()))
        return;
    const int index = clipIndexAtPosition(currentTrack(), m_position);
    if (index >= 0)
        setSelection(QList<int>() << index, -1);
    else
        setSelection(QList<int>(), -1);
}

void TimelineDock::onProducerChanged(Mlt::Producer* producer)
{
    // The pending update belongs to the clip it was made for: only a change
    // of that clip, still selected, may replace it.
    const TIMELINE_SELECTION current = m_model.selection();
    const int trackIndex = current.selectedTrack;
    if (!producer || trackIndex < 0 || selection().isEmpty() || !m_updateCommand
        || !producer->is_valid())
        return;
    if (trackIndex != m_updateTrack || current.selectedClip != m_updateClip)
        return;
    if (refuseLocked(trackIndex))
        return;
    if (!m_model.tractor())
        return;
    const int clipIndex = current.selectedClip;
    QScopedPointer<Mlt::ClipInfo> info(getClipInfo(trackIndex, clipIndex));
    if (!info || !info->producer || !info->producer->is_valid())
        return;
    const QString service = QString::fromUtf8(producer->get("mlt_service"));
    const bool retimes = service == QLatin1String("avformat")
        || service == QLatin1String("avformat-novalidate") || service == QLatin1String("timewarp");
    const double ratio = retimes ? speedOf(*info->producer) / speedOf(*producer) : 1.0;
    const int length = retimes ? roundHalfUp(info->length * ratio) : producer->get_length();
    int in = retimes ? roundHalfUp(info->frame_in * ratio) : producer->get_in();
    int out = retimes ? roundHalfUp(info->frame_out * ratio) : producer->get_out();
    // The transitions on either side play frames of this clip from beyond
    // its entry: whatever changed, the new producer must hold them too, and
    // the transitions are refitted to it, else they go on mixing the frames
    // of the clip it replaces.
    std::unique_ptr<Mlt::Playlist> track = playlist(trackIndex);
    const bool before = clipIndex > 0 && m_model.isTransition(*track, clipIndex - 1);
    const bool after =
        clipIndex < track->count() - 1 && m_model.isTransition(*track, clipIndex + 1);
    if (before || after) {
        const int beforeFrames = before ? track->clip_length(clipIndex - 1) : 0;
        const int afterFrames = after ? track->clip_length(clipIndex + 1) : 0;
        in = roundHalfUp((info->frame_in - beforeFrames) * ratio);
        out = roundHalfUp((info->frame_out + afterFrames) * ratio);
        m_updateCommand->setTouchesTransition(true);
    }
    if (retimes || before || after) {
        const int last = length - 1;
        if (retimes)
            producer->set("length", length);
        producer->set_in_and_out(std::max(0, std::min(in, last)), std::min(out, last));
        for (int i = 0; retimes && i < producer->filter_count(); ++i) {
            QScopedPointer<Mlt::Filter> filter(producer->filter(i));
            if (!filter || !filter->is_valid() || filter->get_int("_loader"))
                continue;
            filter->set_in_and_out(std::min(roundHalfUp(filter->get_in() * ratio), last),
                                   std::min(roundHalfUp(filter->get_out() * ratio), last));
        }
    }
    m_updateCommand->setXml(Mlt::Controller::singleton()->XML(producer));
    setSelection(QList<int>(), trackIndex);
    Timeline::UpdateClipCommand* command = m_updateCommand;
    m_updateCommand = nullptr;
    m_updateTrack = -1;
    m_updateClip = -1;
    pushCommand(command);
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
        QScopedPointer<Mlt::Producer> trackProducer(tractor->track(i));
        if (!trackProducer || !trackProducer->is_valid())
            continue;
        Mlt::Playlist track(*trackProducer);
        if (!track.is_valid() || track.count() <= 0)
            continue;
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
    if (target != m_position)
        setPosition(target);
}

void TimelineDock::seekNextEdit()
{
    Mlt::Tractor* tractor = m_model.tractor();
    if (!Mlt::Controller::singleton()->isMultitrack() || !tractor)
        return;
    int target = INT_MAX;
    for (int i = 0; i < tractor->count(); ++i) {
        QScopedPointer<Mlt::Producer> trackProducer(tractor->track(i));
        if (!trackProducer || !trackProducer->is_valid())
            continue;
        Mlt::Playlist track(*trackProducer);
        if (!track.is_valid() || track.count() <= 0)
            continue;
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
    std::unique_ptr<Mlt::Playlist> track = playlist(currentTrack());
    if (!track || clipIndex >= track->count())
        return;
    const int start = track->clip_start(clipIndex);
    if (m_position != start)
        setPosition(start);
}

// Clip edits

Mlt::Producer* TimelineDock::playerClip() const
{
    Mlt::Controller* engine = Mlt::Controller::singleton();
    return engine->isClip() ? engine->producer() : engine->savedProducer();
}

bool TimelineDock::hasPlayerClip() const
{
    Mlt::Controller* engine = Mlt::Controller::singleton();
    return engine->isSeekableClip() || engine->savedProducer();
}

QString TimelineDock::playerClipXml() const
{
    Mlt::Producer* clip = playerClip();
    return clip ? Mlt::Controller::singleton()->XML(clip) : QString();
}

void TimelineDock::append(int trackIndex)
{
    if (trackIndex < 0)
        trackIndex = currentTrack();
    if (refuseLocked(trackIndex))
        return;
    if (!hasPlayerClip())
        return;
    pushCommand(new Timeline::AppendClipCommand(m_model, trackIndex, playerClipXml()));
}

void TimelineDock::insert(int trackIndex, int position, const QString& xml)
{
    if (trackIndex < 0)
        trackIndex = currentTrack();
    if (refuseLocked(trackIndex))
        return;
    if (!hasPlayerClip() && xml.isEmpty())
        return;
    const QString clipXml = xml.isEmpty() ? playerClipXml() : xml;
    if (position < 0)
        position = m_position;
    pushCommand(new Timeline::InsertClipCommand(m_model, trackIndex, position, clipXml));
}

void TimelineDock::overwrite(int trackIndex, int position, const QString& xml)
{
    if (trackIndex < 0)
        trackIndex = currentTrack();
    if (refuseLocked(trackIndex))
        return;
    if (!hasPlayerClip() && xml.isEmpty())
        return;
    const QString clipXml = xml.isEmpty() ? playerClipXml() : xml;
    if (position < 0)
        position = m_position;
    pushCommand(new Timeline::OverwriteClipCommand(m_model, trackIndex, position, clipXml));
}

void TimelineDock::paste()
{
    if (Mlt::Producer* copied = m_model.copiedProducer())
        insert(-1, m_position, Mlt::Controller::singleton()->XML(copied));
}

void TimelineDock::copyClip(int trackIndex, int clipIndex)
{
    QScopedPointer<Mlt::ClipInfo> info(getClipInfo(trackIndex, clipIndex));
    if (!info || !info->producer)
        return;
    host().setPauseAfterOpen(false);
    Mlt::Controller* engine = Mlt::Controller::singleton();
    const QByteArray xml = engine->XML(info->producer).toUtf8();
    Mlt::Producer copy(engine->profile(), "xml-string", xml.constData());
    if (!copy.is_valid())
        return;
    copy.set_speed(0);
    copy.seek(info->frame_in);
    copy.set_in_and_out(info->frame_in, info->frame_out);
    m_model.setCopiedProducer(&copy);
    emit clipCopied();
}

void TimelineDock::remove(int trackIndex, int clipIndex)
{
    LOG_DEBUG() << "trackIndex" << trackIndex << "clipIndex" << clipIndex;
    if (m_model.trackList().isEmpty() || refuseLocked(trackIndex))
        return;
    QScopedPointer<Mlt::Producer> clip(producerForClip(trackIndex, clipIndex));
    if (!clip)
        return;
    const QString xml = Mlt::Controller::singleton()->XML(clip.data());
    clip.reset();
    QUndoStack* stack = host().undoStack();
    stack->beginMacro(tr("Remove from track"));
    const int index = removeTransitionOnClipWithUndo(trackIndex, clipIndex);
    pushCommand(new Timeline::RemoveClipCommand(m_model, *this, trackIndex, index, xml));
    stack->endMacro();
}

void TimelineDock::lift(int trackIndex, int clipIndex)
{
    LOG_DEBUG() << "trackIndex" << trackIndex << "clipIndex" << clipIndex;
    if (m_model.trackList().isEmpty() || refuseLocked(trackIndex))
        return;
    QScopedPointer<Mlt::Producer> clip(producerForClip(trackIndex, clipIndex));
    if (!clip || clip->is_blank() || isBlank(trackIndex, clipIndex))
        return;
    QUndoStack* stack = host().undoStack();
    stack->beginMacro(tr("Lift from track"));
    const int index = removeTransitionOnClipWithUndo(trackIndex, clipIndex);
    const QString xml = Mlt::Controller::singleton()->XML(clip.data());
    pushCommand(new Timeline::LiftClipCommand(m_model, *this, trackIndex, index, xml));
    stack->endMacro();
    setSelection(QList<int>(), trackIndex);
}

void TimelineDock::removeSelection(bool withCopy)
{
    if (refuseLocked(currentTrack()))
        return;
    if (selection().isEmpty())
        selectClipUnderPlayhead();
    const QList<int> clips = selection();
    if (clips.isEmpty())
        return;
    const int track = currentTrack();
    if (!isValidTrack(track))
        return;
    if (withCopy)
        copyClip(track, clips.first());
    // The selection holds one clip at most, so no index shifts under us.
    for (int clip : clips)
        remove(track, clip);
}

void TimelineDock::liftSelection()
{
    if (refuseLocked(currentTrack()))
        return;
    if (selection().isEmpty())
        selectClipUnderPlayhead();
    const QList<int> clips = selection();
    if (clips.isEmpty())
        return;
    const int track = currentTrack();
    if (!isValidTrack(track))
        return;
    for (int clip : clips)
        lift(track, clip);
}

void TimelineDock::splitClip(int trackIndex, int clipIndex)
{
    if (trackIndex < 0 || clipIndex < 0)
        chooseClipAtPosition(m_position, &trackIndex, &clipIndex);
    if (trackIndex < 0 || clipIndex < 0)
        return;
    setCurrentTrack(trackIndex);
    if (refuseLocked(trackIndex))
        return;
    std::unique_ptr<Mlt::Playlist> track = playlist(trackIndex);
    if (!m_model.tractor() || !track)
        return;
    if (m_model.isTransition(*track, clipIndex)) {
        emit showStatusMessage(tr("You cannot split a transition."));
        return;
    }
    MainController::sharedInstance().splitClip(trackIndex, clipIndex, m_position);
}

void TimelineDock::fadeIn(int trackIndex, int clipIndex, int duration)
{
    if (refuseLocked(trackIndex) || duration < 0)
        return;
    pushCommand(new Timeline::FadeInCommand(m_model, trackIndex, clipIndex, duration));
    emit fadeInChanged(duration);
}

void TimelineDock::fadeOut(int trackIndex, int clipIndex, int duration)
{
    if (refuseLocked(trackIndex) || duration < 0)
        return;
    pushCommand(new Timeline::FadeOutCommand(m_model, trackIndex, clipIndex, duration));
    emit fadeOutChanged(duration);
}

void TimelineDock::remakeAudioLevels(int trackIndex, int clipIndex)
{
    if (!TamselSettings::singleton().timelineShowWaveforms())
        return;
    QScopedPointer<Mlt::ClipInfo> info(getClipInfo(trackIndex, clipIndex));
    if (!info || !info->producer)
        return;
    const QModelIndex index = m_model.index(clipIndex, 0, m_model.index(trackIndex, 0));
    AudioLevelsTask::start(*info->producer, &m_model, index, true);
}

void TimelineDock::AttachedfilterChanged()
{
    const int track = currentTrack();
    const int clip = m_model.selection().selectedClip;
    if (track >= 0 && clip >= 0)
        m_model.AttachedfilterChanged(track, clip);
}

void TimelineDock::onShowProperties(int trackIndex, int clipIndex)
{
    if (m_model.trackList().isEmpty())
        return;
    std::unique_ptr<Mlt::Playlist> track = playlist(trackIndex);
    if (track && clipIndex >= 0 && clipIndex < track->count())
        host().showPropertiesDock();
}

void TimelineDock::onTextSettings(int trackIndex, int clipIndex)
{
    // Only the last producer handed over is kept.
    delete m_textProducer;
    m_textProducer = producerForClip(trackIndex, clipIndex);
    host().showCurrentTextSettingWidget(m_textProducer);
}

void TimelineDock::addFilterClipCommand(int, int, QString, QString)
{
}

// Transitions

int TimelineDock::removeTransitionOnClipWithUndo(int trackIndex, int clipIndex)
{
    std::unique_ptr<Mlt::Playlist> track = trackIndex >= 0 ? playlist(trackIndex) : nullptr;
    if (clipIndex < 0 || !track)
        return clipIndex;
    if (m_model.isTransition(*track, clipIndex))
        return clipIndex;
    const bool before = clipIndex >= 1 && m_model.isTransition(*track, clipIndex - 1);
    const bool after = clipIndex < track->count() - 1
        && m_model.isTransition(*track, clipIndex + 1);
    if (before || after) {
        pushCommand(new Timeline::RemoveTransitionsOnClipCommand(m_model, *m_timelineHost,
                                                                  trackIndex, clipIndex));
    }
    return before ? clipIndex - 1 : clipIndex;
}

int TimelineDock::removeTransitionOnClip(int trackIndex, int clipIndex)
{
    std::unique_ptr<Mlt::Playlist> track = trackIndex >= 0 ? playlist(trackIndex) : nullptr;
    if (clipIndex < 0 || !track)
        return clipIndex;
    if (m_model.isTransition(*track, clipIndex))
        return clipIndex;
    if (clipIndex > 0 && m_model.isTransition(*track, clipIndex - 1)) {
        m_model.removeTransition(trackIndex, clipIndex - 1);
        --clipIndex;
    }
    track = playlist(trackIndex);
    if (track && clipIndex < track->count() - 1 && m_model.isTransition(*track, clipIndex + 1))
        m_model.removeTransition(trackIndex, clipIndex + 1);
    return clipIndex;
}

void TimelineDock::removeTransition(int trackIndex, int transitionIndex)
{
    if (m_model.trackList().isEmpty() || refuseLocked(trackIndex))
        return;
    std::unique_ptr<Mlt::Playlist> track = playlist(trackIndex);
    if (!track || !m_model.isTransition(*track, transitionIndex))
        return;
    pushCommand(new Timeline::RemoveTransitionCommand(m_model, trackIndex, transitionIndex,
                                                      transitionIndex,
                                                      track->clip_start(transitionIndex)));
}

void TimelineDock::setTransitionDuration(int duration)
{
    const int track = currentTrack();
    const int clip = m_model.selection().selectedClip;
    std::unique_ptr<Mlt::Playlist> playlist = this->playlist(track);
    // Only a transition can take a duration; anything else would leave an
    // empty step in the history.
    if (!playlist || !m_model.isTransition(*playlist, clip) || refuseLocked(track))
        return;
    pushCommand(new Timeline::TransitionDurationSettingCommand(*m_timelineHost, m_model, track,
                                                               clip, duration, false));
}

// Tracks

void TimelineDock::addAudioTrack()
{
    pushCommand(new Timeline::AddTrackCommand(m_model, TrackTypeAudio));
}

void TimelineDock::addVideoTrack()
{
    pushCommand(new Timeline::AddTrackCommand(m_model, TrackTypeVideo));
}

void TimelineDock::addFilterTrack()
{
    pushCommand(new Timeline::AddTrackCommand(m_model, TrackTypeFilter));
}

void TimelineDock::addTextTrack()
{
    pushCommand(new Timeline::AddTrackCommand(m_model, TrackTypeText));
}

void TimelineDock::insertTrack()
{
    MainController::sharedInstance().insertTrack(currentTrack());
}

void TimelineDock::removeTrack()
{
    const int track = currentTrack();
    if (track < 0)
        return;
    if (isValidTrack(track) && m_model.trackList().at(track).number > 0)
        MainController::sharedInstance().removeTrack(track);
    if (track > 0)
        setCurrentTrack(track - 1);
}

void TimelineDock::setTrackName(int trackIndex, const QString& value)
{
    pushCommand(new Timeline::NameTrackCommand(m_model, trackIndex, value));
}

void TimelineDock::toggleTrackMute(int trackIndex)
{
    pushCommand(new Timeline::MuteTrackCommand(m_model, trackIndex));
}

void TimelineDock::toggleTrackHidden(int trackIndex)
{
    pushCommand(new Timeline::HideTrackCommand(m_model, trackIndex));
}

void TimelineDock::setTrackComposite(int trackIndex, Qt::CheckState composite)
{
    pushCommand(new Timeline::CompositeTrackCommand(m_model, trackIndex, composite));
}

void TimelineDock::setTrackLock(int trackIndex, bool lock)
{
    pushCommand(new Timeline::LockTrackCommand(m_model, trackIndex, lock));
}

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

// Drag gestures

bool TimelineDock::moveClip(int fromTrack, int toTrack, int clipIndex, int position)
{
    // The model's checks do not look at the locks.
    if (refuseLocked(fromTrack) || refuseLocked(toTrack))
        return false;
    if (m_model.moveClipValid(fromTrack, toTrack, clipIndex, position)) {
        pushCommand(
            new Timeline::MoveClipCommand(m_model, fromTrack, toTrack, clipIndex, position));
        return true;
    }
    if (m_model.addTransitionValid(fromTrack, toTrack, clipIndex, position)) {
        pushCommand(new Timeline::AddTransitionCommand(m_model, fromTrack, clipIndex, position));
        return true;
    }
    if (m_model.moveInsertClipValid(fromTrack, toTrack, clipIndex, position) >= 0) {
        pushCommand(new Timeline::MoveInsertClipCommand(m_model, fromTrack, toTrack, clipIndex,
                                                        position));
        return true;
    }
    return false;
}

bool TimelineDock::trimClipIn(int trackIndex, int clipIndex, int delta, bool ripple)
{
    if (refuseLocked(trackIndex))
        return false;
    if (!ripple && m_model.addTransitionByTrimInValid(trackIndex, clipIndex, delta)) {
        pushCommand(
            new Timeline::AddTransitionByTrimInCommand(m_model, trackIndex, clipIndex, delta));
        return true;
    }
    if (m_model.trimTransitionOutValid(trackIndex, clipIndex, delta)) {
        pushCommand(new Timeline::TrimTransitionOutCommand(m_model, trackIndex, clipIndex, delta));
        return true;
    }
    if (m_model.trimClipInValid(trackIndex, clipIndex, delta, ripple)) {
        // A step of the user's drag: its end closes the gaps.
        auto* command = new Timeline::TrimClipInCommand(m_model, trackIndex, clipIndex, delta, ripple);
        command->setClosesGapsAtOnce(false);
        pushCommand(command);
        return true;
    }
    return false;
}

bool TimelineDock::trimClipOut(int trackIndex, int clipIndex, int delta, bool ripple)
{
    if (refuseLocked(trackIndex))
        return false;
    if (!ripple && m_model.addTransitionByTrimOutValid(trackIndex, clipIndex, delta)) {
        pushCommand(
            new Timeline::AddTransitionByTrimOutCommand(m_model, trackIndex, clipIndex, delta));
        return true;
    }
    if (m_model.trimTransitionInValid(trackIndex, clipIndex, delta)) {
        pushCommand(new Timeline::TrimTransitionInCommand(m_model, trackIndex, clipIndex, delta));
        return true;
    }
    if (m_model.trimClipOutValid(trackIndex, clipIndex, delta, ripple)) {
        auto* command =
            new Timeline::TrimClipOutCommand(m_model, trackIndex, clipIndex, delta, ripple);
        command->setClosesGapsAtOnce(false);
        pushCommand(command);
        return true;
    }
    return false;
}

// Trims without a drag

void TimelineDock::trimInSelectedClip(int newIn, bool ripple)
{
    const TIMELINE_SELECTION current = m_model.selection();
    const int track = current.selectedTrack;
    const int clip = current.selectedClip;
    if (clip < 0 || !isValidTrack(track) || !playlist(track))
        return;
    QScopedPointer<Mlt::ClipInfo> info(getClipInfo(track, clip));
    if (!info)
        return;
    if (refuseLocked(track))
        return;
    const int delta = newIn - info->frame_in;
    if (!m_model.trimClipInValid(track, clip, delta, ripple))
        return;
    pushCommand(new Timeline::TrimClipInCommand(m_model, track, clip, delta, ripple));
    if (ripple)
        setPosition(info->start);
    // Without ripple a blank now fills the frames the clip gave up (not on
    // the main video track), so the clip is found again where it starts now.
    const int start = ripple ? info->start : info->start + delta;
    const int index = clipIndexAtPosition(track, start);
    setSelection(QList<int>() << (index >= 0 ? index : clip), track);
}

void TimelineDock::trimOutSelectedClip(int newOut, bool ripple)
{
    const TIMELINE_SELECTION current = m_model.selection();
    const int track = current.selectedTrack;
    const int clip = current.selectedClip;
    if (clip < 0 || !isValidTrack(track) || !playlist(track))
        return;
    QScopedPointer<Mlt::ClipInfo> info(getClipInfo(track, clip));
    if (!info)
        return;
    if (refuseLocked(track))
        return;
    const int delta = info->frame_out - newOut;
    if (!m_model.trimClipOutValid(track, clip, delta, ripple))
        return;
    pushCommand(new Timeline::TrimClipOutCommand(m_model, track, clip, delta, ripple));
    setSelection(QList<int>() << clip, track);
}

void TimelineDock::trimClipAtPlayhead(TrimLocation location, bool ripple)
{
    int track = currentTrack();
    int clip = -1;
    chooseClipAtPosition(m_position, &track, &clip);
    if (track < 0 || clip < 0)
        return;
    setCurrentTrack(track);
    if (!m_model.tractor() || !playlist(track))
        return;
    QScopedPointer<Mlt::ClipInfo> info(getClipInfo(track, clip));
    if (!info)
        return;
    if (location == TrimLocationOut) {
        const int delta = info->start + info->frame_count - m_position;
        if (!m_model.trimClipOutValid(track, clip, delta, ripple))
            return;
        pushCommand(new Timeline::TrimClipOutCommand(m_model, track, clip, delta, ripple));
    } else {
        const int delta = m_position - info->start;
        if (!m_model.trimClipInValid(track, clip, delta, ripple))
            return;
        pushCommand(new Timeline::TrimClipInCommand(m_model, track, clip, delta, ripple));
        if (ripple)
            setPosition(info->start);
    }
}

// Clip-relative positions

int TimelineDock::getPositionInCurrentClip()
{
    const TIMELINE_SELECTION current = m_model.selection();
    if (selection().isEmpty() || !isValidTrack(current.selectedTrack) || !m_model.tractor())
        return -1;
    QScopedPointer<Mlt::ClipInfo> info(getClipInfo(current.selectedTrack, current.selectedClip));
    if (!info)
        return -1;
    if (info->start <= m_position && m_position < info->start + info->frame_count)
        return m_position - info->start;
    return -1;
}

int TimelineDock::getCurrentClipLength()
{
    const TIMELINE_SELECTION current = m_model.selection();
    if (selection().isEmpty() || !isValidTrack(current.selectedTrack))
        return -1;
    std::unique_ptr<Mlt::Playlist> track = playlist(current.selectedTrack);
    if (!track || current.selectedClip >= track->count())
        return -1;
    return track->clip_length(current.selectedClip);
}

int TimelineDock::getCurrentClipParentLength()
{
    const TIMELINE_SELECTION current = m_model.selection();
    if (selection().isEmpty() || !isValidTrack(current.selectedTrack))
        return -1;
    std::unique_ptr<Mlt::Playlist> track = playlist(current.selectedTrack);
    if (!track || current.selectedClip >= track->count())
        return -1;
    QScopedPointer<Mlt::ClipInfo> info(getClipInfo(current.selectedTrack, current.selectedClip));
    if (!info) {
        LOG_DEBUG() << "clipInfo" << false << "clipIndex" << current.selectedClip << "trackIndex"
                    << current.selectedTrack;
        return -1;
    }
    if (!info->producer)
        return -1;
    return info->producer->get_out() - info->producer->get_in() + 1;
}

int TimelineDock::getPositionOnParentProducer(int position)
{
    const TIMELINE_SELECTION current = m_model.selection();
    if (selection().isEmpty() || !isValidTrack(current.selectedTrack) || !m_model.tractor())
        return -1;
    QScopedPointer<Mlt::ClipInfo> info(getClipInfo(current.selectedTrack, current.selectedClip));
    if (!info)
        return position;
    return position + std::max(info->frame_in, 0);
}

int TimelineDock::getPositionOnClip(int position)
{
    const TIMELINE_SELECTION current = m_model.selection();
    if (selection().isEmpty() || !isValidTrack(current.selectedTrack) || !m_model.tractor())
        return -1;
    QScopedPointer<Mlt::ClipInfo> info(getClipInfo(current.selectedTrack, current.selectedClip));
    if (!info)
        return position;
    return position - std::max(info->frame_in, 0);
}

void TimelineDock::seekToKeyFrame(int position)
{
    const TIMELINE_SELECTION current = m_model.selection();
    if (selection().isEmpty() || !isValidTrack(current.selectedTrack))
        return;
    std::unique_ptr<Mlt::Playlist> track = playlist(current.selectedTrack);
    if (!track || current.selectedClip >= track->count())
        return;
    setPosition(track->clip_start(current.selectedClip) + position);
}

void TimelineDock::changePostionFromFilter(int position)
{
    const QList<int> clips = selection();
    const int trackIndex = currentTrack();
    if (clips.isEmpty() || !isValidTrack(trackIndex))
        return;
    std::unique_ptr<Mlt::Playlist> track = playlist(trackIndex);
    if (!track || clips.first() >= track->count())
        return;
    emit seeked(track->clip_start(clips.first()) + position);
}

int TimelineDock::timeToFrames(QString)
{
    return 0;
}

void TimelineDock::requestQuickFilter(bool videoOnly, void (TimelineDock::*request)())
{
    if (selection().isEmpty())
        return;
    const int track = currentTrack();
    if (refuseLocked(track))
        return;
    if (videoOnly && !(isValidTrack(track) && m_model.trackList().at(track).type == TrackTypeVideo))
        return;
    emit (this->*request)();
    emit filterAdded();
}

void TimelineDock::addPositionAndSizeFilter()
{
    requestQuickFilter(true, &TimelineDock::addPositionAndSize);
}

void TimelineDock::addRotateFilter()
{
    requestQuickFilter(true, &TimelineDock::addRotate);
}

void TimelineDock::addCropFilter()
{
    requestQuickFilter(true, &TimelineDock::addCrop);
}

void TimelineDock::addFadeInAudioFilter()
{
    // An audio fade belongs on any clip with sound, audio tracks first.
    requestQuickFilter(false, &TimelineDock::addFadeInAudio);
}

void TimelineDock::addFadeInVideoFilter()
{
    requestQuickFilter(true, &TimelineDock::addFadeInVideo);
}

void TimelineDock::addFadeOutAudioFilter()
{
    requestQuickFilter(false, &TimelineDock::addFadeOutAudio);
}

void TimelineDock::addFadeOutVideoFilter()
{
    requestQuickFilter(true, &TimelineDock::addFadeOutVideo);
}

void TimelineDock::addVolumeFilter()
{
    requestQuickFilter(false, &TimelineDock::addVolume);
}

void TimelineDock::addTextFilter()
{
    requestQuickFilter(true, &TimelineDock::addText);
}
