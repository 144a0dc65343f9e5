/*
 * Reads, writes, removes and searches the keyframes of a filter's parameters directly in the MLT
 * filter. Callers give frames as clip positions; producerPosition turns them into the producer
 * frames that the MLT animation uses, and clipPosition turns found keyframes back. A change made
 * by the user is kept as an Edit for undo, while calls with bFromUndo set record nothing. Writers
 * then signal the panels and have the engine refreshed, some leaving the refresh to their caller.
 * Searches answer -1 when there is no keyframe to give.
 */
#include "qmlfilter.h"
#include "qmlfilter_p.h"

#include <logger.h>
#include <qmlmetadata.h>

#include <Mlt.h>

using namespace QmlFilterPrivate;

namespace {

QString numberText(double value)
{
    // Six significant digits: 0.12345678 becomes "0.123457" and 1234567 becomes "1.23457e+06".
    // Texts made here are what undo steps keep as old values, so those are exact to six digits.
    return QString::number(value, 'g', 6);
}

// Writes the numbers in the order parseRect reads them, separated by single spaces, so the text of
// one can be given to the other.
QString rectText(double x, double y, double width, double height, double opacity)
{
    return QStringLiteral("%1 %2 %3 %4 %5")
        .arg(numberText(x), numberText(y), numberText(width), numberText(height),
             numberText(opacity));
}

// x, y, width, height and opacity of a rect value text; false when it
// holds fewer than four numbers. A missing opacity is 1.
bool parseRect(const QString& text, mlt_rect* rect)
{
    // Empty parts are skipped, so doubled or leading spaces do not shift the numbers. "10 20 300
    // 200" gives four parts and an opacity of 1, while "10 20 300" is refused and leaves the rect
    // untouched.
    const QStringList parts = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (parts.size() < 4)
        return false;
    rect->x = parts.at(0).toDouble();
    rect->y = parts.at(1).toDouble();
    rect->w = parts.at(2).toDouble();
    rect->h = parts.at(3).toDouble();
    rect->o = parts.size() > 4 ? parts.at(4).toDouble() : 1.0;
    return true;
}

} // namespace

// ---------------------------------------------------------------------------
// Keyframes

QString QmlFilter::valueText(const QString& name, int frame)
{
    // The text follows the parameter's declared type, so that it can be read back by the branch of
    // the same type in cache_setKeyFrameParaValue.
    const QString type = parameterType(name);
    if (type == QLatin1String("double"))
        return numberText(getAnimDoubleValue(frame, name));
    if (type == QLatin1String("int"))
        return QString::number(getAnimIntValue(frame, name));
    if (type == QLatin1String("rect")) {
        const QRectF rect = getAnimRectValue(frame, name);
        return rectText(rect.x(), rect.y(), rect.width(), rect.height(), 1.0);
    }
    return getAnimStringValue(frame, name);
}

// Sets a parameter's value at a clip frame, making a keyframe there if none exists. The text is
// read according to the parameter's type, and a write happens only when it adds a keyframe or
// changes a value. A negative frame is ignored without any signal.
void QmlFilter::cache_setKeyFrameParaValue(int frame, QString key, QString value, bool bFromUndo)
{
    if (frame < 0)
        return;
    // Asked before anything is written, since afterwards there would be a keyframe in either case.
    // The answer decides between an update and an insert for undo.
    const bool existing = cache_bKeyFrame(frame, key);
    const int position = producerPosition(frame);
    if (m_filter && m_metadata && !key.isEmpty()) {
        const QByteArray name = key.toUtf8();
        const QString type = parameterType(key);
        // A keyframe that is already there keeps its interpolation when its value changes; a new
        // one starts as linear.
        const int existingType = existing ? getInterpolationMethod(key, frame) : -1;
        const auto interpolation =
            existingType >= 0 ? mlt_keyframe_type(existingType) : mlt_keyframe_linear;
        const int length = m_filter->get_length();
        std::unique_ptr<Mlt::Animation> anim = animation(key);
        // Equal values alone are no reason to skip the write. Between linear keyframes of 0 at
        // frame 0 and 10 at frame 10, the value at frame 5 is already 5, yet setting 5 there must
        // still create a keyframe.
        const bool atKeyframe = anim && anim->is_key(position);
        // The first keyframe replaces a plain value. MLT would keep that
        // value as a held keyframe at the producer's frame 0, before the
        // clip, where no panel shows it and undo could not take it away.
        const bool plain = m_filter->property_exists(name.constData()) && !isAnimated(key);
        // Taken before the property is cleared below, because the clearing removes the text.
        const QString plainText = plain ? QString::fromUtf8(m_filter->get(name.constData()))
                                        : QString();
        QString old;
        if (type == QLatin1String("double")) {
            const double number = value.toDouble();
            // The current value has to be read before the clear as well: for a plain property it
            // is the value that undo goes back to.
            const double current = m_filter->anim_get_double(name.constData(), position, length);
            if (!atKeyframe || !fuzzyEqual(number, current)) {
                old = numberText(current);
                if (plain)
                    m_filter->clear(name.constData());
                m_filter->anim_set(name.constData(), number, position, length, interpolation);
            }
        } else if (type == QLatin1String("int")) {
            const int number = value.toInt();
            // Whole numbers are compared exactly, where the double and rect branches use
            // fuzzyEqual to ignore rounding differences.
            const int current = m_filter->anim_get_int(name.constData(), position, length);
            if (!atKeyframe || number != current) {
                old = QString::number(current);
                if (plain)
                    m_filter->clear(name.constData());
                m_filter->anim_set(name.constData(), number, position, length, interpolation);
            }
        } else if (type == QLatin1String("rect")) {
            mlt_rect rect;
            // A value with fewer than four numbers is no rectangle: nothing
            // is written.
            if (parseRect(value, &rect)) {
                const mlt_rect current = m_filter->anim_get_rect(name.constData(), position, length);
                if (!atKeyframe || !fuzzyEqual(rect, current)) {
                    // A plain rectangle in fractions of the frame comes back
                    // as its text.
                    old = plain && plainText.contains(QLatin1Char('%'))
                              ? plainText
                              : rectText(current.x, current.y, current.w, current.h, current.o);
                    if (plain)
                        m_filter->clear(name.constData());
                    m_filter->anim_set(name.constData(), rect, position, length, interpolation);
                }
            }
        } else {
            const QString current = animatedText(key, position);
            if (!atKeyframe || current != value) {
                old = current;
                if (plain)
                    m_filter->clear(name.constData());
                // Text is set without an interpolation type, unlike the numeric branches.
                m_filter->anim_set(name.constData(), value.toUtf8().constData(), position, length);
            }
        }
        // The old value is filled only in branches that write, so setting a keyframe to the value
        // it already has adds no undo step. Undo itself comes through here with bFromUndo set and
        // must not record its own work.
        if (!bFromUndo && !old.isEmpty()) {
            Edit edit;
            if (existing) {
                edit.kind = Edit::KeyFrameUpdate;
                edit.frame = frame;
                edit.name = key;
                edit.from = old;
                edit.to = value;
            } else {
                edit.kind = Edit::KeyFrameInsert;
                // The old item holds the value the parameter had at this frame before the keyframe
                // existed, the new one the value asked for.
                edit.fromItems = {key_frame_item{frame, {{key, old}}, {}}};
                edit.toItems = {key_frame_item{frame, {{key, value}}, {}}};
            }
            record(edit);
        }
    }
    // Reached for unchanged values too, so listeners may be told of a change when there was none.
    emit keyframeNumberChanged();
    refreshEngine();
}

// Goes through the text form, so the numbers are rounded to six significant digits, and the change
// is recorded as the user's own.
void QmlFilter::cache_setKeyFrameParaRectValue(int frame, QString key, QRectF rect,
                                               double opacity)
{
    cache_setKeyFrameParaValue(
        frame, key, rectText(rect.x(), rect.y(), rect.width(), rect.height(), opacity), false);
}

// Removes one keyframe of one parameter and does nothing where there is none. It does not refresh
// the engine: callers do that, once, after their last removal.
void QmlFilter::removeAnimationKeyFrame(int nFrame, QString name, bool bFromUndo)
{
    const int position = producerPosition(nFrame);
    std::unique_ptr<Mlt::Animation> anim = animation(name);
    if (!anim || !anim->is_key(position))
        return;
    if (!bFromUndo) {
        Edit edit;
        edit.kind = Edit::KeyFrameRemove;
        // Value and interpolation are read while the keyframe still exists. After the removal the
        // value would come from the remaining keyframes, and getInterpolationMethod would answer
        // -1.
        key_frame_item removed {nFrame, {{name, valueText(name, nFrame)}}, {}};
        removed.types.insert(name, getInterpolationMethod(name, nFrame));
        edit.fromItems = {removed};
        record(edit);
    }
    anim->remove(position);
    emit keyframeNumberChanged();
}

void QmlFilter::removeAllKeyFrame(QString name, bool bFromUndo)
{
    std::unique_ptr<Mlt::Animation> anim = animation(name);
    if (!anim)
        return;
    // Runs from the last keyframe to the first, because a removal moves the later ones down by one
    // index. With keyframes at 0, 10 and 20, going upwards would remove 0 and then find 20 at
    // index 1, missing 10. Each removal records its own undo step unless it comes from undo.
    for (int i = anim->key_count() - 1; i >= 0; --i)
        removeAnimationKeyFrame(clipPosition(anim->key_get_frame(i)), name, bFromUndo);
    emit keyframeNumberChanged();
    refreshEngine();
    emit filterPropertyValueChanged();
}

void QmlFilter::removeAllKeyFrame(bool bFromUndo)
{
    for (const QString& property : parameterProperties())
        removeAllKeyFrame(property, bFromUndo);
}

// Removes the keyframes of all parameters at one clip frame; parameters without a keyframe there
// are passed over. The engine is refreshed once, after the loop.
void QmlFilter::removeKeyFrameParaValue(int frame, bool bFromUndo)
{
    for (const QString& property : parameterProperties())
        removeAnimationKeyFrame(frame, property, bFromUndo);
    emit keyframeNumberChanged();
    refreshEngine();
    emit filterPropertyValueChanged();
}

void QmlFilter::refreshKeyFrame(const QVector<key_frame_item>&)
{
}

// Gives the parameters plain values instead of keyframes. The frame of an item is not used, so if
// two items name the same parameter, the later one stands.
void QmlFilter::refreshNoAnimation(const QVector<key_frame_item>& items, bool)
{
    if (!m_filter)
        return;
    for (const key_frame_item& item : items) {
        for (auto it = item.values.cbegin(); it != item.values.cend(); ++it) {
            const QByteArray name = it.key().toUtf8();
            const QString type = parameterType(it.key());
            if (type == QLatin1String("double")) {
                m_filter->set(name.constData(), it.value().toDouble());
            } else if (type == QLatin1String("int")) {
                m_filter->set(name.constData(), it.value().toInt());
            } else if (type == QLatin1String("rect") && !it.value().contains(QLatin1Char('%'))) {
                mlt_rect rect;
                // A text with fewer than four numbers leaves the parameter as it was.
                if (parseRect(it.value(), &rect))
                    m_filter->set(name.constData(), rect.x, rect.y, rect.w, rect.h, rect.o);
            } else {
                // Text, and a rectangle in fractions of the frame, which
                // only its text keeps.
                m_filter->set(name.constData(), it.value().toUtf8().constData());
            }
        }
    }
    refreshEngine();
    emit filterPropertyValueChanged();
    emit keyframeNumberChanged();
}

QString QmlFilter::cache_getKeyFrameParaValue(int frame, QString key)
{
    if (!m_filter)
        return QString();
    return animatedText(key, producerPosition(frame));
}

// Without a filter the answer is -1, which a caller cannot tell from a stored value of -1.
double QmlFilter::cache_getKeyFrameParaDoubleValue(int frame, QString key)
{
    if (!m_filter)
        return -1.0;
    return m_filter->anim_get_double(key.toUtf8().constData(), producerPosition(frame), 0);
}

QRectF QmlFilter::cache_getKeyFrameParaRectValue(int frame, QString key)
{
    return getAnimRectValue(frame, key);
}

// Takes and returns producer frames, not clip positions. Keyframes are held in ascending order, so
// the last match is the nearest: with keyframes at 10, 50 and 90, position 60 gives 50.
int QmlFilter::keyframeAtOrBefore(const QString& name, int position) const
{
    std::unique_ptr<Mlt::Animation> anim = animation(name);
    if (!anim)
        return -1;
    int found = -1;
    for (int i = 0; i < anim->key_count(); ++i) {
        const int frame = anim->key_get_frame(i);
        if (frame <= position)
            found = frame;
    }
    return found;
}

int QmlFilter::keyframeAtOrAfter(const QString& name, int position) const
{
    std::unique_ptr<Mlt::Animation> anim = animation(name);
    if (!anim)
        return -1;
    // The order is ascending, so the first match is the nearest: with keyframes at 10, 50 and 90,
    // position 60 gives 90.
    for (int i = 0; i < anim->key_count(); ++i) {
        const int frame = anim->key_get_frame(i);
        if (frame >= position)
            return frame;
    }
    return -1;
}

// Takes a clip position but returns a producer frame, which callers must convert before showing
// it. On a keyframe at 50 the search starts from 49 or 51, elsewhere from the position itself.
int QmlFilter::neighbourKeyframe(const QString& name, int clipPosition, bool before) const
{
    const int position = producerPosition(clipPosition);
    std::unique_ptr<Mlt::Animation> anim = animation(name);
    // A keyframe at the position itself is not its own neighbour.
    const int k = anim && anim->is_key(position) ? 1 : 0;
    return before ? keyframeAtOrBefore(name, position - k) : keyframeAtOrAfter(name, position + k);
}

int QmlFilter::neighbourKeyFrameNum(int currentKeyFrame, QString propertyName, bool before) const
{
    if (propertyName.isEmpty())
        propertyName = anyAnimatableProperty();
    if (propertyName.isEmpty() || !m_filter)
        return -1;
    const int found = neighbourKeyframe(propertyName, currentKeyFrame, before);
    if (found < 0)
        return -1;
    // The producer may have keyframes outside the clip. One that maps to clip position -20 becomes
    // -1, and in a clip of 100 frames one at 100 also gives -1, so callers see positions from 0 to
    // 99 or -1.
    const int result = qMax(clipPosition(found), -1);
    return result >= clipLength() ? -1 : result;
}

int QmlFilter::cache_getPreKeyFrameNum(int currentKeyFrame, QString propertyName)
{
    return neighbourKeyFrameNum(currentKeyFrame, propertyName, true);
}

int QmlFilter::cache_getNextKeyFrameNum(int currentKeyFrame, QString propertyName)
{
    return neighbourKeyFrameNum(currentKeyFrame, propertyName, false);
}

// Keyframe edits are written straight to the filter, so there is nothing to copy here; the engine
// and the panels are just told to read again.
void QmlFilter::syncCacheToProject()
{
    refreshEngine();
    emit filterPropertyValueChanged();
}

bool QmlFilter::cache_bKeyFrame(int frame, QString propertyName)
{
    // An empty name stands for some animatable parameter of the filter, whereas
    // isKeyframeAtPosition answers false for it.
    if (propertyName.isEmpty())
        propertyName = anyAnimatableProperty();
    if (propertyName.isEmpty())
        return false;
    std::unique_ptr<Mlt::Animation> anim = animation(propertyName);
    return anim && anim->is_key(producerPosition(frame));
}

bool QmlFilter::bHasPreKeyFrame(int frame)
{
    const QStringList properties = parameterProperties();
    if (!m_filter || properties.isEmpty())
        return false;
    // Looks at the first parameter alone; keyframes that only other parameters have do not count.
    const int previous = cache_getPreKeyFrameNum(frame, properties.first());
    return previous >= 0 && previous != frame;
}

bool QmlFilter::bHasNextKeyFrame(int frame)
{
    const QStringList properties = parameterProperties();
    if (!m_filter || properties.isEmpty())
        return false;
    const int next = cache_getNextKeyFrameNum(frame, properties.first());
    // The first comparison also rejects the -1 of a failed search, as long as the frame is not
    // below -1.
    return next > frame && next < clipLength();
}

// Tells a missing name (-2) from a parameter without keyframes (0).
int QmlFilter::cache_getKeyFrameNumber(QString propertyName)
{
    if (propertyName.isEmpty())
        return -2;
    std::unique_ptr<Mlt::Animation> anim = animation(propertyName);
    return anim ? anim->key_count() : 0;
}

int QmlFilter::getKeyFrame(int index, QString propertyName)
{
    if (propertyName.isEmpty())
        return -1;
    return getKeyFrameOnProjectOnIndex(index, propertyName);
}

int QmlFilter::getKeyFrameCountOnProject(QString name)
{
    std::unique_ptr<Mlt::Animation> anim = animation(name);
    return anim ? anim->key_count() : 0;
}

int QmlFilter::getKeyFrameOnProjectOnIndex(int index, QString name)
{
    if (!m_filter)
        return -1;
    std::unique_ptr<Mlt::Animation> anim = animation(name);
    if (!anim || index < 0 || index >= anim->key_count())
        return -1;
    const int position = clipPosition(anim->key_get_frame(index));
    // The index counts all keyframes of the producer, so a valid index can still give -1 when its
    // keyframe lies at or past the clip's end.
    return position >= clipLength() ? -1 : position;
}

double QmlFilter::getKeyValueOnProjectOnIndex(int index, QString name)
{
    std::unique_ptr<Mlt::Animation> anim = animation(name);
    if (!anim || index < 0 || index >= anim->key_count())
        return 0.0;
    // The frame comes from the animation and is already a producer frame, so it is not converted
    // again.
    return m_filter->anim_get_double(name.toUtf8().constData(), anim->key_get_frame(index), 0);
}

QString QmlFilter::getStringKeyValueOnProjectOnIndex(int index, QString name)
{
    // Read through MLT rather than by cutting the animation text at ";" and
    // "=": text keyframes may hold both (MLT quotes them).
    std::unique_ptr<Mlt::Animation> anim = animation(name);
    if (!anim || index < 0 || index >= anim->key_count())
        return QString();
    return animatedText(name, anim->key_get_frame(index));
}

void QmlFilter::setEnableAnimation(bool bEnableAnimation)
{
    m_enableAnimation = bEnableAnimation;
}

void QmlFilter::setAutoAddKeyFrame(bool bAutoAddKeyFrame)
{
    m_autoAddKeyFrame = bAutoAddKeyFrame;
}

void QmlFilter::emitEditKeyframeOfParameter(QString strIdentifierOfParameter)
{
    // Set before the signal, so that a receiver reading the current parameter finds the new one.
    m_currentParameter = strIdentifierOfParameter;
    emit editKeyframeOfParameter(strIdentifierOfParameter);
}

bool QmlFilter::isKeyframeActivate(QString strIdentifierOfParameter)
{
    if (strIdentifierOfParameter.isEmpty())
        return false;
    const int count = getKeyFrameCountOnProject(strIdentifierOfParameter);
    LOG_DEBUG() << "keyframe count" << count;
    return count > 0;
}

bool QmlFilter::isKeyframeAtPosition(QString strIdentifierOfParameter, int nFramePosition)
{
    if (strIdentifierOfParameter.isEmpty())
        return false;
    std::unique_ptr<Mlt::Animation> anim = animation(strIdentifierOfParameter);
    return anim && anim->is_key(producerPosition(nFramePosition));
}

bool QmlFilter::hasPreKeyframeAtPositon(QString strIdentifierOfParameter, int nFramePosition)
{
    if (strIdentifierOfParameter.isEmpty() || !m_filter)
        return false;
    // Nothing lies before the producer's first frame.
    const int k = isKeyframeAtPosition(strIdentifierOfParameter, nFramePosition) ? 1 : 0;
    if (producerPosition(nFramePosition) - k <= 0)
        return false;
    // Only the sign matters here, so the producer frame needs no conversion. Unlike
    // neighbourKeyFrameNum, this also counts keyframes outside the clip.
    return neighbourKeyframe(strIdentifierOfParameter, nFramePosition, true) >= 0;
}

bool QmlFilter::hasNextKeyframeAtPositon(QString strIdentifierOfParameter, int nFramePosition)
{
    if (strIdentifierOfParameter.isEmpty() || !m_filter)
        return false;
    return neighbourKeyframe(strIdentifierOfParameter, nFramePosition, false) >= 0;
}

// Finds the index of the keyframe at a clip position, or -1. The animation is handed back through
// the last argument because the index is meaningful only together with it; callers may use it once
// the index is not negative.
int QmlFilter::keyIndexAt(const QString& name, int clipPosition,
                          std::unique_ptr<Mlt::Animation>& anim) const
{
    if (clipPosition < 0 || name.isEmpty() || !m_filter)
        return -1;
    const int position = producerPosition(clipPosition);
    anim = animation(name);
    if (!anim || !anim->is_key(position))
        return -1;
    for (int i = 0; i < anim->key_count(); ++i) {
        if (anim->key_get_frame(i) == position)
            return i;
    }
    return -1;
}

// Returns the MLT keyframe type, or -1 where there is no keyframe. cache_setKeyFrameParaValue
// relies on that -1 to choose linear.
int QmlFilter::getInterpolationMethod(QString strIdentifierOfParameter, int nPositionOfKeyframe)
{
    std::unique_ptr<Mlt::Animation> anim;
    const int index = keyIndexAt(strIdentifierOfParameter, nPositionOfKeyframe, anim);
    return index < 0 ? -1 : anim->key_get_type(index);
}

// Returns 0 when the keyframe has the wanted type afterwards, including when it had it before, and
// -1 when there is no keyframe. An unchanged type leaves early and adds no undo step.
int QmlFilter::setInterpolationMethod(QString strIdentifierOfParameter, int nPositionOfKeyframe,
                                      int mltKeyframeType)
{
    std::unique_ptr<Mlt::Animation> anim;
    const int index = keyIndexAt(strIdentifierOfParameter, nPositionOfKeyframe, anim);
    if (index < 0)
        return -1;
    if (anim->key_get_type(index) == mltKeyframeType)
        return 0;
    const QByteArray key = strIdentifierOfParameter.toUtf8();
    Edit edit;
    edit.kind = Edit::Values;
    edit.title = tr("Change Keyframe Interpolation");
    edit.names << strIdentifierOfParameter;
    // The undo step keeps the parameter's whole animation text, in which MLT writes the
    // interpolation beside each frame. The old text must be read before the type is set and the
    // new one after it, or both would be the same.
    edit.fromTexts << QString::fromUtf8(m_filter->get(key.constData()));
    anim->key_set_type(index, mlt_keyframe_type(mltKeyframeType));
    edit.toTexts << QString::fromUtf8(m_filter->get(key.constData()));
    // The kind of a keyframe shapes the picture like its value: an undo
    // step, and the player shows it.
    record(edit);
    refreshEngine();
    return 0;
}
