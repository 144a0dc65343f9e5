/*
 * Places dB labels along the level meters' curve and paints them. paintEvent() draws what
 * labelPositions() computes from the widget's current size and font, so no layout is stored that a
 * resize could make stale.
 */
#include "audioscale.h"

#include "audiometerwidget.h"

#include <QFontMetrics>
#include <QPainter>

AudioScale::AudioScale(QWidget* parent)
    : QWidget(parent)
    , m_dbscale({5, 0, -5, -10, -15, -20, -25, -30, -35, -40, -50})
{
    QFont smaller = font();
    // Point sizes 11 and 10 both become 9, 9 becomes 8, and 8 or less stays.
    int size = smaller.pointSize();
    if (size > 10)
        size -= 2;
    else if (size > 8)
        size -= 1;
    setFont(QFont(smaller.family(), size));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    setMinimumWidth(QFontMetrics(font()).horizontalAdvance("-60"));
    setFocusPolicy(Qt::NoFocus);
}

QVector<QPair<QString, QPoint>> AudioScale::labelPositions() const
{
    QVector<QPair<QString, QPoint>> positions;
    const QFontMetrics metrics(font());
    const int W = width();
    const int H = height();
    if (H > W) {
        // The first entry, 5, is not drawn upright: its negation, -5 dB, sets how much of the
        // height 0 dB reaches and so leaves headroom above.
        const double scale = IEC_ScalePosition(-m_dbscale.first());
        for (int label : m_dbscale) {
            if (label == m_dbscale.first())
                continue;
            const QString text = QString::asprintf("%d", label);
            const int y = (H - 1) - int(IEC_ScalePosition(label) * (int(scale * H) - 2));
            positions.append({text, QPoint(W - metrics.horizontalAdvance(text), y)});
        }
    } else {
        for (int label : m_dbscale) {
            const QString text = QString::asprintf("%d", label);
            // At 0 dB, position 1, a strip 420 wide gives x = 400 - 10 = 390.
            const int x = int(W * IEC_ScalePosition(label) * 40.0 / 42.0 - 10);
            positions.append({text, QPoint(x, H - 2)});
        }
    }
    return positions;
}

void AudioScale::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    for (const auto& label : labelPositions())
        p.drawText(label.second, label.first);
}
