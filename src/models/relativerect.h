#ifndef RELATIVERECT_H
#define RELATIVERECT_H

#include <QString>

namespace Mlt {
class Service;
}

// Rectangles given as fractions of the frame: "x y w h opacity", or an
// animation of them ("00:00:00.000~=0 0 0.5 0.5 1;00:00:01.000~=..."). The
// resource docks' sticker and template documents place their pictures
// this way under "transition.rect_anim_relative". MLT 7's affine transition
// reads only "transition.rect", which takes percentages of the frame, so a
// relative rectangle becomes a percentage rectangle without knowing the
// project's size and keeps its meaning when the project's size changes.
class RelativeRect
{
public:
    RelativeRect() = delete;

    // The rectangle or animation in MLT's percentage form ("10% 70% 25%
    // 25% 1", keyframe times and their interpolation kept as written);
    // opacity stays a fraction and defaults to 1. Values already given in
    // percent stay as written. Empty when the text is no rectangle: fewer
    // than four values, or one that is no number.
    static QString toMltRect(const QString& relative);

    // Gives every "affine" filter attached to the service that carries a
    // relative rectangle and no "transition.rect" of its own the converted
    // rectangle. An animation plays once and holds its last keyframe, as
    // the documents mean it: the affine transition would otherwise play it
    // back and forth for as long as the clip lasts. Returns how many
    // filters were given a rectangle.
    static int convertFilters(Mlt::Service& service);
};

#endif // RELATIVERECT_H
