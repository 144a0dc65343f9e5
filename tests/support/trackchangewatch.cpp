/*
 * Listens for "producer-changed" on the tracks of one tractor and counts the events that arrive
 * while the engine plays it and the firing thread does not hold the critical section. watch()
 * takes a reference to each track it listens to, and clear() gives them back, also from the
 * destructor, so no event reaches a destroyed object.
 */
#include "trackchangewatch.h"

#include <enginecriticalsection.h>
#include <mltcontroller.h>

#include <Mlt.h>
#include <framework/mlt.h>

#include <QScopedPointer>
#include <QtGlobal>

#include <execinfo.h>

TrackChangeWatch::~TrackChangeWatch()
{
    clear();
}

void TrackChangeWatch::watch(Mlt::Tractor* tractor)
{
    if (tractor && tractor->get_tractor() == m_tractor && tractor->count() == m_tracks)
        return;
    clear();
    if (!tractor || !tractor->is_valid())
        return;
    m_tractor = tractor->get_tractor();
    m_tracks = tractor->count();
    for (int i = 0; i < m_tracks; ++i) {
        QScopedPointer<Mlt::Producer> track(tractor->track(i));
        if (!track || !track->is_valid())
            continue;
        mlt_properties properties = track->get_properties();
        // The wrapper is deleted at the end of this pass; the extra reference keeps the properties
        // valid until clear() has disconnected from them.
        mlt_properties_inc_ref(properties);
        mlt_events_listen(properties, this, "producer-changed", onChanged);
        m_watched << properties;
    }
}

void TrackChangeWatch::clear()
{
    for (mlt_properties properties : qAsConst(m_watched)) {
        // Disconnecting comes first, because closing may drop the last reference and free the
        // properties.
        mlt_events_disconnect(properties, this);
        mlt_properties_close(properties);
    }
    m_watched.clear();
    m_tractor = nullptr;
    m_tracks = 0;
}

bool TrackChangeWatch::isPlayed() const
{
    Mlt::Controller* engine = Mlt::Controller::singleton();
    Mlt::Consumer* consumer = engine->consumer();
    Mlt::Producer* producer = engine->producer();
    // Wrapper objects differ even for the same producer, so the underlying MLT pointers are
    // compared.
    return consumer && !consumer->is_stopped() && producer
        && producer->get_producer() == MLT_TRACTOR_PRODUCER(m_tractor);
}

// MLT calls listeners in the thread that fires the event, so both the lock test and the backtrace
// concern the code that made the change.
void TrackChangeWatch::onChanged(mlt_properties, void* object, mlt_event_data)
{
    auto* watch = static_cast<TrackChangeWatch*>(object);
    if (Mlt::EngineCriticalSection::isHeldByCurrentThread() || !watch->isPlayed())
        return;
    // The old value is compared, so changes one to five are printed and the sixth is only counted.
    if (watch->m_violations++ < 5) {
        void* frames[40];
        const int depth = backtrace(frames, 40);
        qWarning("a track of the playing timeline changed outside the critical section:");
        backtrace_symbols_fd(frames, depth, 2);
    }
}
