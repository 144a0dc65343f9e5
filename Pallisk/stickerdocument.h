#ifndef STICKERDOCUMENT_H
#define STICKERDOCUMENT_H

#include "pallisk_global.h"

#include <QString>

// A sticker clip as the program's MLT XML: a copy of an animation document
// with the sticker picture put in. An animation document is an MLT XML
// document whose producers each hold a "resource" property and an
// "orvanta:hash" property, both with placeholder text, and a size-and-
// position filter (an "affine" filter whose text contains
// "affineSizePosition") with the properties "transition.distort" and
// "transition.rect_anim_relative" (x, y, width and height as fractions of
// the frame, and opacity; or an animation of such rectangles). Everything
// else passes through unchanged.
//
// Each producer gets the picture as its resource and the picture's hash,
// then "orvanta:template" = "template" and the picture's size in pixels as
// "orvanta:imageW" and "orvanta:imageH" (0 for a picture that cannot be
// read), after all it held before. The class type of the picture's folder
// rewrites the placement:
//   "A"  the picture is stretched over the whole frame;
//   "B"  the rectangle keeps its position and becomes a quarter of the
//        frame's width and height, the picture keeping its proportions in
//        it; an animated rectangle stays as it is;
//   anything else leaves the animation's own placement.
class PALLISK_EXPORT StickerDocument
{
public:
    StickerDocument() = delete;

    // The clip's XML, or an empty string when the animation document does
    // not exist, is not well-formed (logged), or none of its producers has
    // both a resource and a hash property.
    static QString build(const QString& animationFile, const QString& pictureFile,
                         const QString& classType);
};

#endif // STICKERDOCUMENT_H
