/*
 * Keeps named sets of filter property values as files, one folder per kind of filter, with the
 * preset's name as the file name. Names are checked before a path is built from them. Saving
 * copies values from the filter to a file and then rebuilds the list in m_presets from the folder;
 * applying reads a file back into the filter and records the change as one edit.
 */
#include "qmlfilter.h"

#include <logger.h>
#include <qmlmetadata.h>

#include <Mlt.h>

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

// ---------------------------------------------------------------------------
// Presets

QString QmlFilter::presetsFolder() const
{
    QString kind;
    if (m_metadata)
        kind = m_metadata->objectName().isEmpty() ? m_metadata->mlt_service()
                                                  : m_metadata->objectName();
    const QString data = QStandardPaths::standardLocations(QStandardPaths::AppDataLocation).value(0);
    // Without metadata the path ends in "presets/", which has an empty file name; loadPresets()
    // takes that as having no presets.
    return QDir(data).absoluteFilePath(QStringLiteral("presets/") + kind);
}

bool QmlFilter::isValidPresetName(const QString& name)
{
    // The leading dot rules out "." and ".." as well as hidden files, which the listing in
    // loadPresets() would leave out.
    if (name.trimmed().isEmpty() || name.startsWith(QLatin1Char('.')))
        return false;
    // A separator would lead into another folder, and a zero would end the path early once it is
    // passed on as a C string.
    return !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'))
           && !name.contains(QChar(0));
}

void QmlFilter::loadPresets()
{
    m_presets.clear();
    const QString folder = presetsFolder();
    QDir dir(folder);
    // A kind whose name would leave the presets folder has no presets.
    if (QFileInfo(folder).fileName().isEmpty() || !dir.exists() || !dir.isReadable()) {
        emit presetsChanged();
        return;
    }
    // The blank entry takes index 0, so the first file has index 1. isValidPresetName() refuses
    // it, so choosing it applies nothing.
    m_presets << QStringLiteral(" ");
    const QFileInfoList files =
        dir.entryInfoList(QDir::Files | QDir::Readable, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& file : files)
        m_presets << file.fileName();
    emit presetsChanged();
}

QString QmlFilter::getPresetWithIndex(int index) const
{
    // An index out of range, -1 included, gives an empty string.
    return m_presets.value(index);
}

int QmlFilter::savePreset(const QStringList& propertyNames, const QString& name)
{
    if (!m_filter)
        return -1;
    const QString fileName = name.isEmpty() ? tr("(defaults)") : name;
    if (!isValidPresetName(fileName)) {
        LOG_WARNING() << "preset name refused:" << fileName;
        return -1;
    }
    Mlt::Properties properties;
    for (const QString& property : propertyNames) {
        const QByteArray key = property.toUtf8();
        if (m_filter->property_exists(key.constData()))
            properties.set(key.constData(), m_filter->get(key.constData()));
    }
    const QString folder = presetsFolder();
    if (!QDir().mkpath(folder)) {
        LOG_WARNING() << "cannot make the presets folder" << folder;
        return -1;
    }
    const QString path = QDir(folder).absoluteFilePath(fileName);
    if (properties.save(path.toUtf8().constData()))
        LOG_WARNING() << "cannot write the preset" << path;
    // Reloading first makes the returned index fit the sorted list, blank entry included.
    loadPresets();
    return name.isEmpty() ? -1 : m_presets.indexOf(name);
}

void QmlFilter::deletePreset(const QString& name)
{
    if (isValidPresetName(name)) {
        QDir dir(presetsFolder());
        if (dir.exists())
            dir.remove(name);
    }
    m_presets.removeOne(name);
    emit presetsChanged();
}

void QmlFilter::preset(const QString& name)
{
    if (!m_filter || !isValidPresetName(name))
        return;
    const QString path = QDir(presetsFolder()).absoluteFilePath(name);
    if (!QFileInfo(path).isFile())
        return;
    Mlt::Properties loaded;
    loaded.load(path.toUtf8().constData());
    Edit edit;
    edit.kind = Edit::Values;
    edit.title = tr("Apply Preset");
    for (int i = 0; i < loaded.count(); ++i) {
        const char* key = loaded.get_name(i);
        if (!key)
            continue;
        edit.names << QString::fromUtf8(key);
        // The old value has to be read before set() replaces it; a property the filter lacks is
        // recorded as empty. Each key adds one entry to all three lists, which keeps them
        // parallel.
        edit.fromTexts << (m_filter->property_exists(key) ? QString::fromUtf8(m_filter->get(key))
                                                          : QString());
        edit.toTexts << QString::fromUtf8(loaded.get(i));
        m_filter->set(key, loaded.get(i));
    }
    // Going from "1", "2" to "1", "3" records both properties; equal lists record nothing.
    if (edit.fromTexts != edit.toTexts)
        record(edit);
    refreshEngine();
    emit filterPropertyValueChanged();
    emit keyframeNumberChanged();
}
