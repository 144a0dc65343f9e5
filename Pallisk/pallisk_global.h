/*
 * Switches PALLISK_EXPORT between exporting, when PALLISK_LIBRARY is defined, and importing
 * symbols.
 */
#ifndef PALLISK_GLOBAL_H
#define PALLISK_GLOBAL_H

#include <QtGlobal>

#if defined(PALLISK_LIBRARY)
#define PALLISK_EXPORT Q_DECL_EXPORT
#else
#define PALLISK_EXPORT Q_DECL_IMPORT
#endif

#endif // PALLISK_GLOBAL_H
