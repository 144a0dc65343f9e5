#ifndef QMLFILTER_H
#define QMLFILTER_H

#include "key_frame_item.h"

#include <framework/mlt_types.h>

#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <functional>
#include <memory>

class FilterController;
class QmlMetadata;

namespace Mlt {
class Animation;
class Filter;
class Producer;
} // namespace Mlt

// The object behind a filter panel: one attached MLT filter with its
// catalogue entry. The filter controller makes one for the current filter
// and deletes it when the current filter changes. The panel (a QML document)
// reads and writes the filter only through the members below, by name, so
// their names and argument orders are fixed, odd ones included.
//
// Values live only in the MLT filter's properties; this object keeps none.
// Positions the panel passes in and gets back are clip positions (frames
// from the clip's first frame on the timeline); the animations store
// positions of the producer the filter is attached to, which start at the
// clip's in point. The conversion uses that producer's own points, so a
// filter of a track or of the whole timeline, and an undo step replayed
// while another clip is selected, land on the right frames.
//
// Edits made at the panel's request are applied at once and handed to the
// controller's edit recorder, which pushes them as undo steps; undo and
// redo come back through the controller's keyframe relays with bFromUndo
// true, which records nothing.
class QmlFilter : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool isNew READ isNew)
    Q_PROPERTY(QString resourcePath READ resourcePath)
    Q_PROPERTY(QStringList presets READ presets NOTIFY presetsChanged)
    Q_PROPERTY(int producerIn READ producerIn)
    Q_PROPERTY(int producerOut READ producerOut)
    Q_PROPERTY(double mediaWidth READ mediaWidth)
    Q_PROPERTY(double mediaHeight READ mediaHeight)
    Q_PROPERTY(int keyframeNumber READ keyframeNumber NOTIFY keyframeNumberChanged)
    // Where the filter's analysis stands: "none" (never measured), "running"
    // (a task measures it), "done" (results in the filter) or "failed" (the
    // last analysis failed or was stopped; results from before, if any,
    // still apply).
    Q_PROPERTY(QString analysisState READ analysisState NOTIFY analysisStateChanged)

public:
    // One panel edit for the undo history. The commands that record it sit
    // above this library, so the controller hands it to a recorder the
    // window installs.
    struct Edit
    {
        enum Kind
        {
            // A plain value of the attached row: name, from, to (both of
            // one type: double, int, text or rectangle).
            Value,
            // Keyframes added: fromItems (values there before), toItems.
            KeyFrameInsert,
            // The value of an existing keyframe: frame, name, from, to.
            KeyFrameUpdate,
            // Keyframes removed: fromItems.
            KeyFrameRemove,
            // Properties' whole texts at once (a preset applied, a
            // keyframe's interpolation): names with their texts before
            // (fromTexts, a missing one as a null text) and after
            // (toTexts); title names the step in the history.
            Values
        };
        Kind kind = Value;
        Mlt::Filter* filter = nullptr;
        int row = -1;
        int frame = -1;
        QString name;
        QVariant from;
        QVariant to;
        QVector<key_frame_item> fromItems;
        QVector<key_frame_item> toItems;
        QStringList names;
        QStringList fromTexts;
        QStringList toTexts;
        QString title;
    };

    // Takes over the filter wrapper; metadata is not owned.
    QmlFilter(Mlt::Filter* filter, QmlMetadata* metadata, QObject* parent = nullptr);
    ~QmlFilter() override;

    Mlt::Filter* filter() const { return m_filter.get(); }
    QmlMetadata* metadata() const { return m_metadata; }
    // The controller whose current row and recorder the edits use; without
    // one (a filter made for an undo replay) nothing is recorded.
    void setController(FilterController* controller) { m_controller = controller; }

    bool isNew() const { return m_isNew; }
    void setIsNew(bool isNew) { m_isNew = isNew; }
    QString resourcePath() const { return m_resourcePath; }
    QStringList presets() const { return m_presets; }
    // The in and out of the filtered producer as the timeline shows it: the
    // selected entry's, which the timeline writes on the producer, else the
    // producer's own.
    int producerIn() const;
    int producerOut() const;
    double mediaWidth() const;
    double mediaHeight() const;
    // Always -2: the count of the nameless property. Its change signal
    // tells the panels that keyframes changed.
    int keyframeNumber() { return cache_getKeyFrameNumber(); }

    // Plain and animated values.
    Q_INVOKABLE QString get(QString name);
    Q_INVOKABLE double getDouble(QString name);
    Q_INVOKABLE int getInt(QString name);
    Q_INVOKABLE QRectF getRect(QString name, int position = -1);
    Q_INVOKABLE QRectF getRectOfTextFilter(QString name, int position = -1);
    Q_INVOKABLE void set(QString name, QString value);
    Q_INVOKABLE void set(QString name, double value);
    Q_INVOKABLE void set(QString name, int value);
    Q_INVOKABLE void set(QString name, double x, double y, double width, double height,
                         double opacity = 1.0, int position = -1,
                         mlt_keyframe_type keyframeType = mlt_keyframe_type(-1));
    Q_INVOKABLE void set(QString name, QRectF rect, double opacity = 1.0, int position = -1,
                         mlt_keyframe_type keyframeType = mlt_keyframe_type(-1));
    Q_INVOKABLE void anim_set(QString name, QString value);
    Q_INVOKABLE void resetProperty(QString name);
    Q_INVOKABLE double getAnimDoubleValue(int frame, QString key);
    Q_INVOKABLE int getAnimIntValue(int frame, QString key);
    Q_INVOKABLE QString getAnimStringValue(int frame, QString key);
    Q_INVOKABLE QRectF getAnimRectValue(int frame, QString key);
    Q_INVOKABLE int framesFromTime(QString time);
    Q_INVOKABLE QString timeFromFrames(int frames);
    Q_INVOKABLE void getHash();
    Q_INVOKABLE void setInAndOut(int in, int out);
    Q_INVOKABLE double producerAspect();
    // Measures the whole clip with the filter (enabled, whatever it shows)
    // in an in-process render task, audio only when isAudio, else video
    // only; when the task ends, the filter's "results" hold what it
    // measured and analyzeFinished tells the panel. The results the filter
    // had stay until new ones arrive.
    Q_INVOKABLE void analyze(bool isAudio = false);
    QString analysisState() const;

    // Keyframes.
    // Sets the value of key at a clip position as a keyframe (a new one is
    // linear; an existing one keeps its type). A negative frame does nothing.
    Q_INVOKABLE void cache_setKeyFrameParaValue(int frame, QString key, QString value,
                                                bool bFromUndo = false);
    Q_INVOKABLE void cache_setKeyFrameParaRectValue(int frame, QString key, QRectF rect,
                                                    double opacity = 1.0);
    // Removes the keyframe of name at a clip position, if there is one.
    Q_INVOKABLE void removeAnimationKeyFrame(int nFrame, QString name, bool bFromUndo = false);
    Q_INVOKABLE void removeKeyFrameParaValue(int frame, bool bFromUndo = false);
    Q_INVOKABLE void removeAllKeyFrame(bool bFromUndo = false);
    Q_INVOKABLE void removeAllKeyFrame(QString name, bool bFromUndo = false);
    // The animated value text of key at a clip position.
    Q_INVOKABLE QString cache_getKeyFrameParaValue(int frame, QString key);
    Q_INVOKABLE double cache_getKeyFrameParaDoubleValue(int frame, QString key);
    Q_INVOKABLE QRectF cache_getKeyFrameParaRectValue(int frame, QString key);
    Q_INVOKABLE int cache_getPreKeyFrameNum(int currentKeyFrame, QString propertyName = QString());
    Q_INVOKABLE int cache_getNextKeyFrameNum(int currentKeyFrame,
                                             QString propertyName = QString());
    Q_INVOKABLE void syncCacheToProject();
    // Whether the property (empty: the first animatable parameter) has a
    // keyframe at a clip position.
    Q_INVOKABLE bool cache_bKeyFrame(int frame, QString propertyName = QString());
    Q_INVOKABLE bool bHasPreKeyFrame(int frame);
    Q_INVOKABLE bool bHasNextKeyFrame(int frame);
    // The property's number of keyframes; -2 for an empty name.
    Q_INVOKABLE int cache_getKeyFrameNumber(QString propertyName = QString());
    Q_INVOKABLE int getKeyFrame(int index, QString propertyName = QString());
    Q_INVOKABLE int getKeyFrameCountOnProject(QString name);
    Q_INVOKABLE QString getStringKeyValueOnProjectOnIndex(int index, QString name);
    Q_INVOKABLE int getKeyFrameOnProjectOnIndex(int index, QString name);
    Q_INVOKABLE double getKeyValueOnProjectOnIndex(int index, QString name);
    Q_INVOKABLE bool enableAnimation() const { return m_enableAnimation; }
    Q_INVOKABLE void setEnableAnimation(bool bEnableAnimation);
    Q_INVOKABLE bool autoAddKeyFrame() const { return m_autoAddKeyFrame; }
    Q_INVOKABLE void setAutoAddKeyFrame(bool bAutoAddKeyFrame);
    Q_INVOKABLE void emitEditKeyframeOfParameter(QString strIdentifierOfParameter);
    Q_INVOKABLE bool isKeyframeActivate(QString strIdentifierOfParameter);
    Q_INVOKABLE bool isKeyframeAtPosition(QString strIdentifierOfParameter, int nFramePosition);
    Q_INVOKABLE bool hasPreKeyframeAtPositon(QString strIdentifierOfParameter, int nFramePosition);
    Q_INVOKABLE bool hasNextKeyframeAtPositon(QString strIdentifierOfParameter, int nFramePosition);
    // The type of the keyframe of the property at a clip position; -1 when
    // there is none.
    Q_INVOKABLE int getInterpolationMethod(QString strIdentifierOfParameter,
                                           int nPositionOfKeyframe);
    Q_INVOKABLE int setInterpolationMethod(QString strIdentifierOfParameter,
                                           int nPositionOfKeyframe, int mltKeyframeType);
    Q_INVOKABLE QString getCurrentParameter() const { return m_currentParameter; }

    // Presets: one file per preset in the filter kind's folder of the
    // data folder's "presets" folder.
    Q_INVOKABLE void loadPresets();
    Q_INVOKABLE int presetCount() const { return m_presets.size(); }
    Q_INVOKABLE QString getPresetWithIndex(int index) const;
    // Saves the named properties; the index of the name in the new list,
    // -1 when the name is refused or was not listed.
    Q_INVOKABLE int savePreset(const QStringList& propertyNames, const QString& name = QString());
    Q_INVOKABLE void deletePreset(const QString& name);
    // The folder of this filter kind's presets (it need not exist).
    QString presetsFolder() const;
    // Whether a preset name is a plain file name: not empty or blank, no
    // folder separator, not "." or "..", no leading dot.
    static bool isValidPresetName(const QString& name);

    // Nothing to do: the filter's properties are the keyframes' only store.
    void refreshKeyFrame(const QVector<key_frame_item>& items);
    // Writes each item's values as plain (not animated) property values.
    void refreshNoAnimation(const QVector<key_frame_item>& items, bool bFromUndo);

public slots:
    // Applies a saved preset to the filter, as one undo step.
    void preset(const QString& name);

signals:
    void presetsChanged();
    // The analysis has ended; isSuccess: new results are in the filter.
    void analyzeFinished(bool isSuccess);
    void analysisStateChanged();
    void filterPropertyValueChanged();
    void cache_addedKeyFrame();
    void cache_removedKeyFrame();
    void keyFrameChanged();
    void keyframeNumberChanged();
    void editKeyframeOfParameter(QString strIdentifierOfParameter);

private:
    // The parameter type of a property: "double", "int", "rect" or "string".
    QString parameterType(const QString& name) const;
    // The first parameter that is not text; empty when there is none.
    QString anyAnimatableProperty() const;
    QStringList parameterProperties() const;
    int producerPosition(int clipPosition) const;
    int clipPosition(int producerPosition) const;
    // The number of frames of the filtered clip; positions from there on
    // are outside it.
    int clipLength() const;
    // The property's animation, with its text parsed first; null when the
    // property holds no animation.
    std::unique_ptr<Mlt::Animation> animation(const QString& name) const;
    // Whether the property holds keyframes.
    bool isAnimated(const QString& name) const;
    void refreshEngine() const;
    // The value text of an animated property at a producer position.
    QString animatedText(const QString& name, int position) const;
    // The value text of a property at a clip position by its type, for undo
    // steps.
    QString valueText(const QString& name, int frame);
    // The "%"-scaled rectangle of the property (plain for a negative
    // producer position).
    QRectF scaledRect(const QString& name, int producerPosition) const;
    // The nearest keyframe at or before (after) a producer position; -1
    // when there is none.
    int keyframeAtOrBefore(const QString& name, int position) const;
    int keyframeAtOrAfter(const QString& name, int position) const;
    // The producer position of the keyframe before (after) a clip
    // position, one there not counted; -1 when there is none.
    int neighbourKeyframe(const QString& name, int clipPosition, bool before) const;
    // The index of the property's keyframe at a clip position, with the
    // animation it is in; -1 when there is none.
    int keyIndexAt(const QString& name, int clipPosition,
                   std::unique_ptr<Mlt::Animation>& anim) const;
    // The same as a clip position inside the clip (the first animatable
    // parameter for an empty name); -1 for none.
    int neighbourKeyFrameNum(int currentKeyFrame, QString propertyName, bool before) const;
    void record(Edit edit);
    // After a plain write: records the change (keyframes written over, or
    // asText, by the whole old text; else from and to when from is valid),
    // refreshes the engine and tells the panel.
    void afterPlainWrite(const QString& name, const QString& oldText, bool wasAnimated,
                         bool asText, const QVariant& from, const QVariant& to);
    template<typename Number>
    void setNumber(const QString& name, Number value);
    int currentRow() const;
    // Ends an analysis that could not start: it stored nothing.
    void analysisNotStarted();

    std::unique_ptr<Mlt::Filter> m_filter;
    QmlMetadata* m_metadata;
    QString m_resourcePath;
    bool m_isNew = false;
    QStringList m_presets;
    QString m_currentParameter;
    bool m_enableAnimation = false;
    bool m_autoAddKeyFrame = false;
    // Not owned; the controller deletes its panel objects before it goes.
    FilterController* m_controller = nullptr;
};

#endif // QMLFILTER_H
