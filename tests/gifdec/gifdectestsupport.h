#ifndef GIFDECTESTSUPPORT_H
#define GIFDECTESTSUPPORT_H

#include "gifwriter.h"

#include <Mlt.h>

#include <QImage>
#include <QVector>

#include <memory>

// What the GIF producer's tests share: profiles of a chosen rate, images
// taken from a producer, and the pictures a GIF should show, composited
// here independently of the module.
namespace GifdecTest {

// A small progressive profile at num/den frames per second.
std::unique_ptr<Mlt::Profile> profile(int num, int den);

// The image of the frame at a position, asked for in the given format and
// size; a null image when there is none. *format receives the format given.
QImage imageAt(Mlt::Producer& producer, int position, mlt_image_format* format = nullptr,
               int width = 0, int height = 0);
// The image of a frame already made.
QImage imageOf(Mlt::Frame& frame);

// The picture on screen while each frame shows: the frames drawn in turn
// over a transparent screen, each first disposing of the one before it.
QVector<QImage> referencePictures(const GifDescription& description);

} // namespace GifdecTest

#endif // GIFDECTESTSUPPORT_H
