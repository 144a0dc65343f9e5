#include "thumbnailprovider.h"

#include <database.h>
#include <logger.h>
#include <mltcontroller.h>

#include <QCryptographicHash>
#include <QFileInfo>
#include <QScopedPointer>

#include <algorithm>
#include <climits>
#include <memory>

namespace {

const char* const kProfileName = "atsc_720p_60";
const int kDefaultWidth = 160;
const int kDefaultHeight = 90;

// The engine is up before the provider makes its profile: MLT finds the
// profile presets only once its factory has started.
const char* engineProfileName()
{
    Mlt::Controller::singleton();
    return kProfileName;
}

// Services whose producers open a file or a URL and nothing else. A speed
// clip may name one of them in front of its media path.
bool isMediaService(const QString& service)
{
    return service == QLatin1String("avformat") || service == QLatin1String("avformat-novalidate")
        || service == QLatin1String("qimage") || service == QLatin1String("pixbuf")
        || service == QLatin1String("gifdec");
}

// The generated sources: colour clips (text clips are transparent colour
// clips too) and the generators the Open Other dialog makes.
bool isGeneratorService(const QString& service)
{
    static const char* const generators[] = {
        "color", "colour", "noise", "tone",
        "frei0r.ising0r", "frei0r.lissajous0r", "frei0r.plasma", "frei0r.test_pat_B",
    };
    for (const char* name : generators) {
        if (service == QLatin1String(name))
            return true;
    }
    return false;
}

bool isProducerService(const QString& name)
{
    Mlt::Repository* repository = Mlt::Controller::singleton()->repository();
    if (!repository)
        return false;
    QScopedPointer<Mlt::Properties> producers(repository->producers());
    const QByteArray wanted = name.toUtf8();
    for (int i = 0; producers && i < producers->count(); ++i) {
        if (qstrcmp(producers->get_name(i), wanted.constData()) == 0)
            return true;
    }
    return false;
}

// MLT's timewarp producer reads its resource as "<speed>:<media>" and opens
// the media through MLT's loader. The loader makes whatever producer a
// "<name>:" prefix names (one letter before a colon is a drive, not a
// name), reads a text starting with "<" as an inline XML document, and
// hands melt argument lists (".melt", ".inigo") to a service that builds
// whatever they name. The system's speed clips always carry a media path
// there, so only a path, or a path behind one of the media services, may
// reach the loader.
bool isPlainWarpResource(const QString& resource)
{
    const int speedEnd = resource.indexOf(QLatin1Char(':'));
    if (speedEnd <= 0)
        return false;
    bool isNumber = false;
    resource.left(speedEnd).toDouble(&isNumber);
    if (!isNumber)
        return false;

    QString media = resource.mid(speedEnd + 1);
    if (media.isEmpty() || media.startsWith(QLatin1Char('<')))
        return false;
    const int colon = media.indexOf(QLatin1Char(':'));
    if (colon > 1) {
        const QString prefix = media.left(colon);
        if (isProducerService(prefix)) {
            if (!isMediaService(prefix))
                return false;
            media = media.mid(colon + 1);
        }
    }
    const QString suffix = QFileInfo(media).suffix().toLower();
    return suffix != QLatin1String("melt") && suffix != QLatin1String("inigo");
}

} // namespace

ThumbnailProvider::ThumbnailProvider()
    : QQuickImageProvider(QQmlImageProviderBase::Image,
                          QQmlImageProviderBase::ForceAsynchronousImageLoading)
    , m_profile(engineProfileName())
{
}

// The service and resource come from the image URL, which the timeline
// view builds from the project file, and a project file can name any MLT
// service. A picture request makes only what a timeline clip can be:
// - media files: "avformat", "avformat-novalidate" (media opened without
//   probing), still images "qimage" and "pixbuf", and "gifdec" (the GIF
//   module of this system);
// - colour and text clips ("color", "colour") and the generators the Open
//   Other dialog makes ("noise", "tone" and four frei0r generators);
// - speed clips ("timewarp"), as long as the media they wrap is named by a
//   plain path;
// - MLT XML clips (virtual clips, templates): every "xml" service is opened
//   as the file loader "xml-nogl", except "xml-string", whose resource is a
//   whole document and not a file.
// Everything else is refused before anything is opened: consumers wrapped
// as producers, the melt argument parser, MLT's loader ("abnormal",
// "loader"), devices, and any service nothing in the system makes.
bool ThumbnailProvider::isAllowedService(const QString& service, const QString& resource)
{
    if (isMediaService(service) || isGeneratorService(service))
        return true;
    if (service == QLatin1String("timewarp"))
        return isPlainWarpResource(resource);
    if (service.startsWith(QLatin1String("xml")))
        return service != QLatin1String("xml-string");
    return false;
}

QImage ThumbnailProvider::requestImage(const QString& id, QSize* size, const QSize& requestedSize)
{
    QImage result;
    const int frameMark = id.lastIndexOf(QLatin1Char('#'));
    if (frameMark < 0)
        return result;

    // Not a number: frame 0.
    const int frameNumber = id.mid(frameMark + 1).toInt();
    const QString hash = id.section(QLatin1Char('/'), 0, 0);
    const QString service = id.section(QLatin1Char('/'), 1, 1);
    QString resource = id.section(QLatin1Char('/'), 2);
    // The resource may hold "#" itself; only its last one starts the frame.
    const int resourceMark = resource.lastIndexOf(QLatin1Char('#'));
    if (resourceMark >= 0)
        resource.truncate(resourceMark);

    if (isAllowedService(service, resource)) {
        // The frame in the project's rate becomes the frame showing the same
        // moment in the provider's rate.
        const double projectFps = Mlt::Controller::singleton()->profile().fps();
        double converted = frameNumber;
        if (projectFps > 0.0)
            converted = frameNumber / projectFps * m_profile.fps();
        // A frame number far beyond any media must not overflow the int.
        converted = std::clamp(converted, double(INT_MIN + 1), double(INT_MAX - 1));
        const int frame = qRound(converted);

        Mlt::Properties properties;
        // Time texts computed on these properties use the provider's rate.
        properties.set("_profile", m_profile.get_profile(), 0);
        const QString key = cacheKey(properties, service, resource, hash, frame);
        result = Database::singleton()->getThumbnail(key);
        if (result.isNull() && !hash.isEmpty()) {
            // The timeline asks for a clip's pictures before the hash of its
            // file has been read, and again once it has: the picture made
            // for the first request serves the second, and is kept under
            // the hash for later runs (its bytes as they are: a frame kept
            // in a lossy form would lose more each time it was made again),
            // instead of the media being opened again for the same frame.
            const QByteArray bytes = Database::singleton()->getThumbnailBytes(
                cacheKey(properties, service, resource, QString(), frame));
            result = Database::decodeImage(bytes);
            if (!result.isNull())
                Database::singleton()->putThumbnailBytes(key, bytes);
        }

        if (result.isNull()) {
            QString openService = service;
            if (service == QLatin1String("avformat-novalidate"))
                openService = QStringLiteral("avformat");
            else if (service.startsWith(QLatin1String("xml")))
                openService = QStringLiteral("xml-nogl");
            std::unique_ptr<Mlt::Producer> producer(
                openProducer(openService.toUtf8().constData(), resource.toUtf8().constData()));
            if (producer && producer->is_valid()) {
                result = makeThumbnail(*producer, frame, requestedSize);
                // A failed rendering is not remembered: it would be served
                // for good, also in later runs, instead of being tried again.
                // The picture served is the one the cache gives back (a
                // frame is kept in a lossy form), so that the clip shows the
                // same picture now and in later runs.
                if (!result.isNull()) {
                    const QByteArray bytes = Database::encodeImage(result);
                    Database::singleton()->putThumbnailBytes(key, bytes);
                    result = Database::decodeImage(bytes);
                }
            }
        }
    } else {
        LOG_DEBUG() << "no thumbnail for service" << service;
    }

    if (size)
        *size = result.size();
    return result;
}

QString ThumbnailProvider::cacheKey(Mlt::Properties& properties, const QString& service,
                                    const QString& resource, const QString& hash, int frameNumber)
{
    // MLT's clock text has milliseconds; the key keeps hundredths.
    QString time = QString::fromLatin1(properties.frames_to_time(frameNumber, mlt_time_clock));
    time.chop(1);
    // Filled in one pass: a "%1" inside a file name must stay text and not
    // take the time in its place.
    if (!hash.isEmpty())
        return QStringLiteral("%1 %2").arg(hash, time);
    const QString text = QStringLiteral("%1 %2 %3").arg(service, resource, time);
    return QString::fromLatin1(
        QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha1).toHex());
}

Mlt::Producer* ThumbnailProvider::openProducer(const char* service, const char* resource)
{
    return new Mlt::Producer(m_profile, service, resource);
}

QImage ThumbnailProvider::makeThumbnail(Mlt::Producer& producer, int frameNumber,
                                        const QSize& requestedSize)
{
    for (const char* name : {"swscale", "resize", "avcolor_space"}) {
        Mlt::Filter filter(m_profile, name);
        if (filter.is_valid())
            producer.attach(filter);
    }
    // One picture: a decoder's threads would only be started, fill their
    // frame buffers and be stopped again (tens of megabytes for a 1080p
    // file, and time, at every clip appended).
    producer.set("threads", 1);
    int width = kDefaultWidth;
    int height = kDefaultHeight;
    if (requestedSize.width() >= 1 && requestedSize.height() >= 1) {
        width = requestedSize.width();
        height = requestedSize.height();
    }
    const QImage image = Mlt::Controller::singleton()->image(producer, frameNumber, width, height);
    // The engine hands every picture over with an alpha channel. A frame of
    // video has no transparent pixel; without the channel the cache keeps it
    // in its quick lossy form, with it every pixel exactly.
    if (image.format() != QImage::Format_ARGB32)
        return image;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(line[x]) != 0xff)
                return image;
        }
    }
    return image.convertToFormat(QImage::Format_RGB32);
}
