#ifndef LANVOE_GLOBAL_H
#define LANVOE_GLOBAL_H

#include <QtCore/qglobal.h>

// Symbols of liblanvoe are exported when the library itself is built and
// imported by everything that links against it.
#if defined(LANVOE_LIBRARY)
#define LANVOE_EXPORT Q_DECL_EXPORT
#else
#define LANVOE_EXPORT Q_DECL_IMPORT
#endif

#endif // LANVOE_GLOBAL_H
