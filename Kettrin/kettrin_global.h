#ifndef KETTRIN_GLOBAL_H
#define KETTRIN_GLOBAL_H

#include <QtCore/qglobal.h>

// Symbols of libkettrin are exported when the library itself is built and
// imported by everything that links against it.
#if defined(KETTRIN_LIBRARY)
#define KETTRIN_EXPORT Q_DECL_EXPORT
#else
#define KETTRIN_EXPORT Q_DECL_IMPORT
#endif

#endif // KETTRIN_GLOBAL_H
