#ifndef GIFWRITER_H
#define GIFWRITER_H

#include <QByteArray>
#include <QRect>
#include <QRgb>
#include <QSize>
#include <QString>
#include <QVector>

// Animated GIFs for the tests, written with giflib's encoder from a plain
// description. Files giflib refuses to write (no colour map at all, broken
// fields) are made by editing the bytes of a valid one at the offsets the
// writer reports.
struct GifFrameDescription
{
    QRect rect; // on the logical screen; may reach past it
    QByteArray indexes; // rect.width() x rect.height(), row by row from the top
    int delay = 10; // hundredths of a second
    int disposal = 0; // 0 none given, 1 keep, 2 background, 3 previous
    int transparent = -1; // palette index, or -1
    bool control = true; // false: no graphic control block in front
    QVector<QRgb> localPalette; // empty: the frame uses the global palette
    bool interlaced = false;

    // A rectangle filled with one palette index.
    static GifFrameDescription solid(const QRect& rect, int index, int delay = 10);
};

struct GifDescription
{
    QSize screen;
    QVector<QRgb> palette; // global colour map; empty: none
    QVector<GifFrameDescription> frames;
};

struct EncodedGif
{
    QByteArray bytes;
    QVector<int> descriptorOffsets; // of each frame's image separator
    QVector<int> codeSizeOffsets; // of each frame's LZW code size byte
    bool isValid() const { return !bytes.isEmpty(); }
};

namespace GifWriter {

// Empty bytes when giflib refuses the description.
EncodedGif encode(const GifDescription& description);
bool writeFile(const QString& path, const QByteArray& bytes);
// encode() then writeFile(); false when either fails.
bool write(const QString& path, const GifDescription& description);

// Colour map sizes in a GIF are powers of two from 2 to 256: the palette
// padded with black.
QVector<QRgb> paddedPalette(const QVector<QRgb>& palette);
// Where the global colour map starts, and its length in bytes (0 if none).
int globalPaletteOffset();
int globalPaletteLength(const QByteArray& bytes);

} // namespace GifWriter

#endif // GIFWRITER_H
