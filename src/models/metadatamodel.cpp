#include "metadatamodel.h"

#include "qmlmetadata.h"

MetadataModel::MetadataModel(QObject* parent)
    : QAbstractListModel(parent)
{
}

int MetadataModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_list.size();
}

QVariant MetadataModel::data(const QModelIndex& index, int role) const
{
    QmlMetadata* meta = get(index.row());
    if (!index.isValid() || !meta)
        return QVariant();
    switch (role) {
    case Qt::DisplayRole:
    case NameRole:
        return meta->name();
    case ServiceRole:
        return meta->mlt_service();
    case IsAudioRole:
        return meta->isAudio();
    default:
        return QVariant();
    }
}

QHash<int, QByteArray> MetadataModel::roleNames() const
{
    return {{NameRole, "name"}, {ServiceRole, "service"}, {IsAudioRole, "isAudio"}};
}

void MetadataModel::add(QmlMetadata* data)
{
    beginInsertRows(QModelIndex(), m_list.size(), m_list.size());
    m_list.append(data);
    endInsertRows();
}

QmlMetadata* MetadataModel::get(int row) const
{
    return (row >= 0 && row < m_list.size()) ? m_list.at(row) : nullptr;
}

void MetadataModel::setFilter(MetadataFilter filter)
{
    beginResetModel();
    m_filter = filter;
    endResetModel();
    emit filterChanged();
}
