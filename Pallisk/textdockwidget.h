#ifndef TEXTDOCKWIDGET_H
#define TEXTDOCKWIDGET_H

#include "basedockwidget.h"

class PALLISK_EXPORT TextDockWidget : public BaseDockWidget
{
    Q_OBJECT

public:
    explicit TextDockWidget(MainInterface* main, QWidget* parent = nullptr);

protected:
    QString heading() const override;
};

#endif // TEXTDOCKWIDGET_H
