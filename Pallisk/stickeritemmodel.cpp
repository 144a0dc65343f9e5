/*
 * Makes the drag data of a sticker by combining its picture with the animation path last received
 * through the slot. The clip is built anew for each drag, so a change of animation needs no update
 * of the items.
 */
#include "stickeritemmodel.h"

#include "maininterface.h"
#include "stickerdockwidget.h"

#include <QMimeData>

StickerItemModel::StickerItemModel(MainInterface* mainInterface, QObject* parent)
    : BaseItemModel(parent)
    , m_mainInterface(mainInterface)
{
}

QMimeData* StickerItemModel::mimeData(const QModelIndexList& indexes) const
{
    const QString picture = fileOfItem(firstItem(indexes));
    if (!m_mainInterface || picture.isEmpty())
        return nullptr;
    void* handle = StickerDockWidget::createFileHandle(m_mainInterface, m_animationFile, picture);
    if (!handle)
        return nullptr;
    auto data = new QMimeData;
    const QString mimeType = m_mainInterface->getXMLMimeTypeForDragDrop();
    data->setData(mimeType, m_mainInterface->getXmlForDragDrop(handle).toUtf8());
    data->setText(QString::number(m_mainInterface->getPlayTime(handle)));
    // Both the XML and the play time are read through the handle, so it is freed only after them.
    m_mainInterface->destroyFileHandle(handle);
    return data;
}

void StickerItemModel::updatCurrentSelectedAnimationFilePath(QString& strAnimationPath)
{
    m_animationFile = strAnimationPath;
}
