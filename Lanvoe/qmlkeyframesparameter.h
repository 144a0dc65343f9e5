#ifndef QMLKEYFRAMESPARAMETER_H
#define QMLKEYFRAMESPARAMETER_H

#include "lanvoe_global.h"

#include <QObject>
#include <QString>
#include <QStringList>

// One parameter of a filter that its panel can set and, when
// supportAnimationFlag is "1", animate with keyframes. Declared in the
// metadata documents (QML type "Parameter") or filled in code from MLT's
// service metadata by the filter catalogue.
class LANVOE_EXPORT QmlKeyframesParameter : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY parameterChanged)
    // The MLT property the parameter sets.
    Q_PROPERTY(QString property READ property WRITE setProperty NOTIFY parameterChanged)
    Q_PROPERTY(bool isSimple READ isSimple WRITE setIsSimple NOTIFY parameterChanged)
    Q_PROPERTY(bool isCurve READ isCurve WRITE setIsCurve NOTIFY parameterChanged)
    Q_PROPERTY(double minimum READ minimum WRITE setMinimum NOTIFY parameterChanged)
    Q_PROPERTY(double maximum READ maximum WRITE setMaximum NOTIFY parameterChanged)
    Q_PROPERTY(QString explanation READ explanation WRITE setExplanation NOTIFY parameterChanged)
    // The name by which the filter panel finds the parameter's control. It is
    // a field of its own that shadows QObject's objectName, so the panels'
    // names never disturb the object tree (QObject::objectName() stays as it
    // is, and findChild() does not see these names).
    Q_PROPERTY(QString objectName READ objectName WRITE setObjectName NOTIFY parameterChanged)
    Q_PROPERTY(QString controlType READ controlType WRITE setControlType NOTIFY parameterChanged)
    // The value kind: "bool", "color", "string", "double", "int", "position", "rect", ...
    Q_PROPERTY(QString paraType READ paraType WRITE setParaType NOTIFY parameterChanged)
    Q_PROPERTY(QString defaultValue READ defaultValue WRITE setDefaultValue NOTIFY parameterChanged)
    Q_PROPERTY(QString value READ value WRITE setValue NOTIFY parameterChanged)
    Q_PROPERTY(QStringList factorFunc READ factorFunc WRITE setFactorFunc NOTIFY parameterChanged)
    // "1" marks a parameter that can be animated.
    Q_PROPERTY(QString supportAnimationFlag READ supportAnimationFlag WRITE setSupportAnimationFlag)

public:
    explicit QmlKeyframesParameter(QObject* parent = nullptr);

    QString name() const { return m_name; }
    void setName(const QString& name);
    QString property() const { return m_property; }
    void setProperty(const QString& property);
    bool isSimple() const { return m_isSimple; }
    void setIsSimple(bool isSimple);
    bool isCurve() const { return m_isCurve; }
    void setIsCurve(bool isCurve);
    double minimum() const { return m_minimum; }
    void setMinimum(double minimum);
    double maximum() const { return m_maximum; }
    void setMaximum(double maximum);
    QString explanation() const { return m_explanation; }
    void setExplanation(const QString& explanation);
    QString objectName() const { return m_objectName; }
    void setObjectName(const QString& objectName);
    QString controlType() const { return m_controlType; }
    void setControlType(const QString& controlType);
    QString paraType() const { return m_paraType; }
    void setParaType(const QString& paraType);
    QString defaultValue() const { return m_defaultValue; }
    void setDefaultValue(const QString& defaultValue);
    QString value() const { return m_value; }
    void setValue(const QString& value);
    QStringList factorFunc() const { return m_factorFunc; }
    void setFactorFunc(const QStringList& factorFunc);
    QString supportAnimationFlag() const { return m_supportAnimationFlag; }
    // Emits nothing: the flag has no change signal.
    void setSupportAnimationFlag(const QString& flag);

    // QObject::setProperty stays reachable beside the MLT-property setter.
    using QObject::setProperty;
    using QObject::property;

signals:
    void parameterChanged();

private:
    QString m_name;
    QString m_property;
    bool m_isSimple = false;
    bool m_isCurve = false;
    double m_minimum = 0.0;
    double m_maximum = 0.0;
    QString m_explanation;
    QString m_objectName;
    QString m_controlType;
    QString m_paraType;
    QString m_defaultValue;
    QString m_value;
    QStringList m_factorFunc;
    QString m_supportAnimationFlag;
};

#endif // QMLKEYFRAMESPARAMETER_H
