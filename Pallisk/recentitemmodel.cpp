/*
 * Turns a drag of recent items into mime data for the first item's file, deleting a result without
 * formats so that the view gets null and starts no drag.
 */
#include "recentitemmodel.h"

#include <QMimeData>

RecentItemModel::RecentItemModel(MainInterface* mainInterface, QObject* parent)
    : BaseItemModel(parent)
    , m_mainInterface(mainInterface)
{
}

QMimeData* RecentItemModel::mimeData(const QModelIndexList& indexes) const
{
    const QString path = fileOfItem(firstItem(indexes));
    if (path.isEmpty())
        return nullptr;
    QMimeData* data = mediaMimeData(m_mainInterface, path);
    if (data->formats().isEmpty()) {
        delete data;
        return nullptr;
    }
    return data;
}
