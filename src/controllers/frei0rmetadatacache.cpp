/*
 * Answers metadata queries from a JSON object keyed by absolute plug-in path, turning first to a
 * seed object and then to the MLT repository. An entry counts only while its service name, file
 * size and modification time all match. What comes from the seed or the repository is put into
 * m_plugins and sets m_modified, and the destructor writes the object out when that flag is set.
 * The helpers convert both ways: entryOf flattens an MLT properties tree into JSON texts, and
 * metadataOf builds a tree of the same shape again.
 */
#include "frei0rmetadatacache.h"

#include <logger.h>

#include <Mlt.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSaveFile>

namespace {

// Raised when what is kept of a plug-in changes, so older files are read
// as empty.
const int kVersion = 1;

// The text properties of an MLT properties object.
QJsonObject textsOf(Mlt::Properties& properties)
{
    QJsonObject texts;
    for (int i = 0; i < properties.count(); ++i) {
        const char* name = properties.get_name(i);
        const char* value = properties.get(i);
        // A property that holds only data has no text and reads as null, so it is left out;
        // entryOf fetches the nested parameter list separately.
        if (name && value)
            texts.insert(QString::fromUtf8(name), QString::fromUtf8(value));
    }
    return texts;
}

void setTexts(mlt_properties properties, const QJsonObject& texts)
{
    for (auto it = texts.constBegin(); it != texts.constEnd(); ++it)
        mlt_properties_set(properties, it.key().toUtf8().constData(),
                           it.value().toString().toUtf8().constData());
}

// The entry kept of MLT's metadata: its texts and those of each parameter.
QJsonObject entryOf(Mlt::Properties& metadata)
{
    QJsonObject entry;
    entry.insert(QStringLiteral("texts"), textsOf(metadata));
    QJsonArray parameters;
    // Nested lists are plain data in MLT's metadata.
    if (auto list = static_cast<mlt_properties>(metadata.get_data("parameters"))) {
        for (int i = 0; i < mlt_properties_count(list); ++i) {
            // An item that is no nested list is skipped and the array closes up: items 0 and 2 are
            // stored as entries 0 and 1, and metadataOf numbers them that way.
            auto item = static_cast<mlt_properties>(mlt_properties_get_data_at(list, i, nullptr));
            if (!item)
                continue;
            Mlt::Properties parameter(item);
            parameters.append(textsOf(parameter));
        }
    }
    entry.insert(QStringLiteral("parameters"), parameters);
    return entry;
}

// MLT properties shaped as the repository gives them.
std::unique_ptr<Mlt::Properties> metadataOf(const QJsonObject& entry)
{
    mlt_properties metadata = mlt_properties_new();
    setTexts(metadata, entry.value(QStringLiteral("texts")).toObject());
    mlt_properties list = mlt_properties_new();
    const QJsonArray parameters = entry.value(QStringLiteral("parameters")).toArray();
    for (int i = 0; i < parameters.size(); ++i) {
        mlt_properties parameter = mlt_properties_new();
        setTexts(parameter, parameters.at(i).toObject());
        // The list takes over the one reference from mlt_properties_new and closes it when it goes
        // itself. The names "0", "1" and so on keep the parameters in order.
        mlt_properties_set_data(list, QByteArray::number(i).constData(), parameter, 0,
                                (mlt_destructor)mlt_properties_close, nullptr);
    }
    mlt_properties_set_data(metadata, "parameters", list, 0, (mlt_destructor)mlt_properties_close,
                            nullptr);
    auto result = std::make_unique<Mlt::Properties>(metadata);
    // The wrapper took a reference of its own.
    mlt_properties_close(metadata);
    return result;
}

} // namespace

Frei0rMetadataCache::Frei0rMetadataCache(const QString& fileName, const QString& seedFileName)
    : m_fileName(fileName)
    , m_plugins(readPlugins(fileName))
    , m_seedFileName(seedFileName)
{
}

QJsonObject Frei0rMetadataCache::readPlugins(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return QJsonObject();
    // Malformed text gives a null document, whose object is empty; its version then reads as 0,
    // not 1, so a damaged file ends as an empty cache.
    const QJsonObject root = QJsonDocument::fromJson(file.readAll()).object();
    if (root.value(QStringLiteral("version")).toInt() != kVersion)
        return QJsonObject();
    return root.value(QStringLiteral("plugins")).toObject();
}

Frei0rMetadataCache::~Frei0rMetadataCache()
{
    if (m_modified)
        save();
}

std::unique_ptr<Mlt::Properties> Frei0rMetadataCache::metadata(Mlt::Repository& repository,
                                                               const QString& service,
                                                               const QString& pluginPath)
{
    const QFileInfo plugin(pluginPath);
    const QString key = plugin.absoluteFilePath();
    const qint64 size = plugin.size();
    const qint64 modified = plugin.lastModified().toMSecsSinceEpoch();
    // JSON numbers are doubles, so both sides are compared as doubles. Whole numbers up to 2^53
    // stay exact, far above a time such as 1700000000000 ms. An absent entry has an empty service
    // name and so fails for any real one.
    auto describes = [&](const QJsonObject& entry) {
        return entry.value(QStringLiteral("service")).toString() == service
               && entry.value(QStringLiteral("size")).toDouble() == double(size)
               && entry.value(QStringLiteral("modified")).toDouble() == double(modified);
    };
    QJsonObject kept = m_plugins.value(key).toObject();
    // A warm cache describes every plug-in: the seed is read only for one
    // it does not.
    if (!describes(kept) && !m_seedRead) {
        // Set before reading, so a seed that is unnamed, missing or unreadable is tried once and
        // not for each plug-in.
        m_seedRead = true;
        if (!m_seedFileName.isEmpty())
            m_seed = readPlugins(m_seedFileName);
    }
    if (!describes(kept) && describes(m_seed.value(key).toObject())) {
        // Kept as the user's own from now on: the seed goes with the
        // program, the plug-in may stay.
        kept = m_seed.value(key).toObject();
        m_plugins.insert(key, kept);
        m_modified = true;
    }
    if (describes(kept)) {
        // A remembered "no metadata" answer: the repository is not asked again until the plug-in
        // file changes.
        if (kept.value(QStringLiteral("none")).toBool())
            return nullptr;
        return metadataOf(kept);
    }

    std::unique_ptr<Mlt::Properties> metadata(
        repository.metadata(mlt_service_filter_type, service.toUtf8().constData()));
    QJsonObject entry;
    if (metadata && metadata->is_valid())
        entry = entryOf(*metadata);
    else
        entry.insert(QStringLiteral("none"), true);
    // These keys sit beside "texts", not inside it, so they cannot clash with names that MLT uses
    // itself. They must be those that describes() compares, or the entry would never match.
    entry.insert(QStringLiteral("service"), service);
    entry.insert(QStringLiteral("size"), double(size));
    entry.insert(QStringLiteral("modified"), double(modified));
    // There is one entry per path: a changed file, or another service asked of the same path,
    // replaces the former entry.
    m_plugins.insert(key, entry);
    m_modified = true;
    if (!metadata || !metadata->is_valid())
        return nullptr;
    return metadata;
}

void Frei0rMetadataCache::save()
{
    // Without a file name the cache works in memory only.
    if (m_fileName.isEmpty())
        return;
    // QSaveFile does not create missing folders. It writes to a temporary file and puts that in
    // place on commit, so a failed write leaves the previous cache whole.
    QDir().mkpath(QFileInfo(m_fileName).absolutePath());
    QSaveFile file(m_fileName);
    QJsonObject root;
    root.insert(QStringLiteral("version"), kVersion);
    root.insert(QStringLiteral("plugins"), m_plugins);
    if (!file.open(QIODevice::WriteOnly)
        || file.write(QJsonDocument(root).toJson(QJsonDocument::Compact)) < 0 || !file.commit()) {
        LOG_WARNING() << "cannot write" << m_fileName << file.errorString();
        return;
    }
    m_modified = false;
}
