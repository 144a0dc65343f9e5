#ifndef ORVANTA_TREEPATHS_H
#define ORVANTA_TREEPATHS_H

#include <QString>

// Where a test or benchmark program finds the files of its build and source
// trees.
//
// No folder is compiled into a test: a folder in a compile line makes every
// clone's objects differ, and the compiler cache then shares nothing
// between clones. The build defines each file's path relative to its tree
// (ORVANTA_PROGRAM="bin/orvanta", ORVANTA_FILTER_DOCUMENTS_DIR=
// "src/qml/filters_pro"), and the program finds the trees at run time: the
// build tree is the nearest folder above the program that holds CMake's
// cache, and the source tree is the one that cache was configured from.
namespace OrvantaTest {

// The build tree, without a trailing slash; empty if the program does not
// lie in one.
QString buildTree();

// The source tree the build tree was configured from.
QString sourceTree();

// A path relative to the build tree, made absolute.
QString inBuildTree(const QString& relative);

// A path relative to the source tree, made absolute.
QString inSourceTree(const QString& relative);

} // namespace OrvantaTest

#endif // ORVANTA_TREEPATHS_H
