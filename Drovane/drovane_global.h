#ifndef DROVANE_GLOBAL_H
#define DROVANE_GLOBAL_H

#include <QtCore/qglobal.h>

// Symbols of libdrovane are exported when the library itself is built and
// imported by everything that links against it.
#if defined(DROVANE_LIBRARY)
#define DROVANE_EXPORT Q_DECL_EXPORT
#else
#define DROVANE_EXPORT Q_DECL_IMPORT
#endif

#endif // DROVANE_GLOBAL_H
