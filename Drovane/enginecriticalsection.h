#ifndef ENGINECRITICALSECTION_H
#define ENGINECRITICALSECTION_H

#include "drovane_global.h"

#include <framework/mlt_types.h>

namespace Mlt {

class Consumer;
class Service;

// The process-wide section inside which the GUI thread may change the
// timeline's MLT services while a playback consumer renders them.
//
// MLT's consumer threads work on the timeline in three steps: they pull a
// frame from the producer connected to the consumer (MLT holds only that
// producer's own lock for the pull); later, on any of the consumer's
// threads, the frame's deferred image and audio work runs on the same
// producers, filters and transitions without any lock; and at last the
// frame is closed, which releases its references on those services and so
// destroys the ones an edit has taken out of the timeline. A protected
// consumer has all three wrapped in a shared hold on this section. enter()
// waits until no such hold is left and keeps new ones from starting until
// leave(). A frame closed meanwhile does not wait (consumers close frames
// under locks of their own): its contents are put aside and torn down by
// the editing thread just before it leaves.
//
// Protection is attached to a consumer object and lasts as long as it
// does. A consumer is best protected right after it is made, before its
// first start(). Protecting a running consumer stops and restarts it once,
// because frames it pulled before carry no hold; the restart keeps its
// position, speed and running state.
//
// Rules for the holder: only the thread that edits enters (the GUI thread);
// inside the section it may do anything on the timeline, set consumer
// properties (refresh, volume) and purge the consumer, but it must not stop
// a protected consumer or otherwise wait for one of MLT's threads, which may
// be waiting for the section. Render threads never enter.
class DROVANE_EXPORT EngineCriticalSection
{
public:
    // Waits until no protected consumer pulls a frame or does deferred work
    // on one, then holds the section. A thread that already holds it only
    // counts one more level, so nesting is harmless. Cheap when no consumer
    // is rendering.
    static void enter();
    // Ends one level; the last one lets render work go on.
    static void leave();
    // Whether some thread, or the calling thread, holds the section.
    static bool isHeld();
    static bool isHeldByCurrentThread();
    // How many render threads wait for the section now, and how many
    // editing threads wait to enter it: what a test waits for to know that
    // the section is doing its work.
    static int waitingRenderers();
    static int waitingEditors();

    // Makes the consumer's rendering wait for the section (see above). Safe
    // to call again; false for a null or invalid consumer.
    static bool protect(Mlt::Consumer* consumer);
    static bool protect(mlt_consumer consumer);
    static bool isProtected(Mlt::Consumer* consumer);
    static bool isProtected(mlt_consumer consumer);

    // Connects the consumer, running or not, to another producer. The
    // consumer's reference may be the last one on the producer it played
    // until now, and a render thread may still be pulling a frame from it:
    // that producer is released only inside the section, once the pull has
    // ended. Must not be called from a render thread. 0 on success, as
    // Mlt::Consumer::connect().
    static int connect(Mlt::Consumer* consumer, Mlt::Service& producer);

    // Holds the section for its own lifetime, and leaves it on every way
    // out of the scope.
    class Hold
    {
    public:
        Hold() { enter(); }
        ~Hold() { leave(); }
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;
    };

private:
    EngineCriticalSection() = delete;
};

// The cancel switch of a playback consumer, for the undo command base.
//
// Setting it protects the consumer (if it is not yet; see above) and marks
// it cancelled until it is cleared. The waiting itself is the section's:
// once an edit waits in enter(), the consumer starts no new work on the
// timeline, and work in progress is let finish rather than abandoned, so no
// frame is cut short. The mark changes nothing in the rendering. A null or
// invalid consumer is allowed and does nothing.
DROVANE_EXPORT void set_cancelled(Mlt::Consumer* consumer, int cancelled);
// 1 while the consumer is marked cancelled, else 0 (also for null).
DROVANE_EXPORT int is_cancelled(Mlt::Consumer* consumer);

} // namespace Mlt

// The critical section under the names the command base calls: no
// arguments, no result. They may be called with no consumer at all.
extern "C" {
DROVANE_EXPORT void w_enter_critical(void);
DROVANE_EXPORT void w_leave_critical(void);
}

#endif // ENGINECRITICALSECTION_H
