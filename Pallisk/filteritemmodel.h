#ifndef FILTERITEMMODEL_H
#define FILTERITEMMODEL_H

#include "baseitemmodel.h"

// The filters of one class of the program's filter catalogue. A drag of a
// filter carries its catalogue index under "filter/filterindex".
class PALLISK_EXPORT FilterItemModel : public BaseItemModel
{
    Q_OBJECT

public:
    explicit FilterItemModel(QObject* parent = nullptr);

    // The first index's catalogue index as decimal text; nothing else, and
    // no format at all for an empty list.
    QMimeData* mimeData(const QModelIndexList& indexes) const override;

    // The record of a filter item: its catalogue index and the path of its
    // preview clip.
    static QByteArray filterRecord(int index, const QString& previewFile);
    // Reads a filter record; false (and nothing written) for anything else.
    static bool readFilterRecord(const QByteArray& record, int* index, QString* previewFile);

    static const char* const kMimeType;
};

#endif // FILTERITEMMODEL_H
