// Writes the seed of the frei0r metadata cache at build time: what MLT says
// of every frei0r plug-in of the building machine, keyed by the plug-in
// file's path, size and modification time. The program's first run takes
// its catalogue's frei0r entries from it instead of loading every plug-in,
// for each plug-in file that is still the one the seed describes.
//
//   orvanta_frei0r_seed <output file>

#include "filtercontroller.h"
#include "frei0rmetadatacache.h"

#include <Mlt.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSet>

#include <clocale>
#include <cstdio>
#include <memory>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output file>\n", argv[0]);
        return 2;
    }
    std::setlocale(LC_NUMERIC, "C");
    const QString output = QFile::decodeName(argv[1]);
    // Written whole again: an entry of a plug-in gone since must not stay.
    QFile::remove(output);
    Mlt::Repository* repository = Mlt::Factory::init();
    if (!repository) {
        std::fprintf(stderr, "MLT did not start\n");
        return 1;
    }
    QSet<QString> services;
    std::unique_ptr<Mlt::Properties> filters(repository->filters());
    for (int i = 0; filters && i < filters->count(); ++i)
        services.insert(QString::fromLatin1(filters->get_name(i)));
    int described = 0;
    {
        Frei0rMetadataCache cache(output);
        for (const QString& dirPath : FilterController::defaultFrei0rDirs()) {
            const QDir dir(dirPath);
            for (const QString& fileName : dir.entryList({QStringLiteral("*.so")}, QDir::Files)) {
                const QString service = QStringLiteral("frei0r.") + fileName.chopped(3);
                if (!services.contains(service))
                    continue;
                if (cache.metadata(*repository, service, dir.filePath(fileName)))
                    ++described;
            }
        }
    } // The cache writes its file as it goes.
    // A machine without frei0r still gets a file: the build's rule is met.
    if (!QFile::exists(output)) {
        QFile empty(output);
        if (!empty.open(QIODevice::WriteOnly) || empty.write("{\"version\": 1, \"plugins\": {}}\n") < 0)
            return 1;
    }
    std::printf("described %d frei0r plug-ins in %s\n", described, argv[1]);
    return 0;
}
