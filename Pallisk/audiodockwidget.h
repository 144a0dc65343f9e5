#ifndef AUDIODOCKWIDGET_H
#define AUDIODOCKWIDGET_H

#include "basedockwidget.h"

class PALLISK_EXPORT AudioDockWidget : public BaseDockWidget
{
    Q_OBJECT

public:
    explicit AudioDockWidget(MainInterface* main, QWidget* parent = nullptr);

protected:
    QString heading() const override;
};

#endif // AUDIODOCKWIDGET_H
