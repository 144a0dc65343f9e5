#include "timelinewaveform.h"

#include <mltcontroller.h>

#include <QPainter>
#include <QPainterPath>
#include <QPen>

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

// The audio-level lists hold this many level frames a second, whatever the
// project's frame rate.
const double kLevelsPerSecond = 25.0;
// The level of a full-height peak.
const double kFullLevel = 256.0;

// The list position of a point given in the project's frame rate.
int listPosition(int point, double fps)
{
    if (fps <= 0.0)
        return point;
    const double position = point / fps * kLevelsPerSecond;
    return qRound(std::clamp(position, double(INT_MIN + 1), double(INT_MAX - 1)));
}

} // namespace

TimelineWaveform::TimelineWaveform(QQuickItem* parent)
    : QQuickPaintedItem(parent)
{
    setMipmap(true);
    setAntialiasing(true);
    // Chosen here and not while painting: changing the render target
    // schedules another paint, and painting runs while the scene is synced.
    setRenderTarget(QQuickPaintedItem::FramebufferObject);
    connect(this, &TimelineWaveform::propertyChanged, this, &QQuickItem::update);
    connect(this, &TimelineWaveform::inPointChanged, this, &QQuickItem::update);
    connect(this, &TimelineWaveform::outPointChanged, this, &QQuickItem::update);
    connect(this, &TimelineWaveform::visableChanged, this, &QQuickItem::update);
}

void TimelineWaveform::paint(QPainter* painter)
{
    if (!m_isVisible)
        return;
    const QVariantList data = m_levels.toList();
    if (data.isEmpty())
        return;

    const double fps = Mlt::Controller::singleton()->profile().fps();
    const int inPosition = listPosition(m_inPoint, fps);
    const int outPosition = listPosition(m_outPoint, fps);
    const qreal w = width();
    const qreal h = height();
    const double step = double(outPosition) - double(inPosition);
    const double stepPerPixel = step / w;

    // The outline runs along the louder channel of each pair of entries;
    // where the list runs out it ends and drops to the bottom.
    QPainterPath path;
    path.moveTo(-1, h);
    int x = 0;
    for (; x < w; ++x) {
        // In floating point, so that no index beyond the int range is ever
        // made; a NaN fails the test as well.
        const double index = inPosition + std::trunc(stepPerPixel * x);
        if (!(index >= 0.0 && index + 1.0 < data.size()))
            break;
        const int i = int(index);
        const double level = std::max(data.at(i).toDouble(), data.at(i + 1).toDouble());
        path.lineTo(x, h - level / kFullLevel * h);
    }
    path.lineTo(x, h);

    painter->fillPath(path, QBrush(m_fillColor));
    QPen pen(painter->pen());
    pen.setColor(m_fillColor.darker(200));
    painter->strokePath(path, pen);
}

void TimelineWaveform::setLevels(const QVariant& levels)
{
    if (levels == m_levels)
        return;
    m_levels = levels;
    emit propertyChanged();
}

void TimelineWaveform::setFillColor(const QColor& color)
{
    if (color == m_fillColor)
        return;
    m_fillColor = color;
    emit propertyChanged();
}

void TimelineWaveform::setInPoint(int inPoint)
{
    if (inPoint == m_inPoint)
        return;
    m_inPoint = inPoint;
    emit inPointChanged();
}

void TimelineWaveform::setOutPoint(int outPoint)
{
    if (outPoint == m_outPoint)
        return;
    m_outPoint = outPoint;
    emit outPointChanged();
}

void TimelineWaveform::setWaveformVisible(bool visible)
{
    if (visible == m_isVisible)
        return;
    m_isVisible = visible;
    emit visableChanged();
}
