/*
 * Encodes a GifDescription into memory through giflib and records where each frame's descriptor
 * and code size byte land. The output array grows as giflib writes, so its size at a given moment
 * is the offset of the next byte. The screen descriptor comes first, then for each frame an
 * optional control block, the image descriptor and the rows. A failure stops the frames, but the
 * encoder is still closed, and the result is then left empty.
 */
#include "gifwriter.h"

#include <gif_lib.h>

#include <QFile>

#include <vector>

namespace {

// UserData is the array passed to EGifOpen, which must outlive the encoder. giflib takes a count
// other than length as a write error.
int appendBytes(GifFileType* file, const GifByteType* data, int length)
{
    static_cast<QByteArray*>(file->UserData)->append(reinterpret_cast<const char*>(data), length);
    return length;
}

// Owns a giflib colour map for one scope. An empty palette leaves map null, which giflib reads as
// no colour map; copying is deleted because two owners would free the same map.
struct ColourMap
{
    ColorMapObject* map = nullptr;
    explicit ColourMap(const QVector<QRgb>& palette)
    {
        if (palette.isEmpty())
            return;
        // GifMakeMapObject returns null for a count that is not a power of two, hence the padding.
        const QVector<QRgb> padded = GifWriter::paddedPalette(palette);
        std::vector<GifColorType> colours(padded.size());
        for (int i = 0; i < padded.size(); ++i)
            colours[i] = {GifByteType(qRed(padded[i])), GifByteType(qGreen(padded[i])),
                          GifByteType(qBlue(padded[i]))};
        map = GifMakeMapObject(padded.size(), colours.data());
    }
    ~ColourMap() { GifFreeMapObject(map); }
    ColourMap(const ColourMap&) = delete;
    ColourMap& operator=(const ColourMap&) = delete;
};

// The rows of a frame in the order the file carries them.
QVector<int> rowOrder(int height, bool interlaced)
{
    QVector<int> rows;
    if (!interlaced) {
        for (int y = 0; y < height; ++y)
            rows << y;
        return rows;
    }
    // Four passes: a height of 10 gives rows 0 8, then 4, then 2 6, then 1 3 5 7 9.
    const int starts[] = {0, 4, 2, 1};
    const int steps[] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass)
        for (int y = starts[pass]; y < height; y += steps[pass])
            rows << y;
    return rows;
}

} // namespace

GifFrameDescription GifFrameDescription::solid(const QRect& rect, int index, int delay)
{
    GifFrameDescription frame;
    frame.rect = rect;
    frame.indexes = QByteArray(rect.width() * rect.height(), char(index));
    frame.delay = delay;
    return frame;
}

namespace GifWriter {

QVector<QRgb> paddedPalette(const QVector<QRgb>& palette)
{
    // Sizes 0 to 2 give 2, 3 gives 4, 5 gives 8. Existing colours keep their indexes, as black is
    // only appended.
    int size = 2;
    while (size < palette.size())
        size *= 2;
    QVector<QRgb> padded = palette;
    padded.resize(size);
    for (int i = palette.size(); i < size; ++i)
        padded[i] = qRgb(0, 0, 0);
    return padded;
}

int globalPaletteOffset()
{
    // The 6-byte signature and the 7-byte logical screen descriptor come first.
    return 13;
}

int globalPaletteLength(const QByteArray& bytes)
{
    if (bytes.size() < 13)
        return 0;
    const int flags = quint8(bytes.at(10));
    // The top bit tells whether a map is present, and the low three bits n stand for 2 << n
    // colours of 3 bytes each: n = 1 means 4 colours, 12 bytes.
    return (flags & 0x80) ? 3 * (2 << (flags & 7)) : 0;
}

EncodedGif encode(const GifDescription& description)
{
    EncodedGif result;
    QByteArray bytes;
    int error = 0;
    GifFileType* file = EGifOpen(&bytes, appendBytes, &error);
    if (!file)
        return result;
    // Has to precede the screen descriptor, since the signature is written with it; control blocks
    // belong to GIF89a.
    EGifSetGifVersion(file, true);
    bool ok;
    {
        // giflib keeps its own copy of the map, so this one can go at the end of the block.
        ColourMap global(description.palette);
        ok = EGifPutScreenDesc(file, description.screen.width(), description.screen.height(), 8, 0, global.map)
             == GIF_OK;
    }
    for (const GifFrameDescription& frame : description.frames) {
        // Also catches a row that failed in the previous frame, because the break there leaves
        // only the row loop.
        if (!ok)
            break;
        if (frame.control) {
            GraphicsControlBlock control;
            control.DisposalMode = frame.disposal;
            control.UserInputFlag = false;
            control.DelayTime = frame.delay;
            control.TransparentColor = frame.transparent;
            GifByteType extension[4];
            const size_t length = EGifGCBToExtension(&control, extension);
            ok = EGifPutExtension(file, GRAPHICS_EXT_FUNC_CODE, int(length), extension) == GIF_OK;
            if (!ok)
                break;
        }
        // Read after the control block and before the descriptor, so it points at the image
        // separator itself.
        result.descriptorOffsets << bytes.size();
        ColourMap local(frame.localPalette);
        ok = EGifPutImageDesc(file, frame.rect.x(), frame.rect.y(), frame.rect.width(),
                              frame.rect.height(), frame.interlaced, local.map)
             == GIF_OK;
        if (!ok)
            break;
        // giflib writes the code size byte as it sets up the compressor.
        result.codeSizeOffsets << bytes.size() - 1;
        const int width = frame.rect.width();
        // Each row is cut from indexes by width, so a short array would make giflib read past the
        // end of a line.
        if (frame.indexes.size() != width * frame.rect.height()) {
            ok = false;
            break;
        }
        if (width == 0 || frame.rect.height() == 0) {
            // An empty frame still ends its data: a line of no pixel flushes it.
            GifPixelType none = 0;
            ok = EGifPutLine(file, &none, 0) == GIF_OK;
        } else {
            QByteArray line(width, '\0');
            for (int y : rowOrder(frame.rect.height(), frame.interlaced)) {
                // y is the row in the description, which runs top to bottom even when the file is
                // interlaced. giflib wants a writable line, and data() detaches it from the
                // description's bytes.
                line = frame.indexes.mid(y * width, width);
                if (EGifPutLine(file, reinterpret_cast<GifPixelType*>(line.data()), width)
                    != GIF_OK) {
                    ok = false;
                    break;
                }
            }
        }
        // giflib drops its copy of a local colour map without freeing it when
        // the next frame has none; the copy is of no use once written.
        GifFreeMapObject(file->Image.ColorMap);
        // Cleared so that giflib does not free the same map again at the next descriptor or on
        // closing.
        file->Image.ColorMap = nullptr;
    }
    // Closing writes the trailer and releases the encoder, so it runs after a failure too, and
    // bytes is complete only after it.
    if (EGifCloseFile(file, &error) != GIF_OK)
        ok = false;
    if (ok)
        result.bytes = bytes;
    else
        result.descriptorOffsets.clear(), result.codeSizeOffsets.clear();
    return result;
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate)
           && file.write(bytes) == bytes.size();
}

bool write(const QString& path, const GifDescription& description)
{
    const EncodedGif encoded = encode(description);
    // When encoding fails the path is not opened, so a file already there keeps its content.
    return encoded.isValid() && writeFile(path, encoded.bytes);
}

} // namespace GifWriter
