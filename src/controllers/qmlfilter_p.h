#ifndef QMLFILTER_P_H
#define QMLFILTER_P_H

// What the source files of QmlFilter share. For the filter's own sources
// only.

#include <framework/mlt_types.h>

#include <QtGlobal>

#include <cmath>

namespace QmlFilterPrivate {

// Equal but for the last bits of the mantissa; zero equals only zero.
inline bool fuzzyEqual(double a, double b)
{
    return std::abs(a - b) * 1000000000000. <= qMin(std::abs(a), std::abs(b));
}

inline bool fuzzyEqual(const mlt_rect& a, const mlt_rect& b)
{
    return fuzzyEqual(a.x, b.x) && fuzzyEqual(a.y, b.y) && fuzzyEqual(a.w, b.w)
           && fuzzyEqual(a.h, b.h) && fuzzyEqual(a.o, b.o);
}

} // namespace QmlFilterPrivate

#endif // QMLFILTER_P_H
