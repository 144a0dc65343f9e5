#include "stickerdockwidget.h"

#include "ui_basedockwidget.h"

#include <QLabel>

StickerDockWidget::StickerDockWidget(MainInterface* mainInterface, QWidget* parent)
    : BaseDockWidget(parent)
    , m_mainInterface(mainInterface)
{
    setObjectName(QStringLiteral("StickerDockWidget"));
}

void StickerDockWidget::setupTopBarUi()
{
    auto heading = new QLabel(tr("Stickers"), this);
    heading->setObjectName(QStringLiteral("headingLabel"));
    heading->setStyleSheet(QStringLiteral("color: rgb(225,225,225)"));
    ui->horizontalLayout_titlebar->insertWidget(0, heading);
    ui->comboBox_class->hide();
}

UnsortMap<QString, BaseItemModel*>* StickerDockWidget::createAllClassesItemModel()
{
    return new UnsortMap<QString, BaseItemModel*>;
}

void StickerDockWidget::addItemToTimeline(const QStandardItem* item)
{
    Q_UNUSED(item)
}

void StickerDockWidget::preview(const QStandardItem* item)
{
    Q_UNUSED(item)
}
