#ifndef TIMELINEPROPERTIESWIDGET_H
#define TIMELINEPROPERTIESWIDGET_H

#include <Mlt.h>

#include <QWidget>

namespace Ui {
class TimelinePropertiesWidget;
}

// The properties panel of the timeline as a whole: the video mode of the
// project (the engine's profile), which every track follows. It shows the
// mode as it is when the panel is made.
//
// GUI thread only.
class TimelinePropertiesWidget : public QWidget
{
    Q_OBJECT

public:
    explicit TimelinePropertiesWidget(Mlt::Service& service, QWidget* parent = nullptr);
    ~TimelinePropertiesWidget() override;

private:
    Ui::TimelinePropertiesWidget* ui;
    // Only asked whether it is valid: an invalid one (no timeline) keeps
    // the form's placeholders.
    Mlt::Service m_service;
};

#endif // TIMELINEPROPERTIESWIDGET_H
