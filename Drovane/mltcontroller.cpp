#include "mltcontroller.h"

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

namespace {

Controller* s_singleton = nullptr;

Controller::DisplayFactory& factorySlot()
{
    static Controller::DisplayFactory factory;
    return factory;
}

const char* const kUuidProperty = "_orvanta:uuid";
const char* const kHashProperty = "orvanta:hash";
const char* const kVirtualProperty = "orvanta:virtual";
const char* const kTimelineProperty = "orvanta";
const char* const kDocumentTitle = "Orvanta version ";
const int kDocumentVersion = 2;
// An empty root: MLT's xml consumer writes every resource unchanged, and
// its loader puts nothing before a relative one. A root that is no folder
// (once the program's name) made the loader write "<root>/" before every
// resource that is no path, such as the colours "black" or "#ff000000", at
// every load, and the next document kept it: the text grew with each trip.
const char* const kAbsoluteRoot = "";

// Consumers, filters and the renderer expect frame widths that are a
// multiple of 8 (1366 becomes 1368).
int roundedWidth(int width)
{
    return (width + 7) / 8 * 8;
}

QString text(Properties& properties, const char* name)
{
    return QString::fromUtf8(properties.get(name));
}

// The xml consumer always ends a document it wrote completely with this
// element; anything else is a failed or cut-short serialisation.
bool isCompleteDocument(const QByteArray& xml)
{
    return xml.trimmed().endsWith("</mlt>");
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

int Controller::setProducer(Mlt::Producer* producer, bool isMulti)
{
    if (producer != m_producer.data())
        close();
    if (producer && producer->is_valid()) {
        m_producer.reset(producer);
        if (!isMulti)
            fitExtremePicture(*producer, *m_profile);
        return 0;
    }
    if (producer == m_producer.data())
        m_producer.reset();
    else
        delete producer;
    return 1;
}

Mlt::Producer* Controller::createProducer(const QString& path, const char* service)
{
    // MLT opens the path as the bytes the file system names it by.
    const QByteArray resource = QFile::encodeName(path);
    // A project is always MLT XML, and MLT's loader knows our extension
    // only when its data folder carries our rules.
    if (path.endsWith(QLatin1String(".ovp"), Qt::CaseInsensitive))
        service = "xml";
    if (service)
        return new Mlt::Producer(*m_profile, service, resource.constData());
    // No service: MLT's loader picks one and adds its normalising filters.
    return new Mlt::Producer(*m_profile, nullptr, resource.constData());
}

Mlt::Producer* Controller::loadProducer(const QString& path)
{
    Mlt::Producer* producer = createProducer(path, nullptr);
    if (producer && producer->is_valid())
        qDebug() << path << "create producer success";
    else
        qDebug() << path << "create producer failed";
    return producer;
}

int Controller::open(const QString& url)
{
    LOG_DEBUG() << url;
    close();
    m_loadWithGpu = TamselSettings::singleton().playerGPU();
    QString error;
    Mlt::Producer* producer = load(url, &error);
    return adopt(url, producer, error);
}

void Controller::closeForLoad()
{
    close();
    // The consumer's threads read the profile, which the load may change.
    if (m_consumer)
        ConsumerStop::stop(m_consumer.data());
    m_loadWithGpu = TamselSettings::singleton().playerGPU();
}

Mlt::Producer* Controller::load(const QString& url, QString* error)
{
    const QString refusal = refusalOf(url);
    if (!refusal.isEmpty()) {
        LOG_WARNING() << refusal;
        if (error)
            *error = refusal;
        return nullptr;
    }
    // With GPU processing and the mode taken from the media, the first
    // producer only serves to find the mode; the one kept is made again.
    const bool gpuReload = m_loadWithGpu && !m_profile->is_explicit();
    QScopedPointer<Mlt::Producer> producer;
    if (gpuReload) {
        qDebug() << "open GPU";
        producer.reset(createProducer(url, "abnormal"));
    } else {
        qDebug() << "no gpu";
        producer.reset(loadProducer(url));
    }
    if (!producer || !producer->is_valid())
        return nullptr;

    const double fps = m_profile->fps();
    if (!m_profile->is_explicit()) {
        m_profile->from_producer(*producer);
        m_profile->set_width(roundedWidth(m_profile->width()));
    }
    if (!qFuzzyCompare(fps, m_profile->fps()) || gpuReload) {
        // The producer was made for the old frame rate; its timing is only
        // right when it is made under the new one.
        producer.reset();
        producer.reset(loadProducer(url));
        // The file may have gone or changed between the two loads.
        if (!producer || !producer->is_valid())
            return nullptr;
    }
    return producer.take();
}

int Controller::adopt(const QString& url, Mlt::Producer* producer, const QString& error)
{
    m_errorString = error;
    if (!producer || !producer->is_valid()) {
        delete producer;
        m_producer.reset();
        return 1;
    }
    m_producer.reset(producer);

    if (text(*m_producer, "mlt_service") == QLatin1String("avformat")) {
        // Skips MLT's check of the file on every seek, and keeps the
        // sound of a paused clip under the player's control.
        m_producer->set("mlt_service", "avformat-novalidate");
        m_producer->set("mute_on_pause", 0);
    }

    // MLT's XML loader marks what it loaded. A tractor counts as a project
    // only when it is one of ours.
    if (m_url.isEmpty() && text(*m_producer, "xml") == QLatin1String("was here")) {
        if (m_producer->get_int("_original_type") != mlt_service_tractor_type
            || m_producer->property_exists(kTimelineProperty))
            m_url = url;
    }
    setImageDurationFromDefault(m_producer.data());
    return 0;
}

QString Controller::refusalOf(const QString& path)
{
    return path.isEmpty() ? QString() : refusalOf(QFileInfo(path));
}

QString Controller::refusalOf(const QFileInfo& info)
{
    // stat() first: opening a named pipe to look at it would block as well.
    if (!info.exists())
        return QString();
    if (info.isFile())
        return ImageHeader::refusalOf(info.filePath());
    const QString name = QDir::toNativeSeparators(info.absoluteFilePath());
    if (info.isDir())
        return QObject::tr("%1 is a folder, not a file.").arg(name);
    return QObject::tr("%1 is not a regular file (a named pipe, socket or device).").arg(name);
}

void Controller::removeStaleScratchFiles()
{
    QDir temp = QDir::temp();
    static const QRegularExpression ours(
        QStringLiteral("^orvanta-save-(?:(\\d+)-)?[A-Za-z0-9]{6}\\.mlt$"));
    const QStringList names =
        temp.entryList({QStringLiteral("orvanta-save-*.mlt")}, QDir::Files | QDir::Hidden);
    const QDateTime dayAgo = QDateTime::currentDateTimeUtc().addDays(-1);
    for (const QString& name : names) {
        const QRegularExpressionMatch match = ours.match(name);
        if (!match.hasMatch())
            continue;
        bool stale = false;
        if (match.capturedRef(1).isEmpty()) {
            // Named before the process was part of the name: only age tells
            // whether a save may still be writing it.
            stale = QFileInfo(temp.filePath(name)).lastModified().toUTC() < dayAgo;
        } else {
            bool ok = false;
            const qint64 pid = match.captured(1).toLongLong(&ok);
            stale = ok && pid > 0 && pid != QCoreApplication::applicationPid()
                    && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
        }
        if (stale && temp.remove(name))
            LOG_INFO() << "removed the stale scratch file" << temp.filePath(name);
    }
}

bool Controller::openXML(const QString& path)
{
    LOG_DEBUG() << path;
    close();
    // MLT opens the path as the bytes the file system names it by.
    const QByteArray resource = QFile::encodeName(path);
    QScopedPointer<Mlt::Producer> producer(new Mlt::Producer(*m_profile, "xml", resource.constData()));
    if (!producer->is_valid())
        return true;

    const double fps = m_profile->fps();
    if (!m_profile->is_explicit()) {
        m_profile->from_producer(*producer);
        m_profile->set_width(roundedWidth(m_profile->width()));
    }
    if (!qFuzzyCompare(fps, m_profile->fps())) {
        producer.reset();
        producer.reset(new Mlt::Producer(*m_profile, "xml", resource.constData()));
        if (!producer->is_valid())
            return true;
    }
    producer->set(kVirtualProperty, 1);
    producer->set("resource", resource.constData());
    // When the display cannot take it (no consumer), nothing is open: say so.
    return setProducer(new Mlt::Producer(*producer), false) != 0;
}

void Controller::close()
{
    LOG_DEBUG() << "begin";
    if (m_profile->is_explicit()) {
        pause();
    } else if (m_consumer && !m_consumer->is_stopped()) {
        ConsumerStop::stop(m_consumer.data());
    }
    if (isSeekableClip())
        setSavedProducer(m_producer.data());
    m_producer.reset();
    LOG_DEBUG() << "end";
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

// Playback and transport

bool Controller::isMoving() const
{
    return m_producer && !qFuzzyIsNull(m_producer->get_speed());
}

void Controller::play(double speed)
{
    LOG_DEBUG() << "begin";
    m_seekFrameWatch.clear();
    if (m_consumer) {
        const int realtime = realTime();
        if (!TamselSettings::singleton().playerGPU() && m_consumer->get_int("real_time") != realtime) {
            // Back from scrubbing: render ahead and drop late frames again.
            // The consumer takes the settings at its next start; it is
            // stopped while the producer still stands still.
            ConsumerStop::stop(m_consumer.data());
            m_consumer->set("real_time", realtime);
            m_consumer->set("buffer", 25);
            m_consumer->set("prefill", 1);
        }
    }
    if (m_producer) {
        // A pull in progress steps on from the speed it read: the change
        // waits for it (see seek()).
        EngineCriticalSection::Hold hold;
        const bool wasStill = !isMoving();
        m_producer->set_speed(speed);
        // Still frames rendered ahead before the start would each be shown
        // as a pause, and a paused display waits for a refresh that the
        // first of them has taken already: playback would stand still.
        if (wasStill && !qFuzzyIsNull(speed) && m_consumer && m_consumer->is_valid()
            && !m_consumer->is_stopped())
            m_consumer->purge();
    }
    if (m_consumer) {
        m_consumer->start();
        refreshConsumer(TamselSettings::singleton().playerScrubAudio());
    }
    if (m_jackFilter)
        m_jackFilter->fire_event("jack-start");
    setVolume(m_volume, true);
    LOG_DEBUG() << "end";
}

void Controller::pause()
{
    LOG_DEBUG() << "begin";
    if (isMoving()) {
        m_seekFrameWatch.clear();
        const bool consumerValid = m_consumer && m_consumer->is_valid();
        if (!TamselSettings::singleton().playerGPU() && consumerValid) {
            // Show every frame asked for at once, without buffering ahead.
            m_consumer->set("real_time", -1);
            m_consumer->set("buffer", 0);
            m_consumer->set("prefill", 0);
        }
        // Stilled and placed between two pulls, as in seek().
        EngineCriticalSection::Hold hold;
        m_producer->set_speed(0);
        if (consumerValid) {
            m_producer->seek(m_consumer->position() + 1);
            m_consumer->purge();
        }
    }
    if (m_jackFilter)
        m_jackFilter->fire_event("jack-stop");
    setVolume(m_volume, true);
    LOG_DEBUG() << "end";
}

void Controller::stop()
{
    LOG_DEBUG() << "begin";
    m_seekFrameWatch.clear();
    ConsumerStop::stop(m_consumer.data());
    if (m_producer)
        m_producer->seek(0);
    if (m_jackFilter)
        m_jackFilter->fire_event("jack-stop");
    LOG_DEBUG() << "end";
}

void Controller::seek(int position)
{
    LOG_DEBUG() << "begin";
    setVolume(m_volume, false);
    if (m_producer) {
        const bool consumerValid = m_consumer && m_consumer->is_valid();
        if (!TamselSettings::singleton().playerGPU() && consumerValid && isMoving()) {
            m_consumer->set("real_time", -1);
            m_consumer->set("buffer", 0);
            m_consumer->set("prefill", 0);
        }
        bool start = false;
        {
            // A consumer's pull reads the producer's position and speed when
            // it begins and steps on from them when it ends: a seek made in
            // between was overwritten and the player jumped back. The seek
            // waits for the pull, and the purge drops whatever was rendered
            // before it.
            EngineCriticalSection::Hold hold;
            m_producer->set_speed(0);
            m_producer->seek(position);
            if (consumerValid) {
                // Watched before the request, so that a frame taken before
                // the seek and shown in reply to it is seen.
                m_seekFrameWatch.expect(*m_consumer, m_producer->position());
                start = m_consumer->is_stopped();
                if (!start) {
                    m_consumer->purge();
                    refreshConsumer(TamselSettings::singleton().playerScrubAudio());
                }
            }
        }
        // Starting waits for no render thread, but stays out of the
        // section all the same.
        if (start)
            m_consumer->start();
    }
    if (m_jackFilter) {
        // MLT 7 hands event arguments over by value.
        mlt_events_fire(m_jackFilter->get_properties(), "jack-seek",
                        mlt_event_data_from_int(position));
    }
    LOG_DEBUG() << "end";
}

void Controller::refreshConsumer(bool scrubAudio)
{
    LOG_DEBUG() << "begin";
    if (m_consumer) {
        m_consumer->set("scrub_audio", scrubAudio ? 1 : 0);
        m_consumer->set("refresh", 1);
    }
    LOG_DEBUG() << "end";
}

void Controller::onWindowResize()
{
    refreshConsumer(false);
}

int Controller::realTime() const
{
    // 1: one thread renders ahead and late frames are dropped; -1: one
    // thread, every frame shown however late. MLT can render with several
    // threads (below -1), but MLT 7.12 then frees frames on a purge (every
    // pause and seek) that its consumer thread is still reading, so the
    // program never asks for more than one.
    return TamselSettings::singleton().playerRealtime() ? 1 : -1;
}

void Controller::setVolume(double volume, bool muteOnPause)
{
    m_volume = volume;
    double gain = volume;
    if (muteOnPause && m_producer && !isMoving())
        gain = 0.0;
    if (m_consumer) {
        // "multi" passes numbered properties on to its consumers.
        if (text(*m_consumer, "mlt_service") == QLatin1String("multi"))
            m_consumer->set("0.volume", gain);
        else
            m_consumer->set("volume", gain);
    }
}

double Controller::volume() const
{
    return m_volume;
}

int Controller::consumerChanged()
{
    LOG_DEBUG() << "begin";
    int error = 0;
    if (m_consumer) {
        const bool jackEnabled = !m_jackFilter.isNull();
        m_seekFrameWatch.clear();
        ConsumerStop::stop(m_consumer.data());
        m_consumer.reset();
        releaseJackFilter();
        error = reconfigure(false);
        if (m_consumer) {
            enableJack(jackEnabled);
            setVolume(m_volume, true);
            m_consumer->start();
        }
    }
    LOG_DEBUG() << "end";
    return error;
}

void Controller::changeConsumerProperty(const char* name, const char* value)
{
    if (!m_consumer || !value)
        return;
    const char* current = m_consumer->get(name);
    if (current && qstrcmp(current, value) == 0)
        return;
    const bool running = !m_consumer->is_stopped();
    if (running)
        ConsumerStop::stop(m_consumer.data());
    m_consumer->set(name, value);
    if (running)
        m_consumer->start();
}

bool Controller::enableJack(bool enable)
{
    if (!m_consumer)
        return true;
    if (enable && !m_jackFilter) {
        m_jackFilter.reset(new Mlt::Filter(*m_profile, "jackrack"));
        if (!m_jackFilter->is_valid()) {
            m_jackFilter.reset();
            return false;
        }
        m_consumer->attach(*m_jackFilter);
        m_consumer->set("audio_off", 1);
        if (isSeekable()) {
            // MLT 7 drops a registration together with its last wrapper, so
            // the wrappers live as long as the filter.
            m_jackStarted.reset(m_jackFilter->listen("jack-started", this, on_jack_started));
            m_jackStopped.reset(m_jackFilter->listen("jack-stopped", this, on_jack_stopped));
        }
    } else if (!enable && m_jackFilter) {
        m_consumer->detach(*m_jackFilter);
        releaseJackFilter();
        m_consumer->set("audio_off", 0);
        ConsumerStop::stop(m_consumer.data());
        m_consumer->start();
    }
    return true;
}

void Controller::on_jack_started(mlt_properties, void* object, mlt_event_data data)
{
    if (object)
        static_cast<Controller*>(object)->onJackStarted(mlt_event_data_to_int(data));
}

void Controller::onJackStarted(int position)
{
    if (m_producer) {
        m_producer->set_speed(1.0);
        m_producer->seek(position);
        refreshConsumer(false);
    }
}

void Controller::on_jack_stopped(mlt_properties, void* object, mlt_event_data data)
{
    if (object)
        static_cast<Controller*>(object)->onJackStopped(mlt_event_data_to_int(data));
}

void Controller::onJackStopped(int position)
{
    if (m_producer) {
        if (isMoving()) {
            // Waits for the consumer to settle on a paused frame. Only
            // consumers that announce it can be listened to (SDL 1's), and
            // one that stops or fails meanwhile never sends it: a second
            // at most.
            const bool listening = m_consumer && m_consumer->is_valid()
                && m_pauseWaiter.listen(*m_consumer, "consumer-sdl-paused");
            m_producer->set_speed(0);
            if (listening && m_consumer->is_valid() && !m_consumer->is_stopped())
                m_pauseWaiter.wait(1000);
            else
                m_pauseWaiter.stop();
        }
        m_producer->seek(position);
    }
    if (m_consumer && m_consumer->get_int("real_time") >= -1)
        m_consumer->purge();
    refreshConsumer(false);
}

void Controller::rewind()
{
    if (!m_producer || !m_producer->is_valid())
        return;
    // From the very end there is nothing to play backwards from.
    if (m_producer->position() >= m_producer->get_length() - 1)
        m_producer->seek(m_producer->get_length() - 2);
    if (m_producer->get_speed() >= 0)
        play(-1.0);
    else
        m_producer->set_speed(m_producer->get_speed() * 2);
}

void Controller::fastForward()
{
    if (!m_producer || !m_producer->is_valid())
        return;
    if (m_producer->get_speed() <= 0)
        play(1.0);
    else
        m_producer->set_speed(m_producer->get_speed() * 2);
}

void Controller::previous(int currentPosition)
{
    if (!m_producer || isMultitrack())
        return;
    if (m_producer->get_out() < currentPosition)
        seek(m_producer->get_out());
    else if (m_producer->get_in() < currentPosition)
        seek(m_producer->get_in());
    else
        seek(0);
}

void Controller::next(int currentPosition)
{
    if (!m_producer || isMultitrack())
        return;
    if (currentPosition < m_producer->get_in())
        seek(m_producer->get_in());
    else if (currentPosition < m_producer->get_out())
        seek(m_producer->get_out());
    else
        seek(m_producer->get_length() - 1);
}

void Controller::setIn(int in)
{
    if (!m_producer || !m_producer->is_valid())
        return;
    m_producer->set("in", in);
    // Web overlays span the clip: they move with its start.
    for (int i = 0; i < m_producer->filter_count(); ++i) {
        QScopedPointer<Mlt::Filter> filter(m_producer->filter(i));
        if (filter && filter->is_valid() && filter->get_length() > 0
            && text(*filter, "mlt_service").contains(QLatin1String("webvfx"))) {
            const int length = filter->get_length();
            filter->set_in_and_out(in, in + length - 1);
        }
    }
}

void Controller::setOut(int out)
{
    if (!m_producer || !m_producer->is_valid())
        return;
    m_producer->set("out", out);
    for (int i = 0; i < m_producer->filter_count(); ++i) {
        QScopedPointer<Mlt::Filter> filter(m_producer->filter(i));
        if (filter && filter->is_valid() && filter->get_length() > 0
            && text(*filter, "mlt_service").contains(QLatin1String("webvfx"))) {
            const int length = filter->get_length();
            filter->set_in_and_out(out + 1 - length, out);
        }
    }
}

void Controller::restart()
{
    if (!m_consumer)
        return;
    if (m_producer && m_producer->is_valid() && isMoving())
        m_consumer->set("real_time", realTime());
    const QString position =
        QString::fromLatin1(m_consumer->frames_to_time(m_consumer->position(), mlt_time_smpte_df));
    const double speed = m_producer ? m_producer->get_speed() : 0.0;
    const QString xml = XML();
    stop();
    const QByteArray document = xml.toUtf8();
    if (setProducer(new Mlt::Producer(*m_profile, "xml-string", document.constData()), false) == 0) {
        if (m_producer && m_producer->is_valid()) {
            // The new producer starts at MLT's default speed, 1, and the
            // consumer already pulls from it: it is stilled and placed with
            // no pull in between, else a pull right after the seek moves it
            // one frame on before play() below sets the speed.
            EngineCriticalSection::enter();
            m_producer->set_speed(0);
            m_producer->seek(position.toLatin1().constData());
            EngineCriticalSection::leave();
        }
        play(speed);
    }
}

// MLT XML

QByteArray Controller::serialise(Mlt::Service& service, const QByteArray& target,
                                 const QString& root, const QString& title)
{
    Mlt::Consumer consumer(*m_profile, "xml", target.constData());
    if (!consumer.is_valid())
        return QByteArray();
    // The xml consumer sets properties of what it writes ("mlt_type"),
    // freeing the values a render thread may be reading: the editing thread
    // writes with rendering held off, as it edits.
    const bool editingThread =
        QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread();
    if (editingThread)
        EngineCriticalSection::enter();
    struct Leave
    {
        bool held;
        ~Leave()
        {
            if (held)
                EngineCriticalSection::leave();
        }
    } leave{editingThread};
    // In and out points must be written as they are, whatever the caller
    // asks the service to ignore while playing.
    const int ignorePoints = service.get_int("ignore_points");
    if (ignorePoints)
        service.set("ignore_points", 0);
    consumer.set("time_format", "clock");
    consumer.set("no_meta", 1);
    consumer.set("store", "orvanta");
    consumer.set("root", root.toUtf8().constData());
    if (!title.isEmpty())
        consumer.set("title", title.toUtf8().constData());
    consumer.connect(service);
    // The xml consumer writes the whole document while starting.
    consumer.start();
    if (ignorePoints)
        service.set("ignore_points", ignorePoints);
    // With the target "string" the document is left in this property.
    return QByteArray(consumer.get("string"));
}

bool Controller::writeDocument(const QString& filename, const QByteArray& data)
{
    // The new text goes to a temporary file beside the target, which
    // replaces the target in one rename only once everything is on disk.
    QSaveFile file(filename);
    if (!file.open(QIODevice::WriteOnly)) {
        LOG_WARNING() << "cannot write" << filename << file.errorString();
        return false;
    }
    if (file.write(data) != data.size()) {
        // The temporary file goes with the object; the target is untouched.
        LOG_WARNING() << "cannot write" << filename << file.errorString();
        return false;
    }
    if (!file.commit()) {
        LOG_WARNING() << "cannot write" << filename << file.errorString();
        return false;
    }
    return true;
}

QByteArray Controller::fileDocument(Mlt::Service* service, const QString& filename,
                                    bool withRelativePaths)
{
    Mlt::Service s(service ? service->get_service()
                           : (m_producer ? m_producer->get_service() : nullptr));
    if (!s.is_valid())
        return QByteArray();
    // MLT writes files laid out for reading; its in-memory form is one long
    // line. So the document is written to a scratch file first and only
    // moved to the target once it is known to be complete.
    // The process is in the name so that a later start can tell the
    // scratch file of a save killed midway from one still being written.
    QTemporaryFile scratch(QDir::temp().filePath(
        QStringLiteral("orvanta-save-%1-XXXXXX.mlt").arg(QCoreApplication::applicationPid())));
    if (!scratch.open()) {
        LOG_WARNING() << "no scratch file for" << filename << scratch.errorString();
        return QByteArray();
    }
    scratch.close();
    // Resources below the target's folder are written relative to it; the
    // scratch file's own folder plays no part.
    const QString root =
        withRelativePaths ? QFileInfo(filename).absolutePath() : QString::fromLatin1(kAbsoluteRoot);
    serialise(s, QFile::encodeName(scratch.fileName()), root,
              QString::fromLatin1(kDocumentTitle) + QString::number(kDocumentVersion));
    QByteArray xml;
    if (scratch.open())
        xml = scratch.readAll();
    if (!isCompleteDocument(xml)) {
        LOG_WARNING() << "the document for" << filename << "could not be made";
        return QByteArray();
    }
    return xml;
}

bool Controller::saveXML(const QString& filename, Mlt::Service* service, bool withRelativePaths)
{
    LOG_DEBUG() << "begin";
    const QByteArray xml = fileDocument(service, filename, withRelativePaths);
    const bool saved = !xml.isEmpty() && writeDocument(filename, xml);
    LOG_DEBUG() << "end";
    return saved;
}

QString Controller::XML(Mlt::Service* service)
{
    LOG_DEBUG() << "begin";
    QString result;
    Mlt::Service s(service ? service->get_service()
                           : (m_producer ? m_producer->get_service() : nullptr));
    if (s.is_valid())
        result = QString::fromUtf8(
            serialise(s, QByteArrayLiteral("string"), QString::fromLatin1(kAbsoluteRoot), QString()));
    LOG_DEBUG() << "end";
    return result;
}

QString Controller::getXMLWithoutProfile(const QString& xml)
{
    // MLT 7 may write a chain before the first plain producer; the body
    // starts at whichever service comes first.
    int start = xml.indexOf(QLatin1String("<producer "));
    const int chain = xml.indexOf(QLatin1String("<chain "));
    if (chain >= 0 && (start < 0 || chain < start))
        start = chain;
    const int end = xml.lastIndexOf(QLatin1String("</mlt>"));
    if (start < 0 || end < 0 || start > end)
        return QString();
    return xml.mid(start, end - start);
}

bool Controller::saveXMLWithoutProfile(const QString& filename, Mlt::Service* service,
                                       bool withRelativePaths)
{
    const QByteArray xml = fileDocument(service, filename, withRelativePaths);
    if (xml.isEmpty())
        return false;
    const QString body = getXMLWithoutProfile(QString::fromUtf8(xml));
    if (body.isNull()) {
        // Better the whole document than an empty file.
        LOG_WARNING() << "no body to cut from the document for" << filename;
        writeDocument(filename, xml);
        return false;
    }
    return writeDocument(filename, body.toUtf8());
}

QString Controller::MltXMLMimeType()
{
    return XmlMimeType;
}

// Clip identity

QUuid Controller::uuid(Mlt::Properties& properties) const
{
    return QUuid(QByteArray(properties.get(kUuidProperty)));
}

void Controller::setUuid(Mlt::Properties& properties, QUuid uid) const
{
    properties.set(kUuidProperty, uid.toByteArray().constData());
}

QUuid Controller::ensureHasUuid(Mlt::Properties& properties) const
{
    if (properties.property_exists(kUuidProperty))
        return uuid(properties);
    const QUuid newUid = QUuid::createUuid();
    setUuid(properties, newUid);
    return newUid;
}

QString Controller::hashPath(Mlt::Properties& properties)
{
    const QString service = text(properties, "mlt_service");
    if (service == QLatin1String("timewarp"))
        return text(properties, "warp_resource");
    if (service == QLatin1String("vidstab"))
        return text(properties, "filename");
    return text(properties, "resource");
}

QString Controller::getHash(Mlt::Properties& properties) const
{
    const QString stored = QString::fromLatin1(properties.get(kHashProperty));
    if (!stored.isEmpty())
        return stored;
    // Reading the file here would hold up the GUI thread for every clip of
    // a project opened; the cache reads it elsewhere, once.
    const QString hash = FileHashCache::singleton().announcedOrRequest(hashPath(properties));
    if (hash.isEmpty())
        return QString();
    properties.set(kHashProperty, hash.toLatin1().constData());
    return hash;
}

void Controller::copyFilters(Mlt::Producer& from, Mlt::Producer& to)
{
    LOG_DEBUG() << "begin";
    for (int i = 0; i < from.filter_count(); ++i) {
        QScopedPointer<Mlt::Filter> filter(from.filter(i));
        // Filters MLT's loader added to normalise the media are the
        // target's own business.
        if (filter && filter->is_valid() && !filter->get_int("_loader"))
            to.attach(*filter);
    }
    LOG_DEBUG() << "end";
}

// Frame images

QImage Controller::image(Mlt::Frame* frame, int width, int height)
{
    LOG_DEBUG() << "begin";
    QImage result(width, height, QImage::Format_ARGB32);
    if (!frame || !frame->is_valid()) {
        result.fill(QColor(Qt::red).rgb());
        LOG_DEBUG() << "end";
        return result;
    }
    if (width > 0 && height > 0) {
        // Hints to the normalising filters, under MLT 7's names.
        frame->set("consumer.rescale", "bilinear");
        frame->set("consumer.deinterlacer", "onefield");
        frame->set("consumer.top_field_first", -1);
    }
    mlt_image_format format = mlt_image_rgba;
    const uint8_t* data = frame->get_image(format, width, height);
    if (data && width > 0 && height > 0 && format == mlt_image_rgba) {
        QImage temp(width, height, QImage::Format_ARGB32);
        // MLT's rows are packed; QImage rows are 32-bit aligned, which for
        // four bytes a pixel is the same.
        std::memcpy(temp.bits(), data, size_t(width) * size_t(height) * 4);
        // R, G, B, A bytes read as ARGB32 words have red and blue swapped.
        result = temp.rgbSwapped();
    } else {
        // No picture: a null image, never the uninitialised pixels of the
        // buffer above (a thumbnail cache would keep them for good).
        result = QImage();
    }
    LOG_DEBUG() << "end";
    return result;
}

QImage Controller::image(Mlt::Producer& producer, int frameNumber, int width, int height)
{
    LOG_DEBUG() << "begin";
    QImage result;
    if (frameNumber > producer.get_length() - 3) {
        // The decoder needs a run-up to deliver the last frames.
        producer.seek(frameNumber - 2);
        for (int i = 0; i < 3; ++i) {
            QScopedPointer<Mlt::Frame> frame(producer.get_frame());
            result = image(frame.data(), width, height);
        }
    } else {
        producer.seek(frameNumber);
        QScopedPointer<Mlt::Frame> frame(producer.get_frame());
        result = image(frame.data(), width, height);
    }
    LOG_DEBUG() << "end";
    return result;
}

} // namespace Mlt
