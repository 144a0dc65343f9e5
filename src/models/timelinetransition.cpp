/*
 * Paints a triangle filled with a vertical gradient between two colours. A setter that really
 * changes a colour emits propertyChanged, which the constructor ties to update(), so painting is
 * scheduled and not done inside the setter.
 */
#include "timelinetransition.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

TimelineTransition::TimelineTransition(QQuickItem* parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    connect(this, &TimelineTransition::propertyChanged, this, &QQuickItem::update);
}

void TimelineTransition::paint(QPainter* painter)
{
    QLinearGradient gradient(0, 0, 0, height());
    gradient.setColorAt(0, m_colorA);
    gradient.setColorAt(1, m_colorB);

    // Covers the upper left half of the item; the lower right half stays unpainted. The shape
    // narrows to a point at the bottom, so the second colour is reached only in that corner.
    QPainterPath path;
    path.moveTo(0, 0);
    path.lineTo(0, height());
    path.lineTo(width(), 0);
    path.closeSubpath();
    painter->fillPath(path, gradient);
}

void TimelineTransition::setColorA(const QColor& color)
{
    if (color == m_colorA)
        return;
    m_colorA = color;
    emit propertyChanged();
}

void TimelineTransition::setColorB(const QColor& color)
{
    if (color == m_colorB)
        return;
    m_colorB = color;
    emit propertyChanged();
}
