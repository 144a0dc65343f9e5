/*
 * Stores the description of one catalogue entry and keeps its favourite flag in step with the
 * settings. File names are kept as given and become URLs only when asked for, against the folder
 * from setPath(), so names and folder can be set in either order. The favourite setting is keyed
 * by uniqueId(), so the object name or service has to be in place before setIsFavorite() or
 * loadSettings() runs.
 */
#include "qmlmetadata.h"

#include "tamselsettings.h"

// The keyframes member gets no parent: it is destroyed as a member, and a QObject parent would try
// to delete it too.
QmlMetadata::QmlMetadata(QObject* parent)
    : QObject(parent)
    , m_qmlFileName(QLatin1String(""))
    , m_vuiFileName(QLatin1String(""))
    , m_gpuAlt(QLatin1String(""))
    , m_filterType(QLatin1String(""))
    , m_path(QString())
    , m_keyframes(nullptr)
{
}

void QmlMetadata::setType(PluginType type)
{
    m_type = type;
}

void QmlMetadata::setName(const QString& name)
{
    m_name = name;
}

void QmlMetadata::set_mlt_service(const QString& service)
{
    m_mlt_service = service;
}

// needsGPU, isAudio, isHidden and gpuAlt signal on every write, also when
// the value is unchanged; the other plain fields signal nothing.
void QmlMetadata::setNeedsGPU(bool needs)
{
    m_needsGPU = needs;
    emit changed();
}

void QmlMetadata::setQmlFileName(const QString& fileName)
{
    m_qmlFileName = fileName;
}

void QmlMetadata::setVuiFileName(const QString& fileName)
{
    m_vuiFileName = fileName;
}

QUrl QmlMetadata::qmlFilePath() const
{
    // Resolving an empty name would give the folder itself, so an empty URL marks an entry without
    // a panel.
    if (m_qmlFileName.isEmpty())
        return QUrl();
    return QUrl::fromLocalFile(m_path.absoluteFilePath(m_qmlFileName));
}

QUrl QmlMetadata::vuiFilePath() const
{
    if (m_vuiFileName.isEmpty())
        return QUrl();
    return QUrl::fromLocalFile(m_path.absoluteFilePath(m_vuiFileName));
}

void QmlMetadata::setIsAudio(bool isAudio)
{
    m_isAudio = isAudio;
    emit changed();
}

void QmlMetadata::setIsHidden(bool isHidden)
{
    m_isHidden = isHidden;
    emit changed();
}

void QmlMetadata::setIsFavorite(bool isFavorite)
{
    m_isFavorite = isFavorite;
    // Taken at the time of the call: a later change of object name or service does not move a
    // setting already written.
    const QString id = uniqueId();
    // Without an identifier the setting would land on a key shared by every
    // such entry.
    if (!id.isEmpty())
        TamselSettings::singleton().setFilterFavorite(id, isFavorite ? QStringLiteral("yes")
                                                                     : QStringLiteral("no"));
    emit changed();
}

void QmlMetadata::setGpuAlt(const QString& gpuAlt)
{
    m_gpuAlt = gpuAlt;
    emit changed();
}

void QmlMetadata::setAllowMultiple(bool allow)
{
    m_allowMultiple = allow;
}

void QmlMetadata::setIsClipOnly(bool isClipOnly)
{
    m_isClipOnly = isClipOnly;
}

void QmlMetadata::setThumbnail(const QString& thumbnail)
{
    m_thumbnail = thumbnail;
}

void QmlMetadata::setIsGpuCompatible(bool isCompatible)
{
    m_isGpuCompatible = isCompatible;
}

void QmlMetadata::setFilterType(const QString& filterType)
{
    m_filterType = filterType;
}

void QmlMetadata::setPath(const QDir& path)
{
    m_path = path;
}

QString QmlMetadata::uniqueId() const
{
    const QString name = objectName();
    return name.isEmpty() ? m_mlt_service : name;
}

void QmlMetadata::loadSettings()
{
    const QString id = uniqueId();
    if (id.isEmpty())
        return;
    // Exact words only: this is what setIsFavorite writes.
    const QString value = TamselSettings::singleton().filterFavorite(id);
    // Assigns the field directly, because setIsFavorite() would write the value just read back to
    // the settings and emit changed().
    if (value == QLatin1String("yes"))
        m_isFavorite = true;
    else if (value == QLatin1String("no"))
        m_isFavorite = false;
}
