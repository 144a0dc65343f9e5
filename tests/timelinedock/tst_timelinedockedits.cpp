// The timeline dock's edits: each is one undo step with its text whose undo
// gives back the project exactly; locked tracks refuse every edit; the
// order in which drags and trims choose their command; the trims and the
// clip update that come from outside the timeline view. With the program's
// own timeline view: what it shows of a long timeline as it scrolls, zooms
// and follows edits.

#include "commandtestutil.h"
#include "dockfixture.h"
#include "testsupport.h"
#include "timelinefixture.h"
#include "timelineinvariant.h"
#include "viewinvariant.h"

#include "addtransitioncommand.h"
#include "moveclipcommand.h"
#include "moveinsertclipcommand.h"
#include "multitrackmodel.h"
#include "timelinedock.h"

#include <mltcontroller.h>

#include <QApplication>
#include <QQuickItem>
#include <QSignalSpy>
#include <QUndoStack>
#include <QtTest>

#include <functional>

using Op = std::function<void(TimelineDock&)>;
// Something a person does to the timeline view, given the dock and the
// view's root object.
using ViewStep = std::function<void(TimelineDock&, QQuickItem*)>;
using ViewSteps = QList<QPair<QString, ViewStep>>;

// The model agrees with MLT, and the timeline view (where the dock shows
// the program's own) with both.
#define VERIFY_EDIT()                                                                              \
    do {                                                                                           \
        VERIFY_TIMELINE(model());                                                                  \
        VERIFY_VIEW(dock());                                                                       \
    } while (false)
// QTest::addColumn and QFETCH carry table cells through Qt's meta-type system, so both types have
// to be declared here, at global scope and ahead of the class, before a data table can hold a
// function or a list of steps.
Q_DECLARE_METATYPE(Op)
Q_DECLARE_METATYPE(ViewSteps)

using namespace CommandTest;

namespace {

// Short names for the rows. The four strings handed to prepare() follow the order V2, V1, A1, A2,
// so in {"A:0-99", "B:0-99", "", ""} clip A lies on V2 and B on V1, with both audio rows empty.
const int V2 = DockFixture::V2;
const int V1 = DockFixture::V1;
const int A1 = DockFixture::A1;
const int A2 = DockFixture::A2;

} // namespace

// QtTest runs the private slots in the order they are declared and pairs each table function with
// the slot of the same name. The tests share one dock: a case rebuilds the project with prepare(),
// takes the project XML, runs one edit on the dock, then compares the undo stack, the row's
// entries and the XML, and mostly ends in verifyUndoRedo().
class TestTimelineDockEdits : public QObject
{
    Q_OBJECT

private:
    // Made in initTestCase() and destroyed in cleanupTestCase(). The accessors below dereference
    // it unchecked, so they may be used only between those two. What a test leaves in it stays
    // there until the next prepare().
    QScopedPointer<DockFixture> f;

    TimelineDock& dock() { return f->dock(); }
    MultitrackModel& model() { return f->model(); }
    QUndoStack& stack() { return f->host().stack; }

    // Prepares a case: the rows, the current track, the playhead and the
    // clip in the player ("" for none).
    bool prepare(const QStringList& rows, int current, int playhead, const QString& playerClip)
    {
        // The caller has to wrap prepare() in QVERIFY: on a failed reset it returns at once,
        // leaving track, playhead and player unset, and a test that went on would check the wrong
        // project.
        if (!f->reset(rows))
            return false;
        // Both matter to edits called without arguments: they take the track from here and the
        // place, or the clip to work on, from the playhead set next.
        dock().setCurrentTrack(current);
        f->setPlayhead(playhead);
        // With an empty string nothing is loaded and the player stays as the reset left it. The
        // cases about an empty player depend on that.
        if (!playerClip.isEmpty())
            f->showClip(TimelineFixture::clipOf(playerClip));
        return true;
    }

    // What is wrong with the view: where it disagrees with the model,
    // entries in view without an item, items in view of entries not in
    // view, and items made far from what it shows.
    QStringList viewAgrees()
    {
        // Starts from the model comparison, which also has to report entries in view that lack an
        // item: the set difference below looks only the other way, for items without an entry.
        QStringList problems = viewProblems(dock());
        const QSet<ViewEntry> entries = entriesInView(dock());
        const QSet<ViewEntry> items = itemsInView(dock());
        for (const ViewEntry& entry : items - entries)
            problems << QStringLiteral("row %1 entry %2: an item in view, the entry is not")
                            .arg(entry.first)
                            .arg(entry.second);
        // With no entry in view the comparisons could pass without having looked at anything, for
        // instance after a scroll beyond the last clip, so an empty view counts as a problem
        // itself.
        if (entries.isEmpty())
            problems << QStringLiteral("no entry in view: nothing to check");
        const QPair<qreal, qreal> shown = shownPixels(dock());
        // Items may be made ahead of the visible part, up to four view widths on either side. If
        // the view shows pixels 1000 to 2000, an item is accepted as long as some part of it lies
        // between -3000 and 6000.
        const qreal near = 4 * (shown.second - shown.first);
        for (QQuickItem* item : clipItems(dock())) {
            // Compares the item's right edge with the left limit and its left edge with the right
            // limit, so a long clip that merely reaches into the allowed range is not reported.
            if (item->x() + item->width() < shown.first - near || item->x() > shown.second + near)
                problems << QStringLiteral("row %1 entry %2: an item at %3, the view shows %4-%5")
                                .arg(item->property("trackIndex").toInt())
                                .arg(item->property("clipIndex").toInt())
                                .arg(item->x())
                                .arg(shown.first)
                                .arg(shown.second);
        }
        return problems;
    }

    // After one pushed step: undo gives back before, redo gives back after,
    // and the timeline agrees with MLT throughout.
    using ProjectText = QString (*)(MultitrackModel&);

    // Expects the step just pushed to be the top one and still in force, because the state after
    // the edit is read from the model here. A failed check returns from this helper alone, not
    // from the test that called it, which is why tests call it at or near their end.
    void verifyUndoRedo(const QString& before, ProjectText text = projectXml)
    {
        const QString after = text(model());
        // Without this an edit that pushed a step but altered nothing would pass, since undo and
        // redo would trivially give back the same text.
        QVERIFY2(after != before, "the edit changed nothing");
        stack().undo();
        VERIFY_EDIT();
        // Both texts go through xmlDifference() so that a failure prints what differs instead of
        // two whole projects; an empty result means they agree.
        QString difference = xmlDifference(text(model()), before);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
        // Ends on the redo, so the edit is in force again when the helper returns and a caller can
        // still look at its result.
        stack().redo();
        VERIFY_EDIT();
        difference = xmlDifference(text(model()), after);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
    }

private slots:
    void initTestCase()
    {
        f.reset(new DockFixture);
        // If this fails QtTest runs none of the test functions, so they need not check again that
        // the view was loaded.
        QVERIFY(f->root());
    }

    void cleanupTestCase() { f.reset(); }

    // Runs first: nothing was copied yet in this process.
    void pasteWithoutACopy()
    {
        QVERIFY(prepare({"", "B:0-99", "", ""}, V1, 10, ""));
        // Asserts the condition the test rests on. Later tests copy clips, so if this slot were
        // moved below them the check would fail here instead of the paste finding an old copy.
        QVERIFY(!model().copiedProducer());
        dock().paste();
        QCOMPARE(stack().count(), 0);
    }

    void edits_data()
    {
        // The cells of each row below must be streamed in this order. An empty playerClip loads no
        // clip, and a row of -1 means that no entries are compared and the undo check on the XML
        // has to show the result.
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<int>("current");
        QTest::addColumn<int>("playhead");
        QTest::addColumn<QString>("playerClip");
        QTest::addColumn<Op>("op");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("entries");

        // Entries are read left to right as label:in-out, with _n for a blank of n frames and ~n
        // for a transition of n frames. The clips of A1 thus start at 0 and 100. Blanks and
        // transitions take an index too: in the mixed row B is entry 0, the transition 1 and C 2.
        const QStringList rows {"A:0-99", "B:0-99 C:0-99", "D:0-99 E:0-99", ""};
        const QStringList mixed {"A:0-99", "B:0-99 ~10 C:0-99", "", ""};
        // The operations that use this text capture it by value, because they are stored in the
        // table and run after this function has returned.
        const QString s = clipXml("S", 0, 49);
        // Edits whose result the project XML shows, with no clip entries to
        // compare: on `rows`, with the playhead at 0 and no clip in the player.
        const auto projectRow = [&rows](const char* name, int current, const Op& op,
                                        const char* text) {
            QTest::newRow(name) << rows << current << 0 << "" << op << text << -1 << "";
        };

        QTest::newRow("append to the current track")
            << rows << V2 << 0 << "S:0-49" << Op([](TimelineDock& d) { d.append(); })
            << "Append to track" << V2 << "A:0-99 S:0-49";
        // The current track is V1, yet the clip lands on A2: a track passed as argument goes
        // before the current one.
        QTest::newRow("append to a given track")
            << rows << V1 << 0 << "S:0-49" << Op([](TimelineDock& d) { d.append(A2); })
            << "Append to track" << A2 << "S:0-49";
        // Inside a clip the new one goes in front of it.
        QTest::newRow("insert the player's clip at the playhead")
            << rows << A1 << 50 << "S:0-49" << Op([](TimelineDock& d) { d.insert(); })
            << "Insert into track" << A1 << "S:0-49 D:0-99 E:0-99";
        QTest::newRow("insert XML with an empty player")
            << rows << V1 << 0 << "" << Op([s](TimelineDock& d) { d.insert(A1, 100, s); })
            << "Insert into track" << A1 << "D:0-99 S:0-49 E:0-99";
        // S is 50 frames long and covers 50-99, exactly up to the start of E at 100. D keeps its
        // first 50 frames and nothing on the track moves.
        QTest::newRow("overwrite the player's clip at the playhead")
            << rows << A1 << 50 << "S:0-49" << Op([](TimelineDock& d) { d.overwrite(); })
            << "Overwrite onto track" << A1 << "D:0-49 S:0-49 E:0-99";
        // E lies at 100-199, so position 150 is its frame 50. It keeps 0-49, and S takes the 50
        // frames up to 199, leaving no remainder of E behind it.
        QTest::newRow("overwrite XML at a position")
            << rows << V1 << 0 << "" << Op([s](TimelineDock& d) { d.overwrite(A1, 150, s); })
            << "Overwrite onto track" << A1 << "D:0-99 E:0-49 S:0-49";
        // Copies from V2 and pastes onto the current track A1. Position 100 is the boundary
        // between D and E, so A goes between them. Copying pushes no step: the stack must hold the
        // insert alone.
        QTest::newRow("paste a copied clip")
            << rows << A1 << 100 << "" << Op([](TimelineDock& d) {
                   d.copyClip(V2, 0);
                   d.paste();
               })
            << "Insert into track" << A1 << "D:0-99 A:0-99 E:0-99";
        QTest::newRow("remove") << rows << V1 << 0 << ""
                                << Op([](TimelineDock& d) { d.remove(V1, 0); })
                                << "Remove from track" << V1 << "C:0-99";
        // The transition cannot outlive one of its two clips. Removing C takes it away as well and
        // gives B its full range back, and all of this has to fit into one undo step.
        QTest::newRow("remove a clip after a transition")
            << mixed << V1 << 0 << "" << Op([](TimelineDock& d) { d.remove(V1, 2); })
            << "Remove from track" << V1 << "B:0-99";
        QTest::newRow("remove a clip before a transition")
            << mixed << V1 << 0 << "" << Op([](TimelineDock& d) { d.remove(V1, 0); })
            << "Remove from track" << V1 << "C:0-99";
        // Unlike a removal, a lift leaves the room empty: 100 frames of blank take the place of D
        // and E stays at 100. Lifting the last clip, as in a later row, leaves no blank at the end
        // of the track.
        QTest::newRow("lift") << rows << A1 << 0 << ""
                              << Op([](TimelineDock& d) { d.lift(A1, 0); })
                              << "Lift from track" << A1 << "_100 E:0-99";
        QTest::newRow("remove the selection")
            << rows << A1 << 0 << "" << Op([](TimelineDock& d) {
                   d.setSelection({1}, A1);
                   d.removeSelection();
               })
            << "Remove from track" << A1 << "D:0-99";
        // Nothing is selected here, so the edit falls back on the clip of the current track under
        // the playhead: frame 120 lies in E, which covers 100-199.
        QTest::newRow("cut the clip under the playhead")
            << rows << A1 << 120 << "" << Op([](TimelineDock& d) { d.removeSelection(true); })
            << "Remove from track" << A1 << "D:0-99";
        QTest::newRow("lift the selection")
            << rows << A1 << 0 << "" << Op([](TimelineDock& d) {
                   d.setSelection({1}, A1);
                   d.liftSelection();
               })
            << "Lift from track" << A1 << "D:0-99";
        QTest::newRow("split the clip under the playhead")
            << rows << V1 << 50 << "" << Op([](TimelineDock& d) { d.splitClip(); })
            << "Split clip" << V1 << "B:0-49 B:50-99 C:0-99";
        // The playhead gives the place even when track and clip are passed: C starts at 100, so
        // 150 cuts it at its own frame 50, into 0-49 and 50-99.
        QTest::newRow("split a given clip")
            << rows << V2 << 150 << "" << Op([](TimelineDock& d) { d.splitClip(V1, 1); })
            << "Split clip" << V1 << "B:0-99 C:0-49 C:50-99";
        projectRow("fade in", V1, [](TimelineDock& d) { d.fadeIn(V1, 0, 25); },
                   "Adjust fade in");
        projectRow("fade out", V1, [](TimelineDock& d) { d.fadeOut(A1, 1, 10); },
                   "Adjust fade out");
        QTest::newRow("remove a transition")
            << mixed << V1 << 0 << "" << Op([](TimelineDock& d) { d.removeTransition(V1, 1); })
            << "Remove transition" << V1 << "B:0-99 C:0-99";
        // The QCOMPARE sits inside the lambda, where a failure returns from the lambda alone.
        // edits() therefore asks whether the test has failed before it goes on.
        QTest::newRow("remove the transitions on a clip")
            << mixed << V1 << 0 << ""
            << Op([](TimelineDock& d) { QCOMPARE(d.removeTransitionOnClipWithUndo(V1, 2), 1); })
            << "Remove transition" << V1 << "B:0-99 C:0-99";
        // The selected entry is the transition itself, index 1, and not one of the clips beside
        // it.
        QTest::newRow("transition duration")
            << mixed << V1 << 0 << "" << Op([](TimelineDock& d) {
                   d.setSelection({1}, V1);
                   d.setTransitionDuration(20);
               })
            << "Change Transition Duration" << -1 << "";
        projectRow("add audio track", V1, [](TimelineDock& d) { d.addAudioTrack(); },
                   "Add audio track");
        projectRow("add video track", V1, [](TimelineDock& d) { d.addVideoTrack(); },
                   "Add video track");
        projectRow("add filter track", V1, [](TimelineDock& d) { d.addFilterTrack(); },
                   "Add filter track");
        projectRow("add text track", V1, [](TimelineDock& d) { d.addTextTrack(); },
                   "Add text track");
        // The kind of the new track follows the current one: with V1 current it is a video track,
        // in the next row with A2 current an audio track.
        projectRow("insert track", V1, [](TimelineDock& d) { d.insertTrack(); },
                   "Insert video track");
        projectRow("insert audio track", A2, [](TimelineDock& d) { d.insertTrack(); },
                   "Insert audio track");
        // V2 and A2 are used here because V1 and A1 are the first tracks of their kinds, which the
        // dock refuses to remove.
        projectRow("remove track", V2, [](TimelineDock& d) { d.removeTrack(); },
                   "Remove video track");
        projectRow("remove audio track", A2, [](TimelineDock& d) { d.removeTrack(); },
                   "Remove audio track");
        projectRow("track name", V1, [](TimelineDock& d) { d.setTrackName(A1, "Music"); },
                   "Change track name");
        projectRow("mute", V1, [](TimelineDock& d) { d.toggleTrackMute(A1); },
                   "Toggle track mute");
        projectRow("hide", V1, [](TimelineDock& d) { d.toggleTrackHidden(V2); },
                   "Toggle track hidden");
        projectRow("composite", V1, [](TimelineDock& d) { d.setTrackComposite(V2, Qt::Unchecked); },
                   "Change track compositing");
        projectRow("lock", V1, [](TimelineDock& d) { d.setTrackLock(A1, true); },
                   "Lock track");
    }

    void edits()
    {
        QFETCH(QStringList, rows);
        QFETCH(int, current);
        QFETCH(int, playhead);
        QFETCH(QString, playerClip);
        QFETCH(Op, op);
        QFETCH(QString, text);
        QFETCH(int, row);
        QFETCH(QString, entries);
        QVERIFY(prepare(rows, current, playhead, playerClip));
        const ProjectText project = projectXml;
        const QString before = project(model());
        op(dock());
        // A failed check inside the operation ended only the lambda. Going on would pile further
        // failures on top of the one that matters.
        if (QTest::currentTestFailed())
            return;
        // Exactly one: an edit made of several changes, such as removing a clip together with its
        // transition, must still be undone in one go.
        QCOMPARE(stack().count(), 1);
        QCOMPARE(stack().text(0), text);
        VERIFY_EDIT();
        if (row >= 0)
            QCOMPARE(TimelineFixture::entries(model(), row), entries);
        verifyUndoRedo(before, project);
    }

    void lockedTrack_data()
    {
        // The track to lock. Each operation is aimed at it, by argument, by selection or as the
        // current track V1, on the rows set up in lockedTrack(), with the playhead at 20 and a
        // clip in the player, so that the lock is what stops the edit.
        QTest::addColumn<int>("locked");
        QTest::addColumn<Op>("op");
        const auto row = [](const char* name, int locked, Op op) {
            QTest::newRow(name) << locked << op;
        };
        row("append", V1, [](TimelineDock& d) { d.append(); });
        row("append to a given track", A1, [](TimelineDock& d) { d.append(A1); });
        row("insert", V1, [](TimelineDock& d) { d.insert(); });
        row("insert XML", A1, [](TimelineDock& d) { d.insert(A1, 0, clipXml("S", 0, 9)); });
        row("overwrite", V1, [](TimelineDock& d) { d.overwrite(); });
        row("overwrite XML", A1, [](TimelineDock& d) { d.overwrite(A1, 0, clipXml("S", 0, 9)); });
        // The copy comes from V2, which is not locked, so the single message expected must come
        // from the paste.
        row("paste", V1, [](TimelineDock& d) {
            d.copyClip(V2, 0);
            d.paste();
        });
        row("remove", A1, [](TimelineDock& d) { d.remove(A1, 0); });
        row("lift", A1, [](TimelineDock& d) { d.lift(A1, 0); });
        row("remove the selection", V1, [](TimelineDock& d) {
            d.setSelection({0}, V1);
            d.removeSelection(true);
        });
        // Works without a selection: the playhead at 20 lies in C on V1, and the lock has to be
        // noticed for the clip found that way too.
        row("lift the selection", V1, [](TimelineDock& d) { d.liftSelection(); });
        row("split", V1, [](TimelineDock& d) { d.splitClip(V1, 0); });
        row("fade in", V1, [](TimelineDock& d) { d.fadeIn(V1, 0, 25); });
        // On an unlocked track a fade without a duration quietly does nothing, as a row of
        // nothingToEdit_data() shows. Here it must still report the lock, so the lock has to be
        // looked at before the duration.
        row("fade in without duration", V1, [](TimelineDock& d) { d.fadeIn(V1); });
        row("fade out", A1, [](TimelineDock& d) { d.fadeOut(A1, 1, 10); });
        row("remove transition", V2, [](TimelineDock& d) { d.removeTransition(V2, 1); });
        row("transition duration", V2, [](TimelineDock& d) {
            d.setCurrentTrack(V2);
            d.setSelection({1}, V2);
            d.setTransitionDuration(20);
        });
        // A move touches two tracks and either may be the locked one. This row locks the track the
        // clip leaves; the next leaves A1 unlocked and locks the destination A2.
        row("move from", A1, [](TimelineDock& d) { QVERIFY(!d.moveClip(A1, A1, 1, 400)); });
        row("move onto", A2, [](TimelineDock& d) { QVERIFY(!d.moveClip(A1, A2, 1, 0)); });
        row("trim in", A1, [](TimelineDock& d) { QVERIFY(!d.trimClipIn(A1, 1, 10, false)); });
        row("trim out", A1, [](TimelineDock& d) { QVERIFY(!d.trimClipOut(A1, 0, 10, true)); });
        row("trim the selected clip's in", A1, [](TimelineDock& d) {
            d.setSelection({0}, A1);
            d.trimInSelectedClip(10, false);
        });
        row("trim the selected clip's out", A1, [](TimelineDock& d) {
            d.setSelection({0}, A1);
            d.trimOutSelectedClip(50, false);
        });
        // The selection comes first because a change reported by the properties panel is applied
        // to the selected clip; the report itself names no track.
        row("clip properties", V1, [](TimelineDock& d) {
            d.setSelection({0}, V1);
            Mlt::Producer changed(TimelineFixture::profile(), "color:#123456");
            d.onProducerChanged(&changed);
        });
    }

    // An edit aimed at a locked track changes nothing, flashes the track's
    // lock button and says why.
    void lockedTrack()
    {
        QFETCH(int, locked);
        QFETCH(Op, op);
        QVERIFY(prepare({"A:0-99 ~10 B:0-99", "C:0-99", "D:0-99 E:0-99", "F:0-99"}, V1, 20,
                        "S:0-49"));
        // The lock is part of the project XML, so it has to be set before the text is taken or the
        // comparison would see the lock as a change. It must not leave a step on the stack either,
        // which is expected to be empty below.
        f->lockTrack(locked);
        const QString before = projectXml(model());
        QSignalSpy messages(&dock(), &TimelineDock::showStatusMessage);
        op(dock());
        QCOMPARE(stack().count(), 0);
        QString difference = xmlDifference(projectXml(model()), before);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
        // One message and one flash, not merely some: an edit that passes through several checks
        // of the lock must not report it twice.
        QCOMPARE(messages.count(), 1);
        QCOMPARE(messages.at(0).at(0).toString(), QString("This track is locked"));
        QCOMPARE(f->pulseCount(), 1);
        QCOMPARE(f->pulsedTrack(), locked);
        VERIFY_EDIT();
    }

    void split_data()
    {
        QTest::addColumn<int>("clip");
        QTest::addColumn<int>("playhead");
        // A split is accepted from start + 2 up to start + length - 4. For B, 100 frames from 0,
        // that is 2 to 96; for C, 50 frames from 100, it is 102 to 146. Testing both clips shows
        // that the limits count from the clip's start and not from the start of the track.
        QTest::addColumn<bool>("splits");
        // V1 "B:0-99 C:0-49": B at 0-99, C at 100-149.
        QTest::newRow("start + 1") << 0 << 1 << false;
        QTest::newRow("start + 2") << 0 << 2 << true;
        QTest::newRow("start + length - 4") << 0 << 96 << true;
        QTest::newRow("start + length - 3") << 0 << 97 << false;
        QTest::newRow("second clip, start + 1") << 1 << 101 << false;
        QTest::newRow("second clip, start + 2") << 1 << 102 << true;
        QTest::newRow("second clip, start + length - 4") << 1 << 146 << true;
        QTest::newRow("second clip, start + length - 3") << 1 << 147 << false;
        QTest::newRow("playhead outside the clip") << 1 << 50 << false;
    }

    void split()
    {
        QFETCH(int, clip);
        QFETCH(int, playhead);
        QFETCH(bool, splits);
        QVERIFY(prepare({"", "B:0-99 C:0-49", "", ""}, V1, playhead, ""));
        const QString before = projectXml(model());
        QSignalSpy messages(&dock(), &TimelineDock::showStatusMessage);
        dock().splitClip(V1, clip);
        // A position too near an edge, or outside the clip, is turned down silently, unlike a
        // locked track or a transition, which put up a message.
        QCOMPARE(messages.count(), 0);
        QCOMPARE(stack().count(), splits ? 1 : 0);
        VERIFY_EDIT();
        if (splits) {
            QCOMPARE(stack().text(0), QString("Split clip"));
            // One clip has become two and the other is untouched, so two entries have become
            // three.
            QCOMPARE(model().trackPlaylist(V1)->count(), 3);
            verifyUndoRedo(before);
        } else {
            QCOMPARE(projectXml(model()), before);
        }
    }

    void splitRefusesATransition()
    {
        // V2 is made current on purpose, while the split below names V1, so that the last check
        // can tell whether the current track changed.
        QVERIFY(prepare({"", "B:0-99 ~10 C:0-99", "", ""}, V2, 95, ""));
        QSignalSpy messages(&dock(), &TimelineDock::showStatusMessage);
        dock().splitClip(V1, 1);
        QCOMPARE(stack().count(), 0);
        QCOMPARE(messages.count(), 1);
        QCOMPARE(messages.at(0).at(0).toString(), QString("You cannot split a transition."));
        // The dock makes the given track current even though it refuses the split.
        QCOMPARE(dock().currentTrack(), V1);
    }

    // Edits that have nothing to work on do nothing.
    void nothingToEdit_data()
    {
        // The rows run on V1 "B:0-99" and A1 "_20 D:0-99", with V1 current, the playhead at 10 and
        // no clip loaded into the player.
        QTest::addColumn<Op>("op");
        QTest::newRow("append with the timeline in the player")
            << Op([](TimelineDock& d) { d.append(); });
        QTest::newRow("insert with nothing in the player")
            << Op([](TimelineDock& d) { d.insert(); });
        QTest::newRow("overwrite with nothing in the player")
            << Op([](TimelineDock& d) { d.overwrite(V1, 0); });
        // Entry 0 of A1 is the blank of 20 frames; D is entry 1.
        QTest::newRow("lift a blank") << Op([](TimelineDock& d) { d.lift(A1, 0); });
        QTest::newRow("remove a missing clip") << Op([](TimelineDock& d) { d.remove(V1, 7); });
        QTest::newRow("remove on a missing track") << Op([](TimelineDock& d) { d.remove(9, 0); });
        QTest::newRow("fade without duration") << Op([](TimelineDock& d) { d.fadeIn(V1); });
        QTest::newRow("fade out without clip") << Op([](TimelineDock& d) { d.fadeOut(V1); });
        QTest::newRow("remove a clip that is no transition")
            << Op([](TimelineDock& d) { d.removeTransition(V1, 0); });
        QTest::newRow("transition duration without a transition")
            << Op([](TimelineDock& d) {
                   d.setSelection({0}, V1);
                   d.setTransitionDuration(10);
               });
        QTest::newRow("transitions of a clip without any")
            << Op([](TimelineDock& d) { QCOMPARE(d.removeTransitionOnClipWithUndo(V1, 0), 0); });
        QTest::newRow("remove the first track of its kind")
            << Op([](TimelineDock& d) { d.removeTrack(); });
        // The last clip ends at frame 119, so at 500 there is neither a selection nor a clip under
        // the playhead to fall back on.
        QTest::newRow("the selection under an empty playhead")
            << Op([](TimelineDock& d) {
                   d.onSeeked(500);
                   d.removeSelection();
                   d.liftSelection();
               });
        QTest::newRow("split with nothing under the playhead")
            << Op([](TimelineDock& d) {
                   d.onSeeked(500);
                   d.splitClip();
               });
        // The two texts differ, so it is not their being equal that keeps the stack empty.
        QTest::newRow("the clip update does nothing") << Op([](TimelineDock& d) {
            d.addFilterClipCommand(V1, 0, "<a/>", "<b/>");
        });
    }

    void nothingToEdit()
    {
        QFETCH(Op, op);
        QVERIFY(prepare({"", "B:0-99", "_20 D:0-99", ""}, V1, 10, ""));
        const QString before = projectXml(model());
        op(dock());
        QCOMPARE(stack().count(), 0);
        QCOMPARE(projectXml(model()), before);
        // Having nothing to work on is not the same as being refused: no lock button may flash.
        QCOMPARE(f->pulseCount(), 0);
        VERIFY_EDIT();
    }

    // The first track of its kind stays; the row above becomes current all
    // the same.
    void removeTrackKeepsTheFirstOfItsKind()
    {
        QVERIFY(prepare({"A:0-99", "B:0-99", "C:0-99", ""}, A1, 0, ""));
        dock().removeTrack();
        QCOMPARE(stack().count(), 0);
        // Each refused removal still moves the current track one row up, from A1 to V1 and then to
        // V2, so three equal calls reach a track that can be removed.
        QCOMPARE(dock().currentTrack(), V1);
        dock().removeTrack();
        QCOMPARE(stack().count(), 0);
        QCOMPARE(dock().currentTrack(), V2);
        dock().removeTrack();
        QCOMPARE(stack().count(), 1);
        // V2 was the top row, so there is no row above it to move to. The index stays 0, which now
        // stands for the row that was below it.
        QCOMPARE(dock().currentTrack(), 0);
        VERIFY_EDIT();
    }

    // A copy is a new producer of the clip's media, still, with the clip's
    // points; the window is told not to start it.
    void copyClip()
    {
        QVERIFY(prepare({"", "B:0-99 C:20-69", "", ""}, V1, 0, ""));
        QSignalSpy copied(&dock(), &TimelineDock::clipCopied);
        dock().copyClip(V1, 1);
        QCOMPARE(copied.count(), 1);
        Mlt::Producer* copy = model().copiedProducer();
        QVERIFY(copy);
        // The copy keeps the range 20-69 within the media and is not renumbered to 0-49, so it can
        // still be extended at both ends later.
        QCOMPARE(copy->get_in(), 20);
        QCOMPARE(copy->get_out(), 69);
        QCOMPARE(copy->get_speed(), 0.0);
        QVERIFY(f->host().calls.contains("setPauseAfterOpen false"));
        // Entry 5 does not exist: no second signal may follow, so the count stays at one.
        dock().copyClip(V1, 5);
        QCOMPARE(copied.count(), 1);
        QCOMPARE(stack().count(), 0);
    }

    void fadesAnnounceTheirDuration()
    {
        QVERIFY(prepare({"", "B:0-99", "", ""}, V1, 0, ""));
        QSignalSpy in(&dock(), &TimelineDock::fadeInChanged);
        QSignalSpy out(&dock(), &TimelineDock::fadeOutChanged);
        dock().fadeIn(V1, 0, 25);
        dock().fadeOut(V1, 0, 12);
        QCOMPARE(in.count(), 1);
        QCOMPARE(in.at(0).at(0).toInt(), 25);
        QCOMPARE(out.count(), 1);
        QCOMPARE(out.at(0).at(0).toInt(), 12);
        // Read after the fade out was added as well, which shows that the second fade leaves the
        // first one alone.
        QCOMPARE(model().index(0, 0, model().index(V1, 0)).data(MultitrackModel::FadeInRole).toInt(),
                 25);
    }

    // A lift leaves no clip selected on its track.
    void liftClearsTheSelection()
    {
        QVERIFY(prepare({"", "B:0-99", "D:0-99 E:0-99", ""}, A1, 0, ""));
        dock().setSelection({1}, A1);
        dock().lift(A1, 1);
        // Selecting E first matters, since otherwise -1 could have been there from the start. Only
        // the clip is cleared; the selected track stays A1.
        QCOMPARE(model().selection().selectedClip, -1);
        QCOMPARE(model().selection().selectedTrack, A1);
    }

    void moveDecision_data()
    {
        // The clip is always taken from A1. Column pushed is also what moveClip() must return,
        // kind names the command class expected, and empty entries are not compared.
        QTest::addColumn<int>("toTrack");
        QTest::addColumn<int>("clip");
        QTest::addColumn<int>("position");
        QTest::addColumn<bool>("pushed");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("entries");
        // A1 "D:0-99 E:0-99 G:0-99", A2 "H:0-49".
        QTest::newRow("plain move past the end")
            << A1 << 2 << 400 << true << "move" << "D:0-99 E:0-99 _200 G:0-99";
        QTest::newRow("plain move onto another track")
            << A2 << 2 << 100 << true << "move" << "D:0-99 E:0-99";
        // E goes from 100 to 50 and overlaps its neighbour D by 50 frames. D keeps 0-49, the
        // overlap becomes the transition and E goes on with 50-99. It now ends at 149 while G
        // stays at 200, which leaves a blank of 50.
        QTest::newRow("onto the neighbour: a transition")
            << A1 << 1 << 50 << true << "transition" << "D:0-49 ~50 E:50-99 _50 G:0-99";
        // Position 10 falls into D, but the clip next to G is E. Overlapping a clip that is not
        // the neighbour makes no transition, so the move opens up room instead.
        QTest::newRow("into a clip further away: insert move")
            << A1 << 2 << 10 << true << "insert" << "";
        QTest::newRow("no such track") << 9 << 1 << 10 << false << "" << "";
        QTest::newRow("no such clip") << A1 << 7 << 10 << false << "" << "";
    }

    void moveDecision()
    {
        QFETCH(int, toTrack);
        QFETCH(int, clip);
        QFETCH(int, position);
        QFETCH(bool, pushed);
        QFETCH(QString, kind);
        QFETCH(QString, entries);
        QVERIFY(prepare({"", "B:0-99", "D:0-99 E:0-99 G:0-99", "H:0-49"}, A1, 0, ""));
        const QString before = projectXml(model());
        QCOMPARE(dock().moveClip(A1, toTrack, clip, position), pushed);
        VERIFY_EDIT();
        if (!pushed) {
            QCOMPARE(stack().count(), 0);
            QCOMPARE(projectXml(model()), before);
            return;
        }
        QCOMPARE(stack().count(), 1);
        // The class has to be checked because the text cannot tell the two kinds of move apart:
        // both read "Move clip".
        const QUndoCommand* command = stack().command(0);
        if (kind == "move") {
            QVERIFY(dynamic_cast<const Timeline::MoveClipCommand*>(command));
            QCOMPARE(command->text(), QString("Move clip"));
        } else if (kind == "insert") {
            QVERIFY(dynamic_cast<const Timeline::MoveInsertClipCommand*>(command));
            QCOMPARE(command->text(), QString("Move clip"));
        } else {
            QVERIFY(dynamic_cast<const Timeline::AddTransitionCommand*>(command));
            QCOMPARE(command->text(), QString("Add transition"));
        }
        // Looks at the source row A1 even when the clip went to A2, so it shows the clip gone from
        // there. The destination is covered by the timeline check and the XML.
        if (!entries.isEmpty())
            QCOMPARE(TimelineFixture::entries(model(), A1), entries);
        verifyUndoRedo(before);
    }

    void trimDecision_data()
    {
        QTest::addColumn<QString>("entries");
        QTest::addColumn<bool>("in");
        QTest::addColumn<int>("clip");
        // The sign has the same meaning for both ends: a positive delta shortens the clip, a
        // negative one lengthens it. An in point of 100 with -10 becomes 90, an out point of 199
        // with -10 becomes 209.
        QTest::addColumn<int>("delta");
        QTest::addColumn<bool>("ripple");
        QTest::addColumn<QString>("text");
        // Rows of A1; the text of the step pushed, "" for none.
        const QString touching = "D:100-199 E:100-199";
        const QString gap = "D:100-199 _20 E:100-199";
        const QString mixed = "D:0-99 ~10 E:0-99";
        QTest::newRow("in over the clip before: a transition")
            << touching << true << 1 << -10 << false << "Add transition";
        // Same clip and delta as the row above; ripple alone decides. With it the rest of the
        // track makes room, so nothing overlaps and no transition is needed.
        QTest::newRow("in over the clip before, rippling: a trim")
            << touching << true << 1 << -10 << true << "Trim clip in point";
        QTest::newRow("in after a transition: the transition")
            << mixed << true << 2 << 5 << false << "Trim transition out point";
        // Ten frames fit into the blank of 20, so the longer clip does not reach D and a plain
        // trim will do.
        QTest::newRow("in into a gap") << gap << true << 2 << -10 << false << "Trim clip in point";
        QTest::newRow("in shortening") << touching << true << 1 << 10 << false
                                       << "Trim clip in point";
        // Moving the in point by 500 in a clip of 100 frames would put it behind the out point.
        // Empty text stands for a refusal: false is returned and nothing is pushed.
        QTest::newRow("in past the out point") << touching << true << 1 << 500 << false << "";
        QTest::newRow("out over the clip after: a transition")
            << touching << false << 0 << -10 << false << "Add transition";
        QTest::newRow("out over the clip after, rippling: a trim")
            << touching << false << 0 << -10 << true << "Trim clip out point";
        QTest::newRow("out before a transition: the transition")
            << mixed << false << 0 << -5 << false << "Trim transition in point";
        QTest::newRow("out shortening") << gap << false << 0 << 10 << false
                                        << "Trim clip out point";
        QTest::newRow("out past the in point") << gap << false << 0 << 500 << false << "";
        QTest::newRow("no such clip") << gap << false << 9 << 5 << false << "";
    }

    void trimDecision()
    {
        QFETCH(QString, entries);
        QFETCH(bool, in);
        QFETCH(int, clip);
        QFETCH(int, delta);
        QFETCH(bool, ripple);
        QFETCH(QString, text);
        QVERIFY(prepare({"", "B:0-99", entries, ""}, A1, 0, ""));
        const QString before = projectXml(model());
        const bool pushed = in ? dock().trimClipIn(A1, clip, delta, ripple)
                               : dock().trimClipOut(A1, clip, delta, ripple);
        QCOMPARE(pushed, !text.isEmpty());
        VERIFY_EDIT();
        if (!pushed) {
            QCOMPARE(stack().count(), 0);
            QCOMPARE(projectXml(model()), before);
            return;
        }
        QCOMPARE(stack().count(), 1);
        QCOMPARE(stack().text(0), text);
        verifyUndoRedo(before);
    }

    void trimAtPlayhead_data()
    {
        QTest::addColumn<int>("location");
        QTest::addColumn<bool>("ripple");
        QTest::addColumn<int>("playhead");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("entries");
        QTest::addColumn<int>("seeked");
        // A1 "D:0-99 E:0-99", current A1.
        QTest::newRow("out to the playhead")
            << int(TimelineDock::TrimLocationOut) << false << 130 << "Trim clip out point"
            << "D:0-99 E:0-29" << -1;
        // At the playhead 100 the out point would become the frame before E's first one, leaving a
        // length of 0.
        QTest::newRow("out at the clip's first frame: nothing left, refused")
            << int(TimelineDock::TrimLocationOut) << false << 100 << "" << "" << -1;
        QTest::newRow("in to the playhead")
            << int(TimelineDock::TrimLocationIn) << false << 130 << "Trim clip in point"
            << "D:0-99 _30 E:30-99" << -1;
        // With ripple E closes up to 100, while the frame the playhead was on moves from 130 to
        // there. The dock therefore seeks to 100; without ripple that frame stays where it was and
        // no seek is expected.
        QTest::newRow("in to the playhead, rippling")
            << int(TimelineDock::TrimLocationIn) << true << 130 << "Trim clip in point"
            << "D:0-99 E:30-99" << 100;
        QTest::newRow("nothing under the playhead")
            << int(TimelineDock::TrimLocationIn) << false << 300 << "" << "" << -1;
    }

    void trimAtPlayhead()
    {
        QFETCH(int, location);
        QFETCH(bool, ripple);
        QFETCH(int, playhead);
        QFETCH(QString, text);
        QFETCH(QString, entries);
        QFETCH(int, seeked);
        QVERIFY(prepare({"", "B:0-9", "D:0-99 E:0-99", ""}, A1, playhead, ""));
        const QString before = projectXml(model());
        QSignalSpy seeks(&dock(), &TimelineDock::seeked);
        dock().trimClipAtPlayhead(TimelineDock::TrimLocation(location), ripple);
        VERIFY_EDIT();
        // -1 stands for no seek, and any other value for a single one. The spy is set up after
        // prepare(), so placing the playhead there is not counted.
        QCOMPARE(seeks.count(), seeked < 0 ? 0 : 1);
        if (seeked >= 0)
            QCOMPARE(seeks.at(0).at(0).toInt(), seeked);
        if (text.isEmpty()) {
            QCOMPARE(stack().count(), 0);
            QCOMPARE(projectXml(model()), before);
            return;
        }
        QCOMPARE(stack().count(), 1);
        QCOMPARE(stack().text(0), text);
        QCOMPARE(TimelineFixture::entries(model(), A1), entries);
        verifyUndoRedo(before);
    }

    // The main video track keeps no gaps: a trim of a clip's in point at
    // the playhead without ripple moves what follows, and its redo does
    // the same.
    void trimAtPlayheadOnTheMainTrackLeavesNoGap()
    {
        QVERIFY(prepare({"", "D:0-99 E:0-99", "", ""}, V1, 130, ""));
        const QString before = projectXml(model());
        dock().trimClipAtPlayhead(TimelineDock::TrimLocationIn, false);
        VERIFY_EDIT();
        QCOMPARE(stack().count(), 1);
        // The same trim on A1 leaves a blank of 30 frames between the clips, as a row of
        // trimAtPlayhead_data() shows.
        QCOMPARE(TimelineFixture::entries(model(), V1), QString("D:0-99 E:30-99"));
        verifyUndoRedo(before);
        // verifyUndoRedo() ends on a redo, so this looks at the redone state and not at the first
        // run again.
        QCOMPARE(TimelineFixture::entries(model(), V1), QString("D:0-99 E:30-99"));
    }

    void trimSelectedClip_data()
    {
        QTest::addColumn<bool>("in");
        // A frame of the media, not a distance as in trimDecision(). With E starting at media
        // frame 100, a new in point of 120 cuts 20 frames, which become a blank when the track
        // does not ripple.
        QTest::addColumn<int>("point");
        QTest::addColumn<bool>("ripple");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("entries");
        QTest::addColumn<int>("seeked");
        // A1 "D:0-99 E:100-199" with E selected.
        QTest::newRow("new in point") << true << 120 << false << "Trim clip in point"
                                      << "D:0-99 _20 E:120-199" << -1;
        QTest::newRow("new in point, rippling")
            << true << 120 << true << "Trim clip in point" << "D:0-99 E:120-199" << 100;
        QTest::newRow("new out point") << false << 180 << false << "Trim clip out point"
                                       << "D:0-99 E:100-180" << -1;
        // The bounds come from the other end of the clip: 250 lies behind the out point 199, and
        // in the next row 90 lies before the in point 100.
        QTest::newRow("in point past the out point") << true << 250 << false << "" << "" << -1;
        QTest::newRow("out point before the in point") << false << 90 << false << "" << "" << -1;
    }

    void trimSelectedClip()
    {
        QFETCH(bool, in);
        QFETCH(int, point);
        QFETCH(bool, ripple);
        QFETCH(QString, text);
        QFETCH(QString, entries);
        QFETCH(int, seeked);
        QVERIFY(prepare({"", "B:0-9", "D:0-99 E:100-199", ""}, A1, 150, ""));
        dock().setSelection({1}, A1);
        const QString before = projectXml(model());
        QSignalSpy seeks(&dock(), &TimelineDock::seeked);
        if (in)
            dock().trimInSelectedClip(point, ripple);
        else
            dock().trimOutSelectedClip(point, ripple);
        VERIFY_EDIT();
        QCOMPARE(seeks.count(), seeked < 0 ? 0 : 1);
        if (seeked >= 0)
            QCOMPARE(seeks.at(0).at(0).toInt(), seeked);
        if (text.isEmpty()) {
            QCOMPARE(stack().count(), 0);
            QCOMPARE(projectXml(model()), before);
            return;
        }
        QCOMPARE(stack().count(), 1);
        QCOMPARE(stack().text(0), text);
        QCOMPARE(TimelineFixture::entries(model(), A1), entries);
        // The clip must stay selected even when its index changes. After a trim of the in point
        // without ripple the row is D, blank, E, so E has gone from entry 1 to entry 2; in these
        // cases it is the last entry.
        QCOMPARE(dock().selection(), QList<int>({model().trackPlaylist(A1)->count() - 1}));
        verifyUndoRedo(before);
    }

    void trimSelectedClipWithoutSelection()
    {
        QVERIFY(prepare({"", "B:0-9", "D:0-99 E:100-199", ""}, A1, 150, ""));
        // The playhead at 150 is on E, yet nothing is trimmed: these two calls need a selection
        // and do not fall back on the clip under the playhead as the removal does.
        dock().trimInSelectedClip(120, true);
        dock().trimOutSelectedClip(120, false);
        QCOMPARE(stack().count(), 0);
    }

    // A change made in the selected clip's properties panel becomes one
    // undo step; a change of speed rescales the clip's points.
    void clipPropertiesChange()
    {
        QVERIFY(prepare({"", "B:0-99", "X:100-199", ""}, A1, 0, ""));
        dock().setCurrentTrack(A1);
        dock().setSelection({0}, A1);
        const QString before = projectXml(model());
        // The timewarp producer plays its media at twice the speed, so the same stretch of media
        // takes half as many frames.
        Mlt::Producer changed(TimelineFixture::profile(), "timewarp:2:color:#ff0000");
        QVERIFY(changed.is_valid());
        dock().onProducerChanged(&changed);
        // The dock writes the rescaled values into the producer it was given, which is why they
        // can be read from it here. The in point 100 halves to 50, and the out point 199 halves to
        // 99.5 and comes out as 100. Both ends count, so the clip on the track is 51 frames long.
        QCOMPARE(changed.get_length(), 500);
        QCOMPARE(changed.get_in(), 50);
        QCOMPARE(changed.get_out(), 100);
        QCOMPARE(stack().count(), 1);
        QCOMPARE(stack().text(0), QString("Change clip properties"));
        VERIFY_EDIT();
        QCOMPARE(model().trackPlaylist(A1)->clip_length(0), 51);
        verifyUndoRedo(before);
    }

    // A clip next to a transition whose properties were changed (here a
    // colour clip given another colour) is replaced by a new producer; the
    // transition must then mix the new clip's frames, not the old ones,
    // and the clip keep its place and length.
    void clipPropertiesChangeNextToTransition_data()
    {
        // The entry to change and the track inside the transition that must then show it: track 0
        // mixes out the clip before, track 1 mixes in the clip after.
        QTest::addColumn<int>("clip");
        QTest::addColumn<int>("mixTrack");
        QTest::newRow("clip before the transition") << 0 << 0;
        QTest::newRow("clip after the transition") << 2 << 1;
    }

    void clipPropertiesChangeNextToTransition()
    {
        QFETCH(int, clip);
        QFETCH(int, mixTrack);
        QVERIFY(prepare({"", "", "A:0-99 ~10 B:0-99", ""}, A1, 0, ""));
        // Taken from the model and not written out, so that the check further down compares
        // everything but the label with what was really there.
        const QString entriesBefore = TimelineFixture::entries(model(), A1);
        dock().setCurrentTrack(A1);
        dock().setSelection({clip}, A1);
        const QString before = projectXml(model());
        std::unique_ptr<Mlt::Playlist> track = model().trackPlaylist(A1);
        QScopedPointer<Mlt::ClipInfo> info(track->clip_info(clip));
        Mlt::Producer changed(TimelineFixture::profile(), "color:#00ff00");
        QVERIFY(changed.is_valid());
        // The length goes first because MLT limits in and out points to it. The points are then
        // copied from the entry on the track, so a change of colour is all the dock is told about.
        changed.set("length", 1000);
        // The label is what identifies the new media, both in the row's entries and inside the
        // transition.
        changed.set(TimelineFixture::kLabelProperty, "G");
        changed.set_in_and_out(info->frame_in, info->frame_out);
        dock().onProducerChanged(&changed);
        QCOMPARE(stack().count(), 1);
        VERIFY_EDIT();
        // Fetched again so that the checks read the track as it stands after the edit.
        track = model().trackPlaylist(A1);
        QCOMPARE(track->count(), 3);
        QCOMPARE(TimelineFixture::entries(model(), A1),
                 QString(entriesBefore).replace(clip == 0 ? "A:" : "B:", "G:"));
        // A playlist hands out its entry as a cut; the transition's tractor is the parent of that
        // cut. The objects returned here belong to the caller, hence the scoped pointers.
        QScopedPointer<Mlt::Producer> mixEntry(track->get_clip(1));
        Mlt::Tractor mix(mixEntry->parent());
        QVERIFY(mix.is_valid());
        QScopedPointer<Mlt::Producer> side(mix.track(mixTrack));
        QVERIFY(side && side->is_valid());
        // The transition's track is a cut as well, and the label was set on the media behind it,
        // so the parent has to be asked.
        QScopedPointer<Mlt::Producer> sideMedia(side->parent().is_valid()
                                                    ? new Mlt::Producer(side->parent())
                                                    : nullptr);
        QVERIFY(sideMedia);
        QCOMPARE(QString(sideMedia->get(TimelineFixture::kLabelProperty)), QString("G"));
        verifyUndoRedo(before);
    }

    // A report for a clip other than the one the pending update was made
    // for is not applied: it would replace the wrong clip.
    void clipPropertiesChangeOfAnotherClip()
    {
        QVERIFY(prepare({"", "B:0-99", "X:100-199 Y:0-49", ""}, A1, 0, ""));
        dock().setSelection({0}, A1);
        if (f->showsProgramView())
            QSKIP("the selection is written into the recording stand-in");
        // Changes the selection in the view's root object directly, without going through
        // setSelection(). The dock's pending update was made for entry 0 while the view now says
        // 1, which is the mismatch the test needs.
        QMetaObject::invokeMethod(f->root(), "writeSelection", Q_ARG(QVariant, 1));
        Mlt::Producer changed(TimelineFixture::profile(), "color:#00ff00");
        dock().onProducerChanged(&changed);
        QCOMPARE(stack().count(), 0);
        // A null producer must be put up with and leave the stack alone too.
        dock().onProducerChanged(nullptr);
        QCOMPARE(stack().count(), 0);
    }

    // A long timeline scrolled, zoomed and edited: after every step the
    // view has an item for exactly the entries it shows, each where the
    // model has it, and has made items only near what it shows.
    void longTimelineInView_data()
    {
        QTest::addColumn<ViewSteps>("steps");

        // A negative x means the far end. The content's width is read when the step runs and not
        // when the table is built, because earlier steps may have zoomed or edited; other values
        // are held between the start and that end.
        auto scrollTo = [](double x) {
            return [x](TimelineDock&, QQuickItem* root) {
                QQuickItem* flick = root->findChild<QQuickItem*>(QStringLiteral("tracksFlick"));
                const double most = flick->property("contentWidth").toDouble() - flick->width();
                flick->setProperty("contentX", qBound(0.0, x < 0 ? most : x, most));
            };
        };
        // These helpers return functions that capture by value, since the steps run long after the
        // table was filled. The QVERIFY inside fails if the root object has no function of that
        // name.
        auto call = [](const char* function) {
            return [function](TimelineDock&, QQuickItem* root) {
                QVERIFY(QMetaObject::invokeMethod(root, function));
            };
        };
        auto scrollBy = [](double dx) {
            return [dx](TimelineDock&, QQuickItem* root) {
                QVERIFY(QMetaObject::invokeMethod(root, "scrollBy", Q_ARG(QVariant, dx),
                                                  Q_ARG(QVariant, 0)));
            };
        };

        ViewSteps scroll;
        // Twelve steps of 300 go 3600 pixels to the right and six of 700 ask for 4200 back, so the
        // last step asks to go past the start and tests that end too.
        for (int i = 1; i <= 12; ++i)
            scroll << qMakePair(QStringLiteral("scroll right %1").arg(i), ViewStep(scrollBy(300)));
        for (int i = 1; i <= 6; ++i)
            scroll << qMakePair(QStringLiteral("scroll left %1").arg(i), ViewStep(scrollBy(-700)));
        QTest::newRow("scroll by parts of a view") << scroll;

        QTest::newRow("jump to the end and back")
            << ViewSteps {{"to the end", scrollTo(-1)},
                          {"to the middle", scrollTo(20000)},
                          {"to the start", scrollTo(0)}};

        // The steps of one row build on each other: fitting starts from the view zoomed out eight
        // times, the zooming in from the fitted one, and the jump to the end is made at the scale
        // reached by then.
        ViewSteps zoom {{"to the middle", scrollTo(15000)}};
        for (int i = 1; i <= 8; ++i)
            zoom << qMakePair(QStringLiteral("zoom out %1").arg(i), ViewStep(call("zoomOut")));
        zoom << qMakePair(QStringLiteral("fit"), ViewStep(call("zoomToFit")));
        for (int i = 1; i <= 14; ++i)
            zoom << qMakePair(QStringLiteral("zoom in %1").arg(i), ViewStep(call("zoomIn")));
        zoom << qMakePair(QStringLiteral("to the end"), ViewStep(scrollTo(-1)));
        zoom << qMakePair(QStringLiteral("reset zoom"), ViewStep(call("resetZoom")));
        QTest::newRow("zoom out, fit, zoom in") << zoom;

        QTest::newRow("the playhead moves the view")
            << ViewSteps {{"far", [](TimelineDock& dock, QQuickItem*) { dock.onSeeked(18000); }},
                          {"back", [](TimelineDock& dock, QQuickItem*) { dock.onSeeked(300); }}};

        auto undo = [](TimelineDock& dock, QQuickItem*) { dock.host().undoStack()->undo(); };
        // Edits far into the timeline move every entry after them.
        QTest::newRow("edits while scrolled far")
            << ViewSteps {{"scroll", scrollTo(15000)},
                          {"remove an early clip",
                           [](TimelineDock& dock, QQuickItem*) { dock.remove(V1, 2); }},
                          {"lift an early clip",
                           [](TimelineDock& dock, QQuickItem*) { dock.lift(A1, 1); }},
                          {"undo", undo},
                          {"undo again", undo}};
    }

    void longTimelineInView()
    {
        QFETCH(ViewSteps, steps);
        if (!f->showsProgramView())
            QSKIP("the recording stand-in shows no clips");
        // About 23 000 frames: V1 has 400 clips with gaps, A1 200 longer
        // ones.
        QStringList v1;
        QStringList a1;
        for (int i = 0; i < 400; ++i) {
            // The lengths vary, 21 to 57 frames here and 61 to 101 on A1, with a blank after each
            // fifth clip of V1. An item placed by a neighbouring entry's values would thus seldom
            // fit by chance.
            v1 << QStringLiteral("A:0-%1").arg(20 + i % 37);
            if (i % 5 == 4)
                v1 << QStringLiteral("_%1").arg(5 + i % 13);
        }
        for (int i = 0; i < 200; ++i)
            a1 << QStringLiteral("B:%1-%2").arg(i % 50).arg(i % 50 + 60 + i % 41);
        QVERIFY(prepare({"C:0-99", v1.join(' '), a1.join(' '), ""}, V1, 0, ""));
        // Set for each case, because the zooming steps of another row change the scale.
        model().setScaleFactor(1.0);
        QQuickItem* root = f->root();
        QVERIFY(root);
        // Checked before the first step, so that a view wrong from the start is not blamed on
        // scrolling.
        QVERIFY2(viewAgrees().isEmpty(), qPrintable(viewAgrees().join('\n')));

        for (const auto& step : steps) {
            step.second(dock(), root);
            const QStringList problems = viewAgrees();
            // Stops at the first step that goes wrong and names it: the steps after it would start
            // from a view already out of order.
            QVERIFY2(problems.isEmpty(),
                     qPrintable(step.first + QStringLiteral(":\n") + problems.join('\n')));
        }
    }
};

ORVANTA_TEST_MAIN(TestTimelineDockEdits)
#include "tst_timelinedockedits.moc"
