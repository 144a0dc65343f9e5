/*
 * Exercises MultitrackModel::setClipSpeed with real MLT producers. A test builds a SpeedTimeline,
 * asks for a speed, then inspects what reached the host and how often producerChanged fired. The
 * call hands over a replacement producer and leaves the timeline as it was, so the clip on the
 * track keeps its old speed throughout a test. initTestCase has to run first, since the tests
 * share the media file and frame count it stores. One check runs in a child process, because it
 * needs a different environment locale from the start.
 */
#include "editwatch.h"
#include "faketimelinehost.h"
#include "logcapture.h"
#include "testsupport.h"
#include "timelinefixture.h"
#include "timelineinvariant.h"

#include "multitrackmodel.h"

#include <mltcontroller.h>
#include <tamselsettings.h>

#include <QCoreApplication>
#include <QLocale>
#include <QScopedPointer>
#include <QSharedPointer>
#include <QTemporaryDir>
#include <QtTest>

#include <clocale>
#include <cstdio>
#include <cmath>
#include <limits>
#include <memory>

using namespace TimelineFixture;

namespace {

// Track rows, which rely on the layout makeDefaultTimeline builds.
const int kV1 = 1;
const int kA1 = 2;

// Keeps a copy of every producer the model hands over.
class SpeedHost : public FakeTimelineHost
{
public:
    // The base class runs first so that the call is still logged in calls. Copying an
    // Mlt::Producer takes another reference to the same engine object, so the kept one stays valid
    // after the model lets go of its own.
    void clipProducerChanged(Mlt::Producer* producer) override
    {
        FakeTimelineHost::clipProducerChanged(producer);
        producers << QSharedPointer<Mlt::Producer>(new Mlt::Producer(*producer));
    }

    // In order of arrival. Clearing calls does not empty this list, so a test that reads first()
    // relies on building the timeline having handed over nothing.
    QList<QSharedPointer<Mlt::Producer>> producers;
};

// Returns bare handles so that two producers can be compared for holding the very same filter
// objects. The handles carry no reference: they are good only while a producer still has the
// filters attached.
QList<mlt_filter> userFilters(Mlt::Producer& producer)
{
    QList<mlt_filter> filters;
    for (int i = 0; i < producer.filter_count(); ++i) {
        // filter() allocates a new wrapper for each call, which the caller must delete; the filter
        // itself survives because the producer holds it.
        QScopedPointer<Mlt::Filter> filter(producer.filter(i));
        if (!filter->get_int("_loader"))
            filters << filter->get_filter();
    }
    return filters;
}

// A timeline whose main video track holds the media whole, at the speed.
struct SpeedTimeline
{
    explicit SpeedTimeline(const QString& media, double speed = 1.0)
    {
        model.setHost(&host);
        makeDefaultTimeline(model);
        Mlt::Producer file(profile(), media.toUtf8().constData());
        // Either branch yields a heap object that the scoped pointer frees. Only exactly 1.0 takes
        // the plain file; -1.0 goes through MultitrackModel::producer like other speeds.
        QScopedPointer<Mlt::Producer> clip(speed == 1.0
                                               ? new Mlt::Producer(file)
                                               : MultitrackModel::producer(&file, profile(), speed));
        index = model.appendClip(kV1, *clip);
    }

    // get_clip gives the cut on the playlist, and its parent is the whole producer behind it. The
    // result refers to the live object, so properties set on it are seen by a later setClipSpeed.
    Mlt::Producer clipProducer()
    {
        const std::unique_ptr<Mlt::Playlist> playlist = model.trackPlaylist(kV1);
        QScopedPointer<Mlt::Producer> clip(playlist->get_clip(index));
        return Mlt::Producer(clip->parent());
    }

    // Declared before the model so that it is destroyed after it, as the model is given a pointer
    // to it.
    SpeedHost host;
    MultitrackModel model;
    int index = -1;
};

// Run as a child with a German environment: the user's locale writes
// numbers with a decimal comma, while main keeps the C library's numbers
// in the C locale as the program does.
int speedUnderGermanLocale(int argc, char** argv)
{
    std::setlocale(LC_NUMERIC, "C");
    // Exit codes tell the parent what failed: 2 no media argument, 3 wrong locale, 4 not exactly
    // one producer, 5 wrong speed or length.
    if (argc < 2)
        return 2;
    // Without a decimal comma in force the rest would pass while testing nothing.
    if (QLocale().decimalPoint() != QLatin1Char(',')) {
        fprintf(stderr, "the child's locale is %s\n", qPrintable(QLocale().name()));
        return 3;
    }
    // Set inside an inner block so that the timeline is destroyed before the function returns.
    int result = 0;
    {
        SpeedTimeline timeline(QString::fromLocal8Bit(argv[argc - 1]));
        timeline.model.setClipSpeed(kV1, timeline.index, 0.5);
        // The clip on the track is still the one at normal speed, so its length serves as the
        // reference: 50 frames there must become 100 at half speed.
        if (timeline.host.producers.size() != 1)
            result = 4;
        else if (timeline.host.producers.first()->get_double("warp_speed") != 0.5
                 || timeline.host.producers.first()->get_length()
                     != 2 * timeline.clipProducer().get_length())
            result = 5;
    }
    return result;
}

// Initialised before the tests run, so the name is known when the program starts as a child. It
// must match the name germanUser passes to runChild.
const bool registered = OrvantaTest::registerChild("speedUnderGermanLocale", speedUnderGermanLocale);

} // namespace

class TestTimelineSpeed : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void newSpeed_data();
    void newSpeed();
    void sameSpeedDoesNothing_data();
    void sameSpeedDoesNothing();
    void carriesPropertiesAndFilters();
    void eachEmissionOnce();
    void speedOutsideMltsRange_data();
    void speedOutsideMltsRange();
    void nothingToChange();
    void decimalCommaLocale();
    void germanUser();

private:
    // Removed with the test object, taking the media and the saved project along.
    QTemporaryDir m_dir;
    QString m_media;
    // Frames of the media in the engine's video mode.
    int m_mediaLength = 0;
};

void TestTimelineSpeed::initTestCase()
{
    std::setlocale(LC_NUMERIC, "C");
    LogCapture::instance();
    QVERIFY(registered);
    TamselSettings::singleton().setTimelineShowWaveforms(false);
    QVERIFY(Mlt::Controller::singleton());
    QVERIFY(m_dir.isValid());
    m_media = OrvantaTest::Media::colourBarsVideo(m_dir.path(), "bars.mkv", 2.0, 25, 160, 120);
    QVERIFY(!m_media.isEmpty());
    // Measured, not worked out from 2 seconds at 25 fps: that gives 50 frames only if the profile
    // runs at 25 fps too.
    m_mediaLength = Mlt::Producer(profile(), m_media.toUtf8().constData()).get_length();
    QVERIFY(m_mediaLength > 0);
}

void TestTimelineSpeed::cleanup()
{
    // The default QLocale is process-wide. Resetting it here also covers a test that stopped early
    // at a failed check.
    QLocale::setDefault(QLocale::c());
}

void TestTimelineSpeed::newSpeed_data()
{
    QTest::addColumn<double>("from");
    QTest::addColumn<double>("to");
    // Whether the result should be MLT's timewarp producer or the plain file again.
    QTest::addColumn<bool>("timewarp");

    QTest::newRow("half speed") << 1.0 << 0.5 << true;
    QTest::newRow("double speed") << 1.0 << 2.0 << true;
    // Has no exact decimal form. QCOMPARE allows doubles only a tiny relative difference, so a
    // speed shortened to 0.333333 on its way to MLT fails.
    QTest::newRow("a third") << 1.0 << 1.0 / 3.0 << true;
    QTest::newRow("backwards") << 1.0 << -1.0 << true;
    // Compared by magnitude: -0.5 on a clip at 0.5 is another speed.
    QTest::newRow("half speed backwards") << 0.5 << -0.5 << true;
    QTest::newRow("back to normal") << 0.5 << 1.0 << false;
}

void TestTimelineSpeed::newSpeed()
{
    QFETCH(double, from);
    QFETCH(double, to);
    QFETCH(bool, timewarp);

    SpeedTimeline timeline(m_media, from);
    QCOMPARE(timeline.index, 0);
    EditWatch watch(timeline.model);
    QSignalSpy changed(&timeline.model, &MultitrackModel::producerChanged);
    const QString before = entries(timeline.model, kV1);
    // Drops what building the timeline logged, leaving only the calls setClipSpeed causes.
    timeline.host.calls.clear();

    timeline.model.setClipSpeed(kV1, 0, to);
    QCOMPARE(timeline.host.calls, QStringList({QStringLiteral("clipProducerChanged producer")}));
    QCOMPARE(changed.count(), 1);
    Mlt::Producer& made = *timeline.host.producers.first();
    QVERIFY(made.is_valid());
    // Length goes by magnitude, as reversed speeds are negative: 50 frames become 100 at 0.5, 25
    // at 2.0, 150 at a third and stay 50 at -1.0.
    if (timewarp) {
        QCOMPARE(QString(made.get("mlt_service")), QStringLiteral("timewarp"));
        QCOMPARE(made.get_double("warp_speed"), to);
        QCOMPARE(QString::fromUtf8(made.get("warp_resource")), m_media);
        QCOMPARE(QString(made.get("orvanta:producer")), QStringLiteral("avformat"));
        // MLT plays it at that speed: the media's frames last 1 / speed
        // as long.
        QCOMPARE(made.get_length(), qRound(m_mediaLength / std::fabs(to)));
    } else {
        // Matched by prefix because MLT also has an avformat-novalidate service.
        QVERIFY(QString(made.get("mlt_service")).startsWith(QLatin1String("avformat")));
        QCOMPARE(QString::fromUtf8(made.get("resource")), m_media);
        // The marker names the service beneath a timewarp, so it must not linger on a plain
        // producer.
        QVERIFY(!made.property_exists("orvanta:producer"));
        QCOMPARE(made.get_length(), m_mediaLength);
    }
    // The timeline changes only when the new producer is put in its place.
    QCOMPARE(entries(timeline.model, kV1), before);
    VERIFY_NO_EDIT(watch, timeline.model);
}

void TestTimelineSpeed::sameSpeedDoesNothing_data()
{
    QTest::addColumn<double>("from");
    QTest::addColumn<double>("to");

    QTest::newRow("normal") << 1.0 << 1.0;
    // Off by 0.000009, just under the 0.00001 that would count as a change.
    QTest::newRow("within a hundred-thousandth") << 1.0 << 1.000009;
    QTest::newRow("half") << 0.5 << 0.5;
    // A reversed clip plays at speed 1 too.
    QTest::newRow("backwards at 1") << -1.0 << 1.0;
}

void TestTimelineSpeed::sameSpeedDoesNothing()
{
    QFETCH(double, from);
    QFETCH(double, to);

    SpeedTimeline timeline(m_media, from);
    EditWatch watch(timeline.model);
    QSignalSpy changed(&timeline.model, &MultitrackModel::producerChanged);
    timeline.host.calls.clear();
    timeline.model.setClipSpeed(kV1, 0, to);
    QCOMPARE(changed.count(), 0);
    QVERIFY(timeline.host.calls.isEmpty());
    VERIFY_NO_EDIT(watch, timeline.model);
}

void TestTimelineSpeed::carriesPropertiesAndFilters()
{
    SpeedTimeline timeline(m_media);
    // Everything below is put on the clip in the timeline before the speed changes, since that
    // clip is the source of what is carried over.
    Mlt::Producer old = timeline.clipProducer();
    old.set("orvanta:hash", "0123abcd");
    old.set("audio_index", 1);
    old.set("video_index", 0);
    old.set("force_aspect_ratio", 1.25);
    old.set("orvanta_aspect_num", 4);
    old.set("orvanta_aspect_den", 3);
    old.set("force_progressive", 1);
    // Shows that properties are picked by name and not copied wholesale.
    old.set("not_carried", 7);
    Mlt::Filter user(profile(), "brightness");
    old.attach(user);
    Mlt::Filter loaded(profile(), "volume");
    // The mark by which userFilters tells the loader's filters from the user's.
    loaded.set("_loader", 1);
    old.attach(loaded);

    timeline.model.setClipSpeed(kV1, 0, 0.5);
    QCOMPARE(timeline.host.producers.size(), 1);
    Mlt::Producer& made = *timeline.host.producers.first();
    QCOMPARE(QString(made.get("orvanta:hash")), QStringLiteral("0123abcd"));
    QCOMPARE(made.get_int("audio_index"), 1);
    QCOMPARE(made.get_int("video_index"), 0);
    QCOMPARE(made.get_double("force_aspect_ratio"), 1.25);
    QCOMPARE(made.get_int("orvanta_aspect_num"), 4);
    QCOMPARE(made.get_int("orvanta_aspect_den"), 3);
    QCOMPARE(made.get_int("force_progressive"), 1);
    QVERIFY(!made.property_exists("not_carried"));
    // The user's filters, the same objects; not those MLT's loader added.
    QCOMPARE(userFilters(made), userFilters(old));
    QVERIFY(userFilters(made).contains(user.get_filter()));
    QVERIFY(!userFilters(made).contains(loaded.get_filter()));
    // userFilters skips marked filters, so its result alone cannot prove this one absent; look
    // through the whole list by identity.
    bool hasLoaded = false;
    for (int i = 0; i < made.filter_count(); ++i) {
        QScopedPointer<Mlt::Filter> filter(made.filter(i));
        hasLoaded = hasLoaded || filter->get_filter() == loaded.get_filter();
    }
    QVERIFY(!hasLoaded);
}

void TestTimelineSpeed::eachEmissionOnce()
{
    SpeedTimeline timeline(m_media);
    QSignalSpy changed(&timeline.model, &MultitrackModel::producerChanged);
    timeline.host.calls.clear();
    timeline.model.setClipSpeed(kV1, 0, 0.5);
    // Measured against the clip still at normal speed, since the first call replaced nothing on
    // the track.
    timeline.model.setClipSpeed(kV1, 0, 2.0);
    QCOMPARE(changed.count(), 2);
    QCOMPARE(timeline.host.calls.size(), 2);
    QCOMPARE(timeline.host.producers.at(0)->get_double("warp_speed"), 0.5);
    QCOMPARE(timeline.host.producers.at(1)->get_double("warp_speed"), 2.0);
}

void TestTimelineSpeed::speedOutsideMltsRange_data()
{
    QTest::addColumn<double>("speed");
    QTest::newRow("zero") << 0.0;
    QTest::newRow("too slow") << 0.005;
    QTest::newRow("too fast") << 25.0;
    QTest::newRow("too fast backwards") << -25.0;
    // Every ordered comparison with NaN is false, so a check for "below the minimum or above the
    // maximum" alone would let it through.
    QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN();
    QTest::newRow("infinite") << std::numeric_limits<double>::infinity();
}

void TestTimelineSpeed::speedOutsideMltsRange()
{
    QFETCH(double, speed);
    SpeedTimeline timeline(m_media);
    EditWatch watch(timeline.model);
    QSignalSpy changed(&timeline.model, &MultitrackModel::producerChanged);
    timeline.host.calls.clear();
    timeline.model.setClipSpeed(kV1, 0, speed);
    QCOMPARE(changed.count(), 0);
    QVERIFY(timeline.host.calls.isEmpty());
    VERIFY_NO_EDIT(watch, timeline.model);
    // The ends of MLT's range are speeds.
    timeline.model.setClipSpeed(kV1, 0, 20.0);
    timeline.model.setClipSpeed(kV1, 0, 0.01);
    // Both bounds are accepted, which also shows that the refusal above was due to the speed and
    // not to an unusable clip.
    QCOMPARE(changed.count(), 2);
}

void TestTimelineSpeed::nothingToChange()
{
    SpeedTimeline timeline(m_media);
    // Index 0 is clip A, index 1 the ten-frame blank, index 2 clip B.
    QVERIFY(setEntries(timeline.model, kA1, QStringLiteral("A:0-9 _10 B:0-9")));
    EditWatch watch(timeline.model);
    QSignalSpy changed(&timeline.model, &MultitrackModel::producerChanged);
    timeline.host.calls.clear();
    for (int row : {-1, 4})
        timeline.model.setClipSpeed(row, 0, 0.5);
    // The track holds one clip at index 0, so 1 is just past the end.
    for (int index : {-1, 1, 100})
        timeline.model.setClipSpeed(kV1, index, 0.5);
    // A blank.
    timeline.model.setClipSpeed(kA1, 1, 0.5);
    QCOMPARE(changed.count(), 0);
    QVERIFY(timeline.host.calls.isEmpty());
    VERIFY_NO_EDIT(watch, timeline.model);
}

void TestTimelineSpeed::decimalCommaLocale()
{
    // Changes only Qt's default locale; the C library's stays as it is. germanUser covers a locale
    // that comes from the environment.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    QCOMPARE(QLocale().toString(0.5), QStringLiteral("0,5"));

    SpeedTimeline timeline(m_media);
    timeline.model.setClipSpeed(kV1, 0, 0.5);
    QCOMPARE(timeline.host.producers.size(), 1);
    Mlt::Producer& made = *timeline.host.producers.first();
    // A comma would have MLT play it at speed 1.
    QCOMPARE(made.get_double("warp_speed"), 0.5);
    QCOMPARE(made.get_length(), 2 * m_mediaLength);
    // A timewarp resource is the speed, a colon and the file, so the number's text form matters
    // here.
    QVERIFY(QString(made.get("resource")).startsWith(QLatin1String("0.5:")));

    // Saved and read back, it keeps its speed.
    const QString path = m_dir.filePath(QStringLiteral("speed.mlt"));
    QVERIFY(Mlt::Controller::singleton()->saveXML(path, &made, false));
    Mlt::Producer loaded(profile(), "xml", path.toUtf8().constData());
    QVERIFY(loaded.is_valid());
    // Length stands in for speed: twice the media's frames means it still plays at half.
    QCOMPARE(loaded.get_length(), 2 * m_mediaLength);
}

void TestTimelineSpeed::germanUser()
{
    // The child inherits these. They are unset right after it ends, before a failing check can
    // return and leave them to later code.
    qputenv("LC_ALL", "de_DE.UTF-8");
    qputenv("LANG", "de_DE.UTF-8");
    const OrvantaTest::ChildResult child =
        OrvantaTest::runChild("speedUnderGermanLocale", {m_media}, 60000);
    qunsetenv("LC_ALL");
    qunsetenv("LANG");
    QVERIFY(child.finished);
    // The exit code is one of those listed in speedUnderGermanLocale; the tail of the child's
    // error output goes into the failure message.
    QVERIFY2(child.exitCode == 0, child.standardError.right(2000).constData());
}

ORVANTA_TEST_CORE_MAIN(TestTimelineSpeed)
#include "tst_timelinespeed.moc"
