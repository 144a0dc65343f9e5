/*
 * Supplies drag data for the first index only, built from that item's file and the main interface.
 */
#include "audioitemmodel.h"

#include <QMimeData>

AudioItemModel::AudioItemModel(MainInterface* mainInterface, QObject* parent)
    : BaseItemModel(parent)
    , m_mainInterface(mainInterface)
{
}

QMimeData* AudioItemModel::mimeData(const QModelIndexList& indexes) const
{
    return mediaMimeData(m_mainInterface, fileOfItem(firstItem(indexes)));
}
