#include "colorwheelitem.h"

#include <QPainter>

ColorWheelItem::ColorWheelItem(QQuickItem* parent)
    : QQuickPaintedItem(parent)
{
}

void ColorWheelItem::setColor(const QColor& color)
{
    if (color == m_color)
        return;
    m_color = color;
    update();
    emit colorChanged(m_color);
}

void ColorWheelItem::paint(QPainter* painter)
{
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(m_color);
    painter->drawEllipse(boundingRect().adjusted(5, 5, -5, -5));
}
