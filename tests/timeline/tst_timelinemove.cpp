#include "editwatch.h"
#include "logcapture.h"
#include "testsupport.h"
#include "timelinefixture.h"
#include "timelineinvariant.h"

#include "multitrackmodel.h"

#include <mltcontroller.h>
#include <tamselsettings.h>

#include <QCoreApplication>
#include <QScopedPointer>
#include <QtTest>

#include <clocale>
#include <memory>

using namespace TimelineFixture;

namespace {

// Rows of the default timeline.
const int kV2 = 0;
const int kV1 = 1;
const int kA1 = 2;
const int kA2 = 3;

// In the tables: the target row holds what it holds in a new timeline (the
// placeholder), or is the source row itself.
const char* const kSame = "=";

QString tractorXml(MultitrackModel& model)
{
    return Mlt::Controller::singleton()->XML(model.tractor());
}

// A default timeline with the source row, and the target row unless it is
// the source row.
bool makeTimeline(MultitrackModel& model, int fromRow, const QString& from, int toRow,
                  const QString& to)
{
    makeDefaultTimeline(model);
    if (!setEntries(model, fromRow, from))
        return false;
    return toRow == fromRow || to.isEmpty() || setEntries(model, toRow, to);
}

void moveTable()
{
    QTest::addColumn<int>("fromRow");
    QTest::addColumn<QString>("from");
    QTest::addColumn<int>("toRow");
    QTest::addColumn<QString>("to");
    QTest::addColumn<int>("clip");
    QTest::addColumn<int>("position");
}

} // namespace

class TestTimelineMove : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void moveClipValid_data();
    void moveClipValid();
    void moveClip_data();
    void moveClip();
    void moveClipSeeksOnlyAcrossTracks();
    void moveInsertClip_data();
    void moveInsertClip();
    void checksNeverEdit();
    void badIndexesChangeNothing();
};

void TestTimelineMove::initTestCase()
{
    prepareEngine();
    TamselSettings::singleton().setTimelineRippleAllTracks(false);
    QVERIFY(Mlt::Controller::singleton());
}

void TestTimelineMove::moveClipValid_data()
{
    moveTable();
    QTest::addColumn<bool>("valid");

    // The overwrite-insert onto an upper video track decides for itself.
    QTest::newRow("upper video track, onto two clips")
        << kA1 << "A:0-29" << kV2 << "B:0-99 C:0-99" << 0 << 80 << true;
    QTest::newRow("upper video track, a blank moved")
        << kA1 << "A:0-9 _20 B:0-9" << kV2 << "" << 1 << 0 << false;
    QTest::newRow("within its gaps") << kA1 << "A:0-49 _100 B:0-39" << kA1 << kSame << 0 << 30
                                     << true;
    QTest::newRow("near, into a clip") << kA1 << "A:0-49 _10 B:0-49" << kA1 << kSame << 0 << 30
                                       << false;
    QTest::newRow("to the end") << kA1 << "A:0-49 _100 B:0-39" << kA1 << kSame << 0 << 500 << true;
    QTest::newRow("last clip on past the end") << kA1 << "A:0-9 _10 B:0-49" << kA1 << kSame << 2
                                               << 100 << true;
    QTest::newRow("far gap too short") << kA1 << "A:0-59 B:0-9 _50 C:0-9" << kA1 << kSame << 0
                                       << 75 << false;
    // The whole gap counts, not what is left of it after the position.
    QTest::newRow("far gap long enough") << kA1 << "A:0-59 B:0-9 _60 C:0-9" << kA1 << kSame << 0
                                         << 100 << true;
    QTest::newRow("main video track, onto the next clip")
        << kV1 << "A:0-49 B:0-49" << kV1 << kSame << 0 << 20 << false;
    QTest::newRow("another track's gap") << kA1 << "A:0-49" << kA2 << "C:0-9 _100 D:0-9" << 0 << 20
                                         << true;
    QTest::newRow("another track, over a gap's end")
        << kA1 << "A:0-49" << kA2 << "C:0-9 _20 D:0-9" << 0 << 20 << false;
    QTest::newRow("another track, past its end") << kA1 << "A:0-49" << kA2 << "C:0-9" << 0 << 10
                                                 << true;
    QTest::newRow("another track, empty") << kA1 << "A:0-49" << kA2 << "" << 0 << 300 << true;
    QTest::newRow("another track, onto a clip") << kA1 << "A:0-49" << kA2 << "C:0-99" << 0 << 10
                                                << false;
    QTest::newRow("main video track, onto a clip") << kA1 << "A:0-49" << kV1 << "C:0-99" << 0 << 10
                                                   << false;
    QTest::newRow("wholly before frame 0") << kA1 << "_10 A:0-49" << kA1 << kSame << 1 << -50
                                           << false;
    QTest::newRow("partly before frame 0") << kA1 << "_10 A:0-49" << kA1 << kSame << 1 << -20
                                           << true;
    // The transition plays frames of the clip next to it.
    QTest::newRow("next to a transition") << kA1 << "A:0-99 ~10 B:0-99 _50 C:0-9" << kA1 << kSame
                                          << 2 << 200 << false;
    QTest::newRow("a transition") << kA1 << "A:0-99 ~10 B:0-99" << kA2 << "" << 1 << 0 << false;
    QTest::newRow("no such entry") << kA1 << "A:0-49" << kA2 << "" << 1 << 0 << false;
    QTest::newRow("negative entry") << kA1 << "A:0-49" << kA2 << "" << -1 << 0 << false;
    QTest::newRow("no such target row") << kA1 << "A:0-49" << 9 << "" << 0 << 0 << false;
}

void TestTimelineMove::moveClipValid()
{
    QFETCH(int, fromRow);
    QFETCH(QString, from);
    QFETCH(int, toRow);
    QFETCH(QString, to);
    QFETCH(int, clip);
    QFETCH(int, position);
    QFETCH(bool, valid);

    MultitrackModel model;
    QVERIFY(makeTimeline(model, fromRow, from, toRow, to));
    EditWatch watch(model);
    const QString before = tractorXml(model);

    QCOMPARE(model.moveClipValid(fromRow, toRow, clip, position), valid);
    // A check changes nothing, and announces nothing.
    VERIFY_NO_EDIT(watch, model);
    QCOMPARE(tractorXml(model), before);
}

void TestTimelineMove::moveClip_data()
{
    moveTable();
    QTest::addColumn<bool>("moved");
    QTest::addColumn<QString>("fromAfter");
    QTest::addColumn<QString>("toAfter");
    // The selected entry of the target row afterwards, -1 for not asked.
    QTest::addColumn<int>("selected");

    // One track.
    QTest::newRow("later within its gaps")
        << kA1 << "A:0-49 _100 B:0-39" << kA1 << kSame << 0 << 30 << true
        << "_30 A:0-49 _70 B:0-39" << kSame << 1;
    QTest::newRow("earlier within its gaps")
        << kA1 << "_40 A:0-49 _10 B:0-9" << kA1 << kSame << 1 << 10 << true
        << "_10 A:0-49 _40 B:0-9" << kSame << 1;
    QTest::newRow("last clip on past the end")
        << kA1 << "A:0-9 _10 B:0-49" << kA1 << kSame << 2 << 100 << true << "A:0-9 _90 B:0-49"
        << kSame << 2;
    QTest::newRow("to the end") << kA1 << "A:0-49 _100 B:0-39" << kA1 << kSame << 0 << 500 << true
                                << "_150 B:0-39 _310 A:0-49" << kSame << 3;
    QTest::newRow("to the end of the main video track")
        << kV1 << "A:0-49 B:0-39" << kV1 << kSame << 0 << 500 << true << "B:0-39 A:0-49" << kSame
        << 1;
    QTest::newRow("into the start of a far gap")
        << kA1 << "A:0-59 B:0-9 _80 C:0-9" << kA1 << kSame << 0 << 70 << true
        << "_60 B:0-9 A:0-59 _20 C:0-9" << kSame << 2;
    // C started at frame 150 and moves 10 frames later.
    QTest::newRow("into a far gap, pushing")
        << kA1 << "A:0-59 B:0-9 _80 C:0-9" << kA1 << kSame << 0 << 100 << true
        << "_60 B:0-9 _30 A:0-59 C:0-9" << kSame << 3;
    QTest::newRow("far gap too short") << kA1 << "A:0-59 B:0-9 _50 C:0-9" << kA1 << kSame << 0
                                       << 75 << false << "A:0-59 B:0-9 _50 C:0-9" << kSame << -1;
    QTest::newRow("near, into a clip") << kA1 << "A:0-49 _10 B:0-49" << kA1 << kSame << 0 << 30
                                       << false << "A:0-49 _10 B:0-49" << kSame << -1;
    // The frames before frame 0 are dropped.
    QTest::newRow("partly before frame 0")
        << kA1 << "_10 A:0-49 B:0-9" << kA1 << kSame << 1 << -5 << true << "A:5-49 _15 B:0-9"
        << kSame << 0;
    QTest::newRow("wholly before frame 0") << kA1 << "_10 A:0-49" << kA1 << kSame << 1 << -50
                                           << false << "_10 A:0-49" << kSame << -1;
    QTest::newRow("next to a transition")
        << kA1 << "A:0-99 ~10 B:0-99 _50 C:0-9" << kA1 << kSame << 2 << 200 << false
        << "A:0-89 ~10 B:10-99 _50 C:0-9" << kSame << -1;

    // Another audio track, or the main video track.
    QTest::newRow("into another track's gap")
        << kA1 << "A:0-49 B:0-9" << kA2 << "C:0-9 _100 D:0-9" << 0 << 20 << true << "_50 B:0-9"
        << "C:0-9 _10 A:0-49 _40 D:0-9" << 2;
    QTest::newRow("past another track's end")
        << kA1 << "A:0-49" << kA2 << "C:0-9" << 0 << 30 << true << "_1" << "C:0-9 _20 A:0-49" << 2;
    // Asked without the check, the move overwrites what lies within one
    // entry, as the placing does.
    QTest::newRow("within another track's clip")
        << kA1 << "A:0-49" << kA2 << "C:0-99" << 0 << 10 << true << "_1" << "C:0-9 A:0-49 C:60-99"
        << 1;
    QTest::newRow("over two clips of another track")
        << kA1 << "A:0-49" << kA2 << "C:0-29 D:0-99" << 0 << 10 << false << "A:0-49"
        << "C:0-29 D:0-99" << -1;
    QTest::newRow("over another track's gap end")
        << kA1 << "A:0-49" << kA2 << "C:0-9 _20 D:0-9" << 0 << 20 << false << "A:0-49"
        << "C:0-9 _20 D:0-9" << -1;
    QTest::newRow("from the main video track")
        << kV1 << "A:0-49 B:0-9" << kA1 << "" << 0 << 0 << true << "B:0-9" << "A:0-49" << 0;
    QTest::newRow("onto the main video track past its end")
        << kA1 << "A:0-49" << kV1 << "B:0-9" << 0 << 100 << true << "_1" << "B:0-9 A:0-49" << 1;
    QTest::newRow("onto an empty main video track")
        << kA1 << "A:0-49" << kV1 << "" << 0 << 100 << true << "_1" << "A:0-49" << 0;

    // An upper video track: overwrite-insert.
    QTest::newRow("upper video track, into a clip")
        << kA1 << "A:0-29" << kV2 << "B:0-99" << 0 << 20 << true << "_1" << "B:0-19 A:0-29 B:50-99"
        << -1;
    // The clip keeps its own first frames.
    QTest::newRow("upper video track, cut down to a gap")
        << kA1 << "A:40-69" << kV2 << "B:0-9 _20 C:0-9" << 0 << 10 << true << "_1"
        << "B:0-9 A:40-59 C:0-9" << -1;
    QTest::newRow("upper video track, past its end")
        << kA1 << "A:0-29" << kV2 << "B:0-9" << 0 << 50 << true << "_1" << "B:0-9 _40 A:0-29" << -1;
    QTest::newRow("within an upper video track")
        << kV2 << "A:0-29 _10 B:0-49" << kV2 << kSame << 0 << 20 << true << "_20 A:0-19 B:0-49"
        << kSame << -1;
    QTest::newRow("upper video track, reaching into the next clip")
        << kA1 << "A:0-29" << kV2 << "B:0-99 C:0-99" << 0 << 80 << false << "A:0-29"
        << "B:0-99 C:0-99" << -1;
    // The clip before the transition would lose the frames the transition
    // plays after it.
    QTest::newRow("upper video track, up to a transition")
        << kA1 << "A:0-29" << kV2 << "B:0-99 ~10 C:0-99" << 0 << 60 << false << "A:0-29"
        << "B:0-89 ~10 C:10-99" << -1;
    QTest::newRow("upper video track, into a transition")
        << kA1 << "A:0-4" << kV2 << "B:0-99 ~10 C:0-99" << 0 << 92 << false << "A:0-4"
        << "B:0-89 ~10 C:10-99" << -1;
    QTest::newRow("upper video track, from a transition's end")
        << kA1 << "A:0-4" << kV2 << "B:0-99 ~10 C:0-99" << 0 << 100 << false << "A:0-4"
        << "B:0-89 ~10 C:10-99" << -1;
    QTest::newRow("upper video track, inside the clip after a transition")
        << kA1 << "A:0-4" << kV2 << "B:0-99 ~10 C:0-99" << 0 << 110 << true << "_1"
        << "B:0-89 ~10 C:10-19 A:0-4 C:25-99" << -1;
}

void TestTimelineMove::moveClip()
{
    QFETCH(int, fromRow);
    QFETCH(QString, from);
    QFETCH(int, toRow);
    QFETCH(QString, to);
    QFETCH(int, clip);
    QFETCH(int, position);
    QFETCH(bool, moved);
    QFETCH(QString, fromAfter);
    QFETCH(QString, toAfter);
    QFETCH(int, selected);

    MultitrackModel model;
    QVERIFY(makeTimeline(model, fromRow, from, toRow, to));
    EditWatch watch(model);
    const QString before = tractorXml(model);

    QCOMPARE(model.moveClip(fromRow, toRow, clip, position), moved);
    QCOMPARE(entries(model, fromRow), fromAfter);
    if (toRow != fromRow)
        QCOMPARE(entries(model, toRow), toAfter);
    if (!moved) {
        // Refused: not a row announced, not a property changed.
        VERIFY_NO_EDIT(watch, model);
        QCOMPARE(tractorXml(model), before);
        return;
    }
    VERIFY_EDIT_CHECKS(watch, model,
                       TimelineInvariant::DefaultChecks | TimelineInvariant::MixReferences);
    if (selected >= 0) {
        QCOMPARE(model.selection().selectedTrack, toRow);
        QCOMPARE(model.selection().selectedClip, selected);
    }
}

void TestTimelineMove::moveClipSeeksOnlyAcrossTracks()
{
    MultitrackModel model;
    QVERIFY(makeTimeline(model, kA1, QStringLiteral("A:0-49 _100 B:0-39"), kA2,
                         QStringLiteral("C:0-9")));
    EditWatch watch(model);

    QVERIFY(model.moveClip(kA1, kA1, 0, 30));
    QCOMPARE(watch.seeked.count(), 0);
    VERIFY_EDIT(watch, model);

    // Placed on the other track, the player goes to it.
    QVERIFY(model.moveClip(kA1, kA2, 1, 40));
    QCOMPARE(entries(model, kA2), QStringLiteral("C:0-9 _30 A:0-49"));
    QCOMPARE(watch.seeked.count(), 1);
    QCOMPARE(watch.seeked.first().first().toInt(), 40);
    VERIFY_EDIT(watch, model);
}

void TestTimelineMove::moveInsertClip_data()
{
    moveTable();
    // The frame moveInsertClipValid answers, -1 for refused.
    QTest::addColumn<int>("frame");
    QTest::addColumn<QString>("fromAfter");
    QTest::addColumn<QString>("toAfter");
    QTest::addColumn<int>("selected");

    // The main video track closes the gap the clip leaves.
    QTest::newRow("first after the third, main video track")
        << kV1 << "A:0-49 B:0-49 C:0-49" << kV1 << kSame << 0 << 140 << 149
        << "B:0-49 C:0-49 A:0-49" << kSame << 2;
    QTest::newRow("last to the front, main video track")
        << kV1 << "A:0-49 B:0-49 C:0-49" << kV1 << kSame << 2 << 10 << 0 << "C:0-49 A:0-49 B:0-49"
        << kSame << 0;
    QTest::newRow("audio track keeps the gap")
        << kA1 << "A:0-49 B:0-49 C:0-49" << kA1 << kSame << 0 << 140 << 149
        << "_50 B:0-49 C:0-49 A:0-49" << kSame << 3;
    QTest::newRow("across tracks") << kA1 << "A:0-49" << kA2 << "B:0-49 C:0-49" << 0 << 45 << 50
                                   << "_1" << "B:0-49 A:0-49 C:0-49" << 1;
    QTest::newRow("into an empty track")
        << kA1 << "A:0-49" << kA2 << "" << 0 << 300 << 0 << "_1" << "A:0-49" << 0;
    QTest::newRow("past the end") << kA1 << "A:0-49" << kA2 << "B:0-49" << 0 << 300 << 50 << "_1"
                                  << "B:0-49 A:0-49" << 1;

    // The clip would stay where it is.
    QTest::newRow("onto itself") << kV1 << "A:0-49 B:0-49 C:0-49" << kV1 << kSame << 1 << 60 << -1
                                 << "A:0-49 B:0-49 C:0-49" << kSame << -1;
    QTest::newRow("after the clip before") << kV1 << "A:0-49 B:0-49 C:0-49" << kV1 << kSame << 1
                                           << 40 << -1 << "A:0-49 B:0-49 C:0-49" << kSame << -1;
    QTest::newRow("before the clip after") << kV1 << "A:0-49 B:0-49 C:0-49" << kV1 << kSame << 1
                                           << 110 << -1 << "A:0-49 B:0-49 C:0-49" << kSame << -1;
    QTest::newRow("last clip past the end") << kA1 << "A:0-49 B:0-49" << kA1 << kSame << 1 << 300
                                            << -1 << "A:0-49 B:0-49" << kSame << -1;
    // Never between a transition and the clips it joins.
    QTest::newRow("before a transition")
        << kA2 << "D:0-9" << kA1 << "A:0-99 ~10 B:0-99 C:0-49" << 0 << 85 << -1 << "D:0-9"
        << "A:0-89 ~10 B:10-99 C:0-49" << -1;
    QTest::newRow("onto a transition")
        << kA2 << "D:0-9" << kA1 << "A:0-99 ~10 B:0-99 C:0-49" << 0 << 95 << -1 << "D:0-9"
        << "A:0-89 ~10 B:10-99 C:0-49" << -1;
    QTest::newRow("after a transition")
        << kA2 << "D:0-9" << kA1 << "A:0-99 ~10 B:0-99 C:0-49" << 0 << 105 << -1 << "D:0-9"
        << "A:0-89 ~10 B:10-99 C:0-49" << -1;
    QTest::newRow("the clip after a transition")
        << kA1 << "A:0-99 ~10 B:0-99 C:0-49" << kA2 << "" << 2 << 0 << -1
        << "A:0-89 ~10 B:10-99 C:0-49" << "_1" << -1;
    QTest::newRow("no such target row") << kA1 << "A:0-49" << 9 << "" << 0 << 0 << -1 << "A:0-49"
                                        << "<no track>" << -1;
}

void TestTimelineMove::moveInsertClip()
{
    QFETCH(int, fromRow);
    QFETCH(QString, from);
    QFETCH(int, toRow);
    QFETCH(QString, to);
    QFETCH(int, clip);
    QFETCH(int, position);
    QFETCH(int, frame);
    QFETCH(QString, fromAfter);
    QFETCH(QString, toAfter);
    QFETCH(int, selected);

    MultitrackModel model;
    QVERIFY(makeTimeline(model, fromRow, from, toRow, to));
    EditWatch watch(model);
    const QString before = tractorXml(model);

    QCOMPARE(model.moveInsertClipValid(fromRow, toRow, clip, position), frame);
    VERIFY_NO_EDIT(watch, model);
    QCOMPARE(tractorXml(model), before);

    QCOMPARE(model.moveInsertClip(fromRow, toRow, clip, position), frame < 0 ? -1 : 0);
    QCOMPARE(entries(model, fromRow), fromAfter);
    if (toRow != fromRow)
        QCOMPARE(entries(model, toRow), toAfter);
    if (frame < 0) {
        VERIFY_NO_EDIT(watch, model);
        QCOMPARE(tractorXml(model), before);
        return;
    }
    VERIFY_EDIT_CHECKS(watch, model,
                       TimelineInvariant::DefaultChecks | TimelineInvariant::MixReferences);
    QCOMPARE(model.selection().selectedTrack, toRow);
    QCOMPARE(model.selection().selectedClip, selected);
}

// Every check over every row, entry and a sweep of frames leaves the
// tractor as it was, byte for byte, and announces nothing.
void TestTimelineMove::checksNeverEdit()
{
    MultitrackModel model;
    makeDefaultTimeline(model);
    QVERIFY(setEntries(model, kV2, QStringLiteral("A:0-29 _40 B:0-49 ~10 C:0-59")));
    QVERIFY(setEntries(model, kV1, QStringLiteral("D:0-49 E:0-29 F:0-69")));
    QVERIFY(setEntries(model, kA1, QStringLiteral("_20 G:0-39 _15 H:5-54 ~8 I:0-39 _30 J:0-9")));
    // kA2 keeps its placeholder.
    EditWatch watch(model);
    const QString before = tractorXml(model);

    int accepted = 0;
    for (int fromRow = -1; fromRow <= 4; ++fromRow) {
        for (int toRow = -1; toRow <= 4; ++toRow) {
            for (int clip = -1; clip <= 9; ++clip) {
                for (int position = -70; position <= 330; position += 9) {
                    accepted += model.moveClipValid(fromRow, toRow, clip, position);
                    accepted += model.moveInsertClipValid(fromRow, toRow, clip, position) >= 0;
                }
            }
        }
    }
    for (int row = -1; row <= 4; ++row) {
        for (int clip = -1; clip <= 9; ++clip) {
            for (int delta = -40; delta <= 40; delta += 7) {
                for (bool ripple : {false, true}) {
                    accepted += model.trimClipInValid(row, clip, delta, ripple);
                    accepted += model.trimClipOutValid(row, clip, delta, ripple);
                }
            }
        }
    }
    QVERIFY(accepted > 0);
    VERIFY_NO_EDIT(watch, model);
    QCOMPARE(tractorXml(model), before);
}

// The moves are slots the timeline view and scripts reach: indexes that are
// no clip are refused without a change.
void TestTimelineMove::badIndexesChangeNothing()
{
    MultitrackModel model;
    makeDefaultTimeline(model);
    QVERIFY(setEntries(model, kA1, QStringLiteral("A:0-99 ~10 B:0-99 _20 C:0-9")));
    EditWatch watch(model);
    const QString before = tractorXml(model);

    const QVector<QPair<int, int>> sources = {{-1, 0}, {9, 0},   {kA1, -1}, {kA1, 5},
                                              {kA1, 3}, {kA1, 1}, {kA2, 0}};
    for (const auto& source : sources) {
        for (int toRow : {-1, kV2, kV1, kA1, kA2, 9}) {
            for (int position : {-10, 0, 150, 1000}) {
                QVERIFY(!model.moveClip(source.first, toRow, source.second, position));
                QCOMPARE(model.moveInsertClip(source.first, toRow, source.second, position), -1);
            }
        }
    }
    VERIFY_NO_EDIT(watch, model);
    QCOMPARE(tractorXml(model), before);
}

ORVANTA_TEST_CORE_MAIN(TestTimelineMove)
#include "tst_timelinemove.moc"
