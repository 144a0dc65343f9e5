#include "audiodockwidget.h"

AudioDockWidget::AudioDockWidget(MainInterface* main, QWidget* parent)
    : BaseDockWidget(main, parent)
{
    setObjectName(QStringLiteral("AudioDockWidget"));
}

QString AudioDockWidget::heading() const
{
    return tr("Music/Sound");
}
