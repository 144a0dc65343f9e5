#include "advanceddock.h"

#include <QWidget>

AdvancedDock::AdvancedDock(QWidget* parent)
    : QDockWidget(parent)
{
    setObjectName(QStringLiteral("AdvancedDock"));
    setWindowTitle(tr("Export Settings"));
    setFixedSize(532, 437);
    setFeatures(QDockWidget::NoDockWidgetFeatures);
    setWidget(new QWidget(this));
}

AdvancedDock::~AdvancedDock() = default;

void AdvancedDock::setPreset(Mlt::Properties* preset, bool bVideo, bool)
{
    m_preset = preset;
    m_video = bVideo;
}
