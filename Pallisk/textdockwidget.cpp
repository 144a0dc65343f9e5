#include "textdockwidget.h"

TextDockWidget::TextDockWidget(MainInterface* main, QWidget* parent)
    : BaseDockWidget(main, parent)
{
    setObjectName(QStringLiteral("TextDockWidget"));
}

QString TextDockWidget::heading() const
{
    return tr("Text/Credit");
}
