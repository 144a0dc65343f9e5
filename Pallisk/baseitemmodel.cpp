/*
 * Packs what an item stands for into bytes kept under Qt::UserRole, and finds its way back from a
 * view's index to those bytes. itemOf() leads from an index to the item, and fileOfItem() from the
 * item to its path through fileOfRecord(), the counterpart of fileRecord(). mediaMimeData() builds
 * the drag data for a media file, holding the program's handle only while it runs.
 */
#include "baseitemmodel.h"

#include "filehandle.h"
#include "maininterface.h"

#include <QAbstractProxyModel>
#include <QDataStream>
#include <QIODevice>
#include <QMimeData>

namespace {

// Records never leave the process, but a versioned stream keeps reading
// them back independent of the platform's byte order.
const QDataStream::Version kRecordVersion = QDataStream::Qt_5_15;

} // namespace

BaseItemModel::BaseItemModel(QObject* parent)
    : QStandardItemModel(parent)
{
}

QVariant BaseItemModel::data(const QModelIndex& index, int role) const
{
    // The base class is not asked for this role, so an alignment set on a single item has no
    // effect.
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignLeft);
    return QStandardItemModel::data(index, role);
}

QMimeData* BaseItemModel::mimeData(const QModelIndexList& indexes) const
{
    return QStandardItemModel::mimeData(indexes);
}

QByteArray BaseItemModel::fileRecord(const QString& path)
{
    QByteArray record;
    QDataStream stream(&record, QIODevice::WriteOnly);
    stream.setVersion(kRecordVersion);
    stream << path;
    return record;
}

QString BaseItemModel::fileOfRecord(const QByteArray& record)
{
    QDataStream stream(record);
    stream.setVersion(kRecordVersion);
    QString path;
    stream >> path;
    // An empty or cut-off record runs the stream past its end, which leaves a status other than
    // Ok.
    return stream.status() == QDataStream::Ok ? path : QString();
}

QString BaseItemModel::fileOfItem(const QStandardItem* item)
{
    return item ? fileOfRecord(item->data(Qt::UserRole).toByteArray()) : QString();
}

QStandardItem* BaseItemModel::itemOf(const QModelIndex& index)
{
    if (!index.isValid())
        return nullptr;
    if (auto model = qobject_cast<const QStandardItemModel*>(index.model()))
        return model->itemFromIndex(index);
    if (auto proxy = qobject_cast<const QAbstractProxyModel*>(index.model())) {
        // One proxy level is resolved: if the source is itself a proxy, the cast below fails and
        // the result is null.
        const QModelIndex source = proxy->mapToSource(index);
        if (auto model = qobject_cast<const QStandardItemModel*>(source.model()))
            return model->itemFromIndex(source);
    }
    return nullptr;
}

QStandardItem* BaseItemModel::createItem(const QString& name, const QIcon& icon,
                                         const QByteArray& record)
{
    // The item has no model yet, so it belongs to the caller until it is put into one.
    auto item = new QStandardItem(icon, name);
    item->setToolTip(name);
    item->setData(record, Qt::UserRole);
    return item;
}

QMimeData* BaseItemModel::mediaMimeData(MainInterface* main, const QString& path)
{
    auto data = new QMimeData;
    FileHandle handle(main, path);
    // The handle is also null when main is null, so main may be used without a check of its own
    // below.
    if (!handle)
        return data;
    const QString type = main->getXMLMimeTypeForDragDrop();
    data->setData(type, main->getXmlForDragDrop(handle.get()).toUtf8());
    data->setText(QString::number(main->getPlayTime(handle.get())));
    return data;
}

QStandardItem* BaseItemModel::firstItem(const QModelIndexList& indexes) const
{
    if (indexes.isEmpty() || indexes.first().model() != this)
        return nullptr;
    return itemFromIndex(indexes.first());
}
