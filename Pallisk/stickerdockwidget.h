#ifndef STICKERDOCKWIDGET_H
#define STICKERDOCKWIDGET_H

#include "basedockwidget.h"

class PALLISK_EXPORT StickerDockWidget : public BaseDockWidget
{
    Q_OBJECT

public:
    explicit StickerDockWidget(MainInterface* main, QWidget* parent = nullptr);

protected:
    QString heading() const override;
};

#endif // STICKERDOCKWIDGET_H
