#include "filterdockwidget.h"

FilterDockWidget::FilterDockWidget(MainInterface* main, int type, QWidget* parent)
    : BaseDockWidget(main, parent)
    , m_type(type)
{
    setObjectName(type == AudioFilter ? QStringLiteral("AudioFilterDockWidget")
                                      : QStringLiteral("VideoFilterDockWidget"));
}

QString FilterDockWidget::heading() const
{
    return m_type == AudioFilter ? tr("Audio Filters") : tr("Video Filters");
}
