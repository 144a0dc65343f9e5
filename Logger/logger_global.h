/*
 * Marks symbols as exported while building the library, imported elsewhere.
 */
#ifndef LOGGER_GLOBAL_H
#define LOGGER_GLOBAL_H

#include <QtGlobal>

#if defined(LOGGER_LIBRARY)
#  define LOGGER_EXPORT Q_DECL_EXPORT
#else
#  define LOGGER_EXPORT Q_DECL_IMPORT
#endif

#endif // LOGGER_GLOBAL_H
