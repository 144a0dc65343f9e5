#ifndef MLTCONTROLLER_P_H
#define MLTCONTROLLER_P_H

// What the source files of Mlt::Controller share: the properties it marks
// services with and small helpers. For the controller's own sources only.

#include <Mlt.h>

#include <QString>

namespace Mlt {
namespace ControllerPrivate {

const char* const kVirtualProperty = "orvanta:virtual";
const char* const kTimelineProperty = "orvanta";

// Consumers, filters and the renderer expect frame widths that are a
// multiple of 8 (1366 becomes 1368).
inline int roundedWidth(int width)
{
    return (width + 7) / 8 * 8;
}

inline QString text(Properties& properties, const char* name)
{
    return QString::fromUtf8(properties.get(name));
}

} // namespace ControllerPrivate
} // namespace Mlt

#endif // MLTCONTROLLER_P_H
