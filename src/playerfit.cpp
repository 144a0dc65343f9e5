#include "playerfit.h"

#include <cmath>

PlayerFit::Result PlayerFit::compute(const Input& in)
{
    Result result;
    // A hidden or not yet laid out area has no proportion to correct.
    if (in.videoWidth <= 0 || in.videoHeight <= 0)
        return result;

    const double wide = 16.0 / 9.0;
    const double ratio = double(in.videoWidth) / double(in.videoHeight);
    if (std::fabs(ratio - wide) < 0.05)
        return result;

    // The height that suits the width, and the width that suits the height,
    // each truncated toward zero.
    const int heightForWidth = int(std::trunc(in.videoWidth * 9 * 0.0625));
    const int widthForHeight = int(std::trunc(in.videoHeight * 16.0 / 9.0));

    if (ratio > wide) {
        const int timeline = in.timelineHeight + in.videoHeight - heightForWidth;
        if (timeline >= in.timelineMinimumHeight)
            result.timelineHeight = timeline;
        else
            result.propertiesWidth = in.propertiesWidth + in.videoWidth - widthForHeight;
        return result;
    }

    const int missing = widthForHeight - in.videoWidth;
    const int resourceSlack = in.resourceWidth - in.resourceMinimumWidth;
    const int slack = resourceSlack + (in.propertiesWidth - in.propertiesMinimumWidth);
    if (missing > slack) {
        result.timelineHeight = in.timelineHeight + in.videoHeight - heightForWidth;
    } else if (resourceSlack < missing) {
        result.resourceWidth = in.resourceMinimumWidth;
        result.propertiesWidth = in.propertiesWidth - (missing - resourceSlack);
    } else {
        result.resourceWidth = in.resourceWidth - missing;
    }
    return result;
}
