#include "logcapture.h"
#include "testsupport.h"

#include "enginecriticalsection.h"
#include "eventwaiter.h"
#include "headlessdisplay.h"
#include "mltcontroller.h"

#include <tamselsettings.h>

#include <Mlt.h>
#include <framework/mlt.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QSemaphore>
#include <QSharedPointer>
#include <QThread>
#include <QtTest>

#include <atomic>
#include <clocale>
#include <cstdio>
#include <memory>
#include <thread>

namespace {

// How long a check waits for the engine's threads: under the sanitizer, on a
// machine busy with other tests, a few frames can take many seconds, and
// Qt's five-second default ran out once.
const int kWaitMs = 20000;

using Section = Mlt::EngineCriticalSection;

Mlt::HeadlessDisplay& display()
{
    return *static_cast<Mlt::HeadlessDisplay*>(Mlt::Controller::singleton());
}

// Small frames keep the stress within seconds on two cores.
void makeSmall(Mlt::Profile& profile)
{
    profile.set_width(320);
    profile.set_height(180);
    profile.set_frame_rate(25, 1);
    profile.set_sample_aspect(1, 1);
    profile.set_display_aspect(16, 9);
    profile.set_progressive(1);
    profile.set_explicit(1);
}

// A timeline of 10 000 frames: red on a video track, a tone on an audio
// track.
Mlt::Tractor* colourAndToneTimeline(Mlt::Profile& profile)
{
    auto* tractor = new Mlt::Tractor(profile);
    Mlt::Playlist video(profile);
    Mlt::Playlist audio(profile);
    Mlt::Producer colour(profile, "color:#ff0000");
    colour.set("length", 100000);
    colour.set_in_and_out(0, 99999);
    Mlt::Producer tone(profile, "tone");
    tone.set("length", 100000);
    tone.set_in_and_out(0, 99999);
    video.append(colour, 0, 9999);
    audio.append(tone, 0, 9999);
    tractor->set_track(video, 0);
    tractor->set_track(audio, 1);
    return tractor;
}

// What the probes saw: pulls and deferred work on the services they sit
// on, and how much of it happened while another thread held the section.
struct ProbeCounts
{
    std::atomic<int> pulls {0};
    std::atomic<int> images {0};
    std::atomic<int> audios {0};
    std::atomic<int> violations {0};
};

ProbeCounts& probeCounts()
{
    static ProbeCounts counts;
    return counts;
}

bool heldElsewhere()
{
    return Section::isHeld() && !Section::isHeldByCurrentThread();
}

int probeImage(mlt_frame frame, uint8_t** buffer, mlt_image_format* format, int* width,
               int* height, int writable)
{
    auto filter = static_cast<mlt_filter>(mlt_frame_pop_service(frame));
    ++probeCounts().images;
    if (heldElsewhere())
        ++probeCounts().violations;
    const int delay = mlt_properties_get_int(MLT_FILTER_PROPERTIES(filter), "delay_us");
    if (delay > 0)
        QThread::usleep(delay);
    return mlt_frame_get_image(frame, buffer, format, width, height, writable);
}

int probeAudio(mlt_frame frame, void** buffer, mlt_audio_format* format, int* frequency,
               int* channels, int* samples)
{
    mlt_frame_pop_audio(frame);
    ++probeCounts().audios;
    if (heldElsewhere())
        ++probeCounts().violations;
    return mlt_frame_get_audio(frame, buffer, format, frequency, channels, samples);
}

mlt_frame probeProcess(mlt_filter filter, mlt_frame frame)
{
    ++probeCounts().pulls;
    if (heldElsewhere())
        ++probeCounts().violations;
    mlt_frame_push_service(frame, filter);
    mlt_frame_push_get_image(frame, probeImage);
    mlt_frame_push_audio(frame, filter);
    mlt_frame_push_audio(frame, reinterpret_cast<void*>(probeAudio));
    return frame;
}

// Attaches a probe to the service; delayUs slows its image work down.
void attachProbe(Mlt::Service& service, int delayUs = 0)
{
    mlt_filter filter = mlt_filter_new();
    filter->process = probeProcess;
    mlt_properties_set_int(MLT_FILTER_PROPERTIES(filter), "delay_us", delayUs);
    mlt_service_attach(service.get_service(), filter);
    mlt_filter_close(filter);
}

void resetProbes()
{
    probeCounts().pulls = 0;
    probeCounts().images = 0;
    probeCounts().audios = 0;
    probeCounts().violations = 0;
}

// The order of the undo command base: cancel, enter, un-cancel, change,
// leave.
template <typename Change>
void inSection(Mlt::Consumer* consumer, Change change)
{
    Mlt::set_cancelled(consumer, 1);
    w_enter_critical();
    Mlt::set_cancelled(consumer, 0);
    change();
    w_leave_critical();
}

// A timeline shaped like the program's (a background track, video tracks
// composited over it, audio tracks mixed) and random edits of the kinds
// the timeline makes through its playlists.
class TimelineFuzzer
{
public:
    TimelineFuzzer(Mlt::Profile& profile, quint32 seed)
        : m_profile(profile)
        , m_random(seed)
        , m_tractor(profile)
    {
        auto* black = new Mlt::Producer(profile, "color:#000000");
        black->set("length", kParentLength);
        black->set_in_and_out(0, kParentLength - 1);
        m_background.reset(black);
        const char* colours[] = {"color:#ff0000", "color:#00ff00", "color:#0000ff", "color:#ffff00"};
        for (const char* colour : colours) {
            auto* producer = new Mlt::Producer(profile, colour);
            producer->set("length", kParentLength);
            producer->set_in_and_out(0, kParentLength - 1);
            attachProbe(*producer);
            m_video.append(QSharedPointer<Mlt::Producer>(producer));
        }
        for (int frequency : {440, 880}) {
            auto* producer = new Mlt::Producer(profile, "tone");
            producer->set("frequency", frequency);
            producer->set("length", kParentLength);
            producer->set_in_and_out(0, kParentLength - 1);
            attachProbe(*producer);
            m_audio.append(QSharedPointer<Mlt::Producer>(producer));
        }

        Mlt::Playlist background(profile);
        background.set("id", "background");
        background.append(*m_background, 0, 2999);
        m_tractor.set_track(background, 0);
        for (int i = 1; i <= 4; ++i) {
            Mlt::Playlist track(profile);
            track.set("_fuzz_audio", i > 2 ? 1 : 0);
            for (int clip = 0; clip < 6; ++clip)
                appendClip(track);
            m_tractor.set_track(track, i);
        }
        plantTransitions();
        attachProbe(m_tractor);
        m_baseTracks = m_tractor.count();
    }

    Mlt::Tractor& tractor() { return m_tractor; }
    int edits() const { return m_edits; }

    // One random edit of a random track, or of the track list.
    void edit()
    {
        ++m_edits;
        const int kind = m_random.bounded(100);
        if (kind < 3) {
            addOrRemoveTrack();
            return;
        }
        const int trackIndex = 1 + m_random.bounded(m_tractor.count() - 1);
        QScopedPointer<Mlt::Producer> track(m_tractor.track(trackIndex));
        Mlt::Playlist playlist(*track);
        const bool audio = playlist.get_int("_fuzz_audio");
        const int count = playlist.count();
        if (qEnvironmentVariableIsSet("ORVANTA_CRITICAL_TRACE"))
            std::fprintf(stderr, "edit %d: kind %d track %d of %d entries\n", m_edits, kind, trackIndex, count);
        if (kind < 14) {
            appendClip(playlist);
        } else if (kind < 25) {
            Mlt::Producer& parent = randomParent(audio);
            const int in = m_random.bounded(kParentLength - 120);
            playlist.insert(parent, m_random.bounded(count + 1), in, in + 5 + m_random.bounded(80));
        } else if (kind < 35) {
            if (count > 1)
                playlist.remove(m_random.bounded(count));
        } else if (kind < 47) {
            resizeClip(playlist);
        } else if (kind < 56) {
            splitClip(playlist);
        } else if (kind < 63) {
            if (count > 1)
                playlist.move(m_random.bounded(count), m_random.bounded(count));
        } else if (kind < 70) {
            playlist.insert_blank(m_random.bounded(count + 1), m_random.bounded(30));
        } else if (kind < 74) {
            playlist.consolidate_blanks(0);
        } else if (kind < 86) {
            addTransitionEntry(playlist, audio);
        } else if (kind < 92) {
            filterClip(playlist, audio);
        } else if (kind < 95) {
            if (count > 1) {
                const int start = m_random.bounded(qMax(1, playlist.get_playtime()));
                playlist.remove_region(start, 1 + m_random.bounded(40));
            }
        } else if (kind < 97) {
            if (count > 1) {
                QScopedPointer<Mlt::Producer> blank(playlist.replace_with_blank(m_random.bounded(count)));
            }
        } else {
            changeParent(audio);
        }
        if (playlist.count() == 0)
            playlist.blank(0);
    }

    // Inconsistencies of the playlists and tracks, empty when none.
    QStringList check()
    {
        QStringList problems;
        int longest = 0;
        for (int i = 0; i < m_tractor.count(); ++i) {
            QScopedPointer<Mlt::Producer> track(m_tractor.track(i));
            if (!track || !track->is_valid()) {
                problems << QString("track %1 missing").arg(i);
                continue;
            }
            Mlt::Playlist playlist(*track);
            int sum = 0;
            for (int j = 0; j < playlist.count(); ++j) {
                QScopedPointer<Mlt::ClipInfo> info(playlist.clip_info(j));
                if (!info) {
                    problems << QString("track %1 clip %2 has no info").arg(i).arg(j);
                    continue;
                }
                if (info->start != sum)
                    problems << QString("track %1 clip %2 starts at %3, not %4").arg(i).arg(j).arg(info->start).arg(sum);
                if (info->frame_count != info->frame_out - info->frame_in + 1)
                    problems << QString("track %1 clip %2 counts %3 frames for %4..%5")
                                    .arg(i).arg(j).arg(info->frame_count).arg(info->frame_in).arg(info->frame_out);
                if (!playlist.is_blank(j)
                    && (info->frame_in < 0 || info->frame_out >= info->length || !info->producer))
                    problems << QString("track %1 clip %2 outside its media").arg(i).arg(j);
                sum += info->frame_count;
            }
            if (sum != playlist.get_playtime())
                problems << QString("track %1 plays %2 frames, its clips %3").arg(i).arg(playlist.get_playtime()).arg(sum);
            longest = qMax(longest, sum);
        }
        if (m_tractor.get_playtime() != longest)
            problems << QString("tractor plays %1 frames, its longest track %2").arg(m_tractor.get_playtime()).arg(longest);
        return problems;
    }

private:
    static constexpr int kParentLength = 4000;

    Mlt::Producer& randomParent(bool audio)
    {
        auto& parents = audio ? m_audio : m_video;
        return *parents.at(m_random.bounded(parents.size()));
    }

    void appendClip(Mlt::Playlist& playlist)
    {
        Mlt::Producer& parent = randomParent(playlist.get_int("_fuzz_audio"));
        const int in = m_random.bounded(kParentLength - 120);
        playlist.append(parent, in, in + 5 + m_random.bounded(80));
    }

    // A clip index that is media (no blank, no transition), or -1.
    int randomMediaClip(Mlt::Playlist& playlist, int minimumLength = 1, int lastIndex = -1)
    {
        const int count = lastIndex < 0 ? playlist.count() : lastIndex + 1;
        if (count <= 0)
            return -1;
        const int start = m_random.bounded(count);
        for (int k = 0; k < count; ++k) {
            const int i = (start + k) % count;
            if (playlist.is_blank(i) || playlist.is_mix(i))
                continue;
            QScopedPointer<Mlt::ClipInfo> info(playlist.clip_info(i));
            if (info && info->producer && info->frame_count >= minimumLength
                && !info->producer->get("orvanta:transition"))
                return i;
        }
        return -1;
    }

    void resizeClip(Mlt::Playlist& playlist)
    {
        const int i = randomMediaClip(playlist);
        if (i < 0)
            return;
        QScopedPointer<Mlt::ClipInfo> info(playlist.clip_info(i));
        const int in = qBound(0, info->frame_in + m_random.bounded(-10, 11), info->length - 2);
        const int out = qBound(in, info->frame_out + m_random.bounded(-10, 11), info->length - 1);
        playlist.resize_clip(i, in, out);
    }

    void splitClip(Mlt::Playlist& playlist)
    {
        const int i = randomMediaClip(playlist, 3);
        if (i < 0)
            return;
        QScopedPointer<Mlt::ClipInfo> info(playlist.clip_info(i));
        playlist.split(i, m_random.bounded(info->frame_count - 2));
    }

    // A transition as the timeline makes one: a small tractor of the two
    // clips' overlapping parts with a dissolve and an audio mix, placed as
    // its own entry between the shortened clips.
    void addTransitionEntry(Mlt::Playlist& playlist, bool audio)
    {
        const int count = playlist.count();
        if (count < 2)
            return;
        const int i = randomMediaClip(playlist, 14, count - 2);
        if (i < 0 || playlist.is_blank(i + 1) || playlist.is_mix(i + 1))
            return;
        QScopedPointer<Mlt::ClipInfo> left(playlist.clip_info(i));
        QScopedPointer<Mlt::ClipInfo> right(playlist.clip_info(i + 1));
        if (!right->producer || right->frame_count < 14 || right->producer->get("orvanta:transition"))
            return;
        const int length = 2 + m_random.bounded(8);
        Mlt::Tractor mix(m_profile);
        mix.set("orvanta:transition", "lumaMix");
        // parent() is the clip itself when it is no cut.
        Mlt::Producer& leftParent = left->producer->parent();
        Mlt::Producer& rightParent = right->producer->parent();
        QScopedPointer<Mlt::Producer> a(leftParent.cut(left->frame_out - length + 1, left->frame_out));
        QScopedPointer<Mlt::Producer> b(rightParent.cut(right->frame_in, right->frame_in + length - 1));
        mix.set_track(*a, 0);
        mix.set_track(*b, 1);
        Mlt::Transition dissolve(m_profile, "luma");
        Mlt::Transition sound(m_profile, "mix");
        sound.set("start", -1.0);
        mix.plant_transition(dissolve, 0, 1);
        if (audio || m_random.bounded(2))
            mix.plant_transition(sound, 0, 1);
        playlist.resize_clip(i, left->frame_in, left->frame_out - length);
        playlist.resize_clip(i + 1, right->frame_in + length, right->frame_out);
        playlist.insert(mix, i + 1, 0, length - 1);
    }

    // Fades are filters on a clip; some are taken off again.
    void filterClip(Mlt::Playlist& playlist, bool audio)
    {
        const int i = randomMediaClip(playlist);
        if (i < 0)
            return;
        QScopedPointer<Mlt::Producer> clip(playlist.get_clip(i));
        if (!clip)
            return;
        if (clip->filter_count() > 0 && m_random.bounded(3) == 0) {
            QScopedPointer<Mlt::Filter> filter(clip->filter(0));
            clip->detach(*filter);
            return;
        }
        Mlt::Filter filter(m_profile, audio ? "volume" : "brightness");
        filter.set("orvanta:filter", audio ? "fadeInVolume" : "fadeInBrightness");
        if (audio)
            filter.set("level", "0=-60;10=0");
        else
            filter.set("level", "0=0;10=1");
        filter.set_in_and_out(clip->get_in(), clip->get_in() + 10);
        clip->attach(filter);
    }

    void changeParent(bool audio)
    {
        Mlt::Producer& parent = randomParent(audio);
        if (audio)
            parent.set("frequency", 200 + m_random.bounded(1000));
        else
            parent.set("resource", QString("color:#%1").arg(m_random.bounded(0x1000000), 6, 16, QChar('0')).toLatin1().constData());
    }

    // Tracks beyond the first ones come and go at the end of the list.
    void addOrRemoveTrack()
    {
        if (m_tractor.count() > m_baseTracks && m_random.bounded(2)) {
            m_tractor.remove_track(m_tractor.count() - 1);
            return;
        }
        if (m_tractor.count() >= m_baseTracks + 3)
            return;
        Mlt::Playlist track(m_profile);
        track.set("_fuzz_audio", 0);
        for (int clip = 0; clip < 3; ++clip)
            appendClip(track);
        m_tractor.insert_track(track, m_tractor.count());
    }

    void plantTransitions()
    {
        Mlt::Field* field = m_tractor.field();
        for (int i = 1; i < m_tractor.count(); ++i) {
            Mlt::Transition mix(m_profile, "mix");
            mix.set("always_active", 1);
            mix.set("sum", 1);
            field->plant_transition(mix, 0, i);
        }
        for (int i = 1; i <= 2; ++i) {
            Mlt::Transition blend(m_profile, "frei0r.cairoblend");
            if (!blend.is_valid())
                continue;
            blend.set("always_active", 1);
            field->plant_transition(blend, 0, i);
        }
        delete field;
    }

    Mlt::Profile& m_profile;
    QRandomGenerator m_random;
    Mlt::Tractor m_tractor;
    QScopedPointer<Mlt::Producer> m_background;
    QVector<QSharedPointer<Mlt::Producer>> m_video;
    QVector<QSharedPointer<Mlt::Producer>> m_audio;
    int m_baseTracks = 0;
    int m_edits = 0;
};

// How long edits waited for the section, in microseconds.
struct Waits
{
    qint64 first = 0;
    qint64 longestLater = 0;
};

// Runs the edits against a consumer that renders the fuzzer's tractor.
// guarded: each edit inside the section, as the command base does.
Waits runEdits(TimelineFuzzer& fuzzer, Mlt::Consumer* consumer, int edits, bool guarded,
               quint32 seed, const std::function<void()>& insideExtra = {})
{
    QRandomGenerator pause(seed ^ 0x5a5a5a5au);
    Waits waits;
    for (int i = 0; i < edits; ++i) {
        if (guarded) {
            QElapsedTimer timer;
            timer.start();
            Mlt::set_cancelled(consumer, 1);
            w_enter_critical();
            const qint64 waited = timer.nsecsElapsed() / 1000;
            if (i == 0)
                waits.first = waited;
            else
                waits.longestLater = qMax(waits.longestLater, waited);
            Mlt::set_cancelled(consumer, 0);
            fuzzer.edit();
            if (insideExtra && i % 7 == 0)
                insideExtra();
            w_leave_critical();
        } else {
            fuzzer.edit();
        }
        // Let the consumer render between some edits, and not between others.
        const int rest = pause.bounded(6);
        if (rest > 2)
            QThread::usleep(rest * 400);
    }
    return waits;
}

const int kEdits = 400;

#if defined(ORVANTA_ASAN_BUILD)
// The same edits with nothing between them and the rendering. Exit code 0
// when the process survived them.
const bool unguardedRegistered = OrvantaTest::registerChild("unguarded", [](int, char**) {
    std::setlocale(LC_NUMERIC, "C");
    Mlt::Factory::init();
    Mlt::Profile profile;
    makeSmall(profile);
    TimelineFuzzer fuzzer(profile, 20240611u);
    Mlt::Consumer consumer(profile, "null");
    consumer.set("real_time", -3);
    consumer.set("terminate_on_pause", 0);
    consumer.connect(fuzzer.tractor());
    fuzzer.tractor().set_speed(1.0);
    consumer.start();
    QThread::msleep(200);
    for (int round = 0; round < 3; ++round)
        runEdits(fuzzer, &consumer, kEdits, false, 20240611u + round);
    consumer.stop();
    std::fputs("survived\n", stdout);
    return 0;
});
#endif

} // namespace

class TestCritical : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void withoutConsumer();
    void leaveWithoutEnterWarns();
    void cancelSwitch();
    void tractorLockLeavesDeferredWork();
    void sectionHoldsOffPullsAndDeferredWork_data();
    void sectionHoldsOffPullsAndDeferredWork();
    void protectingRunningConsumerKeepsPlayback_data();
    void protectingRunningConsumerKeepsPlayback();
    void protectingRunningPlainConsumerRestartsOnce();
    void editingThreadMayRender();
    void reconnectReleasesAfterThePull();
    void editsAloneAreSound_data();
    void editsAloneAreSound();
    void stressRandomEdits_data();
    void stressRandomEdits();
    void everyFrameShownSurvivesPausesAndSeeks();
#if defined(ORVANTA_ASAN_BUILD)
    void unguardedEditsRace();
#endif
};

void TestCritical::initTestCase()
{
    std::setlocale(LC_NUMERIC, "C");
    LogCapture::instance();
    qputenv("JACK_NO_START_SERVER", "1");
}

void TestCritical::init()
{
    TamselSettings& settings = TamselSettings::singleton();
    settings.setPlayerGPU(false);
    settings.setPlayerRealtime(true);
    Mlt::Controller::destroy();
    makeSmall(display().profile());
    resetProbes();
    LogCapture::instance()->clear();
}

void TestCritical::cleanup()
{
    QVERIFY(!Section::isHeld());
    Mlt::Controller::destroy();
}

void TestCritical::withoutConsumer()
{
    QVERIFY(!Section::isHeld());
    // Without anything rendering it is a lock and an unlock: many rounds
    // leave nothing held and nothing cancelled.
    for (int i = 0; i < 10000; ++i) {
        Mlt::set_cancelled(nullptr, 1);
        w_enter_critical();
        Mlt::set_cancelled(nullptr, 0);
        w_leave_critical();
    }
    QVERIFY(!Section::isHeld());
    QCOMPARE(Mlt::is_cancelled(nullptr), 0);

    // Nesting counts levels.
    w_enter_critical();
    QVERIFY(Section::isHeld());
    QVERIFY(Section::isHeldByCurrentThread());
    w_enter_critical();
    w_leave_critical();
    QVERIFY(Section::isHeldByCurrentThread());
    // Another thread sees it held, not by itself.
    bool heldThere = false;
    bool mineThere = true;
    std::thread other([&] {
        heldThere = Section::isHeld();
        mineThere = Section::isHeldByCurrentThread();
    });
    other.join();
    QVERIFY(heldThere);
    QVERIFY(!mineThere);
    w_leave_critical();
    QVERIFY(!Section::isHeld());
}

void TestCritical::leaveWithoutEnterWarns()
{
    w_leave_critical();
    QVERIFY(LogCapture::instance()->contains(Logger::Warning, "without holding it"));
    QVERIFY(!Section::isHeld());
    // A leave on another thread than the holder's does not end the section.
    w_enter_critical();
    std::thread other([] { w_leave_critical(); });
    other.join();
    QVERIFY(Section::isHeldByCurrentThread());
    w_leave_critical();
    QVERIFY(!Section::isHeld());
}

void TestCritical::cancelSwitch()
{
    Mlt::Profile& profile = display().profile();
    Mlt::Consumer consumer(profile, "null");
    QVERIFY(consumer.is_valid());
    QVERIFY(!Section::isProtected(&consumer));
    QCOMPARE(Mlt::is_cancelled(&consumer), 0);
    Mlt::set_cancelled(&consumer, 1);
    QCOMPARE(Mlt::is_cancelled(&consumer), 1);
    // Cancelling protects; protecting again changes nothing.
    QVERIFY(Section::isProtected(&consumer));
    QVERIFY(Section::protect(&consumer));
    QVERIFY(consumer.is_stopped());
    Mlt::set_cancelled(&consumer, 0);
    QCOMPARE(Mlt::is_cancelled(&consumer), 0);
    QVERIFY(Section::isProtected(&consumer));
    QVERIFY(!Section::protect(static_cast<Mlt::Consumer*>(nullptr)));
    QVERIFY(!Section::isProtected(static_cast<mlt_consumer>(nullptr)));
}

// Why a lock of the timeline's own service is not enough: MLT takes it
// while pulling a frame, but the frame's deferred image work runs later,
// on the consumer's threads, without it.
void TestCritical::tractorLockLeavesDeferredWork()
{
    Mlt::Profile& profile = display().profile();
    Mlt::Tractor tractor(profile);
    Mlt::Playlist track(profile);
    Mlt::Producer colour(profile, "color:#ff0000");
    colour.set("length", 100000);
    colour.set_in_and_out(0, 99999);
    track.append(colour, 0, 9999);
    tractor.set_track(track, 0);
    // Slow image work, so the workers lag behind the pulls and frames wait
    // in the queue with their image work still to do.
    attachProbe(tractor, 20000);
    Mlt::Consumer consumer(profile, "null");
    consumer.set("real_time", -3);
    consumer.set("terminate_on_pause", 0);
    consumer.connect(tractor);
    tractor.set_speed(1.0);
    consumer.start();
    QTRY_VERIFY_WITH_TIMEOUT(probeCounts().images > 10, kWaitMs);

    // Under the lock the workers go on with the image work of frames pulled
    // before; the time the lock is held is that of three such calls.
    mlt_service_lock(tractor.get_service());
    const int pulls = probeCounts().pulls;
    const int images = probeCounts().images;
    QElapsedTimer held;
    held.start();
    while (probeCounts().images < images + 3 && held.elapsed() < 20000)
        QThread::msleep(5);
    const int pullsDuring = probeCounts().pulls - pulls;
    const int imagesDuring = probeCounts().images - images;
    mlt_service_unlock(tractor.get_service());
    consumer.stop();
    qInfo("under the tractor's lock: %d pulls, %d deferred image calls", pullsDuring, imagesDuring);
    QCOMPARE(pullsDuring, 0);
    QVERIFY(imagesDuring > 0);
}

void TestCritical::sectionHoldsOffPullsAndDeferredWork_data()
{
    QTest::addColumn<QString>("service");
    QTest::addColumn<int>("realTime");
    QTest::newRow("null, 3 worker threads") << "null" << -3;
    QTest::newRow("null, read-ahead thread") << "null" << 1;
    QTest::newRow("sdl2_audio, 2 worker threads") << "sdl2_audio" << -2;
    QTest::newRow("sdl2_audio, read-ahead thread") << "sdl2_audio" << 1;
}

void TestCritical::sectionHoldsOffPullsAndDeferredWork()
{
    QFETCH(QString, service);
    QFETCH(int, realTime);
    Mlt::Profile& profile = display().profile();
    std::unique_ptr<Mlt::Tractor> timeline(colourAndToneTimeline(profile));
    Mlt::Tractor& tractor = *timeline;
    attachProbe(tractor, 3000);
    Mlt::FilteredConsumer consumer(profile, service.toLatin1().constData());
    QVERIFY(consumer.is_valid());
    consumer.set("real_time", realTime);
    consumer.set("terminate_on_pause", 0);
    QVERIFY(Section::protect(&consumer));
    consumer.connect(tractor);
    tractor.set_speed(1.0);
    consumer.start();
    QTRY_VERIFY_WITH_TIMEOUT(probeCounts().images > 10 && probeCounts().audios > 10, kWaitMs);

    for (int round = 0; round < 3; ++round) {
        Mlt::set_cancelled(&consumer, 1);
        w_enter_critical();
        Mlt::set_cancelled(&consumer, 0);
        const int pulls = probeCounts().pulls;
        const int images = probeCounts().images;
        const int audios = probeCounts().audios;
        // The consumer's threads come for more work and wait for the
        // section.
        QElapsedTimer waited;
        waited.start();
        while (Section::waitingRenderers() == 0 && waited.elapsed() < 20000)
            QThread::msleep(5);
        QVERIFY(Section::waitingRenderers() > 0);
        const int pullsDuring = probeCounts().pulls - pulls;
        const int imagesDuring = probeCounts().images - images;
        const int audiosDuring = probeCounts().audios - audios;
        w_leave_critical();
        QCOMPARE(pullsDuring, 0);
        QCOMPARE(imagesDuring, 0);
        QCOMPARE(audiosDuring, 0);
        // And it renders again afterwards.
        const int after = probeCounts().images;
        QTRY_VERIFY_WITH_TIMEOUT(probeCounts().images > after + 2, kWaitMs);
    }
    QCOMPARE(probeCounts().violations.load(), 0);
    QVERIFY(!consumer.is_stopped());
    consumer.stop();
}

void TestCritical::protectingRunningConsumerKeepsPlayback_data()
{
    QTest::addColumn<bool>("realtime");
    QTest::addColumn<double>("speed");
    QTest::newRow("playing, real time") << true << 1.0;
    QTest::newRow("playing, every frame shown") << false << 1.0;
    QTest::newRow("playing backwards") << true << -1.0;
    QTest::newRow("paused") << true << 0.0;
}

void TestCritical::protectingRunningConsumerKeepsPlayback()
{
    QFETCH(bool, realtime);
    QFETCH(double, speed);
    TamselSettings::singleton().setPlayerRealtime(realtime);
    Mlt::Profile& profile = display().profile();
    auto* clip = new Mlt::Producer(profile, "color:#00ff00");
    clip->set("length", 100000);
    clip->set_in_and_out(0, 99999);
    QCOMPARE(display().setProducer(clip), 0);
    display().seek(5000);
    if (qFuzzyIsNull(speed)) {
        display().pause();
    } else {
        display().play(speed);
    }
    Mlt::Consumer* consumer = display().consumer();
    QVERIFY(consumer && !consumer->is_stopped());
    // The display protects its consumer as it makes it.
    QVERIFY(Section::isProtected(consumer));
    LogCapture::instance()->clear();
    // Let it render into its stride: paused on the frame sought, or ten
    // frames on in the direction it plays.
    if (qFuzzyIsNull(speed))
        QTRY_COMPARE_WITH_TIMEOUT(consumer->position(), 5000, kWaitMs);
    else
        QTRY_VERIFY_WITH_TIMEOUT((consumer->position() - 5000) * speed >= 10, kWaitMs);

    const int before = consumer->position();
    inSection(consumer, [] {});
    QVERIFY(Section::isProtected(display().consumer()));
    QCOMPARE(display().consumer(), consumer);
    QVERIFY(!consumer->is_stopped());
    QCOMPARE(display().producer()->get_speed(), speed);
    if (qFuzzyIsNull(speed)) {
        // A paused consumer asked for a picture shows the frame it stands
        // on.
        Mlt::EventWaiter shown;
        QVERIFY(shown.listen(*consumer, "consumer-frame-show"));
        display().refreshConsumer(false);
        QVERIFY(shown.wait(20000));
        QCOMPARE(consumer->position(), before);
        QCOMPARE(display().producer()->position(), before);
    } else {
        // It goes on from the frame shown, not from where the producer had
        // run ahead to.
        QTRY_VERIFY_WITH_TIMEOUT(consumer->position() != before, kWaitMs);
        const int step = consumer->position() - before;
        QVERIFY2(step * speed > 0 && qAbs(step) < 12,
                 qPrintable(QString("from %1 to %2").arg(before).arg(consumer->position())));
        const int later = consumer->position();
        QTRY_VERIFY_WITH_TIMEOUT(qAbs(consumer->position() - later) >= 10, kWaitMs);
    }
    // No edit restarts it.
    inSection(consumer, [] {});
    QVERIFY(LogCapture::instance()->messages().filter("restarting it once").isEmpty());
}

void TestCritical::protectingRunningPlainConsumerRestartsOnce()
{
    // A consumer nobody protected before it started: its first edit stops
    // and restarts it once, on the frame it had shown; later edits do not.
    Mlt::Profile& profile = display().profile();
    Mlt::Producer clip(profile, "color:#0000ff");
    clip.set("length", 100000);
    clip.set_in_and_out(0, 99999);
    Mlt::Consumer consumer(profile, "null");
    consumer.set("real_time", 1);
    consumer.connect(clip);
    clip.set_speed(1.0);
    QCOMPARE(consumer.start(), 0);
    QTRY_VERIFY_WITH_TIMEOUT(consumer.position() >= 10, kWaitMs);
    QVERIFY(!Section::isProtected(&consumer));
    LogCapture::instance()->clear();

    inSection(&consumer, [] {});
    QVERIFY(Section::isProtected(&consumer));
    QVERIFY(!consumer.is_stopped());
    QVERIFY(!LogCapture::instance()->messages().filter("restarting it once").isEmpty());
    const int after = consumer.position();
    QTRY_VERIFY_WITH_TIMEOUT(consumer.position() >= after + 10, kWaitMs);

    LogCapture::instance()->clear();
    inSection(&consumer, [] {});
    QVERIFY(LogCapture::instance()->messages().filter("restarting it once").isEmpty());
    consumer.stop();
}

// A frame the consumer handed out before an edit (the one on screen, say)
// may be rendered by the editing thread inside the edit without it waiting
// for itself.
void TestCritical::editingThreadMayRender()
{
    Mlt::Profile& profile = display().profile();
    auto* clip = new Mlt::Producer(profile, "color:#0000ff");
    clip->set("length", 1000);
    clip->set_in_and_out(0, 999);
    QCOMPARE(display().setProducer(clip), 0);
    Mlt::Consumer* consumer = display().consumer();
    QVERIFY(Section::protect(consumer));
    display().play(1.0);
    QTRY_VERIFY_WITH_TIMEOUT(consumer->position() > 2, kWaitMs);

    // Pulled through the protected consumer's own pull, so its image work
    // is guarded, and left unrendered.
    mlt_frame frame = nullptr;
    mlt_service_get_frame(MLT_CONSUMER_SERVICE(consumer->get_consumer()), &frame, 0);
    QVERIFY(frame);
    QVERIFY(!mlt_frame_is_test_card(frame));
    bool rendered = false;
    inSection(consumer, [&] {
        mlt_image_format format = mlt_image_rgba;
        int width = 0;
        int height = 0;
        uint8_t* image = nullptr;
        rendered = mlt_frame_get_image(frame, &image, &format, &width, &height, 0) == 0 && image;
    });
    mlt_frame_close(frame);
    QVERIFY(rendered);
}

// A producer whose pull stops half-way until it is let go, and tells when
// it is destroyed and whether that happened inside a pull.
struct HeldPull
{
    QSemaphore go;
    std::atomic<bool> inside {false};
    std::atomic<bool> destroyed {false};
    std::atomic<bool> destroyedInside {false};
};

mlt_frame holdPull(mlt_filter filter, mlt_frame frame)
{
    auto* held = static_cast<HeldPull*>(
        mlt_properties_get_data(MLT_FILTER_PROPERTIES(filter), "held", nullptr));
    held->inside = true;
    held->go.acquire();
    held->inside = false;
    return frame;
}

void markDestroyed(void* object)
{
    auto* held = static_cast<HeldPull*>(object);
    held->destroyedInside = held->inside.load();
    held->destroyed = true;
}

// The player moving on to another producer, as when a project is closed
// or opened while the consumer runs: the consumer may hold the last
// reference on the producer it played, and a render thread may be inside
// a pull on it. That producer must outlive the pull.
void TestCritical::reconnectReleasesAfterThePull()
{
    Mlt::Profile& profile = display().profile();
    HeldPull held;
    // The pull is held inside the track, before MLT has given the frame
    // its own reference on the timeline.
    Mlt::Producer clip(profile, "color", "red");
    clip.set("length", 100);
    clip.set_in_and_out(0, 99);
    Mlt::Playlist track(profile);
    track.append(clip);
    mlt_filter filter = mlt_filter_new();
    filter->process = holdPull;
    mlt_properties_set_data(MLT_FILTER_PROPERTIES(filter), "held", &held, 0, nullptr, nullptr);
    mlt_service_attach(track.get_service(), filter);
    mlt_filter_close(filter);
    auto* first = new Mlt::Tractor(profile);
    first->set_track(track, 0);
    first->set("_test:watch", &held, 0, markDestroyed);
    Mlt::Producer second(profile, "color", "blue");

    Mlt::Consumer consumer(profile, "null");
    QVERIFY(Section::protect(&consumer));
    consumer.connect(*first);
    delete first;

    // A render thread's pull, stopped inside the first producer.
    mlt_frame frame = nullptr;
    std::thread render([&] {
        mlt_service_get_frame(MLT_CONSUMER_SERVICE(consumer.get_consumer()), &frame, 0);
    });
    QTRY_VERIFY_WITH_TIMEOUT(held.inside, kWaitMs);
    int error = -1;
    std::thread gui([&] { error = Section::connect(&consumer, second); });
    // The consumer plays the second producer from now on; the release of
    // the first waits for the section, which waits for the pull.
    QTRY_VERIFY_WITH_TIMEOUT(Section::waitingEditors() > 0, kWaitMs);
    const bool destroyedEarly = held.destroyed;
    held.go.release();
    render.join();
    gui.join();
    QVERIFY(!destroyedEarly);
    QCOMPARE(error, 0);
    QVERIFY(frame);
    mlt_frame_close(frame);
    QVERIFY(held.destroyed);
    QVERIFY(!held.destroyedInside);
    QCOMPARE(mlt_service_producer(MLT_CONSUMER_SERVICE(consumer.get_consumer())),
             second.get_service());
}

void TestCritical::editsAloneAreSound_data()
{
    stressRandomEdits_data();
}

// The edit sequences themselves are sound when nothing renders, so what the
// stress finds comes from rendering during edits.
void TestCritical::editsAloneAreSound()
{
    QFETCH(quint32, seed);
    TimelineFuzzer fuzzer(display().profile(), seed);
    QRandomGenerator random(seed);
    for (int i = 0; i < kEdits; ++i) {
        fuzzer.edit();
        // Rendering on the same thread between edits, as a consumer would
        // between sections.
        for (int k = random.bounded(3); k > 0; --k) {
            fuzzer.tractor().seek(random.bounded(qMax(1, fuzzer.tractor().get_playtime())));
            QScopedPointer<Mlt::Frame> frame(fuzzer.tractor().get_frame());
            mlt_image_format format = mlt_image_yuv422;
            int width = 320;
            int height = 180;
            frame->get_image(format, width, height);
            mlt_audio_format audioFormat = mlt_audio_s16;
            int frequency = 48000;
            int channels = 2;
            int samples = 1920;
            frame->get_audio(audioFormat, frequency, channels, samples);
        }
        if (i % 50 == 49 || qEnvironmentVariableIsSet("ORVANTA_CRITICAL_CHECK_EACH")) {
            const QStringList problems = fuzzer.check();
            QVERIFY2(problems.isEmpty(),
                     qPrintable(QString("after edit %1:\n").arg(i) + problems.join('\n')));
        }
    }
}

void TestCritical::stressRandomEdits_data()
{
    QTest::addColumn<QString>("consumerKind");
    QTest::addColumn<bool>("realtime");
    QTest::addColumn<quint32>("seed");
    QTest::newRow("display consumer, real time") << "display" << true << 20240611u;
    QTest::newRow("display consumer, every frame shown") << "display" << false << 77u;
    QTest::newRow("null consumer, 3 worker threads") << "null" << false << 4242u;
}

void TestCritical::stressRandomEdits()
{
    QFETCH(QString, consumerKind);
    QFETCH(bool, realtime);
    QFETCH(quint32, seed);
    TamselSettings::singleton().setPlayerRealtime(realtime);
    Mlt::Profile& profile = display().profile();
    TimelineFuzzer fuzzer(profile, seed);
    QVERIFY2(fuzzer.check().isEmpty(), qPrintable(fuzzer.check().join('\n')));

    std::unique_ptr<Mlt::Consumer> ownConsumer;
    Mlt::Consumer* consumer = nullptr;
    std::function<void()> insideExtra;
    if (consumerKind == "display") {
        // The engine's own consumer, protected by the first edit while it
        // plays, as in the program.
        QCOMPARE(display().setProducer(new Mlt::Producer(fuzzer.tractor())), 0);
        display().play(1.0);
        consumer = display().consumer();
        // The timeline model asks for a fresh picture after its changes, and
        // a seek purges the consumer (which renders on one thread, where
        // MLT 7.12's purge is sound).
        insideExtra = [] {
            display().refreshConsumer(false);
            display().consumer()->purge();
        };
    } else {
        ownConsumer.reset(new Mlt::Consumer(profile, "null"));
        consumer = ownConsumer.get();
        consumer->set("real_time", -3);
        consumer->set("terminate_on_pause", 0);
        QVERIFY(Section::protect(consumer));
        consumer->connect(fuzzer.tractor());
        fuzzer.tractor().set_speed(1.0);
        consumer->start();
    }
    QVERIFY(consumer && consumer->is_valid());
    QTRY_VERIFY_WITH_TIMEOUT(probeCounts().images > 5, kWaitMs);

    QElapsedTimer timer;
    timer.start();
    const int pullsBefore = probeCounts().pulls;
    const Waits waits = runEdits(fuzzer, consumer, kEdits, true, seed, insideExtra);
    const int pullsDuring = probeCounts().pulls - pullsBefore;
    qInfo("%d edits in %lld ms with %d pulls seen by the probes; the first edit waited %lld us"
          " for the section, the longest of the others %lld us",
          fuzzer.edits(), timer.elapsed(), pullsDuring, waits.first, waits.longestLater);

    QStringList problems;
    inSection(consumer, [&] { problems = fuzzer.check(); });
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join('\n')));
    QCOMPARE(probeCounts().violations.load(), 0);
    QVERIFY(pullsDuring > 20);

    // It plays on as before.
    QVERIFY(!consumer->is_stopped());
    QCOMPARE(fuzzer.tractor().get_speed(), 1.0);
    const int pulls = probeCounts().pulls;
    const int position = consumer->position();
    QTRY_VERIFY_WITH_TIMEOUT(probeCounts().pulls > pulls + 5 && consumer->position() > position + 3,
                             kWaitMs);
    consumer->stop();
}

// With every frame shown (real time off) the display's consumer is paused,
// sought and played again at random. MLT 7.12 renders such a consumer with
// several threads when asked to, and its purge (each pause and seek) then
// frees frames its consumer thread still reads; the display asks for one
// thread only. Where AddressSanitizer is on it reports such a read.
void TestCritical::everyFrameShownSurvivesPausesAndSeeks()
{
    TamselSettings::singleton().setPlayerRealtime(false);
    QCOMPARE(display().setProducer(colourAndToneTimeline(display().profile())), 0);
    QCOMPARE(display().consumer()->get_int("real_time"), -1);

    QRandomGenerator random(5);
    QElapsedTimer timer;
    timer.start();
    int rounds = 0;
    while (timer.elapsed() < 3000 || rounds < 20) {
        display().play(1.0);
        QThread::usleep(random.bounded(20000));
        // Scrubbing: seeks one after the other, each a purge.
        for (int i = random.bounded(1, 30); i > 0; --i) {
            display().seek(random.bounded(9000));
            QThread::usleep(random.bounded(3000));
        }
        display().pause();
        ++rounds;
    }
    // The consumer is still in working order: it shows the frame sought.
    display().seek(1234);
    QTRY_COMPARE_WITH_TIMEOUT(display().consumer()->position(), 1234, kWaitMs);
}

#if defined(ORVANTA_ASAN_BUILD)
// Shows what the section prevents: the same kind of edits, made while the
// consumer renders without it, corrupt memory, which AddressSanitizer
// reports. Without it the child may or may not crash, so the case exists
// only in the sanitizer build.
void TestCritical::unguardedEditsRace()
{
    const OrvantaTest::ChildResult child = OrvantaTest::runChild("unguarded", {}, 120000);
    QVERIFY(child.started);
    QVERIFY(child.finished);
    const bool survived = child.exitStatus == QProcess::NormalExit && child.exitCode == 0
        && child.standardOutput.contains("survived");
    const QByteArray report = child.standardError;
    const int at = report.indexOf("ERROR: AddressSanitizer");
    if (at >= 0)
        qInfo("%s", report.mid(at, report.indexOf('\n', at) - at).constData());
    QVERIFY2(!survived, "unguarded edits went unnoticed under AddressSanitizer");
}
#endif

ORVANTA_TEST_CORE_MAIN(TestCritical)
#include "tst_critical.moc"
