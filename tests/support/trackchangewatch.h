#ifndef TRACKCHANGEWATCH_H
#define TRACKCHANGEWATCH_H

#include <framework/mlt.h>

#include <QList>

#include <atomic>

namespace Mlt {
class Tractor;
}

// Counts the changes of a timeline's tracks made outside the engine's
// critical section while the engine's player renders that timeline.
//
// Each one is a race with the render threads, whether or not a run's timing
// turns it into a crash: MLT answers a change of a track (or of a clip in
// it) by refreshing every track of the tractor, which frees text the render
// threads may be reading. The first few are printed with their callers.
class TrackChangeWatch
{
public:
    TrackChangeWatch() = default;
    ~TrackChangeWatch();

    // Watches the tracks of the tractor, again when tracks came or went;
    // null stops watching.
    void watch(Mlt::Tractor* tractor);
    int violations() const { return m_violations; }
    void resetCount() { m_violations = 0; }

private:
    void clear();
    bool isPlayed() const;
    static void onChanged(mlt_properties owner, void* object, mlt_event_data data);

    mlt_tractor m_tractor = nullptr;
    int m_tracks = 0;
    QList<mlt_properties> m_watched;
    std::atomic<int> m_violations {0};

    TrackChangeWatch(const TrackChangeWatch&) = delete;
    TrackChangeWatch& operator=(const TrackChangeWatch&) = delete;
};

#endif // TRACKCHANGEWATCH_H
