#include "enginecriticalsection.h"

#include "consumerstop.h"

#include <logger.h>

#include <Mlt.h>
#include <framework/mlt.h>

#include <QtGlobal>

#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// Run-time properties of a protected consumer: the pull it had before
// protection, and the cancel mark.
const char kPullHookProperty[] = "_orvanta:critical-pull";
const char kCancelledProperty[] = "_orvanta:cancelled";
// Run-time property of a frame pulled through a protected consumer.
const char kServiceReferencesProperty[] = "_orvanta:service-references";

using GetFrame = int (*)(mlt_service, mlt_frame_ptr, int);

struct PullHook
{
    GetFrame original = nullptr;
};

void destroyPullHook(void* hook)
{
    delete static_cast<PullHook*>(hook);
}

// A readers-writer lock with the writer first: once an edit waits, no new
// render work starts, so the edit waits at most for the work in progress.
// A thread that holds it as reader or writer may take it again.
struct SectionState
{
    std::mutex mutex;
    std::condition_variable changed;
    int renderers = 0;
    int renderersWaiting = 0;
    int editorsWaiting = 0;
    bool held = false;
    std::thread::id holder;
    int depth = 0;
    // Contents of frames closed while an edit was under way or waiting,
    // torn down by the editing thread before it leaves.
    std::vector<mlt_properties> parked;
};

SectionState& section()
{
    // Never destroyed: MLT's threads may still come by while the process
    // exits and static objects are torn down.
    static auto* state = new SectionState;
    return *state;
}

// Serialises protection, so a consumer is never wrapped twice.
std::mutex& protectionMutex()
{
    static auto* mutex = new std::mutex;
    return *mutex;
}

// How deep the current thread is in render work; nested work (the deferred
// image work of a frame asking for its audio, say) takes no second hold.
thread_local int t_renderDepth = 0;

// One hold on the section by an engine thread.
class RenderScope
{
public:
    RenderScope()
    {
        if (t_renderDepth++ > 0)
            return;
        SectionState& s = section();
        std::unique_lock<std::mutex> lock(s.mutex);
        // The editing thread itself may render (a frame asked for on the GUI
        // thread inside an edit) without waiting for itself.
        if (!(s.held && s.holder == std::this_thread::get_id())
            && (s.held || s.editorsWaiting > 0)) {
            ++s.renderersWaiting;
            s.changed.wait(lock, [&s] { return !s.held && s.editorsWaiting == 0; });
            --s.renderersWaiting;
        }
        ++s.renderers;
    }

    // Takes a hold the caller has found free, under the section's mutex,
    // which it then gives up.
    explicit RenderScope(std::unique_lock<std::mutex>& lock)
    {
        ++t_renderDepth;
        ++section().renderers;
        lock.unlock();
    }

    ~RenderScope()
    {
        if (--t_renderDepth > 0)
            return;
        SectionState& s = section();
        std::lock_guard<std::mutex> lock(s.mutex);
        if (--s.renderers == 0 && s.editorsWaiting > 0)
            s.changed.notify_all();
    }

    RenderScope(const RenderScope&) = delete;
    RenderScope& operator=(const RenderScope&) = delete;
};

int guardedGetImage(mlt_frame frame, uint8_t** buffer, mlt_image_format* format, int* width,
                    int* height, int writable)
{
    RenderScope scope;
    return mlt_frame_get_image(frame, buffer, format, width, height, writable);
}

int guardedGetAudio(mlt_frame frame, void** buffer, mlt_audio_format* format, int* frequency,
                    int* channels, int* samples)
{
    RenderScope scope;
    return mlt_frame_get_audio(frame, buffer, format, frequency, channels, samples);
}

// The references a frame holds on the services it went through, released
// under a hold on the section like the rest of the frame's teardown.
struct ServiceReferences
{
    std::vector<mlt_service> services;
};

void releaseServiceReferences(void* object)
{
    auto* references = static_cast<ServiceReferences*>(object);
    for (auto it = references->services.rbegin(); it != references->services.rend(); ++it)
        mlt_service_close(*it);
    delete references;
}

// Takes the place of the frame's own property teardown, which closes the
// frames nested in it and, through them and the references above, may
// destroy services an edit took out of the timeline.
//
// It never waits for the section: consumers close frames while holding
// their own locks, which the editing thread may need (a purge inside an
// edit). While an edit is under way or waiting, the frame's contents are
// parked instead and torn down by the editing thread before it leaves.
void guardedFrameTeardown(void* object)
{
    auto frame = static_cast<mlt_frame>(object);
    mlt_properties properties = MLT_FRAME_PROPERTIES(frame);
    properties->close = nullptr;
    properties->close_object = nullptr;
    SectionState& s = section();
    if (t_renderDepth == 0) {
        std::unique_lock<std::mutex> lock(s.mutex);
        const bool mine = s.held && s.holder == std::this_thread::get_id();
        if (!mine && (s.held || s.editorsWaiting > 0)) {
            // MLT frees the frame itself once this returns; its property
            // list lives on in a container of its own. MLT frees that
            // container with free() when it is torn down.
            auto parked = static_cast<mlt_properties>(std::calloc(1, sizeof(*properties)));
            if (!parked) {
                LOG_WARNING() << "no memory to park a frame: its contents are leaked";
            } else {
                parked->local = properties->local;
                s.parked.push_back(parked);
            }
            properties->local = nullptr;
            return;
        }
        RenderScope scope(lock);
        mlt_properties_close(properties);
        return;
    }
    RenderScope scope;
    mlt_properties_close(properties);
}

// Takes the place of a protected consumer's own pull. MLT calls it with the
// consumer's service lock held, from whichever thread renders.
int guardedGetFrame(mlt_service service, mlt_frame_ptr frame, int index)
{
    auto* hook = static_cast<PullHook*>(
        mlt_properties_get_data(MLT_SERVICE_PROPERTIES(service), kPullHookProperty, nullptr));
    if (!hook || !hook->original) {
        // MLT then hands the consumer an empty frame.
        *frame = nullptr;
        return 1;
    }
    RenderScope scope;
    const int error = hook->original(service, frame, index);
    if (!*frame)
        return error;

    // Only a frame with work left gets a guard: an empty stack marks a test
    // card or test audio, which the consumer must still see as such.
    if (mlt_deque_count(MLT_FRAME_IMAGE_STACK(*frame)) > 0)
        mlt_frame_push_get_image(*frame, guardedGetImage);
    if (mlt_deque_count(MLT_FRAME_AUDIO_STACK(*frame)) > 0)
        mlt_frame_push_audio(*frame, reinterpret_cast<void*>(guardedGetAudio));

    // A frame keeps the services it went through alive, and the consumer
    // closes it on its own threads at a time of its choosing. When an edit
    // has taken one of those services out of the timeline, that close is
    // what destroys it, so it must not overlap an edit either. MLT closes
    // the frame's service references before its properties: they move into
    // a property, and the property teardown runs under a hold.
    mlt_deque stack = MLT_FRAME_SERVICE_STACK(*frame);
    if (mlt_deque_count(stack) > 0) {
        auto* references = new ServiceReferences;
        while (mlt_deque_count(stack) > 0)
            references->services.push_back(static_cast<mlt_service>(mlt_deque_pop_front(stack)));
        mlt_properties_set_data(MLT_FRAME_PROPERTIES(*frame), kServiceReferencesProperty,
                                references, 0, releaseServiceReferences, nullptr);
    }
    if (!(*frame)->parent.close) {
        (*frame)->parent.close = guardedFrameTeardown;
        (*frame)->parent.close_object = *frame;
    }
    return error;
}

void onConsumerStopping(mlt_properties, void*, mlt_event_data)
{
    if (Mlt::EngineCriticalSection::isHeldByCurrentThread()) {
        LOG_WARNING() << "a protected consumer is stopped inside the engine critical section;"
                         " its threads may be waiting for the section, so the stop can hang";
    }
}

} // namespace

namespace Mlt {

void EngineCriticalSection::enter()
{
    Q_ASSERT_X(t_renderDepth == 0, "EngineCriticalSection::enter",
               "a render thread must not enter: it would wait for itself");
    SectionState& s = section();
    std::unique_lock<std::mutex> lock(s.mutex);
    const std::thread::id self = std::this_thread::get_id();
    if (s.held && s.holder == self) {
        ++s.depth;
        return;
    }
    ++s.editorsWaiting;
    s.changed.wait(lock, [&s] { return !s.held && s.renderers == 0; });
    --s.editorsWaiting;
    s.held = true;
    s.holder = self;
    s.depth = 1;
}

void EngineCriticalSection::leave()
{
    SectionState& s = section();
    std::unique_lock<std::mutex> lock(s.mutex);
    if (!s.held || s.holder != std::this_thread::get_id()) {
        LOG_WARNING() << "leaving the engine critical section without holding it";
        return;
    }
    if (--s.depth > 0)
        return;
    // Frames closed during the edit are torn down while render work still
    // waits; more may be parked meanwhile.
    while (!s.parked.empty()) {
        std::vector<mlt_properties> parked;
        parked.swap(s.parked);
        lock.unlock();
        for (mlt_properties properties : parked)
            mlt_properties_close(properties);
        lock.lock();
    }
    s.held = false;
    s.holder = std::thread::id();
    s.changed.notify_all();
}

bool EngineCriticalSection::isHeld()
{
    SectionState& s = section();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.held;
}

int EngineCriticalSection::waitingRenderers()
{
    SectionState& s = section();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.renderersWaiting;
}

int EngineCriticalSection::waitingEditors()
{
    SectionState& s = section();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.editorsWaiting;
}

bool EngineCriticalSection::isHeldByCurrentThread()
{
    SectionState& s = section();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.held && s.holder == std::this_thread::get_id();
}

bool EngineCriticalSection::protect(Mlt::Consumer* consumer)
{
    return consumer && consumer->is_valid() && protect(consumer->get_consumer());
}

bool EngineCriticalSection::protect(mlt_consumer consumer)
{
    if (!consumer)
        return false;
    std::lock_guard<std::mutex> protection(protectionMutex());
    mlt_service service = MLT_CONSUMER_SERVICE(consumer);
    mlt_properties properties = MLT_CONSUMER_PROPERTIES(consumer);
    if (mlt_properties_get_data(properties, kPullHookProperty, nullptr))
        return true;
    if (!service->get_frame)
        return false;

    // Frames pulled before now carry no hold, and some of them may be
    // waiting in the consumer's queue or be rendered right now. Stopping
    // joins the consumer's threads and MLT 7 closes its queued frames, so
    // after the restart every frame in flight is guarded.
    const bool running = !mlt_consumer_is_stopped(consumer);
    mlt_producer producer = nullptr;
    double speed = 0.0;
    if (running) {
        LOG_DEBUG() << "protecting a running consumer: restarting it once";
        producer = ConsumerStop::playbackProducer(consumer);
        if (producer)
            speed = mlt_producer_get_speed(producer);
        ConsumerStop::stop(consumer);
    }

    auto* hook = new PullHook;
    hook->original = service->get_frame;
    // The consumer's threads read get_frame under this lock.
    mlt_service_lock(service);
    mlt_properties_set_data(properties, kPullHookProperty, hook, 0, destroyPullHook, nullptr);
    service->get_frame = guardedGetFrame;
    mlt_service_unlock(service);
    mlt_events_listen(properties, nullptr, "consumer-stopping", onConsumerStopping);

    if (running) {
        // The producer has run ahead of the picture by the frames the stop
        // threw away; playback goes on after the last frame shown. A paused
        // producer already stands on the frame shown.
        if (producer && !qFuzzyIsNull(speed)) {
            const double next = mlt_consumer_position(consumer) + speed;
            mlt_producer_seek(producer, mlt_position(qRound(next)));
            mlt_producer_set_speed(producer, speed);
        }
        mlt_consumer_start(consumer);
        mlt_properties_set_int(properties, "refresh", 1);
    }
    return true;
}

bool EngineCriticalSection::isProtected(Mlt::Consumer* consumer)
{
    return consumer && consumer->is_valid() && isProtected(consumer->get_consumer());
}

bool EngineCriticalSection::isProtected(mlt_consumer consumer)
{
    return consumer
        && mlt_properties_get_data(MLT_CONSUMER_PROPERTIES(consumer), kPullHookProperty, nullptr);
}

int EngineCriticalSection::connect(Mlt::Consumer* consumer, Mlt::Service& producer)
{
    if (!consumer || !consumer->is_valid())
        return 1;
    // What the consumer's chain (past any filters in front of it) ends in.
    mlt_service previous = mlt_service_producer(MLT_CONSUMER_SERVICE(consumer->get_consumer()));
    while (previous && mlt_service_identify(previous) == mlt_service_filter_type)
        previous = mlt_service_producer(previous);
    if (previous)
        mlt_properties_inc_ref(MLT_SERVICE_PROPERTIES(previous));
    const int error = consumer->connect(producer);
    if (previous) {
        enter();
        mlt_service_close(previous);
        leave();
    }
    return error;
}

void set_cancelled(Mlt::Consumer* consumer, int cancelled)
{
    if (!consumer || !consumer->is_valid())
        return;
    if (cancelled)
        EngineCriticalSection::protect(consumer);
    consumer->set(kCancelledProperty, cancelled ? 1 : 0);
}

int is_cancelled(Mlt::Consumer* consumer)
{
    if (!consumer || !consumer->is_valid())
        return 0;
    return consumer->get_int(kCancelledProperty) ? 1 : 0;
}

} // namespace Mlt

extern "C" {

void w_enter_critical(void)
{
    Mlt::EngineCriticalSection::enter();
}

void w_leave_critical(void)
{
    Mlt::EngineCriticalSection::leave();
}

} // extern "C"
