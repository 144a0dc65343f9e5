/*
 * Builds the triangle from the item's current width and height at each paint, with antialiasing on
 * for its slanted edge.
 */
#include "timelinetriangle.h"

#include <QPainter>
#include <QPainterPath>

TimelineTriangle::TimelineTriangle(QQuickItem* parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void TimelineTriangle::paint(QPainter* painter)
{
    QPainterPath path;
    path.moveTo(0, 0);
    path.lineTo(width(), 0);
    path.lineTo(0, height());
    path.closeSubpath();
    painter->fillPath(path, Qt::black);
}
