#ifndef QMLFILTER_H
#define QMLFILTER_H

#include "key_frame_item.h"

#include <QObject>
#include <QString>
#include <QVector>

#include <memory>

class QmlMetadata;

namespace Mlt {
class Animation;
class Filter;
} // namespace Mlt

// The object behind a filter panel: one attached MLT filter with its
// catalogue entry. The filter controller makes one for the current filter
// and deletes it when the current filter changes.
//
// This holds the keyframe operations that undo and redo replay through the
// filter controller. Positions passed in are clip positions (frames from
// the clip's first frame on the timeline); the animations store positions
// of the producer the filter is attached to, which start at the clip's in
// point. Recording the panel's own keyframe edits as undo steps is not
// wired yet: with bFromUndo false an edit is applied like a replay.
class QmlFilter : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool isNew READ isNew)
    Q_PROPERTY(int producerIn READ producerIn)
    Q_PROPERTY(int producerOut READ producerOut)

public:
    // Takes over the filter wrapper; metadata is not owned.
    QmlFilter(Mlt::Filter* filter, QmlMetadata* metadata, QObject* parent = nullptr);
    ~QmlFilter() override;

    Mlt::Filter* filter() const { return m_filter.get(); }
    QmlMetadata* metadata() const { return m_metadata; }
    bool isNew() const { return m_isNew; }
    void setIsNew(bool isNew) { m_isNew = isNew; }

    // The in and out of the filtered producer as the timeline shows it: the
    // selected entry's, which the timeline writes on the producer, else the
    // producer's own.
    int producerIn() const;
    int producerOut() const;

    // Sets the value of key at a clip position as a keyframe (a new one is
    // linear; an existing one keeps its type). A negative frame does nothing.
    Q_INVOKABLE void cache_setKeyFrameParaValue(int frame, QString key, QString value,
                                                bool bFromUndo = false);
    // Removes the keyframe of name at a clip position, if there is one.
    Q_INVOKABLE void removeAnimationKeyFrame(int nFrame, QString name, bool bFromUndo = false);
    // The animated value text of key at a clip position.
    Q_INVOKABLE QString cache_getKeyFrameParaValue(int frame, QString key);
    // Whether the property (empty: the first animatable parameter) has a
    // keyframe at a clip position.
    Q_INVOKABLE bool cache_bKeyFrame(int frame, QString propertyName = QString());
    // The property's number of keyframes; -2 for an empty name.
    Q_INVOKABLE int cache_getKeyFrameNumber(QString propertyName = QString());
    // The type of the keyframe of the property at a clip position; -1 when
    // there is none.
    Q_INVOKABLE int getInterpolationMethod(QString strIdentifierOfParameter,
                                           int nPositionOfKeyframe);

    // Nothing to do: the filter's properties are the keyframes' only store.
    void refreshKeyFrame(const QVector<key_frame_item>& items);
    // Writes each item's values as plain (not animated) property values.
    void refreshNoAnimation(const QVector<key_frame_item>& items, bool bFromUndo);

signals:
    void filterPropertyValueChanged();
    void keyframeNumberChanged();

private:
    // The parameter type of a property: "double", "int", "rect" or "string".
    QString parameterType(const QString& name) const;
    // The first parameter that is not text; empty when there is none.
    QString anyAnimatableProperty() const;
    int producerPosition(int clipPosition) const;
    // The property's animation, with its text parsed first; null when the
    // property holds no animation.
    std::unique_ptr<Mlt::Animation> animation(const QString& name) const;
    void refreshEngine() const;
    // The value text of an animated property at a producer position.
    QString animatedText(const QString& name, int position) const;

    std::unique_ptr<Mlt::Filter> m_filter;
    QmlMetadata* m_metadata;
    bool m_isNew = false;
};

#endif // QMLFILTER_H
