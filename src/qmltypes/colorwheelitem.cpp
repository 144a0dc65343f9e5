/*
 * Draws a hue and saturation wheel with a value slider and turns mouse positions on them into a
 * colour. A press settles which part the drag belongs to, colorAt() reads the colour for that
 * part, and changeColor() stores it, asks for a repaint and signals it; the setters end in
 * changeColor() too. Painting and hit testing both take their geometry from layout(), so the marks
 * paint() draws follow the positions colorAt() reads. The picture of wheel and slider is kept as
 * an image and redrawn when its size no longer matches the item's.
 */
#include "colorwheelitem.h"

#include <QConicalGradient>
#include <QCursor>
#include <QHoverEvent>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QRadialGradient>

#include <cmath>

namespace {

// The margin around the wheel and above and below the slider.
const int kMargin = 5;
// Where hue 0 lies, counter-clockwise from the right, in degrees and radians.
const qreal kHueZeroDegrees = 105.0;
// The same angle as kHueZeroDegrees, 105 * pi / 180: painting turns by the degrees and colorAt()
// subtracts the radians, so both must change together.
const double kHueZeroRadians = 1.8325957145940461;
const double kTwoPi = 2.0 * M_PI;

} // namespace

ColorWheelItem::ColorWheelItem(QQuickItem* parent)
    : QQuickPaintedItem(parent)
{
    setAcceptedMouseButtons(Qt::LeftButton);
    setAcceptHoverEvents(true);
    setRenderTarget(QQuickPaintedItem::FramebufferObject);
}

void ColorWheelItem::setColor(const QColor& color)
{
    // Writing back the colour just signalled ends here, so a two-way binding does not loop.
    if (color == m_color)
        return;
    changeColor(color);
}

void ColorWheelItem::setRed(int red)
{
    if (red == m_color.red())
        return;
    // Changing a copy keeps green, blue and alpha, and leaves m_color for changeColor() to set.
    QColor color = m_color;
    color.setRed(red);
    changeColor(color);
}

void ColorWheelItem::setGreen(int green)
{
    if (green == m_color.green())
        return;
    QColor color = m_color;
    color.setGreen(green);
    changeColor(color);
}

void ColorWheelItem::setBlue(int blue)
{
    if (blue == m_color.blue())
        return;
    QColor color = m_color;
    color.setBlue(blue);
    changeColor(color);
}

// Does not compare: the callers have already ruled out an unchanged value. The member is set
// before the signal, so a handler that reads color() or red() gets the new one.
void ColorWheelItem::changeColor(const QColor& color)
{
    m_color = color;
    update();
    emit colorChanged(m_color);
}

ColorWheelItem::Layout ColorWheelItem::layout() const
{
    Layout result;
    // Dividing the width by 1.1 leaves room for a slider a tenth as wide as the wheel's square. An
    // item of 330 by 200 gives min(300, 200) = 200: radius 100, a wheel 190 across, and a slider
    // 20 wide and 190 high starting at x = 200.
    result.size = int(qMin(width() / 1.1, height()));
    result.radius = result.size / 2;
    result.sliderWidth = int(result.size / 10);
    result.sliderHeight = result.size - 2 * kMargin;
    result.wheel = QRegion(kMargin, kMargin, result.size - 2 * kMargin,
                           result.size - 2 * kMargin, QRegion::Ellipse);
    result.slider = QRegion(result.size, kMargin, result.sliderWidth, result.sliderHeight);
    return result;
}

// Relies on m_inWheel and m_inSlider, which mousePressEvent() sets first. With neither set, or
// with a point outside the item, the result is an invalid colour, which callers must test for.
QColor ColorWheelItem::colorAt(const QPoint& point) const
{
    if (!QRect(0, 0, int(width()), int(height())).contains(point))
        return QColor();
    const Layout parts = layout();
    if (parts.size <= 0)
        return QColor();
    if (m_inWheel) {
        // The square maps to -1..1 on both axes, with y turned to point up. For size 200 the point
        // (150, 100) gives x = 0.5 and y = 0, so saturation 0.5; its angle of 0 less 105 degrees
        // is negative and wraps to 255, the hue.
        const double x = 2.0 * point.x() / parts.size - 1.0;
        const double y = 2.0 * (1.0 - double(point.y()) / parts.size) - 1.0;
        const double saturation = qMin(std::hypot(x, y), 1.0);
        double angle = std::atan2(y, x) - kHueZeroRadians;
        if (angle < 0)
            angle += kTwoPi;
        return QColor::fromHsvF(angle / kTwoPi, saturation, m_color.valueF(), 1.0);
    }
    if (m_inSlider) {
        if (parts.sliderHeight <= 0)
            return QColor();
        // The inverse of the bar's place in paint(): for size 200 the height is 190, so y = 5
        // gives 1 and y = 100 gives 0.5.
        const double value =
            qBound(0.0, 1.0 - double(point.y() - kMargin) / parts.sliderHeight, 1.0);
        // hsvHueF() keeps a grey grey (-1) where hueF() would make it red.
        return QColor::fromHsvF(m_color.hsvHueF(), m_color.hsvSaturationF(), value, 1.0);
    }
    return QColor();
}

void ColorWheelItem::drawBackground(const Layout& parts)
{
    m_background = QImage(int(width()), int(height()), QImage::Format_ARGB32_Premultiplied);
    m_background.fill(Qt::transparent);
    if (m_background.isNull())
        return;
    const int wheelRadius = parts.radius - kMargin;
    {
        // This painter must end before the next one begins on the same image, hence the block.
        QPainter painter(&m_background);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.translate(parts.radius, parts.radius);
        // A positive rotation is clockwise on screen, so the minus sign turns the gradient's start
        // counter-clockwise to hue 0.
        painter.rotate(-kHueZeroDegrees);
        painter.setPen(Qt::NoPen);
        const QRectF disk(-wheelRadius, -wheelRadius, 2 * wheelRadius, 2 * wheelRadius);

        QConicalGradient hues(0, 0, 0);
        hues.setColorAt(0.0, Qt::red);
        hues.setColorAt(1.0 / 6.0, Qt::yellow);
        hues.setColorAt(0.375, Qt::green);
        hues.setColorAt(0.5, Qt::cyan);
        hues.setColorAt(2.0 / 3.0, Qt::blue);
        hues.setColorAt(0.875, Qt::magenta);
        hues.setColorAt(1.0, Qt::red);
        painter.setBrush(hues);
        painter.drawEllipse(disk);

        // Saturation falls towards the centre.
        QRadialGradient whiteCentre(0, 0, parts.radius);
        // The fade ends at parts.radius, not at the disk's edge, on the same scale as colorAt():
        // for size 200 the rim lies at 95 of 100, where a little white remains.
        whiteCentre.setColorAt(0.0, Qt::white);
        whiteCentre.setColorAt(1.0, Qt::transparent);
        painter.setBrush(whiteCentre);
        painter.drawEllipse(disk);
    }
    QPainter painter(&m_background);
    painter.translate(parts.size, kMargin);
    painter.setPen(Qt::NoPen);
    QLinearGradient values(0, 0, parts.sliderWidth, parts.sliderHeight);
    values.setColorAt(0.0, Qt::white);
    values.setColorAt(1.0, Qt::black);
    painter.setBrush(values);
    painter.drawRect(0, 0, parts.sliderWidth, parts.sliderHeight);
}

void ColorWheelItem::paint(QPainter* painter)
{
    const Layout parts = layout();
    if (m_background.size() != QSize(int(width()), int(height())))
        drawBackground(parts);
    if (m_background.isNull())
        return;
    painter->drawImage(0, 0, m_background);

    // The colour's place on the wheel.
    painter->setPen(QPen(Qt::white, 2));
    painter->setBrush(Qt::black);
    painter->translate(parts.radius, parts.radius);
    // A grey has hue() -1, but its saturation is 0, so the mark sits at the centre whatever the
    // rotation.
    painter->rotate(360.0 - m_color.hue());
    painter->rotate(-kHueZeroDegrees);
    painter->drawEllipse(QRectF(parts.radius * m_color.saturationF() - 4, -4, 8, 8));
    painter->resetTransform();

    // The value's bar on the slider.
    painter->setPen(QPen(Qt::white, 2));
    painter->setBrush(Qt::black);
    painter->translate(parts.size, (parts.size - 2 * kMargin) * (1.0 - m_color.valueF()) + kMargin);
    // The second corner is inclusive, so the bar is sliderWidth wide and 4 high.
    painter->drawRect(QRect(QPoint(0, 0), QPoint(parts.sliderWidth - 1, 3)));
    painter->resetTransform();
}

void ColorWheelItem::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    m_lastPoint = event->localPos().toPoint();
    const Layout parts = layout();
    // Settled once per press and kept until release, so a drag that strays onto the other part
    // does not switch to it.
    m_inWheel = parts.wheel.contains(m_lastPoint);
    m_inSlider = !m_inWheel && parts.slider.contains(m_lastPoint);
    if (m_inWheel || m_inSlider) {
        const QColor color = colorAt(m_lastPoint);
        if (color.isValid() && color != m_color)
            changeColor(color);
    }
    // Also reached by a press beside both parts; with neither flag set, the moves that follow
    // change no colour.
    m_mouseDown = true;
    event->accept();
}

void ColorWheelItem::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint point = event->localPos().toPoint();
    updateCursor(point);
    if (!m_mouseDown)
        return;
    m_lastPoint = point;
    const Layout parts = layout();
    if ((m_inWheel && parts.wheel.contains(point))
        || (m_inSlider && parts.slider.contains(point))) {
        const QColor color = colorAt(point);
        if (color.isValid() && color != m_color)
            changeColor(color);
    }
}

void ColorWheelItem::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_mouseDown = false;
    m_inWheel = false;
    m_inSlider = false;
}

void ColorWheelItem::hoverMoveEvent(QHoverEvent* event)
{
    updateCursor(event->posF().toPoint());
}

void ColorWheelItem::updateCursor(const QPoint& point)
{
    const Layout parts = layout();
    if (parts.wheel.contains(point) || parts.slider.contains(point))
        setCursor(Qt::CrossCursor);
    else
        unsetCursor();
}
