#ifndef TEXTITEMMODEL_H
#define TEXTITEMMODEL_H

#include "baseitemmodel.h"

class MainInterface;

// The text templates of one class. A drag of a template carries it as the
// program's MLT XML.
class PALLISK_EXPORT TextItemModel : public BaseItemModel
{
    Q_OBJECT

public:
    TextItemModel(MainInterface* mainInterface, QObject* parent = nullptr);

    // The drag data of the first index's template; without any format when
    // the list is empty or the program cannot open the template.
    QMimeData* mimeData(const QModelIndexList& indexes) const override;

private:
    MainInterface* m_mainInterface;
};

#endif // TEXTITEMMODEL_H
