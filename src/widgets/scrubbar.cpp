/*
 * Draws a frame ruler in two layers and turns mouse gestures on it into seek and trim signals.
 * updatePixmap() renders the groove and the in/out band into a cached pixmap, and paintEvent()
 * lays the head and the two handles over it, so moving the head repaints only a strip. A press
 * picks the control to drag, moves apply to that control, and the release reports the trims and
 * lets go. The conversions between pixels and frames rest on setScale(), which therefore comes
 * before points and seeks.
 */
#include "scrubbar.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPaintEvent>

#include <cmath>

namespace {

const QColor kGrooveColour(49, 53, 56);
const QColor kBandColour(63, 151, 141);
const QColor kBandInnerColour(13, 81, 73);
const QColor kMarkerColour(180, 180, 180);

} // namespace

ScrubBar::ScrubBar(QWidget* parent)
    : QWidget(parent)
{
    setMouseTracking(true);
    setMinimumHeight(kMarkerHeight);
}

int ScrubBar::frameAt(double x) const
{
    // Without a usable scale (no frames, or a ruler narrower than its
    // margins) every point means the first frame.
    if (!hasScale())
        return 0;
    // With a width of 228 and 100 frames the scale is 200 / 100 = 2.0, so x = 35 gives (35 - 14) /
    // 2.0 = 10.5, cut to frame 10. The left margin comes out negative and means frame 0; the right
    // margin is held to m_max.
    const double value = (qRound(x) - kMargin) / m_scale;
    if (value < 0)
        return 0;
    return int(qMin(double(m_max), value));
}

// Counts from the end of the left margin: the widget coordinate is this value plus kMargin.
int ScrubBar::pixelOf(int frame) const
{
    return hasScale() ? int(frame * m_scale) : 0;
}

void ScrubBar::setScale(int maximum)
{
    m_max = maximum;
    // A ruler over no frames, or narrower than its margins, has no scale:
    // dividing by the frame count would give an infinite or undefined
    // number, whose conversion to pixels is undefined.
    if (maximum > 0 && width() > 2 * kMargin)
        m_scale = double(width() - 2 * kMargin) / maximum;
    else
        m_scale = -1.0;
    if (std::fabs(m_scale) <= 1e-12)
        m_scale = -1.0;
    m_head = -1;
    updatePixmap();
}

void ScrubBar::setInPoint(int in)
{
    // -1 stands for no in point.
    m_in = qMax(in, -1);
    updatePixmap();
    emit inChanged(in);
}

void ScrubBar::setOutPoint(int out)
{
    // Clamped to the current maximum, so setScale() has to come first: with the initial maximum of
    // 1, an out point of 50 would be stored as 1.
    m_out = qMin(out, m_max);
    updatePixmap();
    emit outChanged(out);
}

bool ScrubBar::onSeek(int value)
{
    // During a head drag m_head follows the mouse, so a seek that arrives late cannot pull it back
    // to an older frame.
    if (m_activeControl != HeadControl)
        m_head = value;
    const int oldPixel = m_headPixel;
    m_headPixel = pixelOf(value);
    const int half = height() / 2;
    // One rectangle covers the head's old and new places. At height 20, going from pixel 100 to
    // 130 repaints x = 104 to 153: the markers stand at 114 and 144 and reach from 10 left to 9
    // right of that.
    const int left = qMin(oldPixel, m_headPixel);
    const int right = left + half + qAbs(oldPixel - m_headPixel) + kMargin - 1;
    update(QRect(QPoint(left - half + kMargin, 0), QPoint(right, height() - 1)));
    return true;
}

void ScrubBar::updateHeadStrip(int headPixel)
{
    const int half = height() / 2;
    update(headPixel + kMargin - half, 0, 2 * half, height());
}

void ScrubBar::mousePressEvent(QMouseEvent* event)
{
    const int x = qRound(event->localPos().x());
    const int frame = frameAt(event->localPos().x());
    m_inAtPress = m_in;
    m_outAtPress = m_out;
    bool handleHit = false;
    // Handles can be grabbed only when both points are set. The offsets already include the
    // margin: an in point at pixel 40 is drawn from x = 44 to its line at 54 and reacts from 42 to
    // 60.
    if (m_in >= 0 && m_out >= 0 && hasScale()) {
        const int in = pixelOf(m_in);
        const int out = pixelOf(m_out);
        // Where the two handles overlap the in handle wins.
        if (x >= in + 2 && x <= in + 20) {
            handleHit = true;
            m_activeControl = InControl;
            if (frame <= m_out) {
                m_in = qMax(frame, -1);
                updatePixmap();
                emit inChanged(frame);
            }
        } else if (x >= out + 8 && x <= out + 26) {
            handleHit = true;
            m_activeControl = OutControl;
            if (frame >= m_in) {
                m_out = qMin(frame, m_max);
                updatePixmap();
                emit outChanged(frame);
            }
        }
    }
    if (!handleHit && m_head >= 0) {
        m_activeControl = HeadControl;
        // Has to run before m_head changes, as it marks the old place for repainting; onSeek()
        // marks the new one.
        updateHeadStrip(pixelOf(m_head));
        m_head = frame;
    }
    // Sent for handle presses too, so the seek position follows the handle.
    emit seeked(frame);
}

void ScrubBar::mouseMoveEvent(QMouseEvent* event)
{
    // Mouse tracking also delivers moves with no button held, which must not drag anything.
    if (!(event->buttons() & Qt::LeftButton))
        return;
    const int frame = frameAt(event->localPos().x());
    switch (m_activeControl) {
    case HeadControl:
        updateHeadStrip(pixelOf(m_head));
        m_head = frame;
        break;
    case OutControl:
        // The points may meet but not cross: a move beyond the in point leaves the out point where
        // it was.
        if (frame >= m_in) {
            m_out = qMin(frame, m_max);
            updatePixmap();
            emit outChanged(frame);
        }
        break;
    case InControl:
        if (frame <= m_out) {
            m_in = qMax(frame, -1);
            updatePixmap();
            emit inChanged(frame);
        }
        break;
    default:
        break;
    }
    emit seeked(frame);
}

void ScrubBar::mouseReleaseEvent(QMouseEvent* event)
{
    Q_UNUSED(event)
    // One trim per gesture, and only when the point really moved.
    if (m_in != m_inAtPress)
        emit oneActionTrimIn(m_in);
    if (m_out != m_outAtPress)
        emit oneActionTrimOut(m_out);
    // From here on onSeek() sets m_head again.
    m_activeControl = NoControl;
}

void ScrubBar::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.setClipRect(event->rect());
    // The pixmap is sized in device pixels; drawing it into the widget's logical rectangle scales
    // it to fit.
    painter.drawPixmap(QRect(0, 0, width(), height()), m_pixmap);
    if (!isEnabled() || !hasScale())
        return;

    QPen pen(kMarkerColour, 2, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
    auto drawMarker = [&](const QPolygon& triangle, const QLine& line) {
        QPainterPath path;
        path.addPolygon(triangle);
        path.closeSubpath();
        painter.fillPath(path, kMarkerColour);
        painter.setPen(pen);
        painter.drawLine(line);
    };
    if (m_head >= 0) {
        const int x = int(m_head * m_scale + kMargin);
        drawMarker(QPolygon({QPoint(x - 10, 0), QPoint(x + 9, 0), QPoint(x, 9)}),
                   QLine(x, 0, x, height() - 1));
    }
    if (m_in >= 0) {
        const int x = int(m_in * m_scale + kMargin);
        drawMarker(QPolygon({QPoint(x - 10, 0), QPoint(x - 10, 19), QPoint(x - 1, 10)}),
                   QLine(x, 0, x, 19));
    }
    if (m_out >= 0) {
        const int x = int(m_out * m_scale + kMargin);
        drawMarker(QPolygon({QPoint(x + 10, 0), QPoint(x + 10, 19), QPoint(x, 10)}),
                   QLine(x, 0, x, 19));
    }
}

// A new width changes the pixels per frame and the pixmap's size. Going through setScale() also
// clears the head until the next onSeek().
void ScrubBar::resizeEvent(QResizeEvent* event)
{
    Q_UNUSED(event)
    setScale(m_max);
}

bool ScrubBar::event(QEvent* event)
{
    const bool result = QWidget::event(event);
    // A disabled ruler shows no groove or band, so enabling redraws too.
    if (event->type() == QEvent::StyleChange || event->type() == QEvent::PaletteChange
        || event->type() == QEvent::EnabledChange)
        updatePixmap();
    return result;
}

void ScrubBar::updatePixmap()
{
    const int r = qMax(1, qRound(devicePixelRatioF()));
    const int w = width() * r;
    const int h = height() * r;
    // A pixmap with a zero side would be null and could not be painted on, hence at least one
    // pixel each way.
    m_pixmap = QPixmap(qMax(1, w), qMax(1, h));
    m_pixmap.fill(palette().window().color());
    const int grooveTop = (h - kGrooveHeight) / 2;
    QPainter painter(&m_pixmap);
    if (!isEnabled()) {
        painter.fillRect(0, grooveTop, w, kGrooveHeight, palette().window());
    } else {
        painter.fillRect(QRect(QPoint(kMargin * r, grooveTop),
                               QPoint(w - kMargin * r - 1, grooveTop + kGrooveHeight - 1)),
                         kGrooveColour);
        if (m_in >= 0 && m_in < m_out && hasScale()) {
            const int a = int(m_in * m_scale * r);
            const int b = int(m_out * m_scale * r);
            painter.fillRect(QRect(QPoint(kMargin * r + a, 0),
                                   QPoint(kMargin * r + b - 1, kMarkerHeight * r - 1)),
                             kBandColour);
            // Leaves a frame of the band colour around the inner fill. At ratio 1 with a = 100 and
            // b = 200 the band spans x = 114 to 213 and the inner part 117 to 210: three pixels at
            // each side, one at top and bottom.
            painter.fillRect(QRect(QPoint(kMargin * r + a + r + 2, r),
                                   QPoint(kMargin * r + b - r - 3 - int(std::floor(r * 0.5)),
                                          (kMarkerHeight - 1) * r - 1)),
                             kBandInnerColour);
        }
    }
    painter.end();
    update();
}
