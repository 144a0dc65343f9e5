/*
 * Exercises a filter panel object on a real timeline and checks each edit from three sides: the
 * text MLT stores, the signals sent, and the undo steps recorded. A fresh timeline, a clock at
 * zero and an empty preset folder precede each test, because undo counts and preset lists are
 * compared with exact numbers. Typically a test attaches a filter, stores a starting text directly
 * in MLT, starts the signal spies, edits through the panel object, then undoes and redoes. The
 * project XML taken before and after the edit is what undo and redo must reproduce. Data-driven
 * tests keep their cases in a table function that runs before the test of the same name.
 */
#include "commandtestutil.h"
#include "filtertestcase.h"
#include "filtertestutil.h"
#include "testsupport.h"
#include "timelinefixture.h"
#include "timelineinvariant.h"

#include "filtercontroller.h"
#include "keyframecommand.h"
#include "multitrackmodel.h"
#include "qmlfilter.h"

#include <mltcontroller.h>
#include <qmlmetadata.h>

#include <Mlt.h>

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QUndoStack>
#include <QtTest>

using namespace CommandTest;
using namespace FilterTest;
using namespace TimelineFixture;
using Timeline::KeyFrameCommand;

namespace {

// Used both to build the track and to pick a clip from it, so the two must agree.
const int kV1 = 1;

// The time KeyFrameCommand sees. It stands still unless a test moves it, so keyframe edits made
// without touching it count as simultaneous and may merge.
qint64 s_now = 0;

// Every signal a panel listens to, counted.
struct PanelSignals
{
    // Counting starts here, so build this after the property has been given its starting value;
    // otherwise the expected counts of 0 and 1 no longer hold.
    explicit PanelSignals(QmlFilter* filter)
        : values(filter, &QmlFilter::filterPropertyValueChanged)
        , keyframes(filter, &QmlFilter::keyframeNumberChanged)
    {
    }
    QSignalSpy values;
    // Also raised when a plain value replaces keyframes, since their number changes then too.
    QSignalSpy keyframes;
};

} // namespace

// The object behind a filter panel, on a filter of clip B (in point 20, so
// clip position p is producer position p + 20), with its edits recorded on
// the stack as the window records them.
class TestQmlFilter : public FilterTestCase
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        prepareEngine();
        // Gives frames of 1920 x 1080, the size against which rectReads works out its percentages.
        Mlt::Controller::singleton()->setProfile(QStringLiteral("atsc_1080p_25"));
        // Keyframe edits merge by time: the test says when time passes.
        KeyFrameCommand::setClock([] { return s_now; });
    }

    void cleanupTestCase()
    {
        // Puts a default-constructed clock in place of the lambda, so s_now stops steering merges
        // once the tests are over.
        KeyFrameCommand::setClock(KeyFrameCommand::Clock());
    }

    void init()
    {
        // Clip B is index 1 on the track and plays producer frames 20 to 69, which makes 50
        // frames.
        QVERIFY(setUpTimeline({{kV1, QStringLiteral("A:0-99 B:20-69")}}));
        s_now = 0;
        // Presets are files and outlive the timeline. Left in place, those of one test would break
        // the next expectation of an empty list.
        QDir(QStandardPaths::standardLocations(QStandardPaths::AppDataLocation).value(0)
             + QStringLiteral("/presets"))
            .removeRecursively();
    }

    void cleanup()
    {
        tearDownTimeline();
    }

    // ---- Plain values ------------------------------------------------

    void textValues()
    {
        QmlFilter* filter = attach("dynamicText");
        // Makes the first write meet an unset property, whatever value attaching has left there.
        filter->filter()->clear("argument");
        const QString before = projectXml(*m_model);
        PanelSignals spies(filter);

        // Setting up an unset value is not an edit.
        filter->set(QStringLiteral("argument"), QStringLiteral("Hello"));
        QCOMPARE(filter->get(QStringLiteral("argument")), QStringLiteral("Hello"));
        QCOMPARE(m_stack->count(), 0);
        // The signal and the undo step are separate outcomes: the panel hears of the new text
        // although nothing was recorded.
        QCOMPARE(spies.values.count(), 1);
        // The same text again does nothing at all.
        filter->set(QStringLiteral("argument"), QStringLiteral("Hello"));
        QCOMPARE(spies.values.count(), 1);

        // The letter outside ASCII checks the encoding, while ";" and "=" are separators in MLT's
        // animation text and must survive here as ordinary characters.
        filter->set(QStringLiteral("argument"), QStringLiteral("Wörld; a=b"));
        QCOMPARE(m_stack->count(), 1);
        const QString after = projectXml(*m_model);
        m_stack->undo();
        QCOMPARE(filter->get(QStringLiteral("argument")), QStringLiteral("Hello"));
        m_stack->redo();
        QCOMPARE(filter->get(QStringLiteral("argument")), QStringLiteral("Wörld; a=b"));
        QCOMPARE(projectXml(*m_model), after);
        Q_UNUSED(before)
        VERIFY_TIMELINE_CHECKS(*m_model, TimelineInvariant::BasicChecks);
    }

    void numberValues_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("property");
        // Picks the overload of set(): true writes int(value), false writes the double itself.
        QTest::addColumn<bool>("integer");
        QTest::addColumn<double>("value");
        // Undo steps expected from the first write. The signal is expected in each row, whatever
        // this says.
        QTest::addColumn<int>("steps");

        QTest::newRow("double from unset") << "brightness" << "level" << false << 0.5 << 1;
        // Unset reads as 0.0 and 0.0 is written, so there is no change to undo: one signal, no
        // step.
        QTest::newRow("double 0 on unset") << "brightness" << "level" << false << 0.0 << 0;
        QTest::newRow("int from unset") << "crop" << "top" << true << 7.0 << 1;
        QTest::newRow("int 0 on unset") << "crop" << "top" << true << 0.0 << 0;
    }

    // An unset number reads as 0: a change from there is an edit, writing
    // 0 is not.
    void numberValues()
    {
        QFETCH(QString, id);
        QFETCH(QString, property);
        QFETCH(bool, integer);
        QFETCH(double, value);
        QFETCH(int, steps);
        QmlFilter* filter = attach(id);
        // The rows depend on the property being absent, not merely holding a default.
        filter->filter()->clear(property.toUtf8().constData());
        const QString before = projectXml(*m_model);
        PanelSignals spies(filter);
        if (integer)
            filter->set(property, int(value));
        else
            filter->set(property, value);
        // The int rows are read as doubles too: 7 written as an int comes back as 7.0.
        QCOMPARE(filter->getDouble(property), value);
        QCOMPARE(spies.values.count(), 1);
        QCOMPARE(m_stack->count(), steps);
        if (steps) {
            const QString after = projectXml(*m_model);
            m_stack->undo();
            // Undo leads back to the unset state, which getDouble() reports as 0.0.
            QCOMPARE(filter->getDouble(property), 0.0);
            m_stack->redo();
            QCOMPARE(projectXml(*m_model), after);
        }
        // The same value again does nothing.
        if (integer)
            filter->set(property, int(value));
        else
            filter->set(property, value);
        // Still 1 although undo and redo have run in the rows with a step: neither they nor the
        // repeated write send this signal.
        QCOMPARE(spies.values.count(), 1);
        Q_UNUSED(before)
        VERIFY_TIMELINE_CHECKS(*m_model, TimelineInvariant::BasicChecks);
    }

    // A slider dragged over a hundred values is one undo step, which
    // brings back the value before the drag.
    void dragIsOneStep()
    {
        QmlFilter* filter = attach("brightness");
        const QString before = projectXml(*m_model);
        // The values run 0.995, 0.99 and so on down to 1.0 - 100 / 200.0 = 0.5, the value checked
        // below.
        for (int i = 1; i <= 100; ++i)
            filter->set(QStringLiteral("level"), 1.0 - i / 200.0);
        // Merging has to keep the old value of the first write and the new value of the last. Undo
        // and redo below check one end each.
        QCOMPARE(m_stack->count(), 1);
        QCOMPARE(filter->getDouble(QStringLiteral("level")), 0.5);
        const QString after = projectXml(*m_model);
        m_stack->undo();
        QCOMPARE(projectXml(*m_model), before);
        m_stack->redo();
        QCOMPARE(projectXml(*m_model), after);
        VERIFY_TIMELINE_CHECKS(*m_model, TimelineInvariant::BasicChecks);
    }

    void rectValues_data()
    {
        // A null string stands for an unset property. rectValues() tests isNull(), so an empty but
        // non-null text would be stored instead of cleared.
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QRectF>("rect");
        // Becomes the fifth number of the written text, after x, y, width and height.
        QTest::addColumn<double>("opacity");
        QTest::addColumn<QString>("written");
        // Whether the write leaves an undo step. The new text is stored and signalled either way.
        QTest::addColumn<bool>("recorded");

        QTest::newRow("moved") << "10 20 300 200 1" << QRectF(0, 0, 640, 360) << 1.0
                               << "0 0 640 360 1" << true;
        // The four coordinates equal the stored ones and only the last number goes from 1 to 0.5.
        // The text changes, but no step is recorded.
        QTest::newRow("opacity only") << "10 20 300 200 1" << QRectF(10, 20, 300, 200) << 0.5
                                      << "10 20 300 200 0.5" << false;
        // What decides here is the old rectangle, not the new one: with a stored width of 0 the
        // write goes through without an undo step.
        QTest::newRow("old width 0") << "10 20 0 200 1" << QRectF(0, 0, 640, 360) << 1.0
                                     << "0 0 640 360 1" << false;
        // The stored width of 20000 is above the limit of 10000, so this old rectangle is not kept
        // for undo either.
        QTest::newRow("old width past 10000") << "10 20 20000 200 1" << QRectF(0, 0, 640, 360)
                                              << 1.0 << "0 0 640 360 1" << false;
        // Fractions of the frame: the old text comes back, not its numbers
        // read as pixels.
        QTest::newRow("percent") << "0 0 100% 100% 1" << QRectF(0, 0, 640, 360) << 1.0
                                 << "0 0 640 360 1" << true;
        // An unset rectangle reads as MLT's fillers: setting one up is no
        // edit.
        QTest::newRow("unset") << QString() << QRectF(0, 0, 640, 360) << 1.0 << "0 0 640 360 1"
                               << false;
        // Keyframes written over come back with undo.
        QTest::newRow("keyframes") << "0=0 0 640 360 1;30=10 10 320 180 1"
                                   << QRectF(5, 5, 100, 100) << 1.0 << "5 5 100 100 1" << true;
    }

    void rectValues()
    {
        QFETCH(QString, stored);
        QFETCH(QRectF, rect);
        QFETCH(double, opacity);
        QFETCH(QString, written);
        QFETCH(bool, recorded);
        QmlFilter* filter = attach("affineSizePosition");
        const char* name = "transition.rect";
        if (stored.isNull())
            filter->filter()->clear(name);
        else
            filter->filter()->set(name, stored.toUtf8().constData());
        // Taken after the starting text is stored, because undo must return to that text and not
        // to the filter's defaults.
        const QString before = projectXml(*m_model);
        PanelSignals spies(filter);

        // Position and keyframe type have no effect: a plain rectangle.
        filter->set(QString::fromLatin1(name), rect, opacity, 25, mlt_keyframe_linear);
        // The exact text matters: a position that took effect would show up as a keyframe, such as
        // "45=" for clip position 25.
        QCOMPARE(QString::fromUtf8(filter->filter()->get(name)), written);
        QCOMPARE(spies.values.count(), 1);
        QCOMPARE(m_stack->count(), recorded ? 1 : 0);
        if (recorded) {
            const QString after = projectXml(*m_model);
            m_stack->undo();
            // Compares text rather than numbers, so "100%" must come back as "100%" and an
            // animation as its full keyframe list.
            QCOMPARE(QString::fromUtf8(filter->filter()->get(name)), stored);
            QCOMPARE(projectXml(*m_model), before);
            m_stack->redo();
            QCOMPARE(projectXml(*m_model), after);
        }
        VERIFY_TIMELINE_CHECKS(*m_model, TimelineInvariant::BasicChecks);
    }

    // A plain value written over keyframes must not lose them for good.
    void setOverKeyframesIsUndoable()
    {
        QmlFilter* filter = attach("brightness");
        // Producer positions 20 and 45, which are clip positions 0 and 25.
        filter->filter()->set("level", "20=0;45=1");
        const QString before = projectXml(*m_model);
        PanelSignals spies(filter);
        filter->set(QStringLiteral("level"), 0.5);
        QCOMPARE(filter->filter()->get("level"), "0.5");
        // Two keyframes became none, so the panel must be told that their number changed as well
        // as the value.
        QCOMPARE(spies.keyframes.count(), 1);
        QCOMPARE(m_stack->count(), 1);
        m_stack->undo();
        QCOMPARE(filter->filter()->get("level"), "20=0;45=1");
        QCOMPARE(projectXml(*m_model), before);
        // Checked after the XML comparison on purpose: counting parses the text, and MLT writes
        // parsed keyframes differently into the project.
        QCOMPARE(filter->cache_getKeyFrameNumber(QStringLiteral("level")), 2);
        m_stack->redo();
        QCOMPARE(filter->filter()->get("level"), "0.5");
        VERIFY_TIMELINE_CHECKS(*m_model, TimelineInvariant::BasicChecks);
    }

    void rectReads()
    {
        QmlFilter* filter = attach("affineSizePosition");
        Mlt::Filter* mlt = filter->filter();
        mlt->set("transition.rect", "10%/20%:50%x50%");
        // Fractions of the frame turned into pixels of 1920 x 1080.
        QCOMPARE(filter->getRect(QStringLiteral("transition.rect")), QRectF(192, 216, 960, 540));
        // The same stored text read without the frame size: the fractions stay fractions.
        QCOMPARE(filter->getRectOfTextFilter(QStringLiteral("transition.rect")),
                 QRectF(0.1, 0.2, 0.5, 0.5));
        // Halves round upwards.
        mlt->set("transition.rect", "0.078125%/0%:50%x50%");
        // 0.078125% of 1920 is 1.5, which becomes 2.
        QCOMPARE(filter->getRect(QStringLiteral("transition.rect")).x(), 2.0);
        // Animated, at clip positions.
        mlt->set("transition.rect", "20=0 0 100 100 1;30=100 0 100 100 1");
        // Clip position 5 is producer position 25, halfway between the keyframes at 20 and 30, so
        // x is halfway between 0 and 100.
        QCOMPARE(filter->getRect(QStringLiteral("transition.rect"), 5), QRectF(50, 0, 100, 100));
        // Clip position 10 falls exactly on the second keyframe, at producer position 30.
        QCOMPARE(filter->getAnimRectValue(10, QStringLiteral("transition.rect")),
                 QRectF(100, 0, 100, 100));
        // A property that does not exist reads as an empty rectangle, without an error.
        QCOMPARE(filter->getRect(QStringLiteral("missing")), QRectF());
        QCOMPARE(filter->getAnimRectValue(0, QStringLiteral("missing")), QRectF());
        VERIFY_TIMELINE_CHECKS(*m_model, TimelineInvariant::BasicChecks);
    }

    // The producer the filter is on, and a filter object without a filter.
    void producerAndNeutralValues()
    {
        QmlFilter* filter = attach("brightness");
        // In and out are positions in the producer, not on the timeline: B begins after A's 100
        // frames, yet its in point is 20.
        QCOMPARE(filter->producerIn(), 20);
        QCOMPARE(filter->producerOut(), 69);
        QCOMPARE(filter->mediaWidth(), -1.0);
        QCOMPARE(filter->keyframeNumber(), -2);
        filter->setInAndOut(100, 50);
        // The in point 100 lies after the out point 50, so the pair must be refused. The filter
        // may have no out point at all or another one, just not 50.
        QVERIFY(!filter->filter()->property_exists("out") || filter->filter()->get_int("out") != 50);
        filter->setInAndOut(0, 40);
        // With in before out the pair is taken over, which shows that the refusal above was due to
        // the order.
        QCOMPARE(filter->filter()->get_int("out"), 40);
        QVERIFY(filter->resourcePath().endsWith(QLatin1Char('/')));

        filter->anim_set(QStringLiteral("level"), QStringLiteral("1"));
        // The value is stored under the parameter's name with "anim-" in front.
        QCOMPARE(filter->filter()->get("anim-level"), "1");

        // An object with metadata but no MLT filter. Reads must give neutral values, which differ
        // by method: -1, a null string, an empty rectangle or 0.
        QmlFilter empty(nullptr, m_bench->entry("brightness"));
        QCOMPARE(empty.getAnimDoubleValue(0, QStringLiteral("level")), -1.0);
        QCOMPARE(empty.getAnimIntValue(0, QStringLiteral("level")), -1);
        QVERIFY(empty.getAnimStringValue(0, QStringLiteral("level")).isNull());
        QCOMPARE(empty.getRect(QStringLiteral("level")), QRectF());
        QCOMPARE(empty.getDouble(QStringLiteral("level")), 0.0);
        QCOMPARE(empty.cache_getKeyFrameParaDoubleValue(0, QStringLiteral("level")), -1.0);
        // Writes without a filter must return quietly and leave the undo stack alone.
        empty.set(QStringLiteral("level"), 0.5);
        empty.cache_setKeyFrameParaValue(0, QStringLiteral("level"), QStringLiteral("1"));
        QCOMPARE(m_stack->count(), 0);
        VERIFY_TIMELINE_CHECKS(*m_model, TimelineInvariant::BasicChecks);
    }

    // ---- Keyframes ---------------------------------------------------

    // The panel's keyframe session: every step is one undo step, and undo
    // and redo give back MLT's exact animation text at each step.
    void keyframeSession()
    {
        QmlFilter* filter = attach("brightness");
        const QString level = QStringLiteral("level");
        // MLT writes keyframes it has parsed with times, others as they
        // were set: both sides are compared parsed.
        auto parsedXml = [&] {
            // Called for its side effect: counting makes MLT parse the text. The number itself is
            // not needed.
            filter->cache_getKeyFrameNumber(level);
            return projectXml(*m_model);
        };
        // Entry 0 is the state before any edit, so entry i is the state after step i. The list of
        // XML texts runs in parallel.
        QStringList texts {QString::fromUtf8(filter->filter()->get("level"))};
        QStringList xml {parsedXml()};
        auto step = [&](const std::function<void()>& edit) {
            // Moves the clock far enough that the next edit does not merge with the previous one.
            // Without this, several edits would share an undo step and the count below would be
            // too low.
            s_now += 1000;
            edit();
            // Read before parsedXml() runs, so this is the text as the edit itself left it.
            texts << QString::fromUtf8(filter->filter()->get("level"));
            xml << parsedXml();
        };

        // Clip frame 0 is stored as producer position 20, and frame 40 in the next step as 60.
        step([&] { filter->cache_setKeyFrameParaValue(0, level, QStringLiteral("0")); });
        step([&] { filter->cache_setKeyFrameParaValue(40, level, QStringLiteral("1")); });
        step([&] {
            // Returns 0 on success. The smooth type shows in the text as "~=" in place of "=".
            QCOMPARE(filter->setInterpolationMethod(level, 40, mlt_keyframe_smooth), 0);
        });
        // Changes only the value: the keyframe at 60 must stay smooth and not fall back to "=".
        step([&] { filter->cache_setKeyFrameParaValue(40, level, QStringLiteral("0.5")); });
        // Added last but lying between the other two: the text must list it in order of position,
        // as 40.
        step([&] { filter->cache_setKeyFrameParaValue(20, level, QStringLiteral("0.25")); });
        step([&] { filter->removeAnimationKeyFrame(0, level); });
        // Two keyframes are left at this point. The clock stands still while they are removed, so
        // they form one step.
        step([&] { filter->removeAllKeyFrame(level); });

        // Skips entry 0, the text that attaching left, and expects one text for each of the seven
        // steps.
        QCOMPARE(texts.mid(1), QStringList({"20=0", "20=0;60=1", "20=0;60~=1", "20=0;60~=0.5",
                                            "20=0;40=0.25;60~=0.5", "40=0.25;60~=0.5", ""}));
        // Eight texts mean seven steps: none was merged and none was recorded twice.
        QCOMPARE(m_stack->count(), texts.size() - 1);
        // The second round shows that undo and redo leave the commands fit to be run again.
        for (int round = 0; round < 2; ++round) {
            // Undoing step i must give state i - 1, so the loop stops at 1, having arrived at
            // entry 0.
            for (int i = texts.size() - 1; i > 0; --i) {
                m_stack->undo();
                QCOMPARE(QString::fromUtf8(filter->filter()->get("level")), texts.at(i - 1));
                QCOMPARE(xmlDifference(parsedXml(), xml.at(i - 1)), QString());
            }
            for (int i = 1; i < texts.size(); ++i) {
                m_stack->redo();
                QCOMPARE(QString::fromUtf8(filter->filter()->get("level")), texts.at(i));
                QCOMPARE(xmlDifference(parsedXml(), xml.at(i)), QString());
            }
        }
        VERIFY_TIMELINE_CHECKS(*m_model, TimelineInvariant::BasicChecks);
    }

    void keyframeWritesThatRecordNothing_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("property");
        QTest::addColumn<QString>("stored");
        // A clip position; the texts in the stored and written columns hold producer positions.
        QTest::addColumn<int>("frame");
        QTest::addColumn<QString>("value");
        // Passed on as the flag that says the write comes from undo itself.
        QTest::addColumn<bool>("fromUndo");
        QTest::addColumn<QString>("written");
        // Expected count of keyframeNumberChanged. It can be 1 even where the text stays the same.
        QTest::addColumn<int>("keyframeSignals");

        // Frame 0 is producer position 20, where 0.5 is stored already: a signal, but nothing to
        // undo.
        QTest::newRow("same value at its keyframe")
            << "brightness" << "level" << "20=0.5;40=1" << 0 << "0.5" << false << "20=0.5;40=1" << 1;
        // The text does change, with frame 10 stored as 30. Recording it would push a new edit on
        // the stack in the middle of an undo.
        QTest::newRow("from undo") << "brightness" << "level" << "20=0.5" << 10 << "1" << true
                                   << "20=0.5;30=1" << 1;
        // Refused by the clip position. Adding the in point would give 19, a valid producer
        // position before the clip's start, so the check cannot wait until after the conversion.
        QTest::newRow("negative frame") << "brightness" << "level" << "20=0.5" << -1 << "1"
                                        << false << "20=0.5" << 0;
        // MLT keeps text keyframes as steps ("|=").
        QTest::newRow("text from empty") << "dynamicText" << "argument" << "" << 0 << "Hi"
                                         << false << "20|=Hi" << 1;
        QTest::newRow("same rectangle")
            << "affineSizePosition" << "transition.rect" << "20=0 0 1920 1080 1" << 0
            << "0 0 1920 1080 1" << false << "20=0 0 1920 1080 1" << 1;
        // "1 2" lacks width and height, so no keyframe appears at producer position 25. The signal
        // is sent all the same.
        QTest::newRow("too few numbers")
            << "affineSizePosition" << "transition.rect" << "20=0 0 1920 1080 1" << 5 << "1 2"
            << false << "20=0 0 1920 1080 1" << 1;
    }

    void keyframeWritesThatRecordNothing()
    {
        QFETCH(QString, id);
        QFETCH(QString, property);
        QFETCH(QString, stored);
        QFETCH(int, frame);
        QFETCH(QString, value);
        QFETCH(bool, fromUndo);
        QFETCH(QString, written);
        QFETCH(int, keyframeSignals);
        QmlFilter* filter = attach(id);
        const QByteArray name = property.toUtf8();
        // Goes straight to MLT and past the panel object, so the starting text leaves no step on
        // the stack.
        filter->filter()->set(name.constData(), stored.toUtf8().constData());
        PanelSignals spies(filter);
        filter->cache_setKeyFrameParaValue(frame, property, value, fromUndo);
        QCOMPARE(QString::fromUtf8(filter->filter()->get(name.constData())), written);
        QCOMPARE(m_stack->count(), 0);
        QCOMPARE(spies.keyframes.count(), keyframeSignals);
        // These writes report through the keyframe signal alone.
        QCOMPARE(spies.values.count(), 0);
        VERIFY_TIMELINE_CHECKS(*m_model, TimelineInvariant::BasicChecks);
    }

    // Removing all keyframes is one undo step (last to first, merged).
    void removeAllIsOneStep()
    {
        QmlFilter* filter = attach("brightness");
        filter->filter()->set("level", "20=0;40=1;60|=0.5");
        // Parsed as undo leaves it: MLT writes parsed keyframes with times.
        QCOMPARE(filter->cache_getKeyFrameNumber(QStringLiteral("level")), 3);
        const QString before = projectXml(*m_model);
        PanelSignals spies(filter);
        // Clip frame 5 is producer position 25, where there is no keyframe: nothing is removed and
        // nothing signalled.
        filter->removeAnimationKeyFrame(5, QStringLiteral("level"));
        QCOMPARE(spies.keyframes.count(), 0);
        filter->removeAllKeyFrame(QStringLiteral("level"));
        QCOMPARE(filter->cache_getKeyFrameNumber(QStringLiteral("level")), 0);
        QCOMPARE(m_stack->count(), 1);
        // One signal for the whole removal, not one for each of the three keyframes.
        QCOMPARE(spies.values.count(), 1);
        m_stack->undo();
        // The types must come back too: the last keyframe is discrete, written "|=".
        QCOMPARE(filter->filter()->get("level"), "20=0;40=1;60|=0.5");
        QCOMPARE(xmlDifference(projectXml(*m_model), before), QString());
        m_stack->redo();
        QCOMPARE(filter->cache_getKeyFrameNumber(QStringLiteral("level")), 0);
        VERIFY_TIMELINE_CHECKS(*m_model, TimelineInvariant::BasicChecks);
    }

    void keyframeQueries()
    {
        QmlFilter* filter = attach("brightness");
        const QString level = QStringLiteral("level");
        // Clip positions 0, 25 and 40, with the types linear ("="), discrete ("|=") and smooth
        // ("~=").
        filter->filter()->set("level", "20=10;45|=20;60~=30");
        // Without a parameter name the answer is -2, which differs from 0, the count for a
        // parameter that has no keyframes.
        QCOMPARE(filter->cache_getKeyFrameNumber(), -2);
        QCOMPARE(filter->cache_getKeyFrameNumber(level), 3);
        QCOMPARE(filter->getKeyFrame(0), -1);
        QCOMPARE(filter->getKeyFrame(1, level), 25);
        QCOMPARE(filter->getKeyFrameOnProjectOnIndex(2, level), 40);
        // The indexes run from 0 to 2, so 3 is past the end and gives -1 instead of a position.
        QCOMPARE(filter->getKeyFrameOnProjectOnIndex(3, level), -1);
        QCOMPARE(filter->getStringKeyValueOnProjectOnIndex(1, level), QStringLiteral("20"));
        QCOMPARE(filter->getKeyValueOnProjectOnIndex(2, level), 30.0);
        // The search is strict: from the keyframe at 25 the previous one is 0, not 25 itself. From
        // 30, between two keyframes, it is 25.
        QCOMPARE(filter->cache_getPreKeyFrameNum(25, level), 0);
        QCOMPARE(filter->cache_getPreKeyFrameNum(30, level), 25);
        // Nothing lies before the first keyframe, and -1 says so. It cannot be mistaken for a
        // position, as those start at 0.
        QCOMPARE(filter->cache_getPreKeyFrameNum(0, level), -1);
        QCOMPARE(filter->cache_getNextKeyFrameNum(0, level), 25);
        QCOMPARE(filter->cache_getNextKeyFrameNum(40, level), -1);
        QVERIFY(filter->bHasNextKeyFrame(30));
        QVERIFY(!filter->bHasNextKeyFrame(40));
        QVERIFY(filter->bHasPreKeyFrame(30));
        QVERIFY(!filter->bHasPreKeyFrame(0));
        QVERIFY(filter->cache_bKeyFrame(25));
        QVERIFY(filter->isKeyframeAtPosition(level, 40));
        QVERIFY(filter->isKeyframeActivate(level));
        QVERIFY(!filter->isKeyframeActivate(QString()));
        QVERIFY(filter->hasPreKeyframeAtPositon(level, 25));
        QVERIFY(!filter->hasPreKeyframeAtPositon(level, 0));
        QVERIFY(filter->hasNextKeyframeAtPositon(level, 25));
        QVERIFY(!filter->hasNextKeyframeAtPositon(level, 40));
        QCOMPARE(filter->getInterpolationMethod(level, 25), int(mlt_keyframe_discrete));
        QCOMPARE(filter->getInterpolationMethod(level, 40), int(mlt_keyframe_smooth));
        // Clip position 30 lies between keyframes, so it has no type of its own, although the
        // value there can be read.
        QCOMPARE(filter->getInterpolationMethod(level, 30), -1);
        // Setting a type does not create a keyframe where there is none; the call reports -1.
        QCOMPARE(filter->setInterpolationMethod(level, 30, mlt_keyframe_smooth), -1);
        // Neither the queries nor the refused type change may alter the text.
        QCOMPARE(filter->filter()->get("level"), "20=10;45|=20;60~=30");

        // Text keyframes may hold ";" and "=", which MLT quotes.
        QmlFilter* text = attach("dynamicText");
        text->cache_setKeyFrameParaValue(0, QStringLiteral("argument"), QStringLiteral("a;b=1"));
        text->cache_setKeyFrameParaValue(10, QStringLiteral("argument"), QStringLiteral("x"));
        // Read back without the quotes. Were the text stored unquoted, its ";" would end the
        // keyframe early and upset the one at index 1 as well.
        QCOMPARE(text->getStringKeyValueOnProjectOnIndex(0, QStringLiteral("argument")),
                 QStringLiteral("a;b=1"));
        QCOMPARE(text->getStringKeyValueOnProjectOnIndex(1, QStringLiteral("argument")),
                 QStringLiteral("x"));

        // (The brightness panel object went when the text became current.)
        QSignalSpy edited(text, &QmlFilter::editKeyframeOfParameter);
        // Sending the signal also makes the name the current parameter, which the next line reads.
        text->emitEditKeyframeOfParameter(level);
        QCOMPARE(text->getCurrentParameter(), level);
        QCOMPARE(edited.count(), 1);
        VERIFY_TIMELINE_CHECKS(*m_model, TimelineInvariant::BasicChecks);
    }

    // A track's filter has no clip around it: its keyframes are at the
    // track's own frames, whichever clip is selected.
    void trackFilterPositions()
    {
        std::unique_ptr<Mlt::Playlist> track = m_model->trackPlaylist(kV1);
        Mlt::Producer producer(*track);
        producer.set("_orvanta:multitrack-item", 1);
        m_model->setSelectedProducer(&producer);
        m_bench->controller.setProducer(&producer);
        QVERIFY(m_bench->list().producer());
        m_bench->list().add(m_bench->entry(QStringLiteral("brightness")), true);
        QCOMPARE(m_bench->list().rowCount(), 1);
        QCoreApplication::processEvents();
        QmlFilter* filter = m_bench->controller.currentFilter();
        QVERIFY(filter);
        filter->cache_setKeyFrameParaValue(10, QStringLiteral("level"), QStringLiteral("0.5"));
        // Frame 10 stays 10. On clip B the same call would have stored 30.
        QCOMPARE(filter->filter()->get("level"), "10=0.5");
        QCOMPARE(m_stack->count(), 1);
        // Selects clip B, whose in point is 20, before undo and redo. A command that looked up the
        // in point of the current selection would now write to position 30.
        QVERIFY(m_bench->showClip(kV1, 1));
        m_stack->undo();
        m_stack->redo();
        // Asks the track for its last filter instead of using the panel object, which need not
        // outlive the change of selection. MLT hands out a new wrapper that the caller must
        // delete.
        QScopedPointer<Mlt::Filter> onTrack(track->filter(track->filter_count() - 1));
        QCOMPARE(onTrack->get("level"), "10=0.5");
        VERIFY_TIMELINE_CHECKS(*m_model, TimelineInvariant::BasicChecks);
    }

    // ---- Presets -----------------------------------------------------

    void presetsListSaveApplyDelete()
    {
        QmlFilter* filter = attach("brightness");
        QSignalSpy listed(filter, &QmlFilter::presetsChanged);
        filter->loadPresets();
        QCOMPARE(listed.count(), 1);
        // No preset has been saved yet, which is no error: the list is empty and the signal is
        // sent nonetheless.
        QCOMPARE(filter->presetCount(), 0);

        filter->filter()->set("level", 0.25);
        filter->filter()->set("opacity", "20=0;40=1");
        // Saves the named properties only. "nothere" is not set on the filter, so the file must
        // not mention it.
        const int index = filter->savePreset({"level", "opacity", "nothere"}, "Soft");
        const QString folder = dataFolder() + "/presets/brightness";
        QFile file(folder + "/Soft");
        QVERIFY(file.open(QIODevice::ReadOnly));
        // One "name=value" line for each property. A reader must split at the first "=", because
        // an animated value contains more of them.
        QCOMPARE(QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts),
                 QStringList({"level=0.25", "opacity=20=0;40=1"}));
        QCOMPARE(filter->presets(), QStringList({" ", "Soft"}));
        // The list starts with a blank entry, so the first real preset has index 1.
        QCOMPARE(index, 1);
        // Without a name the values are saved as the defaults. The file is written although the
        // result is -1.
        QCOMPARE(filter->savePreset({"level"}), -1);
        QVERIFY(QFile::exists(folder + "/" + QmlFilter::tr("(defaults)")));
        QVERIFY(filter->savePreset({"level"}, "beta") > 0);
        QVERIFY(filter->savePreset({"level"}, "Alpha") > 0);
        // Sorted without regard to case: "beta" comes before "Soft", and "Alpha" before both.
        QCOMPARE(filter->presets(),
                 QStringList({" ", "(defaults)", "Alpha", "beta", "Soft"}));

        // Applying is one undo step; keyframes travel with the preset.
        filter->filter()->set("level", 1.0);
        // Unset, so that applying the preset has to create the property and undo has to remove it
        // again.
        filter->filter()->clear("opacity");
        const QString before = projectXml(*m_model);
        // Both signals append to one list, since two separate spies could count them but not tell
        // which came first.
        QStringList order;
        connect(filter, &QmlFilter::filterPropertyValueChanged, [&] { order << "values"; });
        connect(filter, &QmlFilter::keyframeNumberChanged, [&] { order << "keyframes"; });
        filter->preset("Soft");
        // Taken before anything reads the keyframes: MLT writes parsed
        // keyframes with times instead of frames.
        const QString after = projectXml(*m_model);
        QCOMPARE(order, QStringList({"values", "keyframes"}));
        QCOMPARE(filter->getDouble("level"), 0.25);
        QCOMPARE(filter->cache_getKeyFrameNumber("opacity"), 2);
        QCOMPARE(m_stack->count(), 1);
        m_stack->undo();
        QCOMPARE(xmlDifference(projectXml(*m_model), before), QString());
        // An empty value would not do: the property was absent before and must be absent again.
        QVERIFY(!filter->filter()->property_exists("opacity"));
        m_stack->redo();
        QCOMPARE(xmlDifference(projectXml(*m_model), after), QString());

        filter->deletePreset("Soft");
        QVERIFY(!QFile::exists(folder + "/Soft"));
        QCOMPARE(filter->presets(), QStringList({" ", "(defaults)", "Alpha", "beta"}));
        VERIFY_TIMELINE_CHECKS(*m_model, TimelineInvariant::BasicChecks);
    }

    void presetNamesStayInTheirFolder_data()
    {
        QTest::addColumn<QString>("name");
        // Seen from the folder "presets/brightness", this name leads to "presets/x", the very file
        // the test puts there.
        QTest::newRow("parent") << "../x";
        QTest::newRow("deep parent") << "../../x";
        QTest::newRow("dot dot") << "..";
        QTest::newRow("dot") << ".";
        QTest::newRow("separator") << "a/b";
        QTest::newRow("backslash") << "a\\b";
        // Would stay inside the folder, but as a hidden file. The listing includes hidden files,
        // so one that was written would be noticed.
        QTest::newRow("hidden") << ".x";
        QTest::newRow("blank") << " ";
        QTest::newRow("absolute") << "/tmp/x";
    }

    void presetNamesStayInTheirFolder()
    {
        QFETCH(QString, name);
        QmlFilter* filter = attach("brightness");
        // A file the name would reach: neither written nor removed.
        const QString victim = dataFolder() + "/presets/x";
        // Opening a file for writing does not create its folders, so they have to exist first.
        QDir().mkpath(dataFolder() + "/presets/brightness");
        // The temporary object creates an empty file and closes it at the end of the statement.
        QFile(victim).open(QIODevice::WriteOnly);
        const QStringList before = filesUnder(dataFolder());
        QCOMPARE(filter->savePreset({"level"}, name), -1);
        // The result -1 alone proves little, as saving defaults returns it too. The unchanged list
        // of files shows that nothing was written.
        QCOMPARE(filesUnder(dataFolder()), before);
        filter->deletePreset(name);
        // Applying such a name must change nothing either, hence the empty undo stack checked at
        // the end.
        filter->preset(name);
        QVERIFY(QFile::exists(victim));
        QCOMPARE(filesUnder(dataFolder()), before);
        QCOMPARE(m_stack->count(), 0);
    }

    // A kind without an id keeps its presets under its service.
    void presetFolderByService()
    {
        QmlFilter* filter = attach("brightness");
        QmlMetadata* entry = m_bench->entry("brightness");
        const QString id = entry->objectName();
        // The id is taken away just for the save and put back right after it, because the entry
        // belongs to the bench and is looked up elsewhere.
        entry->setObjectName(QString());
        filter->savePreset({"level"}, "Plain");
        entry->setObjectName(id);
        QVERIFY(QFile::exists(dataFolder() + "/presets/brightness/Plain"));
        QmlMetadata* crop = m_bench->entry("crop");
        // There is no MLT filter behind this object, so the folder name has to come from the
        // metadata entry alone.
        QmlFilter other(nullptr, crop);
        crop->setObjectName(QString());
        QVERIFY(other.presetsFolder().endsWith("/presets/crop"));
        crop->setObjectName("crop");
    }

private:
    // Attaches the entry to clip B and returns its panel object.
    QmlFilter* attach(const QString& id)
    {
        // Shows clip B only if the filter list has no producer yet. A second call in the same test
        // therefore adds its filter to the same clip.
        if (!m_bench->list().producer())
            m_bench->showClip(kV1, 1);
        m_bench->list().add(m_bench->entry(id), true);
        // Runs pending events before the stack is cleared, so that nothing they push is counted as
        // an edit of the test.
        QCoreApplication::processEvents();
        // Adding the filter is not part of what the tests measure: their step counts start from 0
        // here.
        m_stack->clear();
        // The object is not the caller's to delete, and a pointer from an earlier call is no
        // longer valid once another filter has become current.
        return m_bench->controller.currentFilter();
    }

    static QString dataFolder()
    {
        // value(0) gives an empty string if there is no location, where at(0) would fail.
        return QStandardPaths::standardLocations(QStandardPaths::AppDataLocation).value(0);
    }

    static QStringList filesUnder(const QString& folder)
    {
        QStringList files;
        // Subfolders and hidden files are included, so a file that strays outside its preset
        // folder still shows up in the comparison.
        QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext())
            files << it.next();
        // The iterator promises no order, and the lists are compared entry by entry.
        files.sort();
        return files;
    }
};

// Supplies the program's entry point. The moc include after it is needed because a class with
// Q_OBJECT is defined in this source file and not in a header.
ORVANTA_TEST_CORE_MAIN(TestQmlFilter)

#include "tst_qmlfilter.moc"
