#ifndef STICKERITEMMODEL_H
#define STICKERITEMMODEL_H

#include "baseitemmodel.h"

class MainInterface;

// The stickers of one class. A drag of a sticker carries the clip that the
// animation chosen last makes of it.
class PALLISK_EXPORT StickerItemModel : public BaseItemModel
{
    Q_OBJECT

public:
    StickerItemModel(MainInterface* mainInterface, QObject* parent = nullptr);

    QString currentAnimationFile() const { return m_animationFile; }

    // The program's MLT XML of the sticker clip and its length in frames;
    // null without an interface, before an animation is known, or when the
    // program makes no clip.
    QMimeData* mimeData(const QModelIndexList& indexes) const override;

public slots:
    void updatCurrentSelectedAnimationFilePath(QString& strAnimationPath);

private:
    MainInterface* m_mainInterface;
    QString m_animationFile;
};

#endif // STICKERITEMMODEL_H
