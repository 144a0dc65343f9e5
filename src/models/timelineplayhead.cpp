/*
 * Paints the triangle afresh from the item's current size and keeps no state between paints.
 */
#include "timelineplayhead.h"

#include <QPainter>
#include <QPainterPath>
#include <QPalette>

TimelinePlayhead::TimelinePlayhead(QQuickItem* parent)
    : QQuickPaintedItem(parent)
{
}

void TimelinePlayhead::paint(QPainter* painter)
{
    // For an item 10 wide and 6 high the corners are (10, 0), (5, 6) and (0, 0).
    QPainterPath path;
    path.moveTo(width(), 0);
    path.lineTo(width() / 2.0, height());
    path.lineTo(0, 0);
    path.closeSubpath();
    // A default palette is the application's current one.
    const QPalette palette;
    painter->fillPath(path, palette.color(QPalette::Active, QPalette::Highlight));
}
