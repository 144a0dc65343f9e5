#ifndef EVENTWAITER_H
#define EVENTWAITER_H

#include "drovane_global.h"

#include <framework/mlt.h>
#include <MltProperties.h>

#include <QMutex>
#include <QWaitCondition>

namespace Mlt {

// Waits for one MLT event with a time limit. MLT's own wait has none, and
// an event that the service never sends (a consumer of another kind than
// expected) would block the waiting thread for ever.
//
// Listening starts before the action that provokes the event, so an event
// that arrives between the action and wait() is not missed. The object must
// outlive the service it listens to or be stopped first; a late event then
// finds it still alive.
class DROVANE_EXPORT EventWaiter
{
public:
    EventWaiter() = default;
    ~EventWaiter();

    // Starts listening for the event on owner, forgetting any earlier
    // arrival. False when the owner cannot send events.
    bool listen(Properties& owner, const char* event);
    // Waits until the event has arrived since listen(), at most timeoutMs
    // milliseconds, then stops listening. True when it arrived.
    bool wait(int timeoutMs);
    // Stops listening without waiting.
    void stop();

private:
    static void onEvent(mlt_properties owner, void* waiter, mlt_event_data data);

    QMutex m_mutex;
    QWaitCondition m_arrived;
    bool m_fired = false;
    mlt_properties m_owner = nullptr;

    Q_DISABLE_COPY(EventWaiter)
};

} // namespace Mlt

#endif // EVENTWAITER_H
