#ifndef TRACKWATCH_H
#define TRACKWATCH_H

#include <QtGlobal>

namespace Mlt {
class Playlist;
class Producer;
}

// A change count for each timeline track, raised by the engine's own events
// whenever the track may have changed: its entries inserted, removed,
// moved or resized (the playlist's "producer-changed"), an entry's frames
// or identity set on the entry itself, or the content of a producer it
// plays (see EntryXmlCache). A record of a track taken when its count had
// some value still holds while the count has it.
//
// Tracks are known by a token: a number given once to a playlist and never
// reused, so a count can be asked for after the playlist is gone.
class TrackWatch
{
public:
    static int token(Mlt::Playlist& playlist);
    static quint64 changes(int token);
    // May be called from any thread.
    static void bump(int token);
    // Follows the frames and the identity set on one entry of the track.
    static void watchEntry(Mlt::Producer& entry, int token);

    TrackWatch() = delete;
};

#endif // TRACKWATCH_H
