#ifndef IMAGEHEADER_H
#define IMAGEHEADER_H

#include "drovane_global.h"

#include <QSize>
#include <QString>

namespace Mlt {

// The size of picture an image file claims in its header, read without
// decoding anything.
//
// MLT's still-image producers decode a picture into one canvas of the size
// its header gives, and the loader falls from one to the next when one
// refuses a file: a small GIF that claims a canvas of 65535 x 65535 pixels
// has the last of them allocate gigabytes on the thread that opens it. The
// header is read before any producer sees the file, so such a picture is
// refused at once, whichever service would have opened it.
//
// Known by their first bytes, whatever the file's name: GIF, PNG (and
// APNG), JPEG, BMP, WebP, PSD and TIFF. Anything else has no claimed size.
class DROVANE_EXPORT ImageHeader
{
public:
    // The most pixels of a picture the program opens: a canvas of 16384 x
    // 16384 pixels (1 GiB as RGBA), beyond the largest camera pictures and
    // panoramas of a few hundred megapixels.
    static const qint64 MaximumPixels = qint64(16384) * 16384;

    // The size the header of the file at path claims; invalid when the
    // file is no image of a known format or its header cannot be read.
    static QSize claimedSize(const QString& path);
    // Whether a picture of that size is more than the program opens.
    static bool isTooLarge(const QSize& size);
    // Why the file cannot be opened as a picture, or an empty string.
    static QString refusalOf(const QString& path);
};

} // namespace Mlt

#endif // IMAGEHEADER_H
