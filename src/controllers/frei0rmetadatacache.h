#ifndef FREI0RMETADATACACHE_H
#define FREI0RMETADATACACHE_H

#include <QHash>
#include <QJsonObject>
#include <QString>

#include <memory>

namespace Mlt {
class Properties;
class Repository;
} // namespace Mlt

// What MLT says of each frei0r plug-in (its title, type and parameters),
// kept in a file between runs. MLT learns it by loading the plug-in and
// making an instance of it, which for the hundred and more plug-ins of a
// system takes most of the filter catalogue's loading; a plug-in file whose
// size and modification time have not changed says the same as before.
//
// A seed file, written at build time from the plug-ins of the machine that
// built the program, fills a first run's cache: an entry of it counts for a
// plug-in file of the same path, size and modification time, as a package
// installs it. GUI thread only.
class Frei0rMetadataCache
{
public:
    // Reads the file; the seed is read only when the file lacks an entry. A
    // missing or unreadable file is an empty cache, as is an empty seed name.
    explicit Frei0rMetadataCache(const QString& fileName, const QString& seedFileName = QString());
    // Writes the file when an entry was added or replaced.
    ~Frei0rMetadataCache();

    // MLT's metadata of the filter service made from the plug-in file, as
    // properties owned by the caller: from the cache while the file is
    // unchanged, else asked of the repository (and kept). Null when MLT has
    // none.
    std::unique_ptr<Mlt::Properties> metadata(Mlt::Repository& repository, const QString& service,
                                              const QString& pluginPath);

private:
    void save();
    static QJsonObject readPlugins(const QString& fileName);

    QString m_fileName;
    QJsonObject m_plugins;
    QString m_seedFileName;
    QJsonObject m_seed;
    bool m_seedRead = false;
    bool m_modified = false;
};

#endif // FREI0RMETADATACACHE_H
