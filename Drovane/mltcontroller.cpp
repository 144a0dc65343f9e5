#include "mltcontroller.h"
#include "mltcontroller_p.h"

#include "consumerstop.h"
#include "enginecriticalsection.h"
#include "imageheader.h"

#include "headlessdisplay.h"

#include <filehashcache.h>
#include <logger.h>
#include <tamselsettings.h>

#include <QColor>
#include <QCoreApplication>
#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTemporaryFile>
#include <QThread>
#include <QtGlobal>

#include <cerrno>
#include <cstring>

#include <signal.h>

namespace Mlt {

const QString XmlMimeType = QStringLiteral("application/mlt+xml");

using namespace ControllerPrivate;

namespace {

Controller* s_singleton = nullptr;

Controller::DisplayFactory& factorySlot()
{
    static Controller::DisplayFactory factory;
    return factory;
}

} // namespace

Controller* Controller::singleton(QObject* parent)
{
    if (!s_singleton) {
        qRegisterMetaType<Mlt::Frame>("Mlt::Frame");
        const DisplayFactory& factory = factorySlot();
        s_singleton = factory ? factory(parent) : new HeadlessDisplay(parent);
        LOG_ASSERT(s_singleton);
    }
    return s_singleton;
}

void Controller::destroy()
{
    delete s_singleton;
    s_singleton = nullptr;
}

namespace {

// A picture that scales to fewer rows or columns than this in the video mode
// is one MLT's own scaler cannot show.
const int kFewestScaledPixels = 8;
const char* const kFitFilterProperty = "orvanta:fit_picture";

double pictureSide(Mlt::Producer& producer, const char* side)
{
    const QByteArray media = QByteArray("meta.media.") + side;
    if (producer.property_exists(media.constData()))
        return producer.get_double(media.constData());
    return producer.get_double(side);
}

} // namespace

void Controller::fitExtremePicture(Mlt::Producer& producer, Mlt::Profile& profile)
{
    // MLT 7's scaler gives a blank or a whole-frame picture when a source
    // scales to a few rows or columns of the video mode (an 8191x16 picture
    // in 1080p). The export shows such a source over the timeline's
    // background with its shape kept; here the engine's affine filter lays
    // it over black the same way. As a loader filter it is never listed,
    // copied to another clip nor saved.
    const double width = pictureSide(producer, "width");
    const double height = pictureSide(producer, "height");
    if (width <= 0 || height <= 0 || profile.width() <= 0 || profile.height() <= 0)
        return;
    double sampleAspect = producer.get_double("aspect_ratio");
    if (sampleAspect <= 0)
        sampleAspect = 1.0;
    const double pictureAspect = width * sampleAspect / height;
    const double frameAspect = profile.dar();
    const double scaledRows = pictureAspect > frameAspect
        ? profile.height() * frameAspect / pictureAspect
        : profile.height();
    const double scaledColumns = pictureAspect > frameAspect
        ? profile.width()
        : profile.width() * pictureAspect / frameAspect;
    if (scaledRows >= kFewestScaledPixels && scaledColumns >= kFewestScaledPixels)
        return;
    for (int i = 0; i < producer.filter_count(); ++i) {
        QScopedPointer<Mlt::Filter> filter(producer.filter(i));
        if (filter && filter->get_int(kFitFilterProperty))
            return;
    }
    Mlt::Filter fit(profile, "affine");
    if (!fit.is_valid()) {
        LOG_WARNING() << "the engine's affine filter is missing: a picture of" << width << "x"
                      << height << "shows distorted";
        return;
    }
    fit.set("_loader", 1);
    fit.set(kFitFilterProperty, 1);
    fit.set("transition.rect", "0 0 100% 100%");
    fit.set("transition.fill", 1);
    fit.set("transition.distort", 0);
    fit.set("transition.halign", "center");
    fit.set("transition.valign", "middle");
    producer.attach(fit);
}

void Controller::setFactory(DisplayFactory factory)
{
    factorySlot() = std::move(factory);
}

Controller::Controller()
    : m_seekFrameWatch([this] {
        if (m_consumer && m_consumer->is_valid() && !m_consumer->is_stopped() && !isMoving())
            m_consumer->set("refresh", 1);
    })
{
    LOG_DEBUG() << "begin";
    // No folder: MLT takes its modules and data from MLT_REPOSITORY and
    // MLT_DATA, which the program sets before the first call.
    m_repo = Mlt::Factory::init();
    m_profile.reset(new Mlt::Profile("atsc_720p_24"));
    updateAvformatCaching(0);
    removeStaleScratchFiles();
    LOG_DEBUG() << "end";
}

Controller::~Controller()
{
    close();
    closeConsumer();
    // MLT's factory stays up: other objects may still hold MLT services.
}

void Controller::setConsumerProperty(const char* name, const char* value)
{
    if (!m_consumer)
        return;
    const char* current = m_consumer->get(name);
    if (current && value && qstrcmp(current, value) == 0)
        return;
    m_consumer->set(name, value);
}

void Controller::setConsumerProperty(const char* name, int value)
{
    if (!m_consumer)
        return;
    if (m_consumer->property_exists(name) && m_consumer->get_int(name) == value)
        return;
    m_consumer->set(name, value);
}

void Controller::configureConsumer(bool isMulti, const QString& serviceName, const QObject& display)
{
    if (m_producer)
        EngineCriticalSection::connect(m_consumer.data(), *m_producer);
    setConsumerProperty("real_time", realTime());
    setConsumerProperty("mlt_image_format", "yuv422");
    setConsumerProperty("color_trc", TamselSettings::singleton().playerGamma().toLatin1().constData());

    // "multi" passes numbered properties on to the consumers inside it.
    const QByteArray prefix = isMulti ? QByteArray("0.") : QByteArray();
    auto setting = [&prefix](const char* name) { return QByteArray(prefix + name); };
    if (isMulti) {
        setConsumerProperty("terminate_on_pause", 0);
        setConsumerProperty("0", serviceName.toLatin1().constData());
    }
    if (serviceName.startsWith(QLatin1String("sdl")))
        setConsumerProperty(setting("audio_buffer").constData(), 512);
    if (!m_profile->progressive())
        setConsumerProperty(setting("progressive").constData(),
                            display.property("progressive").toBool() ? 1 : 0);
    const QByteArray rescale = display.property("rescale").toString().toLatin1();
    const QByteArray deinterlacer = display.property("deinterlace_method").toString().toLatin1();
    setConsumerProperty(setting("rescale").constData(), rescale.constData());
    setConsumerProperty(setting("deinterlace_method").constData(), deinterlacer.constData());
    // MLT 7's consumers read the deinterlacer under this name.
    setConsumerProperty(setting("deinterlacer").constData(), deinterlacer.constData());
    setConsumerProperty(setting("buffer").constData(), 25);
    setConsumerProperty(setting("prefill").constData(), 1);
    const QVariant keyer = display.property("keyer");
    if (keyer.isValid())
        setConsumerProperty(setting("keyer").constData(), keyer.toInt());
}

void Controller::setSavedProducer(Mlt::Producer* producer)
{
    m_savedProducer.reset(producer ? new Mlt::Producer(producer->get_producer()) : nullptr);
}

void Controller::resetURL()
{
    m_url.clear();
}

void Controller::closeConsumer()
{
    LOG_DEBUG() << "begin";
    m_seekFrameWatch.clear();
    ConsumerStop::stop(m_consumer.data());
    m_consumer.reset();
    releaseJackFilter();
    LOG_DEBUG() << "end";
}

void Controller::releaseJackFilter()
{
    m_jackStarted.reset();
    m_jackStopped.reset();
    m_jackFilter.reset();
}

void Controller::setProfile(const QString& name)
{
    LOG_DEBUG() << "setting to profile" << (name.isEmpty() ? QStringLiteral("Automatic") : name);
    if (!name.isEmpty()) {
        // Copied field by field: producers and consumers hold on to the
        // one profile object, which must never be replaced.
        Mlt::Profile preset(name.toLatin1().constData());
        m_profile->set_colorspace(preset.colorspace());
        m_profile->set_frame_rate(preset.frame_rate_num(), preset.frame_rate_den());
        m_profile->set_height(preset.height());
        m_profile->set_progressive(preset.progressive());
        m_profile->set_sample_aspect(preset.sample_aspect_num(), preset.sample_aspect_den());
        m_profile->set_display_aspect(preset.display_aspect_num(), preset.display_aspect_den());
        m_profile->set_width(roundedWidth(preset.width()));
        m_profile->set_explicit(true);
    } else {
        m_profile->set_explicit(false);
        if (m_producer) {
            m_profile->from_producer(*m_producer);
            m_profile->set_width(roundedWidth(m_profile->width()));
        }
    }
}

void Controller::updateAvformatCaching(int trackCount)
{
    // One open decoder per track and per rendering thread, so that a
    // timeline does not keep closing and reopening its files.
    const int size = qMax(4, trackCount + QThread::idealThreadCount());
    mlt_service_cache_set_size(nullptr, "producer_avformat", size);
}

bool Controller::isSeekable() const
{
    if (!m_producer || !m_producer->is_valid())
        return false;
    if (m_producer->property_exists("force_seekable"))
        return m_producer->get_int("force_seekable") != 0;
    if (m_producer->get_int("seekable"))
        return true;
    if (text(*m_producer, "mlt_type") == QLatin1String("mlt_producer"))
        return true;
    const QString service = text(*m_producer, "mlt_service");
    return service == QLatin1String("color") || service.startsWith(QLatin1String("frei0r."))
        || service == QLatin1String("tone") || service == QLatin1String("xml");
}

bool Controller::isSeekableClip() const
{
    return isClip() && isSeekable();
}

bool Controller::isClip() const
{
    return !isPlaylist() && !isMultitrack();
}

bool Controller::isPlaylist() const
{
    if (!m_producer || !m_producer->is_valid() || m_producer->get_int(kVirtualProperty))
        return false;
    return m_producer->get_int("_original_type") == mlt_service_playlist_type
        || text(*m_producer, "resource") == QLatin1String("<playlist>");
}

bool Controller::isMultitrack() const
{
    if (!m_producer || !m_producer->is_valid() || m_producer->get_int(kVirtualProperty))
        return false;
    if (m_producer->get_int("_original_type") == mlt_service_tractor_type
        || text(*m_producer, "resource") == QLatin1String("<tractor>"))
        return m_producer->property_exists(kTimelineProperty);
    return false;
}

QString Controller::resource() const
{
    return m_producer ? text(*m_producer, "resource") : QString();
}

bool Controller::isImageProducer(Mlt::Service* service)
{
    if (!service || !service->is_valid())
        return false;
    const QString name = text(*service, "mlt_service");
    if (name == QLatin1String("pixbuf") || name == QLatin1String("qimage"))
        return true;
    // A file of one picture that the loader gave to avformat by its name (a
    // PNG named "clip.mp4"): avformat marks it as a still that loops, and
    // gives it a length of 2^31 - 1 frames.
    return name.startsWith(QLatin1String("avformat"))
           && text(*service, "eof") == QLatin1String("loop");
}

void Controller::setImageDurationFromDefault(Mlt::Service* service) const
{
    if (!isImageProducer(service))
        return;
    const double fps = m_profile->fps();
    service->set("ttl", 1);
    // Ten minutes of frames: room to stretch the clip on the timeline.
    service->set("length", qRound(fps * 600));
    service->set("out", qRound(TamselSettings::singleton().imageDuration() * fps) - 1);
}

bool Controller::isAudioFilter(const QString& name)
{
    QScopedPointer<Mlt::Properties> metadata(
        m_repo->metadata(mlt_service_filter_type, name.toLatin1().constData()));
    if (!metadata || !metadata->is_valid())
        return false;
    Mlt::Properties tags(static_cast<mlt_properties>(metadata->get_data("tags")));
    if (!tags.is_valid())
        return false;
    for (int i = 0; i < tags.count(); ++i) {
        if (QString::fromUtf8(tags.get(i)).compare(QLatin1String("Audio"), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

QString Controller::audioOutputService()
{
    // SDL 2's audio consumer plays on every Linux set-up, headless ones
    // included (SDL's dummy driver). SDL 1's consumer cannot share a
    // process with MLT's SDL 2 module, so RtAudio is the only fallback.
    Mlt::Consumer trial(*m_profile, "sdl2_audio");
    return trial.is_valid() ? QStringLiteral("sdl2_audio") : QStringLiteral("rtaudio");
}

} // namespace Mlt
