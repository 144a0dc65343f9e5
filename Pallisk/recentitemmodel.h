#ifndef RECENTITEMMODEL_H
#define RECENTITEMMODEL_H

#include "baseitemmodel.h"

class MainInterface;

// The recently opened files of one class of the recent files dock. A drag
// of a file carries it as the program's MLT XML.
class PALLISK_EXPORT RecentItemModel : public BaseItemModel
{
    Q_OBJECT

public:
    RecentItemModel(MainInterface* mainInterface, QObject* parent = nullptr);

    // The drag data of the first index's file; null (no drag at all) when
    // the list is empty or the program can no longer open the file, so a
    // drag never drops an empty clip on the timeline.
    QMimeData* mimeData(const QModelIndexList& indexes) const override;

private:
    MainInterface* m_mainInterface;
};

#endif // RECENTITEMMODEL_H
