#ifndef SEEKFRAMEWATCH_H
#define SEEKFRAMEWATCH_H

#include "drovane_global.h"

#include <framework/mlt.h>

#include <QObject>

#include <atomic>
#include <functional>

namespace Mlt {

class Consumer;

// Sees a paused seek through to the frame it asked for.
//
// Paused, MLT 7.12's audio consumer shows one still frame for each refresh
// request, and the frame a seek asks for can be lost two ways. A frame its
// thread took before the seek (out of the queue, so no purge reaches it)
// is shown first and uses up the request. A request that arrives while
// that thread resets its "refresh" (it holds off the consumer's listeners
// meanwhile), or before a thread just started has begun, is dropped. Either
// way the thread then waits for a request that never comes, and the paused
// display stands on the frame before the seek.
//
// The watch sees every still frame the consumer shows. One at another
// position than the frame sought makes it ask again, a few times at most,
// through the ask function given; the asking happens on the thread the
// watch lives in, because the consumer's thread shows its frames holding
// the lock that a request takes.
class DROVANE_EXPORT SeekFrameWatch : public QObject
{
    Q_OBJECT

public:
    // ask: requests another still frame from the consumer watched.
    explicit SeekFrameWatch(std::function<void()> ask, QObject* parent = nullptr);

    // The consumer's next still frames should come to position. Listens to
    // the consumer (once for its whole life), which must be stopped before
    // this object goes.
    void expect(Mlt::Consumer& consumer, int position);
    // Nothing is sought any more: playback, a stop, a consumer let go.
    void clear();
    // The position sought, or -1.
    int expected() const { return m_expected.load(); }

private:
    static void onFrameShow(mlt_properties owner, void* object, mlt_event_data data);
    void askAgain();

    std::function<void()> m_ask;
    std::atomic<int> m_expected {-1};
    std::atomic<int> m_asked {0};
};

} // namespace Mlt

#endif // SEEKFRAMEWATCH_H
