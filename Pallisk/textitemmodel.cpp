/*
 * Supplies the drag data of the first dragged template by handing its path to the shared
 * mediaMimeData.
 */
#include "textitemmodel.h"

#include <QMimeData>

TextItemModel::TextItemModel(MainInterface* mainInterface, QObject* parent)
    : BaseItemModel(parent)
    , m_mainInterface(mainInterface)
{
}

QMimeData* TextItemModel::mimeData(const QModelIndexList& indexes) const
{
    return mediaMimeData(m_mainInterface, fileOfItem(firstItem(indexes)));
}
