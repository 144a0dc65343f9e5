/*
 * Reads and writes the properties of one MLT filter for its panel, and turns the panel's clip
 * positions into positions of the filtered producer. The typed setters follow one path: return if
 * the value is unchanged, note the old value and whether it was animated, write, then let
 * afterPlainWrite record the edit, refresh the engine and emit the signals. The old state must be
 * taken before the write, since the MLT property is the only store. Recording goes through the
 * controller and is dropped when none is set. anim_set, resetProperty and setInAndOut stay outside
 * this path and record nothing.
 */
#include "qmlfilter.h"
#include "qmlfilter_p.h"

#include "analyzedelegate.h"
#include "encodetaskqueue.h"
#include "filtercontroller.h"
#include "melttask.h"

#include <logger.h>
#include <mltcontroller.h>
#include <qmlkeyframesmetadata.h>
#include <qmlkeyframesparameter.h>
#include <qmlmetadata.h>

#include <Mlt.h>

#include <QDir>
#include <QDomDocument>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUuid>

#include <cmath>
#include <type_traits>

using namespace QmlFilterPrivate;

namespace {

// MLT's XML consumer leaves out properties whose names start with an underscore, so these points
// do not enter the XML.
const char* const kFilterInProperty = "_orvanta:filter_in";
const char* const kFilterOutProperty = "_orvanta:filter_out";

// A rectangle an undo step can put back as numbers: one MLT could not have
// filled in for a missing property.
bool isValidRect(const mlt_rect& rect)
{
    // Every comparison with NaN is false, so a rectangle holding one in its position or size is
    // refused as well.
    return rect.w > 0 && rect.w <= 10000 && rect.h > 0 && rect.h <= 10000 && rect.x >= -10000
           && rect.x <= 10000 && rect.y >= -10000 && rect.y <= 10000;
}

// The nearest whole number, halves upwards.
double roundHalfUp(double value)
{
    // Differs from std::round for negative halves: 2.5 gives 3 in both, but -2.5 gives -2 here and
    // -3 there.
    return std::floor(value + 0.5);
}

// The producer a filter is attached to; invalid when it is attached to
// none.
Mlt::Producer filteredProducer(Mlt::Filter& filter)
{
    // The pointer is borrowed from MLT; the wrapper and the returned producer each take a
    // reference of their own. A service that is not a producer also gives an invalid result, so
    // callers must test is_valid().
    auto service = static_cast<mlt_service>(filter.get_data("service"));
    if (!service)
        return Mlt::Producer();
    Mlt::Service wrapper(service);
    return Mlt::Producer(wrapper);
}

// The point the timeline wrote on the selected clip's producer, else the
// producer's own; 0 without a producer.
int producerPoint(Mlt::Producer& producer, const char* selectedPoint, int own)
{
    if (!producer.is_valid())
        return 0;
    // The test is for existence, not value, so a written point of 0 still wins over the producer's
    // own.
    return producer.property_exists(selectedPoint) ? producer.get_int(selectedPoint) : own;
}

// A number of the media the filter is on; -1 when it does not say.
double mediaNumber(Mlt::Filter* filter, const char* key)
{
    Mlt::Producer producer = filter ? filteredProducer(*filter) : Mlt::Producer();
    if (!producer.is_valid() || !producer.property_exists(key))
        return -1;
    // Text that is not a number gives 0 here, which keeps it apart from the -1 for a missing
    // property.
    return QString::fromUtf8(producer.get(key)).toDouble();
}

Mlt::Profile& engineProfile()
{
    return Mlt::Controller::singleton()->profile();
}

} // namespace

QmlFilter::QmlFilter(Mlt::Filter* filter, QmlMetadata* metadata, QObject* parent)
    : QObject(parent)
    , m_filter(filter)
    , m_metadata(metadata)
{
    if (m_metadata)
        m_resourcePath = m_metadata->path().absolutePath() + QLatin1Char('/');
    // A panel made while its filter is measured learns the end too.
    if (m_filter) {
        // Signal is connected to signal, so the end of the analysis makes the panel read
        // analysisState again. Qt drops the connection when either object goes.
        if (AnalyzeDelegate* analysis = AnalyzeDelegate::runningFor(*m_filter))
            connect(analysis, &AnalyzeDelegate::analyzed, this, &QmlFilter::analysisStateChanged);
    }
}

// Defined here because the header only declares Mlt::Filter, and unique_ptr needs the complete
// type to delete it.
QmlFilter::~QmlFilter() = default;

// ---------------------------------------------------------------------------
// The filtered producer and positions

int QmlFilter::producerIn() const
{
    Mlt::Producer producer = m_filter ? filteredProducer(*m_filter) : Mlt::Producer();
    // The fallback argument is evaluated before producerPoint can check the producer, so it needs
    // its own validity test.
    return producerPoint(producer, kFilterInProperty, producer.is_valid() ? producer.get_in() : 0);
}

int QmlFilter::producerOut() const
{
    Mlt::Producer producer = m_filter ? filteredProducer(*m_filter) : Mlt::Producer();
    return producerPoint(producer, kFilterOutProperty, producer.is_valid() ? producer.get_out() : 0);
}

double QmlFilter::mediaWidth() const
{
    return mediaNumber(m_filter.get(), "meta.media.width");
}

double QmlFilter::mediaHeight() const
{
    return mediaNumber(m_filter.get(), "meta.media.height");
}

double QmlFilter::producerAspect()
{
    if (m_filter) {
        Mlt::Producer producer = filteredProducer(*m_filter);
        if (producer.is_valid() && producer.property_exists("meta.media.height")) {
            double sampleAspect = 1.0;
            if (producer.property_exists("meta.media.sample_aspect_den"))
                sampleAspect = producer.get_double("meta.media.sample_aspect_num")
                               / producer.get_double("meta.media.sample_aspect_den");
            // The shape of the stored picture times that of its pixels: 720 by 576 with a sample
            // aspect of 16/15 gives 768 / 576, about 1.33. Without a stated sample aspect the
            // pixels count as square; without a media height the profile's display aspect is used.
            return sampleAspect * producer.get_double("meta.media.width")
                   / producer.get_double("meta.media.height");
        }
    }
    return engineProfile().dar();
}

int QmlFilter::producerPosition(int clipPosition) const
{
    // With an in point of 100, clip position 5 is producer position 105. A negative in point
    // counts as 0, here and in the two methods below, which have to agree.
    return clipPosition + qMax(producerIn(), 0);
}

int QmlFilter::clipPosition(int producerPosition) const
{
    // The result is negative for a position before the in point: with an in point of 100, a
    // keyframe at 90 is at clip position -10.
    return producerPosition - qMax(producerIn(), 0);
}

int QmlFilter::clipLength() const
{
    // Both points are inclusive: from 100 to 149 there are 50 frames. Without a producer both read
    // as 0 and the length is 1.
    return producerOut() - qMax(producerIn(), 0) + 1;
}

// ---------------------------------------------------------------------------
// Parameters and animations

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
            // The first parameter with this property decides; a type other than the three above is
            // handled as text.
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

QStringList QmlFilter::parameterProperties() const
{
    QStringList properties;
    if (!m_metadata)
        return properties;
    const QmlKeyframesMetadata* keyframes = m_metadata->keyframes();
    for (int i = 0; i < keyframes->paramCount(); ++i)
        properties << keyframes->paramAt(i)->property();
    return properties;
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
    // The wrapper is the caller's, but the animation inside belongs to the property, and setting
    // the property anew frees it. Use the result before such a write.
    std::unique_ptr<Mlt::Animation> result(m_filter->get_anim(key.constData()));
    if (!result || !result->is_valid())
        return nullptr;
    return result;
}

bool QmlFilter::isAnimated(const QString& name) const
{
    if (!m_filter)
        return false;
    const QByteArray key = name.toUtf8();
    // Keyframe text looks like "0=1;50=0.5", so a value without an equals sign is answered before
    // anything is parsed. A property without text gives an empty array here.
    if (!m_filter->property_exists(key.constData())
        || !QByteArray(m_filter->get(key.constData())).contains('='))
        return false;
    std::unique_ptr<Mlt::Animation> anim = animation(name);
    return anim && anim->key_count() > 0;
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
    // Lent without a destructor, so the copy leaves the profile alone when it goes. MLT takes the
    // frame rate from it for times in keyframe text.
    copy.set("_profile", m_filter->get_data("_profile"), 0);
    copy.set(key.constData(), m_filter->get(key.constData()));
    return QString::fromUtf8(copy.anim_get(key.constData(), position, m_filter->get_length()));
}

QRectF QmlFilter::scaledRect(const QString& name, int producerPosition) const
{
    // Needs a filter and an existing property; getRect and getAnimRectValue check both before
    // calling.
    const QByteArray key = name.toUtf8();
    const mlt_rect rect = producerPosition < 0
                              ? m_filter->get_rect(key.constData())
                              : m_filter->anim_get_rect(key.constData(), producerPosition,
                                                        m_filter->get_length());
    // MLT reads "50%" as 0.5, so on a frame 1920 wide that value becomes 960. Text without a
    // percent sign is already in pixels and passes unrounded.
    if (!QByteArray(m_filter->get(key.constData())).contains('%'))
        return QRectF(rect.x, rect.y, rect.w, rect.h);
    const Mlt::Profile& profile = engineProfile();
    const double width = const_cast<Mlt::Profile&>(profile).width();
    const double height = const_cast<Mlt::Profile&>(profile).height();
    return QRectF(roundHalfUp(rect.x * width), roundHalfUp(rect.y * height),
                  roundHalfUp(rect.w * width), roundHalfUp(rect.h * height));
}

void QmlFilter::refreshEngine() const
{
    if (Mlt::Controller* engine = Mlt::Controller::singleton())
        engine->refreshConsumer(false);
}

int QmlFilter::currentRow() const
{
    return m_controller ? m_controller->currentRow() : -1;
}

void QmlFilter::record(Edit edit)
{
    if (!m_controller)
        return;
    edit.filter = m_filter.get();
    // An edit that names its row keeps it; the default of -1 stands for the row current at this
    // moment.
    if (edit.row < 0)
        edit.row = currentRow();
    m_controller->recordEdit(edit);
}

// ---------------------------------------------------------------------------
// Plain values

QString QmlFilter::get(QString name)
{
    if (!m_filter)
        return QString();
    return QString::fromUtf8(m_filter->get(name.toUtf8().constData()));
}

double QmlFilter::getDouble(QString name)
{
    return m_filter ? m_filter->get_double(name.toUtf8().constData()) : 0.0;
}

int QmlFilter::getInt(QString name)
{
    return m_filter ? m_filter->get_int(name.toUtf8().constData()) : 0;
}

QRectF QmlFilter::getRect(QString name, int position)
{
    // -1 asks for the plain value and must not be converted: with an in point of 100 it would
    // become 99, a frame before the clip.
    const int at = position == -1 ? -1 : producerPosition(position);
    if (!m_filter || !m_filter->is_valid() || !m_filter->property_exists(name.toUtf8().constData()))
        return QRectF();
    return scaledRect(name, at);
}

QRectF QmlFilter::getRectOfTextFilter(QString name, int position)
{
    if (!m_filter || !m_filter->is_valid())
        return QRectF();
    // Unlike getRect this neither scales percentages nor requires the property to exist: a width
    // of "50%" comes back as 0.5, not as pixels.
    const QByteArray key = name.toUtf8();
    const int at = position == -1 ? -1 : producerPosition(position);
    const mlt_rect rect =
        at < 0 ? m_filter->get_rect(key.constData())
               : m_filter->anim_get_rect(key.constData(), at, m_filter->get_length());
    return QRectF(rect.x, rect.y, rect.w, rect.h);
}

void QmlFilter::afterPlainWrite(const QString& name, const QString& oldText, bool wasAnimated,
                                bool asText, const QVariant& from, const QVariant& to)
{
    // One of three outcomes: whole texts, typed values, or no record when from is invalid. For
    // example, 0.5 written over "0=1;50=0" is recorded with that text as from, so undo restores
    // both keyframes. The refresh and the value signal follow in each case.
    Edit edit;
    edit.name = name;
    if (wasAnimated || asText) {
        // Keyframes written over by a plain value, or a rectangle in
        // fractions of the frame, come back with undo only as their text.
        edit.from = oldText;
        edit.to = QString::fromUtf8(m_filter->get(name.toUtf8().constData()));
        record(edit);
    } else if (from.isValid()) {
        edit.from = from;
        edit.to = to;
        record(edit);
    }
    refreshEngine();
    emit filterPropertyValueChanged();
    if (wasAnimated)
        emit keyframeNumberChanged();
}

void QmlFilter::set(QString name, QString value)
{
    if (!m_filter)
        return;
    const QByteArray key = name.toUtf8();
    const QByteArray text = value.toUtf8();
    // The existence test matters for empty text: a missing property reads as null, which equals an
    // empty array, and the write would be skipped.
    if (m_filter->property_exists(key.constData()) && QByteArray(m_filter->get(key.constData())) == text)
        return;
    const QString old = QString::fromUtf8(m_filter->get(key.constData()));
    const bool wasAnimated = isAnimated(name);
    m_filter->set(key.constData(), text.constData());
    // An empty old value is the panel setting up a new filter, not an edit.
    const bool recorded = !old.isEmpty() && old != value;
    afterPlainWrite(name, old, wasAnimated, false, recorded ? QVariant(old) : QVariant(), value);
}

// Shared by the int and double setters: whole numbers are compared exactly, doubles with
// fuzzyEqual. Those two setters, both in this file, are what instantiate it, so the body can stay
// out of the header.
template<typename Number>
void QmlFilter::setNumber(const QString& name, Number value)
{
    if (!m_filter)
        return;
    const QByteArray key = name.toUtf8();
    auto read = [&]() -> Number {
        if constexpr (std::is_same<Number, int>::value)
            return m_filter->get_int(key.constData());
        else
            return m_filter->get_double(key.constData());
    };
    auto same = [](Number a, Number b) {
        if constexpr (std::is_same<Number, int>::value)
            return a == b;
        else
            return fuzzyEqual(a, b);
    };
    // A missing property reads as 0, so without this test writing 0 to it would leave it unset.
    // Such a write of the int 0 is not recorded, as old and new are equal, while a first write of
    // 5 is recorded as 0 to 5.
    const bool exists = m_filter->property_exists(key.constData());
    if (exists && same(read(), value))
        return;
    // An unset number reads as 0.
    const Number old = exists ? read() : Number(0);
    const bool wasAnimated = isAnimated(name);
    const QString oldText = QString::fromUtf8(m_filter->get(key.constData()));
    m_filter->set(key.constData(), value);
    afterPlainWrite(name, oldText, wasAnimated, false,
                    same(old, value) ? QVariant() : QVariant(old), QVariant(value));
}

void QmlFilter::set(QString name, double value)
{
    setNumber(name, value);
}

void QmlFilter::set(QString name, int value)
{
    setNumber(name, value);
}

void QmlFilter::set(QString name, double x, double y, double width, double height,
                    double opacity, int position, mlt_keyframe_type keyframeType)
{
    // This form always writes a plain rectangle: keyframes are the keyframe
    // operations' business.
    Q_UNUSED(position)
    Q_UNUSED(keyframeType)
    if (!m_filter)
        return;
    const QByteArray key = name.toUtf8();
    const mlt_rect old = m_filter->get_rect(key.constData());
    const mlt_rect rect = {x, y, width, height, opacity};
    const bool exists = m_filter->property_exists(key.constData());
    if (exists && fuzzyEqual(old, rect))
        return;
    const QString oldText = QString::fromUtf8(m_filter->get(key.constData()));
    const bool wasAnimated = isAnimated(name);
    m_filter->set(key.constData(), x, y, width, height, opacity);
    // A change of opacity alone, and an old rectangle MLT made up for a
    // missing property (tiny fillers it would count as valid), are not
    // recorded: the latter is a panel setting up a new filter.
    const bool moved = !fuzzyEqual(old.x, x) || !fuzzyEqual(old.y, y) || !fuzzyEqual(old.w, width)
                       || !fuzzyEqual(old.h, height);
    const bool recorded = exists && moved && isValidRect(old);
    // Old text such as "10%/10%:50%x50%" is recorded whole, even when recorded is false. Its
    // numbers read as fractions, and undo would otherwise write the width back as 0.5 pixels.
    afterPlainWrite(name, oldText, wasAnimated, oldText.contains(QLatin1Char('%')),
                    recorded ? QVariant(QRectF(old.x, old.y, old.w, old.h)) : QVariant(),
                    QRectF(x, y, width, height));
}

void QmlFilter::set(QString name, QRectF rect, double opacity, int position,
                    mlt_keyframe_type keyframeType)
{
    set(name, rect.x(), rect.y(), rect.width(), rect.height(), opacity, position, keyframeType);
}

void QmlFilter::anim_set(QString name, QString value)
{
    if (!m_filter)
        return;
    // The text goes to a property of its own: for "rect" it is "anim-rect", and "rect" itself
    // stays as it was. Equal text is written again, with a refresh and a signal each time.
    const QString key = QStringLiteral("anim-") + name;
    LOG_DEBUG() << "anim_set, key:" << key << ", value:" << value;
    m_filter->set(key.toUtf8().constData(), value.toUtf8().constData());
    refreshEngine();
    emit filterPropertyValueChanged();
}

void QmlFilter::resetProperty(QString name)
{
    // This clears silently: no refresh and no signal follow, so the panel is not told that the
    // value has gone.
    if (m_filter)
        m_filter->clear(name.toUtf8().constData());
}

double QmlFilter::getAnimDoubleValue(int frame, QString key)
{
    if (!m_filter)
        return -1.0;
    // The frame is a clip position: with an in point of 100, frame 5 reads the animation at 105.
    // The -1 returned without a filter can also be a real value.
    return m_filter->anim_get_double(key.toUtf8().constData(), producerPosition(frame), 0);
}

int QmlFilter::getAnimIntValue(int frame, QString key)
{
    if (!m_filter)
        return -1;
    return m_filter->anim_get_int(key.toUtf8().constData(), producerPosition(frame), 0);
}

QString QmlFilter::getAnimStringValue(int frame, QString key)
{
    if (!m_filter)
        return QString();
    // Read through animatedText, because a text read on the filter itself would replace its
    // keyframes with the one value.
    return animatedText(key, producerPosition(frame));
}

QRectF QmlFilter::getAnimRectValue(int frame, QString key)
{
    if (!m_filter || !m_filter->property_exists(key.toUtf8().constData()))
        return QRectF();
    // The limit keeps the read animated: scaledRect takes a negative position as a request for the
    // plain value. With an in point of 0, frame -3 reads position 0.
    return scaledRect(key, qMax(producerPosition(frame), 0));
}

int QmlFilter::framesFromTime(QString time)
{
    // The controller's current producer does the conversion, not the filtered one, so a filter
    // that is attached to nothing can still convert times.
    Mlt::Producer* producer = Mlt::Controller::singleton()->producer();
    if (!producer)
        return 0;
    return producer->time_to_frames(time.toLatin1().constData());
}

QString QmlFilter::timeFromFrames(int frames)
{
    Mlt::Producer* producer = Mlt::Controller::singleton()->producer();
    if (!producer)
        return QString();
    // MLT keeps ownership of the returned text, so it is copied at once. The format is SMPTE
    // drop-frame, which skips frame numbers at rates such as 29.97 to keep pace with the clock.
    return QString::fromLatin1(producer->frames_to_time(frames, mlt_time_smpte_df));
}

void QmlFilter::getHash()
{
    if (m_filter)
        Mlt::Controller::singleton()->getHash(*m_filter);
}

void QmlFilter::setInAndOut(int in, int out)
{
    // Both points are inclusive, so out equal to in is a range of one frame and is accepted; only
    // a reversed range is ignored.
    if (!m_filter || out < in)
        return;
    if (m_filter->get_int("in") == in && m_filter->get_int("out") == out)
        return;
    m_filter->set_in_and_out(in, out);
}
