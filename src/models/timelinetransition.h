#ifndef TIMELINETRANSITION_H
#define TIMELINETRANSITION_H

#include <QColor>
#include <QQuickPaintedItem>

// The shape the timeline shows for a transition between two clips: a
// triangle with its right angle at the top-left corner, filled from top to
// bottom with a gradient from colorA to colorB.
class TimelineTransition : public QQuickPaintedItem
{
    Q_OBJECT
    Q_PROPERTY(QColor colorA READ colorA WRITE setColorA NOTIFY propertyChanged)
    Q_PROPERTY(QColor colorB READ colorB WRITE setColorB NOTIFY propertyChanged)

public:
    explicit TimelineTransition(QQuickItem* parent = nullptr);

    void paint(QPainter* painter) override;

    QColor colorA() const { return m_colorA; }
    void setColorA(const QColor& color);
    QColor colorB() const { return m_colorB; }
    void setColorB(const QColor& color);

signals:
    void propertyChanged();

private:
    QColor m_colorA;
    QColor m_colorB;
};

#endif // TIMELINETRANSITION_H
