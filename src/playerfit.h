#ifndef PLAYERFIT_H
#define PLAYERFIT_H

// How to move the docks around the player so that its video area comes
// close to 16:9: the timeline below it gives or takes height, the two
// containers beside it give or take width. Pure arithmetic, so the window's
// sizing can be checked without a window.
class PlayerFit
{
public:
    struct Input
    {
        int videoWidth = 0;
        int videoHeight = 0;
        int timelineHeight = 0;
        int timelineMinimumHeight = 0;
        int resourceWidth = 0;
        int resourceMinimumWidth = 0;
        int propertiesWidth = 0;
        int propertiesMinimumWidth = 0;
    };

    // The new sizes; -1 leaves that dock as it is.
    struct Result
    {
        int timelineHeight = -1;
        int resourceWidth = -1;
        int propertiesWidth = -1;

        bool isEmpty() const
        {
            return timelineHeight < 0 && resourceWidth < 0 && propertiesWidth < 0;
        }
        bool operator==(const Result& other) const
        {
            return timelineHeight == other.timelineHeight && resourceWidth == other.resourceWidth
                && propertiesWidth == other.propertiesWidth;
        }
    };

    // Nothing when the area is within 0.05 of 16:9 or has no size yet.
    // Too wide: the timeline grows by the missing height when it can stay
    // at or above its minimum, else the properties container takes the
    // excess width. Too narrow: the missing width comes from the resource
    // container when it has that much above its minimum, else from both
    // containers (the resource one going to its minimum), else, when both
    // together cannot give it, the timeline changes height instead.
    static Result compute(const Input& input);
};

#endif // PLAYERFIT_H
