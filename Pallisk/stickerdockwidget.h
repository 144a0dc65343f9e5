#ifndef STICKERDOCKWIDGET_H
#define STICKERDOCKWIDGET_H

#include "basedockwidget.h"

class MainInterface;

// The dock of the stickers. For now it shows only its heading.
class PALLISK_EXPORT StickerDockWidget : public BaseDockWidget
{
    Q_OBJECT

public:
    explicit StickerDockWidget(MainInterface* mainInterface, QWidget* parent = nullptr);

protected:
    void setupTopBarUi() override;
    UnsortMap<QString, BaseItemModel*>* createAllClassesItemModel() override;
    void addItemToTimeline(const QStandardItem* item) override;
    void preview(const QStandardItem* item) override;

private:
    MainInterface* m_mainInterface;
};

#endif // STICKERDOCKWIDGET_H
