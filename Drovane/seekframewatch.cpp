#include "seekframewatch.h"

#include <Mlt.h>
#include <framework/mlt.h>

#include <QtGlobal>

namespace Mlt {

namespace {

// Marks a consumer this watch listens to, so that it listens once.
const char kWatchedProperty[] = "_orvanta:seek-frame-watch";

// A stale frame is the one a thread took before the seek, and a dropped
// request is followed by that one frame: more than a few asks would only
// render the same frame again and again.
const int kMaximumAsks = 4;

} // namespace

SeekFrameWatch::SeekFrameWatch(std::function<void()> ask, QObject* parent)
    : QObject(parent)
    , m_ask(std::move(ask))
{
}

void SeekFrameWatch::expect(Mlt::Consumer& consumer, int position)
{
    if (!consumer.is_valid())
        return;
    mlt_properties properties = consumer.get_properties();
    if (mlt_properties_get_data(properties, kWatchedProperty, nullptr) != this) {
        mlt_events_listen(properties, this, "consumer-frame-show", onFrameShow);
        mlt_properties_set_data(properties, kWatchedProperty, this, 0, nullptr, nullptr);
    }
    m_asked.store(0);
    m_expected.store(position);
}

void SeekFrameWatch::clear()
{
    m_expected.store(-1);
}

// On the consumer's thread, holding its refresh lock.
void SeekFrameWatch::onFrameShow(mlt_properties, void* object, mlt_event_data data)
{
    auto* watch = static_cast<SeekFrameWatch*>(object);
    mlt_frame frame = mlt_event_data_to_frame(data);
    int expected = watch->m_expected.load();
    if (!frame || expected < 0
        || !qFuzzyIsNull(mlt_properties_get_double(MLT_FRAME_PROPERTIES(frame), "_speed")))
        return;
    if (mlt_frame_get_position(frame) == expected) {
        watch->m_expected.compare_exchange_strong(expected, -1);
        return;
    }
    if (watch->m_asked.fetch_add(1) < kMaximumAsks)
        QMetaObject::invokeMethod(watch, [watch] { watch->askAgain(); }, Qt::QueuedConnection);
}

void SeekFrameWatch::askAgain()
{
    // Played, stopped or shown meanwhile.
    if (m_expected.load() >= 0 && m_ask)
        m_ask();
}

} // namespace Mlt
