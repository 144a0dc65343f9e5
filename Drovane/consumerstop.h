#ifndef CONSUMERSTOP_H
#define CONSUMERSTOP_H

#include "drovane_global.h"

#include <framework/mlt_types.h>

namespace Mlt {

class Consumer;

// Stops a playback consumer without racing its own threads.
//
// MLT 7.12's audio consumers ("sdl2_audio" among them) hand each playing
// frame from their consumer thread to their video thread through a queue,
// and keep the frame's pointer in the consumer thread afterwards. When the
// stop lands right after such a hand-over, the video thread closes the
// queued frame as it ends, and then the consumer thread shows and closes
// the same frame again: a frame used after it was freed. A still frame (the
// producer at speed 0) is shown and closed by the consumer thread itself,
// which then forgets it. So the consumer is first brought to a still frame
// that it has shown, and only then stopped; the producer gets back its
// speed afterwards, as a plain stop would have left it.
//
// Waits at most timeoutMs for the still frame (a consumer that shows no
// frames is stopped anyway). GUI thread, never inside the engine's critical
// section: the still frame is rendered by the consumer's threads.
class DROVANE_EXPORT ConsumerStop
{
public:
    static void stop(Mlt::Consumer* consumer, int timeoutMs = 2000);
    static void stop(mlt_consumer consumer, int timeoutMs = 2000);

    // The producer at the end of the consumer's chain (past the filters a
    // filtered consumer puts in front of it), which holds position and
    // speed; null when none is connected.
    static mlt_producer playbackProducer(mlt_consumer consumer);

private:
    ConsumerStop() = delete;
};

} // namespace Mlt

#endif // CONSUMERSTOP_H
