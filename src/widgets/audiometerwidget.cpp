/*
 * Paints one level bar per channel with a slowly falling peak mark, and names the level under the
 * mouse in a tool tip. showAudio() stores the levels, ages the peaks and asks for a repaint.
 * calcGraphRect() derives m_graphRect, m_barSize and m_gradient from the widget's size, labels and
 * channel count; painting and levelTextAt() only read them, so a change to any of those inputs
 * must run it again. Channels count from the bottom up in a horizontal meter and from left to
 * right in a vertical one.
 */
#include "audiometerwidget.h"

#include <QCursor>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include <algorithm>
#include <cmath>

// Maps decibels to a place on the scale in straight pieces, each starting where the one below
// ends: both formulas give 0.15 at -40 and 0.5 at -20. The louder pieces are steeper, so they get
// more room. For example, -12 dB gives 8 * 0.025 + 0.5 = 0.7. Above 0 dB the last piece simply
// continues: 3 dB gives 1.075.
double IEC_ScalePosition(double dB)
{
    if (dB < -70.0)
        return 0.0;
    if (dB < -60.0)
        return (dB + 70.0) * 0.0025;
    if (dB < -50.0)
        return (dB + 60.0) * 0.005 + 0.025;
    if (dB < -40.0)
        return (dB + 50.0) * 0.0075 + 0.075;
    if (dB < -30.0)
        return (dB + 40.0) * 0.015 + 0.15;
    if (dB < -20.0)
        return (dB + 30.0) * 0.02 + 0.3;
    // Values within 0.001 dB of zero are pinned to exactly 1, free of rounding.
    if (std::fabs(dB) <= 0.001)
        return 1.0;
    return (dB + 20.0) * 0.025 + 0.5;
}

double IEC_ScaleMax(double dB, double maxDb)
{
    // Dividing by the place of maxDb stretches the scale so that maxDb lands on 1: with a maximum
    // of -6, a level of -20 gives 0.5 / 0.85, about 0.59. A level above maxDb gives more than 1. A
    // maximum of -70 or less has place 0 and would divide by zero.
    const double full = IEC_ScalePosition(maxDb);
    if (full <= 0.0)
        return 0.0;
    return IEC_ScalePosition(dB) / full;
}

namespace {

QFont smallerLabelFont(const QFont& font)
{
    // 12 points become 10, 10 become 9, and 8 or less stay. Only family and size are carried over,
    // not weight or slant.
    int size = font.pointSize();
    if (size > 10)
        size -= 2;
    else if (size > 8)
        size -= 1;
    return QFont(font.family(), size);
}

} // namespace

AudioMeterWidget::AudioMeterWidget(QWidget* parent)
    : QWidget(parent)
{
    setFont(smallerLabelFont(font()));
    // Without tracking, move events would arrive only while a button is held, and the tool tip
    // would not follow the pointer.
    setAttribute(Qt::WA_MouseTracking);
}

void AudioMeterWidget::setDbLabels(const QVector<int>& labels)
{
    m_dbLabels = labels;
    // The order is relied on twice: the last label sets the full scale, and drawDbLabels() walks
    // from low to high when it drops crowded labels. An empty list removes the labels but keeps
    // the earlier full scale.
    if (!m_dbLabels.isEmpty()) {
        std::sort(m_dbLabels.begin(), m_dbLabels.end());
        m_maxDb = m_dbLabels.last();
    }
    calcGraphRect();
}

void AudioMeterWidget::setChannelLabels(const QStringList& labels)
{
    m_channelLabels = labels;
    calcGraphRect();
}

void AudioMeterWidget::setChannelLabelUnits(const QString& units)
{
    // The units appear only in the tool tip, so the layout need not be computed again.
    m_channelLabelUnits = units;
}

void AudioMeterWidget::setOrientation(Qt::Orientation orientation)
{
    m_orientation = orientation;
    calcGraphRect();
}

void AudioMeterWidget::showAudio(const QVector<double>& dbLevels)
{
    m_levels = dbLevels;
    if (m_peaks.size() == m_levels.size()) {
        for (int i = 0; i < m_levels.size(); ++i) {
            // The peak drops 0.2 dB per call, not per unit of time: at 25 calls a second it falls
            // 5 dB a second. The test below lifts it back to the level, so a peak is never under
            // its bar.
            m_peaks[i] -= 0.2;
            if (m_levels[i] >= m_peaks[i])
                m_peaks[i] = m_levels[i];
        }
    } else {
        // With a different number of channels the old peaks no longer match, so they restart at
        // the levels, and the bars need a new size.
        m_peaks = m_levels;
        calcGraphRect();
    }
    update();
    // The level under a resting pointer changes too, without any mouse event.
    updateToolTip();
}

// Actual levels outrank labels, and 2 stands in until either is known. The result is never 0,
// which calcGraphRect() relies on when it divides by it.
int AudioMeterWidget::channelCount() const
{
    if (!m_levels.isEmpty())
        return m_levels.size();
    if (!m_channelLabels.isEmpty())
        return m_channelLabels.size();
    return 2;
}

void AudioMeterWidget::calcGraphRect()
{
    const QFontMetrics metrics(font());
    const int h = metrics.height();
    const int n = channelCount();
    const int W = width();
    const int H = height();

    if (m_orientation == Qt::Horizontal) {
        int labelWidth = 0;
        if (!m_channelLabels.isEmpty()) {
            for (const QString& label : m_channelLabels)
                labelWidth = qMax(labelWidth, metrics.horizontalAdvance(label));
            labelWidth += 2;
        }
        // Integer division gives rows of whole pixels. With a height of 51, a font height of 12
        // and two channels, (51 - 14) / 2 is 18; the graph is 36 high and the odd pixel stays
        // unused. A very small widget can make this zero or negative.
        const int rowHeight = (H - (m_dbLabels.isEmpty() ? 0 : h + 2)) / n;
        m_graphRect = QRectF(labelWidth, 0, W - labelWidth, n * rowHeight);
        m_barSize = QSizeF(m_graphRect.width(), rowHeight);
        // The gradient spans the whole graph, not a single bar, so a colour marks a fixed place on
        // the scale and a short bar shows only the low colours.
        m_gradient.setStart(m_graphRect.left(), 0);
        m_gradient.setFinalStop(m_graphRect.right(), 0);
    } else {
        int labelWidth = 0;
        if (!m_dbLabels.isEmpty()) {
            for (int label : m_dbLabels)
                labelWidth = qMax(labelWidth, metrics.horizontalAdvance(QString::asprintf("%d", label)));
            labelWidth += 2;
        }
        const int columnWidth = (W - labelWidth) / n;
        m_graphRect = QRectF(labelWidth, 0, n * columnWidth,
                             H - (m_channelLabels.isEmpty() ? 0 : h + 2));
        m_barSize = QSizeF(columnWidth, m_graphRect.height());
        m_gradient.setStart(0, m_graphRect.bottom());
        m_gradient.setFinalStop(0, m_graphRect.top());
    }

    // Stops at the places of -12, -6 and 0 dB relative to the full scale; a
    // stop that falls outside the scale (full scale below 0 dB) is left out,
    // as the gradient would refuse it.
    QGradientStops stops;
    const double full = IEC_ScalePosition(m_maxDb);
    stops << QGradientStop(0.0, Qt::darkGreen);
    if (full > 0.0) {
        // With a full scale of -10 dB, full is 0.75: green lands at 0.93, while yellow at 1.13 and
        // red at 1.33 are dropped.
        const QVector<QPair<double, QColor>> marks = {
            {0.7 / full, Qt::green}, {0.85 / full, Qt::yellow}, {1.0 / full, Qt::red}};
        for (const auto& mark : marks) {
            if (mark.first >= 0.0 && mark.first <= 1.0)
                stops << QGradientStop(mark.first, mark.second);
        }
        // This stop is at 1 by construction. With a maximum of 3 dB, red sits at 1 / 1.075, about
        // 0.93, and the stretch above it darkens.
        if (m_maxDb > 0.0)
            stops << QGradientStop(IEC_ScaleMax(m_maxDb, m_maxDb), Qt::darkRed);
    }
    m_gradient.setStops(stops);
}

void AudioMeterWidget::paintEvent(QPaintEvent*)
{
    if (!isVisible())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, true);
    QColor text = palette().text().color();
    text.setAlpha(255);
    p.setPen(text);
    // Labels come first because text is drawn with the current pen, which turns transparent below
    // so that bars and peak marks have no outline.
    drawDbLabels(p);
    drawChannelLabels(p);
    p.setBrush(m_gradient);
    p.setPen(QPen(Qt::transparent, 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    drawBars(p);
    drawPeaks(p);
}

void AudioMeterWidget::drawDbLabels(QPainter& p)
{
    const QFontMetrics metrics(font());
    const int h = metrics.height();
    const qreal graphBottom = m_graphRect.top() + m_graphRect.height();
    if (m_orientation == Qt::Horizontal) {
        int lastRight = 0;
        for (int label : m_dbLabels) {
            const QString text = QString::asprintf("%d", label);
            const int w = metrics.horizontalAdvance(text);
            int x = int(IEC_ScaleMax(label, m_maxDb) * m_graphRect.width() + m_graphRect.left()
                        - w / 2);
            // The highest label is centred on the end of the scale and would be cut off, so it is
            // moved left until it fits.
            if (x + w > width())
                x = width() - w;
            // A label is drawn only if it clears the previous one by more than a pixel; a skipped
            // label does not move lastRight, so the next one is measured against the last one
            // drawn.
            if (x - lastRight > 1) {
                p.drawText(x, int(graphBottom) + h + 2, text);
                lastRight = x + w;
            }
        }
    } else {
        int lastTop = height();
        for (int label : m_dbLabels) {
            const QString text = QString::asprintf("%d", label);
            const int w = metrics.horizontalAdvance(text);
            // y is the text's baseline; adding half the font height centres the label on its mark.
            // The limit below keeps the top label inside the widget.
            int y = int(graphBottom - IEC_ScaleMax(label, m_maxDb) * m_graphRect.height() + h / 2);
            y = qMax(y, h);
            if (lastTop - y > 1) {
                p.drawText(int(m_graphRect.left() - w - 2), y, text);
                lastTop = y - h;
            }
        }
    }
}

void AudioMeterWidget::drawChannelLabels(QPainter& p)
{
    if (m_channelLabels.isEmpty())
        return;
    const QFontMetrics metrics(font());
    const int h = metrics.height();
    const int count = m_channelLabels.size();
    const qreal graphBottom = m_graphRect.top() + m_graphRect.height();
    int extent = h;
    if (m_orientation != Qt::Horizontal) {
        extent = 0;
        for (const QString& label : m_channelLabels)
            extent = qMax(extent, metrics.horizontalAdvance(label));
        extent += 2;
    }
    // A meter narrower than its labels has a graph of no or negative width,
    // which no step satisfies; the first label alone is then as far as it
    // goes.
    int step = 1;
    // In a vertical meter, eight labels with an extent of 30 need 240 pixels. For a graph 100
    // wide, steps 1 and 2 need 240 and 120, step 3 needs 80, so labels 0, 3 and 6 are candidates.
    while (step < count && (extent * count) / step > m_graphRect.width())
        ++step;

    if (m_orientation == Qt::Horizontal) {
        int lastTop = height();
        for (int i = 0; i < count; i += step) {
            const QString& label = m_channelLabels.at(i);
            const int w = metrics.horizontalAdvance(label);
            // Centres the label on its row, counting rows from the bottom as drawBars() does.
            const int y = int(graphBottom - i * m_barSize.height() - m_barSize.height() / 2 + h / 2);
            if (lastTop - y > 1) {
                p.drawText(int(m_graphRect.left() - w - 2), y, label);
                lastTop = y - h;
            }
        }
    } else {
        int lastRight = 0;
        for (int i = 0; i < count; i += step) {
            const QString& label = m_channelLabels.at(i);
            const int w = metrics.horizontalAdvance(label);
            const int x = int(m_barSize.width() * 0.5 + m_graphRect.left() + i * m_barSize.width()
                              - w / 2);
            if (x > lastRight) {
                p.drawText(x, int(graphBottom + h + 2), label);
                lastRight = x + w;
            }
        }
    }
}

void AudioMeterWidget::drawBars(QPainter& p)
{
    const qreal graphBottom = m_graphRect.top() + m_graphRect.height();
    for (int i = 0; i < m_levels.size(); ++i) {
        const double s = IEC_ScaleMax(m_levels.at(i), m_maxDb);
        QRectF bar;
        if (m_orientation == Qt::Horizontal) {
            bar.setLeft(m_graphRect.left());
            bar.setRight(m_graphRect.left() + s * m_barSize.width());
            bar.setTop(graphBottom - (i + 1) * m_barSize.height());
            // The pixel taken off here separates neighbouring rows; in the vertical case the left
            // edge is moved in by one instead.
            bar.setBottom(graphBottom - i * m_barSize.height() - 1);
        } else {
            bar.setLeft(m_graphRect.left() + i * m_barSize.width() + 1);
            bar.setRight(bar.left() + m_barSize.width() - 1);
            bar.setTop(graphBottom - s * m_graphRect.height());
            bar.setBottom(graphBottom);
        }
        p.drawRoundedRect(bar, 3, 3);
    }
}

void AudioMeterWidget::drawPeaks(QPainter& p)
{
    const qreal graphBottom = m_graphRect.top() + m_graphRect.height();
    for (int i = 0; i < m_peaks.size() && i < m_levels.size(); ++i) {
        // A peak equal to its level would only cover the end of the bar.
        if (qFuzzyCompare(m_peaks.at(i), m_levels.at(i)))
            continue;
        const double s = IEC_ScaleMax(m_peaks.at(i), m_maxDb);
        QRectF mark;
        if (m_orientation == Qt::Horizontal) {
            // The mark is 3 pixels thick and ends at the peak's place. Peaks nearer than that to
            // the start of the scale are skipped, as the mark would stick out of the graph; the
            // vertical case does the same at the bottom.
            mark.setLeft(m_graphRect.left() + s * m_barSize.width() - 3);
            mark.setWidth(3);
            mark.setBottom(graphBottom - i * m_barSize.height() + 1);
            mark.setTop(mark.bottom() - m_barSize.height() + 2);
            if (mark.left() < m_graphRect.left())
                continue;
        } else {
            mark.setLeft(m_graphRect.left() + i * m_barSize.width() + 1);
            mark.setRight(mark.left() + m_barSize.width() - 2);
            mark.setBottom(graphBottom - s * m_graphRect.height() + 3);
            mark.setTop(mark.bottom() - 3);
            if (mark.bottom() > graphBottom)
                continue;
        }
        p.drawRoundedRect(mark, 3, 3);
    }
}

// Reverses the layout of drawBars(): it finds the row or column under the point and returns its
// text, or an empty one where there is no channel.
QString AudioMeterWidget::levelTextAt(const QPointF& pos) const
{
    if (!rect().contains(pos.toPoint()))
        return QString();
    const qreal graphBottom = m_graphRect.top() + m_graphRect.height();
    int index = -1;
    if (m_orientation == Qt::Horizontal) {
        const int rowHeight = int(m_barSize.height());
        // A meter squeezed below a pixel a row has no row to name.
        if (pos.y() < m_graphRect.top() || pos.y() > graphBottom || rowHeight < 1)
            return QString();
        // Counted from the bottom: with rows of 18 pixels, a point 20 above the bottom gives 20 /
        // 18 = 1, the second channel.
        index = int(graphBottom - pos.y()) / rowHeight;
    } else {
        const int columnWidth = int(m_barSize.width());
        if (pos.x() < m_graphRect.left() || pos.x() > m_graphRect.left() + m_graphRect.width()
            || columnWidth < 1)
            return QString();
        index = int(pos.x() - m_graphRect.left()) / columnWidth;
    }
    // The graph may be laid out from labels before there are levels, and a point exactly on the
    // far edge gives an index one too high.
    if (index < 0 || index >= m_levels.size())
        return QString();
    const double level = m_levels.at(index);
    const QString value = level < -90.0 ? QStringLiteral("-inf dB")
                                        : QStringLiteral("%1dB").arg(level, 0, 'f', 1);
    if (index >= m_channelLabels.size())
        return value;
    // The label "50" with the units "Hz" reads "50Hz: -3.2dB". Passing all values to one arg()
    // call keeps a percent sign in a label from being taken for a placeholder.
    if (m_channelLabelUnits.isEmpty())
        return QStringLiteral("%1: %2").arg(m_channelLabels.at(index), value);
    return QStringLiteral("%1%2: %3").arg(m_channelLabels.at(index), m_channelLabelUnits, value);
}

void AudioMeterWidget::updateToolTip()
{
    // The pointer is asked for directly because showAudio() also comes here and has no mouse event
    // to take a position from.
    const QPoint global = QCursor::pos();
    const QString text = levelTextAt(mapFromGlobal(global));
    if (text.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(global, text);
}

void AudioMeterWidget::resizeEvent(QResizeEvent*)
{
    // Painting uses the stored geometry, so it has to be renewed for the new size.
    calcGraphRect();
}

void AudioMeterWidget::mouseMoveEvent(QMouseEvent*)
{
    updateToolTip();
}
