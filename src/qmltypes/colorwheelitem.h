#ifndef COLORWHEELITEM_H
#define COLORWHEELITEM_H

#include <QColor>
#include <QQuickPaintedItem>

// A hue and saturation wheel for a filter panel.
//
// For now it paints the current colour; the wheel and its slider come with
// the colour pickers' own work.
class ColorWheelItem : public QQuickPaintedItem
{
    Q_OBJECT
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)

public:
    explicit ColorWheelItem(QQuickItem* parent = nullptr);

    QColor color() const { return m_color; }
    void setColor(const QColor& color);

    void paint(QPainter* painter) override;

signals:
    void colorChanged(const QColor& color);

private:
    QColor m_color {0, 0, 0, 0};
};

#endif // COLORWHEELITEM_H
