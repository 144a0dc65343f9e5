#include "recentdockwidget.h"

RecentDockWidget::RecentDockWidget(MainInterface* main, QWidget* parent)
    : BaseDockWidget(main, parent)
{
    setObjectName(QStringLiteral("RecentDockWidget"));
}

void RecentDockWidget::add(const QString& path)
{
    if (path.isEmpty())
        return;
    m_files.removeAll(path);
    m_files.prepend(path);
}

QString RecentDockWidget::heading() const
{
    return tr("Media");
}
