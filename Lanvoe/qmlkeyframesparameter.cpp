/*
 * Holds the description of one keyframe parameter and announces changes to it. Apart from
 * setSupportAnimationFlag(), the setters go through assign() and share one signal,
 * parameterChanged(), which does not tell which field changed.
 */
#include "qmlkeyframesparameter.h"

namespace {

// Stores the value and tells whether it changed, so each setter signals only
// for a real change.
template<typename T>
bool assign(T& field, const T& value)
{
    if (field == value)
        return false;
    // The value is stored before the caller emits, so a directly connected slot already reads the
    // new one.
    field = value;
    return true;
}

} // namespace

// With the initial flag "0" a parameter does not count for
// QmlKeyframesMetadata::supportAnimation(), which looks for "1".
QmlKeyframesParameter::QmlKeyframesParameter(QObject* parent)
    : QObject(parent)
    , m_paraType(QStringLiteral("string"))
    , m_supportAnimationFlag(QStringLiteral("0"))
{
}

void QmlKeyframesParameter::setName(const QString& name)
{
    if (assign(m_name, name))
        emit parameterChanged();
}

// Hides QObject::setProperty(), which takes a name and a value, for calls made on this type.
void QmlKeyframesParameter::setProperty(const QString& property)
{
    if (assign(m_property, property))
        emit parameterChanged();
}

void QmlKeyframesParameter::setIsSimple(bool isSimple)
{
    if (assign(m_isSimple, isSimple))
        emit parameterChanged();
}

void QmlKeyframesParameter::setIsCurve(bool isCurve)
{
    if (assign(m_isCurve, isCurve))
        emit parameterChanged();
}

// A NaN compares unequal to everything, itself included, so setting or
// replacing a NaN always signals.
void QmlKeyframesParameter::setMinimum(double minimum)
{
    if (assign(m_minimum, minimum))
        emit parameterChanged();
}

void QmlKeyframesParameter::setMaximum(double maximum)
{
    if (assign(m_maximum, maximum))
        emit parameterChanged();
}

void QmlKeyframesParameter::setExplanation(const QString& explanation)
{
    if (assign(m_explanation, explanation))
        emit parameterChanged();
}

// Hides QObject::setObjectName(), which is not virtual: a call through a QObject pointer sets the
// base object's name and leaves m_objectName alone.
void QmlKeyframesParameter::setObjectName(const QString& objectName)
{
    if (assign(m_objectName, objectName))
        emit parameterChanged();
}

void QmlKeyframesParameter::setControlType(const QString& controlType)
{
    if (assign(m_controlType, controlType))
        emit parameterChanged();
}

void QmlKeyframesParameter::setParaType(const QString& paraType)
{
    if (assign(m_paraType, paraType))
        emit parameterChanged();
}

void QmlKeyframesParameter::setDefaultValue(const QString& defaultValue)
{
    if (assign(m_defaultValue, defaultValue))
        emit parameterChanged();
}

void QmlKeyframesParameter::setValue(const QString& value)
{
    if (assign(m_value, value))
        emit parameterChanged();
}

void QmlKeyframesParameter::setFactorFunc(const QStringList& factorFunc)
{
    if (assign(m_factorFunc, factorFunc))
        emit parameterChanged();
}

void QmlKeyframesParameter::setSupportAnimationFlag(const QString& flag)
{
    // Stored without a signal; QmlKeyframesMetadata::supportAnimation() reads the flag at each
    // call and so sees the new value the next time it is asked.
    m_supportAnimationFlag = flag;
}
