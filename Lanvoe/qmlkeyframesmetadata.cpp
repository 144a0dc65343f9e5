/*
 * Keeps the keyframe settings of a filter together with its list of parameters, and turns
 * animation off when a given version is too old. QML reaches the list through parameters(), whose
 * static callbacks find the object again and forward to the member functions that C++ can call
 * directly. The property setters signal only when the value differs. checkVersion() compares
 * against the minimum version held at that moment, so the minimum must be set before the call.
 */
#include "qmlkeyframesmetadata.h"

#include "qmlkeyframesparameter.h"

#include <QVector>

namespace {

// The cast holds because parameters() puts the object itself into the list's data pointer.
QmlKeyframesMetadata* owner(QQmlListProperty<QmlKeyframesParameter>* list)
{
    return static_cast<QmlKeyframesMetadata*>(list->data);
}

// A version as numbers; an empty or invalid part reads as 0.
QVector<uint> versionParts(const QString& version)
{
    QVector<uint> parts;
    const QStringList texts = version.split(QLatin1Char('.'));
    parts.reserve(texts.size());
    for (const QString& text : texts) {
        bool ok = false;
        // The conversion takes the whole part or nothing: "1.5rc" gives 1 and 0, not 1 and 5.
        const uint part = text.toUInt(&ok, 10);
        parts.append(ok ? part : 0u);
    }
    return parts;
}

} // namespace

QmlKeyframesMetadata::QmlKeyframesMetadata(QObject* parent)
    : QObject(parent)
{
}

void QmlKeyframesMetadata::setAllowTrim(bool allow)
{
    if (m_allowTrim == allow)
        return;
    m_allowTrim = allow;
    emit keyframesMetadataChanged();
}

void QmlKeyframesMetadata::setAllowAnimateIn(bool allow)
{
    if (m_allowAnimateIn == allow)
        return;
    m_allowAnimateIn = allow;
    emit keyframesMetadataChanged();
}

void QmlKeyframesMetadata::setAllowAnimateOut(bool allow)
{
    if (m_allowAnimateOut == allow)
        return;
    m_allowAnimateOut = allow;
    emit keyframesMetadataChanged();
}

void QmlKeyframesMetadata::setSimpleProperties(const QStringList& simpleProperties)
{
    if (m_simpleProperties == simpleProperties)
        return;
    m_simpleProperties = simpleProperties;
    emit keyframesMetadataChanged();
}

void QmlKeyframesMetadata::setMinimumVersion(const QString& version)
{
    if (m_minimumVersion == version)
        return;
    m_minimumVersion = version;
    emit keyframesMetadataChanged();
}

void QmlKeyframesMetadata::setEnabled(bool enabled)
{
    if (m_enabled == enabled)
        return;
    m_enabled = enabled;
    emit keyframesMetadataChanged();
}

QQmlListProperty<QmlKeyframesParameter> QmlKeyframesMetadata::parameters()
{
    // The first argument is the QObject the list belongs to, the second the data pointer that
    // owner() casts back.
    return QQmlListProperty<QmlKeyframesParameter>(this, this, &QmlKeyframesMetadata::appendParameter,
                                                   &QmlKeyframesMetadata::paramCount,
                                                   &QmlKeyframesMetadata::paramAt,
                                                   &QmlKeyframesMetadata::clearParameter);
}

void QmlKeyframesMetadata::appendParameter(QQmlListProperty<QmlKeyframesParameter>* list,
                                           QmlKeyframesParameter* parameter)
{
    owner(list)->appendParameter(parameter);
}

int QmlKeyframesMetadata::paramCount(QQmlListProperty<QmlKeyframesParameter>* list)
{
    return owner(list)->paramCount();
}

QmlKeyframesParameter* QmlKeyframesMetadata::paramAt(QQmlListProperty<QmlKeyframesParameter>* list,
                                                     int index)
{
    return owner(list)->paramAt(index);
}

void QmlKeyframesMetadata::clearParameter(QQmlListProperty<QmlKeyframesParameter>* list)
{
    owner(list)->clearParameter();
}

void QmlKeyframesMetadata::appendParameter(QmlKeyframesParameter* parameter)
{
    m_parameters.append(parameter);
}

int QmlKeyframesMetadata::paramCount() const
{
    return m_parameters.size();
}

QmlKeyframesParameter* QmlKeyframesMetadata::paramAt(int index) const
{
    return m_parameters.value(index, nullptr);
}

void QmlKeyframesMetadata::clearParameter()
{
    m_parameters.clear();
}

bool QmlKeyframesMetadata::supportAnimation() const
{
    for (const QmlKeyframesParameter* parameter : m_parameters) {
        // appendParameter() also stores null pointers, hence the test. The flag must be exactly
        // "1"; a text such as "true" does not count.
        if (parameter && parameter->supportAnimationFlag() == QLatin1String("1"))
            return true;
    }
    return false;
}

void QmlKeyframesMetadata::setDisabled()
{
    // The fields are written directly because the setters would emit keyframesMetadataChanged().
    // Trimming and the parameter list stay as they are.
    m_allowAnimateIn = false;
    m_allowAnimateOut = false;
    m_enabled = false;
}

void QmlKeyframesMetadata::checkVersion(const QString& version)
{
    // Without a minimum every version passes. Passing never enables anything: an object disabled
    // earlier stays disabled.
    if (m_minimumVersion.isEmpty())
        return;
    const QVector<uint> have = versionParts(version);
    const QVector<uint> need = versionParts(m_minimumVersion);
    // The first part that differs decides; "1.5" equals "1.5.0".
    const int parts = qMax(have.size(), need.size());
    for (int i = 0; i < parts; ++i) {
        // The shorter version is filled up with zeros: "1.4" against a minimum of "1.4.2" ties on
        // 1 and 4, then 0 < 2 disables the object.
        const uint h = have.value(i, 0u);
        const uint n = need.value(i, 0u);
        if (h < n) {
            setDisabled();
            return;
        }
        // A newer leading part must end the comparison: for "2.0" against "1.5" it stops at 2 > 1,
        // before 0 < 5 could disable the object.
        if (h > n)
            return;
    }
}
