#include "recentdockwidget.h"

#include "ui_basedockwidget.h"

#include <QLabel>

RecentDockWidget::RecentDockWidget(MainInterface* mainInterface, QWidget* parent)
    : BaseDockWidget(parent)
    , m_mainInterface(mainInterface)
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

void RecentDockWidget::setupTopBarUi()
{
    auto heading = new QLabel(tr("Media"), this);
    heading->setObjectName(QStringLiteral("headingLabel"));
    heading->setStyleSheet(QStringLiteral("color: rgb(225,225,225)"));
    ui->horizontalLayout_titlebar->insertWidget(0, heading);
    ui->comboBox_class->hide();
}

UnsortMap<QString, BaseItemModel*>* RecentDockWidget::createAllClassesItemModel()
{
    return new UnsortMap<QString, BaseItemModel*>;
}

void RecentDockWidget::addItemToTimeline(const QStandardItem* item)
{
    Q_UNUSED(item)
}

void RecentDockWidget::preview(const QStandardItem* item)
{
    Q_UNUSED(item)
}
