/*
 * Drives playing, pausing, seeking, restarting and stopping on generated clips and checks what
 * they leave in the producer, the consumer and the emitted signals. The tests share one
 * controller, reached through display(); it is destroyed before and after each row, so a row
 * chooses its settings first and then opens a clip, which creates the consumer. Where exact
 * positions matter, tests close the consumer so that no thread moves the producer. Where threads
 * are the subject, they hold a frame pull at a gate or listen to the consumer's events.
 */
#include "logcapture.h"
#include "testsupport.h"

#include "enginecriticalsection.h"
#include "eventwaiter.h"
#include "headlessdisplay.h"
#include "mltcontroller.h"
#include "seekframewatch.h"

#include <framework/mlt.h>

#include <tamselsettings.h>

#include <QCoreApplication>
#include <QMutex>
#include <QScopedPointer>
#include <QSignalSpy>
#include <QThread>
#include <QtTest>

#include <chrono>
#include <clocale>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

Mlt::HeadlessDisplay& display()
{
    // The cast is unchecked and relies on the controller of this program being a HeadlessDisplay.
    // Ask again after a destroy() instead of keeping the reference.
    return *static_cast<Mlt::HeadlessDisplay*>(Mlt::Controller::singleton());
}

// A red clip of the given length, in and out at its ends.
Mlt::Producer* colourClip(int length)
{
    // Tests pass this raw pointer to setProducer and do not delete it. Some go on using it
    // afterwards, so they depend on the display keeping this very object.
    auto* producer = new Mlt::Producer(display().profile(), "color:#ff0000");
    producer->set("length", length);
    producer->set_in_and_out(0, length - 1);
    return producer;
}

// The service decides which filter MLT makes; the label then overwrites its mlt_service, so an
// ordinary filter can pass for another kind. The caller owns the returned wrapper, while the
// producer keeps its own reference to the filter.
Mlt::Filter* attachFilter(Mlt::Producer& producer, const char* service, const char* label, int in,
                          int out)
{
    auto* filter = new Mlt::Filter(display().profile(), service);
    if (label)
        filter->set("mlt_service", label);
    filter->set_in_and_out(in, out);
    producer.attach(*filter);
    return filter;
}

// A producer that steps on as MLT's own producers do, reading its speed and
// position at the start of a pull and stepping from them at its end, with a
// gate in between that the test opens. A transport change that does not
// wait for the pull in progress is undone by the pull's step.
struct GatedProducer
{
    // Guards the three flags below. The condition variable works in both directions: the pull
    // announces that it is inside, the test announces that the gate is open.
    std::mutex mutex;
    std::condition_variable changed;
    // Good for one pull: getFrame clears it on arrival, so later pulls pass without stopping.
    bool armed = false;
    bool inside = false;
    bool open = false;
    mlt_producer producer = nullptr;

    // The C producer finds its way back to this object through child, so the object must stay at
    // its address for as long as frames can be pulled.
    explicit GatedProducer(Mlt::Profile& profile)
    {
        producer = mlt_producer_new(profile.get_profile());
        producer->child = this;
        producer->get_frame = getFrame;
        mlt_properties properties = MLT_PRODUCER_PROPERTIES(producer);
        mlt_properties_set(properties, "mlt_service", "gated");
        mlt_properties_set_int(properties, "length", 250);
        mlt_properties_set_int(properties, "out", 249);
    }
    // Gives up this object's reference only; a wrapper made from the producer holds another.
    // Pulling must have ended by now, because getFrame reaches the mutex through child.
    ~GatedProducer() { mlt_producer_close(producer); }

    // False after 20 seconds without a held pull, so a consumer that does not pull fails the test
    // instead of hanging it. The flag is not reset, so one object serves for one held pull.
    bool waitInside()
    {
        std::unique_lock<std::mutex> lock(mutex);
        return changed.wait_for(lock, std::chrono::seconds(20), [this] { return inside; });
    }
    // Leaves the gate open for good, so a second call changes nothing.
    void release()
    {
        std::lock_guard<std::mutex> lock(mutex);
        open = true;
        changed.notify_all();
    }

    // The speed read before the gate decides whether to step, the one read after it how far. Say a
    // pull begins at frame 5 with speed 1 and a seek to 10 slips in without waiting, setting the
    // speed to 0: the pull then seeks to 5 + 0, and the player is back at 5.
    static int getFrame(mlt_producer producer, mlt_frame_ptr frame, int)
    {
        auto* self = static_cast<GatedProducer*>(producer->child);
        *frame = mlt_frame_init(MLT_PRODUCER_SERVICE(producer));
        mlt_frame_set_position(*frame, mlt_producer_position(producer));
        const double speed = mlt_producer_get_speed(producer);
        const mlt_position position = mlt_producer_position(producer);
        {
            // Waiting gives the mutex up, so release() can take it while the pull stands here. The
            // scope ends before the step, which needs no lock of this object.
            std::unique_lock<std::mutex> lock(self->mutex);
            if (self->armed) {
                self->armed = false;
                self->inside = true;
                self->changed.notify_all();
                self->changed.wait(lock, [self] { return self->open; });
            }
        }
        if (speed != 0.0)
            mlt_producer_seek(producer, position + mlt_producer_get_speed(producer));
        return 0;
    }
};

} // namespace

// A slot with a _data partner runs once for each of its rows, with init and cleanup around every
// row.
class TestTransport : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void consumerPropertiesByState_data();
    void consumerPropertiesByState();
    void pauseWhenPausedOnlyMutes();
    void transportWaitsForThePull_data();
    void transportWaitsForThePull();
    void realTime_data();
    void realTime();
    void volumeFollowsPlayback();
    void reconfigureSettings_data();
    void reconfigureSettings();
    void rewindAndFastForwardLadder();
    void previousAndNext_data();
    void previousAndNext();
    void webOverlaysFollowPoints_data();
    void webOverlaysFollowPoints();
    void restartKeepsPositionAndSpeed_data();
    void restartKeepsPositionAndSpeed();
    void pausedRestartsKeepTheFrame();
    void seekFrameWatchAsksAgain_data();
    void seekFrameWatchAsksAgain();
    void consumerChanged();
    void stopsHandNoPlayingFrameOver_data();
    void stopsHandNoPlayingFrameOver();
    void jackWithoutServer();
    void jackEventsMoveTransport();
    void eventWaiter_data();
    void eventWaiter();
    void transportControlForwards_data();
    void transportControlForwards();
};

void TestTransport::initTestCase()
{
    std::setlocale(LC_NUMERIC, "C");
    LogCapture::instance();
    // There is no JACK server here; never let the client library start one.
    qputenv("JACK_NO_START_SERVER", "1");
}

void TestTransport::init()
{
    // The settings outlive the controller, so what an earlier row changed has to be put back here.
    TamselSettings& settings = TamselSettings::singleton();
    settings.setPlayerGPU(false);
    settings.setPlayerRealtime(true);
    settings.setPlayerScrubAudio(true);
    // Comes last: the next call of display() then starts a controller under the settings above.
    Mlt::Controller::destroy();
}

void TestTransport::cleanup()
{
    // Qt Test runs this after a failed row as well, so its controller is not passed on.
    Mlt::Controller::destroy();
}

void TestTransport::consumerPropertiesByState_data()
{
    QTest::addColumn<bool>("gpu");
    QTest::addColumn<QStringList>("actions");
    // The three consumer values change together: 1, 25 and 1 for playing, -1, 0 and 0 once paused
    // or scrubbing. With the GPU on they stay at the playing set.
    QTest::addColumn<int>("realTime");
    QTest::addColumn<int>("buffer");
    QTest::addColumn<int>("prefill");
    QTest::addColumn<double>("speed");
    QTest::addColumn<QString>("signal");
    // The last action's signal; configured means as set up by the display.
    QTest::newRow("configured") << false << QStringList() << 1 << 25 << 1 << 1.0 << "";
    QTest::newRow("playing") << false << QStringList {"play"} << 1 << 25 << 1 << 1.0 << "playing";
    QTest::newRow("paused while playing")
        << false << QStringList {"play", "pause"} << -1 << 0 << 0 << 0.0 << "paused";
    QTest::newRow("scrubbing while playing")
        << false << QStringList {"play", "seek"} << -1 << 0 << 0 << 0.0 << "paused";
    QTest::newRow("playing after scrubbing")
        << false << QStringList {"play", "seek", "play"} << 1 << 25 << 1 << 1.0 << "playing";
    // Playing at speed 0 restores the playing values although the picture stands still, so the
    // consumer's set-up follows the call and not the speed.
    QTest::newRow("play at speed 0 announces a pause")
        << false << QStringList {"play", "pause", "still"} << 1 << 25 << 1 << 0.0 << "paused";
    QTest::newRow("GPU: pause leaves them")
        << true << QStringList {"play", "pause"} << 1 << 25 << 1 << 0.0 << "paused";
    QTest::newRow("GPU: scrubbing leaves them")
        << true << QStringList {"play", "seek"} << 1 << 25 << 1 << 0.0 << "paused";
}

void TestTransport::consumerPropertiesByState()
{
    QFETCH(bool, gpu);
    QFETCH(QStringList, actions);
    QFETCH(int, realTime);
    QFETCH(int, buffer);
    QFETCH(int, prefill);
    QFETCH(double, speed);
    QFETCH(QString, signal);
    // Chosen before the producer is set, so the consumer is created under it.
    TamselSettings::singleton().setPlayerGPU(gpu);
    QSignalSpy playing(&display(), &Mlt::HeadlessDisplay::playing);
    QSignalSpy paused(&display(), &Mlt::HeadlessDisplay::paused);
    QCOMPARE(display().setProducer(colourClip(250)), 0);

    for (const QString& action : actions) {
        // Only the last action's signals are left to count. Without any action nothing is cleared,
        // so the first row also checks that setting a producer announces neither playing nor
        // paused.
        playing.clear();
        paused.clear();
        if (action == "play")
            display().play(1.0);
        else if (action == "still")
            display().play(0.0);
        else if (action == "pause")
            display().pause();
        else if (action == "seek")
            display().seek(10);
    }
    Mlt::Consumer* consumer = display().consumer();
    QVERIFY(consumer && consumer->is_valid());
    QCOMPARE(consumer->get_int("real_time"), realTime);
    QCOMPARE(consumer->get_int("buffer"), buffer);
    QCOMPARE(consumer->get_int("prefill"), prefill);
    QCOMPARE(display().producer()->get_speed(), speed);
    QCOMPARE(playing.count(), signal == "playing" ? 1 : 0);
    QCOMPARE(paused.count(), signal == "paused" ? 1 : 0);
    // A pause or a seek leaves the consumer running at speed 0; it does not stop it.
    if (!actions.isEmpty())
        QVERIFY(!consumer->is_stopped());
    // The position is checked after a seek alone, because playback before a pause may have moved
    // it by some frames.
    if (actions.endsWith("seek"))
        QCOMPARE(display().producer()->position(), 10);
}

void TestTransport::pauseWhenPausedOnlyMutes()
{
    QCOMPARE(display().setProducer(colourClip(250)), 0);
    display().play(1.0);
    display().pause();
    Mlt::Consumer* consumer = display().consumer();
    const int position = display().producer()->position();
    // Markers that a second pause must not overwrite.
    consumer->set("buffer", 7);
    // Neither 3 here nor 7 for the buffer is a value that playing or pausing would set, so a
    // rewrite by the second pause would show.
    consumer->set("real_time", 3);
    consumer->set("volume", 0.5);

    display().pause();
    QCOMPARE(consumer->get_int("buffer"), 7);
    QCOMPARE(consumer->get_int("real_time"), 3);
    QCOMPARE(display().producer()->position(), position);
    // The consumer goes from the 0.5 set above to silence, while the level the display remembers
    // is still 1.0.
    QCOMPARE(consumer->get_double("volume"), 0.0);
    QCOMPARE(display().volume(), 1.0);
}

void TestTransport::transportWaitsForThePull_data()
{
    // Both modes are tried because a pause rewrites consumer properties without the GPU and leaves
    // them alone with it; the wait must hold on either path.
    QTest::addColumn<bool>("gpu");
    QTest::addColumn<QString>("action");
    QTest::newRow("seek") << false << "seek";
    QTest::newRow("GPU: seek") << true << "seek";
    QTest::newRow("pause") << false << "pause";
    QTest::newRow("GPU: pause") << true << "pause";
}

// Scrubbing or pausing while the consumer pulls a frame: the pull ends with
// the producer's step from the position and speed it read when it began.
// Changed in between, the seek was lost and the player jumped back.
void TestTransport::transportWaitsForThePull()
{
    QFETCH(bool, gpu);
    QFETCH(QString, action);
    TamselSettings::singleton().setPlayerGPU(gpu);
    // Declared before stopFirst, so it is destroyed after it: locals go in reverse order.
    GatedProducer gated(display().profile());
    QCOMPARE(display().setProducer(new Mlt::Producer(gated.producer)), 0);
    // The consumer stops pulling before the producer's gate goes, on every
    // way out.
    struct StopFirst
    {
        GatedProducer& gated;
        ~StopFirst()
        {
            // The gate opens first, since stopping has to wait for the consumer's thread, and that
            // thread may be standing at the gate.
            gated.release();
            display().stop();
        }
    } stopFirst{gated};
    display().play(1.0);
    {
        // Armed only after play() has returned; a pull held earlier could block play() itself.
        std::lock_guard<std::mutex> lock(gated.mutex);
        gated.armed = true;
    }
    // From here on the consumer's thread is in the middle of a pull and stays there until the gate
    // opens.
    QVERIFY(gated.waitInside());

    // Opens the gate once the change waits for the pull, or after a while
    // if it does not wait at all.
    bool waited = false;
    // If the seek or pause returns without waiting, the count stays at 0, the gate opens after 3
    // seconds and waited is still false, which fails the test without a deadlock.
    std::thread opener([&gated, &waited] {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
        while (!waited && std::chrono::steady_clock::now() < end) {
            // The main thread makes the only transport call at this point, so an editor that waits
            // is its seek or pause.
            waited = Mlt::EngineCriticalSection::waitingEditors() > 0;
            std::this_thread::yield();
        }
        gated.release();
    });
    if (action == "seek")
        display().seek(10);
    else
        display().pause();
    // Joined before waited is read, which makes the plain bool sufficient, and before the first
    // check that can return, since destroying a joinable thread ends the program.
    opener.join();
    QVERIFY(waited);
    // The held pull has finished by now. Had it overridden the change, the position would be the
    // one it read at its start.
    QCOMPARE(display().producer()->get_speed(), 0.0);
    if (action == "seek")
        QCOMPARE(display().producer()->position(), 10);
}

void TestTransport::realTime_data()
{
    // The GPU makes no difference to the result: real time gives 1, every frame gives -1.
    QTest::addColumn<bool>("realtime");
    QTest::addColumn<bool>("gpu");
    QTest::addColumn<int>("expected");
    QTest::newRow("real time") << true << false << 1;
    QTest::newRow("real time with GPU") << true << true << 1;
    QTest::newRow("every frame with GPU") << false << true << -1;
    // One rendering thread, whatever the cores: MLT's purge with more than
    // one frees frames its consumer thread still reads.
    QTest::newRow("every frame") << false << false << -1;
}

void TestTransport::realTime()
{
    QFETCH(bool, realtime);
    QFETCH(bool, gpu);
    QFETCH(int, expected);
    TamselSettings::singleton().setPlayerRealtime(realtime);
    TamselSettings::singleton().setPlayerGPU(gpu);
    // Asked before there is a consumer, so the answer comes from the settings alone.
    QCOMPARE(display().realTime(), expected);
    // The consumer is set up with it.
    QCOMPARE(display().setProducer(colourClip(25)), 0);
    QCOMPARE(display().consumer()->get_int("real_time"), expected);
}

void TestTransport::volumeFollowsPlayback()
{
    QCOMPARE(display().setProducer(colourClip(250)), 0);
    Mlt::Consumer* consumer = display().consumer();
    display().play(1.0);
    QCOMPARE(consumer->get_double("volume"), 1.0);
    display().setVolume(0.8, true);
    QCOMPARE(consumer->get_double("volume"), 0.8);

    // Paused: muted, but the level is kept for the next play.
    display().pause();
    QCOMPARE(consumer->get_double("volume"), 0.0);
    // While paused a new level is only remembered; the consumer stays silent until the next play.
    display().setVolume(0.8, true);
    QCOMPARE(consumer->get_double("volume"), 0.0);
    QCOMPARE(display().volume(), 0.8);
    display().play(1.0);
    QCOMPARE(consumer->get_double("volume"), 0.8);

    // Scrubbing is heard.
    display().seek(20);
    // Unlike after a pause, the level stays although the speed is 0. This is with PlayerScrubAudio
    // on, as init sets it.
    QCOMPARE(consumer->get_double("volume"), 0.8);
    display().setVolume(0.3, false);
    QCOMPARE(consumer->get_double("volume"), 0.3);
    QCOMPARE(display().volume(), 0.3);
}

void TestTransport::reconfigureSettings_data()
{
    QTest::addColumn<bool>("isMulti");
    QTest::addColumn<QString>("external");
    // Put before a property name to reach the consumer inside "multi", whose settings are kept on
    // the outer one under its index.
    QTest::addColumn<QString>("prefix");
    QTest::newRow("built-in audio output") << false << QString() << QString();
    QTest::newRow("external monitor") << true << QString("sdl2_audio") << QString("0.");
}

void TestTransport::reconfigureSettings()
{
    QFETCH(bool, isMulti);
    QFETCH(QString, external);
    QFETCH(QString, prefix);
    // An interlaced mode, so that the progressive choice is passed on.
    display().setProfile("atsc_1080i_50");
    // The display reads these properties off its widget when it sets up the consumer, so they have
    // to be in place before setProducer.
    QObject* widget = display().videoWidget();
    widget->setProperty("mlt_service", external);
    widget->setProperty("progressive", true);
    widget->setProperty("rescale", "bilinear");
    widget->setProperty("deinterlace_method", "yadif");
    widget->setProperty("keyer", 2);
    QSignalSpy started(&display(), &Mlt::HeadlessDisplay::started);

    QCOMPARE(display().setProducer(colourClip(25), isMulti), 0);
    QCOMPARE(started.count(), 1);
    Mlt::Consumer* consumer = display().consumer();
    QVERIFY(consumer && consumer->is_valid());
    // The row decides where a name is looked up: "buffer" is read as it stands with the built-in
    // output and as "0.buffer" with an external monitor.
    auto value = [&](const char* name) {
        return QString::fromLatin1(consumer->get((prefix + name).toLatin1().constData()));
    };
    QCOMPARE(QString(consumer->get("mlt_service")), isMulti ? QString("multi") : QString("sdl2_audio"));
    // This value and the image format are read without the prefix: in both rows they sit on the
    // outer consumer.
    QCOMPARE(consumer->get_int("real_time"), 1);
    QCOMPARE(QString(consumer->get("mlt_image_format")), QString("yuv422"));
    QCOMPARE(value("buffer"), QString("25"));
    QCOMPARE(value("prefill"), QString("1"));
    QCOMPARE(value("audio_buffer"), QString("512"));
    QCOMPARE(value("progressive"), QString("1"));
    QCOMPARE(value("rescale"), QString("bilinear"));
    // One widget property, deinterlace_method, reaches the consumer under two names, and both have
    // to carry it.
    QCOMPARE(value("deinterlace_method"), QString("yadif"));
    QCOMPARE(value("deinterlacer"), QString("yadif"));
    QCOMPARE(value("keyer"), QString("2"));
    if (isMulti) {
        QCOMPARE(QString(consumer->get("0")), external);
        QCOMPARE(consumer->get_int("terminate_on_pause"), 0);
        // The level reaches the consumer inside "multi".
        display().setVolume(0.5, false);
        QCOMPARE(consumer->get_double("0.volume"), 0.5);
        // The outer consumer must not get a volume of its own.
        QVERIFY(!consumer->get("volume"));
    }
}

void TestTransport::rewindAndFastForwardLadder()
{
    QCOMPARE(display().setProducer(colourClip(100)), 0);
    // Without a consumer the ladder is all there is to see.
    display().closeConsumer();
    Mlt::Producer* producer = display().producer();

    // Frame 99 is the last of the clip. Rewinding from there first steps back to 98 and then sets
    // the speed.
    producer->seek(99);
    display().rewind();
    QCOMPARE(producer->position(), 98);
    QCOMPARE(producer->get_speed(), -1.0);
    // Each further call doubles the speed: -1, -2, -4. The position stays at 98 because nothing
    // pulls frames.
    display().rewind();
    QCOMPARE(producer->get_speed(), -2.0);
    display().rewind();
    QCOMPARE(producer->get_speed(), -4.0);
    QCOMPARE(producer->position(), 98);

    // A change of direction starts again at 1 whatever the speed was. The four calls after it give
    // 2, 4, 8 and 16.
    display().fastForward();
    QCOMPARE(producer->get_speed(), 1.0);
    for (int i = 0; i < 4; ++i)
        display().fastForward();
    QCOMPARE(producer->get_speed(), 16.0);

    // Away from the end rewinding starts where it is.
    producer->set_speed(0);
    producer->seek(50);
    display().rewind();
    QCOMPARE(producer->position(), 50);
    QCOMPARE(producer->get_speed(), -1.0);
}

// The stops are 0, 10, 80 and 99. Going back picks the nearest one below the current frame, going
// forward the nearest one above it. A stop does not count for itself: from 10 back is 0, from 80
// forward is 99.
void TestTransport::previousAndNext_data()
{
    QTest::addColumn<bool>("timeline");
    QTest::addColumn<bool>("forward");
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("expected");
    // A 100-frame clip with its in point at 10 and its out point at 80.
    QTest::newRow("previous: out point") << false << false << 90 << 80;
    QTest::newRow("previous: in point") << false << false << 50 << 10;
    QTest::newRow("previous: start") << false << false << 5 << 0;
    QTest::newRow("previous: at the in point") << false << false << 10 << 0;
    QTest::newRow("next: in point") << false << true << 5 << 10;
    QTest::newRow("next: out point") << false << true << 50 << 80;
    QTest::newRow("next: at the out point") << false << true << 80 << 99;
    QTest::newRow("next: after the out point") << false << true << 95 << 99;
    // On a timeline neither call moves the producer, so it stays at 33, where the test parks it.
    QTest::newRow("previous on a timeline") << true << false << 50 << 33;
    QTest::newRow("next on a timeline") << true << true << 50 << 33;
}

void TestTransport::previousAndNext()
{
    QFETCH(bool, timeline);
    QFETCH(bool, forward);
    QFETCH(int, current);
    QFETCH(int, expected);
    Mlt::Producer* producer = colourClip(100);
    producer->set_in_and_out(10, 80);
    // Positions count from the first frame, not from the in point.
    producer->set("ignore_points", 1);
    if (timeline) {
        // These two properties make the plain clip count as a timeline, which the isMultitrack
        // check below confirms.
        producer->set("resource", "<tractor>");
        producer->set("orvanta", 1);
    }
    QCOMPARE(display().setProducer(producer), 0);
    display().closeConsumer();
    QCOMPARE(display().isMultitrack(), timeline);
    // 33 is none of the stops, so a producer that was not moved can be told from one that was.
    producer->seek(33);

    if (forward)
        display().next(current);
    else
        display().previous(current);
    QCOMPARE(producer->position(), expected);
}

void TestTransport::webOverlaysFollowPoints_data()
{
    QTest::addColumn<bool>("in");
    QTest::addColumn<int>("point");
    QTest::addColumn<int>("overlayIn");
    QTest::addColumn<int>("overlayOut");
    // The overlay covers 50 frames, 0 to 49, and is moved whole. An in point of 10 gives 10 to 10
    // + 49 = 59, an out point of 90 gives 90 - 49 = 41 to 90.
    QTest::newRow("in point") << true << 10 << 10 << 59;
    QTest::newRow("out point") << false << 90 << 41 << 90;
}

void TestTransport::webOverlaysFollowPoints()
{
    QFETCH(bool, in);
    QFETCH(int, point);
    QFETCH(int, overlayIn);
    QFETCH(int, overlayOut);
    Mlt::Producer* producer = colourClip(100);
    // Three cases on one clip: a filter labelled webvfx with a range, one of another service, and
    // a labelled one whose in and out are both 0. Only the first may move.
    QScopedPointer<Mlt::Filter> overlay(attachFilter(*producer, "brightness", "webvfx", 0, 49));
    QScopedPointer<Mlt::Filter> crop(attachFilter(*producer, "crop", nullptr, 0, 49));
    QScopedPointer<Mlt::Filter> unbounded(attachFilter(*producer, "brightness", "webvfx", 0, 0));
    QCOMPARE(display().setProducer(producer), 0);

    if (in)
        display().setIn(point);
    else
        display().setOut(point);
    QCOMPARE(producer->get_int(in ? "in" : "out"), point);
    QCOMPARE(overlay->get_in(), overlayIn);
    QCOMPARE(overlay->get_out(), overlayOut);
    // The same range as the overlay, but not labelled webvfx, so the new point leaves it alone.
    QCOMPARE(crop->get_in(), 0);
    QCOMPARE(crop->get_out(), 49);
    // No length, nothing to keep.
    QCOMPARE(unbounded->get_in(), 0);
    QCOMPARE(unbounded->get_out(), 0);
}

void TestTransport::restartKeepsPositionAndSpeed_data()
{
    QTest::addColumn<double>("speed");
    QTest::newRow("paused") << 0.0;
    QTest::newRow("playing") << 1.0;
}

void TestTransport::restartKeepsPositionAndSpeed()
{
    QFETCH(double, speed);
    // Long enough that playback does not reach the end while the test waits.
    QCOMPARE(display().setProducer(colourClip(5000)), 0);
    // A restart makes a new producer; this property shows that the old one's properties come
    // along.
    display().producer()->set("orvanta:label", "kept");
    Mlt::Consumer* consumer = display().consumer();
    if (qFuzzyIsNull(speed)) {
        display().seek(40);
        // Waits for the consumer to arrive at the frame, so the restart begins from a settled
        // state and not in the middle of the seek.
        QTRY_COMPARE(consumer->position(), 40);
    } else {
        display().play(speed);
        QTRY_VERIFY(consumer->position() > 5);
    }
    // Kept for comparing addresses only. The object may be gone after the restart.
    Mlt::Producer* before = display().producer();
    QSignalSpy playing(&display(), &Mlt::HeadlessDisplay::playing);
    QSignalSpy paused(&display(), &Mlt::HeadlessDisplay::paused);

    display().restart();
    Mlt::Producer* after = display().producer();
    QVERIFY(after && after->is_valid());
    QVERIFY(after != before);
    QCOMPARE(QByteArray(after->get("orvanta:label")), QByteArray("kept"));
    QCOMPARE(after->get_speed(), speed);
    // Only the producer is replaced; the consumer is the same object and is running again.
    QCOMPARE(display().consumer(), consumer);
    QVERIFY(!consumer->is_stopped());
    // The last word is the remembered state's.
    if (qFuzzyIsNull(speed)) {
        QCOMPARE(after->position(), 40);
        // Pauses on the way are allowed, so at least one is asked for. A playing signal would mean
        // that the new producer's default speed was announced.
        QVERIFY(paused.count() >= 1);
        QCOMPARE(playing.count(), 0);
    } else {
        // Playback goes on during the restart, so there is no exact frame to expect, only one past
        // the point reached before.
        QVERIFY(after->position() > 5);
        QCOMPARE(playing.count(), 1);
    }
}

// The restarted producer starts at MLT's default speed, 1: placed while the
// consumer already pulls from it, it must not move on past the remembered
// frame before it is paused. Many restarts make that moment likely.
void TestTransport::pausedRestartsKeepTheFrame()
{
    QCOMPARE(display().setProducer(colourClip(5000)), 0);
    Mlt::Consumer* consumer = display().consumer();
    for (int i = 0; i < 40; ++i) {
        // The frames run from 100 to 373 and no two are alike, so a position left over from the
        // round before cannot pass.
        const int frame = 100 + 7 * i;
        display().seek(frame);
        // The consumer has to have arrived before the restart; otherwise the seek's own delay
        // could be taken for a moved frame.
        QTRY_COMPARE(consumer->position(), frame);
        display().restart();
        Mlt::Producer* after = display().producer();
        QVERIFY(after && after->is_valid());
        QCOMPARE(after->get_speed(), 0.0);
        QCOMPARE(after->position(), frame);
    }
}

void TestTransport::seekFrameWatchAsksAgain_data()
{
    QTest::addColumn<QList<int>>("shown");
    QTest::addColumn<double>("speed");
    QTest::addColumn<bool>("cleared");
    // How often the watch calls back, and the frame it still waits for at the end, -1 when it
    // waits for none.
    QTest::addColumn<int>("asks");
    QTest::addColumn<int>("expected");
    // Still frames the consumer shows after a seek to 10.
    QTest::newRow("the frame sought") << QList<int> {10} << 0.0 << false << 0 << -1;
    QTest::newRow("a frame from before the seek") << QList<int> {3} << 0.0 << false << 1 << 10;
    QTest::newRow("one from before, then the frame sought")
        << QList<int> {3, 10} << 0.0 << false << 1 << -1;
    // Six wrong frames bring four calls. The last two are passed over in silence, and the watch
    // still expects 10.
    QTest::newRow("a few times at most") << QList<int> {3, 3, 3, 3, 3, 3} << 0.0 << false << 4 << 10;
    QTest::newRow("a playing frame is no answer") << QList<int> {3} << 1.0 << false << 0 << 10;
    QTest::newRow("nothing sought after a play or stop") << QList<int> {3} << 0.0 << true << 0 << -1;
}

// A consumer's still frame at another position than a paused seek's makes
// the watch ask again, on its own thread; the frame sought ends the watch.
void TestTransport::seekFrameWatchAsksAgain()
{
    QFETCH(QList<int>, shown);
    QFETCH(double, speed);
    QFETCH(bool, cleared);
    QFETCH(int, asks);
    QFETCH(int, expected);
    // This consumer is not started; the events below are fired by hand, so no real frames mix in
    // with them.
    Mlt::Consumer consumer(display().profile(), "null");
    QVERIFY(consumer.is_valid());
    int asked = 0;
    Mlt::SeekFrameWatch watch([&asked] { ++asked; });
    watch.expect(consumer, 10);
    if (cleared)
        watch.clear();
    for (int position : shown) {
        // The consumer's thread shows frames holding the lock a request
        // takes: the watch never asks from inside the event.
        const int before = asked;
        // The join makes the frames come one at a time, so asked can be read afterwards without a
        // lock.
        std::thread([&consumer, position, speed] {
            mlt_frame frame = mlt_frame_init(nullptr);
            mlt_frame_set_position(frame, position);
            // The speed stored in the frame is what tells a still frame from a playing one.
            mlt_properties_set_double(MLT_FRAME_PROPERTIES(frame), "_speed", speed);
            mlt_events_fire(consumer.get_properties(), "consumer-frame-show",
                            mlt_event_data_from_frame(frame));
            mlt_frame_close(frame);
        }).join();
        QCOMPARE(asked, before);
        // The watch leaves its request with the main thread's event loop. Without this call it
        // would not be delivered and asked would stay at 0.
        QCoreApplication::processEvents();
    }
    QCOMPARE(asked, asks);
    QCOMPARE(watch.expected(), expected);
}

// Whether the consumer showed a still frame between the start of each
// stopping action and the stop itself.
struct ShowRecord
{
    // MLT calls the listeners on the consumer's side while the test reads the record, so each
    // access takes this lock.
    QMutex mutex;
    int shown = 0;
    bool stillSinceMark = false;
    // One entry for each stop seen: true if a still frame was shown between the last mark and that
    // stop.
    QList<bool> stillBeforeStop;

    // Called as a stopping action begins, so that still frames from earlier do not count for it.
    void mark()
    {
        QMutexLocker locker(&mutex);
        stillSinceMark = false;
    }
    int count()
    {
        QMutexLocker locker(&mutex);
        return shown;
    }
    // Registered with the record as listener data, which comes back as object. Playing frames
    // raise the count alone; frames at speed 0 also set the flag.
    static void onShow(mlt_properties, void* object, mlt_event_data data)
    {
        auto* record = static_cast<ShowRecord*>(object);
        mlt_frame frame = mlt_event_data_to_frame(data);
        if (!frame)
            return;
        QMutexLocker locker(&record->mutex);
        ++record->shown;
        if (qFuzzyIsNull(mlt_properties_get_double(MLT_FRAME_PROPERTIES(frame), "_speed")))
            record->stillSinceMark = true;
    }
    // Copies the flag without resetting it. A second stop with no mark in between would record the
    // same answer again.
    static void onStopping(mlt_properties, void* object, mlt_event_data)
    {
        auto* record = static_cast<ShowRecord*>(object);
        QMutexLocker locker(&record->mutex);
        record->stillBeforeStop << record->stillSinceMark;
    }
};

void TestTransport::stopsHandNoPlayingFrameOver_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("stop") << "stop";
    QTest::newRow("close with the mode of the media") << "close";
    QTest::newRow("consumer changed") << "consumerChanged";
    QTest::newRow("play after a seek restarts") << "seek-play";
}

// MLT 7.12's audio consumer keeps its last playing frame after handing it
// to its video thread; a stop in that moment closes the frame twice. Every
// stop of the program's own therefore first brings the consumer to a still
// frame, which the consumer thread shows itself and forgets: one is shown
// after the action began and before the consumer stops.
void TestTransport::stopsHandNoPlayingFrameOver()
{
    QFETCH(QString, how);
    ShowRecord record;
    // Address of the consumer already being listened to. A consumer that lives on into the next
    // round is recognised by it and not registered again.
    mlt_consumer watched = nullptr;
    auto watch = [&] {
        Mlt::Consumer* consumer = display().consumer();
        if (!consumer || consumer->get_consumer() == watched)
            return;
        watched = consumer->get_consumer();
        mlt_events_listen(consumer->get_properties(), &record, "consumer-frame-show", ShowRecord::onShow);
        mlt_events_listen(consumer->get_properties(), &record, "consumer-stopping", ShowRecord::onStopping);
    };
    // The record is a local of this test and a consumer may outlive it, so the listeners have to
    // be removed before the test ends.
    auto unwatch = [&] {
        if (Mlt::Consumer* consumer = display().consumer())
            mlt_events_disconnect(consumer->get_properties(), &record);
        watched = nullptr;
    };
    auto shownCount = [&record] { return record.count(); };

    for (int round = 0; round < 5; ++round) {
        // Not every way of stopping closes the clip, so a new one is set only when none is open.
        if (!display().producer())
            QCOMPARE(display().setProducer(colourClip(100000)), 0);
        watch();
        display().play(1.0);
        const int before = shownCount();
        // Three more frames prove that playback is under way, so the stop below really meets a
        // playing consumer.
        QTRY_VERIFY(shownCount() >= before + 3);
        record.mark();
        if (how == "stop") {
            display().stop();
        } else if (how == "close") {
            // Marks the mode as taken from the media and not chosen by the user, the case this row
            // is about.
            display().profile().set_explicit(false);
            display().close();
        } else if (how == "consumerChanged") {
            // The old consumer goes with its listeners; the new one may
            // take its address.
            QCOMPARE(display().consumerChanged(), 0);
            watched = nullptr;
        } else {
            display().seek(50 + round);
            // Marked again after the seek: the still frame that the seek itself brings must not
            // count for the restart inside play().
            record.mark();
            display().play(1.0);
            const int played = shownCount();
            QTRY_VERIFY(shownCount() >= played + 2);
            display().pause();
            // The stop needs a still frame shown after this point; the pause before it is not
            // enough by itself.
            record.mark();
            display().stop();
        }
    }
    unwatch();
    QMutexLocker locker(&record.mutex);
    // Without a single recorded stop the next check would pass with nothing tested.
    QVERIFY(!record.stillBeforeStop.isEmpty());
    QVERIFY(!record.stillBeforeStop.contains(false));
}

void TestTransport::consumerChanged()
{
    // Nothing to rebuild.
    QCOMPARE(display().consumerChanged(), 0);
    QVERIFY(!display().consumer());

    QCOMPARE(display().setProducer(colourClip(250)), 0);
    display().setVolume(0.6, true);
    display().pause();
    // A marker on the old consumer. Its absence later shows a new one better than the address
    // could, since that may be reused.
    display().consumer()->set("orvanta_test_old", 1);
    QSignalSpy started(&display(), &Mlt::HeadlessDisplay::started);

    QCOMPARE(display().consumerChanged(), 0);
    Mlt::Consumer* consumer = display().consumer();
    QVERIFY(consumer && consumer->is_valid());
    QVERIFY(!consumer->get("orvanta_test_old"));
    QVERIFY(!consumer->is_stopped());
    QCOMPARE(started.count(), 1);
    // The rebuilt consumer takes over the paused state and starts silent, while the level of 0.6
    // is kept for the next play.
    QCOMPARE(consumer->get_double("volume"), 0.0);
    QCOMPARE(display().volume(), 0.6);

    // A consumer that cannot be made: no consumer and nothing open.
    display().videoWidget()->setProperty("mlt_service", "no_such_consumer");
    QCOMPARE(display().consumerChanged(), 2);
    QVERIFY(!display().consumer());
    QVERIFY(!display().producer());
    // Nothing is compared after these calls; with no producer and no consumer they simply have to
    // return.
    display().play(1.0);
    display().pause();
    display().seek(3);
}

void TestTransport::jackWithoutServer()
{
    // Without a consumer there is nothing to attach to.
    QVERIFY(display().enableJack(true));
    QVERIFY(!display().consumer());

    QCOMPARE(display().setProducer(colourClip(250)), 0);
    Mlt::Consumer* consumer = display().consumer();
    // Counted before the attempt, so a filter left behind by the failed one would show as a
    // difference.
    const int filters = consumer->filter_count();
    // No JACK server: the filter is not made and the consumer keeps its sound.
    QVERIFY(!display().enableJack(true));
    QCOMPARE(consumer->filter_count(), filters);
    // The consumer's own sound may only be switched off when JACK has taken over.
    QVERIFY(consumer->get_int("audio_off") != 1);
    // Switching off what was never on counts as success and changes nothing.
    QVERIFY(display().enableJack(false));
    QCOMPARE(consumer->filter_count(), filters);

    // Transport goes on without it.
    display().play(1.0);
    display().seek(7);
    QCOMPARE(display().producer()->position(), 7);
}

void TestTransport::jackEventsMoveTransport()
{
    QCOMPARE(display().setProducer(colourClip(250)), 0);
    Mlt::Producer* producer = display().producer();
    // With the consumer gone no pull moves the producer, so the positions below are exact.
    display().closeConsumer();

    // The listeners as MLT calls them: with the controller given when
    // listening, and the position by value.
    Mlt::Controller* controller = &display();
    Mlt::Controller::on_jack_started(nullptr, controller, mlt_event_data_from_int(30));
    QCOMPARE(producer->get_speed(), 1.0);
    QCOMPARE(producer->position(), 30);
    Mlt::Controller::on_jack_stopped(nullptr, controller, mlt_event_data_from_int(12));
    QCOMPARE(producer->get_speed(), 0.0);
    QCOMPARE(producer->position(), 12);
    // Without a controller both listeners do nothing: the position stays at 12.
    Mlt::Controller::on_jack_started(nullptr, nullptr, mlt_event_data_from_int(30));
    Mlt::Controller::on_jack_stopped(nullptr, nullptr, mlt_event_data_from_int(30));
    QCOMPARE(producer->position(), 12);

    // With a running consumer the stop returns: at once when the consumer
    // cannot announce its pause (SDL 2's), and after a bounded wait when it
    // could but does not.
    QCOMPARE(display().setProducer(colourClip(250)), 0);
    // Fetched again because setProducer has replaced the clip and, after the close above, made a
    // new consumer.
    producer = display().producer();
    Mlt::Consumer* consumer = display().consumer();
    // Round 20 runs with the consumer as it is. Before round 21 the pause event is registered but
    // nobody fires it, so the wait has to run out by itself.
    for (int position : {20, 21}) {
        if (position == 21)
            mlt_events_register(consumer->get_properties(), "consumer-sdl-paused");
        display().play(1.0);
        QVERIFY(!consumer->is_stopped());
        display().onJackStopped(position);
        QCOMPARE(producer->get_speed(), 0.0);
        QCOMPARE(producer->position(), position);
    }
}

void TestTransport::eventWaiter_data()
{
    QTest::addColumn<QString>("sender");
    QTest::addColumn<bool>("arrives");
    QTest::newRow("never sent") << "none" << false;
    QTest::newRow("sent from another thread") << "thread" << true;
    QTest::newRow("sent before the wait") << "before" << true;
}

void TestTransport::eventWaiter()
{
    QFETCH(QString, sender);
    QFETCH(bool, arrives);
    // Any MLT service would do as the source of the event; the filter is not applied to anything.
    Mlt::Filter service(display().profile(), "brightness");
    mlt_properties properties = service.get_properties();
    // MLT knows events by name for each object, so the name is registered before anyone listens
    // for it or fires it.
    mlt_events_register(properties, "orvanta-test-event");
    auto send = [properties] {
        mlt_events_fire(properties, "orvanta-test-event", mlt_event_data_none());
    };

    // Declared after the service and so destroyed before it, while the object it listens to still
    // exists.
    Mlt::EventWaiter waiter;
    QVERIFY(waiter.listen(service, "orvanta-test-event"));
    std::thread thread;
    if (sender == "thread") {
        thread = std::thread([send] {
            // The delay lets the wait begin first in nearly all runs; an early event is the
            // subject of the next row.
            QThread::msleep(20);
            send();
        });
    } else if (sender == "before") {
        // The waiter has to remember the event, since nobody is waiting at this moment.
        send();
    }
    // 30 seconds is only an upper limit, as the wait ends with the event. The row without one has
    // to sit out its 50 ms.
    QCOMPARE(waiter.wait(arrives ? 30000 : 50), arrives);
    if (thread.joinable())
        thread.join();
    // No longer listening: a late event reaches nobody, and listening
    // again starts afresh.
    send();
    QVERIFY(waiter.listen(service, "orvanta-test-event"));
    // A wait of 0 just asks for the present state: the late event above must not have been kept.
    QVERIFY(!waiter.wait(0));
}

void TestTransport::transportControlForwards_data()
{
    QTest::addColumn<QByteArray>("slot");
    QTest::addColumn<int>("argument");
    QTest::addColumn<double>("speed");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("signal");
    // -1: no argument. Every row starts paused at frame 50 of a 100-frame clip.
    QTest::newRow("play()") << QByteArray("play") << -1 << 1.0 << 50 << "playing";
    QTest::newRow("play(0)") << QByteArray("play") << 0 << 0.0 << 50 << "paused";
    QTest::newRow("pause") << QByteArray("pause") << -1 << 0.0 << 50 << "paused";
    QTest::newRow("seek") << QByteArray("seek") << 12 << 0.0 << 12 << "paused";
    // Stopping goes back to the first frame and announces neither playing nor paused.
    QTest::newRow("stop") << QByteArray("stop") << -1 << 0.0 << 0 << "";
    QTest::newRow("rewind") << QByteArray("rewind") << -1 << -1.0 << 50 << "playing";
    QTest::newRow("fastForward") << QByteArray("fastForward") << -1 << 1.0 << 50 << "playing";
    // The clip's in and out points lie at its ends, so from 50 the nearest stops are 0 and 99.
    QTest::newRow("previous") << QByteArray("previous") << 50 << 0.0 << 0 << "paused";
    QTest::newRow("next") << QByteArray("next") << 50 << 0.0 << 99 << "paused";
    // Setting a point moves neither the position nor the speed; its effect is read from the
    // producer at the end of the test.
    QTest::newRow("setIn") << QByteArray("setIn") << 10 << 0.0 << 50 << "";
    QTest::newRow("setOut") << QByteArray("setOut") << 60 << 0.0 << 50 << "";
}

void TestTransport::transportControlForwards()
{
    QFETCH(QByteArray, slot);
    QFETCH(int, argument);
    QFETCH(double, speed);
    QFETCH(int, position);
    QFETCH(QString, signal);
    QCOMPARE(display().setProducer(colourClip(100)), 0);
    // No consumer, so the position stays where the slot puts it even at speed 1 or -1.
    display().closeConsumer();
    Mlt::Producer* producer = display().producer();
    producer->set_speed(0);
    producer->seek(50);
    QSignalSpy playing(&display(), &Mlt::HeadlessDisplay::playing);
    QSignalSpy paused(&display(), &Mlt::HeadlessDisplay::paused);

    // The display gives out a const pointer, but calling a slot by name needs a changeable object.
    auto* transport = const_cast<TransportControllable*>(display().transportControl());
    bool invoked = false;
    // Slots are found at run time by name and argument type: play takes a double, the others an
    // int. A mismatch gives false instead of a compile error, hence the check of invoked. On the
    // same thread the call runs at once, so the results can be read directly afterwards.
    if (argument < 0)
        invoked = QMetaObject::invokeMethod(transport, slot.constData());
    else if (slot == "play")
        invoked = QMetaObject::invokeMethod(transport, slot.constData(), Q_ARG(double, argument));
    else
        invoked = QMetaObject::invokeMethod(transport, slot.constData(), Q_ARG(int, argument));
    QVERIFY(invoked);
    QCOMPARE(producer->get_speed(), speed);
    QCOMPARE(producer->position(), position);
    QCOMPARE(playing.count(), signal == "playing" ? 1 : 0);
    QCOMPARE(paused.count(), signal == "paused" ? 1 : 0);
    if (slot == "setIn" || slot == "setOut")
        QCOMPARE(producer->get_int(slot == "setIn" ? "in" : "out"), argument);
}

ORVANTA_TEST_CORE_MAIN(TestTransport)

#include "tst_transport.moc"
