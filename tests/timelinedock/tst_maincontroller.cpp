// The timeline controller that scripts call: the split window, transitions
// by type and duration, appending files, the window's edit actions, and the
// refusal of indexes that name no track or clip.

#include "commandtestutil.h"
#include "dockfixture.h"
#include "testsupport.h"
#include "timelinefixture.h"
#include "timelineinvariant.h"

#include "maincontroller.h"
#include "multitrackmodel.h"
#include "tamselsettings.h"
#include "timelinedock.h"

#include <mltcontroller.h>

#include <QApplication>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUndoStack>
#include <QtTest>

#include <cmath>
#include <functional>
#include <limits>

using Call = std::function<void(MainController&)>;
// QFETCH carries test data in QVariants, which hold only types known to Qt's meta type system.
// This declaration is what lets badIndexesAreRefused_data keep a callable in a column.
Q_DECLARE_METATYPE(Call)

using namespace CommandTest;

namespace {

const int V2 = DockFixture::V2;
const int V1 = DockFixture::V1;
const int A1 = DockFixture::A1;
const int A2 = DockFixture::A2;

} // namespace

// All tests share one fixture and one generated video, built in initTestCase. They start from
// f->reset with the rows they need, so a test does not depend on the timeline left by the one
// before it.
class TestMainController : public QObject
{
    Q_OBJECT

private:
    QScopedPointer<DockFixture> f;
    QTemporaryDir media;
    QString video;

    // The controller is a singleton that outlives each test, so whatever state it keeps carries
    // over from one test function to the next.
    MainController& controller() { return MainController::sharedInstance(); }
    TimelineDock& dock() { return f->dock(); }
    MultitrackModel& model() { return f->model(); }
    // This is the host's real QUndoStack, so a test can count the steps a controller call pushed,
    // read their texts, and undo them without going through the controller.
    QUndoStack& stack() { return f->host().stack; }

    // The index is that of the transition's own entry on the track, not of a clip beside it: in
    // "X:0-99 ~10 Y:0-99" the transition is entry 1. The caller owns the returned wrapper, and the
    // tests put it in a QScopedPointer.
    Mlt::Transition* wipe(int track, int clip)
    {
        return model().getClipTransition(track, clip, QStringLiteral("luma"));
    }

private slots:
    // A failed check here makes Qt Test skip the test functions, so they need not check again that
    // the document loaded. The two-second video is made once, because appending and speed changes
    // need a real media file.
    void initTestCase()
    {
        f.reset(new DockFixture);
        QVERIFY(f->root());
        QVERIFY(media.isValid());
        video = OrvantaTest::Media::colourBarsVideo(media.path(), "bars.mkv", 2.0);
        QVERIFY(!video.isEmpty());
    }

    // The fixture is destroyed while the test run is still going on, not later with the members of
    // the test object.
    void cleanupTestCase() { f.reset(); }

    void splitWindow_data()
    {
        QTest::addColumn<int>("clip");
        QTest::addColumn<int>("position");
        QTest::addColumn<bool>("splits");
        // A1 "_100 C:0-49": the clip starts at 100 and has 50 frames.
        QTest::newRow("start + 1") << 1 << 101 << false;
        // Both edges of the window are tried from either side: 101 is refused and 102 accepted,
        // 146 accepted and 147 refused. Positions count from the start of the timeline, so 102 is
        // the third frame of the clip.
        QTest::newRow("start + 2") << 1 << 102 << true;
        QTest::newRow("start + 46") << 1 << 146 << true;
        QTest::newRow("start + 47") << 1 << 147 << false;
        // Clip index and position are separate arguments and may disagree. Here clip 1 starts at
        // 100 while position 50 lies in the blank before it, and the clip must not be split.
        QTest::newRow("before the clip") << 1 << 50 << false;
        // Two blanks side by side are no timeline.
        QTest::newRow("a blank") << 0 << 50 << false;
    }

    void splitWindow()
    {
        QFETCH(int, clip);
        QFETCH(int, position);
        QFETCH(bool, splits);
        QVERIFY(f->reset({"", "B:0-9", "_100 C:0-49", ""}));
        // The snapshot serves both outcomes. After a refusal the project must equal it, which also
        // catches a change made without an undo step; after a split it is the state that undo has
        // to bring back.
        const QString before = projectXml(model());
        controller().splitClip(A1, clip, position);
        VERIFY_TIMELINE(model());
        QCOMPARE(stack().count(), splits ? 1 : 0);
        if (!splits) {
            QCOMPARE(projectXml(model()), before);
            return;
        }
        QCOMPARE(stack().text(0), QString("Split clip"));
        VERIFY_UNDO_REDO(model(), stack(), before);
    }

    void splitRefusesATransition()
    {
        QVERIFY(f->reset({"", "B:0-9", "X:0-99 ~10 Y:0-99", ""}));
        // Entry 1 is the ten-frame transition between X and Y. It has an index like a clip, so
        // splitClip has to tell the two apart by more than the range of the index.
        controller().splitClip(A1, 1, 95);
        QCOMPARE(stack().count(), 0);
    }

    void transitionType_data()
    {
        // From index 2 on, the wipe's number is the index less one, written with two digits: 2
        // gives 01, 5 gives 04 and 23 gives 22. The last two columns tell whether "progressive"
        // exists afterwards and whether invert and softness went back to 0.
        QTest::addColumn<QString>("resource");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<bool>("progressive");
        QTest::addColumn<bool>("reset");
        QTest::newRow("dissolve") << "%luma03.pgm" << 0 << "" << false << false;
        QTest::newRow("unchanged, empty") << "" << 1 << "" << false << false;
        // Index 1 keeps the wipe that is set but puts invert and softness back to 0. The numbered
        // wipes below leave the test's 1 and 0.5 as they are, so the two paths differ in more than
        // the resource.
        QTest::newRow("unchanged, a wipe") << "%luma03.pgm" << 1 << "%luma03.pgm" << true << true;
        QTest::newRow("first wipe") << "" << 2 << "%luma01.pgm" << true << false;
        QTest::newRow("fourth wipe") << "" << 5 << "%luma04.pgm" << true << false;
        QTest::newRow("last wipe") << "" << 23 << "%luma22.pgm" << true << false;
    }

    // The transition's wipe by its number; not an undo step.
    void transitionType()
    {
        QFETCH(QString, resource);
        QFETCH(int, index);
        QFETCH(QString, expected);
        QFETCH(bool, progressive);
        QFETCH(bool, reset);
        QVERIFY(f->reset({"", "B:0-9", "X:0-99 ~10 Y:0-99", ""}));
        {
            // Invert and softness get values other than 0 so that a reset can be seen, and
            // "progressive" must be absent so that its presence later is the controller's work.
            // The block releases this wrapper before the call, and the transition is looked up
            // afresh afterwards.
            QScopedPointer<Mlt::Transition> transition(wipe(A1, 1));
            QVERIFY(transition);
            transition->set("resource", resource.toUtf8().constData());
            transition->set("invert", 1);
            transition->set("softness", 0.5);
            QVERIFY(!transition->property_exists("progressive"));
        }
        controller().setTransitionType(A1, 1, index);
        QScopedPointer<Mlt::Transition> transition(wipe(A1, 1));
        QCOMPARE(QString::fromUtf8(transition->get("resource")), expected);
        QCOMPARE(transition->property_exists("progressive"), progressive);
        if (progressive)
            QCOMPARE(transition->get_int("progressive"), 1);
        QCOMPARE(transition->get_int("invert"), reset ? 0 : 1);
        QCOMPARE(transition->get_double("softness"), reset ? 0.0 : 0.5);
        QCOMPARE(stack().count(), 0);
        VERIFY_TIMELINE(model());
    }

    void getTransition()
    {
        QVERIFY(f->reset({"", "B:0-9", "X:0-99 ~10 Y:0-99", ""}));
        // A null producer gives null instead of failing. The other lookups go by service name: the
        // producer of the transition's entry has both a "mix" and a "luma", while that of the
        // plain clip X has no "luma".
        QVERIFY(!controller().getTransition(nullptr, "luma"));
        QScopedPointer<Mlt::ClipInfo> info(controller().getClipInfo(A1, 1));
        QVERIFY(info);
        QScopedPointer<Mlt::Transition> mix(controller().getTransition(info->producer, "mix"));
        QVERIFY(mix);
        QCOMPARE(QString(mix->get("mlt_service")), QString("mix"));
        QScopedPointer<Mlt::Transition> luma(controller().getTransition(info->producer, "luma"));
        QVERIFY(luma);
        QScopedPointer<Mlt::ClipInfo> clip(controller().getClipInfo(A1, 0));
        QVERIFY(!controller().getTransition(clip->producer, "luma"));
    }

    // A transition by moving the clip by a duration in seconds onto its
    // neighbour.
    void addTransition()
    {
        QVERIFY(f->reset({"", "B:0-9", "X:0-199 Y:0-99", ""}));
        const int fps = int(TimelineFixture::profile().fps());
        const QString before = projectXml(model());
        // The duration is in seconds and negative, as the clip moves to the left. At 25 frames per
        // second Y would move from 200 to 175 and the overlap would be 25 frames long. Index 1
        // names Y before the call and the new transition after it.
        controller().addTransition(A1, 1, -1.0);
        QCOMPARE(stack().count(), 1);
        QCOMPARE(stack().text(0), QString("Add transition"));
        QCOMPARE(model().getStartPositionOfClip(A1, 1), 200 - fps);
        QCOMPARE(model().trackPlaylist(A1)->clip_length(1), fps);
        VERIFY_TIMELINE(model());
        VERIFY_UNDO_REDO(model(), stack(), before);
    }

    void addTransitionRefused_data()
    {
        QTest::addColumn<int>("track");
        QTest::addColumn<int>("clip");
        QTest::addColumn<double>("duration");
        // The first clip has no neighbour on its left to overlap, and a duration of 0.0 gives no
        // overlap at all. Both are refused although their indexes are valid.
        QTest::newRow("first clip") << A1 << 0 << -1.0;
        QTest::newRow("no move") << A1 << 1 << 0.0;
        QTest::newRow("no such track") << 9 << 1 << -1.0;
        QTest::newRow("no such clip") << A1 << 9 << -1.0;
        QTest::newRow("negative clip") << A1 << -1 << -1.0;
        // Converting a double to int is undefined in C++ when the value does not fit. NaN and
        // -1e300 therefore have to be refused before a frame count is made from them.
        QTest::newRow("not a number") << A1 << 1 << std::nan("");
        QTest::newRow("huge") << A1 << 1 << -1e300;
    }

    void addTransitionRefused()
    {
        QFETCH(int, track);
        QFETCH(int, clip);
        QFETCH(double, duration);
        QVERIFY(f->reset({"", "B:0-9", "X:0-199 Y:0-99", ""}));
        const QString before = projectXml(model());
        controller().addTransition(track, clip, duration);
        QCOMPARE(stack().count(), 0);
        QCOMPARE(projectXml(model()), before);
    }

    // Durations typed for a transition are undo steps.
    void transitionDuration()
    {
        QVERIFY(f->reset({"", "B:0-9", "X:0-99 ~10 Y:0-99", ""}));
        const QString before = projectXml(model());
        controller().setTransitionDuration(A1, 1, 20);
        QCOMPARE(stack().count(), 1);
        QCOMPARE(stack().text(0), QString("Change Transition Duration"));
        QCOMPARE(model().trackPlaylist(A1)->clip_length(1), 20);
        VERIFY_UNDO_REDO(model(), stack(), before);
        // Entry 0 is the clip X and there is no track 9. The count stays at the one step of the
        // first call, so neither of these pushed anything.
        controller().setTransitionDuration(A1, 0, 20);
        controller().setTransitionDuration(9, 1, 20);
        QCOMPARE(stack().count(), 1);
    }

    void appendProjectOpensIt()
    {
        QVERIFY(f->reset({"", "B:0-9", "", ""}));
        // The extension is recognised in capitals too. A project is handed to the window's open
        // instead of being appended, so there is no new clip index to return and the result is -1.
        QCOMPARE(controller().appendToTimelineFromPath(A1, "/x/P.OVP"), -1);
        QCOMPARE(f->host().calls, QStringList({"open /x/P.OVP"}));
        QCOMPARE(stack().count(), 0);
    }

    void appendFromPath()
    {
        QVERIFY(f->reset({"", "B:0-9", "D:0-9", ""}));
        const QString before = projectXml(model());
        // The result is the index of the new clip: D is entry 0, so the video becomes entry 1.
        QCOMPARE(controller().appendToTimelineFromPath(A1, video), 1);
        QCOMPARE(stack().count(), 1);
        QCOMPARE(stack().text(0), QString("Append to track"));
        QVERIFY(f->host().calls.contains("onFileOpened " + video));
        QScopedPointer<Mlt::ClipInfo> info(controller().getClipInfo(A1, 1));
        QVERIFY(info);
        QCOMPARE(QString(info->producer->get("mlt_service")), QString("avformat-novalidate"));
        // A property that is missing also reads as 0 through get_int, so its existence has to be
        // checked before its value.
        QVERIFY(info->producer->property_exists("mute_on_pause"));
        QCOMPARE(info->producer->get_int("mute_on_pause"), 0);
        VERIFY_TIMELINE(model());
        f->showTimeline();
        VERIFY_UNDO_REDO(model(), stack(), before);
        // The undo and redo check leaves the step redone, so one more undo takes the video off
        // again and only D remains.
        stack().undo();
        QCOMPARE(model().trackPlaylist(A1)->count(), 1);
    }

    void appendRefused_data()
    {
        QTest::addColumn<int>("track");
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("locked");
        // The test puts in the generated video where a row gives no path. Such a row is then
        // refused for its track alone, not for its file.
        QTest::newRow("unreadable file") << A1 << "/no/such/file.mp4" << false;
        QTest::newRow("no such track") << 9 << "" << false;
        QTest::newRow("negative track") << -1 << "" << false;
        QTest::newRow("locked track") << A1 << "" << true;
    }

    void appendRefused()
    {
        QFETCH(int, track);
        QFETCH(QString, path);
        QFETCH(bool, locked);
        QVERIFY(f->reset({"", "B:0-9", "D:0-9", ""}));
        // Locking comes before the snapshot, so the lock itself cannot count as a change made by
        // the refused append.
        if (locked)
            f->lockTrack(A1);
        const QString before = projectXml(model());
        QCOMPARE(controller().appendToTimelineFromPath(track, path.isEmpty() ? video : path), -1);
        QCOMPARE(stack().count(), 0);
        QCOMPARE(projectXml(model()), before);
        // Only the locked track answers with a pulse of its lock button. The other refusals give
        // no such sign.
        QCOMPARE(f->pulseCount(), locked ? 1 : 0);
    }

    void appendSeveralFiles()
    {
        QVERIFY(f->reset({"", "B:0-9", "", ""}));
        // An unreadable file is passed over and does not stop the list. The two readable ones are
        // appended, with one undo step each.
        controller().appendToTimelineTrack(A2, {video, "/no/such/file.mp4", video});
        QCOMPARE(stack().count(), 2);
        QCOMPARE(model().trackPlaylist(A2)->count(), 2);
        VERIFY_TIMELINE(model());
    }

    void tracks()
    {
        QVERIFY(f->reset({"A:0-9", "B:0-9", "", ""}));
        QCOMPARE(controller().trackNums(), 4);
        QCOMPARE(controller().videoTrackNums(), 2);
        QCOMPARE(controller().audioTrackNums(), 2);
        QCOMPARE(controller().clipsNum(V1), 1);
        // A track that does not exist has 0 clips. getStartPositionOfClip differs from this: it
        // answers -1 for a bad index.
        QCOMPARE(controller().clipsNum(9), 0);
        const QString before = projectXml(model());
        // Going by the undo text and the counts, inserting at a video track's index adds a video
        // track: 2 video tracks become 3, and 4 tracks in all become 5.
        controller().insertTrack(V1);
        QCOMPARE(stack().count(), 1);
        QCOMPARE(stack().text(0), QString("Insert video track"));
        QCOMPARE(controller().trackNums(), 5);
        QCOMPARE(controller().videoTrackNums(), 3);
        VERIFY_UNDO_REDO(model(), stack(), before);
        // The check above left the insertion redone. After this undo, removeTrack's push discards
        // the undone step, as QUndoStack does, so the count is 1 and not 2.
        stack().undo();
        controller().removeTrack(A2);
        QCOMPARE(stack().count(), 1);
        QCOMPARE(stack().text(0), QString("Remove audio track"));
        QCOMPARE(controller().audioTrackNums(), 1);
        controller().undo();
        QCOMPARE(controller().audioTrackNums(), 2);
        controller().redo();
        QCOMPARE(controller().audioTrackNums(), 1);
        VERIFY_TIMELINE(model());

        f->showNothing();
        // With the timeline closed, the counts answer 0 instead of failing. The undo steps left
        // over were made for the closed timeline, so the stack is cleared afterwards.
        model().close();
        QCOMPARE(controller().trackNums(), 0);
        QCOMPARE(controller().videoTrackNums(), 0);
        QCOMPARE(controller().audioTrackNums(), 0);
        QCOMPARE(controller().clipsNum(0), 0);
        stack().clear();
    }

    // The window's copy, cut and paste work on the clip the controller
    // selected first.
    void copyCutPaste()
    {
        QVERIFY(f->reset({"", "B:0-9", "D:0-99 E:0-49", ""}));
        controller().copyClip(A1, 1);
        QCOMPARE(dock().currentTrack(), A1);
        QCOMPARE(dock().selection(), QList<int>({1}));
        QVERIFY(model().copiedProducer());
        // The out point tells which clip was copied: E ends at frame 49, D would end at 99.
        QCOMPARE(model().copiedProducer()->get_out(), 49);
        QCOMPARE(stack().count(), 0);

        controller().pasteClip(A2, 20);
        QCOMPARE(stack().count(), 1);
        QCOMPARE(stack().text(0), QString("Insert into track"));
        QCOMPARE(dock().currentTrack(), A2);

        // Removing D leaves E as the first entry with no blank before it, so the cut closes the
        // gap.
        controller().cutClip(A1, 0);
        QCOMPARE(stack().count(), 2);
        QCOMPARE(stack().text(1), QString("Remove from track"));
        QCOMPARE(TimelineFixture::entries(model(), A1), QString("E:0-49"));
        // The host records other calls as well. The anchored pattern keeps only lines that are
        // exactly one of the three words, in the order in which they were made.
        QCOMPARE(f->host().calls.filter(QRegularExpression("^(copy|cut|paste)$")),
                 QStringList({"copy", "paste", "cut"}));
        VERIFY_TIMELINE(model());
    }

    // A new speed goes through the clip's update: one undo step.
    void clipSpeed()
    {
        QVERIFY(f->reset({"", "B:0-9", "D:0-9", ""}));
        QCOMPARE(controller().appendToTimelineFromPath(A1, video), 1);
        // Appending the video pushed a step of its own. Clearing it lets the later count show the
        // speed change alone.
        stack().clear();
        f->showTimeline();
        // The length depends on the generated file, so it is read and not assumed. A length of 51
        // would become floor(25.5 + 0.5) = 26, and 50 would become 25.
        const int length = model().trackPlaylist(A1)->clip_length(1);
        const QString before = projectXml(model());
        controller().setClipSpeed(A1, 1, 2.0);
        QCOMPARE(dock().currentTrack(), A1);
        QCOMPARE(stack().count(), 1);
        QCOMPARE(stack().text(0), QString("Change clip properties"));
        // The clip spans its whole media: at twice the speed the media and
        // the clip are half as long, halves rounded up.
        QCOMPARE(model().trackPlaylist(A1)->clip_length(1), int(std::floor(length * 0.5 + 0.5)));
        VERIFY_UNDO_REDO(model(), stack(), before);
    }

    void windowRequests()
    {
        QVERIFY(f->reset({"", "B:0-9", "", ""}));
        controller().setProfile("atsc_1080p_25");
        // The profile goes to two places, the stored player setting and the window, and both are
        // checked.
        QCOMPARE(TamselSettings::singleton().playerProfile(), QString("atsc_1080p_25"));
        controller().exportFile("/tmp/out.mp4");
        QCOMPARE(f->host().calls,
                 QStringList({"setProfile atsc_1080p_25", "exportFile /tmp/out.mp4"}));
        controller().setProfile("");
        QCOMPARE(controller().initPythonQt(), 0);
        controller().evalFile("/tmp/script.py");
    }

    void badIndexesAreRefused_data()
    {
        QTest::addColumn<Call>("call");
        // The parameter turns each lambda into a Call before it is streamed. Streamed directly, a
        // lambda would have its own closure type, which does not match the type of the column.
        const auto row = [](const char* name, Call call) { QTest::newRow(name) << call; };
        row("insert track before the first", [](MainController& c) { c.insertTrack(-1); });
        // Four tracks have the indexes 0 to 3, so 4 is the first one past the end.
        row("insert track past the last", [](MainController& c) { c.insertTrack(4); });
        row("remove track -1", [](MainController& c) { c.removeTrack(-1); });
        row("remove track past the last", [](MainController& c) { c.removeTrack(4); });
        row("split on no track", [](MainController& c) { c.splitClip(9, 0, 3); });
        row("split no clip", [](MainController& c) { c.splitClip(A1, 9, 3); });
        row("split negative", [](MainController& c) { c.splitClip(-1, -1, 3); });
        row("clip info", [](MainController& c) {
            // A failed QVERIFY returns from the lambda only. The failure is still recorded, and
            // the checks in badIndexesAreRefused run all the same.
            QVERIFY(!c.getClipInfo(9, 0));
            QVERIFY(!c.getClipInfo(A1, 9));
            QVERIFY(!c.getClipInfo(-1, 0));
            QVERIFY(!c.getClipInfo(A1, -1));
        });
        row("transition duration", [](MainController& c) { c.setTransitionDuration(A1, 9, 5); });
        row("transition type", [](MainController& c) {
            c.setTransitionType(9, 0, 2);
            c.setTransitionType(A1, 9, 2);
            c.setTransitionType(-1, -1, 2);
        });
        row("clip speed", [](MainController& c) {
            c.setClipSpeed(9, 0, 2.0);
            c.setClipSpeed(A1, 9, 2.0);
            c.setClipSpeed(A1, -1, 2.0);
        });
        row("start of a clip", [](MainController& c) {
            QCOMPARE(c.getStartPositionOfClip(9, 0), -1);
            QCOMPARE(c.getStartPositionOfClip(A1, 9), -1);
        });
        row("add filter", [](MainController& c) { c.addFilter(9, 0, "brightness"); });
        row("remove filter without panels", [](MainController& c) { c.removeFilter(9, 9, 3); });
        row("copy", [](MainController& c) { c.copyClip(A1, 9); });
        row("cut", [](MainController& c) { c.cutClip(9, 0); });
        row("paste", [](MainController& c) { c.pasteClip(9, 0); });
        row("clips of no track", [](MainController& c) {
            QCOMPARE(c.clipsNum(-1), 0);
            QCOMPARE(c.clipsNum(9), 0);
        });
    }

    void badIndexesAreRefused()
    {
        QFETCH(Call, call);
        QVERIFY(f->reset({"", "B:0-9", "D:0-99 E:0-49", ""}));
        const QString before = projectXml(model());
        call(controller());
        QCOMPARE(stack().count(), 0);
        QCOMPARE(projectXml(model()), before);
        // The window must not have been called either. Copy, cut and paste act on the current
        // selection, so passing them on after a bad index could change a clip that the script
        // never named.
        QVERIFY(f->host().calls.isEmpty());
        VERIFY_TIMELINE(model());
    }
};

// The class with Q_OBJECT is defined in this source file, so its moc output has to be included
// below the definition.
ORVANTA_TEST_MAIN(TestMainController)
#include "tst_maincontroller.moc"
