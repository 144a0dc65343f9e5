/*
 * Holds filter entries in one sorted list and works out on request which of them a view should
 * show. add() finds the place for a new entry, and the other methods reach entries through get(),
 * which turns a row outside the list into null. Visibility is not stored: isVisible() combines
 * isAvailable() with the chosen filter type and the clip state, so both setters reset the model to
 * make views ask again.
 */
#include "metadatamodel.h"

#include <qmlmetadata.h>
#include <tamselsettings.h>

namespace {

// Plain comparisons of the lower-cased texts, code unit by code unit, so the
// order does not change with the user's locale.
bool sortsBefore(const QmlMetadata& added, const QmlMetadata& existing)
{
    const QString addedType = added.filterType().toLower();
    const QString existingType = existing.filterType().toLower();
    // The type decides first and the name only breaks ties: type "a" with name "Z" goes before
    // type "b" with name "A".
    if (addedType != existingType)
        return addedType < existingType;
    return added.name().toLower() < existing.name().toLower();
}

} // namespace

MetadataModel::MetadataModel(QObject* parent)
    : QAbstractListModel(parent)
{
}

int MetadataModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent is an entry of this flat list, which has no children.
    return parent.isValid() ? 0 : m_list.size();
}

QVariant MetadataModel::data(const QModelIndex& index, int role) const
{
    // An invalid index has row -1, for which get() gives null.
    const QmlMetadata* meta = get(index.row());
    if (!index.isValid() || !meta)
        return QVariant();
    switch (role) {
    case Qt::DisplayRole:
    case NameRole:
        return meta->name();
    case HiddenRole:
        return meta->isHidden();
    case FavoriteRole:
        return meta->isFavorite();
    case ServiceRole:
        return meta->mlt_service();
    case IsAudioRole:
        return meta->isAudio();
    case NeedsGpuRole:
        return meta->needsGPU();
    case VisibleRole:
        return isVisible(index.row());
    case ThumbnailRole:
        return meta->thumbnail();
    case FilterTypeDisplayRole:
        return meta->filterType();
    default:
        return QVariant();
    }
}

bool MetadataModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (index.row() < 0 || index.column() < 0 || !index.model())
        return false;
    if (role != FavoriteRole)
        return false;
    QmlMetadata* meta = get(index.row());
    if (!meta)
        return false;
    meta->setIsFavorite(value.toBool());
    // Without a role list the signal covers all roles. VisibleRole needs that, since under
    // FavoritesFilter it follows the flag just set.
    emit dataChanged(index, index);
    return true;
}

Qt::ItemFlags MetadataModel::flags(const QModelIndex& index) const
{
    if (index.row() < 0 || index.column() < 0 || !index.model())
        return Qt::NoItemFlags;
    return QAbstractListModel::flags(index) | Qt::ItemIsSelectable | Qt::ItemIsEditable;
}

QHash<int, QByteArray> MetadataModel::roleNames() const
{
    QHash<int, QByteArray> roles = QAbstractListModel::roleNames();
    roles[NameRole] = "name";
    roles[HiddenRole] = "hidden";
    roles[FavoriteRole] = "favorite";
    roles[ServiceRole] = "service";
    roles[IsAudioRole] = "isAudio";
    roles[NeedsGpuRole] = "needsGpu";
    roles[VisibleRole] = "isVisible";
    roles[ThumbnailRole] = "thumbnail";
    roles[FilterTypeDisplayRole] = "filterTypeDisplay";
    return roles;
}

void MetadataModel::add(QmlMetadata* data)
{
    if (!data)
        return;
    // Equal keys keep loading order: the new entry goes after them.
    int row = 0;
    // With "Blur" and "Crop" of one type listed, adding "blur" passes the equal "Blur", stops at
    // "Crop" and gives row 1.
    while (row < m_list.size() && !sortsBefore(*data, *m_list.at(row)))
        ++row;
    beginInsertRows(QModelIndex(), row, row);
    m_list.insert(row, data);
    // As a QObject child the entry is deleted with the model; the list itself holds plain
    // pointers.
    data->setParent(this);
    endInsertRows();
}

QmlMetadata* MetadataModel::get(int row) const
{
    return (row >= 0 && row < m_list.size()) ? m_list.at(row) : nullptr;
}

bool MetadataModel::isVisible(int row) const
{
    const QmlMetadata* meta = get(row);
    if (!meta || !isAvailable(*meta))
        return false;
    switch (m_filterType) {
    case AudioFilter:
        if (!meta->isAudio())
            return false;
        break;
    case VideoFilter:
        if (meta->isAudio())
            return false;
        break;
    case FavoritesFilter:
        if (!meta->isFavorite())
            return false;
        break;
    default:
        break;
    }
    return !meta->isClipOnly() || m_isClipProducer;
}

bool MetadataModel::isAvailable(const QmlMetadata& meta)
{
    if (meta.isHidden())
        return false;
    const bool gpu = TamselSettings::singleton().playerGPU();
    // This reads as needsGPU ? gpu : (!gpu || no alternative). A filter with an alternative is
    // therefore available with the GPU off and unavailable with it on.
    return meta.needsGPU() ? gpu : !gpu || meta.gpuAlt().isEmpty();
}

void MetadataModel::setMetadataFilterType(MetadataFilterType type)
{
    beginResetModel();
    m_filterType = type;
    emit metadataFilterTypeChanged();
    endResetModel();
}

void MetadataModel::setIsClipProducer(bool isClipProducer)
{
    // An unchanged value must not cause a reset, which would make views drop their selection and
    // current item.
    if (isClipProducer == m_isClipProducer)
        return;
    beginResetModel();
    m_isClipProducer = isClipProducer;
    endResetModel();
}
