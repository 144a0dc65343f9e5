#include "enginecriticalsection.h"
#include "headlessdisplay.h"

#include "qmlprofile.h"

#include <lanvoe.h>
#include <logger.h>
#include <tamselsettings.h>

#include <QQmlContext>
#include <QVariant>

namespace Mlt {

HeadlessDisplay::HeadlessDisplay(QObject* parent)
    : QObject(parent)
{
    LOG_DEBUG() << "begin";
    LOG_DEBUG() << "end";
}

HeadlessDisplay::~HeadlessDisplay()
{
    LOG_DEBUG() << "begin";
    Controller::stop();
    LOG_DEBUG() << "end";
}

int HeadlessDisplay::reconfigure(bool isMulti)
{
    QString serviceName = property("mlt_service").toString();
    if (!m_consumer || !m_consumer->is_valid()) {
        if (serviceName.isEmpty())
            serviceName = audioOutputService();
        const QByteArray service = isMulti ? QByteArray("multi") : serviceName.toLatin1();
        m_consumer.reset(new Mlt::FilteredConsumer(*m_profile, service.constData()));
    } else if (serviceName.isEmpty()) {
        // The consumer is kept; its settings follow its own kind.
        serviceName = QString::fromLatin1(isMulti ? m_consumer->get("0") : m_consumer->get("mlt_service"));
    }

    if (m_consumer->is_valid()) {
        // Edits wait for this consumer's rendering from its very first
        // frame, so the first edit needs no restart of a running consumer.
        Mlt::EngineCriticalSection::protect(m_consumer.data());
    }
    if (!m_consumer->is_valid()) {
        closeConsumer();
        close();
        return 2;
    }

    if (m_producer)
        Mlt::EngineCriticalSection::connect(m_consumer.data(), *m_producer);
    setConsumerProperty("real_time", realTime());
    setConsumerProperty("mlt_image_format", "yuv422");
    setConsumerProperty("color_trc", TamselSettings::singleton().playerGamma().toLatin1().constData());

    // With "multi", numbered properties reach the consumers inside it.
    const QByteArray prefix = isMulti ? QByteArray("0.") : QByteArray();
    if (isMulti) {
        setConsumerProperty("terminate_on_pause", 0);
        setConsumerProperty("0", serviceName.toLatin1().constData());
    }
    auto setting = [&prefix](const char* name) { return QByteArray(prefix + name); };

    if (serviceName.startsWith(QLatin1String("sdl")))
        setConsumerProperty(setting("audio_buffer").constData(), 512);
    if (!m_profile->progressive())
        setConsumerProperty(setting("progressive").constData(), property("progressive").toBool() ? 1 : 0);
    const QByteArray rescale = property("rescale").toString().toLatin1();
    const QByteArray deinterlacer = property("deinterlace_method").toString().toLatin1();
    setConsumerProperty(setting("rescale").constData(), rescale.constData());
    setConsumerProperty(setting("deinterlace_method").constData(), deinterlacer.constData());
    // MLT 7's consumers read the deinterlacer under this name.
    setConsumerProperty(setting("deinterlacer").constData(), deinterlacer.constData());
    setConsumerProperty(setting("buffer").constData(), 25);
    setConsumerProperty(setting("prefill").constData(), 1);
    const QVariant keyer = property("keyer");
    if (keyer.isValid())
        setConsumerProperty(setting("keyer").constData(), keyer.toInt());

    emit started();
    return 0;
}

QObject* HeadlessDisplay::videoWidget()
{
    return this;
}

int HeadlessDisplay::setProducer(Mlt::Producer* producer, bool isMulti)
{
    int error = Controller::setProducer(producer, isMulti);
    if (!error)
        error = reconfigure(isMulti);
    return error;
}

int HeadlessDisplay::displayWidth() const
{
    return m_profile->width();
}

int HeadlessDisplay::displayHeight() const
{
    return m_profile->height();
}

void HeadlessDisplay::play(double speed)
{
    Controller::play(speed);
    if (qFuzzyIsNull(speed))
        emit paused();
    else
        emit playing();
}

void HeadlessDisplay::pause()
{
    Controller::pause();
    emit paused();
}

void HeadlessDisplay::seek(int position)
{
    Controller::seek(position);
    emit paused();
}

void HeadlessDisplay::setCommonProperties(QQmlContext* context)
{
    if (!context)
        return;
    Lanvoe::setCommonProperties(context);
    context->setContextProperty("profile", &QmlProfile::singleton());
}

} // namespace Mlt
