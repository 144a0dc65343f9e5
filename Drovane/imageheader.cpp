/*
 * Finds the width and height an image file claims by matching its first bytes against known
 * signatures. Most formats hold the size at fixed offsets within the first 32 bytes; JPEG and TIFF
 * need further reads through the open file. Unknown, truncated or malformed input ends in an
 * invalid QSize, which isTooLarge does not count as too large, so refusalOf gives a reason only
 * for a size that was actually read and exceeds the limit.
 */
#include "imageheader.h"

#include <QDir>
#include <QFile>
#include <QObject>

namespace Mlt {

namespace {

// Far more than any JPEG puts before its frame header (its metadata
// segments are 64 KiB at most each), yet a bounded walk.
const int kMaximumJpegSegments = 1024;
// A TIFF's first directory lists a few dozen tags.
const int kMaximumTiffTags = 4096;

// Starts at the last byte, the most significant: 80 07 gives 0x07, then 0x0780, which is 1920. At
// most four bytes fit the result.
quint32 littleEndian(const uchar* p, int bytes)
{
    quint32 value = 0;
    for (int i = bytes - 1; i >= 0; --i)
        value = (value << 8) | p[i];
    return value;
}

quint32 bigEndian(const uchar* p, int bytes)
{
    quint32 value = 0;
    for (int i = 0; i < bytes; ++i)
        value = (value << 8) | p[i];
    return value;
}

// A short read counts as failure, so after true the whole buffer is filled.
bool readAt(QFile& file, qint64 offset, uchar* buffer, int size)
{
    return file.seek(offset) && file.read(reinterpret_cast<char*>(buffer), size) == size;
}

// Takes 64-bit values so that an unsigned 4-byte size stays positive: 4294967295 becomes INT_MAX,
// where a plain cast could turn it negative and make the size invalid.
QSize sized(qint64 width, qint64 height)
{
    // Kept as claimed, however large: only isTooLarge() judges.
    return QSize(int(qBound<qint64>(0, width, INT_MAX)), int(qBound<qint64>(0, height, INT_MAX)));
}

// The frame header (SOFn) holds the size; the segments before it are
// skipped by their lengths.
QSize jpegSize(QFile& file)
{
    // The walk starts behind the two-byte start-of-image marker.
    qint64 offset = 2;
    uchar segment[9];
    for (int i = 0; i < kMaximumJpegSegments; ++i) {
        if (!readAt(file, offset, segment, 2) || segment[0] != 0xff)
            return QSize();
        const uchar marker = segment[1];
        if (marker == 0xff) {
            // Fill bytes before a marker.
            ++offset;
            continue;
        }
        // These markers stand alone, with no length field to skip by.
        if (marker == 0x01 || (marker >= 0xd0 && marker <= 0xd7)) {
            offset += 2;
            continue;
        }
        // The image ended, or compressed data begins, before a frame header was found.
        if (marker == 0xd9 || marker == 0xda)
            return QSize();
        // C4, C8 and CC lie in the same range but are not frame headers.
        const bool frame = marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8
                           && marker != 0xcc;
        if (frame) {
            if (!readAt(file, offset, segment, 9))
                return QSize();
            // Height comes before width here, after the marker, the length and one byte of sample
            // precision.
            return sized(bigEndian(segment + 7, 2), bigEndian(segment + 5, 2));
        }
        if (!readAt(file, offset + 2, segment, 2))
            return QSize();
        // The stored length counts its own two bytes but not the marker's: a length of 16 at
        // offset 2 leads to offset 20.
        offset += 2 + bigEndian(segment, 2);
    }
    return QSize();
}

// Follows the offset at byte 4 to the first directory: a two-byte count, then entries of 12 bytes
// each. A side stays -1 until its tag is found.
QSize tiffSize(QFile& file, bool little)
{
    auto number = [little](const uchar* p, int bytes) {
        return little ? littleEndian(p, bytes) : bigEndian(p, bytes);
    };
    uchar field[12];
    if (!readAt(file, 4, field, 4))
        return QSize();
    const qint64 directory = number(field, 4);
    if (!readAt(file, directory, field, 2))
        return QSize();
    const int count = int(number(field, 2));
    qint64 width = -1;
    qint64 height = -1;
    for (int i = 0; i < count && i < kMaximumTiffTags && (width < 0 || height < 0); ++i) {
        if (!readAt(file, directory + 2 + 12 * i, field, 12))
            return QSize();
        const quint32 tag = number(field, 2);
        if (tag != 256 && tag != 257)
            continue;
        // The type decides how many bytes to read, since a big-endian SHORT fills the first two of
        // the four value bytes; read as a LONG, 1920 would come out as 0x07800000.
        const quint32 type = number(field + 2, 2);
        // A SHORT or a LONG, stored in the entry itself.
        const qint64 value = type == 3 ? number(field + 8, 2) : type == 4 ? number(field + 8, 4) : -1;
        (tag == 256 ? width : height) = value;
    }
    return width >= 0 && height >= 0 ? sized(width, height) : QSize();
}

// Needs 30 bytes, enough for the furthest field of the three layouts. The first two store each
// side minus one, hence the added 1.
QSize webpSize(const uchar* h, qint64 size)
{
    if (size < 30)
        return QSize();
    if (memcmp(h + 12, "VP8X", 4) == 0)
        return sized(qint64(littleEndian(h + 24, 3)) + 1, qint64(littleEndian(h + 27, 3)) + 1);
    if (memcmp(h + 12, "VP8L", 4) == 0 && h[20] == 0x2f) {
        // Two 14-bit fields are packed together, width in the lowest bits and height above it.
        const quint32 bits = littleEndian(h + 21, 4);
        return sized(qint64(bits & 0x3fff) + 1, qint64((bits >> 14) & 0x3fff) + 1);
    }
    // The top two bits of each 16-bit field are a scaling hint, so the mask keeps only the 14 bits
    // of size.
    if (memcmp(h + 12, "VP8 ", 4) == 0 && h[23] == 0x9d && h[24] == 0x01 && h[25] == 0x2a)
        return sized(littleEndian(h + 26, 2) & 0x3fff, littleEndian(h + 28, 2) & 0x3fff);
    return QSize();
}

} // namespace

QSize ImageHeader::claimedSize(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QSize();
    // Zeroed so that comparisons past the end of a short file read defined bytes and fail to
    // match.
    uchar h[32] = {};
    const qint64 size = file.read(reinterpret_cast<char*>(h), sizeof h);
    if (size < 10)
        return QSize();
    if (memcmp(h, "GIF87a", 6) == 0 || memcmp(h, "GIF89a", 6) == 0)
        return sized(littleEndian(h + 6, 2), littleEndian(h + 8, 2));
    if (size >= 24 && memcmp(h, "\x89PNG\r\n\x1a\n", 8) == 0 && memcmp(h + 12, "IHDR", 4) == 0)
        return sized(bigEndian(h + 16, 4), bigEndian(h + 20, 4));
    if (h[0] == 0xff && h[1] == 0xd8 && h[2] == 0xff)
        return jpegSize(file);
    if (size >= 26 && h[0] == 'B' && h[1] == 'M') {
        // A 12-byte info header is the old kind, with 16-bit sides instead of signed 32-bit ones.
        if (littleEndian(h + 14, 4) == 12)
            return sized(littleEndian(h + 18, 2), littleEndian(h + 20, 2));
        // The height is negative for a picture stored top-down.
        const qint32 height = qint32(littleEndian(h + 22, 4));
        // Widened before negation, because -2147483648 has no positive counterpart in 32 bits.
        return sized(qint32(littleEndian(h + 18, 4)), height < 0 ? -qint64(height) : height);
    }
    if (memcmp(h, "RIFF", 4) == 0 && memcmp(h + 8, "WEBP", 4) == 0)
        return webpSize(h, size);
    if (size >= 22 && memcmp(h, "8BPS", 4) == 0)
        return sized(bigEndian(h + 18, 4), bigEndian(h + 14, 4));
    if (memcmp(h, "II*\0", 4) == 0)
        return tiffSize(file, true);
    if (memcmp(h, "MM\0*", 4) == 0)
        return tiffSize(file, false);
    return QSize();
}

bool ImageHeader::isTooLarge(const QSize& size)
{
    // Multiplied in 64 bits: 65535 x 65535 is 4294836225, which would overflow an int. Exactly
    // 16384 x 16384 still passes.
    return size.isValid() && qint64(size.width()) * size.height() > MaximumPixels;
}

QString ImageHeader::refusalOf(const QString& path)
{
    const QSize size = claimedSize(path);
    if (!isTooLarge(size))
        return QString();
    return QObject::tr("%1 claims a picture of %2 x %3 pixels, more than can be opened.")
        .arg(QDir::toNativeSeparators(path))
        .arg(size.width())
        .arg(size.height());
}

} // namespace Mlt
