#include "qmlfilter.h"

#include <mltcontroller.h>
#include <qmlkeyframesparameter.h>
#include <qmlmetadata.h>

#include <Mlt.h>

#include <QStringList>

#include <cmath>

namespace {

const char* const kFilterInProperty = "_orvanta:filter_in";
const char* const kFilterOutProperty = "_orvanta:filter_out";

// Equal but for the last bits of the mantissa; zero equals only zero.
bool fuzzyEqual(double a, double b)
{
    return std::abs(a - b) * 1000000000000. <= qMin(std::abs(a), std::abs(b));
}

// x, y, width, height and opacity of a rect value text; false when it
// holds fewer than four numbers. A missing opacity is 1.
bool parseRect(const QString& text, mlt_rect* rect)
{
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

// The producer a filter is attached to; invalid when it is attached to
// none.
Mlt::Producer filteredProducer(Mlt::Filter& filter)
{
    auto service = static_cast<mlt_service>(filter.get_data("service"));
    if (!service)
        return Mlt::Producer();
    Mlt::Service wrapper(service);
    return Mlt::Producer(wrapper);
}

} // namespace

QmlFilter::QmlFilter(Mlt::Filter* filter, QmlMetadata* metadata, QObject* parent)
    : QObject(parent)
    , m_filter(filter)
    , m_metadata(metadata)
{
}

QmlFilter::~QmlFilter() = default;

int QmlFilter::producerIn() const
{
    if (!m_filter)
        return 0;
    Mlt::Producer producer = filteredProducer(*m_filter);
    if (!producer.is_valid())
        return 0;
    if (producer.property_exists(kFilterInProperty))
        return producer.get_int(kFilterInProperty);
    return producer.get_in();
}

int QmlFilter::producerOut() const
{
    if (!m_filter)
        return 0;
    Mlt::Producer producer = filteredProducer(*m_filter);
    if (!producer.is_valid())
        return 0;
    if (producer.property_exists(kFilterOutProperty))
        return producer.get_int(kFilterOutProperty);
    return producer.get_out();
}

int QmlFilter::producerPosition(int clipPosition) const
{
    return clipPosition + qMax(producerIn(), 0);
}

QString QmlFilter::parameterType(const QString& name) const
{
    if (m_metadata) {
        const QmlKeyframesMetadata* keyframes = m_metadata->keyframes();
        for (int i = 0; i < keyframes->paramCount(); ++i) {
            const QmlKeyframesParameter* parameter = keyframes->paramAt(i);
            if (parameter->property() != name)
                continue;
            const QString type = parameter->paraType();
            if (type == QLatin1String("double") || type == QLatin1String("int")
                || type == QLatin1String("rect"))
                return type;
            break;
        }
    }
    return QStringLiteral("string");
}

QString QmlFilter::anyAnimatableProperty() const
{
    if (!m_metadata)
        return QString();
    const QmlKeyframesMetadata* keyframes = m_metadata->keyframes();
    for (int i = 0; i < keyframes->paramCount(); ++i) {
        const QmlKeyframesParameter* parameter = keyframes->paramAt(i);
        if (parameter->paraType() != QLatin1String("string"))
            return parameter->property();
    }
    return QString();
}

std::unique_ptr<Mlt::Animation> QmlFilter::animation(const QString& name) const
{
    if (!m_filter || name.isEmpty())
        return nullptr;
    const QByteArray key = name.toUtf8();
    // MLT makes the animation from the property's text on the first
    // animated read (is_anim() already answers yes for keyframe text that
    // was never read); a plain value stays plain.
    if (!m_filter->get_animation(key.constData()))
        m_filter->anim_get_double(key.constData(), 0, m_filter->get_length());
    std::unique_ptr<Mlt::Animation> result(m_filter->get_anim(key.constData()));
    if (!result || !result->is_valid())
        return nullptr;
    return result;
}

QString QmlFilter::animatedText(const QString& name, int position) const
{
    if (!m_filter)
        return QString();
    // MLT's text read of an animated property leaves the text read in place
    // of the property's own, and the next keyframe written parses that one
    // value as the whole animation. A copy of the property takes the read.
    const QByteArray key = name.toUtf8();
    Mlt::Properties copy;
    copy.set("_profile", m_filter->get_data("_profile"), 0);
    copy.set(key.constData(), m_filter->get(key.constData()));
    return QString::fromUtf8(copy.anim_get(key.constData(), position, m_filter->get_length()));
}

void QmlFilter::refreshEngine() const
{
    if (Mlt::Controller* engine = Mlt::Controller::singleton())
        engine->refreshConsumer(false);
}

void QmlFilter::cache_setKeyFrameParaValue(int frame, QString key, QString value, bool bFromUndo)
{
    Q_UNUSED(bFromUndo)
    if (frame < 0)
        return;
    if (key.isEmpty())
        key = anyAnimatableProperty();
    const bool existing = cache_bKeyFrame(frame, key);
    const int position = producerPosition(frame);
    if (m_filter && m_metadata && !key.isEmpty()) {
        const QByteArray name = key.toUtf8();
        const QString type = parameterType(key);
        const int existingType = existing ? getInterpolationMethod(key, frame) : -1;
        const auto interpolation =
            existingType >= 0 ? mlt_keyframe_type(existingType) : mlt_keyframe_linear;
        const int length = m_filter->get_length();
        std::unique_ptr<Mlt::Animation> anim = animation(key);
        const bool atKeyframe = anim && anim->is_key(position);
        if (type == QLatin1String("double")) {
            const double number = value.toDouble();
            if (!atKeyframe
                || !fuzzyEqual(number, m_filter->anim_get_double(name.constData(), position, length)))
                m_filter->anim_set(name.constData(), number, position, length, interpolation);
        } else if (type == QLatin1String("int")) {
            const int number = value.toInt();
            if (!atKeyframe || number != m_filter->anim_get_int(name.constData(), position, length))
                m_filter->anim_set(name.constData(), number, position, length, interpolation);
        } else if (type == QLatin1String("rect")) {
            mlt_rect rect;
            if (parseRect(value, &rect)) {
                const mlt_rect old = m_filter->anim_get_rect(name.constData(), position, length);
                const bool same = fuzzyEqual(rect.x, old.x) && fuzzyEqual(rect.y, old.y)
                                  && fuzzyEqual(rect.w, old.w) && fuzzyEqual(rect.h, old.h)
                                  && fuzzyEqual(rect.o, old.o);
                if (!atKeyframe || !same)
                    m_filter->anim_set(name.constData(), rect, position, length, interpolation);
            }
        } else {
            const QString old = animatedText(key, position);
            if (!atKeyframe || old != value)
                m_filter->anim_set(name.constData(), value.toUtf8().constData(), position, length);
        }
    }
    emit keyframeNumberChanged();
    refreshEngine();
}

void QmlFilter::removeAnimationKeyFrame(int nFrame, QString name, bool bFromUndo)
{
    Q_UNUSED(bFromUndo)
    if (name.isEmpty())
        name = anyAnimatableProperty();
    const int position = producerPosition(nFrame);
    std::unique_ptr<Mlt::Animation> anim = animation(name);
    if (!anim || !anim->is_key(position))
        return;
    anim->remove(position);
    emit keyframeNumberChanged();
}

QString QmlFilter::cache_getKeyFrameParaValue(int frame, QString key)
{
    return animatedText(key, producerPosition(frame));
}

bool QmlFilter::cache_bKeyFrame(int frame, QString propertyName)
{
    if (propertyName.isEmpty())
        propertyName = anyAnimatableProperty();
    if (propertyName.isEmpty())
        return false;
    std::unique_ptr<Mlt::Animation> anim = animation(propertyName);
    return anim && anim->is_key(producerPosition(frame));
}

int QmlFilter::cache_getKeyFrameNumber(QString propertyName)
{
    if (propertyName.isEmpty())
        return -2;
    std::unique_ptr<Mlt::Animation> anim = animation(propertyName);
    return anim ? anim->key_count() : 0;
}

int QmlFilter::getInterpolationMethod(QString strIdentifierOfParameter, int nPositionOfKeyframe)
{
    if (nPositionOfKeyframe < 0 || strIdentifierOfParameter.isEmpty() || !m_filter)
        return -1;
    const int position = producerPosition(nPositionOfKeyframe);
    std::unique_ptr<Mlt::Animation> anim = animation(strIdentifierOfParameter);
    if (!anim || !anim->is_key(position))
        return -1;
    for (int i = 0; i < anim->key_count(); ++i) {
        if (anim->key_get_frame(i) == position)
            return anim->key_get_type(i);
    }
    return -1;
}

void QmlFilter::refreshKeyFrame(const QVector<key_frame_item>&)
{
}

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
            } else if (type == QLatin1String("rect")) {
                mlt_rect rect;
                if (parseRect(it.value(), &rect))
                    m_filter->set(name.constData(), rect.x, rect.y, rect.w, rect.h, rect.o);
            } else {
                m_filter->set(name.constData(), it.value().toUtf8().constData());
            }
        }
    }
    refreshEngine();
    emit filterPropertyValueChanged();
    emit keyframeNumberChanged();
}
