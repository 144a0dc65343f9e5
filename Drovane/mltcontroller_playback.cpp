#include "mltcontroller.h"
#include "mltcontroller_p.h"

#include "consumerstop.h"
#include "enginecriticalsection.h"

#include <logger.h>
#include <tamselsettings.h>

namespace Mlt {

using namespace ControllerPrivate;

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

} // namespace Mlt
