/*
 * Plots how often each luma value occurs in each picture column, as a 256-row image as wide as the
 * picture. refreshScope does the counting on a pool thread and swaps the image into m_displayImg
 * under m_mutex; paintEvent stretches it over a black background.
 */
#include "videowaveformscopewidget.h"

#include <logger.h>

#include <QMutexLocker>
#include <QPainter>

VideoWaveformScopeWidget::VideoWaveformScopeWidget()
    : ScopeWidget(QStringLiteral("VideoZoom"))
{
    LOG_DEBUG() << "begin";
    m_refreshTime.start();
    LOG_DEBUG() << "end";
}

VideoWaveformScopeWidget::~VideoWaveformScopeWidget()
{
    waitForRefresh();
}

QString VideoWaveformScopeWidget::getTitle()
{
    return tr("Video Waveform");
}

QImage VideoWaveformScopeWidget::displayImage()
{
    QMutexLocker locker(&m_mutex);
    return m_displayImg;
}

void VideoWaveformScopeWidget::refreshScope(const QSize&, bool full)
{
    SharedFrame next;
    // Only the newest frame is kept, and it stays in m_frame so that a later refresh with an empty
    // queue can draw it again.
    while (m_queue.tryPop(&next))
        m_frame = next;

    if (!full && m_refreshTime.elapsed() < 90)
        return;

    const int width = m_frame.is_valid() ? m_frame.get_image_width() : 0;
    const int height = m_frame.is_valid() ? m_frame.get_image_height() : 0;
    // The first width x height bytes are read as luma: only a planar 8-bit
    // YUV picture holds them there, and only one that was actually fetched
    // holds that many.
    const uint8_t* luma = nullptr;
    Mlt::Frame converted;
    if (width > 0 && height > 0 && m_frame.get_image_format() == mlt_image_yuv420p) {
        luma = m_frame.get_image();
    } else if (width > 0 && height > 0) {
        // Another layout is converted on a copy, which leaves the shown frame
        // as it is.
        converted = m_frame.clone(false, true, false);
        mlt_image_format format = mlt_image_yuv420p;
        int w = width;
        int h = height;
        luma = converted.get_image(format, w, h);
        // get_image may deliver another format or size than requested; the width x height indexing
        // below only fits an exact match.
        if (format != mlt_image_yuv420p || w != width || h != height)
            luma = nullptr;
    }
    if (luma) {
        if (m_renderImg.width() != width)
            m_renderImg = QImage(width, 256, QImage::Format_ARGB32_Premultiplied);
        m_renderImg.fill(qRgba(0, 0, 0, 0));
        // Rows are stepped in whole pixels, so the byte length of a line is divided by the four
        // bytes of a pixel.
        const int stride = m_renderImg.bytesPerLine() / 4;
        auto pixels = reinterpret_cast<QRgb*>(m_renderImg.bits());
        for (int x = 0; x < width; ++x) {
            const uint8_t* column = luma + x;
            for (int y = 0; y < height; ++y) {
                const uint8_t v = column[qint64(y) * width];
                // Row 0 is the top, so luma 255 lands there, 16 on row 239 and 0 on row 255.
                QRgb& pixel = pixels[(255 - v) * stride + x];
                // Each hit adds 15 to all four channels, so 17 hits reach 255; another addition
                // would overflow, so a full pixel is left alone.
                if (pixel != 0xFFFFFFFF)
                    pixel += 0x0F0F0F0F;
            }
        }
    }

    {
        QMutexLocker locker(&m_mutex);
        m_displayImg.swap(m_renderImg);
    }
    m_refreshTime.restart();
}

void VideoWaveformScopeWidget::paintEvent(QPaintEvent*)
{
    if (!isVisible())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.fillRect(0, 0, width(), height(), Qt::black);
    QMutexLocker locker(&m_mutex);
    if (!m_displayImg.isNull())
        p.drawImage(QRect(0, 0, width(), height()), m_displayImg, m_displayImg.rect());
}
