#ifndef BASEITEMMODEL_H
#define BASEITEMMODEL_H

#include "pallisk_global.h"

#include <QStandardItemModel>

class MainInterface;

// The items of one class of a dock, in one column. Every item carries its
// display name (also its tool tip), its icon, and under Qt::UserRole the
// record of what it stands for, which only the dock that made it reads
// back. Drags carry other data: each dock's model makes its own.
class PALLISK_EXPORT BaseItemModel : public QStandardItemModel
{
    Q_OBJECT

public:
    explicit BaseItemModel(QObject* parent = nullptr);

    // Item texts are left-aligned under their icons.
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;

    // The record of an item that stands for a file: its absolute path.
    static QByteArray fileRecord(const QString& path);
    // The path of a file record; empty for anything else.
    static QString fileOfRecord(const QByteArray& record);
    // The path of the file an item stands for; empty for a null item.
    static QString fileOfItem(const QStandardItem* item);

    // The item an index stands for, also through a sorting or filtering
    // proxy over an item model; null when there is none.
    static QStandardItem* itemOf(const QModelIndex& index);

    // A new item as every dock shows it.
    static QStandardItem* createItem(const QString& name, const QIcon& icon,
                                     const QByteArray& record);

protected:
    // What a drag of a media file carries: the program's MLT XML of the file
    // under the program's MIME type, and its length in frames as text (the
    // timeline reads it while the drag moves and takes the XML on the drop).
    // The file is opened for the drag and freed before this returns; a file
    // the program cannot open gives mime data without any format.
    static QMimeData* mediaMimeData(MainInterface* main, const QString& path);

    // The item of the first index; null for an empty list (a drag of
    // nothing) or an index of another model.
    QStandardItem* firstItem(const QModelIndexList& indexes) const;
};

#endif // BASEITEMMODEL_H
