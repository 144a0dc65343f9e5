#include "mltcontroller.h"
#include "mltcontroller_p.h"

#include <filehashcache.h>
#include <logger.h>

#include <QColor>

#include <cstring>

namespace Mlt {

using namespace ControllerPrivate;

namespace {

const char* const kUuidProperty = "_orvanta:uuid";
const char* const kHashProperty = "orvanta:hash";

} // namespace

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
