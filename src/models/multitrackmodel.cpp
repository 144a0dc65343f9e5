#include "multitrackmodel.h"

#include "audiolevelstask.h"
#include "producerhelpers.h"
#include "timelinehost.h"

#include <enginecriticalsection.h>
#include <filehashcache.h>
#include <logger.h>
#include <mltcontroller.h>
#include <tamselsettings.h>
#include <util.h>

#include <QLocale>
#include <QScopedPointer>
#include <QSharedPointer>
#include <QUuid>

#include <cmath>

namespace {

// The internal id of a track row's index; a clip row's index carries the
// row of its track instead.
const quintptr kTrackRowId = quintptr(-1);

// Tractor properties.
const char* const kTimelineProperty = "orvanta";
const char* const kTrackHeightProperty = "orvanta:trackHeight";
const char* const kScaleFactorProperty = "orvanta:scaleFactor";

// Track playlist properties.
const char* const kVideoTrackProperty = "orvanta:video";
const char* const kAudioTrackProperty = "orvanta:audio";
const char* const kFilterTrackProperty = "orvanta:filterTrack";
// Text tracks carry the filter-track marker as well; this one tells the two
// kinds apart when a project is read back.
const char* const kTextTrackProperty = "orvanta:textTrack";
const char* const kNotATrackProperty = "orvanta:playlist";
const char* const kTrackNameProperty = "orvanta:name";
const char* const kTrackLockProperty = "orvanta:lock";

// Clip properties.
const char* const kTransitionProperty = "orvanta:transition";
const char* const kFilterProperty = "orvanta:filter";
const char* const kCaptionProperty = "orvanta:caption";
const char* const kAudioLevelsProperty = "_orvanta:audio-levels";

const char* const kCompositeServices[] = {"frei0r.cairoblend", "movit.overlay"};
const char* const kFadeOutFilters[] = {"fadeOutVolume", "fadeOutBrightness", "fadeOutMovit"};

const int kDefaultTrackHeight = 30;
const double kDefaultScaleFactor = 1.01;

QString text(Mlt::Properties& properties, const char* name)
{
    return QString::fromUtf8(properties.get(name));
}

Mlt::Controller& controller()
{
    return *Mlt::Controller::singleton();
}

QString defaultTrackName(TrackType type, int number)
{
    switch (type) {
    case TrackTypeVideo:
        return QStringLiteral("V%1").arg(number + 1);
    case TrackTypeAudio:
        return QStringLiteral("A%1").arg(number + 1);
    case TrackTypeFilter:
        return QStringLiteral("Fx%1").arg(number + 1);
    case TrackTypeText:
        return QStringLiteral("T%1").arg(number + 1);
    }
    return QString();
}

// Video and audio tracks follow their number in their default name; filter
// and text tracks keep whatever name they have.
bool followsNumberInName(TrackType type)
{
    return type == TrackTypeVideo || type == TrackTypeAudio;
}

bool isTextTemplate(Mlt::Producer& producer)
{
    return ProducerIsTextTemplate(producer);
}

// Filter and text tracks: both carry the filter-track marker.
bool isFilterOrTextPlaylist(Mlt::Properties& playlist)
{
    return playlist.property_exists(kFilterTrackProperty);
}

void clearData(Mlt::Properties& properties, const char* name)
{
    properties.set(name, static_cast<void*>(nullptr), 0);
}

// Cuts track A (0) or B (1) of the transition entry again, over the same
// frames, from media: a transition plays the very producer of the clip next
// to it, which a split or a join of that clip replaces.
void recutTransitionTrack(Mlt::Playlist& playlist, int clipIndex, int track, Mlt::Producer& media)
{
    QScopedPointer<Mlt::Producer> entry(playlist.get_clip(clipIndex));
    if (!entry || !entry->is_valid())
        return;
    Mlt::Tractor tractor(entry->parent());
    QScopedPointer<Mlt::Producer> old(tractor.is_valid() ? tractor.track(track) : nullptr);
    if (!old || !old->is_valid() || old->parent().get_producer() == media.get_producer())
        return;
    QScopedPointer<Mlt::Producer> cut(media.cut(old->get_in(), old->get_out()));
    tractor.set_track(*cut, track);
}

} // namespace

MultitrackModel::MultitrackModel(QObject* parent)
    : QAbstractItemModel(parent)
{
    qRegisterMetaType<TIMELINE_SELECTION>("TIMELINE_SELECTION");
    connect(this, &MultitrackModel::reloadRequested, this, [this]() { reload(); },
            Qt::QueuedConnection);
    // The background must be as long as the timeline after every edit, also
    // where no window is there to ask for it; the first receiver of
    // modified(), so that everyone after it sees the fitted length.
    connect(this, &MultitrackModel::modified, this, &MultitrackModel::adjustBackgroundDuration);

    // An entry's start is where the entries before it end: whatever adds,
    // takes away, moves or resizes an entry moves every entry after it, and
    // a view places its items by the start it was told. What each edit
    // moved is collected from the model's own announcements and told once
    // the edit is done (every edit ends with modified()), when the views
    // have taken in every row it added or took away.
    connect(this, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex& parent, int, int last) { noteStartsMoved(parent, last + 1); });
    connect(this, &QAbstractItemModel::rowsRemoved, this,
            [this](const QModelIndex& parent, int first, int) { noteStartsMoved(parent, first); });
    connect(this, &QAbstractItemModel::rowsMoved, this,
            [this](const QModelIndex& source, int first, int, const QModelIndex& target, int row) {
                noteStartsMoved(source, first);
                noteStartsMoved(target, target == source ? qMin(first, row) : row);
            });
    connect(this, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& topLeft, const QModelIndex&, const QVector<int>& roles) {
                if (roles.isEmpty() || roles.contains(DurationRole))
                    noteStartsMoved(topLeft.parent(), topLeft.row() + 1);
            });
    connect(this, &MultitrackModel::modified, this, &MultitrackModel::announceStarts);

    // A clip's hash is read off the GUI thread and comes after the clip was
    // shown without it (Mlt::Controller::getHash).
    connect(&FileHashCache::singleton(), &FileHashCache::hashReady, this,
            [this](const QString& path) { noteHashReady(path); });
}

void MultitrackModel::noteStartsMoved(const QModelIndex& track, int first)
{
    // Only entries have starts: a track row's parent is the root.
    if (!track.isValid() || track.parent().isValid() || first < 0)
        return;
    for (auto& moved : m_startsMoved) {
        if (moved.first == track) {
            moved.second = qMin(moved.second, first);
            return;
        }
    }
    m_startsMoved.append(qMakePair(QPersistentModelIndex(track), first));
}

void MultitrackModel::announceStarts()
{
    const QList<QPair<QPersistentModelIndex, int>> moved = std::move(m_startsMoved);
    m_startsMoved.clear();
    for (const auto& track : moved) {
        const QModelIndex parent = track.first;
        const int count = parent.isValid() ? rowCount(parent) : 0;
        if (track.second < count)
            emit dataChanged(index(track.second, 0, parent), index(count - 1, 0, parent), {StartRole});
    }
}

MultitrackModel::~MultitrackModel()
{
    delete m_tractor;
    delete m_copiedProducer;
    delete m_selectedProducer;
}

// Item model

QModelIndex MultitrackModel::index(int row, int column, const QModelIndex& parent) const
{
    if (!m_tractor || column != 0 || row < 0)
        return QModelIndex();
    if (!parent.isValid())
        return row < m_trackList.size() ? createIndex(row, 0, kTrackRowId) : QModelIndex();
    // Clip rows have no children.
    if (!isTrackRowIndex(parent))
        return QModelIndex();
    const std::unique_ptr<Mlt::Playlist> playlist = trackPlaylist(parent.row());
    if (playlist && row < playlist->count())
        return createIndex(row, 0, quintptr(parent.row()));
    return QModelIndex();
}

QModelIndex MultitrackModel::parent(const QModelIndex& index) const
{
    if (!index.isValid() || index.internalId() == kTrackRowId)
        return QModelIndex();
    const quintptr trackRow = index.internalId();
    if (trackRow >= quintptr(m_trackList.size()))
        return QModelIndex();
    return createIndex(int(trackRow), 0, kTrackRowId);
}

int MultitrackModel::rowCount(const QModelIndex& parent) const
{
    if (!m_tractor)
        return 0;
    if (!parent.isValid())
        return m_trackList.size();
    if (!isTrackRowIndex(parent))
        return 0;
    const std::unique_ptr<Mlt::Playlist> playlist = trackPlaylist(parent.row());
    return playlist ? playlist->count() : 0;
}

int MultitrackModel::columnCount(const QModelIndex&) const
{
    return 1;
}

QVariant MultitrackModel::data(const QModelIndex& index, int role) const
{
    if (!m_tractor || !index.isValid() || index.model() != this)
        return QVariant();

    if (index.internalId() == kTrackRowId) {
        if (index.row() >= m_trackList.size())
            return QVariant();
        const Track& track = m_trackList.at(index.row());
        QScopedPointer<Mlt::Producer> playlist(m_tractor->track(track.mlt_index));
        if (!playlist || !playlist->is_valid())
            return QVariant();
        switch (role) {
        case Qt::DisplayRole:
        case NameRole:
            return text(*playlist, kTrackNameProperty);
        case DurationRole:
            return playlist->get_playtime();
        case MuteRole:
            return playlist->get_int("hide") & 2;
        case HiddenRole:
            return playlist->get_int("hide") & 1;
        case AudioRole:
            return track.type == TrackTypeAudio;
        case CompositeRole: {
            QScopedPointer<Mlt::Transition> transition(getCompositeTransition(track.mlt_index));
            return int(transition && transition->is_valid() && !transition->get_int("disable")
                           ? Qt::Checked
                           : Qt::Unchecked);
        }
        case LockedRole:
            return playlist->get_int(kTrackLockProperty);
        case VideoRole:
            return track.type == TrackTypeVideo;
        case FilterRole:
            return track.type == TrackTypeFilter;
        case TextRole:
            return track.type == TrackTypeText;
        case TrackTypeRole:
            return int(track.type);
        case DefaultTrackRole:
            return track.number == 0;
        default:
            return QVariant();
        }
    }

    // The internal id comes with the index from outside: a clip row whose
    // track has gone since is answered with nothing.
    const quintptr trackRow = index.internalId();
    if (trackRow >= quintptr(m_trackList.size()))
        return QVariant();
    const Track& track = m_trackList.at(int(trackRow));
    const std::unique_ptr<Mlt::Playlist> playlist = trackPlaylist(int(trackRow));
    if (!playlist)
        return QVariant();
    QScopedPointer<Mlt::ClipInfo> info(playlist->clip_info(index.row()));
    if (!info)
        return QVariant();
    Mlt::Producer* producer = info->producer;
    const bool valid = producer && producer->is_valid();

    switch (role) {
    case NameRole: {
        QString result;
        if (valid && producer->property_exists(kCaptionProperty))
            result = text(*producer, kCaptionProperty);
        else
            result = Util::baseName(valid ? text(*producer, "resource")
                                          : QString::fromUtf8(info->resource));
        if (result == QLatin1String("<producer>") && valid)
            result = text(*producer, "mlt_service");
        if (result == QLatin1String("<tractor>") && valid)
            result = text(*producer, "orvanta:imageName") + QLatin1Char('-')
                + text(*producer, "orvanta:animationName");
        if (valid) {
            const QString caption = getClipCaption(*producer);
            if (!caption.isEmpty())
                result = caption;
        }
        return result;
    }
    case Qt::DisplayRole:
    case ResourceRole: {
        QString result = valid ? text(*producer, "resource") : QString::fromUtf8(info->resource);
        if (result == QLatin1String("<producer>") && valid)
            result = text(*producer, "mlt_service");
        return result;
    }
    case MltServiceRole:
        return valid ? QVariant(text(*producer, "mlt_service")) : QVariant();
    case BlankRole:
        return playlist->is_blank(index.row());
    case StartRole:
        return info->start;
    case DurationRole:
        return info->frame_count;
    case InRole:
        return info->frame_in;
    case OutRole:
        return info->frame_out;
    case FpsRole:
        return info->fps;
    case AudioRole:
        return track.type == TrackTypeAudio;
    case AudioLevelsRole: {
        if (!valid)
            return QVariant();
        const auto* levels
            = static_cast<QList<QVariant>*>(producer->get_data(kAudioLevelsProperty));
        return levels ? QVariant(*levels) : QVariant();
    }
    case FadeInRole:
    case FadeOutRole: {
        if (!valid)
            return 0;
        static const char* const fadeIns[] = {"fadeInVolume", "fadeInBrightness", "fadeInMovit"};
        const char* const* names = role == FadeInRole ? fadeIns : kFadeOutFilters;
        for (int i = 0; i < 3; ++i) {
            QScopedPointer<Mlt::Filter> filter(
                getFilter(QString::fromLatin1(names[i]), static_cast<Mlt::Service*>(producer)));
            if (filter && filter->is_valid())
                return filter->get_length();
        }
        return 0;
    }
    case IsTransitionRole:
        return valid && producer->property_exists(kTransitionProperty);
    case HashRole: {
        if (!valid)
            return QVariant();
        const QString hash = controller().getHash(*producer);
        // The views that were told "no hash" are told when it comes.
        if (hash.isEmpty())
            m_awaitingHash.insert(producer->get_producer());
        return hash;
    }
    case SpeedRole:
        if (valid && text(*producer, "mlt_service") == QLatin1String("timewarp"))
            return producer->get_double("warp_speed");
        return 1.0;
    case VideoRole:
        return track.type == TrackTypeVideo;
    case FilterRole:
        return track.type == TrackTypeFilter;
    case TextRole:
        return valid && isTextTemplate(*producer);
    case TrackTypeRole:
        return int(track.type);
    case DefaultTrackRole:
        return track.number == 0;
    case ThumbnailRole:
        return valid ? QVariant(QLatin1String("..") + text(*producer, "thumbnail")) : QVariant();
    case HasFilterRole:
        return hasFilterApplied(producer);
    case IsAnimStickerRole:
        return valid && text(*producer, "resource") == QLatin1String("<tractor>");
    default:
        return QVariant();
    }
}

QHash<int, QByteArray> MultitrackModel::roleNames() const
{
    static const QHash<int, QByteArray> names = {
        {NameRole, "name"},
        {ResourceRole, "resource"},
        {MltServiceRole, "mlt_service"},
        {BlankRole, "blank"},
        {StartRole, "start"},
        {DurationRole, "duration"},
        {InRole, "in"},
        {OutRole, "out"},
        {FpsRole, "fps"},
        {MuteRole, "mute"},
        {HiddenRole, "hidden"},
        {AudioRole, "audio"},
        {AudioLevelsRole, "audioLevels"},
        {CompositeRole, "composite"},
        {LockedRole, "locked"},
        {FadeInRole, "fadeIn"},
        {FadeOutRole, "fadeOut"},
        {IsTransitionRole, "isTransition"},
        {HashRole, "hash"},
        {SpeedRole, "speed"},
        {VideoRole, "video"},
        {FilterRole, "filter"},
        {TextRole, "text"},
        {TrackTypeRole, "trackType"},
        {DefaultTrackRole, "defaultTrack"},
        {ThumbnailRole, "thumbnail"},
        {HasFilterRole, "hasFilter"},
        {IsAnimStickerRole, "isAnimSticker"},
    };
    return names;
}

// Helpers shared by the operations

std::unique_ptr<Mlt::Playlist> MultitrackModel::trackPlaylist(int trackIndex) const
{
    if (!m_tractor || trackIndex < 0 || trackIndex >= m_trackList.size())
        return nullptr;
    QScopedPointer<Mlt::Producer> track(m_tractor->track(m_trackList.at(trackIndex).mlt_index));
    if (!track || !track->is_valid())
        return nullptr;
    std::unique_ptr<Mlt::Playlist> playlist(new Mlt::Playlist(*track));
    if (!playlist->is_valid())
        return nullptr;
    return playlist;
}

bool MultitrackModel::isValidTrackRow(int trackIndex) const
{
    return trackPlaylist(trackIndex) != nullptr;
}

bool MultitrackModel::isTrackRowIndex(const QModelIndex& index) const
{
    return index.isValid() && index.model() == this && index.internalId() == kTrackRowId
        && index.row() < m_trackList.size();
}

void MultitrackModel::emitTrackDataChanged(int row, int role)
{
    const QModelIndex modelIndex = index(row, 0);
    emit dataChanged(modelIndex, modelIndex, QVector<int>() << role);
}

void MultitrackModel::emitClipDataChanged(int trackIndex, int clipIndex, const QVector<int>& roles)
{
    // Without a track row the index below would be that of track row
    // clipIndex.
    if (trackIndex < 0 || trackIndex >= m_trackList.size())
        return;
    const QModelIndex modelIndex = index(clipIndex, 0, index(trackIndex, 0));
    if (modelIndex.isValid())
        emit dataChanged(modelIndex, modelIndex, roles);
}

void MultitrackModel::startAudioLevels(Mlt::Producer& producer, int trackIndex, int clipIndex)
{
    const QModelIndex modelIndex = index(clipIndex, 0, index(trackIndex, 0));
    if (modelIndex.isValid())
        AudioLevelsTask::start(producer, this, modelIndex, false);
}

int MultitrackModel::countTracks(TrackType type) const
{
    int count = 0;
    for (const Track& track : m_trackList) {
        if (track.type == type)
            ++count;
    }
    return count;
}

int MultitrackModel::bottomVideoTrack() const
{
    for (int row = m_trackList.size() - 1; row >= 0; --row) {
        if (m_trackList.at(row).type == TrackTypeVideo)
            return row;
    }
    return -1;
}

// Layout of the tractor

Mlt::Transition* MultitrackModel::getTransition(const QString& name, int mltTrackIndex) const
{
    if (!m_tractor)
        return nullptr;
    QScopedPointer<Mlt::Service> service(m_tractor->producer());
    while (service && service->is_valid()) {
        if (service->type() == mlt_service_transition_type) {
            Mlt::Transition transition(*service);
            if (name == text(transition, "mlt_service")
                && transition.get_b_track() == mltTrackIndex)
                return new Mlt::Transition(transition);
        }
        service.reset(service->producer());
    }
    return nullptr;
}

QList<mlt_service> MultitrackModel::plantedServices() const
{
    QList<mlt_service> planted;
    if (!m_tractor)
        return planted;
    // From the last planted, in front of the multitrack, back to the first.
    QScopedPointer<Mlt::Service> service(m_tractor->producer());
    while (service && service->is_valid()) {
        const mlt_service_type type = service->type();
        if (type == mlt_service_transition_type || type == mlt_service_filter_type)
            planted.prepend(service->get_service());
        service.reset(service->producer());
    }
    return planted;
}

void MultitrackModel::replantInOrder(const QList<mlt_service>& order)
{
    if (!m_tractor)
        return;
    const QList<mlt_service> current = plantedServices();
    QList<mlt_service> wanted;
    for (mlt_service service : order) {
        if (current.contains(service) && !wanted.contains(service))
            wanted << service;
    }
    for (mlt_service service : current) {
        if (!wanted.contains(service))
            wanted << service;
    }
    if (wanted == current)
        return;
    QScopedPointer<Mlt::Field> field(m_tractor->field());
    // Held while out of the tractor, which keeps the only other reference.
    for (mlt_service service : qAsConst(wanted))
        mlt_properties_inc_ref(MLT_SERVICE_PROPERTIES(service));
    // Taken out from the last planted down, so that each is the one in
    // front of the tractor when it goes.
    for (auto it = current.crbegin(); it != current.crend(); ++it)
        mlt_field_disconnect_service(field->get_field(), *it);
    for (mlt_service service : qAsConst(wanted)) {
        if (mlt_service_identify(service) == mlt_service_transition_type) {
            Mlt::Transition transition(reinterpret_cast<mlt_transition>(service));
            plantAgain(transition, transition.get_a_track(), transition.get_b_track());
        } else {
            // As for a transition (see plantAgain): it starts again from no
            // input.
            auto filter = reinterpret_cast<mlt_filter>(service);
            const int track = mlt_filter_get_track(filter);
            mlt_service_disconnect_all_producers(service);
            mlt_field_plant_filter(field->get_field(), filter, track);
        }
        mlt_service_close(service);
    }
}

Mlt::Filter* MultitrackModel::getFilter(const QString& name, int mltTrackIndex) const
{
    if (!m_tractor)
        return nullptr;
    QScopedPointer<Mlt::Service> service(m_tractor->producer());
    while (service && service->is_valid()) {
        if (service->type() == mlt_service_filter_type) {
            Mlt::Filter filter(*service);
            if (name == text(filter, "mlt_service") && filter.get_track() == mltTrackIndex)
                return new Mlt::Filter(filter);
        }
        service.reset(service->producer());
    }
    return nullptr;
}

Mlt::Transition* MultitrackModel::getCompositeTransition(int mltTrackIndex) const
{
    // Either service, whatever the GPU setting is now: a project may have
    // been made with the other one.
    for (const char* service : kCompositeServices) {
        if (Mlt::Transition* transition
            = getTransition(QString::fromLatin1(service), mltTrackIndex))
            return transition;
    }
    return nullptr;
}

int MultitrackModel::trackHeight() const
{
    const int height = m_tractor ? m_tractor->get_int(kTrackHeightProperty) : 0;
    return height ? height : kDefaultTrackHeight;
}

void MultitrackModel::setTrackHeight(int height)
{
    if (!m_tractor)
        return;
    m_tractor->set(kTrackHeightProperty, height);
    emit trackHeightChanged();
}

double MultitrackModel::scaleFactor() const
{
    const double scale = m_tractor ? m_tractor->get_double(kScaleFactorProperty) : 0.0;
    return scale > 0.0 ? scale : kDefaultScaleFactor;
}

void MultitrackModel::setScaleFactor(double scale)
{
    if (!m_tractor)
        return;
    m_tractor->set(kScaleFactorProperty, scale);
    emit scaleFactorChanged();
}

// Clips

QString MultitrackModel::getClipCaption(Mlt::Producer& producer) const
{
    return TextTemplateWords(producer);
}

bool MultitrackModel::isTransition(Mlt::Playlist& playlist, int clipIndex) const
{
    if (clipIndex < 0 || clipIndex >= playlist.count())
        return false;
    QScopedPointer<Mlt::Producer> clip(playlist.get_clip(clipIndex));
    return clip && clip->is_valid() && clip->parent().property_exists(kTransitionProperty);
}

bool MultitrackModel::hasFilterApplied(Mlt::Producer* producer) const
{
    if (!producer || !producer->is_valid())
        return false;
    for (int i = 0; i < producer->filter_count(); ++i) {
        QScopedPointer<Mlt::Filter> filter(producer->filter(i));
        if (filter && filter->is_valid() && !filter->get_int("_loader")
            && !filter->get_int("disable"))
            return true;
    }
    return false;
}

Mlt::Filter* MultitrackModel::getFilter(const QString& name, Mlt::Service* service) const
{
    if (!service || !service->is_valid())
        return nullptr;
    for (int i = 0; i < service->filter_count(); ++i) {
        QScopedPointer<Mlt::Filter> filter(service->filter(i));
        if (filter && filter->is_valid() && name == text(*filter, kFilterProperty))
            return filter.take();
    }
    return nullptr;
}

int MultitrackModel::getStartPositionOfClip(int trackIndex, int clipIndex) const
{
    const std::unique_ptr<Mlt::Playlist> playlist = trackPlaylist(trackIndex);
    if (!playlist || clipIndex < 0 || clipIndex >= playlist->count())
        return -1;
    return playlist->clip_start(clipIndex);
}

int MultitrackModel::clipIndex(int trackIndex, int position) const
{
    const std::unique_ptr<Mlt::Playlist> playlist = trackPlaylist(trackIndex);
    return playlist ? playlist->get_clip_index_at(position) : -1;
}

// Selection

void MultitrackModel::setSelection(const TIMELINE_SELECTION& selection)
{
    if (selection == m_selection)
        return;
    const TIMELINE_SELECTION old = m_selection;
    m_selection = selection;
    emit selectionChanged(old, m_selection);
}

void MultitrackModel::setSelection(int trackIndex)
{
    TIMELINE_SELECTION selection;
    selection.selectedClip = -1;
    selection.selectedTrack = trackIndex;
    selection.isMultitrackSelected = false;
    setSelection(selection);
}

void MultitrackModel::setSelection(int trackIndex, int clipIndex)
{
    TIMELINE_SELECTION selection;
    selection.selectedClip = clipIndex;
    selection.selectedTrack = trackIndex;
    selection.isMultitrackSelected = false;
    setSelection(selection);
}

void MultitrackModel::selectMultitrack()
{
    TIMELINE_SELECTION selection;
    selection.selectedClip = -1;
    selection.selectedTrack = -1;
    selection.isMultitrackSelected = true;
    setSelection(selection);
}

void MultitrackModel::setCopiedProducer(Mlt::Producer* producer)
{
    if (!producer || !producer->is_valid())
        return;
    auto* copy = new Mlt::Producer(*producer);
    delete m_copiedProducer;
    m_copiedProducer = copy;
}

void MultitrackModel::setSelectedProducer(Mlt::Producer* producer)
{
    if (!producer || !producer->is_valid())
        return;
    auto* copy = new Mlt::Producer(*producer);
    delete m_selectedProducer;
    m_selectedProducer = copy;
}

Mlt::Producer* MultitrackModel::selectedProducer() const
{
    return m_selectedProducer && m_selectedProducer->is_valid() ? m_selectedProducer : nullptr;
}

// Tracks

void MultitrackModel::makeTractor()
{
    Mlt::Profile& profile = controller().profile();
    m_tractor = new Mlt::Tractor(profile);
    profile.set_explicit(1);
    m_tractor->set(kTimelineProperty, 1);
    addBackgroundTrack();
}

bool MultitrackModel::createIfNeeded()
{
    if (!m_tractor) {
        makeTractor();
        addVideoTrack();
        emit created();
    } else if (m_trackList.isEmpty()) {
        addVideoTrack();
    }
    return true;
}

void MultitrackModel::addBackgroundTrack()
{
    if (!m_tractor)
        return;
    Mlt::Profile& profile = controller().profile();
    Mlt::Playlist playlist(profile);
    playlist.set("id", "background");
    Mlt::Producer black(profile, "color:black");
    black.set("id", "black");
    black.set("set.test_audio", 0);
    black.set("length", 1);
    playlist.append(black);
    m_tractor->set_track(playlist, m_tractor->count());
}

void MultitrackModel::plantMixTransition(int mltIndex, Mlt::Transition* existing)
{
    if (existing && existing->is_valid()) {
        plantAgain(*existing, 0, mltIndex);
        return;
    }
    Mlt::Transition mix(controller().profile(), "mix");
    mix.set("always_active", 1);
    mix.set("combine", 1);
    m_tractor->plant_transition(mix, 0, mltIndex);
}

void MultitrackModel::plantAgain(Mlt::Transition& transition, int aTrack, int bTrack)
{
    // A transition taken out keeps its inputs (the one at the A track it had
    // when planted, which compositing may have moved since), and MLT
    // refuses to connect one to what is among its inputs already: it starts
    // again from none.
    mlt_service_disconnect_all_producers(transition.get_service());
    m_tractor->plant_transition(transition, aTrack, bTrack);
}

Mlt::Transition* MultitrackModel::newCompositeTransition()
{
    const char* service =
        TamselSettings::singleton().playerGPU() ? "movit.overlay" : "frei0r.cairoblend";
    auto* composite = new Mlt::Transition(controller().profile(), service);
    if (!composite->is_valid()) {
        LOG_DEBUG() << "composite is invalid!";
        delete composite;
        return nullptr;
    }
    return composite;
}

void MultitrackModel::insertTrackRecord(int row, const Track& track, Mlt::Playlist& playlist)
{
    playlist.set(kTrackNameProperty,
                 defaultTrackName(track.type, track.number).toUtf8().constData());
    beginInsertRows(QModelIndex(), row, row);
    m_trackList.insert(row, track);
    endInsertRows();
}

int MultitrackModel::addVideoTrack()
{
    if (!m_tractor) {
        createIfNeeded();
        return 0;
    }
    Mlt::Profile& profile = controller().profile();
    const int i = m_tractor->count();
    Mlt::Playlist playlist(profile);
    playlist.set(kVideoTrackProperty, 1);
    playlist.blank(0);
    m_tractor->set_track(playlist, i);
    controller().updateAvformatCaching(m_tractor->count());
    plantMixTransition(i);

    const int videoCount = countTracks(TrackTypeVideo);
    const int bottom = bottomVideoTrack();
    QScopedPointer<Mlt::Transition> composite(newCompositeTransition());
    if (composite) {
        // The first video track does not composite onto the background.
        composite->set("disable", videoCount > 0 ? 0 : 1);
        m_tractor->plant_transition(*composite, bottom >= 0 ? m_trackList.at(bottom).mlt_index : 0,
                                    i);
    }
    insertTrackRecord(0, Track {TrackTypeVideo, videoCount, i}, playlist);
    emit modified();
    if (m_host)
        m_host->setCurrentTrack(0);
    return 0;
}

int MultitrackModel::addAudioTrack()
{
    if (!m_tractor) {
        makeTractor();
        addAudioTrack();
        emit created();
        return 0;
    }
    const int i = m_tractor->count();
    Mlt::Playlist playlist(controller().profile());
    playlist.set(kAudioTrackProperty, 1);
    playlist.set("hide", 1);
    playlist.blank(0);
    m_tractor->set_track(playlist, i);
    controller().updateAvformatCaching(m_tractor->count());
    plantMixTransition(i);

    const int row = m_trackList.size();
    insertTrackRecord(row, Track {TrackTypeAudio, countTracks(TrackTypeAudio), i}, playlist);
    emit modified();
    if (m_host)
        m_host->setCurrentTrack(row);
    return row;
}

int MultitrackModel::addFilterTrack()
{
    return addFilterOrTextTrack(TrackTypeFilter);
}

int MultitrackModel::addTextTrack()
{
    return addFilterOrTextTrack(TrackTypeText);
}

int MultitrackModel::addFilterOrTextTrack(TrackType type)
{
    if (!m_tractor) {
        makeTractor();
        addFilterOrTextTrack(type);
        emit created();
        return 0;
    }
    const int i = m_tractor->count();
    Mlt::Playlist playlist(controller().profile());
    playlist.set(kFilterTrackProperty, 1);
    if (type == TrackTypeText)
        playlist.set(kTextTrackProperty, 1);
    playlist.set("hide", 0);
    playlist.blank(0);
    m_tractor->set_track(playlist, i);

    const int row = m_trackList.size();
    insertTrackRecord(row, Track {type, countTracks(type), i}, playlist);
    emit modified();
    return row;
}

// The new track goes above the track at the row. Each kind keeps to its
// place in the row order, whatever the row asked for: video tracks at the
// top, numbered upwards in descending rows; audio, filter and text tracks
// below them, each kind in ascending tractor index. So the undo of a track
// removal gets its track back where it was, with its kind, also when the
// row now holds a track of another kind.
void MultitrackModel::insertTrack(int trackIndex, TrackType type)
{
    // The kind may come from a script as a plain number.
    if (type < TrackTypeAudio || type > TrackTypeText)
        return;
    if (!m_tractor || (type == TrackTypeVideo && trackIndex <= 0)) {
        addTrackOfKind(type);
        return;
    }
    const int videoCount = countTracks(TrackTypeVideo);
    int row = 0;
    int mltIndex = 0;
    int number = 0;
    bool newBottom = false;

    if (type == TrackTypeVideo) {
        if (videoCount == 0) {
            addVideoTrack();
            return;
        }
        row = qMin(trackIndex, videoCount);
        if (row < videoCount) {
            const Track& above = m_trackList.at(row);
            mltIndex = above.mlt_index + 1;
            number = above.number + 1;
        } else {
            // Below the bottom video track: the new one is the bottom now.
            mltIndex = m_trackList.at(videoCount - 1).mlt_index;
            number = 0;
            newBottom = true;
        }
    } else {
        row = qBound(videoCount, trackIndex, m_trackList.size());
        mltIndex = -1;
        for (int j = row; j < m_trackList.size(); ++j) {
            if (m_trackList.at(j).type == type) {
                mltIndex = m_trackList.at(j).mlt_index;
                number = m_trackList.at(j).number;
                break;
            }
        }
        if (mltIndex < 0) {
            // Past the last track of its kind.
            mltIndex = m_tractor->count();
            number = countTracks(type);
        }
    }

    placeNewTrack(row, type, number, mltIndex, newBottom);
}

void MultitrackModel::restoreTrack(int row, TrackType type, int mltIndex, Mlt::Transition* mix,
                                   Mlt::Transition* composite, Mlt::Playlist* removed)
{
    if (!m_tractor || type < TrackTypeAudio || type > TrackTypeText || mltIndex < 1
        || mltIndex > m_tractor->count() || row < 0 || row > m_trackList.size())
        return;
    // Its number among its kind and whether it is the bottom video track
    // follow from where it sits in the tractor.
    int number = 0;
    bool lowestVideo = type == TrackTypeVideo;
    for (const Track& t : qAsConst(m_trackList)) {
        if (t.type == type && t.mlt_index < mltIndex)
            ++number;
        if (t.type == TrackTypeVideo && t.mlt_index < mltIndex)
            lowestVideo = false;
    }
    placeNewTrack(row, type, number, mltIndex, lowestVideo, mix, composite, removed);
}

void MultitrackModel::placeNewTrack(int row, TrackType type, int number, int mltIndex,
                                    bool newBottom, Mlt::Transition* mix,
                                    Mlt::Transition* existingComposite, Mlt::Playlist* removed)
{
    for (int j = 0; j < m_trackList.size(); ++j) {
        Track& t = m_trackList[j];
        if (t.type == type && t.number >= number) {
            if (followsNumberInName(t.type)) {
                QScopedPointer<Mlt::Producer> track(m_tractor->track(t.mlt_index));
                if (track
                    && text(*track, kTrackNameProperty) == defaultTrackName(t.type, t.number)) {
                    track->set(kTrackNameProperty,
                               defaultTrackName(t.type, t.number + 1).toUtf8().constData());
                    emitTrackDataChanged(j, NameRole);
                }
            }
            ++t.number;
        }
        if (t.mlt_index >= mltIndex)
            ++t.mlt_index;
    }

    const bool reusing = removed && removed->is_valid();
    std::unique_ptr<Mlt::Playlist> made;
    if (!reusing)
        made.reset(new Mlt::Playlist(controller().profile()));
    Mlt::Playlist& playlist = reusing ? *removed : *made;
    if (!reusing) {
        switch (type) {
        case TrackTypeAudio:
            playlist.set(kAudioTrackProperty, 1);
            playlist.set("hide", 1);
            break;
        case TrackTypeVideo:
            playlist.set(kVideoTrackProperty, 1);
            break;
        case TrackTypeText:
            playlist.set(kTextTrackProperty, 1);
            Q_FALLTHROUGH();
        case TrackTypeFilter:
            playlist.set(kFilterTrackProperty, 1);
            playlist.set("hide", 0);
            break;
        }
        playlist.blank(0);
    }
    m_tractor->insert_track(playlist, mltIndex);

    if (type == TrackTypeVideo || type == TrackTypeAudio) {
        controller().updateAvformatCaching(m_tractor->count());
        plantMixTransition(mltIndex, mix);
    }
    if (type == TrackTypeVideo) {
        const bool reused = existingComposite && existingComposite->is_valid();
        QScopedPointer<Mlt::Transition> composite(
            reused ? new Mlt::Transition(*existingComposite) : newCompositeTransition());
        if (composite) {
            const int aTrack = newBottom ? 0 : m_trackList.at(bottomVideoTrack()).mlt_index;
            // Said either way, as for an added track: an undo of a switch of
            // its compositing writes the property, and must find it as it was.
            composite->set("disable", newBottom ? 1 : 0);
            if (reused)
                plantAgain(*composite, aTrack, mltIndex);
            else
                m_tractor->plant_transition(*composite, aTrack, mltIndex);
        }
    }

    insertTrackRecord(row, Track {type, number, mltIndex}, playlist);
    if (newBottom)
        retargetCompositing();
    emit modified();
    if (m_host)
        m_host->setCurrentTrack(row);
}

void MultitrackModel::addTrackOfKind(TrackType type)
{
    switch (type) {
    case TrackTypeAudio:
        addAudioTrack();
        break;
    case TrackTypeFilter:
        addFilterTrack();
        break;
    case TrackTypeText:
        addTextTrack();
        break;
    case TrackTypeVideo:
        addVideoTrack();
        break;
    }
}

// Every video track composites onto the bottom video track, which itself
// composites onto the background.
void MultitrackModel::retargetCompositing()
{
    const int bottom = bottomVideoTrack();
    if (bottom < 0)
        return;
    const int bottomIndex = m_trackList.at(bottom).mlt_index;
    for (int row = 0; row <= bottom; ++row) {
        const Track& track = m_trackList.at(row);
        QScopedPointer<Mlt::Transition> composite(getCompositeTransition(track.mlt_index));
        if (composite)
            composite->set("a_track", row == bottom ? 0 : bottomIndex);
    }
}

void MultitrackModel::removeTrack(int trackIndex)
{
    if (!m_tractor || trackIndex < 0 || trackIndex >= m_trackList.size())
        return;
    const Track track = m_trackList.at(trackIndex);
    const bool wasBottom = trackIndex == bottomVideoTrack();

    QScopedPointer<Mlt::Field> field(m_tractor->field());
    QScopedPointer<Mlt::Transition> composite(getCompositeTransition(track.mlt_index));
    if (composite)
        field->disconnect_service(*composite);
    QScopedPointer<Mlt::Transition> mix(getTransition(QStringLiteral("mix"), track.mlt_index));
    if (mix)
        field->disconnect_service(*mix);

    beginRemoveRows(QModelIndex(), trackIndex, trackIndex);
    m_tractor->remove_track(track.mlt_index);
    m_trackList.removeAt(trackIndex);
    const TrackList before = m_trackList;
    renumberOtherTracks(track);
    endRemoveRows();

    // Renamed only now: the views see the rows they knew until the removal
    // is done, and then hear of each new name.
    for (int row = 0; row < m_trackList.size(); ++row)
        renameTrack(before.at(row), row, true);
    // The other video tracks composited onto the removed one, whose tractor
    // index now belongs to whatever track follows it.
    if (wasBottom)
        retargetCompositing();
    emit modified();
}

// The names follow (renameTrack) once the views know of the removal.
void MultitrackModel::renumberOtherTracks(const Track& removed)
{
    for (Track& track : m_trackList) {
        if (track.mlt_index > removed.mlt_index)
            --track.mlt_index;
        if (track.type == removed.type && track.number > removed.number)
            --track.number;
    }
}

void MultitrackModel::renameTrack(const Track& old, int row, bool notify)
{
    if (!m_tractor || row < 0 || row >= m_trackList.size() || !followsNumberInName(old.type))
        return;
    const Track& track = m_trackList.at(row);
    QScopedPointer<Mlt::Producer> playlist(m_tractor->track(track.mlt_index));
    if (!playlist || text(*playlist, kTrackNameProperty) != defaultTrackName(old.type, old.number))
        return;
    playlist->set(kTrackNameProperty,
                  defaultTrackName(old.type, track.number).toUtf8().constData());
    if (notify)
        emitTrackDataChanged(row, NameRole);
}

TrackType MultitrackModel::getTrackType(int trackIndex) const
{
    // Nothing asks for a row that does not exist; video is the kind a new
    // timeline starts with.
    if (trackIndex < 0 || trackIndex >= m_trackList.size())
        return TrackTypeVideo;
    return m_trackList.at(trackIndex).type;
}

TrackList MultitrackModel::tracksOfTractor()
{
    TrackList tracks;
    if (!m_tractor)
        return tracks;
    const int count = m_tractor->count();
    auto nameTrack = [](Mlt::Producer& track, TrackType type, int number) {
        if (text(track, kTrackNameProperty).isEmpty())
            track.set(kTrackNameProperty, defaultTrackName(type, number).toUtf8().constData());
    };

    // Tractor track 0 is the background whatever it is called: the model
    // fits its first entry to the timeline's length.
    bool hasBlackTrack = false;
    int number = 0;
    for (int i = 0; i < count; ++i) {
        QScopedPointer<Mlt::Producer> track(m_tractor->track(i));
        if (!track)
            continue;
        const QString id = text(*track, "id");
        if (id == QLatin1String("black_track")) {
            hasBlackTrack = true;
            continue;
        }
        if (i == 0 || id == QLatin1String("background")
            || track->property_exists(kNotATrackProperty)
            || track->property_exists(kAudioTrackProperty) || isFilterOrTextPlaylist(*track))
            continue;
        const int hide = track->get_int("hide");
        if (hide == 0 || hide == 2 || track->property_exists(kVideoTrackProperty)) {
            nameTrack(*track, TrackTypeVideo, number);
            tracks.prepend(Track {TrackTypeVideo, number++, i});
        }
    }

    number = 0;
    for (int i = 1; i < count; ++i) {
        QScopedPointer<Mlt::Producer> track(m_tractor->track(i));
        if (!track)
            continue;
        const QString id = text(*track, "id");
        if (id == QLatin1String("black_track")
            || (hasBlackTrack && id == QLatin1String("playlist1"))
            || id == QLatin1String("main bin") || track->property_exists(kNotATrackProperty)
            || track->property_exists(kVideoTrackProperty) || isFilterOrTextPlaylist(*track))
            continue;
        const int hide = track->get_int("hide");
        if (hide == 1 || hide == 3 || track->property_exists(kAudioTrackProperty)) {
            nameTrack(*track, TrackTypeAudio, number);
            tracks.append(Track {TrackTypeAudio, number++, i});
        }
    }

    // Filter and text tracks, after the others, as they are after adding.
    int filterNumber = 0;
    int textNumber = 0;
    for (int i = 1; i < count; ++i) {
        QScopedPointer<Mlt::Producer> track(m_tractor->track(i));
        if (!track || !isFilterOrTextPlaylist(*track) || track->property_exists(kNotATrackProperty))
            continue;
        const QString id = text(*track, "id");
        if (id == QLatin1String("black_track") || id == QLatin1String("background"))
            continue;
        const TrackType type =
            track->property_exists(kTextTrackProperty) ? TrackTypeText : TrackTypeFilter;
        const int n = type == TrackTypeText ? textNumber++ : filterNumber++;
        nameTrack(*track, type, n);
        tracks.append(Track {type, n, i});
    }
    return tracks;
}

void MultitrackModel::refreshTrackList()
{
    // Fills an empty list only, and tells the views of the rows it adds.
    if (!m_tractor || !m_trackList.isEmpty())
        return;
    const TrackList tracks = tracksOfTractor();
    if (tracks.isEmpty())
        return;
    beginInsertRows(QModelIndex(), 0, tracks.size() - 1);
    m_trackList = tracks;
    endInsertRows();
}

// Loading and closing

void MultitrackModel::load()
{
    m_awaitingHash.clear();
    if (m_tractor) {
        beginResetModel();
        delete m_tractor;
        m_tractor = nullptr;
        m_trackList.clear();
        endResetModel();
    }

    // Only a tractor is taken over: marking any other producer as one would
    // change the clip the player shows.
    Mlt::Producer* producer = controller().producer();
    if (!producer || !producer->is_valid())
        return;
    const bool isTractor = producer->type() == mlt_service_tractor_type
        || producer->get_int("_original_type") == mlt_service_tractor_type;
    if (!isTractor)
        return;
    producer->set("mlt_type", "mlt_producer");
    producer->set("resource", "<tractor>");
    controller().profile().set_explicit(1);
    m_tractor = new Mlt::Tractor(*producer);
    if (!m_tractor->is_valid()) {
        delete m_tractor;
        m_tractor = nullptr;
        return;
    }
    controller().updateAvformatCaching(m_tractor->count());

    // The rows are announced first, so that the tidying below reaches views
    // that know them.
    refreshTrackList();
    consolidateBlanksAllTracks();
    adjustBackgroundDuration();
    initMixReferences();
    if (!m_trackList.isEmpty())
        getAudioLevels();
    emit loaded();
}

void MultitrackModel::reload(bool asynchronous)
{
    if (!m_tractor)
        return;
    if (asynchronous) {
        emit reloadRequested();
        return;
    }
    beginResetModel();
    endResetModel();
    getAudioLevels();
}

void MultitrackModel::close()
{
    m_awaitingHash.clear();
    if (!m_tractor)
        return;
    if (!m_trackList.isEmpty()) {
        beginRemoveRows(QModelIndex(), 0, m_trackList.size() - 1);
        m_trackList.clear();
        endRemoveRows();
    }
    delete m_tractor;
    m_tractor = nullptr;
    emit closed();
}

void MultitrackModel::getAudioLevels()
{
    for (int row = 0; row < m_trackList.size(); ++row) {
        const std::unique_ptr<Mlt::Playlist> playlist = trackPlaylist(row);
        if (!playlist)
            continue;
        for (int i = 0; i < playlist->count(); ++i) {
            QScopedPointer<Mlt::Producer> clip(playlist->get_clip(i));
            if (clip && clip->is_valid() && !playlist->is_blank(i)
                && clip->get_int("audio_index") >= 0)
                startAudioLevels(clip->parent(), row, i);
        }
    }
}

void MultitrackModel::convertOldDoc()
{
    if (!m_tractor)
        return;
    Mlt::Profile& profile = controller().profile();
    QScopedPointer<Mlt::Field> field(m_tractor->field());

    for (int i = 1; i < m_tractor->count(); ++i) {
        QScopedPointer<Mlt::Transition> old(getTransition(QStringLiteral("composite"), i));
        if (!old)
            continue;
        Mlt::Transition blend(profile, "frei0r.cairoblend");
        if (!blend.is_valid())
            continue;
        blend.set("disable", old->get_int("disable"));
        const int aTrack = old->get_int("a_track");
        field->disconnect_service(*old);
        m_tractor->plant_transition(blend, aTrack, i);
    }

    // Taken out after the walk: disconnecting changes the chain walked.
    QList<Mlt::Filter*> rects;
    QScopedPointer<Mlt::Service> service(m_tractor->producer());
    while (service && service->is_valid()) {
        if (service->type() == mlt_service_filter_type
            && text(*service, "mlt_service") == QLatin1String("movit.rect"))
            rects.append(new Mlt::Filter(*service));
        service.reset(service->producer());
    }
    for (Mlt::Filter* rect : qAsConst(rects)) {
        field->disconnect_service(*rect);
        delete rect;
    }

    const int bottom = bottomVideoTrack();
    const int bottomIndex = bottom >= 0 ? m_trackList.at(bottom).mlt_index : 0;
    const QString compositeService = QString::fromLatin1(
        TamselSettings::singleton().playerGPU() ? "movit.overlay" : "frei0r.cairoblend");
    for (const Track& track : qAsConst(m_trackList)) {
        if (track.type != TrackTypeVideo)
            continue;
        QScopedPointer<Mlt::Transition> composite(getTransition(compositeService, track.mlt_index));
        if (composite && composite->get_a_track() != 0)
            composite->set("a_track", bottomIndex);
    }

    QScopedPointer<Mlt::Producer> background(m_tractor->track(0));
    if (background && background->is_valid()) {
        Mlt::Playlist playlist(*background);
        QScopedPointer<Mlt::Producer> black(playlist.is_valid() ? playlist.get_clip(0) : nullptr);
        if (black && black->is_valid() && text(black->parent(), "id") == QLatin1String("black"))
            black->parent().set("set.test_audio", 0);
    }

    for (int row = 0; row < m_trackList.size(); ++row) {
        if (m_trackList.at(row).type == TrackTypeVideo)
            emitTrackDataChanged(row, CompositeRole);
    }
}

// Track switches

void MultitrackModel::setTrackName(int row, const QString& value)
{
    const std::unique_ptr<Mlt::Playlist> playlist = trackPlaylist(row);
    if (!playlist)
        return;
    playlist->set(kTrackNameProperty, value.toUtf8().constData());
    emitTrackDataChanged(row, NameRole);
    emit modified();
}

void MultitrackModel::setTrackMute(int row, bool mute)
{
    const std::unique_ptr<Mlt::Playlist> playlist = trackPlaylist(row);
    if (!playlist)
        return;
    const int hide = playlist->get_int("hide");
    playlist->set("hide", mute ? (hide | 2) : (hide & ~2));
    emitTrackDataChanged(row, MuteRole);
    emit modified();
}

void MultitrackModel::setTrackHidden(int row, bool hidden)
{
    const std::unique_ptr<Mlt::Playlist> playlist = trackPlaylist(row);
    if (!playlist)
        return;
    const int hide = playlist->get_int("hide");
    playlist->set("hide", hidden ? (hide | 1) : (hide & ~1));
    controller().refreshConsumer(false);
    emitTrackDataChanged(row, HiddenRole);
    emit modified();
}

void MultitrackModel::setTrackComposite(int row, Qt::CheckState composite)
{
    if (!isValidTrackRow(row))
        return;
    QScopedPointer<Mlt::Transition> transition(
        getCompositeTransition(m_trackList.at(row).mlt_index));
    if (transition)
        transition->set("disable", composite == Qt::Unchecked ? 1 : 0);
    controller().refreshConsumer(false);
    emitTrackDataChanged(row, CompositeRole);
    emit modified();
}

void MultitrackModel::setTrackLock(int row, bool lock)
{
    const std::unique_ptr<Mlt::Playlist> playlist = trackPlaylist(row);
    if (!playlist)
        return;
    playlist->set(kTrackLockProperty, lock ? 1 : 0);
    emitTrackDataChanged(row, LockedRole);
    emit modified();
}

void MultitrackModel::adjustBackgroundDuration()
{
    if (!m_tractor)
        return;
    int length = 0;
    for (const Track& track : qAsConst(m_trackList)) {
        QScopedPointer<Mlt::Producer> producer(m_tractor->track(track.mlt_index));
        if (producer && producer->is_valid())
            length = qMax(length, producer->get_length());
    }
    // An entry cannot be shorter than a frame; without tracks the
    // background keeps one, as an empty track keeps its placeholder.
    length = qMax(length, 1);

    // The background is found by its name, never by its place: a project
    // laid out otherwise or edited by hand may have a track of the user's
    // first, whose clip is not the model's to cut.
    QScopedPointer<Mlt::Producer> track;
    for (int i = 0; i < m_tractor->count() && !track; ++i) {
        track.reset(m_tractor->track(i));
        if (track && text(*track, "id") != QLatin1String("background"))
            track.reset();
    }
    if (!track || !track->is_valid())
        return;
    Mlt::Playlist playlist(*track);
    if (!playlist.is_valid() || playlist.count() < 1)
        return;
    QScopedPointer<Mlt::Producer> cut(playlist.get_clip(0));
    if (!cut || !cut->is_valid())
        return;
    Mlt::Producer& producer = cut->parent();
    if (length == producer.get_length())
        return;
    producer.set("length", length);
    producer.set_in_and_out(0, length - 1);
    cut->set("length", length);
    cut->set_in_and_out(0, length - 1);
    playlist.resize_clip(0, 0, length - 1);
    emit durationChanged();
}

// Filter and text clips

int MultitrackModel::filterClipRow(int trackIndex) const
{
    if (trackIndex < 0 || trackIndex >= m_trackList.size())
        return -1;
    if (m_trackList.at(trackIndex).type == TrackTypeText)
        return trackIndex;
    for (int i = 0; i < m_trackList.size(); ++i) {
        if (m_trackList.at(i).type == TrackTypeFilter)
            return i;
    }
    return -1;
}

void MultitrackModel::addFilter(int trackIndex, Mlt::Producer* filter)
{
    if (!filter || !filter->is_valid())
        return;
    const int row = filterClipRow(trackIndex);
    const std::unique_ptr<Mlt::Playlist> playlist = trackPlaylist(row);
    if (!playlist)
        return;
    // Like every clip placed on an empty track, it starts at frame 0.
    removeBlankPlaceholder(*playlist, row);
    const int i = playlist->count();
    beginInsertRows(index(row, 0), i, i);
    playlist->append(*filter, 0, 100);
    endInsertRows();
    emit modified();
    emit seeked(playlist->clip_start(i));
}

void MultitrackModel::addText(int trackIndex, Mlt::Producer*)
{
    const std::unique_ptr<Mlt::Playlist> playlist = trackPlaylist(trackIndex);
    // An audio track never shows a picture.
    if (!playlist || m_trackList.at(trackIndex).type == TrackTypeAudio)
        return;
    Mlt::Producer clip(controller().profile(), "color:#00000000");
    if (!clip.is_valid())
        return;
    clip.set_in_and_out(0, 200);
    removeBlankPlaceholder(*playlist, trackIndex);
    const int i = playlist->count();
    beginInsertRows(index(trackIndex, 0), i, i);
    playlist->append(clip);
    endInsertRows();
    emit modified();
    emit seeked(playlist->clip_start(i));
}

int MultitrackModel::refreshClipFromXmlForFilter(int, int, const QString& strXml)
{
    Mlt::Producer producer(controller().profile(), "xml-string", strXml.toUtf8().constData());
    LOG_DEBUG() << "clip_xml FILTER COUNT=" << producer.filter_count();
    return 0;
}

// Blanks and positions

bool MultitrackModel::isMainVideoTrack(int trackIndex) const
{
    // Only a video track: an audio track at row 1 keeps its gaps.
    return trackIndex == 1 && m_trackList.size() > 1 && m_trackList.at(1).type == TrackTypeVideo;
}

void MultitrackModel::consolidateBlanks(Mlt::Playlist& playlist, int trackIndex)
{
    if (trackIndex < 0 || trackIndex >= m_trackList.size() || !playlist.is_valid())
        return;
    const QModelIndex parent = index(trackIndex, 0);

    if (isMainVideoTrack(trackIndex) && playlist.count() > 1) {
        for (int i = 0; i < playlist.count(); ++i) {
            if (playlist.is_blank(i)) {
                beginRemoveRows(parent, i, i);
                playlist.remove(i);
                endRemoveRows();
                --i;
            }
        }
    }
    if (playlist.count() > 1) {
        for (int i = 1; i < playlist.count(); ++i) {
            if (playlist.is_blank(i - 1) && playlist.is_blank(i)) {
                const int length = playlist.clip_length(i - 1) + playlist.clip_length(i);
                playlist.resize_clip(i - 1, 0, length - 1);
                emitClipDataChanged(trackIndex, i - 1, QVector<int>() << DurationRole);
                beginRemoveRows(parent, i, i);
                playlist.remove(i);
                endRemoveRows();
                --i;
            }
        }
    }
    const int last = playlist.count() - 1;
    // The placeholder alone is what this would leave anyway.
    const bool isPlaceholder = last == 0 && playlist.clip_length(0) == 1;
    if (last >= 0 && playlist.is_blank(last) && !isPlaceholder) {
        beginRemoveRows(parent, last, last);
        playlist.remove(last);
        endRemoveRows();
    }
    if (playlist.count() == 0) {
        beginInsertRows(parent, 0, 0);
        playlist.blank(0);
        endInsertRows();
    }
}

void MultitrackModel::consolidateBlanksAllTracks()
{
    if (!m_tractor)
        return;
    for (int row = 0; row < m_trackList.size(); ++row) {
        const std::unique_ptr<Mlt::Playlist> playlist = trackPlaylist(row);
        if (playlist)
            consolidateBlanks(*playlist, row);
    }
}

void MultitrackModel::removeBlankPlaceholder(Mlt::Playlist& playlist, int trackIndex)
{
    if (trackIndex < 0 || trackIndex >= m_trackList.size() || !playlist.is_valid())
        return;
    if (playlist.count() == 1 && playlist.is_blank(0)) {
        beginRemoveRows(index(trackIndex, 0), 0, 0);
        playlist.remove(0);
        endRemoveRows();
    }
}

void MultitrackModel::insertOrAdjustBlankAt(QList<int> tracks, int position, int length)
{
    if (length <= 0)
        return;
    for (int row : qAsConst(tracks)) {
        const std::unique_ptr<Mlt::Playlist> playlist = trackPlaylist(row);
        if (!playlist)
            continue;
        const int e = playlist->get_clip_index_at(position);
        if (e < 0 || e >= playlist->count())
            continue;
        const QModelIndex parent = index(row, 0);
        if (playlist->is_blank(e)) {
            playlist->resize_clip(e, 0, playlist->clip_length(e) + length - 1);
            emitClipDataChanged(row, e, QVector<int>() << DurationRole);
        } else if (playlist->clip_start(e) < position) {
            splitEntry(row, e, position);
            beginInsertRows(parent, e + 1, e + 1);
            playlist->insert_blank(e + 1, length - 1);
            endInsertRows();
        } else {
            beginInsertRows(parent, e, e);
            playlist->insert_blank(e, length - 1);
            endInsertRows();
        }
    }
}

void MultitrackModel::removeRegion(int trackIndex, int position, int length)
{
    const std::unique_ptr<Mlt::Playlist> playlist = trackPlaylist(trackIndex);
    if (!playlist)
        return;
    int e = playlist->get_clip_index_at(position);
    if (e < 0 || e >= playlist->count())
        return;
    const int start = playlist->clip_start(e);
    const int playtime = playlist->get_playtime();
    const QModelIndex parent = index(trackIndex, 0);
    playlist->block(playlist->get_playlist());

    if (start < position) {
        beginInsertRows(parent, e + 1, e + 1);
        playlist->split_at(position);
        endInsertRows();
        emitClipDataChanged(trackIndex, e, QVector<int>() << DurationRole << OutRole);
        ++e;
    }
    int n = qMin(length, playtime - position);
    while (n > 0 && e < playlist->count()) {
        if (n < playlist->clip_length(e)) {
            beginInsertRows(parent, e + 1, e + 1);
            playlist->split_at(position + n);
            endInsertRows();
            emitClipDataChanged(trackIndex, e, QVector<int>() << DurationRole << OutRole);
        }
        const int entryLength = playlist->clip_length(e);
        QScopedPointer<Mlt::Producer> clip(playlist->get_clip(e));
        if (clip && clip->is_valid())
            clearData(clip->parent(), "mlt_mix");
        beginRemoveRows(parent, e, e);
        playlist->remove(e);
        endRemoveRows();
        n -= entryLength;
    }

    playlist->unblock(playlist->get_playlist());
    consolidateBlanks(*playlist, trackIndex);
}

int MultitrackModel::getClipOfPosition(int trackIndex, int position) const
{
    const std::unique_ptr<Mlt::Playlist> playlist = trackPlaylist(trackIndex);
    return playlist ? playlist->get_clip_index_at(position) : -1;
}

// Splitting and joining

bool MultitrackModel::splitEntry(int trackIndex, int clipIndex, int position)
{
    const std::unique_ptr<Mlt::Playlist> playlist = trackPlaylist(trackIndex);
    if (!playlist || clipIndex < 0 || clipIndex >= playlist->count())
        return false;
    QScopedPointer<Mlt::ClipInfo> info(playlist->clip_info(clipIndex));
    if (!info)
        return false;
    // Both parts keep at least a frame.
    const int k = position - info->start;
    if (k <= 0 || k >= info->frame_count)
        return false;
    const bool blank = playlist->is_blank(clipIndex);
    if (!blank && isTransition(*playlist, clipIndex))
        return false;

    // The second part plays a producer of its own, so that filters edited
    // on one part stay off the other.
    QScopedPointer<Mlt::Producer> second;
    if (!blank) {
        const QString xml = controller().XML(info->producer);
        second.reset(
            new Mlt::Producer(controller().profile(), "xml-string", xml.toUtf8().constData()));
        if (!second->is_valid()) {
            LOG_WARNING() << "cannot copy the clip to split" << clipIndex << "on track"
                          << trackIndex;
            return false;
        }
    }

    const int in = info->frame_in;
    const int out = info->frame_out;
    playlist->resize_clip(clipIndex, in, in + k - 1);
    emitClipDataChanged(trackIndex, clipIndex,
                        QVector<int>() << DurationRole << OutRole << FadeOutRole);
    if (!blank)
        startAudioLevels(*info->producer, trackIndex, clipIndex);

    beginInsertRows(index(trackIndex, 0), clipIndex + 1, clipIndex + 1);
    if (blank)
        playlist->insert_blank(clipIndex + 1, out - in - k);
    else
        playlist->insert(*second, clipIndex + 1, in + k, out);
    endInsertRows();
    if (!blank) {
        startAudioLevels(*second, trackIndex, clipIndex + 1);
        // A transition after the clip now follows the second part: MLT must
        // hand its frames back to that one.
        if (isTransition(*playlist, clipIndex + 2)) {
            QScopedPointer<Mlt::Producer> first(playlist->get_clip(clipIndex));
            clearData(*first, "mix_out");
            recutTransitionTrack(*playlist, clipIndex + 2, 0, *second);
            addMixReferences(trackIndex, clipIndex + 2);
        }
    }
    return true;
}

void MultitrackModel::splitClip(int trackIndex, int clipIndex, int position)
{
    if (splitEntry(trackIndex, clipIndex, position))
        emit modified();
}

void MultitrackModel::joinClips(int trackIndex, int clipIndex)
{
    const std::unique_ptr<Mlt::Playlist> playlist = trackPlaylist(trackIndex);
    if (!playlist || clipIndex < 0 || clipIndex >= playlist->count() - 1)
        return;
    QScopedPointer<Mlt::ClipInfo> first(playlist->clip_info(clipIndex));
    QScopedPointer<Mlt::ClipInfo> second(playlist->clip_info(clipIndex + 1));
    if (!first || !second)
        return;
    // Only the two parts of a split come together: two blanks, or two clips
    // of one kind of producer; a transition is no part of a clip.
    const bool blank = playlist->is_blank(clipIndex);
    if (blank != playlist->is_blank(clipIndex + 1) || isTransition(*playlist, clipIndex)
        || isTransition(*playlist, clipIndex + 1)
        || (!blank
            && text(*first->producer, "mlt_service") != text(*second->producer, "mlt_service"))) {
        LOG_WARNING() << "cannot join entries" << clipIndex << "and" << clipIndex + 1 << "of track"
                      << trackIndex;
        return;
    }

    const int in = first->frame_in;
    const int count = first->frame_count;
    const int length = playlist->clip_length(clipIndex + 1);
    if (!blank) {
        for (const char* tag : kFadeOutFilters) {
            QScopedPointer<Mlt::Filter> filter(
                getFilter(QString::fromLatin1(tag), static_cast<Mlt::Service*>(second->producer)));
            if (filter && filter->is_valid())
                first->producer->attach(*filter);
        }
    }
    playlist->resize_clip(clipIndex, in, in + count + length - 1);
    emitClipDataChanged(trackIndex, clipIndex,
                        QVector<int>() << DurationRole << OutRole << FadeOutRole);
    if (!blank)
        startAudioLevels(*first->producer, trackIndex, clipIndex);
    // Taken out as a plain clip: a transition after it is linked to the
    // joined entry instead.
    QScopedPointer<Mlt::Producer> removed(playlist->get_clip(clipIndex + 1));
    clearData(*removed, "mix_in");
    clearData(*removed, "mix_out");
    beginRemoveRows(index(trackIndex, 0), clipIndex + 1, clipIndex + 1);
    playlist->remove(clipIndex + 1);
    endRemoveRows();
    if (isTransition(*playlist, clipIndex + 1)) {
        recutTransitionTrack(*playlist, clipIndex + 1, 0, *first->producer);
        addMixReferences(trackIndex, clipIndex + 1);
    }
    emit modified();
}

// Mix references

void MultitrackModel::addMixReferences(int trackIndex, int clipIndex)
{
    const std::unique_ptr<Mlt::Playlist> playlist = trackPlaylist(trackIndex);
    if (!playlist || !isTransition(*playlist, clipIndex))
        return;
    QScopedPointer<Mlt::Producer> entry(playlist->get_clip(clipIndex));
    Mlt::Producer& mix = entry->parent();
    mlt_producer mixProducer = mix.get_producer();
    mix.set("mlt_mix", mixProducer, 0);
    if (clipIndex > 0) {
        QScopedPointer<Mlt::Producer> left(playlist->get_clip(clipIndex - 1));
        if (left && left->is_valid()) {
            mix.set("mix_in", left->get_producer(), 0);
            left->set("mix_out", mixProducer, 0);
        }
    }
    if (clipIndex + 1 < playlist->count()) {
        QScopedPointer<Mlt::Producer> right(playlist->get_clip(clipIndex + 1));
        if (right && right->is_valid()) {
            mix.set("mix_out", right->get_producer(), 0);
            right->set("mix_in", mixProducer, 0);
        }
    }
}

void MultitrackModel::clearMixReferences(int trackIndex, int clipIndex)
{
    const std::unique_ptr<Mlt::Playlist> playlist = trackPlaylist(trackIndex);
    if (!playlist || clipIndex < 0 || clipIndex >= playlist->count())
        return;
    // The entries on both sides too: a first clip next to a transition is
    // linked to it as well.
    for (int i = qMax(0, clipIndex - 1); i <= clipIndex + 1 && i < playlist->count(); ++i) {
        QScopedPointer<Mlt::Producer> clip(playlist->get_clip(i));
        if (!clip || !clip->is_valid())
            continue;
        if (i == clipIndex)
            clearData(clip->parent(), "mlt_mix");
        clearData(*clip, "mix_in");
        clearData(*clip, "mix_out");
    }
}

void MultitrackModel::dropStaleMixReferences(int trackIndex)
{
    const std::unique_ptr<Mlt::Playlist> playlist = trackPlaylist(trackIndex);
    if (!playlist)
        return;
    // Compared as addresses only: what a stale reference points to may be
    // gone.
    auto mixAt = [&](int i) -> void* {
        if (i < 0 || i >= playlist->count() || !isTransition(*playlist, i))
            return nullptr;
        QScopedPointer<Mlt::Producer> entry(playlist->get_clip(i));
        return entry ? entry->parent().get_producer() : nullptr;
    };
    for (int i = 0; i < playlist->count(); ++i) {
        if (playlist->is_blank(i) || isTransition(*playlist, i))
            continue;
        QScopedPointer<Mlt::Producer> clip(playlist->get_clip(i));
        if (!clip || !clip->is_valid())
            continue;
        void* in = clip->get_data("mix_in");
        if (in && in != mixAt(i - 1))
            clearData(*clip, "mix_in");
        void* out = clip->get_data("mix_out");
        if (out && out != mixAt(i + 1))
            clearData(*clip, "mix_out");
    }
}

void MultitrackModel::initMixReferences()
{
    for (int row = 0; row < m_trackList.size(); ++row) {
        const std::unique_ptr<Mlt::Playlist> playlist = trackPlaylist(row);
        if (!playlist)
            continue;
        for (int i = 0; i < playlist->count(); ++i) {
            if (isTransition(*playlist, i))
                addMixReferences(row, i);
        }
    }
}

// Audio levels and diagnostics

void MultitrackModel::audioLevelsReady(const QModelIndex& index)
{
    // The index comes from a task that ran while the timeline changed.
    if (!index.isValid() || index.model() != this || !parent(index).isValid()
        || index.row() >= rowCount(parent(index)))
        return;
    emit dataChanged(index, index, QVector<int>() << AudioLevelsRole);
}

void MultitrackModel::noteHashReady(const QString& path)
{
    // The files of a project come in quick succession: the clips of all
    // that came meanwhile are looked up in one pass over the timeline.
    if (m_arrivedHashes.isEmpty())
        QMetaObject::invokeMethod(this, &MultitrackModel::announceHashes, Qt::QueuedConnection);
    m_arrivedHashes.insert(path);
}

void MultitrackModel::announceHashes()
{
    const QSet<QString> arrived = m_arrivedHashes;
    m_arrivedHashes.clear();
    if (!m_tractor || m_awaitingHash.isEmpty())
        return;
    // Every clip of a media producer that answered without its hash, not
    // only the first that stores it on the producer.
    QSet<mlt_producer> given;
    for (int row = 0; row < m_trackList.size(); ++row) {
        const std::unique_ptr<Mlt::Playlist> playlist = trackPlaylist(row);
        if (!playlist)
            continue;
        for (int i = 0; i < playlist->count(); ++i) {
            QScopedPointer<Mlt::ClipInfo> info(playlist->clip_info(i));
            if (!info || !info->producer || !info->producer->is_valid())
                continue;
            Mlt::Producer& producer = *info->producer;
            if (!m_awaitingHash.contains(producer.get_producer())
                || !arrived.contains(Mlt::Controller::hashPath(producer))
                || controller().getHash(producer).isEmpty())
                continue;
            given.insert(producer.get_producer());
            emitClipDataChanged(row, i, QVector<int>() << HashRole);
        }
    }
    m_awaitingHash.subtract(given);
}

void MultitrackModel::debugPrintState()
{
    if (!Logger::isEnabled(Logger::Debug))
        return;
    LOG_DEBUG() << "timeline state: {";
    for (int row = 0; row < m_trackList.size(); ++row) {
        QString line = QStringLiteral("   track %1 (mlt-idx %2):")
                           .arg(row)
                           .arg(m_trackList.at(row).mlt_index);
        const std::unique_ptr<Mlt::Playlist> playlist = trackPlaylist(row);
        for (int i = 0; playlist && i < playlist->count(); ++i) {
            QScopedPointer<Mlt::ClipInfo> info(playlist->clip_info(i));
            if (!info)
                continue;
            line += QStringLiteral(" [ %5 %1 -> %2 (%3 frames) %4]")
                        .arg(info->frame_in)
                        .arg(info->frame_out)
                        .arg(info->frame_count)
                        .arg(playlist->is_blank(i) ? QStringLiteral("blank ") : QString())
                        .arg(controller().uuid(*info->cut).toString());
        }
        LOG_DEBUG().noquote() << line;
    }
    LOG_DEBUG() << "}";
}

// Placing, removing and overwriting clips; fades; speed

namespace {

// The range of a clip cut down to a gap, for the filter panels.
const char* const kFilterInProperty = "_orvanta:filter_in";
const char* const kFilterOutProperty = "_orvanta:filter_out";
const char* const kSpeedProducerProperty = "orvanta:producer";

// What a clip rebuilt at another speed keeps of its old producer.
const char* const kSpeedPassedProperties =
    "audio_index, video_index, force_aspect_ratio,video_delay, force_progressive, "
    "force_tff,orvanta_aspect_num,orvanta_aspect_den,orvanta:hash";

// The speeds MLT's timewarp producer plays; at 0 it would divide by zero.
const double kMinimumSpeed = 0.01;
const double kMaximumSpeed = 20.0;
// Speeds closer than this are the same speed.
const double kSpeedEpsilon = 0.00001;

bool rippleAllTracks()
{
    return TamselSettings::singleton().timelineRippleAllTracks();
}

bool isTimewarp(Mlt::Producer& producer)
{
    return text(producer, "mlt_service") == QLatin1String("timewarp");
}

// The fade filters of one end of a clip.
struct FadeTags
{
    const char* volume;
    const char* brightness;
    const char* movit;
    // Keyframes of the video filter; %1 is the last frame of the fade.
    const char* levels;
    const char* opacities;
    int gain;
    int end;
};

const FadeTags kFadeInTags = {"fadeInVolume", "fadeInBrightness", "fadeInMovit",
                              "0=0; %1=1", "0~=0; %1=1", 0, 1};
const FadeTags kFadeOutTags = {"fadeOutVolume", "fadeOutBrightness", "fadeOutMovit",
                               "0=1; %1=0", "0~=1; %1=0", 1, 0};

} // namespace

bool MultitrackModel::canPlaceOnRow(int trackIndex) const
{
    // Without tracks the edit makes the timeline first, whose one track is
    // row 0.
    if (!m_tractor || m_trackList.isEmpty())
        return trackIndex == 0;
    return isValidTrackRow(trackIndex);
}

bool MultitrackModel::isClipEntry(Mlt::Playlist& playlist, int clipIndex) const
{
    return clipIndex >= 0 && clipIndex < playlist.count() && !playlist.is_blank(clipIndex)
        && !isTransition(playlist, clipIndex);
}

QList<int> MultitrackModel::otherUnlockedTracks(int trackIndex) const
{
    QList<int> rows;
    for (int row = 0; row < m_trackList.size(); ++row) {
        if (row == trackIndex)
            continue;
        QScopedPointer<Mlt::Producer> track(m_tractor->track(m_trackList.at(row).mlt_index));
        if (track && track->is_valid() && !track->get_int(kTrackLockProperty))
            rows << row;
    }
    return rows;
}

void MultitrackModel::placeClip(Mlt::Playlist& playlist, int trackIndex, int clipIndex,
                                Mlt::Producer& clip, int in, int out)
{
    // The entry is a cut of its own; the producer handed in is left
    // spanning its media, which the clip commands expect of it.
    clip.set_in_and_out(0, clip.get_length() - 1);
    beginInsertRows(index(trackIndex, 0), clipIndex, clipIndex);
    playlist.insert(clip.parent(), clipIndex, in, out);
    endInsertRows();
}

// After the last entry, with a gap before the clip up to the position; the
// main video track keeps no gaps, so there the clip follows the last one.
int MultitrackModel::appendAfterEnd(Mlt::Playlist& playlist, int trackIndex, Mlt::Producer& clip,
                                    int in, int out, int position)
{
    removeBlankPlaceholder(playlist, trackIndex);
    const int count = playlist.count();
    const int end = count > 0 ? playlist.clip_start(count - 1) + playlist.clip_length(count - 1) : 0;
    const int gap = position - end;
    if (gap > 0 && !isMainVideoTrack(trackIndex)) {
        beginInsertRows(index(trackIndex, 0), count, count);
        playlist.blank(gap - 1);
        endInsertRows();
    }
    const int i = playlist.count();
    placeClip(playlist, trackIndex, i, clip, in, out);
    return i;
}

void MultitrackModel::removeEntry(Mlt::Playlist& playlist, int trackIndex, int clipIndex)
{
    // A transition next to the entry points at it, from the entry's cut and
    // from its own producer: MLT would follow those pointers once the entry
    // is gone.
    clearMixReferences(trackIndex, clipIndex);
    if (!isTransition(playlist, clipIndex)) {
        for (int side : {clipIndex - 1, clipIndex + 1}) {
            if (!isTransition(playlist, side))
                continue;
            QScopedPointer<Mlt::Producer> mix(playlist.get_clip(side));
            clearData(mix->parent(), side < clipIndex ? "mix_out" : "mix_in");
        }
    }
    beginRemoveRows(index(trackIndex, 0), clipIndex, clipIndex);
    playlist.remove(clipIndex);
    endRemoveRows();
}

// A transition entry is split by no edit, and the clips beside it play its
// frames: a span that begins or ends inside one, or right next to one,
// cannot be cleared.
bool MultitrackModel::spanMeetsTransition(Mlt::Playlist& playlist, int position, int length) const
{
    const int playtime = playlist.get_playtime();
    for (int frame : {position - 1, position, position + length - 1, position + length}) {
        if (frame >= 0 && frame < playtime && isTransition(playlist, playlist.get_clip_index_at(frame)))
            return true;
    }
    return false;
}

// Takes the frames position to position + length - 1 out of the track (up
// to its end); returns the index where they were, or -1 when the entry at
// the position could not be split (nothing changed then).
int MultitrackModel::clearSpan(Mlt::Playlist& playlist, int trackIndex, int position, int length)
{
    int e = playlist.get_clip_index_at(position);
    if (e < playlist.count() && playlist.clip_start(e) < position) {
        if (!splitEntry(trackIndex, e, position))
            return -1;
        ++e;
    }
    int rest = length;
    while (rest > 0 && e < playlist.count()) {
        // Measured from the entry's start: after a removal the next entry
        // starts where the span began.
        if (rest < playlist.clip_length(e)
            && !splitEntry(trackIndex, e, playlist.clip_start(e) + rest))
            break;
        const int removed = playlist.clip_length(e);
        removeEntry(playlist, trackIndex, e);
        rest -= removed;
    }
    return e;
}

void MultitrackModel::startLevelsOfEntry(Mlt::Playlist& playlist, int trackIndex, int clipIndex)
{
    if (!isClipEntry(playlist, clipIndex))
        return;
    QScopedPointer<Mlt::Producer> clip(playlist.get_clip(clipIndex));
    if (clip && clip->is_valid())
        startAudioLevels(clip->parent(), trackIndex, clipIndex);
}

bool MultitrackModel::checkClip(Mlt::Producer& clip)
{
    if (clip.is_valid() && clip.get_length() > 0 && clip.get_playtime() > 0)
        return true;
    LOG_WARNING() << "the length of the clip cannot be read; it is not placed";
    // The host only tells the user; the model must not wait for an answer
    // here, in the middle of an edit.
    if (m_host)
        m_host->warnClipNotPlaceable(clip);
    return false;
}

int MultitrackModel::appendClip(int trackIndex, Mlt::Producer& clip)
{
    if (!canPlaceOnRow(trackIndex) || !checkClip(clip))
        return -1;
    createIfNeeded();
    const std::unique_ptr<Mlt::Playlist> playlist = trackPlaylist(trackIndex);
    if (!playlist)
        return -1;
    removeBlankPlaceholder(*playlist, trackIndex);
    const int i = playlist->count();
    placeClip(*playlist, trackIndex, i, clip, clip.get_in(), clip.get_out());
    startLevelsOfEntry(*playlist, trackIndex, i);
    // The new clip is selected. Where the selection named that entry
    // already (an entry undone before), it now names another clip, which
    // the panels are told of all the same.
    const TIMELINE_SELECTION before = m_selection;
    setSelection(trackIndex, i);
    if (m_selection == before && m_host)
        m_host->emitSelectedFromSelection();
    emit modified();
    emit seeked(playlist->clip_start(i));
    return i;
}

int MultitrackModel::insertClip(int trackIndex, Mlt::Producer& clip, int position)
{
    if (!canPlaceOnRow(trackIndex))
        return -1;
    // On a video track other than the main one an insert never pushes the
    // later clips.
    if (!m_trackList.isEmpty() && !isMainVideoTrack(trackIndex)
        && m_trackList.at(trackIndex).type == TrackTypeVideo)
        return overwriteInsertClip(trackIndex, clip, position, false);
    if (!checkClip(clip))
        return -1;
    createIfNeeded();
    const int n = clip.get_playtime();
    const std::unique_ptr<Mlt::Playlist> playlist = trackPlaylist(trackIndex);
    if (!playlist)
        return -1;

    int result = -1;
    if (position < 0 || position >= playlist->get_playtime() - 1) {
        LOG_DEBUG() << "insertClip" << "appending" << "at" << position;
        result = appendAfterEnd(*playlist, trackIndex, clip, clip.get_in(), clip.get_out(), position);
    } else {
        int e = playlist->get_clip_index_at(position);
        if (isMainVideoTrack(trackIndex) && !playlist->is_blank(e) && isTextTemplate(clip)) {
            // A text dropped onto a clip becomes that clip's text.
            QScopedPointer<Mlt::ClipInfo> info(playlist->clip_info(e));
            if (!info || !info->producer || !info->producer->is_valid())
                return -1;
            setSelection(trackIndex, e);
            if (m_host)
                m_host->emitSelectedFromSelection();
            attachTextToProducer(*info->producer, clip);
            if (m_host)
                m_host->resetAttachedFilters(info->producer);
            AttachedfilterChanged(trackIndex, e);
            emit modified();
            return 0;
        }
        // Inside a clip the new one goes in front of it; inside a gap, at
        // the position.
        if (playlist->clip_start(e) < position && playlist->is_blank(e)
            && splitEntry(trackIndex, e, position)) {
            ++e;
            emitClipDataChanged(trackIndex, e, QVector<int>() << DurationRole);
        }
        // Never between a transition and the clips it joins, which play
        // its frames: in front of the first clip that a transition joins.
        while (e > 0 && (isTransition(*playlist, e) || isTransition(*playlist, e - 1)))
            e -= isTransition(*playlist, e) ? 1 : 2;
        if (text(clip, "mlt_service") == QLatin1String("blank")) {
            beginInsertRows(index(trackIndex, 0), e, e);
            playlist->insert_blank(e, n - 1);
            endInsertRows();
        } else {
            placeClip(*playlist, trackIndex, e, clip, clip.get_in(), clip.get_out());
        }
        result = e;
    }

    if (result >= 0) {
        // The other tracks open their gap where this one did, which is not
        // the position when the clip went in front of the clip there: so
        // what played together still does.
        if (rippleAllTracks())
            insertOrAdjustBlankAt(otherUnlockedTracks(trackIndex), playlist->clip_start(result), n);
        startLevelsOfEntry(*playlist, trackIndex, result);
        emit modified();
        emit seeked(playlist->clip_start(result));
    }
    setSelection(trackIndex, getClipOfPosition(trackIndex, position));
    return result;
}

int MultitrackModel::replaceClip(int trackIndex, int clipIndex, Mlt::Producer& clip)
{
    const std::unique_ptr<Mlt::Playlist> playlist = trackPlaylist(trackIndex);
    if (!playlist || !isClipEntry(*playlist, clipIndex) || !checkClip(clip))
        return -1;
    removeEntry(*playlist, trackIndex, clipIndex);
    placeClip(*playlist, trackIndex, clipIndex, clip, clip.get_in(), clip.get_out());
    // The transitions around are linked to the new entry until they are
    // refitted to it.
    for (int side : {clipIndex - 1, clipIndex + 1}) {
        if (isTransition(*playlist, side))
            addMixReferences(trackIndex, side);
    }
    startLevelsOfEntry(*playlist, trackIndex, clipIndex);
    emit modified();
    setSelection(trackIndex, clipIndex);
    return clipIndex;
}

void MultitrackModel::removeClip(int trackIndex, int clipIndex)
{
    const std::unique_ptr<Mlt::Playlist> playlist = trackPlaylist(trackIndex);
    if (!playlist || clipIndex < 0 || clipIndex >= playlist->count())
        return;
    const int length = playlist->clip_length(clipIndex);
    const int start = playlist->clip_start(clipIndex);
    removeEntry(*playlist, trackIndex, clipIndex);
    consolidateBlanks(*playlist, trackIndex);
    if (length > 0 && rippleAllTracks()) {
        for (int row : otherUnlockedTracks(trackIndex))
            removeRegion(row, start, length);
    }
    emit modified();
    setSelection(trackIndex, -1);
}

void MultitrackModel::liftClip(int trackIndex, int clipIndex)
{
    const std::unique_ptr<Mlt::Playlist> playlist = trackPlaylist(trackIndex);
    if (!playlist || clipIndex < 0 || clipIndex >= playlist->count())
        return;
    clearMixReferences(trackIndex, clipIndex);
    playlist->replace_with_blank(clipIndex);
    // A blank in place of a clip: every role of the row may have changed.
    emitClipDataChanged(trackIndex, clipIndex, QVector<int>());
    consolidateBlanksAllTracks();
    emit modified();
    controller().refreshConsumer(false);
    setSelection(trackIndex, -1);
}

void MultitrackModel::appendFromPlaylist(Mlt::Playlist* source, int trackIndex, bool keepGaps)
{
    if (!source || !source->is_valid() || source->count() <= 0 || !canPlaceOnRow(trackIndex))
        return;
    createIfNeeded();
    const std::unique_ptr<Mlt::Playlist> playlist = trackPlaylist(trackIndex);
    if (!playlist)
        return;
    removeBlankPlaceholder(*playlist, trackIndex);
    const int playtime = playlist->get_playtime();
    const int k = playlist->count();
    const int n = source->count();

    // Each append makes the tractor add up every track's length again: a
    // long playlist would pay that once per entry. The tractor hears of the
    // whole change once, at the end.
    QScopedPointer<Mlt::Multitrack> multitrack(m_tractor ? m_tractor->multitrack() : nullptr);
    void* const tractorListener =
        multitrack && multitrack->is_valid() ? multitrack->get_multitrack() : nullptr;
    if (tractorListener)
        mlt_events_block(playlist->get_properties(), tractorListener);
    beginInsertRows(index(trackIndex, 0), k, k + n - 1);
    for (int i = 0; i < n; ++i) {
        // The entry itself, not its clip_info, which adds up every earlier
        // entry for a start this does not need: a long track would take
        // time growing with the square of its length. Read, not changed:
        // the source is the user's playlist, whose entries must go on
        // playing what they played.
        QScopedPointer<Mlt::Producer> cut(source->get_clip(i));
        if (!cut || !cut->is_valid() || source->is_blank(i))
            playlist->blank(qMax(source->clip_length(i), 1) - 1);
        else
            playlist->append(cut->parent(), cut->get_in(), cut->get_out());
    }
    if (tractorListener) {
        mlt_events_unblock(playlist->get_properties(), tractorListener);
        multitrack->refresh();
    }
    endInsertRows();
    for (int i = k; i < k + n; ++i)
        startLevelsOfEntry(*playlist, trackIndex, i);
    // The source's gaps follow the rules of a track: none on the main video
    // track, none at the end, one blank for a run of them; entries that
    // were on this very track before keep them as they were.
    if (!keepGaps)
        consolidateBlanks(*playlist, trackIndex);
    emit modified();
    emit seeked(playtime);
}

// The entries of the source take the place of the frames they cover from the
// position on; what follows stays where it is.
void MultitrackModel::overwriteFromPlaylist(Mlt::Playlist& source, int trackIndex, int position)
{
    const std::unique_ptr<Mlt::Playlist> playlist = trackPlaylist(trackIndex);
    if (!playlist || !source.is_valid() || source.count() <= 0)
        return;
    position = qMax(0, position);
    int length = 0;
    for (int i = 0; i < source.count(); ++i)
        length += source.clip_length(i);
    if (length <= 0 || spanMeetsTransition(*playlist, position, length))
        return;

    removeBlankPlaceholder(*playlist, trackIndex);
    int e = -1;
    const int playtime = playlist->get_playtime();
    if (position < playtime) {
        e = clearSpan(*playlist, trackIndex, position, length);
    } else {
        e = playlist->count();
        if (position > playtime && !isMainVideoTrack(trackIndex)) {
            beginInsertRows(index(trackIndex, 0), e, e);
            playlist->blank(position - playtime - 1);
            endInsertRows();
            ++e;
        }
    }
    if (e < 0) {
        consolidateBlanks(*playlist, trackIndex);
        return;
    }

    const int n = source.count();
    beginInsertRows(index(trackIndex, 0), e, e + n - 1);
    for (int i = 0; i < n; ++i) {
        QScopedPointer<Mlt::ClipInfo> info(source.clip_info(i));
        if (!info || !info->producer || source.is_blank(i))
            playlist->insert_blank(e + i, qMax(info ? info->frame_count : 1, 1) - 1);
        else
            playlist->insert(*info->producer, e + i, info->frame_in, info->frame_out);
    }
    endInsertRows();
    for (int i = e; i < e + n; ++i)
        startLevelsOfEntry(*playlist, trackIndex, i);
    consolidateBlanks(*playlist, trackIndex);
    emit modified();
    emit seeked(position);
}

int MultitrackModel::attachTextToProducer(Mlt::Producer& target, Mlt::Producer& textClip)
{
    if (!target.is_valid() || !isTextTemplate(textClip))
        return -1;
    for (int i = 0; i < textClip.filter_count(); ++i) {
        QScopedPointer<Mlt::Filter> filter(textClip.filter(i));
        if (!filter || !filter->is_valid()
            || text(*filter, "mlt_service") != QLatin1String("dynamictext"))
            continue;
        // A copy: the same template may go onto another clip, and the text
        // of each clip is edited on its own.
        Mlt::Filter copy(controller().profile(), "dynamictext");
        if (!copy.is_valid())
            continue;
        for (int p = 0; p < filter->count(); ++p) {
            const char* name = filter->get_name(p);
            const char* value = filter->get(p);
            // Run-time state stays with the original.
            if (name && value && name[0] != '_')
                copy.set(name, value);
        }
        target.attach(copy);
    }
    return 0;
}

void MultitrackModel::AttachedfilterChanged(int trackIndex, int clipIndex)
{
    // A fade attached or removed in the filters changes the fade the clip
    // draws.
    emitClipDataChanged(trackIndex, clipIndex,
                        QVector<int>() << HasFilterRole << NameRole << FadeInRole << FadeOutRole);
}

namespace {

// One entry of a track, as the checks of the moves look at it.
struct EntrySpan
{
    int length;
    bool blank;
    bool transition;
};

// The entry that holds the frame, as MLT finds it: 0 for a frame before
// the track, the entry count for one at or past its end.
int spanIndexAt(const QVector<EntrySpan>& spans, int frame)
{
    int end = 0;
    for (int i = 0; i < spans.size(); ++i) {
        end += spans.at(i).length;
        if (frame < end)
            return i;
    }
    return spans.size();
}

int spanStart(const QVector<EntrySpan>& spans, int index)
{
    int start = 0;
    for (int i = 0; i < index && i < spans.size(); ++i)
        start += spans.at(i).length;
    return start;
}

// The entries of a track as the placing sees them: an accessor with
// playtime(), indexAt(frame), start(i), length(i), blank(i) and
// transition(i), the last false for an index that is no entry.
struct SpanEntries
{
    const QVector<EntrySpan>& spans;

    int playtime() const { return spanStart(spans, spans.size()); }
    int indexAt(int frame) const { return spanIndexAt(spans, frame); }
    int start(int i) const { return spanStart(spans, i); }
    int length(int i) const { return spans.at(i).length; }
    bool blank(int i) const { return spans.at(i).blank; }
    bool transition(int i) const { return i >= 0 && i < spans.size() && spans.at(i).transition; }
};

struct PlaylistEntries
{
    const MultitrackModel& model;
    Mlt::Playlist& playlist;

    int playtime() const { return playlist.get_playtime(); }
    int indexAt(int frame) const { return playlist.get_clip_index_at(frame); }
    int start(int i) const { return playlist.clip_start(i); }
    int length(int i) const { return playlist.clip_length(i); }
    bool blank(int i) const { return playlist.is_blank(i); }
    bool transition(int i) const { return model.isTransition(playlist, i); }
};

// Whether the placing puts a clip of n frames at the position (not before
// frame 0) of the track. Besides the placing's own refusals, a span that
// would cut into a transition, or into the edge of a clip that lends a
// transition its frames, is refused.
template <typename Entries>
bool overwritePlaces(const Entries& track, int position, int n, bool acrossBlank)
{
    const int playtime = track.playtime();
    // At or after the last frame the clip is appended.
    if (position >= playtime - 1)
        return true;
    // A span running past the end reaches over every entry up to the end.
    const int first = track.indexAt(position);
    if (track.indexAt(qMin(position + n, playtime) - 1) != first)
        return acrossBlank && track.blank(first);
    if (track.transition(first))
        return false;
    const int start = track.start(first);
    const int length = track.length(first);
    const bool transitionAfter = track.transition(first + 1);
    if (start < position) {
        // The entry is split at the position; the part from there on is
        // overwritten from its front, or wholly.
        return !(transitionAfter && n >= start + length - position);
    }
    return !track.transition(first - 1) && !(transitionAfter && n >= length);
}

// What consolidating the blanks of a track that keeps its gaps makes of
// the entries.
void consolidateSpans(QVector<EntrySpan>& spans)
{
    for (int i = 1; i < spans.size(); ++i) {
        if (spans.at(i - 1).blank && spans.at(i).blank) {
            spans[i - 1].length += spans.at(i).length;
            spans.remove(i);
            --i;
        }
    }
    if (!spans.isEmpty() && spans.constLast().blank
        && !(spans.size() == 1 && spans.constFirst().length == 1))
        spans.removeLast();
    if (spans.isEmpty())
        spans.append({1, true, false});
}

} // namespace

int MultitrackModel::overwriteInsertClip(int trackIndex, Mlt::Producer& clip, int position,
                                         bool seek)
{
    return overwriteInsert(trackIndex, clip, position, seek, true);
}

int MultitrackModel::overwriteClip(int trackIndex, Mlt::Producer& clip, int position, bool seek)
{
    return overwriteInsert(trackIndex, clip, position, seek, false);
}

int MultitrackModel::overwriteInsert(int trackIndex, Mlt::Producer& clip, int position, bool seek,
                                     bool intoGap)
{
    if (!canPlaceOnRow(trackIndex) || !checkClip(clip))
        return -1;
    // The frames before the timeline's start are dropped from the clip.
    int in = clip.get_in();
    const int out = clip.get_out();
    if (position < 0) {
        in -= position;
        position = 0;
    }
    if (in > out)
        return -1;
    createIfNeeded();
    const std::unique_ptr<Mlt::Playlist> playlist = trackPlaylist(trackIndex);
    if (!playlist)
        return -1;
    const int n = out - in + 1;
    const int playtime = playlist->get_playtime();
    // The clips beside a transition play its frames: their edges next to
    // it are overwritten by nothing, as the moves decide before they start.
    if (!overwritePlaces(PlaylistEntries {*this, *playlist}, position, n, intoGap))
        return -1;

    int l = -1;
    if (position < playtime - 1) {
        // A span that runs past the end of the track reaches over every
        // entry up to the end: those must not be pushed later either.
        const int first = playlist->get_clip_index_at(position);
        const int last = playlist->get_clip_index_at(qMin(position + n, playtime) - 1);
        if (first != last) {
            // Only a gap takes a clip longer than itself, cut down to it.
            if (!intoGap || !playlist->is_blank(first))
                return -1;
            l = first;
            if (playlist->clip_start(l) < position) {
                if (!splitEntry(trackIndex, l, position))
                    return -1;
                ++l;
            }
            const int gap = playlist->clip_length(l);
            removeEntry(*playlist, trackIndex, l);
            // The clip keeps its own first frames; the filter panels show
            // the same range.
            Mlt::Producer& media = clip.parent();
            media.set(kFilterInProperty, in);
            media.set(kFilterOutProperty, in + gap - 1);
            placeClip(*playlist, trackIndex, l, clip, in, in + gap - 1);
        } else {
            // Nothing is placed into a transition.
            if (isTransition(*playlist, first))
                return -1;
            l = first;
            if (playlist->clip_start(l) < position) {
                if (!splitEntry(trackIndex, l, position))
                    return -1;
                ++l;
            }
            const int length = playlist->clip_length(l);
            if (n < length) {
                if (playlist->is_blank(l)) {
                    playlist->resize_clip(l, 0, length - n - 1);
                } else {
                    QScopedPointer<Mlt::ClipInfo> info(playlist->clip_info(l));
                    playlist->resize_clip(l, info->frame_in + n, info->frame_out);
                }
                emitClipDataChanged(trackIndex, l, QVector<int>() << InRole << DurationRole);
            } else {
                removeEntry(*playlist, trackIndex, l);
            }
            placeClip(*playlist, trackIndex, l, clip, in, out);
        }
    } else {
        l = appendAfterEnd(*playlist, trackIndex, clip, in, out, position);
    }

    startLevelsOfEntry(*playlist, trackIndex, l);
    emit modified();
    if (seek)
        emit seeked(playlist->clip_start(l));
    return l;
}

QString MultitrackModel::overwrite(int trackIndex, Mlt::Producer& clip, int position, bool seek)
{
    if (!checkClip(clip))
        return QString();
    Mlt::Playlist touched(controller().profile());
    if (!canPlaceOnRow(trackIndex))
        return controller().XML(&touched);
    // The frames before the timeline's start are dropped from the clip;
    // nothing is left of a clip that ends there.
    int in = clip.get_in();
    const int out = clip.get_out();
    if (position < 0) {
        in -= position;
        position = 0;
    }
    if (in > out)
        return QString();
    createIfNeeded();
    const std::unique_ptr<Mlt::Playlist> playlist = trackPlaylist(trackIndex);
    if (!playlist)
        return controller().XML(&touched);
    const int n = out - in + 1;
    if (spanMeetsTransition(*playlist, position, n))
        return QString();

    removeBlankPlaceholder(*playlist, trackIndex);
    int e = playlist->get_clip_index_at(position);
    if (position < playlist->get_playtime() - 1) {
        // What the overwrite touches, from the entry before the span when
        // the span begins with an entry.
        const int count = playlist->count();
        const int from = qMax(0, playlist->clip_start(e) == position ? e - 1 : e);
        const int to = qMin(playlist->get_clip_index_at(position + n), count - 1);
        for (int i = from; i <= to; ++i) {
            QScopedPointer<Mlt::ClipInfo> info(playlist->clip_info(i));
            if (!info)
                continue;
            if (playlist->is_blank(i) || !info->producer)
                touched.blank(info->frame_count - 1);
            else
                touched.append(*info->producer, info->frame_in, info->frame_out);
        }
        e = clearSpan(*playlist, trackIndex, position, n);
        if (e < 0)
            return QString();
        placeClip(*playlist, trackIndex, e, clip, in, out);
    } else {
        e = appendAfterEnd(*playlist, trackIndex, clip, in, out, position);
    }

    setSelection(trackIndex, getClipOfPosition(trackIndex, position));
    startLevelsOfEntry(*playlist, trackIndex, e);
    emit modified();
    if (seek)
        emit seeked(playlist->clip_start(e));
    return controller().XML(&touched);
}

void MultitrackModel::fadeIn(int trackIndex, int clipIndex, int duration)
{
    setFade(trackIndex, clipIndex, duration, true);
}

void MultitrackModel::fadeOut(int trackIndex, int clipIndex, int duration)
{
    setFade(trackIndex, clipIndex, duration, false);
}

void MultitrackModel::setFade(int trackIndex, int clipIndex, int duration, bool isFadeIn)
{
    const std::unique_ptr<Mlt::Playlist> playlist = trackPlaylist(trackIndex);
    // A blank's producer is shared by every blank of the playlist, and a
    // transition is no clip: neither fades.
    if (!playlist || !isClipEntry(*playlist, clipIndex))
        return;
    QScopedPointer<Mlt::ClipInfo> info(playlist->clip_info(clipIndex));
    if (!info || !info->producer || !info->producer->is_valid())
        return;
    Mlt::Producer& producer = *info->producer;
    const FadeTags& tags = isFadeIn ? kFadeInTags : kFadeOutTags;
    const int d = qMax(0, qMin(duration, info->frame_count));
    const int in = isFadeIn ? info->frame_in : info->frame_out - d + 1;
    const int out = isFadeIn ? info->frame_in + d - 1 : info->frame_out;
    // MLT applies a filter whose out point is 0 from its in point to the
    // end of the clip: a fade of no frames, or of one frame at the media's
    // first, would fade the whole clip. Such a fade is off instead.
    const int disable = d == 0 || out <= 0 ? 1 : 0;
    Mlt::Profile& profile = controller().profile();

    // The tagged filter, made and attached when the clip has none; the
    // caller owns the result.
    auto fadeFilter = [&](const char* tag, const char* service, auto&& initialise) {
        auto* filter = getFilter(QString::fromLatin1(tag), &producer);
        if (!filter) {
            filter = new Mlt::Filter(profile, service);
            if (!filter->is_valid()) {
                LOG_WARNING() << "cannot make the fade filter" << service;
                delete filter;
                return static_cast<Mlt::Filter*>(nullptr);
            }
            filter->set(kFilterProperty, tag);
            initialise(*filter);
            producer.attach(*filter);
        }
        filter->set_in_and_out(in, out);
        filter->set("disable", disable);
        return filter;
    };

    if (m_trackList.at(trackIndex).type == TrackTypeVideo) {
        const bool gpu = TamselSettings::singleton().playerGPU();
        const QByteArray keyframes = QString::fromLatin1(gpu ? tags.opacities : tags.levels)
                                         .arg(d - 1)
                                         .toLatin1();
        QScopedPointer<Mlt::Filter> video(
            fadeFilter(gpu ? tags.movit : tags.brightness, gpu ? "movit.opacity" : "brightness",
                       [](Mlt::Filter& filter) { filter.set("alpha", 1); }));
        if (video)
            video->set(gpu ? "opacity" : "level", keyframes.constData());
    }
    QScopedPointer<Mlt::Filter> volume(fadeFilter(tags.volume, "volume", [&](Mlt::Filter& filter) {
        filter.set("gain", tags.gain);
        filter.set("end", tags.end);
    }));

    emitClipDataChanged(trackIndex, clipIndex,
                        QVector<int>() << (isFadeIn ? FadeInRole : FadeOutRole) << HasFilterRole);
    emit modified();
}

Mlt::Producer* MultitrackModel::producer(Mlt::Producer* producer, Mlt::Profile& profile,
                                         double speed)
{
    if (!producer || !producer->is_valid())
        return nullptr;
    const QString path = text(*producer, isTimewarp(*producer) ? "warp_resource" : "resource");
    if (speed == 1.0)
        return new Mlt::Producer(profile, path.toUtf8().constData());
    // In the C locale whatever the user's: MLT reads the speed up to a
    // decimal comma and would play "0,5" at speed 1, here and wherever the
    // saved project is opened.
    const QString resource =
        QStringLiteral("timewarp:%1:%2")
            .arg(QString::number(speed, 'g', QLocale::FloatingPointShortest), path);
    auto* result = new Mlt::Producer(profile, resource.toUtf8().constData());
    result->set(kSpeedProducerProperty, "avformat");
    return result;
}

void MultitrackModel::setClipSpeed(int trackIndex, int clipIndex, double speed)
{
    const std::unique_ptr<Mlt::Playlist> playlist = trackPlaylist(trackIndex);
    if (!playlist || !isClipEntry(*playlist, clipIndex))
        return;
    QScopedPointer<Mlt::ClipInfo> info(playlist->clip_info(clipIndex));
    if (!info || !info->producer || !info->producer->is_valid())
        return;
    Mlt::Producer& old = *info->producer;
    const double current = isTimewarp(old) ? std::fabs(old.get_double("warp_speed")) : 1.0;
    if (std::fabs(current - speed) < kSpeedEpsilon)
        return;
    if (!std::isfinite(speed) || std::fabs(speed) < kMinimumSpeed
        || std::fabs(speed) > kMaximumSpeed) {
        LOG_WARNING() << "clip speed" << speed << "is outside" << kMinimumSpeed << "to"
                      << kMaximumSpeed;
        return;
    }

    QScopedPointer<Mlt::Producer> changed(producer(&old, controller().profile(), speed));
    if (!changed)
        return;
    if (changed->is_valid()) {
        changed->pass_list(old, kSpeedPassedProperties);
        Mlt::Controller::copyFilters(old, *changed);
    }
    if (m_host)
        m_host->clipProducerChanged(changed.data());
    emit producerChanged(changed.data());
}

// Trimming and moving clips

namespace {

// Web-page filters with a range of their own are timed against the clip:
// they keep their length and follow the trimmed edge.
void followTrimWithRangedFilters(Mlt::Producer& media, int frame, bool atIn)
{
    for (int i = 0; i < media.filter_count(); ++i) {
        QScopedPointer<Mlt::Filter> filter(media.filter(i));
        if (!filter || !filter->is_valid()
            || !text(*filter, "mlt_service").contains(QLatin1String("webvfx")))
            continue;
        const int length = filter->get_length();
        if (length <= 0)
            continue;
        if (atIn)
            filter->set_in_and_out(frame, frame + length - 1);
        else
            filter->set_in_and_out(qMax(0, frame - length + 1), frame);
    }
}

// The index of the entry that plays the given cut, -1 for none. Moves
// find their clip again with it after blanks around it came and went.
int indexOfCut(Mlt::Playlist& playlist, mlt_producer cut)
{
    for (int i = 0; i < playlist.count(); ++i) {
        QScopedPointer<Mlt::Producer> clip(playlist.get_clip(i));
        if (clip && clip->get_producer() == cut)
            return i;
    }
    return -1;
}

} // namespace

bool MultitrackModel::trimClipInValid(int trackIndex, int clipIndex, int delta, bool ripple) const
{
    const std::unique_ptr<Mlt::Playlist> playlist = trackPlaylist(trackIndex);
    if (!playlist || !isClipEntry(*playlist, clipIndex))
        return false;
    QScopedPointer<Mlt::ClipInfo> info(playlist->clip_info(clipIndex));
    if (!info)
        return false;
    const int in = info->frame_in + delta;
    if (in < 0 || in > info->frame_out)
        return false;
    // Nothing lies before the first entry of a track to extend over.
    if (clipIndex == 0)
        return delta >= 0;
    // The transition before the clip plays the frames before its in point:
    // moving that point in either direction would tear them apart.
    if (isTransition(*playlist, clipIndex - 1))
        return false;
    // Without ripple the clip can grow back only into a gap; it takes what
    // the gap has.
    if (delta < 0 && !ripple)
        return playlist->is_blank(clipIndex - 1);
    return true;
}

bool MultitrackModel::trimClipOutValid(int trackIndex, int clipIndex, int delta, bool ripple) const
{
    const std::unique_ptr<Mlt::Playlist> playlist = trackPlaylist(trackIndex);
    if (!playlist || !isClipEntry(*playlist, clipIndex))
        return false;
    QScopedPointer<Mlt::ClipInfo> info(playlist->clip_info(clipIndex));
    if (!info)
        return false;
    const int out = info->frame_out - delta;
    if (out < info->frame_in || out >= info->producer->get_length())
        return false;
    const int next = clipIndex + 1;
    if (next >= playlist->count())
        return true;
    if (isTransition(*playlist, next))
        return false;
    if (delta < 0 && !ripple)
        return playlist->is_blank(next);
    return true;
}

int MultitrackModel::trimClipIn(int trackIndex, int clipIndex, int delta, bool ripple)
{
    const std::unique_ptr<Mlt::Playlist> playlist = trackPlaylist(trackIndex);
    if (!playlist || !isClipEntry(*playlist, clipIndex)
        || isTransition(*playlist, clipIndex - 1))
        return clipIndex;
    const bool rippleOthers = ripple && rippleAllTracks();
    if (rippleAllTracks() && playlist->get_int(kTrackLockProperty))
        return clipIndex;
    QScopedPointer<Mlt::ClipInfo> info(playlist->clip_info(clipIndex));
    if (!info)
        return clipIndex;
    const int start = info->start;
    const int in = info->frame_in;
    const int out = info->frame_out;
    // The in point stops at the first frame of the media.
    const int v = in + delta < 0 ? -in : delta;
    if (in + v > out)
        return clipIndex;
    const QList<int> otherTracks = rippleOthers ? otherUnlockedTracks(trackIndex) : QList<int>();

    playlist->resize_clip(clipIndex, in + v, out);
    info->producer->set(kFilterInProperty, in + v);
    info->producer->set(kFilterOutProperty, out);
    followTrimWithRangedFilters(*info->producer, in + v, true);
    emitClipDataChanged(trackIndex, clipIndex, QVector<int>() << DurationRole << InRole);

    int result = clipIndex;
    if (!ripple) {
        // The clip's end stays where it was: the gap before it takes up
        // the change.
        const QModelIndex parent = index(trackIndex, 0);
        const int before = clipIndex - 1;
        if (before >= 0 && playlist->is_blank(before)) {
            const int length = playlist->clip_length(before) + v;
            if (length <= 0) {
                beginRemoveRows(parent, before, before);
                playlist->remove(before);
                endRemoveRows();
                --result;
            } else {
                playlist->resize_clip(before, 0, length - 1);
                emitClipDataChanged(trackIndex, before, QVector<int>() << DurationRole);
            }
        } else if (v > 0) {
            beginInsertRows(parent, clipIndex, clipIndex);
            playlist->insert_blank(clipIndex, v - 1);
            endInsertRows();
            ++result;
        }
    }
    for (int row : otherTracks)
        removeRegion(row, start + delta - v, v);
    emit modified();
    return result;
}

int MultitrackModel::trimClipOut(int trackIndex, int clipIndex, int delta, bool ripple)
{
    const std::unique_ptr<Mlt::Playlist> playlist = trackPlaylist(trackIndex);
    if (!playlist || !isClipEntry(*playlist, clipIndex)
        || isTransition(*playlist, clipIndex + 1))
        return clipIndex;
    const bool rippleOthers = ripple && rippleAllTracks();
    if (rippleAllTracks() && playlist->get_int(kTrackLockProperty))
        return clipIndex;
    QScopedPointer<Mlt::ClipInfo> info(playlist->clip_info(clipIndex));
    if (!info)
        return clipIndex;
    const int start = info->start;
    const int in = info->frame_in;
    const int out = info->frame_out;
    const int count = info->frame_count;
    const int mediaLength = info->producer->get_length();
    // The out point stops at the last frame of the media.
    const int v = out - delta >= mediaLength ? out + 1 - mediaLength : delta;
    if (out - v < in)
        return clipIndex;
    const QList<int> otherTracks = rippleOthers ? otherUnlockedTracks(trackIndex) : QList<int>();

    const int next = clipIndex + 1;
    if (!ripple && next < playlist->count()) {
        // What follows stays where it is: the gap after the clip takes up
        // the change. After the last entry no gap is made.
        const QModelIndex parent = index(trackIndex, 0);
        if (playlist->is_blank(next)) {
            const int length = playlist->clip_length(next) + v;
            if (length <= 0) {
                beginRemoveRows(parent, next, next);
                playlist->remove(next);
                endRemoveRows();
            } else {
                playlist->resize_clip(next, 0, length - 1);
                emitClipDataChanged(trackIndex, next, QVector<int>() << DurationRole);
            }
        } else if (v > 0) {
            beginInsertRows(parent, next, next);
            playlist->insert_blank(next, v - 1);
            endInsertRows();
        }
    }
    playlist->resize_clip(clipIndex, in, out - v);
    info->producer->set(kFilterInProperty, in);
    info->producer->set(kFilterOutProperty, out - v);
    followTrimWithRangedFilters(*info->producer, out - v, false);
    emitClipDataChanged(trackIndex, clipIndex, QVector<int>() << DurationRole << OutRole);

    for (int row : otherTracks)
        removeRegion(row, start + count - delta, v);
    emit modified();
    return clipIndex;
}

void MultitrackModel::notifyClipIn(int trackIndex, int clipIndex)
{
    // The end of a drag comes from the view, outside any command: the
    // tracks change under the render threads' feet otherwise.
    Mlt::EngineCriticalSection::Hold hold;
    if (trackIndex >= 0 && clipIndex >= 0 && isValidTrackRow(trackIndex))
        controller().refreshConsumer(false);
    m_isMakingTransition = false;
    consolidateBlanksAllTracks();
    // The gap a trim left on the main video track is gone now, and with it
    // frames of the timeline: the background must not play on past them.
    adjustBackgroundDuration();
    // What follows a closed gap starts elsewhere now.
    announceStarts();
}

void MultitrackModel::notifyClipOut(int trackIndex, int clipIndex)
{
    notifyClipIn(trackIndex, clipIndex);
}

bool MultitrackModel::isMovableClip(int trackIndex, int clipIndex) const
{
    const std::unique_ptr<Mlt::Playlist> playlist = trackPlaylist(trackIndex);
    // A clip next to a transition lends it frames; moving it away would
    // leave the transition without its neighbour.
    return playlist && isClipEntry(*playlist, clipIndex)
        && !isTransition(*playlist, clipIndex - 1) && !isTransition(*playlist, clipIndex + 1);
}

// Whether overwriteClip (acrossBlank false) or overwriteInsertClip (true)
// will place the clip of fromTrack at the position of toTrack once the
// clip has left its place, so that a move can be refused before anything
// changes.
bool MultitrackModel::overwriteWouldPlace(int fromTrack, int toTrack, int clipIndex, int position,
                                          bool acrossBlank) const
{
    const std::unique_ptr<Mlt::Playlist> from = trackPlaylist(fromTrack);
    const std::unique_ptr<Mlt::Playlist> to = trackPlaylist(toTrack);
    if (!from || !to || clipIndex < 0 || clipIndex >= from->count())
        return false;
    int n = from->clip_length(clipIndex);
    // The frames before the timeline's start are dropped; nothing of the
    // clip may be all of them.
    if (position < 0) {
        n += position;
        position = 0;
    }
    if (n <= 0)
        return false;

    if (fromTrack != toTrack)
        return overwritePlaces(PlaylistEntries {*this, *to}, position, n, acrossBlank);
    // On its own track the clip's place becomes a gap that merges with the
    // gaps around it before the clip is placed again.
    QVector<EntrySpan> spans;
    spans.reserve(to->count());
    for (int i = 0; i < to->count(); ++i)
        spans.append({to->clip_length(i), to->is_blank(i), isTransition(*to, i)});
    spans[clipIndex] = {n, true, false};
    consolidateSpans(spans);
    return overwritePlaces(SpanEntries {spans}, position, n, acrossBlank);
}

void MultitrackModel::replaceEntryWithBlank(Mlt::Playlist& playlist, int trackIndex, int clipIndex)
{
    const int length = playlist.clip_length(clipIndex);
    const QModelIndex parent = index(trackIndex, 0);
    // Taken out and put back as a blank, so that the views count the rows
    // right between the two announcements.
    beginRemoveRows(parent, clipIndex, clipIndex);
    playlist.remove(clipIndex);
    endRemoveRows();
    beginInsertRows(parent, clipIndex, clipIndex);
    playlist.insert_blank(clipIndex, length - 1);
    endInsertRows();
}

// Undoes a lift of the clip that started at start: the clip goes back into
// the blank that took its place.
void MultitrackModel::putBackLiftedClip(Mlt::Playlist& playlist, int trackIndex,
                                        Mlt::Producer& clip, int in, int out, int start)
{
    const QModelIndex parent = index(trackIndex, 0);
    const int n = out - in + 1;
    int e = playlist.get_clip_index_at(start);
    if (e >= playlist.count()) {
        const int gap = start - playlist.get_playtime();
        if (gap > 0) {
            beginInsertRows(parent, e, e);
            playlist.blank(gap - 1);
            endInsertRows();
            ++e;
        }
    } else {
        if (playlist.clip_start(e) < start) {
            beginInsertRows(parent, e + 1, e + 1);
            playlist.split_at(start);
            endInsertRows();
            emitClipDataChanged(trackIndex, e, QVector<int>() << DurationRole);
            ++e;
        }
        const int length = playlist.clip_length(e);
        if (playlist.is_blank(e) && length > n) {
            playlist.resize_clip(e, 0, length - n - 1);
            emitClipDataChanged(trackIndex, e, QVector<int>() << DurationRole);
        } else if (playlist.is_blank(e)) {
            beginRemoveRows(parent, e, e);
            playlist.remove(e);
            endRemoveRows();
        }
    }
    beginInsertRows(parent, e, e);
    playlist.insert(clip, e, in, out);
    endInsertRows();
    consolidateBlanks(playlist, trackIndex);
}

void MultitrackModel::selectClipAtAfterMove(int trackIndex, int position)
{
    const std::unique_ptr<Mlt::Playlist> playlist = trackPlaylist(trackIndex);
    if (!playlist)
        return;
    // On the main video track a clip dropped past the end follows the last
    // clip, so past the end it is the last entry.
    setSelection(trackIndex,
                 qMin(playlist->get_clip_index_at(position), playlist->count() - 1));
}

bool MultitrackModel::moveClipValid(int fromTrack, int toTrack, int clipIndex, int position) const
{
    if (!isMovableClip(fromTrack, clipIndex))
        return false;
    const std::unique_ptr<Mlt::Playlist> to = trackPlaylist(toTrack);
    if (!to)
        return false;
    const int n = trackPlaylist(fromTrack)->clip_length(clipIndex);
    if (position + n <= 0)
        return false;
    // Onto a video track other than the main one a move is an
    // overwrite-insert, which decides for itself.
    if (toTrack != 1 && m_trackList.at(toTrack).type == TrackTypeVideo)
        return true;

    const int count = to->count();
    const int playtime = to->get_playtime();
    const int t = to->get_clip_index_at(position);
    // Past the end counts as gap.
    const auto isGap = [&to, count](int i) { return i >= count || to->is_blank(i); };
    if (fromTrack == toTrack) {
        if (clipIndex < count - 1 && position >= playtime)
            return true;
        if (t < clipIndex - 1 || t > clipIndex + 1)
            return t < count && to->is_blank(t) && to->clip_length(t) >= n;
        const int e = to->get_clip_index_at(position + n - 1);
        return (isGap(t) || t == clipIndex) && (isGap(e) || e == clipIndex);
    }
    if (position >= playtime || (count == 1 && to->is_blank(0)))
        return true;
    return t < count && to->is_blank(t) && to->get_clip_index_at(position + n - 1) == t;
}

bool MultitrackModel::moveClip(int fromTrack, int toTrack, int clipIndex, int position)
{
    LOG_DEBUG() << "moveClip" << clipIndex << "fromTrack" << fromTrack << "toTrack" << toTrack;
    if (!isMovableClip(fromTrack, clipIndex))
        return false;
    const std::unique_ptr<Mlt::Playlist> playlist = trackPlaylist(toTrack);
    if (!playlist)
        return false;
    if (toTrack != 1 && m_trackList.at(toTrack).type == TrackTypeVideo)
        return moveClipForNonMainVideoTrack(fromTrack, toTrack, clipIndex, position);

    // The placing of a clip on another track says modified() itself; the
    // move must say it once.
    int modifiedCount = 0;
    const QMetaObject::Connection counter =
        connect(this, &MultitrackModel::modified, this, [&modifiedCount]() { ++modifiedCount; });
    bool moved = false;
    if (fromTrack == toTrack) {
        const int count = playlist->count();
        const int playtime = playlist->get_playtime();
        const int n = playlist->clip_length(clipIndex);
        const int t = playlist->get_clip_index_at(position);
        const int e = playlist->get_clip_index_at(position + n - 1);
        const auto isGap = [&playlist, count](int i) {
            return i >= count || playlist->is_blank(i);
        };
        if (position + n <= 0) {
            // Nothing of the clip would be left on the timeline.
        } else if (clipIndex < count - 1 && position >= playtime) {
            moveClipToEnd(*playlist, toTrack, clipIndex, position);
            moved = true;
        } else if (t >= clipIndex - 1 && t <= clipIndex + 1 && (isGap(t) || t == clipIndex)
                   && (isGap(e) || e == clipIndex)) {
            QScopedPointer<Mlt::Producer> clip(playlist->get_clip(clipIndex));
            const mlt_producer cut = clip->get_producer();
            if (position < 0) {
                // The frames before the timeline's start are dropped.
                const int in = clip->get_in();
                playlist->resize_clip(clipIndex, in - position, clip->get_out());
                emitClipDataChanged(toTrack, clipIndex,
                                    QVector<int>() << DurationRole << InRole);
                if (clipIndex > 0) {
                    const QModelIndex parent = index(toTrack, 0);
                    beginMoveRows(parent, clipIndex, clipIndex, parent, 0);
                    playlist->move(clipIndex, 0);
                    endMoveRows();
                    consolidateBlanks(*playlist, toTrack);
                    clipIndex = 0;
                }
            }
            moveClipInBlank(*playlist, toTrack, clipIndex, position);
            if (toTrack == 1 && indexOfCut(*playlist, cut) == playlist->count() - 1)
                consolidateBlanks(*playlist, toTrack);
            moved = true;
        } else if (t < count && playlist->is_blank(t) && playlist->clip_length(t) >= n) {
            relocateClip(*playlist, toTrack, clipIndex, position);
            moved = true;
        }
    } else {
        moved = moveClipToTrack(fromTrack, toTrack, clipIndex, position);
    }
    disconnect(counter);

    // A refused move leaves every track as it was, unconsolidated blanks
    // included.
    if (moved) {
        consolidateBlanksAllTracks();
        selectClipAtAfterMove(toTrack, position);
        if (modifiedCount == 0)
            emit modified();
        else
            adjustBackgroundDuration();
        controller().refreshConsumer(false);
    }
    return moved;
}

bool MultitrackModel::moveClipForNonMainVideoTrack(int fromTrack, int toTrack, int clipIndex,
                                                   int position)
{
    LOG_DEBUG() << "moveClipForNonMainVideoTrack" << clipIndex << "fromTrack" << fromTrack
                << "toTrack" << toTrack;
    // Decided before the clip leaves its place, so that a refusal changes
    // nothing at all.
    if (!isMovableClip(fromTrack, clipIndex)
        || !overwriteWouldPlace(fromTrack, toTrack, clipIndex, position, true))
        return false;
    return placeLiftedClip(fromTrack, clipIndex, [&](Mlt::Producer& clip) {
        return overwriteInsertClip(toTrack, clip, position, false);
    });
}

bool MultitrackModel::moveClipToTrack(int fromTrack, int toTrack, int clipIndex, int position)
{
    if (fromTrack == toTrack || !isMovableClip(fromTrack, clipIndex)
        || !overwriteWouldPlace(fromTrack, toTrack, clipIndex, position, false))
        return false;
    const std::unique_ptr<Mlt::Playlist> to = trackPlaylist(toTrack);
    const bool placed = placeLiftedClip(fromTrack, clipIndex, [&](Mlt::Producer& clip) {
        return overwriteClip(toTrack, clip, position, true);
    });
    if (!placed)
        return false;
    consolidateBlanks(*to, toTrack);
    adjustBackgroundDuration();
    return true;
}

bool MultitrackModel::placeLiftedClip(int fromTrack, int clipIndex,
                                      const std::function<int(Mlt::Producer&)>& place)
{
    const std::unique_ptr<Mlt::Playlist> from = trackPlaylist(fromTrack);
    QScopedPointer<Mlt::ClipInfo> info(from->clip_info(clipIndex));
    if (!info)
        return false;
    Mlt::Producer clip(*info->cut);
    const int in = info->frame_in;
    const int out = info->frame_out;
    replaceEntryWithBlank(*from, fromTrack, clipIndex);
    consolidateBlanks(*from, fromTrack);
    if (place(clip) < 0) {
        putBackLiftedClip(*from, fromTrack, *info->producer, in, out, info->start);
        return false;
    }
    return true;
}

void MultitrackModel::moveClipToEnd(Mlt::Playlist& playlist, int trackIndex, int clipIndex,
                                    int position)
{
    const int count = playlist.count();
    // The last entry is at the end already.
    if (!isValidTrackRow(trackIndex) || clipIndex < 0 || clipIndex >= count - 1)
        return;
    const int n = playlist.clip_length(clipIndex);
    const int end = playlist.get_playtime();
    const bool mainTrack = isMainVideoTrack(trackIndex);
    const QModelIndex parent = index(trackIndex, 0);

    // A gap next to the clip takes its place, so that nothing else moves.
    if (clipIndex > 0 && playlist.is_blank(clipIndex - 1)) {
        playlist.resize_clip(clipIndex - 1, 0, playlist.clip_length(clipIndex - 1) + n - 1);
        emitClipDataChanged(trackIndex, clipIndex - 1, QVector<int>() << DurationRole);
    } else if (playlist.is_blank(clipIndex + 1)) {
        playlist.resize_clip(clipIndex + 1, 0, playlist.clip_length(clipIndex + 1) + n - 1);
        emitClipDataChanged(trackIndex, clipIndex + 1, QVector<int>() << DurationRole);
    } else if (!mainTrack) {
        beginInsertRows(parent, clipIndex, clipIndex);
        playlist.insert_blank(clipIndex, n - 1);
        endInsertRows();
        ++clipIndex;
    }
    if (!mainTrack && position > end) {
        const int last = playlist.count();
        beginInsertRows(parent, last, last);
        playlist.blank(position - end - 1);
        endInsertRows();
    }
    const int last = playlist.count();
    beginMoveRows(parent, clipIndex, clipIndex, parent, last);
    playlist.move(clipIndex, last - 1);
    endMoveRows();
    consolidateBlanks(playlist, trackIndex);
}

void MultitrackModel::relocateClip(Mlt::Playlist& playlist, int trackIndex, int clipIndex,
                                   int position)
{
    if (!isValidTrackRow(trackIndex) || clipIndex < 0 || clipIndex >= playlist.count())
        return;
    int t = playlist.get_clip_index_at(position);
    if (t >= playlist.count() || t == clipIndex || !playlist.is_blank(t))
        return;
    QScopedPointer<Mlt::ClipInfo> info(playlist.clip_info(clipIndex));
    if (!info)
        return;
    const int n = info->frame_count;
    const QModelIndex parent = index(trackIndex, 0);

    if (playlist.clip_start(t) < position) {
        beginInsertRows(parent, t + 1, t + 1);
        playlist.split_at(position);
        endInsertRows();
        emitClipDataChanged(trackIndex, t, QVector<int>() << DurationRole);
        if (clipIndex >= t)
            ++clipIndex;
        ++t;
    }
    const int gap = playlist.clip_length(t);
    if (n < gap) {
        playlist.resize_clip(t, 0, gap - n - 1);
        emitClipDataChanged(trackIndex, t, QVector<int>() << DurationRole);
    } else {
        beginRemoveRows(parent, t, t);
        playlist.remove(t);
        endRemoveRows();
        if (clipIndex > t)
            --clipIndex;
    }
    beginInsertRows(parent, t, t);
    playlist.insert(*info->producer, t, info->frame_in, info->frame_out);
    endInsertRows();
    startAudioLevels(*info->producer, trackIndex, t);
    replaceEntryWithBlank(playlist, trackIndex, clipIndex >= t ? clipIndex + 1 : clipIndex);
    consolidateBlanks(playlist, trackIndex);
}

void MultitrackModel::moveClipInBlank(Mlt::Playlist& playlist, int trackIndex, int clipIndex,
                                      int position)
{
    if (!isValidTrackRow(trackIndex) || clipIndex < 0 || clipIndex >= playlist.count())
        return;
    QScopedPointer<Mlt::Producer> clip(playlist.get_clip(clipIndex));
    const mlt_producer cut = clip->get_producer();
    const int d = position - playlist.clip_start(clipIndex);
    const QModelIndex parent = index(trackIndex, 0);

    const int before = clipIndex - 1;
    if (before >= 0 && playlist.is_blank(before)) {
        const int length = playlist.clip_length(before) + d;
        if (length <= 0) {
            beginRemoveRows(parent, before, before);
            playlist.remove(before);
            endRemoveRows();
            consolidateBlanks(playlist, trackIndex);
            clipIndex = indexOfCut(playlist, cut);
            if (clipIndex < 0)
                return;
        } else {
            playlist.resize_clip(before, 0, length - 1);
            emitClipDataChanged(trackIndex, before, QVector<int>() << DurationRole);
        }
    } else if (d > 0) {
        beginInsertRows(parent, clipIndex, clipIndex);
        playlist.insert_blank(clipIndex, d - 1);
        endInsertRows();
        ++clipIndex;
    }

    const int after = clipIndex + 1;
    if (after < playlist.count() && playlist.is_blank(after)) {
        const int length = playlist.clip_length(after);
        if (d < length) {
            playlist.resize_clip(after, 0, length - d - 1);
            emitClipDataChanged(trackIndex, after, QVector<int>() << DurationRole);
        } else {
            beginRemoveRows(parent, after, after);
            playlist.remove(after);
            endRemoveRows();
            consolidateBlanks(playlist, trackIndex);
        }
    } else if (d < 0 && after < playlist.count()) {
        beginInsertRows(parent, after, after);
        playlist.insert_blank(after, -d - 1);
        endInsertRows();
    }
}

// The entry index at which a move in insert mode puts the clip, or -1 when
// the drop is refused.
int MultitrackModel::insertionIndexForMove(int fromTrack, int toTrack, int clipIndex,
                                           int position) const
{
    if (!isMovableClip(fromTrack, clipIndex))
        return -1;
    const std::unique_ptr<Mlt::Playlist> to = trackPlaylist(toTrack);
    if (!to)
        return -1;
    const bool sameTrack = fromTrack == toTrack;
    const int count = to->count();
    // An empty track takes the clip at its start, in place of its
    // placeholder.
    if (!sameTrack && count == 1 && to->is_blank(0))
        return 0;
    const int t = to->get_clip_index_at(position);
    if (sameTrack && t == clipIndex)
        return -1;
    int insertion = count;
    if (t < count) {
        // Never between a transition and the clips it joins.
        if (isTransition(*to, t))
            return -1;
        const int start = to->clip_start(t);
        const int length = to->clip_length(t);
        if (qAbs(position - start) < qAbs(start + length - position)) {
            if (isTransition(*to, t - 1))
                return -1;
            insertion = t;
        } else {
            if (isTransition(*to, t + 1))
                return -1;
            insertion = t + 1;
        }
    }
    // Right before or after itself the clip would stay where it is.
    if (sameTrack && (insertion == clipIndex || insertion == clipIndex + 1))
        return -1;
    return insertion;
}

int MultitrackModel::moveInsertClipValid(int fromTrack, int toTrack, int clipIndex,
                                         int position) const
{
    const int insertion = insertionIndexForMove(fromTrack, toTrack, clipIndex, position);
    if (insertion < 0)
        return -1;
    const std::unique_ptr<Mlt::Playlist> to = trackPlaylist(toTrack);
    if (fromTrack != toTrack && to->count() == 1 && to->is_blank(0))
        return 0;
    const int frame = to->clip_start(insertion);
    return fromTrack == toTrack && insertion > clipIndex ? frame - 1 : frame;
}

int MultitrackModel::moveInsertClip(int fromTrack, int toTrack, int clipIndex, int position)
{
    const int insertion = insertionIndexForMove(fromTrack, toTrack, clipIndex, position);
    if (insertion < 0)
        return -1;
    const std::unique_ptr<Mlt::Playlist> from = trackPlaylist(fromTrack);
    const std::unique_ptr<Mlt::Playlist> to = trackPlaylist(toTrack);
    QScopedPointer<Mlt::ClipInfo> info(from->clip_info(clipIndex));
    if (!info)
        return -1;
    if (fromTrack != toTrack)
        removeBlankPlaceholder(*to, toTrack);

    beginInsertRows(index(toTrack, 0), insertion, insertion);
    to->insert(*info->producer, insertion, info->frame_in, info->frame_out);
    endInsertRows();
    QScopedPointer<Mlt::Producer> placed(to->get_clip(insertion));
    const mlt_producer cut = placed->get_producer();
    replaceEntryWithBlank(*from, fromTrack,
                          fromTrack == toTrack && insertion <= clipIndex ? clipIndex + 1
                                                                         : clipIndex);
    consolidateBlanksAllTracks();
    // The moved clip, wherever the consolidation left it.
    setSelection(toTrack, indexOfCut(*to, cut));
    emit modified();
    return 0;
}

// Transitions

namespace {

// The mark of a transition entry's tractor, saved with the project.
const char* const kTransitionKind = "lumaMix";

// The clip entry's in and out points and the length of its media.
struct ClipRange
{
    int in = 0;
    int out = -1;
    int mediaLength = 0;
};

ClipRange clipRange(Mlt::Playlist& playlist, int clipIndex)
{
    ClipRange range;
    QScopedPointer<Mlt::ClipInfo> info(playlist.clip_info(clipIndex));
    if (info && info->producer) {
        range.in = info->frame_in;
        range.out = info->frame_out;
        range.mediaLength = info->producer->get_length();
    }
    return range;
}

// The tracks A (0) and B (1) of a transition entry.
Mlt::Producer* transitionTrack(Mlt::Playlist& playlist, int clipIndex, int track)
{
    QScopedPointer<Mlt::Producer> entry(playlist.get_clip(clipIndex));
    if (!entry || !entry->is_valid())
        return nullptr;
    Mlt::Tractor tractor(entry->parent());
    return tractor.is_valid() ? tractor.track(track) : nullptr;
}

// Every transition planted inside a producer (a transition entry's
// tractor), in the order its chain of services meets them.
QList<QSharedPointer<Mlt::Transition>> transitionsInside(Mlt::Producer& producer)
{
    QList<QSharedPointer<Mlt::Transition>> transitions;
    QScopedPointer<Mlt::Service> service(producer.producer());
    while (service && service->is_valid()) {
        if (service->type() == mlt_service_transition_type)
            transitions << QSharedPointer<Mlt::Transition>(new Mlt::Transition(*service));
        service.reset(service->producer());
    }
    return transitions;
}

// The wipe first, then the audio mix, each over the whole entry: MLT's mix
// operations make the tractor with nothing planted in it.
void plantTransitions(Mlt::Playlist& playlist, int clipIndex)
{
    Mlt::Profile& profile = controller().profile();
    Mlt::Transition wipe(profile, TamselSettings::singleton().playerGPU() ? "movit.luma_mix" : "luma");
    Mlt::Transition audio(profile, "mix:-1");
    playlist.mix_add(clipIndex, &wipe);
    playlist.mix_add(clipIndex, &audio);
}

void markTransition(Mlt::Playlist& playlist, int clipIndex)
{
    QScopedPointer<Mlt::Producer> entry(playlist.get_clip(clipIndex));
    if (entry && entry->is_valid())
        entry->parent().set(kTransitionProperty, kTransitionKind);
}

// Gives a transition entry, its tractor and everything planted in it the
// length; its tracks must have that length already.
void setTransitionLength(Mlt::Playlist& playlist, int clipIndex, int length)
{
    QScopedPointer<Mlt::Producer> entry(playlist.get_clip(clipIndex));
    if (!entry || !entry->is_valid())
        return;
    Mlt::Tractor tractor(entry->parent());
    QScopedPointer<Mlt::Multitrack> multitrack(tractor.multitrack());
    if (multitrack)
        multitrack->set_in_and_out(0, length - 1);
    tractor.set_in_and_out(0, length - 1);
    entry->set("length", length);
    entry->set_in_and_out(0, length - 1);
    for (const QSharedPointer<Mlt::Transition>& transition : transitionsInside(entry->parent()))
        transition->set_in_and_out(0, length - 1);
}

// Lengthens the transition entry at clipIndex by delta frames (shortens it
// for a negative delta) at its start or at its end. Tracks A and B take the
// frames on that side first, so that the entry is never longer than them.
void resizeTransitionEntry(Mlt::Playlist& playlist, int clipIndex, int delta, bool atStart)
{
    const int length = playlist.clip_length(clipIndex) + delta;
    const int inDelta = atStart ? -delta : 0;
    const int outDelta = atStart ? 0 : delta;
    QScopedPointer<Mlt::Producer> a(transitionTrack(playlist, clipIndex, 0));
    QScopedPointer<Mlt::Producer> b(transitionTrack(playlist, clipIndex, 1));
    playlist.block();
    a->set_in_and_out(a->get_in() + inDelta, a->get_out() + outDelta);
    b->set_in_and_out(b->get_in() + inDelta, b->get_out() + outDelta);
    playlist.unblock();
    setTransitionLength(playlist, clipIndex, length);
}

} // namespace

bool MultitrackModel::isTransitionBetweenClips(Mlt::Playlist& playlist, int clipIndex) const
{
    return isTransition(playlist, clipIndex) && isClipEntry(playlist, clipIndex - 1)
        && isClipEntry(playlist, clipIndex + 1);
}

// Takes the transition entry out and gives its frames back to one of the
// clips around it; the other clip keeps its in and out points. The mix
// references are cleared first: with them MLT would hand the frames back to
// both clips.
void MultitrackModel::dropTransition(Mlt::Playlist& playlist, int trackIndex, int clipIndex,
                                     bool giveToLeft)
{
    const int length = playlist.clip_length(clipIndex);
    QScopedPointer<Mlt::Producer> entry(playlist.get_clip(clipIndex));
    QScopedPointer<Mlt::Producer> left(playlist.get_clip(clipIndex - 1));
    QScopedPointer<Mlt::Producer> right(playlist.get_clip(clipIndex + 1));
    for (const char* name : {"mlt_mix", "mix_in", "mix_out"})
        clearData(entry->parent(), name);
    clearData(*left, "mix_out");
    clearData(*right, "mix_in");
    beginRemoveRows(index(trackIndex, 0), clipIndex, clipIndex);
    playlist.remove(clipIndex);
    endRemoveRows();
    if (giveToLeft) {
        const ClipRange range = clipRange(playlist, clipIndex - 1);
        playlist.resize_clip(clipIndex - 1, range.in, range.out + length);
        emitClipDataChanged(trackIndex, clipIndex - 1, QVector<int>() << OutRole << DurationRole);
    } else {
        const ClipRange range = clipRange(playlist, clipIndex);
        playlist.resize_clip(clipIndex, range.in - length, range.out);
        emitClipDataChanged(trackIndex, clipIndex, QVector<int>() << InRole << DurationRole);
    }
}

bool MultitrackModel::addTransitionValid(int fromTrack, int toTrack, int clipIndex,
                                         int position) const
{
    if (fromTrack != toTrack)
        return false;
    const std::unique_ptr<Mlt::Playlist> playlist = trackPlaylist(fromTrack);
    // A clip next to a transition lends it frames and stays where it is.
    if (!playlist || playlist->count() < 2 || !isMovableClip(fromTrack, clipIndex))
        return false;
    const int n = playlist->clip_length(clipIndex);
    const int end = position + n;
    const int t = playlist->get_clip_index_at(position);
    if (t == clipIndex - 1) {
        // The clip's start lands inside the clip before it and its end
        // beyond that clip's end.
        if (!isClipEntry(*playlist, t))
            return false;
        const int start = playlist->clip_start(t);
        return start < position && end > start + playlist->clip_length(t);
    }
    if (t == clipIndex) {
        // Moved on by less than its length, into the clip after it but not
        // past that clip's end.
        const int next = clipIndex + 1;
        if (!isClipEntry(*playlist, next))
            return false;
        const int nextStart = playlist->clip_start(next);
        return nextStart > position && end > nextStart
            && nextStart + playlist->clip_length(next) > end;
    }
    return false;
}

int MultitrackModel::addTransition(int trackIndex, int clipIndex, int position)
{
    const std::unique_ptr<Mlt::Playlist> playlist = trackPlaylist(trackIndex);
    if (!playlist || !isMovableClip(trackIndex, clipIndex))
        return -1;
    const int count = playlist->count();
    const int n = playlist->clip_length(clipIndex);
    const int end = position + n;
    const int t = playlist->get_clip_index_at(position);
    if (t >= count || playlist->is_blank(t))
        return -1;

    int before = clipIndex - 1;
    if (before >= 0 && playlist->is_blank(before))
        --before;
    const int prevEnd =
        before >= 0 ? playlist->clip_start(before) + playlist->clip_length(before) : -1;
    int after = clipIndex + 1;
    if (after < count && playlist->is_blank(after))
        ++after;
    const int nextStart = after < count ? playlist->clip_start(after) : -1;

    int neighbour = -1;
    int length = 0;
    if ((t == clipIndex - 1 || (t == clipIndex - 2 && playlist->is_blank(clipIndex - 1)))
        && end > prevEnd) {
        neighbour = t;
        length = prevEnd - position;
    } else if (t == clipIndex && after < count && nextStart > position) {
        neighbour = after;
        length = end - nextStart;
    } else {
        return -1;
    }
    // The mix takes its frames from both clips; each keeps some.
    if (!isClipEntry(*playlist, neighbour) || length < 1 || length >= n
        || length >= playlist->clip_length(neighbour))
        return -1;

    QScopedPointer<Mlt::Producer> clip(playlist->get_clip(clipIndex));
    const mlt_producer cut = clip->get_producer();
    // The main video track keeps no gaps: there the clip stays in place and
    // the mix pulls it onto its neighbour.
    if (!isMainVideoTrack(trackIndex))
        moveClipInBlank(*playlist, trackIndex, clipIndex, position);
    const int at = indexOfCut(*playlist, cut);
    if (at < 0)
        return -1;
    const int k = neighbour < clipIndex ? at - 1 : at;

    beginInsertRows(index(trackIndex, 0), k + 1, k + 1);
    if (playlist->mix(k, length, nullptr) != 0)
        LOG_WARNING() << "cannot mix entries" << k << "and" << k + 1 << "of track" << trackIndex;
    markTransition(*playlist, k + 1);
    endInsertRows();
    plantTransitions(*playlist, k + 1);
    emitClipDataChanged(trackIndex, k, QVector<int>() << StartRole << OutRole << DurationRole);
    emitClipDataChanged(trackIndex, k + 2, QVector<int>() << StartRole << InRole << DurationRole);
    emit modified();
    emit seeked(playlist->clip_start(k + 1));
    return k + 1;
}

void MultitrackModel::removeTransition(int trackIndex, int clipIndex)
{
    const std::unique_ptr<Mlt::Playlist> playlist = trackPlaylist(trackIndex);
    if (!playlist || !isTransition(*playlist, clipIndex))
        return;
    const QModelIndex parent = index(trackIndex, 0);
    if (isTransitionBetweenClips(*playlist, clipIndex)) {
        // MLT hands the frames back to the clips the references name; after
        // a load or an undo they may not be set yet.
        addMixReferences(trackIndex, clipIndex);
        QScopedPointer<Mlt::Producer> left(playlist->get_clip(clipIndex - 1));
        QScopedPointer<Mlt::Producer> right(playlist->get_clip(clipIndex + 1));
        beginRemoveRows(parent, clipIndex, clipIndex);
        playlist->remove(clipIndex);
        endRemoveRows();
        // MLT leaves them pointing at the tractor it has just freed.
        clearData(*left, "mix_out");
        clearData(*right, "mix_in");
    } else {
        // Not joined to a clip on each side: without references MLT would
        // put the transition's tracks in its place as new entries.
        QScopedPointer<Mlt::Producer> entry(playlist->get_clip(clipIndex));
        for (const char* name : {"mlt_mix", "mix_in", "mix_out"})
            clearData(entry->parent(), name);
        clearMixReferences(trackIndex, clipIndex);
        beginRemoveRows(parent, clipIndex, clipIndex);
        playlist->remove(clipIndex);
        endRemoveRows();
    }
    emitClipDataChanged(trackIndex, clipIndex - 1, QVector<int>() << OutRole << DurationRole);
    emitClipDataChanged(trackIndex, clipIndex, QVector<int>() << InRole << DurationRole);
    emit modified();
    setSelection(trackIndex, -1);
}

void MultitrackModel::updateTransition(int trackIndex, int clipIndex)
{
    const std::unique_ptr<Mlt::Playlist> playlist = trackPlaylist(trackIndex);
    if (!playlist || !isClipEntry(*playlist, clipIndex))
        return;
    const bool hasBefore = isTransitionBetweenClips(*playlist, clipIndex - 1);
    const bool hasAfter = isTransitionBetweenClips(*playlist, clipIndex + 1);
    if (!hasBefore && !hasAfter)
        return;
    const int p = hasBefore ? playlist->clip_length(clipIndex - 1) : 0;
    const int q = hasAfter ? playlist->clip_length(clipIndex + 1) : 0;
    const int c = playlist->clip_length(clipIndex);

    // A transition that the clip cannot feed goes; its frames go back to the
    // clip on its far side, as the clip holds its own already. Both together
    // must leave the clip a frame, else the one after goes. What is left is
    // refitted by the call again, which also says modified() once.
    if (hasBefore && c <= p) {
        dropTransition(*playlist, trackIndex, clipIndex - 1, true);
        if (hasAfter && c <= q)
            dropTransition(*playlist, trackIndex, clipIndex, false);
        else if (hasAfter)
            return updateTransition(trackIndex, clipIndex - 1);
        emit modified();
        return;
    }
    if (hasAfter && (c <= q || c <= p + q)) {
        dropTransition(*playlist, trackIndex, clipIndex + 1, false);
        if (hasBefore)
            return updateTransition(trackIndex, clipIndex);
        emit modified();
        return;
    }

    QScopedPointer<Mlt::ClipInfo> info(playlist->clip_info(clipIndex));
    if (!info || !info->producer)
        return;
    Mlt::Producer& media = *info->producer;
    const int in = info->frame_in;
    const int out = info->frame_out;
    const int length = media.get_length();
    if (hasBefore) {
        QScopedPointer<Mlt::Producer> entry(playlist->get_clip(clipIndex - 1));
        Mlt::Tractor tractor(entry->parent());
        QScopedPointer<Mlt::Producer> cut(media.cut(in, in + p - 1));
        tractor.set_track(*cut, 1);
    }
    if (hasAfter) {
        QScopedPointer<Mlt::Producer> entry(playlist->get_clip(clipIndex + 1));
        Mlt::Tractor tractor(entry->parent());
        QScopedPointer<Mlt::Producer> cut(media.cut(out - q + 1, out));
        tractor.set_track(*cut, 0);
    }
    // The refitted transitions are new entries to the undo snapshot.
    if (hasBefore) {
        addMixReferences(trackIndex, clipIndex - 1);
        QScopedPointer<Mlt::Producer> entry(playlist->get_clip(clipIndex - 1));
        controller().setUuid(*entry, QUuid::createUuid());
    }
    if (hasAfter) {
        addMixReferences(trackIndex, clipIndex + 1);
        QScopedPointer<Mlt::Producer> entry(playlist->get_clip(clipIndex + 1));
        controller().setUuid(*entry, QUuid::createUuid());
    }
    playlist->resize_clip(clipIndex, qMin(in + p, length - 1), qMin(out - q, length - 1));
    emitClipDataChanged(trackIndex, clipIndex, QVector<int>() << DurationRole << OutRole);
    startAudioLevels(media, trackIndex, clipIndex);
    emit modified();
}

bool MultitrackModel::trimTransitionInValid(int trackIndex, int clipIndex, int delta) const
{
    return trimTransitionInValid(trackIndex, clipIndex, delta, false);
}

bool MultitrackModel::trimTransitionInValid(int trackIndex, int clipIndex, int delta,
                                            bool restoring) const
{
    const std::unique_ptr<Mlt::Playlist> playlist = trackPlaylist(trackIndex);
    if (!playlist || clipIndex < 0 || clipIndex + 2 >= playlist->count()
        || !isTransitionBetweenClips(*playlist, clipIndex + 1))
        return false;
    const int n = playlist->clip_length(clipIndex + 1) + delta;
    if (n <= 0)
        return false;
    // The clip before keeps at least two frames (one when an undo gives it
    // back the one it had); B starts inside the media of the clip after.
    const ClipRange left = clipRange(*playlist, clipIndex);
    const int leftOut = left.out - delta;
    if (leftOut < left.in + (restoring ? 0 : 1) || leftOut >= left.mediaLength)
        return false;
    const ClipRange right = clipRange(*playlist, clipIndex + 2);
    const int bIn = right.in - n;
    return bIn >= 0 && bIn <= right.out;
}

void MultitrackModel::trimTransitionIn(int trackIndex, int clipIndex, int delta, bool restoring)
{
    if (!trimTransitionInValid(trackIndex, clipIndex, delta, restoring)) {
        LOG_WARNING() << "transition in point not trimmed:" << trackIndex << clipIndex << delta;
        return;
    }
    const std::unique_ptr<Mlt::Playlist> playlist = trackPlaylist(trackIndex);
    const int mix = clipIndex + 1;
    resizeTransitionEntry(*playlist, mix, delta, true);
    const ClipRange left = clipRange(*playlist, clipIndex);
    playlist->resize_clip(clipIndex, left.in, left.out - delta);
    const QModelIndex parent = index(trackIndex, 0);
    emit dataChanged(index(clipIndex, 0, parent), index(mix, 0, parent),
                     QVector<int>() << OutRole << DurationRole);
    emit modified();
}

bool MultitrackModel::trimTransitionOutValid(int trackIndex, int clipIndex, int delta) const
{
    const std::unique_ptr<Mlt::Playlist> playlist = trackPlaylist(trackIndex);
    if (!playlist || clipIndex < 2 || clipIndex >= playlist->count()
        || !isTransitionBetweenClips(*playlist, clipIndex - 1))
        return false;
    const int length = playlist->clip_length(clipIndex - 1);
    if (length + delta <= 0)
        return false;
    // A ends inside the media of the clip before; the clip after keeps at
    // least one frame.
    const ClipRange left = clipRange(*playlist, clipIndex - 2);
    const int aOut = left.out + length + delta;
    if (aOut <= left.in || aOut >= left.mediaLength)
        return false;
    const ClipRange right = clipRange(*playlist, clipIndex);
    const int rightIn = right.in + delta;
    return rightIn >= 0 && rightIn <= right.out;
}

void MultitrackModel::trimTransitionOut(int trackIndex, int clipIndex, int delta)
{
    if (!trimTransitionOutValid(trackIndex, clipIndex, delta)) {
        LOG_WARNING() << "transition out point not trimmed:" << trackIndex << clipIndex << delta;
        return;
    }
    const std::unique_ptr<Mlt::Playlist> playlist = trackPlaylist(trackIndex);
    const int mix = clipIndex - 1;
    resizeTransitionEntry(*playlist, mix, delta, false);
    const ClipRange right = clipRange(*playlist, clipIndex);
    playlist->resize_clip(clipIndex, right.in + delta, right.out);
    emitClipDataChanged(trackIndex, mix, QVector<int>() << OutRole << DurationRole);
    emitClipDataChanged(trackIndex, clipIndex, QVector<int>() << InRole << DurationRole);
    emit modified();
}

bool MultitrackModel::addTransitionByTrimInValid(int trackIndex, int clipIndex, int delta) const
{
    const std::unique_ptr<Mlt::Playlist> playlist = trackPlaylist(trackIndex);
    if (!playlist || clipIndex <= 0 || !isClipEntry(*playlist, clipIndex))
        return false;
    // Later steps of the trim that made the transition before the clip
    // resize it, within the bounds of a transition trim.
    if (isTransition(*playlist, clipIndex - 1))
        return m_isMakingTransition && trimTransitionInValid(trackIndex, clipIndex - 2, -delta);
    // Only an extension back over a clip makes one: the clip's media must
    // have more frames before its in point than the transition takes, the
    // clip before keeps at least two frames of its own, and the clip is
    // longer than the transition. At either limit MLT's mix takes the clip
    // in whole and leaves a transition with nothing after it.
    if (delta >= 0 || !isClipEntry(*playlist, clipIndex - 1))
        return false;
    const ClipRange clip = clipRange(*playlist, clipIndex);
    return clip.in > -delta && playlist->clip_length(clipIndex - 1) + delta >= 2
        && playlist->clip_length(clipIndex) + delta >= 1;
}

void MultitrackModel::addTransitionByTrimIn(int trackIndex, int clipIndex, int delta)
{
    if (!addTransitionByTrimInValid(trackIndex, clipIndex, delta)) {
        LOG_WARNING() << "no transition made by trimming in:" << trackIndex << clipIndex << delta;
        return;
    }
    const std::unique_ptr<Mlt::Playlist> playlist = trackPlaylist(trackIndex);
    if (isTransition(*playlist, clipIndex - 1)) {
        trimTransitionIn(trackIndex, clipIndex - 2, -delta);
        return;
    }
    beginInsertRows(index(trackIndex, 0), clipIndex, clipIndex);
    if (playlist->mix_out(clipIndex - 1, -delta) != 0)
        LOG_WARNING() << "cannot mix entry" << clipIndex - 1 << "of track" << trackIndex;
    markTransition(*playlist, clipIndex);
    endInsertRows();
    plantTransitions(*playlist, clipIndex);
    emitClipDataChanged(trackIndex, clipIndex - 1, QVector<int>() << OutRole << DurationRole);
    emit modified();
    m_isMakingTransition = true;
}

bool MultitrackModel::addTransitionByTrimOutValid(int trackIndex, int clipIndex, int delta) const
{
    const std::unique_ptr<Mlt::Playlist> playlist = trackPlaylist(trackIndex);
    if (!playlist || clipIndex + 1 >= playlist->count() || !isClipEntry(*playlist, clipIndex))
        return false;
    if (isTransition(*playlist, clipIndex + 1))
        return m_isMakingTransition && trimTransitionOutValid(trackIndex, clipIndex + 2, -delta);
    // The clip's media must have the frames after its out point, the clip
    // after keeps at least one frame of its own, and the clip is longer
    // than the transition (else MLT's mix takes the clip in whole).
    if (delta >= 0 || !isClipEntry(*playlist, clipIndex + 1))
        return false;
    const ClipRange clip = clipRange(*playlist, clipIndex);
    return clip.mediaLength - 1 - clip.out >= -delta
        && playlist->clip_length(clipIndex + 1) + delta >= 1
        && playlist->clip_length(clipIndex) + delta >= 1;
}

void MultitrackModel::addTransitionByTrimOut(int trackIndex, int clipIndex, int delta)
{
    if (!addTransitionByTrimOutValid(trackIndex, clipIndex, delta)) {
        LOG_WARNING() << "no transition made by trimming out:" << trackIndex << clipIndex << delta;
        return;
    }
    const std::unique_ptr<Mlt::Playlist> playlist = trackPlaylist(trackIndex);
    if (isTransition(*playlist, clipIndex + 1)) {
        trimTransitionOut(trackIndex, clipIndex + 2, -delta);
        return;
    }
    beginInsertRows(index(trackIndex, 0), clipIndex + 1, clipIndex + 1);
    if (playlist->mix_in(clipIndex, -delta) != 0)
        LOG_WARNING() << "cannot mix entry" << clipIndex << "of track" << trackIndex;
    markTransition(*playlist, clipIndex + 1);
    endInsertRows();
    plantTransitions(*playlist, clipIndex + 1);
    emitClipDataChanged(trackIndex, clipIndex + 2, QVector<int>() << InRole << DurationRole);
    emit modified();
    m_isMakingTransition = true;
}

void MultitrackModel::removeTransitionByTrimIn(int trackIndex, int clipIndex, int)
{
    const std::unique_ptr<Mlt::Playlist> playlist = trackPlaylist(trackIndex);
    if (!playlist || !isTransitionBetweenClips(*playlist, clipIndex))
        return;
    // The clip before gets its frames back; the dragged clip keeps the in
    // point it had before the trim began.
    dropTransition(*playlist, trackIndex, clipIndex, true);
    notifyClipOut(trackIndex, clipIndex - 1);
    emit modified();
}

void MultitrackModel::removeTransitionByTrimOut(int trackIndex, int clipIndex, int)
{
    const std::unique_ptr<Mlt::Playlist> playlist = trackPlaylist(trackIndex);
    if (!playlist || !isTransitionBetweenClips(*playlist, clipIndex + 1))
        return;
    dropTransition(*playlist, trackIndex, clipIndex + 1, false);
    notifyClipIn(trackIndex, clipIndex + 1);
    emit modified();
}

void MultitrackModel::setTransitionDuration(int trackIndex, int clipIndex, int duration)
{
    const std::unique_ptr<Mlt::Playlist> playlist = trackPlaylist(trackIndex);
    if (!playlist || !isTransitionBetweenClips(*playlist, clipIndex))
        return;
    const int change = duration - playlist->clip_length(clipIndex);
    if (change == 0)
        return;
    // Both clips around keep at least a frame; A and B then stay inside
    // their media.
    const ClipRange left = clipRange(*playlist, clipIndex - 1);
    const ClipRange right = clipRange(*playlist, clipIndex + 1);
    if (duration < 1 || left.out - change < left.in || right.in + change > right.out) {
        LOG_WARNING() << "transition duration" << duration << "refused for" << trackIndex
                      << clipIndex;
        return;
    }
    // The playlist moves the clips around with the entry only through the
    // references.
    addMixReferences(trackIndex, clipIndex);
    playlist->resize_clip(clipIndex, 0, duration - 1);
    QScopedPointer<Mlt::Producer> entry(playlist->get_clip(clipIndex));
    for (const QSharedPointer<Mlt::Transition>& transition : transitionsInside(entry->parent()))
        transition->set_in_and_out(0, duration - 1);
    const QVector<int> leftRoles = QVector<int>() << StartRole << OutRole << DurationRole;
    emitClipDataChanged(trackIndex, clipIndex - 1, leftRoles);
    emitClipDataChanged(trackIndex, clipIndex, leftRoles);
    emitClipDataChanged(trackIndex, clipIndex + 1,
                        QVector<int>() << StartRole << InRole << DurationRole);
    emit modified();
}

Mlt::Producer* MultitrackModel::getClipProducer(int trackIndex, int clipIndex) const
{
    const std::unique_ptr<Mlt::Playlist> playlist = trackPlaylist(trackIndex);
    if (!playlist || clipIndex < 0 || clipIndex >= playlist->count())
        return nullptr;
    QScopedPointer<Mlt::Producer> entry(playlist->get_clip(clipIndex));
    if (!entry || !entry->is_valid())
        return nullptr;
    return new Mlt::Producer(entry->parent());
}

Mlt::Transition* MultitrackModel::getClipTransition(int trackIndex, int clipIndex,
                                                    const QString& service) const
{
    QScopedPointer<Mlt::Producer> producer(getClipProducer(trackIndex, clipIndex));
    if (!producer)
        return nullptr;
    for (const QSharedPointer<Mlt::Transition>& transition : transitionsInside(*producer)) {
        const QString name = text(*transition, "mlt_service");
        if (name == service
            || (service == QLatin1String("luma") && name == QLatin1String("movit.luma_mix")))
            return new Mlt::Transition(*transition);
    }
    return nullptr;
}

void MultitrackModel::setTransitionProperty(int trackIndex, int clipIndex, const QString& service,
                                            const QString& name, const QString& value)
{
    QScopedPointer<Mlt::Transition> transition(getClipTransition(trackIndex, clipIndex, service));
    if (!transition)
        return;
    transition->set(name.toUtf8().constData(), value.toUtf8().constData());
    controller().refreshConsumer(false);
}
