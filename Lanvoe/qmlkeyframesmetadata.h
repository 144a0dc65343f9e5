#ifndef QMLKEYFRAMESMETADATA_H
#define QMLKEYFRAMESMETADATA_H

#include "lanvoe_global.h"

#include <QList>
#include <QObject>
#include <QQmlListProperty>
#include <QString>
#include <QStringList>

class QmlKeyframesParameter;

// Which parameters of a filter can be animated with keyframes, and how the
// filter's animation may be trimmed and faded in or out. A metadata object
// holds one as its "keyframes" group.
class LANVOE_EXPORT QmlKeyframesMetadata : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool allowTrim READ allowTrim WRITE setAllowTrim NOTIFY keyframesMetadataChanged)
    Q_PROPERTY(bool allowAnimateIn READ allowAnimateIn WRITE setAllowAnimateIn NOTIFY keyframesMetadataChanged)
    Q_PROPERTY(bool allowAnimateOut READ allowAnimateOut WRITE setAllowAnimateOut NOTIFY keyframesMetadataChanged)
    Q_PROPERTY(QQmlListProperty<QmlKeyframesParameter> parameters READ parameters NOTIFY keyframesMetadataChanged)
    Q_PROPERTY(QStringList simpleProperties READ simpleProperties WRITE setSimpleProperties NOTIFY keyframesMetadataChanged)
    Q_PROPERTY(QString minimumVersion READ minimumVersion WRITE setMinimumVersion NOTIFY keyframesMetadataChanged)
    Q_PROPERTY(bool enabled READ enabled WRITE setEnabled NOTIFY keyframesMetadataChanged)
    Q_PROPERTY(int parameterCount READ paramCount NOTIFY keyframesMetadataChanged)
    Q_PROPERTY(bool supportAnimation READ supportAnimation)

public:
    explicit QmlKeyframesMetadata(QObject* parent = nullptr);

    bool allowTrim() const { return m_allowTrim; }
    void setAllowTrim(bool allow);
    bool allowAnimateIn() const { return m_allowAnimateIn; }
    void setAllowAnimateIn(bool allow);
    bool allowAnimateOut() const { return m_allowAnimateOut; }
    void setAllowAnimateOut(bool allow);
    QStringList simpleProperties() const { return m_simpleProperties; }
    void setSimpleProperties(const QStringList& simpleProperties);
    QString minimumVersion() const { return m_minimumVersion; }
    void setMinimumVersion(const QString& version);
    bool enabled() const { return m_enabled; }
    void setEnabled(bool enabled);

    // The parameter list for QML. The list does not own its parameters: one
    // declared in a document belongs to the document's object tree, one made
    // in code to its maker. Changing the list emits nothing.
    QQmlListProperty<QmlKeyframesParameter> parameters();
    static void appendParameter(QQmlListProperty<QmlKeyframesParameter>* list,
                                QmlKeyframesParameter* parameter);
    static int paramCount(QQmlListProperty<QmlKeyframesParameter>* list);
    static QmlKeyframesParameter* paramAt(QQmlListProperty<QmlKeyframesParameter>* list, int index);
    static void clearParameter(QQmlListProperty<QmlKeyframesParameter>* list);

    // The same operations for the filter catalogue, which fills the list from
    // MLT's service metadata.
    void appendParameter(QmlKeyframesParameter* parameter);
    int paramCount() const;
    // Null for an index outside the list.
    QmlKeyframesParameter* paramAt(int index) const;
    void clearParameter();

    // True when a parameter of the list has the flag "1".
    bool supportAnimation() const;

    // Turns keyframe animation off, silently.
    void setDisabled();
    // Disables the object (as setDisabled) when version is older than
    // minimumVersion. Versions compare part by part as numbers, so "1.10" is
    // newer than "1.9" and "2.0" newer than "1.5"; missing parts count as 0.
    void checkVersion(const QString& version);

signals:
    void keyframesMetadataChanged();

private:
    bool m_allowTrim = true;
    bool m_allowAnimateIn = false;
    bool m_allowAnimateOut = false;
    QList<QmlKeyframesParameter*> m_parameters;
    QStringList m_simpleProperties;
    QString m_minimumVersion;
    bool m_enabled = true;
};

#endif // QMLKEYFRAMESMETADATA_H
