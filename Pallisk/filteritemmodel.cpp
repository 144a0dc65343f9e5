/*
 * Writes and reads the record of a filter item and makes the mime data of a drag from it.
 * mimeData() takes the first item, unpacks its record and passes on the index alone. The two
 * record functions must agree on field order, integer width and stream version.
 */
#include "filteritemmodel.h"

#include <QDataStream>
#include <QIODevice>
#include <QMimeData>

const char* const FilterItemModel::kMimeType = "filter/filterindex";

FilterItemModel::FilterItemModel(QObject* parent)
    : BaseItemModel(parent)
{
}

QMimeData* FilterItemModel::mimeData(const QModelIndexList& indexes) const
{
    auto data = new QMimeData;
    int index = -1;
    const QStandardItem* item = firstItem(indexes);
    // An index of 12 travels as the two characters "12".
    if (item && readFilterRecord(item->data(Qt::UserRole).toByteArray(), &index, nullptr))
        data->setData(QString::fromLatin1(kMimeType), QByteArray::number(index));
    return data;
}

QByteArray FilterItemModel::filterRecord(int index, const QString& previewFile)
{
    QByteArray record;
    QDataStream stream(&record, QIODevice::WriteOnly);
    stream.setVersion(QDataStream::Qt_5_15);
    // The cast fixes the number at four bytes in the record, whatever the size of int.
    stream << qint32(index) << previewFile;
    return record;
}

bool FilterItemModel::readFilterRecord(const QByteArray& record, int* index, QString* previewFile)
{
    QDataStream stream(record);
    stream.setVersion(QDataStream::Qt_5_15);
    qint32 number = 0;
    QString path;
    stream >> number >> path;
    // The outputs are written only after this check, so a failed read leaves the caller's values
    // alone.
    if (stream.status() != QDataStream::Ok)
        return false;
    if (index)
        *index = number;
    if (previewFile)
        *previewFile = path;
    return true;
}
