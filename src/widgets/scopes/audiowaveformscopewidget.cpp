/*
 * Draws the newest frame's samples as one min/max column per pixel, in one strip per channel, over
 * a separately kept grid. refreshScope works on a pool thread: it rebuilds the grid through
 * createGrid when the layout changes, draws into m_renderWave and swaps the result into
 * m_displayWave. paintEvent only scales the two finished images onto the widget. m_mutex guards
 * the two display images, while the render image, the pads and the channel count are used by the
 * refresh alone.
 */
#include "audiowaveformscopewidget.h"

#include <logger.h>

#include <QMutexLocker>
#include <QPainter>

namespace {

// A 12 point font becomes 10 and a 10 point one 9, while 8 and below stay. A font sized in pixels
// reports -1 and is returned unchanged.
QFont smallerFont(const QFont& font)
{
    QFont result = font;
    int size = font.pointSize();
    if (size > 10)
        size -= 2;
    else if (size > 8)
        size -= 1;
    if (size > 0)
        result.setPointSize(size);
    return result;
}

} // namespace

AudioWaveformScopeWidget::AudioWaveformScopeWidget()
    : ScopeWidget(QStringLiteral("AudioWaveform"))
{
    LOG_DEBUG() << "begin";
    setAutoFillBackground(true);
    setMinimumSize(100, 100);
    m_refreshTime.start();
    LOG_DEBUG() << "end";
}

AudioWaveformScopeWidget::~AudioWaveformScopeWidget()
{
    waitForRefresh();
}

QString AudioWaveformScopeWidget::getTitle()
{
    return tr("Audio Waveform");
}

QImage AudioWaveformScopeWidget::waveformImage()
{
    QMutexLocker locker(&m_mutex);
    return m_displayWave;
}

QImage AudioWaveformScopeWidget::gridImage()
{
    QMutexLocker locker(&m_mutex);
    return m_displayGrid;
}

void AudioWaveformScopeWidget::refreshScope(const QSize& size, bool full)
{
    QSize currentSize;
    {
        QMutexLocker locker(&m_mutex);
        currentSize = m_displayWave.size();
    }

    SharedFrame frame;
    SharedFrame next;
    while (m_queue.tryPop(&next))
        frame = next;

    // Without a valid frame two channels are assumed, so that a grid can be drawn before any audio
    // arrives.
    int channels = frame.is_valid() ? frame.get_audio_channels() : 0;
    if (channels <= 0)
        channels = 2;

    // createGrid also sets m_graphTopPad, which the strips below need, so it has to run before
    // them. A new size or channel count and a forced refresh skip the 90 ms limit that holds back
    // the others.
    if (size != currentSize || channels != m_channels) {
        m_channels = channels;
        createGrid(size);
    } else if (full) {
        createGrid(size);
    } else if (m_refreshTime.elapsed() < 90) {
        return;
    }

    // After the swap at the end this is the image shown earlier, so it may have an old size and
    // still holds old columns.
    if (m_renderWave.size() != size)
        m_renderWave = QImage(size, QImage::Format_ARGB32_Premultiplied);
    m_renderWave.fill(Qt::transparent);

    QPainter p(&m_renderWave);
    p.setRenderHint(QPainter::Antialiasing, true);
    QColor penColor = palette().text().color();
    penColor.setAlpha(127);
    p.setPen(QPen(penColor, 0));

    int samples = frame.is_valid() ? frame.get_audio_samples() : 0;
    const int16_t* audio = nullptr;
    Mlt::Frame converted;
    if (samples > 0 && frame.get_audio_format() == mlt_audio_s16) {
        audio = static_cast<const int16_t*>(frame.get_audio());
    } else if (samples > 0) {
        // The strips are drawn from interleaved 16-bit samples; audio held in
        // another layout (planar or 8-bit would be read wrongly or past its
        // end) is converted on a copy first.
        converted = frame.clone(true, false, false);
        mlt_audio_format format = mlt_audio_s16;
        int frequency = frame.get_audio_frequency();
        int channels = m_channels;
        audio = static_cast<const int16_t*>(converted.get_audio(format, frequency, channels, samples));
        // get_audio writes back the format and channel count it delivered; if they differ from the
        // request, the indexing below would not fit, so no wave is drawn.
        if (format != mlt_audio_s16 || channels != m_channels)
            audio = nullptr;
    }
    if (audio && samples > 0) {
        // A height of 230 with a pad of 10 and two channels gives strips of (230 - 10 - 20) / 2 =
        // 100 pixels, centred at y 60 and 170. A sample of -32768 then lies 50 pixels from its
        // centre line.
        const int stripHeight
            = (m_renderWave.height() - m_graphTopPad - m_graphTopPad * m_channels) / m_channels;
        const double scale = double(stripHeight / 2) / 32768.0;
        const int width = m_renderWave.width();
        for (int c = 0; c < m_channels; ++c) {
            p.save();
            p.translate(0, stripHeight / 2 + m_graphTopPad + c * (stripHeight + m_graphTopPad));
            const int16_t* q = audio + c;
            int maximum = *q;
            int minimum = *q;
            int x0 = 0;
            auto drawColumn = [&](int x) {
                const int high = int(scale * maximum);
                const int low = int(scale * minimum);
                if (high == low)
                    p.drawPoint(x, high);
                else
                    p.drawLine(x, high, x, low);
            };
            // The loop runs one step past the last sample to draw the final column, and leaves
            // before reading there. At a width of 200 and 1600 samples, eight samples share each
            // column.
            for (int s = 0; s <= samples; ++s) {
                const int x = int((qint64(width) * s) / samples);
                if (s == samples) {
                    drawColumn(x0);
                    break;
                }
                const int sample = q[qint64(s) * m_channels];
                // A new column is stretched to touch the range of the one before, so the trace has
                // no vertical gaps. After a range of 100 to 300, a sample of 500 starts the column
                // as 300 to 500, and a sample of 50 starts it as 50 to 100.
                if (x != x0) {
                    drawColumn(x0);
                    const int previousMaximum = maximum;
                    maximum = qMax(sample, minimum);
                    minimum = qMin(sample, previousMaximum);
                } else {
                    maximum = qMax(maximum, sample);
                    minimum = qMin(minimum, sample);
                }
                x0 = x;
            }
            p.restore();
        }
    }
    p.end();

    {
        // The wave is drawn without the lock, which is held just for the swap, so painting waits
        // little for it.
        QMutexLocker locker(&m_mutex);
        m_displayWave.swap(m_renderWave);
    }
    m_refreshTime.restart();
}

void AudioWaveformScopeWidget::createGrid(const QSize& size)
{
    const QFont font = smallerFont(this->font());
    const QFontMetrics metrics(font);
    const QString zero = tr("0");
    const QString infinity = tr("-inf");
    m_graphTopPad = metrics.height();
    m_graphLeftPad = metrics.tightBoundingRect(infinity).width() + 6;

    QMutexLocker locker(&m_mutex);
    m_displayGrid = QImage(size, QImage::Format_ARGB32_Premultiplied);
    m_displayGrid.fill(Qt::transparent);
    QPainter p(&m_displayGrid);
    QColor textColor = palette().text().color();
    textColor.setAlpha(255);
    p.setPen(textColor);
    p.setFont(font);

    // This must stay the same formula as in refreshScope, or the waves would drift off their
    // centre lines.
    const int stripHeight = (size.height() - m_graphTopPad - m_graphTopPad * m_channels) / m_channels;
    const int textOffset = metrics.tightBoundingRect(infinity).height() / 2;
    auto drawLine = [&](int y, const QString& label) {
        p.drawLine(m_graphLeftPad, y, size.width() - 1, y);
        const int x = (m_graphLeftPad - metrics.horizontalAdvance(label)) / 2;
        p.drawText(x, y + textOffset, label);
    };
    for (int c = 0; c < m_channels; ++c) {
        drawLine(c * (stripHeight + m_graphTopPad) + m_graphTopPad, zero);
        drawLine(stripHeight / 2 + m_graphTopPad + c * (stripHeight + m_graphTopPad), infinity);
        drawLine((c + 1) * (stripHeight + m_graphTopPad), zero);
    }
}

void AudioWaveformScopeWidget::paintEvent(QPaintEvent*)
{
    if (!isVisible())
        return;
    QPainter p(this);
    // Until a refresh for a new widget size is done, the old images are stretched to fit.
    const QRect target(0, 0, width(), height());
    QMutexLocker locker(&m_mutex);
    p.drawImage(target, m_displayGrid, m_displayGrid.rect());
    p.drawImage(target, m_displayWave, m_displayWave.rect());
}
