#include "consumerstop.h"

#include <logger.h>

#include <Mlt.h>
#include <framework/mlt.h>

#include <QtGlobal>

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace Mlt {

namespace {

// Set once the consumer has shown a still frame since the stop began.
struct StillFrameWatch
{
    std::mutex mutex;
    std::condition_variable shown;
    bool seen = false;
};

void onFrameShow(mlt_properties, void* object, mlt_event_data data)
{
    mlt_frame frame = mlt_event_data_to_frame(data);
    if (!frame || !qFuzzyIsNull(mlt_properties_get_double(MLT_FRAME_PROPERTIES(frame), "_speed")))
        return;
    auto* watch = static_cast<StillFrameWatch*>(object);
    std::lock_guard<std::mutex> lock(watch->mutex);
    watch->seen = true;
    watch->shown.notify_all();
}

} // namespace

void ConsumerStop::stop(Mlt::Consumer* consumer, int timeoutMs)
{
    if (consumer && consumer->is_valid())
        stop(consumer->get_consumer(), timeoutMs);
}

void ConsumerStop::stop(mlt_consumer consumer, int timeoutMs)
{
    if (!consumer)
        return;
    if (mlt_consumer_is_stopped(consumer)) {
        // A consumer whose output ended may still have a thread to join.
        mlt_consumer_stop(consumer);
        return;
    }
    mlt_properties properties = MLT_CONSUMER_PROPERTIES(consumer);
    mlt_producer producer = playbackProducer(consumer);
    if (producer)
        mlt_properties_inc_ref(MLT_PRODUCER_PROPERTIES(producer));
    const double speed = producer ? mlt_producer_get_speed(producer) : 0.0;

    StillFrameWatch watch;
    mlt_events_listen(properties, &watch, "consumer-frame-show", onFrameShow);
    if (producer && !qFuzzyIsNull(speed)) {
        mlt_producer_set_speed(producer, 0.0);
        // Frames rendered at the old speed would be handed over first.
        mlt_consumer_purge(consumer);
    }
    // A paused consumer renders the next still frame when asked to. MLT
    // 7.12's audio consumer loses a request that arrives while it resets
    // the last one, so it is asked again until the frame comes.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    bool seen = false;
    while (!seen && std::chrono::steady_clock::now() < deadline) {
        mlt_properties_set_int(properties, "refresh", 1);
        std::unique_lock<std::mutex> lock(watch.mutex);
        seen = watch.shown.wait_for(lock, std::chrono::milliseconds(50), [&watch] { return watch.seen; });
    }
    if (!seen)
        LOG_DEBUG() << "the consumer showed no still frame before its stop";
    mlt_consumer_stop(consumer);
    // Its threads have ended: nothing fires the listener any more.
    mlt_events_disconnect(properties, &watch);
    if (producer) {
        mlt_producer_set_speed(producer, speed);
        mlt_producer_close(producer);
    }
}

mlt_producer ConsumerStop::playbackProducer(mlt_consumer consumer)
{
    if (!consumer)
        return nullptr;
    mlt_service service = mlt_service_producer(MLT_CONSUMER_SERVICE(consumer));
    while (service && mlt_service_identify(service) == mlt_service_filter_type)
        service = mlt_service_producer(service);
    if (!service)
        return nullptr;
    switch (mlt_service_identify(service)) {
    case mlt_service_producer_type:
    case mlt_service_tractor_type:
    case mlt_service_playlist_type:
    case mlt_service_multitrack_type:
    case mlt_service_chain_type:
        return MLT_PRODUCER(service);
    default:
        return nullptr;
    }
}

} // namespace Mlt
