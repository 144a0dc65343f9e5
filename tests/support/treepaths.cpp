/*
 * Locates the build and source trees from the place of the running program. The search climbs from
 * the program's folder to the nearest CMakeCache.txt, and the source folder is then read out of
 * that file. Each answer is kept in a function-local static, so the search runs once per process,
 * and an empty result is kept too.
 */
#include "treepaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace OrvantaTest {

namespace {

// The running program's own file: usable before the application object
// exists, as static objects of some tests need it.
QString programFolder()
{
    const QString program = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    return QFileInfo(program).absolutePath();
}

QString findBuildTree()
{
    // The program's own folder is tested first, then each parent; cdUp() fails at the root and
    // ends the loop. From /work/build/bin the second step finds /work/build/CMakeCache.txt.
    QDir dir(programFolder());
    do {
        if (dir.exists(QStringLiteral("CMakeCache.txt")))
            return dir.absolutePath();
    } while (dir.cdUp());
    qWarning("no CMakeCache.txt above %s: the test program is not in its build tree",
             qPrintable(programFolder()));
    return QString();
}

QString findSourceTree(const QString& build)
{
    QFile cache(build + QStringLiteral("/CMakeCache.txt"));
    if (!cache.open(QIODevice::ReadOnly))
        return QString();
    static const QByteArray key("CMAKE_HOME_DIRECTORY:INTERNAL=");
    while (!cache.atEnd()) {
        // readLine() keeps the line break, which would otherwise end up in the path.
        // CMAKE_HOME_DIRECTORY:INTERNAL=/work/src yields /work/src.
        const QByteArray line = cache.readLine().trimmed();
        if (line.startsWith(key))
            return QString::fromLocal8Bit(line.mid(key.size()));
    }
    qWarning("%s names no source tree", qPrintable(cache.fileName()));
    return QString();
}

QString joined(const QString& tree, const QString& relative)
{
    // Both spellings mean the tree itself, and returning it as it is avoids a trailing slash or
    // "/.".
    if (relative.isEmpty() || relative == QLatin1String("."))
        return tree;
    return tree + QLatin1Char('/') + relative;
}

} // namespace

QString buildTree()
{
    static const QString tree = findBuildTree();
    return tree;
}

QString sourceTree()
{
    static const QString tree = findSourceTree(buildTree());
    return tree;
}

QString inBuildTree(const QString& relative)
{
    return joined(buildTree(), relative);
}

QString inSourceTree(const QString& relative)
{
    return joined(sourceTree(), relative);
}

} // namespace OrvantaTest
