/*
 * Runs playback without showing a picture. A producer passes through the Controller base first,
 * and only when that succeeds does reconfigure make or keep the shared consumer and apply the
 * player settings, which it reads from this object's own dynamic properties. The playback calls
 * hand the work to the base and then emit the signal for the resulting state.
 */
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

// Returns 0 when the consumer is configured and 2 when it could not be made, in which case no
// started signal goes out.
int HeadlessDisplay::reconfigure(bool isMulti)
{
    QString serviceName = property("mlt_service").toString();
    if (!m_consumer || !m_consumer->is_valid()) {
        if (serviceName.isEmpty())
            serviceName = audioOutputService();
        // A "multi" consumer is only the outer shell: configureConsumer then writes serviceName to
        // its property "0" and prefixes the inner settings with "0.".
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

    configureConsumer(isMulti, serviceName, *this);
    emit started();
    return 0;
}

QObject* HeadlessDisplay::videoWidget()
{
    return this;
}

// An error from the base is returned as it is and leaves the consumer untouched.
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
    // Speed 0 counts as a pause, so listeners get paused and not playing.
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
