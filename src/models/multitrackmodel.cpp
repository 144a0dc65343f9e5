/*
 * Presents an MLT tractor to Qt as a tree of two levels, tracks above the entries of their
 * playlists. A query goes from a row through m_trackList to a tractor index, and from there to a
 * playlist wrapper made for that one call, so the list must match the tractor whenever a view
 * asks. The model also listens to its own row and data signals: they collect which starts moved,
 * and modified() sends that out. The selection and two producer references are kept beside the
 * tree and do not affect it.
 */
#include "multitrackmodel.h"
#include "multitrackmodel_p.h"

#include "audiolevelstask.h"
#include "producerhelpers.h"

#include <filehashcache.h>
#include <mltcontroller.h>
#include <util.h>

#include <QScopedPointer>

using namespace MultitrackModelPrivate;

namespace {

// The internal id of a track row's index; a clip row's index carries the
// row of its track instead.
const quintptr kTrackRowId = quintptr(-1);

} // namespace

MultitrackModel::MultitrackModel(QObject* parent)
    : QAbstractItemModel(parent)
{
    // A queued connection can carry the selection in selectionChanged() only if the type is
    // registered with the meta-object system.
    qRegisterMetaType<TIMELINE_SELECTION>("TIMELINE_SELECTION");
    // Queued, so the reload runs from the event loop after the code that emitted the signal has
    // returned, not in the middle of it.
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
    // After a removal the first entry that followed has taken the row first: with rows 2 and 3
    // gone, the old row 4 is now row 2.
    connect(this, &QAbstractItemModel::rowsRemoved, this,
            [this](const QModelIndex& parent, int first, int) { noteStartsMoved(parent, first); });
    connect(this, &QAbstractItemModel::rowsMoved, this,
            [this](const QModelIndex& source, int first, int, const QModelIndex& target, int row) {
                noteStartsMoved(source, first);
                // Within one track the lower of the two rows is where the change begins: moving
                // row 5 before row 2, or row 2 before row 5, shifts starts from row 2 on. In
                // another track only the entries from the insertion row on shift.
                noteStartsMoved(target, target == source ? qMin(first, row) : row);
            });
    connect(this, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& topLeft, const QModelIndex&, const QVector<int>& roles) {
                // An empty role list means that anything may have changed, so it counts as a
                // change of length. The entry's own start stays, hence the row after it. The
                // StartRole signal sent by announceStarts() does not pass this test and so cannot
                // feed itself.
                if (roles.isEmpty() || roles.contains(DurationRole))
                    noteStartsMoved(topLeft.parent(), topLeft.row() + 1);
            });
    // Connected after adjustBackgroundDuration(), and direct connections run in the order they
    // were made, so the background is fitted before the starts are told.
    connect(this, &MultitrackModel::modified, this, &MultitrackModel::announceStarts);

    // A clip's hash is read off the GUI thread and comes after the clip was
    // shown without it (Mlt::Controller::getHash).
    connect(&FileHashCache::singleton(), &FileHashCache::hashReady, this,
            [this](const QString& path) { noteHashReady(path); });
}

// Keeps one record per track with the lowest row noted, since every entry after that row is told
// anyway: notes for rows 5 and then 2 leave 2.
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
    // The index is persistent because track rows may come, go or move before the edit ends. It
    // follows its track, and becomes invalid if the track is removed.
    m_startsMoved.append(qMakePair(QPersistentModelIndex(track), first));
}

void MultitrackModel::announceStarts()
{
    // The list is taken out before anything is emitted, so a receiver that causes new notes adds
    // them to the emptied member and not to the list being walked.
    const QList<QPair<QPersistentModelIndex, int>> moved = std::move(m_startsMoved);
    m_startsMoved.clear();
    for (const auto& track : moved) {
        const QModelIndex parent = track.first;
        const int count = parent.isValid() ? rowCount(parent) : 0;
        // The noted row may lie just past the end: a clip appended as row 4 notes row 5 of 5
        // entries, and nothing is told. A removed track counts as having no entries and is passed
        // over too.
        if (track.second < count)
            emit dataChanged(index(track.second, 0, parent), index(count - 1, 0, parent), {StartRole});
    }
}

MultitrackModel::~MultitrackModel()
{
    // Each wrapper holds a reference of its own, so deleting it frees the MLT object only when
    // nobody else holds one. Deleting a null pointer does nothing.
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
    // The row is checked against the playlist itself, blanks included. The index then carries its
    // track's row as internal id: entry 5 of track row 2 becomes row 5 with id 2, from which
    // parent() rebuilds the track index without a search.
    const std::unique_ptr<Mlt::Playlist> playlist = trackPlaylist(parent.row());
    if (playlist && row < playlist->count())
        return createIndex(row, 0, quintptr(parent.row()));
    return QModelIndex();
}

QModelIndex MultitrackModel::parent(const QModelIndex& index) const
{
    if (!index.isValid() || index.internalId() == kTrackRowId)
        return QModelIndex();
    // The id is compared unsigned, as it is stored, so a value too large for an int is refused
    // before the cast below.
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
    // An index of another model, such as a proxy, is refused because its internal id would be
    // misread as a track row.
    if (!m_tractor || !index.isValid() || index.model() != this)
        return QVariant();

    if (index.internalId() == kTrackRowId) {
        if (index.row() >= m_trackList.size())
            return QVariant();
        const Track& track = m_trackList.at(index.row());
        // The row is not the tractor index: it has to go through the record's mlt_index.
        QScopedPointer<Mlt::Producer> playlist(m_tractor->track(track.mlt_index));
        if (!playlist || !playlist->is_valid())
            return QVariant();
        switch (role) {
        case Qt::DisplayRole:
        case NameRole:
            return text(*playlist, kTrackNameProperty);
        case DurationRole:
            return playlist->get_playtime();
        // MLT keeps two flags in "hide": 1 for the picture and 2 for the sound. The role answers
        // with the masked number, so a value of 3 gives 2 here and 1 for HiddenRole.
        case MuteRole:
            return playlist->get_int("hide") & 2;
        case HiddenRole:
            return playlist->get_int("hide") & 1;
        case AudioRole:
            return track.type == TrackTypeAudio;
        case CompositeRole: {
            // The lookup hands over a new wrapper, which the scoped pointer frees. A track without
            // the transition reads as unchecked, the same as one whose transition is disabled.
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
        // Numbers start at 0 within each kind, so each kind of track has its own default track.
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
    // The caller owns the clip info, and the info owns its producer wrapper: the pointer taken
    // from it below is good only until this call returns.
    QScopedPointer<Mlt::ClipInfo> info(playlist->clip_info(index.row()));
    if (!info)
        return QVariant();
    // This is the media producer behind the entry, not the entry's cut. Clips that are cuts of the
    // same producer therefore give the same answer for whatever is read from its properties or
    // filters.
    Mlt::Producer* producer = info->producer;
    const bool valid = producer && producer->is_valid();

    switch (role) {
    // The name is found in steps, later ones replacing earlier ones: the caption property or else
    // the base name of the resource, then a substitute for MLT's placeholder resources, and last
    // the words of a text template.
    case NameRole: {
        QString result;
        if (valid && producer->property_exists(kCaptionProperty))
            result = text(*producer, kCaptionProperty);
        else
            result = Util::baseName(valid ? text(*producer, "resource")
                                          : QString::fromUtf8(info->resource));
        if (result == QLatin1String("<producer>") && valid)
            result = text(*producer, "mlt_service");
        // A tractor has no file to be named after, so two properties are joined: "cat" and "spin"
        // give "cat-spin".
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
    // In and out points are both inclusive: a clip from frame 10 to frame 34 has 25 frames.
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
        // The list stays with the producer, and the answer is a copy, so it outlives a later
        // replacement of the list. Until levels have been stored the role answers with an invalid
        // variant.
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
        // The first of the three filters found on the clip decides, and its length in frames is
        // the fade. The bound fits fadeIns, and kFadeOutFilters is read over the same range, so
        // the tables and the bound must change together.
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
        // A missing hash is returned as an empty string. The set stores the bare producer pointer
        // without taking a reference, so it serves to recognise a producer and does not keep one
        // alive.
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
    // For a clip this asks about its content, while for a track row the same role asks about the
    // track's kind.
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
    // Delegates bind to these names, so changing one breaks them without a compile error. A new
    // role needs an entry here before QML can use it.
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
    // Each call makes a new wrapper of the track's own playlist, so edits made through it change
    // the timeline itself.
    if (!m_tractor || trackIndex < 0 || trackIndex >= m_trackList.size())
        return nullptr;
    QScopedPointer<Mlt::Producer> track(m_tractor->track(m_trackList.at(trackIndex).mlt_index));
    if (!track || !track->is_valid())
        return nullptr;
    // The playlist takes its own reference before the track wrapper is released at the end of this
    // function. For a tractor track that is not a playlist it is invalid, and the answer is null.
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
    // The row is compared with the current list because an index kept from earlier may point past
    // the last track by now.
    return index.isValid() && index.model() == this && index.internalId() == kTrackRowId
        && index.row() < m_trackList.size();
}

void MultitrackModel::emitTrackDataChanged(int row, int role)
{
    // The index has no valid parent, so noteStartsMoved() ignores this signal even when the role
    // is DurationRole.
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
    // An entry that does not exist announces nothing. Roles that include DurationRole, or an empty
    // list, also mark the starts of the following entries as moved.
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
    // Video rows run from the highest tractor index down, so the last of them is the bottom track:
    // with three video rows above one audio row this finds row 2.
    for (int row = m_trackList.size() - 1; row >= 0; --row) {
        if (m_trackList.at(row).type == TrackTypeVideo)
            return row;
    }
    return -1;
}

// Clips

QString MultitrackModel::getClipCaption(Mlt::Producer& producer) const
{
    // data() takes an empty answer to mean that the clip has no caption and keeps the name it
    // found otherwise.
    return TextTemplateWords(producer);
}

bool MultitrackModel::isTransition(Mlt::Playlist& playlist, int clipIndex) const
{
    if (clipIndex < 0 || clipIndex >= playlist.count())
        return false;
    QScopedPointer<Mlt::Producer> clip(playlist.get_clip(clipIndex));
    // The mark is on the parent producer, not on the cut that the playlist returns, so asking the
    // cut alone would miss it.
    return clip && clip->is_valid() && clip->parent().property_exists(kTransitionProperty);
}

bool MultitrackModel::hasFilterApplied(Mlt::Producer* producer) const
{
    if (!producer || !producer->is_valid())
        return false;
    for (int i = 0; i < producer->filter_count(); ++i) {
        QScopedPointer<Mlt::Filter> filter(producer->filter(i));
        // MLT's loader attaches filters of its own to media and marks them with "_loader". Those
        // and disabled ones do not count, so a clip with nothing else on it answers false.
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
        // The match is on the property named by kFilterProperty, not on the MLT service, and
        // disabled filters are found too. The first match is handed to the caller, who must delete
        // it; the other wrappers are freed as the loop goes on.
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
    // Blanks count like clips: after a clip of 50 frames and a blank of 25, entry 2 starts at
    // frame 75.
    return playlist->clip_start(clipIndex);
}

int MultitrackModel::clipIndex(int trackIndex, int position) const
{
    const std::unique_ptr<Mlt::Playlist> playlist = trackPlaylist(trackIndex);
    // A position past the end of the track gives the entry count, which is no entry, so callers
    // must check the upper bound as well as -1.
    return playlist ? playlist->get_clip_index_at(position) : -1;
}

// Selection

void MultitrackModel::setSelection(const TIMELINE_SELECTION& selection)
{
    // Setting the same selection again emits nothing, so a receiver that writes back what it was
    // told does not start a loop.
    if (selection == m_selection)
        return;
    // The old value is saved first and the new one stored before the signal, so a receiver calling
    // selection() already sees the new one.
    const TIMELINE_SELECTION old = m_selection;
    m_selection = selection;
    emit selectionChanged(old, m_selection);
}

void MultitrackModel::setSelection(int trackIndex)
{
    TIMELINE_SELECTION selection;
    // Selecting a track this way also drops the selected clip. The row is stored as given, without
    // a check that it exists.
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
    // This is a second reference to the same MLT producer, not a clone, so later changes to that
    // producer show here too. It is taken before the old one is deleted because the caller may
    // pass the pointer that copiedProducer() returned.
    auto* copy = new Mlt::Producer(*producer);
    delete m_copiedProducer;
    m_copiedProducer = copy;
}

void MultitrackModel::setSelectedProducer(Mlt::Producer* producer)
{
    // A null or invalid producer leaves the previous one in place, so this call cannot be used to
    // clear it.
    if (!producer || !producer->is_valid())
        return;
    auto* copy = new Mlt::Producer(*producer);
    delete m_selectedProducer;
    m_selectedProducer = copy;
}

Mlt::Producer* MultitrackModel::selectedProducer() const
{
    // The model keeps ownership: the pointer is good until the next successful
    // setSelectedProducer() and must not be deleted by the caller.
    return m_selectedProducer && m_selectedProducer->is_valid() ? m_selectedProducer : nullptr;
}
