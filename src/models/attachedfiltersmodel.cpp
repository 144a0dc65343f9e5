#include "attachedfiltersmodel.h"

#include "multitrackmodel.h"
#include "producerhelpers.h"

#include <logger.h>
#include <mltcontroller.h>
#include <qmlkeyframesparameter.h>
#include <qmlmetadata.h>
#include <util.h>

#include <Mlt.h>

#include <QMap>

namespace {

const char* const kMultitrackItemProperty = "_orvanta:multitrack-item";
// The selected clip's in and out points in its media.
const char* const kClipInProperty = "_orvanta:filter_in";
const char* const kClipOutProperty = "_orvanta:filter_out";

bool isGpu(const QmlMetadata* metadata)
{
    return metadata && metadata->needsGPU();
}

bool isAudio(const QmlMetadata* metadata)
{
    return metadata && metadata->isAudio();
}

// A new fade covers one second at its end of the clip, or the whole clip
// when that is shorter, as the timeline's fade handles make one: MLT runs a
// filter whose in and out points are both 0 over the whole clip, so a fade
// left at the catalogue's defaults would hold the picture or sound at full
// level and show a length of no frames. The clip's points are those the
// timeline put on the producer when it was selected.
void fitNewFade(Mlt::Filter& filter, const QString& id, Mlt::Producer& clip, double fps)
{
    const bool fadeIn
        = id == QLatin1String("fadeInBrightness") || id == QLatin1String("fadeInVolume");
    const bool fadeOut
        = id == QLatin1String("fadeOutBrightness") || id == QLatin1String("fadeOutVolume");
    if (!fadeIn && !fadeOut)
        return;
    const int first = clip.property_exists(kClipInProperty) ? clip.get_int(kClipInProperty)
                                                              : clip.get_in();
    const int last = clip.property_exists(kClipOutProperty) ? clip.get_int(kClipOutProperty)
                                                              : clip.get_out();
    const int length = qMin(qMax(1, qRound(fps)), qMax(1, last - first + 1));
    if (fadeIn)
        filter.set_in_and_out(first, first + length - 1);
    else
        filter.set_in_and_out(last - length + 1, last);
    // The brightness ramp spans the fade; its keyframes count from the
    // filter's in point.
    if (id.endsWith(QLatin1String("Brightness"))) {
        const QString ramp = fadeIn ? QStringLiteral("0=0; %1=1") : QStringLiteral("0=1; %1=0");
        filter.set("level", ramp.arg(length - 1).toLatin1().constData());
    }
}

// Whether a new row of kind added belongs before an existing row of kind
// existing: GPU filters come first and audio filters last.
bool goesBefore(const QmlMetadata* added, const QmlMetadata* existing)
{
    return (isGpu(added) && !isGpu(existing)) || (!isAudio(added) && isAudio(existing));
}

// Where an entry goes in rows listed in kind order: after every row of its
// own kind or of a kind listed before it.
int kindPositionIn(const QList<QmlMetadata*>& rows, const QmlMetadata* metadata)
{
    int row = rows.size();
    while (row > 0 && goesBefore(metadata, rows.at(row - 1)))
        --row;
    return row;
}

bool isListed(Mlt::Filter* filter)
{
    return filter && filter->is_valid() && !filter->get_int("_loader");
}

} // namespace

AttachedFiltersModel::AttachedFiltersModel(QObject* parent)
    : QAbstractListModel(parent)
{
}

AttachedFiltersModel::~AttachedFiltersModel() = default;

bool AttachedFiltersModel::hasValidProducer() const
{
    return m_producer && m_producer->is_valid();
}

QmlMetadata* AttachedFiltersModel::lookup(Mlt::Service& filter) const
{
    return m_lookup ? m_lookup(filter) : nullptr;
}

void AttachedFiltersModel::setProducer(Mlt::Producer* producer)
{
    if (!producer || !producer->is_valid() || !m_timeline)
        return;
    Mlt::Producer* selected = m_timeline->selectedProducer();
    if (!selected || selected->get_service() != producer->get_service())
        return;
    if (hasValidProducer() && m_producer->get_service() == producer->get_service())
        return;
    reset(producer);
}

void AttachedFiltersModel::reset(Mlt::Producer* producer)
{
    beginResetModel();
    // A producer that is no timeline item (a clip of the source player)
    // drops the list, unless nothing is held yet.
    if (!m_producer
        || (producer && producer->is_valid() && producer->get_int(kMultitrackItemProperty))) {
        m_producer.reset(new Mlt::Producer(producer));
    } else {
        m_producer.reset();
    }
    m_metaList.clear();
    m_mltIndexMap.clear();
    // A pending drop belongs to the list that was shown.
    m_dropRow = -1;

    int templateFilter = -1;
    if (hasValidProducer()) {
        const bool isTemplate = qstrcmp(m_producer->get("orvanta:template"), "template") == 0;
        for (int i = 0; i < m_producer->filter_count(); ++i) {
            std::unique_ptr<Mlt::Filter> filter(m_producer->filter(i));
            if (!isListed(filter.get()))
                continue;
            QmlMetadata* metadata = lookup(*filter);
            const int row = kindPosition(metadata);
            m_metaList.insert(row, metadata);
            m_mltIndexMap.insert(row, i);
            if (isTemplate && qstrcmp(filter->get("orvanta:filter"), "affineSizePosition") == 0)
                templateFilter = i;
        }
    }
    endResetModel();
    emitFiltersLoaded();
    emit trackTitleChanged();
    emit isProducerSelectedChanged();
    emit readyChanged();
    // Announced once the list is complete: a filter of a kind listed earlier
    // (a GPU filter later in MLT's list) would shift the row afterwards.
    if (templateFilter >= 0)
        emit templateSizeAndPositionListed(rowOfMltIndex(templateFilter));
}

int AttachedFiltersModel::kindPosition(const QmlMetadata* metadata) const
{
    return kindPositionIn(m_metaList, metadata);
}

Mlt::Filter* AttachedFiltersModel::getFilter(int row) const
{
    if (!hasValidProducer() || row < 0 || row >= m_mltIndexMap.size())
        return nullptr;
    return m_producer->filter(m_mltIndexMap.at(row));
}

QmlMetadata* AttachedFiltersModel::getMetadata(int row) const
{
    return row >= 0 && row < m_metaList.size() ? m_metaList.at(row) : nullptr;
}

int AttachedFiltersModel::mltIndex(int row) const
{
    return row >= 0 && row < m_mltIndexMap.size() ? m_mltIndexMap.at(row) : -1;
}

int AttachedFiltersModel::rowOfMltIndex(int mltIndex) const
{
    return m_mltIndexMap.indexOf(mltIndex);
}

QString AttachedFiltersModel::producerTitle() const
{
    if (!hasValidProducer())
        return QString();
    Mlt::Producer& producer = *m_producer;
    auto text = [&producer](const char* name) { return QString::fromUtf8(producer.get(name)); };
    if (!text("orvanta:transition").isEmpty())
        return tr("Transition");
    if (!text("orvanta:name").isEmpty())
        return tr("for Track: %1").arg(text("orvanta:name"));
    if (!text("orvanta:imageName").isEmpty())
        return text("orvanta:imageName");
    if (producer.type() == mlt_service_tractor_type)
        return tr("for Timeline");
    const QString words = TextTemplateWords(producer);
    if (!words.isEmpty())
        return words;
    if (!text("orvanta:caption").isEmpty())
        return text("orvanta:caption");
    if (!text("resource").isEmpty())
        return Util::baseName(text("resource"));
    return QString();
}

void AttachedFiltersModel::setFilter(AttachedMetadataFilter filter)
{
    beginResetModel();
    m_filter = filter;
    endResetModel();
    emit filterChanged();
}

int AttachedFiltersModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid() || !hasValidProducer())
        return 0;
    return m_metaList.size();
}

QVariant AttachedFiltersModel::data(const QModelIndex& index, int role) const
{
    if (!hasValidProducer() || index.row() < 0 || index.row() >= m_metaList.size()
        || index.row() >= m_producer->filter_count())
        return QVariant();
    const QmlMetadata* metadata = m_metaList.at(index.row());
    switch (role) {
    case Qt::DisplayRole: {
        if (metadata)
            return metadata->name();
        std::unique_ptr<Mlt::Filter> filter(getFilter(index.row()));
        if (filter && filter->get("mlt_service"))
            return QString::fromUtf8(filter->get("mlt_service"));
        return QVariant();
    }
    case Qt::CheckStateRole: {
        std::unique_ptr<Mlt::Filter> filter(getFilter(index.row()));
        return filter && filter->is_valid() && !filter->get_int("disable") ? Qt::Checked
                                                                            : Qt::Unchecked;
    }
    case TypeDisplayRole:
        if (isAudio(metadata))
            return tr("Audio");
        if (isGpu(metadata))
            return tr("GPU");
        return tr("Video");
    case ThumbnailRole:
        return metadata ? QVariant(metadata->thumbnail()) : QVariant();
    default:
        return QVariant();
    }
}

bool AttachedFiltersModel::setData(const QModelIndex& index, const QVariant&, int role)
{
    if (role != Qt::CheckStateRole)
        return false;
    std::unique_ptr<Mlt::Filter> filter(getFilter(index.row()));
    if (filter && filter->is_valid()) {
        filter->set("disable", filter->get_int("disable") ? 0 : 1);
        emit changed();
        emit dataChanged(index, index, QVector<int>() << Qt::CheckStateRole);
    }
    return true;
}

Qt::ItemFlags AttachedFiltersModel::flags(const QModelIndex& index) const
{
    const Qt::ItemFlags defaults = QAbstractListModel::flags(index);
    if (index.row() < 0 || index.column() < 0)
        return defaults | Qt::ItemIsDropEnabled;
    return defaults | Qt::ItemIsDragEnabled | Qt::ItemIsUserCheckable;
}

QHash<int, QByteArray> AttachedFiltersModel::roleNames() const
{
    QHash<int, QByteArray> roles = QAbstractListModel::roleNames();
    roles[Qt::CheckStateRole] = "checkState";
    roles[TypeDisplayRole] = "typeDisplay";
    roles[ThumbnailRole] = "thumbnail";
    return roles;
}

Qt::DropActions AttachedFiltersModel::supportedDropActions() const
{
    return Qt::MoveAction;
}

bool AttachedFiltersModel::insertRows(int row, int, const QModelIndex&)
{
    if (!hasValidProducer())
        return false;
    if (m_dropRow == -1)
        m_dropRow = row;
    return true;
}

bool AttachedFiltersModel::removeRows(int row, int, const QModelIndex&)
{
    if (!hasValidProducer() || m_dropRow == -1)
        return false;
    const int dropRow = m_dropRow;
    // A drop onto the dragged row itself ends the drag too; left pending, a
    // later drag would move to this stale row.
    m_dropRow = -1;
    if (row == dropRow)
        return false;
    return moveRows(QModelIndex(), row, 1, QModelIndex(), dropRow);
}

bool AttachedFiltersModel::moveRows(const QModelIndex& sourceParent, int sourceRow, int count,
                                    const QModelIndex& destinationParent, int destinationChild)
{
    if (!hasValidProducer() || sourceParent != destinationParent || count != 1 || sourceRow < 0
        || destinationChild < 0 || sourceRow >= m_mltIndexMap.size()
        || destinationChild > m_mltIndexMap.size())
        return false;
    const int toRow = destinationChild > sourceRow ? destinationChild - 1 : destinationChild;
    if (toRow >= m_mltIndexMap.size())
        return false;
    // Rows stay in kind order: an attach places its filter after the rows
    // of its kind by that order, and MLT must run GPU filters first.
    QList<QmlMetadata*> moved = m_metaList;
    moved.move(sourceRow, toRow);
    for (int later = 1; later < moved.size(); ++later) {
        for (int earlier = 0; earlier < later; ++earlier) {
            if (goesBefore(moved.at(later), moved.at(earlier)))
                return false;
        }
    }
    if (!beginMoveRows(sourceParent, sourceRow, sourceRow, destinationParent, destinationChild))
        return false;
    const int fromPos = m_mltIndexMap.at(sourceRow);
    const int toPos = m_mltIndexMap.at(toRow);
    m_producer->move_filter(fromPos, toPos);
    m_mltIndexMap.removeAt(sourceRow);
    for (int& position : m_mltIndexMap) {
        if (position > fromPos)
            --position;
        if (position >= toPos)
            ++position;
    }
    m_mltIndexMap.insert(toRow, toPos);
    m_metaList.move(sourceRow, toRow);
    endMoveRows();
    emit changed();
    emit filterMoved(sourceRow, toRow);
    return true;
}

bool AttachedFiltersModel::moveMltFilter(int fromMltIndex, int toMltIndex)
{
    if (!hasValidProducer())
        return false;
    const int count = m_producer->filter_count();
    if (fromMltIndex < 0 || toMltIndex < 0 || fromMltIndex >= count || toMltIndex >= count)
        return false;
    if (fromMltIndex == toMltIndex)
        return true;
    // Where each listed filter sits once the move is made.
    auto movedPosition = [fromMltIndex, toMltIndex](int position) {
        if (position == fromMltIndex)
            return toMltIndex;
        if (fromMltIndex < toMltIndex && position > fromMltIndex && position <= toMltIndex)
            return position - 1;
        if (toMltIndex < fromMltIndex && position >= toMltIndex && position < fromMltIndex)
            return position + 1;
        return position;
    };
    QMap<int, QmlMetadata*> listed;
    for (int row = 0; row < m_mltIndexMap.size(); ++row)
        listed.insert(movedPosition(m_mltIndexMap.at(row)), m_metaList.at(row));
    const int oldRow = rowOfMltIndex(fromMltIndex);

    // The rows as a rebuild would list them: in MLT's order, each after the
    // rows of its kind.
    QList<QmlMetadata*> metaList;
    QList<int> map;
    for (auto it = listed.cbegin(); it != listed.cend(); ++it) {
        const int row = kindPositionIn(metaList, it.value());
        metaList.insert(row, it.value());
        map.insert(row, it.key());
    }
    const int newRow = map.indexOf(toMltIndex);

    Mlt::Controller* engine = Mlt::Controller::singleton();
    if (engine->isSeekable())
        engine->pause();
    const bool rowMoves = oldRow >= 0 && newRow >= 0 && oldRow != newRow;
    if (rowMoves)
        beginMoveRows(QModelIndex(), oldRow, oldRow, QModelIndex(),
                      newRow > oldRow ? newRow + 1 : newRow);
    m_producer->move_filter(fromMltIndex, toMltIndex);
    m_metaList = metaList;
    m_mltIndexMap = map;
    if (rowMoves)
        endMoveRows();
    emit changed();
    if (rowMoves)
        emit filterMoved(oldRow, newRow);
    notifyTimeline();
    return true;
}

Mlt::Filter* AttachedFiltersModel::createFilter(QmlMetadata* metadata) const
{
    if (!metadata)
        return nullptr;
    Mlt::Controller* engine = Mlt::Controller::singleton();
    std::unique_ptr<Mlt::Filter> filter(
        new Mlt::Filter(engine->profile(), metadata->mlt_service().toUtf8().constData()));
    if (!filter->is_valid()) {
        LOG_WARNING() << "Failed to load filter" << metadata->mlt_service();
        return nullptr;
    }
    if (!metadata->objectName().isEmpty())
        filter->set("orvanta:filter", metadata->objectName().toUtf8().constData());
    setDefaultValueForAllParemeters(filter.get(), metadata);
    if (metadata->objectName() == QLatin1String("dynamicText")) {
        const mlt_rect rect = filter->get_rect("geometry");
        filter->set("size", int(engine->profile().height() * rect.h + 0.5));
    }
    return filter.release();
}

void AttachedFiltersModel::setDefaultValueForAllParemeters(Mlt::Filter* filter,
                                                           QmlMetadata* metadata) const
{
    if (!filter || !metadata)
        return;
    const QmlKeyframesMetadata* keyframes = metadata->keyframes();
    for (int i = 0; i < keyframes->paramCount(); ++i) {
        const QmlKeyframesParameter* parameter = keyframes->paramAt(i);
        QString name = parameter->property();
        if (name.isEmpty())
            name = QString::number(i);
        QString value = parameter->defaultValue();
        // Pages the filter renders live beside its metadata.
        if (value.contains(QLatin1String(".html")))
            value = metadata->path().absolutePath() + QLatin1Char('/') + value;
        filter->set(name.toUtf8().constData(), value.toUtf8().constData());
    }
}

void AttachedFiltersModel::add(QmlMetadata* metadata, bool bFromUndo)
{
    // The user attaches to the selected clip. An undo or redo knows its
    // clip already and must not ask the user anything.
    if (!bFromUndo && (!m_timeline || m_timeline->selection().selectedClip < 0)) {
        emit clipSelectionNeeded(tr("Tips"),
                                 tr("Tips") + QStringLiteral("\n\n")
                                     + tr("To apply the filter, please first select the clip by "
                                          "clicking on it on the timeline."));
        return;
    }
    if (!hasValidProducer() || !metadata)
        return;
    if (!metadata->allowMultiple()) {
        for (int row = 0; row < m_metaList.size(); ++row) {
            const QmlMetadata* existing = m_metaList.at(row);
            if (existing && existing->uniqueId() == metadata->uniqueId()) {
                emit duplicateAddFailed(row);
                return;
            }
        }
    }
    std::unique_ptr<Mlt::Filter> filter(createFilter(metadata));
    if (!filter)
        return;
    fitNewFade(*filter, metadata->objectName(), *m_producer,
               Mlt::Controller::singleton()->profile().fps());

    const int row = kindPosition(metadata);
    int mltPos;
    if (m_mltIndexMap.isEmpty())
        mltPos = m_producer->filter_count();
    else if (row > 0)
        mltPos = m_mltIndexMap.at(row - 1) + 1;
    else
        mltPos = m_mltIndexMap.at(0);

    ownProducer();
    beginInsertRows(QModelIndex(), row, row);
    Mlt::Controller* engine = Mlt::Controller::singleton();
    if (engine->isSeekable())
        engine->pause();
    m_producer->attach(*filter);
    m_producer->move_filter(m_producer->filter_count() - 1, mltPos);
    for (int& position : m_mltIndexMap) {
        if (position >= mltPos)
            ++position;
    }
    m_mltIndexMap.insert(row, mltPos);
    m_metaList.insert(row, metadata);
    endInsertRows();

    emit filterAdded(row);
    emit changed();
    if (!bFromUndo && m_attachRecorder) {
        AttachEdit edit;
        edit.metadata = metadata;
        edit.row = m_metaList.size() - 1;
        edit.secondIndex = row;
        edit.attach = true;
        edit.filter = filter.get();
        edit.mltIndex = mltPos;
        m_attachRecorder(edit);
    }
    notifyTimeline();
}

void AttachedFiltersModel::reattach(Mlt::Filter& filter, QmlMetadata* metadata, int row,
                                    int mltIndex)
{
    if (!hasValidProducer() || !filter.is_valid())
        return;
    if (!metadata)
        metadata = lookup(filter);
    row = qBound(0, row, m_metaList.size());
    mltIndex = qBound(0, mltIndex, m_producer->filter_count());

    ownProducer();
    beginInsertRows(QModelIndex(), row, row);
    Mlt::Controller* engine = Mlt::Controller::singleton();
    if (engine->isSeekable())
        engine->pause();
    m_producer->attach(filter);
    m_producer->move_filter(m_producer->filter_count() - 1, mltIndex);
    for (int& position : m_mltIndexMap) {
        if (position >= mltIndex)
            ++position;
    }
    m_mltIndexMap.insert(row, mltIndex);
    m_metaList.insert(row, metadata);
    endInsertRows();

    emit filterAdded(row);
    emit changed();
    notifyTimeline();
}

void AttachedFiltersModel::remove(int row, bool bFromUndo)
{
    if (!hasValidProducer() || row < 0 || row >= m_metaList.size()) {
        LOG_WARNING() << "Invalid index:" << row;
        return;
    }
    beginRemoveRows(QModelIndex(), row, row);
    const int mltPos = m_mltIndexMap.at(row);
    std::unique_ptr<Mlt::Filter> filter(m_producer->filter(mltPos));
    if (filter)
        m_producer->detach(*filter);
    m_mltIndexMap.removeAt(row);
    for (int& position : m_mltIndexMap) {
        if (position > mltPos)
            --position;
    }
    QmlMetadata* metadata = m_metaList.takeAt(row);
    endRemoveRows();
    joinProducer();

    emit filterRemoved(row);
    emit changed();
    if (!bFromUndo && m_attachRecorder && filter) {
        AttachEdit edit;
        edit.metadata = metadata;
        edit.row = row;
        edit.secondIndex = row;
        edit.attach = false;
        edit.filter = filter.get();
        edit.mltIndex = mltPos;
        m_attachRecorder(edit);
    }
    notifyTimeline();
}

bool AttachedFiltersModel::move(int fromRow, int toRow, bool bFromUndo)
{
    if (fromRow == -1)
        fromRow = m_metaList.size() - 1;
    const int rows = rowCount();
    if (fromRow == toRow || fromRow < 0 || toRow < 0 || fromRow >= rows || toRow >= rows)
        return false;
    MoveEdit edit;
    edit.fromRow = fromRow;
    edit.toRow = toRow;
    edit.fromMltIndex = m_mltIndexMap.at(fromRow);
    edit.toMltIndex = m_mltIndexMap.at(toRow);
    const bool moved =
        moveRows(QModelIndex(), fromRow, 1, QModelIndex(), fromRow < toRow ? toRow + 1 : toRow);
    if (moved && !bFromUndo && m_moveRecorder)
        m_moveRecorder(edit);
    return moved;
}

bool AttachedFiltersModel::isVisible(int row) const
{
    const QmlMetadata* metadata = getMetadata(row);
    return metadata && !metadata->isAudio();
}

int AttachedFiltersModel::textTemplateRow() const
{
    if (!hasValidProducer() || !ProducerIsTextTemplate(*m_producer))
        return -1;
    for (int row = 0; row < m_metaList.size(); ++row) {
        std::unique_ptr<Mlt::Filter> filter(getFilter(row));
        if (filter && qstrcmp(filter->get("mlt_service"), "dynamictext") == 0 && getMetadata(row))
            return row;
    }
    return -1;
}

void AttachedFiltersModel::emitFiltersLoaded()
{
    if (!hasValidProducer())
        return;
    const int row = textTemplateRow();
    if (row >= 0)
        emit filtersLoadedForTextTemplateProducer(row);
    else
        emit filtersLoaded();
}

// The selected timeline clip whose producer the list shows, or false.
bool AttachedFiltersModel::showsTimelineClip(int* trackIndex, int* clipIndex) const
{
    if (!m_timeline || !hasValidProducer())
        return false;
    const TIMELINE_SELECTION selection = m_timeline->selection();
    if (selection.selectedTrack < 0 || selection.selectedClip < 0)
        return false;
    const std::unique_ptr<Mlt::Playlist> playlist = m_timeline->trackPlaylist(selection.selectedTrack);
    if (!playlist || selection.selectedClip >= playlist->count())
        return false;
    QScopedPointer<Mlt::Producer> cut(playlist->get_clip(selection.selectedClip));
    if (!cut || !cut->is_valid() || cut->parent().get_producer() != m_producer->get_producer())
        return false;
    *trackIndex = selection.selectedTrack;
    *clipIndex = selection.selectedClip;
    return true;
}

// A filter goes onto the clip alone, never onto the other clips of its
// file that share its producer.
void AttachedFiltersModel::ownProducer()
{
    int track = -1;
    int clip = -1;
    if (showsTimelineClip(&track, &clip))
        m_timeline->giveOwnParent(track, clip);
}

void AttachedFiltersModel::joinProducer()
{
    int track = -1;
    int clip = -1;
    if (showsTimelineClip(&track, &clip))
        m_timeline->joinEquivalentParents(track, clip);
}

void AttachedFiltersModel::notifyTimeline() const
{
    if (!m_timeline)
        return;
    const TIMELINE_SELECTION selection = m_timeline->selection();
    if (selection.selectedTrack >= 0 && selection.selectedClip >= 0)
        m_timeline->AttachedfilterChanged(selection.selectedTrack, selection.selectedClip);
}
