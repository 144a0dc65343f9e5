/*
 * The MLT callback sets a flag under the mutex and wakes the waiter, while a non-null m_owner
 * marks a registration and a reference that stop() must give back, so repeated stops are harmless.
 */
#include "eventwaiter.h"

#include <QDeadlineTimer>
#include <QMutexLocker>

namespace Mlt {

EventWaiter::~EventWaiter()
{
    stop();
}

bool EventWaiter::listen(Properties& owner, const char* event)
{
    // The old registration goes first, so its event cannot set the flag again once it is cleared.
    stop();
    {
        QMutexLocker locker(&m_mutex);
        m_fired = false;
    }
    mlt_properties properties = owner.get_properties();
    if (!properties || !event)
        return false;
    mlt_event registration = mlt_events_listen(properties, this, event, onEvent);
    if (!registration)
        return false;
    // Held so that stop() can disconnect even after the caller let go of
    // its wrapper.
    mlt_properties_inc_ref(properties);
    m_owner = properties;
    return true;
}

bool EventWaiter::wait(int timeoutMs)
{
    bool fired = false;
    {
        QMutexLocker locker(&m_mutex);
        QDeadlineTimer deadline(timeoutMs);
        // The flag decides, not the wake-up: an earlier event skips the wait, and a timeout of 0
        // only reports it.
        while (!m_fired && !deadline.hasExpired())
            m_arrived.wait(&m_mutex, deadline);
        fired = m_fired;
    }
    stop();
    return fired;
}

void EventWaiter::stop()
{
    if (!m_owner)
        return;
    // Disconnecting comes first because the close may drop the owner's last reference.
    mlt_events_disconnect(m_owner, this);
    mlt_properties_close(m_owner);
    m_owner = nullptr;
}

void EventWaiter::onEvent(mlt_properties, void* waiter, mlt_event_data)
{
    auto* self = static_cast<EventWaiter*>(waiter);
    QMutexLocker locker(&self->m_mutex);
    self->m_fired = true;
    self->m_arrived.wakeAll();
}

} // namespace Mlt
