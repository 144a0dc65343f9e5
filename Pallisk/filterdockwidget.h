#ifndef FILTERDOCKWIDGET_H
#define FILTERDOCKWIDGET_H

#include "basedockwidget.h"

// The dock of the video (type 0) or audio (type 1) filter catalogue. It
// stays empty until the program hands it the catalogue.
class PALLISK_EXPORT FilterDockWidget : public BaseDockWidget
{
    Q_OBJECT

public:
    enum FilterType { VideoFilter = 0, AudioFilter = 1 };

    FilterDockWidget(MainInterface* main, int type, QWidget* parent = nullptr);

    int type() const { return m_type; }

protected:
    QString heading() const override;

private:
    int m_type;
};

#endif // FILTERDOCKWIDGET_H
