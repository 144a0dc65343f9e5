/*
 * Takes pictures out of MLT frames as RGBA images that own their pixels, and works out from a
 * GifDescription alone the pictures to compare them with. Both sides use Format_RGBA8888, and a
 * null image stands for a frame that gave no usable picture. The expected pictures come from one
 * canvas carried from frame to frame, so frames have to be processed in order.
 */
#include "gifdectestsupport.h"

namespace GifdecTest {

std::unique_ptr<Mlt::Profile> profile(int num, int den)
{
    auto made = std::make_unique<Mlt::Profile>();
    made->set_width(64);
    made->set_height(48);
    made->set_sample_aspect(1, 1);
    // 64 x 48 with square pixels is 4:3, so size, sample aspect and display aspect have to change
    // together.
    made->set_display_aspect(4, 3);
    made->set_progressive(1);
    made->set_frame_rate(num, den);
    made->set_explicit(1);
    return made;
}

QImage imageOf(Mlt::Frame& frame)
{
    mlt_image_format format = mlt_image_rgba;
    int width = 0;
    int height = 0;
    const uint8_t* data = frame.get_image(format, width, height);
    if (!data || format != mlt_image_rgba || width <= 0 || height <= 0)
        return QImage();
    // The QImage constructor only wraps the frame's buffer; copy() gives the result its own
    // pixels, so it outlives the frame.
    return QImage(data, width, height, width * 4, QImage::Format_RGBA8888).copy();
}

QImage imageAt(Mlt::Producer& producer, int position, mlt_image_format* format, int width,
               int height)
{
    producer.seek(position);
    std::unique_ptr<Mlt::Frame> frame(producer.get_frame());
    if (!frame || !frame->is_valid())
        return QImage();
    mlt_image_format asked = format ? *format : mlt_image_rgba;
    const uint8_t* data = frame->get_image(asked, width, height);
    // Reported before the check below, so a caller that asked for another format learns what it
    // got even though the image returned is null.
    if (format)
        *format = asked;
    if (!data || asked != mlt_image_rgba || width <= 0 || height <= 0)
        return QImage();
    return QImage(data, width, height, width * 4, QImage::Format_RGBA8888).copy();
}

namespace {

// Whole-picture snapshots stand in for the saved area of "previous".
void clear(QImage& picture, const QRect& rect)
{
    const QRect area = rect.intersected(picture.rect());
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            picture.setPixel(x, y, qRgba(0, 0, 0, 0));
}

} // namespace

QVector<QImage> referencePictures(const GifDescription& description)
{
    QImage picture(description.screen, QImage::Format_RGBA8888);
    picture.fill(0);
    QImage underPrevious;
    QVector<QImage> pictures;
    for (int i = 0; i < description.frames.size(); ++i) {
        const GifFrameDescription& frame = description.frames[i];
        if (i > 0) {
            const GifFrameDescription& before = description.frames[i - 1];
            if (before.disposal == 2)
                clear(picture, before.rect);
            else if (before.disposal == 3)
                picture = underPrevious;
        }
        // Taken after the previous frame's disposal and before this one draws, so the next round
        // restores exactly what lay underneath.
        if (frame.disposal == 3)
            underPrevious = picture.copy();
        const QVector<QRgb>& colours = frame.localPalette.isEmpty() ? description.palette
                                                                     : frame.localPalette;
        // Without any colour map a frame draws nothing.
        const QVector<QRgb> palette = colours.isEmpty() ? colours
                                                        : GifWriter::paddedPalette(colours);
        for (int y = 0; y < frame.rect.height(); ++y) {
            for (int x = 0; x < frame.rect.width(); ++x) {
                const QPoint at = frame.rect.topLeft() + QPoint(x, y);
                // Without the cast, index 200 would read as -56 where char is signed.
                const int index = quint8(frame.indexes.at(y * frame.rect.width() + x));
                // A palette of 3 colours is padded to 4: index 3 draws opaque black, index 4 draws
                // nothing. A transparent value of -1 matches no index.
                if (!picture.rect().contains(at) || index == frame.transparent
                    || index >= palette.size())
                    continue;
                const QRgb colour = palette.at(index);
                picture.setPixel(at, qRgba(qRed(colour), qGreen(colour), qBlue(colour), 255));
            }
        }
        pictures << picture.copy();
    }
    return pictures;
}

} // namespace GifdecTest
