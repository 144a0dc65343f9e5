#ifndef TIMELINEPLAYHEAD_H
#define TIMELINEPLAYHEAD_H

#include <QQuickPaintedItem>

// The head of the timeline's play-head: a triangle pointing down, in the
// highlight colour of the application's palette at the time of painting,
// so that it follows a change of theme. No properties, so no meta-object
// of its own.
class TimelinePlayhead : public QQuickPaintedItem
{
public:
    explicit TimelinePlayhead(QQuickItem* parent = nullptr);

    void paint(QPainter* painter) override;
};

#endif // TIMELINEPLAYHEAD_H
