#ifndef PLAYERHOST_H
#define PLAYERHOST_H

namespace Mlt {
class Producer;
class Playlist;
} // namespace Mlt

// What the preview player asks of the window that holds it. The main window
// implements it and hands it to Player::setHost(); without a host the player
// still plays, seeks and shows messages, and simply skips these calls (so it
// builds and is tested without the window).
class PlayerHost
{
public:
    virtual ~PlayerHost() = default;

    // Takes the player back into the window after its own full screen.
    virtual void addPlayer() = 0;
    // Opens a producer as the source clip; takes ownership.
    virtual void open(Mlt::Producer* producer) = 0;
    // The timeline tractor, or null when no timeline exists.
    virtual Mlt::Producer* multitrack() = 0;
    // The playlist, or null when there is none.
    virtual Mlt::Playlist* playlist() = 0;
    virtual void seekTimeline(int position) = 0;
    virtual void seekPlaylist(int position) = 0;
};

#endif // PLAYERHOST_H
