#include "qmlfilter.h"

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

namespace {

const char* const kFilterInProperty = "_orvanta:filter_in";
const char* const kFilterOutProperty = "_orvanta:filter_out";

// Equal but for the last bits of the mantissa; zero equals only zero.
bool fuzzyEqual(double a, double b)
{
    return std::abs(a - b) * 1000000000000. <= qMin(std::abs(a), std::abs(b));
}

bool fuzzyEqual(const mlt_rect& a, const mlt_rect& b)
{
    return fuzzyEqual(a.x, b.x) && fuzzyEqual(a.y, b.y) && fuzzyEqual(a.w, b.w)
           && fuzzyEqual(a.h, b.h) && fuzzyEqual(a.o, b.o);
}

QString numberText(double value)
{
    return QString::number(value, 'g', 6);
}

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

// A rectangle an undo step can put back as numbers: one MLT could not have
// filled in for a missing property.
bool isValidRect(const mlt_rect& rect)
{
    return rect.w > 0 && rect.w <= 10000 && rect.h > 0 && rect.h <= 10000 && rect.x >= -10000
           && rect.x <= 10000 && rect.y >= -10000 && rect.y <= 10000;
}

// The nearest whole number, halves upwards.
double roundHalfUp(double value)
{
    return std::floor(value + 0.5);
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

// The point the timeline wrote on the selected clip's producer, else the
// producer's own; 0 without a producer.
int producerPoint(Mlt::Producer& producer, const char* selectedPoint, int own)
{
    if (!producer.is_valid())
        return 0;
    return producer.property_exists(selectedPoint) ? producer.get_int(selectedPoint) : own;
}

// A number of the media the filter is on; -1 when it does not say.
double mediaNumber(Mlt::Filter* filter, const char* key)
{
    Mlt::Producer producer = filter ? filteredProducer(*filter) : Mlt::Producer();
    if (!producer.is_valid() || !producer.property_exists(key))
        return -1;
    return QString::fromUtf8(producer.get(key)).toDouble();
}

Mlt::Profile& engineProfile()
{
    return Mlt::Controller::singleton()->profile();
}

// The property element of that name directly inside a service element of
// an MLT document; null when there is none.
QDomElement childProperty(const QDomElement& service, const QString& name)
{
    for (QDomElement property = service.firstChildElement(QStringLiteral("property"));
         !property.isNull(); property = property.nextSiblingElement(QStringLiteral("property"))) {
        if (property.attribute(QStringLiteral("name")) == name)
            return property;
    }
    return QDomElement();
}

void setPropertyText(QDomDocument& dom, QDomElement& property, const QString& text)
{
    while (property.hasChildNodes())
        property.removeChild(property.firstChild());
    property.appendChild(dom.createTextNode(text));
}

// Where filters keep what their analyses wrote to files of their own: in
// the data folder, which outlives the temporary folder and every project
// that names the files.
QString analysisDataFolder()
{
    const QString data = QStandardPaths::standardLocations(QStandardPaths::AppDataLocation).value(0);
    return data.isEmpty() ? QString() : data + QStringLiteral("/analysis");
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
        if (AnalyzeDelegate* analysis = AnalyzeDelegate::runningFor(*m_filter))
            connect(analysis, &AnalyzeDelegate::analyzed, this, &QmlFilter::analysisStateChanged);
    }
}

QmlFilter::~QmlFilter() = default;

// ---------------------------------------------------------------------------
// The filtered producer and positions

int QmlFilter::producerIn() const
{
    Mlt::Producer producer = m_filter ? filteredProducer(*m_filter) : Mlt::Producer();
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
            return sampleAspect * producer.get_double("meta.media.width")
                   / producer.get_double("meta.media.height");
        }
    }
    return engineProfile().dar();
}

int QmlFilter::producerPosition(int clipPosition) const
{
    return clipPosition + qMax(producerIn(), 0);
}

int QmlFilter::clipPosition(int producerPosition) const
{
    return producerPosition - qMax(producerIn(), 0);
}

int QmlFilter::clipLength() const
{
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
    copy.set("_profile", m_filter->get_data("_profile"), 0);
    copy.set(key.constData(), m_filter->get(key.constData()));
    return QString::fromUtf8(copy.anim_get(key.constData(), position, m_filter->get_length()));
}

QRectF QmlFilter::scaledRect(const QString& name, int producerPosition) const
{
    const QByteArray key = name.toUtf8();
    const mlt_rect rect = producerPosition < 0
                              ? m_filter->get_rect(key.constData())
                              : m_filter->anim_get_rect(key.constData(), producerPosition,
                                                        m_filter->get_length());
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
    const int at = position == -1 ? -1 : producerPosition(position);
    if (!m_filter || !m_filter->is_valid() || !m_filter->property_exists(name.toUtf8().constData()))
        return QRectF();
    return scaledRect(name, at);
}

QRectF QmlFilter::getRectOfTextFilter(QString name, int position)
{
    if (!m_filter || !m_filter->is_valid())
        return QRectF();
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
    if (m_filter->property_exists(key.constData()) && QByteArray(m_filter->get(key.constData())) == text)
        return;
    const QString old = QString::fromUtf8(m_filter->get(key.constData()));
    const bool wasAnimated = isAnimated(name);
    m_filter->set(key.constData(), text.constData());
    // An empty old value is the panel setting up a new filter, not an edit.
    const bool recorded = !old.isEmpty() && old != value;
    afterPlainWrite(name, old, wasAnimated, false, recorded ? QVariant(old) : QVariant(), value);
}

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
    const QString key = QStringLiteral("anim-") + name;
    LOG_DEBUG() << "anim_set, key:" << key << ", value:" << value;
    m_filter->set(key.toUtf8().constData(), value.toUtf8().constData());
    refreshEngine();
    emit filterPropertyValueChanged();
}

void QmlFilter::resetProperty(QString name)
{
    if (m_filter)
        m_filter->clear(name.toUtf8().constData());
}

double QmlFilter::getAnimDoubleValue(int frame, QString key)
{
    if (!m_filter)
        return -1.0;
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
    return animatedText(key, producerPosition(frame));
}

QRectF QmlFilter::getAnimRectValue(int frame, QString key)
{
    if (!m_filter || !m_filter->property_exists(key.toUtf8().constData()))
        return QRectF();
    return scaledRect(key, qMax(producerPosition(frame), 0));
}

int QmlFilter::framesFromTime(QString time)
{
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
    return QString::fromLatin1(producer->frames_to_time(frames, mlt_time_smpte_df));
}

void QmlFilter::getHash()
{
    if (m_filter)
        Mlt::Controller::singleton()->getHash(*m_filter);
}

void QmlFilter::setInAndOut(int in, int out)
{
    if (!m_filter || out < in)
        return;
    if (m_filter->get_int("in") == in && m_filter->get_int("out") == out)
        return;
    m_filter->set_in_and_out(in, out);
}

QString QmlFilter::analysisState() const
{
    if (!m_filter || !m_filter->is_valid())
        return QStringLiteral("none");
    if (AnalyzeDelegate::runningFor(*m_filter))
        return QStringLiteral("running");
    if (AnalyzeDelegate::lastFailed(*m_filter))
        return QStringLiteral("failed");
    const char* results = m_filter->get("results");
    return results && *results ? QStringLiteral("done") : QStringLiteral("none");
}

void QmlFilter::analysisNotStarted()
{
    if (m_filter && m_filter->is_valid())
        AnalyzeDelegate::setLastFailed(*m_filter, true);
    emit analysisStateChanged();
    emit analyzeFinished(false);
}

void QmlFilter::analyze(bool isAudio)
{
    if (!m_filter || !m_filter->is_valid()) {
        emit analyzeFinished(false);
        return;
    }
    auto serviceData = static_cast<mlt_service>(m_filter->get_data("service"));
    if (!serviceData) {
        LOG_WARNING() << "the filter to analyse is attached to nothing";
        analysisNotStarted();
        return;
    }
    Mlt::Service service(serviceData);

    // The result document goes into a folder of this analysis alone, which
    // no other user can enter: the renderer writes it by name, and a name
    // in the shared temporary folder could be taken over between the
    // reservation and the write.
    auto folder = std::make_unique<QTemporaryDir>();
    if (!folder->isValid()) {
        LOG_WARNING() << "no folder for the analysis:" << folder->errorString();
        analysisNotStarted();
        return;
    }
    const QString resultFile = folder->filePath(QStringLiteral("analysis.mlt"));

    // The filter is found again in the result by a mark of its own: the
    // clip may carry several filters of the same service.
    const QString mark = QUuid::createUuid().toString(QUuid::WithoutBraces);
    const QByteArray markBytes = mark.toLatin1();
    m_filter->set(AnalyzeDelegate::markProperty(), markBytes.constData());
    const QString xml = Mlt::Controller::singleton()->XML(&service);
    m_filter->clear(AnalyzeDelegate::markProperty());

    QDomDocument dom;
    if (xml.isEmpty() || !dom.setContent(xml)) {
        LOG_WARNING() << "the clip to analyse could not be written";
        analysisNotStarted();
        return;
    }
    QDomElement root = dom.documentElement();
    QDomElement profile;
    for (QDomElement child = root.firstChildElement(QStringLiteral("profile")); !child.isNull();
         child = child.nextSiblingElement(QStringLiteral("profile")))
        profile = child;
    if (profile.isNull()) {
        LOG_WARNING() << "the clip to analyse has no video mode";
        analysisNotStarted();
        return;
    }
    // The analysed filter runs enabled and measures afresh, whatever the
    // panel shows and whatever it measured before; the filter itself keeps
    // both until new results arrive.
    QDomElement analysed;
    const QDomNodeList filters = dom.elementsByTagName(QStringLiteral("filter"));
    for (int i = 0; i < filters.size(); ++i) {
        QDomElement filter = filters.at(i).toElement();
        bool marked = false;
        QList<QDomElement> stale;
        for (QDomElement property = filter.firstChildElement(QStringLiteral("property"));
             !property.isNull(); property = property.nextSiblingElement(QStringLiteral("property"))) {
            const QString name = property.attribute(QStringLiteral("name"));
            if (name == QLatin1String(AnalyzeDelegate::markProperty()) && property.text() == mark)
                marked = true;
            else if (name == QLatin1String("results") || name == QLatin1String("disable"))
                stale.append(property);
        }
        if (!marked)
            continue;
        for (QDomElement& property : stale)
            filter.removeChild(property);
        analysed = filter;
    }
    if (analysed.isNull()) {
        LOG_WARNING() << "the filter to analyse is not in its clip's document";
        analysisNotStarted();
        return;
    }

    // A filter that writes what it measured to a file of its own (the
    // stabiliser) gets a new file for each analysis, so one that fails or
    // is stopped leaves the file the results name as it was. It may hold
    // back from measuring while the clip merely plays ("analyze" 0): here
    // it measures.
    QString dataFile;
    QDomElement fileProperty = childProperty(analysed, QStringLiteral("filename"));
    if (!fileProperty.isNull()) {
        const QString folder = analysisDataFolder();
        if (folder.isEmpty() || !QDir().mkpath(folder)) {
            LOG_WARNING() << "no folder for the analysis data:" << folder;
            analysisNotStarted();
            return;
        }
        const QString suffix = QFileInfo(fileProperty.text()).suffix();
        dataFile = QDir(folder).filePath(QUuid::createUuid().toString(QUuid::WithoutBraces)
                                         + (suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix));
        setPropertyText(dom, fileProperty, dataFile);
        QDomElement analyzeProperty = childProperty(analysed, QStringLiteral("analyze"));
        if (!analyzeProperty.isNull())
            setPropertyText(dom, analyzeProperty, QStringLiteral("1"));
    }

    QDomElement consumer = dom.createElement(QStringLiteral("consumer"));
    root.insertAfter(consumer, profile);
    consumer.setAttribute(QStringLiteral("mlt_service"), QStringLiteral("xml"));
    consumer.setAttribute(QStringLiteral("all"), 1);
    if (isAudio)
        consumer.setAttribute(QStringLiteral("video_off"), 1);
    else
        consumer.setAttribute(QStringLiteral("audio_off"), 1);
    consumer.setAttribute(QStringLiteral("no_meta"), 1);
    consumer.setAttribute(QStringLiteral("resource"), resultFile);

    auto task = new MeltTask(resultFile, dom.toString(2));
    auto delegate = new AnalyzeDelegate(m_filter.get());
    delegate->setResultFolder(std::move(folder));
    delegate->setResultFile(resultFile);
    delegate->setFilterMark(mark);
    delegate->setDataFile(dataFile);
    if (m_controller)
        delegate->setAttachedModel(m_controller->attachedModel());
    connect(task, &AbstractTask::finished, delegate, &AnalyzeDelegate::onAnalyzeFinished);
    // A task removed before it ended leaves nothing behind.
    connect(task, &QObject::destroyed, delegate, &QObject::deleteLater);
    connect(delegate, &AnalyzeDelegate::analyzed, this, &QmlFilter::analyzeFinished);
    connect(delegate, &AnalyzeDelegate::analyzed, this, &QmlFilter::analysisStateChanged);
    const QString resource = QString::fromUtf8(service.get("resource"));
    task->setLabel(tr("Analyze %1").arg(QFileInfo(resource).fileName()));
    AnalyzeDelegate::setLastFailed(*m_filter, false);
    EncodeTaskQueue::singleton().addTask(task);
    emit analysisStateChanged();
}

// ---------------------------------------------------------------------------
// Keyframes

QString QmlFilter::valueText(const QString& name, int frame)
{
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

void QmlFilter::cache_setKeyFrameParaValue(int frame, QString key, QString value, bool bFromUndo)
{
    if (frame < 0)
        return;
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
        // The first keyframe replaces a plain value. MLT would keep that
        // value as a held keyframe at the producer's frame 0, before the
        // clip, where no panel shows it and undo could not take it away.
        const bool plain = m_filter->property_exists(name.constData()) && !isAnimated(key);
        const QString plainText = plain ? QString::fromUtf8(m_filter->get(name.constData()))
                                        : QString();
        QString old;
        if (type == QLatin1String("double")) {
            const double number = value.toDouble();
            const double current = m_filter->anim_get_double(name.constData(), position, length);
            if (!atKeyframe || !fuzzyEqual(number, current)) {
                old = numberText(current);
                if (plain)
                    m_filter->clear(name.constData());
                m_filter->anim_set(name.constData(), number, position, length, interpolation);
            }
        } else if (type == QLatin1String("int")) {
            const int number = value.toInt();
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
                m_filter->anim_set(name.constData(), value.toUtf8().constData(), position, length);
            }
        }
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
                edit.fromItems = {key_frame_item{frame, {{key, old}}, {}}};
                edit.toItems = {key_frame_item{frame, {{key, value}}, {}}};
            }
            record(edit);
        }
    }
    emit keyframeNumberChanged();
    refreshEngine();
}

void QmlFilter::cache_setKeyFrameParaRectValue(int frame, QString key, QRectF rect,
                                               double opacity)
{
    cache_setKeyFrameParaValue(
        frame, key, rectText(rect.x(), rect.y(), rect.width(), rect.height(), opacity), false);
}

void QmlFilter::removeAnimationKeyFrame(int nFrame, QString name, bool bFromUndo)
{
    const int position = producerPosition(nFrame);
    std::unique_ptr<Mlt::Animation> anim = animation(name);
    if (!anim || !anim->is_key(position))
        return;
    if (!bFromUndo) {
        Edit edit;
        edit.kind = Edit::KeyFrameRemove;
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
    for (int i = 0; i < anim->key_count(); ++i) {
        const int frame = anim->key_get_frame(i);
        if (frame >= position)
            return frame;
    }
    return -1;
}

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

void QmlFilter::syncCacheToProject()
{
    refreshEngine();
    emit filterPropertyValueChanged();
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

bool QmlFilter::bHasPreKeyFrame(int frame)
{
    const QStringList properties = parameterProperties();
    if (!m_filter || properties.isEmpty())
        return false;
    const int previous = cache_getPreKeyFrameNum(frame, properties.first());
    return previous >= 0 && previous != frame;
}

bool QmlFilter::bHasNextKeyFrame(int frame)
{
    const QStringList properties = parameterProperties();
    if (!m_filter || properties.isEmpty())
        return false;
    const int next = cache_getNextKeyFrameNum(frame, properties.first());
    return next > frame && next < clipLength();
}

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
    return position >= clipLength() ? -1 : position;
}

double QmlFilter::getKeyValueOnProjectOnIndex(int index, QString name)
{
    std::unique_ptr<Mlt::Animation> anim = animation(name);
    if (!anim || index < 0 || index >= anim->key_count())
        return 0.0;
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
    return neighbourKeyframe(strIdentifierOfParameter, nFramePosition, true) >= 0;
}

bool QmlFilter::hasNextKeyframeAtPositon(QString strIdentifierOfParameter, int nFramePosition)
{
    if (strIdentifierOfParameter.isEmpty() || !m_filter)
        return false;
    return neighbourKeyframe(strIdentifierOfParameter, nFramePosition, false) >= 0;
}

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

int QmlFilter::getInterpolationMethod(QString strIdentifierOfParameter, int nPositionOfKeyframe)
{
    std::unique_ptr<Mlt::Animation> anim;
    const int index = keyIndexAt(strIdentifierOfParameter, nPositionOfKeyframe, anim);
    return index < 0 ? -1 : anim->key_get_type(index);
}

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
    edit.fromTexts << QString::fromUtf8(m_filter->get(key.constData()));
    anim->key_set_type(index, mlt_keyframe_type(mltKeyframeType));
    edit.toTexts << QString::fromUtf8(m_filter->get(key.constData()));
    // The kind of a keyframe shapes the picture like its value: an undo
    // step, and the player shows it.
    record(edit);
    refreshEngine();
    return 0;
}

// ---------------------------------------------------------------------------
// Presets

QString QmlFilter::presetsFolder() const
{
    QString kind;
    if (m_metadata)
        kind = m_metadata->objectName().isEmpty() ? m_metadata->mlt_service()
                                                  : m_metadata->objectName();
    const QString data = QStandardPaths::standardLocations(QStandardPaths::AppDataLocation).value(0);
    return QDir(data).absoluteFilePath(QStringLiteral("presets/") + kind);
}

bool QmlFilter::isValidPresetName(const QString& name)
{
    if (name.trimmed().isEmpty() || name.startsWith(QLatin1Char('.')))
        return false;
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
    m_presets << QStringLiteral(" ");
    const QFileInfoList files =
        dir.entryInfoList(QDir::Files | QDir::Readable, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& file : files)
        m_presets << file.fileName();
    emit presetsChanged();
}

QString QmlFilter::getPresetWithIndex(int index) const
{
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
        edit.fromTexts << (m_filter->property_exists(key) ? QString::fromUtf8(m_filter->get(key))
                                                          : QString());
        edit.toTexts << QString::fromUtf8(loaded.get(i));
        m_filter->set(key, loaded.get(i));
    }
    if (edit.fromTexts != edit.toTexts)
        record(edit);
    refreshEngine();
    emit filterPropertyValueChanged();
    emit keyframeNumberChanged();
}
