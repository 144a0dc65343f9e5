#include "stickerdockwidget.h"

StickerDockWidget::StickerDockWidget(MainInterface* main, QWidget* parent)
    : BaseDockWidget(main, parent)
{
    setObjectName(QStringLiteral("StickerDockWidget"));
}

QString StickerDockWidget::heading() const
{
    return tr("Stickers");
}
