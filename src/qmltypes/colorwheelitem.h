#ifndef COLORWHEELITEM_H
#define COLORWHEELITEM_H

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QQuickPaintedItem>
#include <QRegion>

// A colour chooser for a filter panel: a hue and saturation wheel and,
// beside it, a value slider. The wheel is as tall as the item, unless the
// item is narrower than 1.1 times its height, when the width sets its size.
//
// Hue 0 (red) lies at 105 degrees counter-clockwise from the right, as
// colour correctors lay out their wheels; the hue grows counter-clockwise.
// A drag that starts on the wheel changes only hue and saturation, one that
// starts on the slider only the value, and each acts only while the pointer
// is over its own part.
class ColorWheelItem : public QQuickPaintedItem
{
    Q_OBJECT
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    Q_PROPERTY(int red READ red WRITE setRed NOTIFY colorChanged)
    Q_PROPERTY(int green READ green WRITE setGreen NOTIFY colorChanged)
    Q_PROPERTY(int blue READ blue WRITE setBlue NOTIFY colorChanged)

public:
    explicit ColorWheelItem(QQuickItem* parent = nullptr);

    QColor color() const { return m_color; }
    void setColor(const QColor& color);
    int red() const { return m_color.red(); }
    void setRed(int red);
    int green() const { return m_color.green(); }
    void setGreen(int green);
    int blue() const { return m_color.blue(); }
    void setBlue(int blue);

    void paint(QPainter* painter) override;

signals:
    void colorChanged(const QColor& color);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void hoverMoveEvent(QHoverEvent* event) override;

private:
    // Where the parts lie for the item's current size; computed at every
    // use, so a resize needs no bookkeeping.
    struct Layout
    {
        int size = 0; // the wheel's square
        int radius = 0;
        int sliderWidth = 0;
        int sliderHeight = 0;
        QRegion wheel;
        QRegion slider;
    };
    Layout layout() const;
    QColor colorAt(const QPoint& point) const;
    void changeColor(const QColor& color);
    void updateCursor(const QPoint& point);
    void drawBackground(const Layout& layout);

    QColor m_color {0, 0, 0, 0};
    QImage m_background;
    QPoint m_lastPoint;
    bool m_mouseDown = false;
    bool m_inWheel = false;
    bool m_inSlider = false;
};

#endif // COLORWHEELITEM_H
