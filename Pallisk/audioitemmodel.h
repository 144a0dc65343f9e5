#ifndef AUDIOITEMMODEL_H
#define AUDIOITEMMODEL_H

#include "baseitemmodel.h"

class MainInterface;

// The music pieces or sound effects of one class. A drag of a sound
// carries it as the program's MLT XML.
class PALLISK_EXPORT AudioItemModel : public BaseItemModel
{
    Q_OBJECT

public:
    AudioItemModel(MainInterface* mainInterface, QObject* parent = nullptr);

    // The drag data of the first index's sound; without any format when the
    // list is empty or the program cannot open the file.
    QMimeData* mimeData(const QModelIndexList& indexes) const override;

private:
    MainInterface* m_mainInterface;
};

#endif // AUDIOITEMMODEL_H
