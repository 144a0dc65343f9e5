#ifndef TIMELINETRIANGLE_H
#define TIMELINETRIANGLE_H

#include <QQuickPaintedItem>

// A black triangle with its right angle at the top-left corner. It has no
// properties of its own, so it needs no meta-object of its own either.
class TimelineTriangle : public QQuickPaintedItem
{
public:
    explicit TimelineTriangle(QQuickItem* parent = nullptr);

    void paint(QPainter* painter) override;
};

#endif // TIMELINETRIANGLE_H
