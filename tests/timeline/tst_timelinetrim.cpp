/*
 * Checks trimming a clip's in or out point in MultitrackModel, from the validity queries to the
 * edits and the tidying afterwards. Most tests build a fresh model, write a track from a short
 * text such as "A:0-99 _20 B:0-9" (clip, gap, clip), attach an EditWatch, make the call and
 * compare the track's text with the expected one. Where nothing may change, the whole tractor XML
 * is compared as well. The ripple-all-tracks setting is shared by all the tests: it is turned off
 * at the start, and a test that turns it on must leave it off again.
 */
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

// Dereferences the singleton, so it is for use after initTestCase() has set up the engine and
// checked the pointer.
Mlt::Controller& controller()
{
    return *Mlt::Controller::singleton();
}

// The whole timeline as text. Comparing it before and after a call also shows changes on other
// tracks and in properties, which the entry text of one row would not.
QString tractorXml(MultitrackModel& model)
{
    return controller().XML(model.tractor());
}

// The media producer behind an entry.
Mlt::Producer* mediaAt(MultitrackModel& model, int row, int entry)
{
    const std::unique_ptr<Mlt::Playlist> playlist = model.trackPlaylist(row);
    QScopedPointer<Mlt::Producer> clip(playlist->get_clip(entry));
    // The playlist entry is a cut, and its parent is the media producer itself. The new wrapper
    // holds its own reference, so it outlives the clip and playlist above; the caller must delete
    // it.
    return new Mlt::Producer(clip->parent());
}

// The edit announced a data change of the entry's row, as it was numbered
// then, with exactly these roles.
bool announced(const EditWatch& watch, int track, int entry, const QVector<int>& roles)
{
    // The recorded arguments are the first index, the last index and the roles. A match needs
    // first and last to be the same index, so a change spanning several entries does not count.
    // The roles are compared in order, so the caller must list them as the model sends them.
    for (const QList<QVariant>& change : watch.dataChanged) {
        const QModelIndex first = change.at(0).toModelIndex();
        if (first.row() == entry && first.parent().row() == track
            && change.at(1).toModelIndex() == first && change.at(2).value<QVector<int>>() == roles)
            return true;
    }
    return false;
}

// Holds the ripple-all-tracks setting for one scope. The test macros return from the function on
// failure, and the destructor then still turns the setting off for the next test. It sets false
// and not the earlier value, which fits the state initTestCase() starts from.
class RippleAllTracks
{
public:
    explicit RippleAllTracks(bool on)
    {
        TamselSettings::singleton().setTimelineRippleAllTracks(on);
    }
    ~RippleAllTracks() { TamselSettings::singleton().setTimelineRippleAllTracks(false); }
};

} // namespace

// QtTest runs every private slot as a test and feeds it the rows of the slot with the same name
// plus _data. Helpers such as validTable() must therefore stay out of the slots section, or they
// would be run as tests themselves.
class TestTimelineTrim : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void trimClipInValid_data();
    void trimClipInValid();
    void trimClipOutValid_data();
    void trimClipOutValid();
    void trimClipIn_data();
    void trimClipIn();
    void trimClipOut_data();
    void trimClipOut();
    void rippleAllTracks_data();
    void rippleAllTracks();
    void lockedTrackWithRippleAllTracks();
    void notifyClosesMainTrackGap();
    void rangedWebFiltersFollow();
    void badIndexesChangeNothing_data();
    void badIndexesChangeNothing();

private:
    void validTable();
};

void TestTimelineTrim::initTestCase()
{
    prepareEngine();
    // Cases that pass ripple as true without a RippleAllTracks guard count on this being off, so
    // that only the track they name is edited.
    TamselSettings::singleton().setTimelineRippleAllTracks(false);
    QVERIFY(Mlt::Controller::singleton());
}

// The columns shared by the two validity tables; each row must stream its values in this order. A
// positive delta shortens the clip at the trimmed end and a negative one extends it.
void TestTimelineTrim::validTable()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("entries");
    QTest::addColumn<int>("clip");
    QTest::addColumn<int>("delta");
    QTest::addColumn<bool>("ripple");
    QTest::addColumn<bool>("valid");
}

// Media are 1000 frames long.
void TestTimelineTrim::trimClipInValid_data()
{
    validTable();
    QTest::newRow("shorten") << kA1 << "A:0-99" << 0 << 10 << false << true;
    // The new in point is the old one plus delta: 4 - 10 = -6 lies before the media and is
    // refused, while 4 - 4 = 0 in the next row is just allowed.
    QTest::newRow("in below the media") << kA1 << "_20 A:4-99" << 1 << -10 << false << false;
    QTest::newRow("in to the media's start") << kA1 << "_20 A:4-99" << 1 << -4 << false << true;
    // An in point of 100 would pass the out point 99. With delta 99 in the next row, in and out
    // are both 99 and one frame is left, which is the shortest valid clip.
    QTest::newRow("in past out") << kA1 << "A:0-99" << 0 << 100 << false << false;
    QTest::newRow("to the last frame") << kA1 << "A:0-99" << 0 << 99 << false << true;
    // Frames 5 to 9 exist in the media, but the first entry has nothing before it to grow into.
    // Ripple makes no difference here.
    QTest::newRow("first entry extended") << kA1 << "A:10-99" << 0 << -5 << false << false;
    QTest::newRow("first entry extended, ripple") << kA1 << "A:10-99" << 0 << -5 << true << false;
    QTest::newRow("into a gap") << kA1 << "_20 A:10-99" << 1 << -5 << false << true;
    // The trim takes what the gap has: its length is not asked.
    QTest::newRow("past a short gap") << kA1 << "_5 A:50-99" << 1 << -20 << false << true;
    // Without ripple the clip before is in the way. With ripple, in the next row, the track gets
    // longer instead and B stays whole.
    QTest::newRow("over a clip") << kA1 << "B:0-9 A:10-99" << 1 << -5 << false << false;
    QTest::newRow("over a clip, ripple") << kA1 << "B:0-9 A:10-99" << 1 << -5 << true << true;
    QTest::newRow("after a clip") << kA1 << "B:0-9 A:0-99" << 1 << 5 << false << true;
    // Even shortening is refused here, because the in point of entry 2 is tied to the transition
    // before it.
    QTest::newRow("after a transition") << kA1 << "B:0-99 ~10 A:0-99" << 2 << 5 << false << false;
    // The transition plays the frames before the in point.
    QTest::newRow("after a transition, ripple")
        << kA1 << "B:0-99 ~10 A:20-99" << 2 << -5 << true << false;
    // Entry 0 has the transition at its other end, so its in point is free to move.
    QTest::newRow("the clip before a transition")
        << kA1 << "B:0-99 ~10 A:0-99" << 0 << 5 << false << true;
    QTest::newRow("a blank") << kA1 << "A:0-9 _20 B:0-9" << 1 << 5 << false << false;
    QTest::newRow("a transition") << kA1 << "B:0-99 ~10 A:0-99" << 1 << 2 << false << false;
    QTest::newRow("no such entry") << kA1 << "A:0-99" << 1 << 5 << false << false;
    QTest::newRow("negative entry") << kA1 << "A:0-99" << -1 << 5 << false << false;
    // The entries text is empty because there is no such track to fill; the test then skips
    // setEntries().
    QTest::newRow("no such row") << 7 << "" << 0 << 5 << false << false;
    QTest::newRow("negative row") << -1 << "" << 0 << 5 << false << false;
}

void TestTimelineTrim::trimClipInValid()
{
    QFETCH(int, row);
    QFETCH(QString, entries);
    QFETCH(int, clip);
    QFETCH(int, delta);
    QFETCH(bool, ripple);
    QFETCH(bool, valid);

    MultitrackModel model;
    makeDefaultTimeline(model);
    if (!entries.isEmpty())
        QVERIFY(setEntries(model, row, entries));
    // Made after the track is filled, so that only what the query itself does is recorded. The
    // query has to leave the model as it was whether it answers true or false.
    EditWatch watch(model);
    const QString before = tractorXml(model);

    QCOMPARE(model.trimClipInValid(row, clip, delta, ripple), valid);
    VERIFY_NO_EDIT(watch, model);
    QCOMPARE(tractorXml(model), before);
}

void TestTimelineTrim::trimClipOutValid_data()
{
    validTable();
    QTest::newRow("shorten") << kA1 << "A:0-99" << 0 << 10 << false << true;
    // The new out point is the old one minus delta: 989 + 10 = 999 is the last of the 1000 frames,
    // and one more in the next row is refused.
    QTest::newRow("to the media's end") << kA1 << "A:0-989" << 0 << -10 << false << true;
    QTest::newRow("past the media's end") << kA1 << "A:0-989" << 0 << -11 << false << false;
    // 59 - 10 = 49 lies before the in point 50. A delta of 9 in the next row gives 50, a clip of
    // one frame.
    QTest::newRow("out before in") << kA1 << "A:50-59" << 0 << 10 << false << false;
    QTest::newRow("to the first frame") << kA1 << "A:50-59" << 0 << 9 << false << true;
    QTest::newRow("last entry extended") << kA1 << "A:0-99" << 0 << -30 << false << true;
    // B starts right after A, so A has no room to grow unless ripple moves B along, as in the next
    // row.
    QTest::newRow("clip follows") << kA1 << "A:0-99 B:0-9" << 0 << -30 << false << false;
    QTest::newRow("clip follows, ripple") << kA1 << "A:0-99 B:0-9" << 0 << -30 << true << true;
    // The gap has 20 frames and the trim wants 30, yet it is valid: as with the in point, the
    // gap's length is not compared with delta.
    QTest::newRow("gap follows") << kA1 << "A:0-99 _20 B:0-9" << 0 << -30 << false << true;
    // A transition after the clip ties its out point, both for shortening without ripple and for
    // extending with it. The clip after the transition has its out point free.
    QTest::newRow("before a transition") << kA1 << "A:0-99 ~10 B:0-99" << 0 << 5 << false << false;
    QTest::newRow("before a transition, ripple")
        << kA1 << "A:0-99 ~10 B:0-99" << 0 << -5 << true << false;
    QTest::newRow("the clip after a transition")
        << kA1 << "A:0-99 ~10 B:0-99" << 2 << 5 << false << true;
    QTest::newRow("a blank") << kA1 << "A:0-9 _20 B:0-9" << 1 << 5 << false << false;
    QTest::newRow("a transition") << kA1 << "A:0-99 ~10 B:0-99" << 1 << 2 << false << false;
    QTest::newRow("no such entry") << kA1 << "A:0-99" << 3 << 5 << false << false;
    QTest::newRow("no such row") << 7 << "" << 0 << 5 << false << false;
}

void TestTimelineTrim::trimClipOutValid()
{
    QFETCH(int, row);
    QFETCH(QString, entries);
    QFETCH(int, clip);
    QFETCH(int, delta);
    QFETCH(bool, ripple);
    QFETCH(bool, valid);

    MultitrackModel model;
    makeDefaultTimeline(model);
    if (!entries.isEmpty())
        QVERIFY(setEntries(model, row, entries));
    EditWatch watch(model);
    const QString before = tractorXml(model);

    QCOMPARE(model.trimClipOutValid(row, clip, delta, ripple), valid);
    VERIFY_NO_EDIT(watch, model);
    QCOMPARE(tractorXml(model), before);
}

void TestTimelineTrim::trimClipIn_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("clip");
    QTest::addColumn<int>("delta");
    QTest::addColumn<bool>("ripple");
    QTest::addColumn<QString>("after");
    QTest::addColumn<int>("result");

    // Called past what the check allows, the in point stops at the
    // media's first frame.
    QTest::newRow("stops at frame 0") << "_20 A:4-99" << 1 << -10 << false << "_16 A:0-99" << 1;
    // The in point goes from 0 to 12 and a gap of 12 fills the place, so the clip's last frame
    // keeps its position. The new blank is entry 1, which pushes the clip to entry 2; that is the
    // result expected.
    QTest::newRow("gap made before") << "B:0-9 A:0-99" << 1 << 12 << false
                                     << "B:0-9 _12 A:12-99" << 2;
    // The reverse of the row above: the gap is used up exactly, its entry disappears and the
    // clip's index drops from 2 to 1.
    QTest::newRow("gap taken away") << "B:0-9 _12 A:12-99" << 2 << -12 << false
                                    << "B:0-9 A:0-99" << 1;
    // An existing gap grows, 5 + 12 = 17, instead of a second blank being added beside it, so the
    // index stays 1.
    QTest::newRow("gap widened") << "_5 A:0-99" << 1 << 12 << false << "_17 A:12-99" << 1;
    QTest::newRow("first clip") << "A:0-99 B:0-9" << 0 << 12 << false << "_12 A:12-99 B:0-9" << 1;
    // What follows moves on by what the gap lacked.
    QTest::newRow("past a short gap") << "_5 A:50-99 B:0-9" << 1 << -20 << false
                                      << "A:30-99 B:0-9" << 0;
    // With ripple no gap is left behind: C moves 12 frames earlier and the clip keeps its index.
    QTest::newRow("ripple") << "B:0-9 A:0-99 C:0-9" << 1 << 12 << true << "B:0-9 A:12-99 C:0-9"
                            << 1;
    QTest::newRow("ripple extends") << "B:0-9 A:20-99" << 1 << -10 << true << "B:0-9 A:10-99" << 1;
}

void TestTimelineTrim::trimClipIn()
{
    QFETCH(QString, before);
    QFETCH(int, clip);
    QFETCH(int, delta);
    QFETCH(bool, ripple);
    QFETCH(QString, after);
    QFETCH(int, result);

    MultitrackModel model;
    makeDefaultTimeline(model);
    QVERIFY(setEntries(model, kA1, before));
    const std::unique_ptr<Mlt::Playlist> playlist = model.trackPlaylist(kA1);
    EditWatch watch(model);

    QCOMPARE(model.trimClipIn(kA1, clip, delta, ripple), result);
    QCOMPARE(entries(model, kA1), after);
    // Asked with the index from before the edit, not with result. In the "gap made before" row the
    // change is announced for entry 1 although the clip ends up as entry 2, so the announcement
    // belongs to the old numbering.
    QVERIFY(announced(watch, kA1, clip,
                      {MultitrackModel::DurationRole, MultitrackModel::InRole}));
    VERIFY_EDIT(watch, model);

    // The returned index must find the trimmed clip. The two filter properties are read from the
    // media producer and must equal the clip's new range, for example 12 and 99 after "gap made
    // before". The scoped pointer frees the info.
    QScopedPointer<Mlt::ClipInfo> info(playlist->clip_info(result));
    QCOMPARE(info->producer->get_int("_orvanta:filter_in"), info->frame_in);
    QCOMPARE(info->producer->get_int("_orvanta:filter_out"), info->frame_out);
}

void TestTimelineTrim::trimClipOut_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("clip");
    QTest::addColumn<int>("delta");
    QTest::addColumn<bool>("ripple");
    QTest::addColumn<QString>("after");

    // Nothing follows the clip, so the out point simply moves to 99 + 30 = 129; shortening in the
    // next row leaves no blank at the track's end.
    QTest::newRow("last clip extended") << "A:0-99" << 0 << -30 << false << "A:0-129";
    QTest::newRow("last clip shortened, no gap after") << "A:0-99" << 0 << 10 << false << "A:0-89";
    // The clip after the gap moves 10 frames later.
    QTest::newRow("past a short gap") << "A:0-99 _20 B:0-9" << 0 << -30 << false << "A:0-129 B:0-9";
    // The 10 frames taken from A become a blank, so B still starts at frame 100. The next two rows
    // keep B in place too, by changing the gap: 5 + 10 = 15 and 25 - 10 = 15.
    QTest::newRow("gap made after") << "A:0-99 B:0-9" << 0 << 10 << false << "A:0-89 _10 B:0-9";
    QTest::newRow("gap widened") << "A:0-99 _5 B:0-9" << 0 << 10 << false << "A:0-89 _15 B:0-9";
    QTest::newRow("gap narrowed") << "A:0-99 _25 B:0-9" << 0 << -10 << false << "A:0-109 _15 B:0-9";
    // Called past what the check allows, the out point stops at the
    // media's last frame (1000 frames).
    QTest::newRow("stops at the media's end") << "A:0-989 _50 B:0-9" << 0 << -30 << false
                                              << "A:0-999 _40 B:0-9";
    QTest::newRow("ripple") << "A:0-99 B:0-9" << 0 << 10 << true << "A:0-89 B:0-9";
    QTest::newRow("ripple extends") << "A:0-99 B:0-9" << 0 << -10 << true << "A:0-109 B:0-9";
}

void TestTimelineTrim::trimClipOut()
{
    QFETCH(QString, before);
    QFETCH(int, clip);
    QFETCH(int, delta);
    QFETCH(bool, ripple);
    QFETCH(QString, after);

    MultitrackModel model;
    makeDefaultTimeline(model);
    QVERIFY(setEntries(model, kA1, before));
    const std::unique_ptr<Mlt::Playlist> playlist = model.trackPlaylist(kA1);
    // An out trim changes only what comes after the clip's start, so both this position and the
    // clip's index must be the same afterwards.
    const int start = playlist->clip_start(clip);
    EditWatch watch(model);

    QCOMPARE(model.trimClipOut(kA1, clip, delta, ripple), clip);
    QCOMPARE(entries(model, kA1), after);
    QVERIFY(announced(watch, kA1, clip,
                      {MultitrackModel::DurationRole, MultitrackModel::OutRole}));
    VERIFY_EDIT(watch, model);
    QCOMPARE(playlist->clip_start(clip), start);
    QScopedPointer<Mlt::ClipInfo> info(playlist->clip_info(clip));
    QCOMPARE(info->producer->get_int("_orvanta:filter_in"), info->frame_in);
    QCOMPARE(info->producer->get_int("_orvanta:filter_out"), info->frame_out);
}

void TestTimelineTrim::rippleAllTracks_data()
{
    QTest::addColumn<bool>("setting");
    QTest::addColumn<bool>("inPoint");
    QTest::addColumn<int>("delta");
    QTest::addColumn<QString>("edited");
    QTest::addColumn<QString>("other");

    // D spans frames 50 to 149 of A1.
    QTest::newRow("in, setting off") << false << true << 12 << "C:0-49 D:12-99 E:0-49"
                                     << "B:0-199";
    // The same frames go from every unlocked track.
    QTest::newRow("in") << true << true << 12 << "C:0-49 D:12-99 E:0-49" << "B:0-49 B:62-199";
    // D's last 10 frames lie at 140 to 149 of the timeline, so those frames are cut from the other
    // tracks, which leaves B:0-139 and B:150-199.
    QTest::newRow("out") << true << false << 10 << "C:0-49 D:0-89 E:0-49" << "B:0-139 B:150-199";
    // An extension cuts nothing out; the others are only split where the
    // clip started.
    QTest::newRow("in extends") << true << true << -10 << "C:0-49 D:10-99 E:0-49"
                                << "B:0-49 B:50-199";
}

void TestTimelineTrim::rippleAllTracks()
{
    QFETCH(bool, setting);
    QFETCH(bool, inPoint);
    QFETCH(int, delta);
    QFETCH(QString, edited);
    QFETCH(QString, other);

    RippleAllTracks ripple(setting);
    MultitrackModel model;
    makeDefaultTimeline(model);
    QVERIFY(setEntries(model, kV2, QStringLiteral("B:0-199")));
    QVERIFY(setEntries(model, kV1, QStringLiteral("B:0-199")));
    // An extension needs media before the in point, so D then starts at 20 and a delta of -10
    // takes it to 10. For the other rows D starts at 0.
    QVERIFY(setEntries(model, kA1,
                       delta < 0 ? QStringLiteral("C:0-49 D:20-99 E:0-49")
                                 : QStringLiteral("C:0-49 D:0-99 E:0-49")));
    // Locked, and shorter than the others: the background follows them.
    QVERIFY(setEntries(model, kA2, QStringLiteral("F:0-99")));
    model.setTrackLock(kA2, true);
    EditWatch watch(model);

    if (inPoint)
        QCOMPARE(model.trimClipIn(kA1, 1, delta, true), 1);
    else
        QCOMPARE(model.trimClipOut(kA1, 1, delta, true), 1);
    QCOMPARE(entries(model, kA1), edited);
    QCOMPARE(entries(model, kV2), other);
    QCOMPARE(entries(model, kV1), other);
    QCOMPARE(entries(model, kA2), QStringLiteral("F:0-99"));
    // The edit says modified() once, when every track is done: the
    // background is as long as the longest track then.
    VERIFY_EDIT(watch, model);
}

void TestTimelineTrim::lockedTrackWithRippleAllTracks()
{
    RippleAllTracks ripple(true);
    MultitrackModel model;
    makeDefaultTimeline(model);
    QVERIFY(setEntries(model, kV2, QStringLiteral("B:0-199")));
    QVERIFY(setEntries(model, kA1, QStringLiteral("C:0-49 D:0-99 E:0-49")));
    model.setTrackLock(kA1, true);
    EditWatch watch(model);
    const QString before = tractorXml(model);

    // Nothing at all: neither the locked track nor the others.
    QCOMPARE(model.trimClipIn(kA1, 1, 12, true), 1);
    // While the setting is on, the lock refuses the trim even without ripple. The return value is
    // the index passed in, so it does not tell a refused trim from one that kept the index.
    QCOMPARE(model.trimClipOut(kA1, 1, 12, false), 1);
    VERIFY_NO_EDIT(watch, model);
    QCOMPARE(tractorXml(model), before);

    // With the setting off the lock is for the timeline view to keep.
    TamselSettings::singleton().setTimelineRippleAllTracks(false);
    // The same locked track is now edited: the out point goes from 99 to 99 - 12 = 87 and E
    // follows. V2 keeps all its frames because the setting is off.
    QCOMPARE(model.trimClipOut(kA1, 1, 12, true), 1);
    QCOMPARE(entries(model, kA1), QStringLiteral("C:0-49 D:0-87 E:0-49"));
    QCOMPARE(entries(model, kV2), QStringLiteral("B:0-199"));
    VERIFY_EDIT(watch, model);
}

void TestTimelineTrim::notifyClosesMainTrackGap()
{
    MultitrackModel model;
    makeDefaultTimeline(model);
    QVERIFY(setEntries(model, kV1, QStringLiteral("A:0-99 B:0-99 C:0-9")));
    EditWatch watch(model);

    // Without ripple the trim keeps the positions, with a gap for now.
    QCOMPARE(model.trimClipIn(kV1, 1, 12, false), 2);
    QCOMPARE(entries(model, kV1), QStringLiteral("A:0-99 _12 B:12-99 C:0-9"));
    // Only the basic checks are asked for while the gap is open on the main track; the full check
    // of the timeline waits for the notify call.
    VERIFY_EDIT_CHECKS(watch, model, TimelineInvariant::BasicChecks);
    // The second step of the same gesture has to use the index returned by the first. The in point
    // moves to 12 + 3 = 15 and the one gap widens with it.
    QCOMPARE(model.trimClipIn(kV1, 2, 3, false), 2);
    QCOMPARE(entries(model, kV1), QStringLiteral("A:0-99 _15 B:15-99 C:0-9"));
    VERIFY_EDIT_CHECKS(watch, model, TimelineInvariant::BasicChecks);

    // The gesture is over: the main video track closes up, and the
    // background is as long as the timeline again.
    model.notifyClipIn(kV1, 2);
    QCOMPARE(entries(model, kV1), QStringLiteral("A:0-99 B:15-99 C:0-9"));
    // Closing the gap removes the single blank row and does not emit modified().
    QCOMPARE(watch.modified.count(), 0);
    QCOMPARE(watch.rowsRemoved.count(), 1);
    VERIFY_TIMELINE(model);

    QCOMPARE(model.trimClipOut(kV1, 0, 20, false), 0);
    QCOMPARE(entries(model, kV1), QStringLiteral("A:0-79 _20 B:15-99 C:0-9"));
    watch.clear();
    // After an out trim the gap lies behind the clip, and it is closed just the same: B moves up
    // to frame 80.
    model.notifyClipOut(kV1, 0);
    QCOMPARE(entries(model, kV1), QStringLiteral("A:0-79 B:15-99 C:0-9"));
    VERIFY_TIMELINE(model);

    // Indexes that are no clip still tidy the blanks, and nothing breaks.
    model.notifyClipIn(-1, 5);
    model.notifyClipOut(42, -3);
    VERIFY_TIMELINE(model);
}

void TestTimelineTrim::rangedWebFiltersFollow()
{
    MultitrackModel model;
    makeDefaultTimeline(model);
    QVERIFY(setEntries(model, kA1, QStringLiteral("A:0-99 B:0-9")));
    // The filters are attached to the media producer and not to the cut in the playlist, so the
    // trim has to look for them there.
    QScopedPointer<Mlt::Producer> media(mediaAt(model, kA1, 0));
    Mlt::Profile& profile = controller().profile();
    // MLT 7 has no web-page filter: a filter that calls itself one will do.
    Mlt::Filter web(profile, "brightness");
    // The service name is replaced after the filter is made, so it still works as a brightness
    // filter but is found under a web name. The filter called other keeps its real name and must
    // not move.
    web.set("mlt_service", "webvfx.test");
    web.set_in_and_out(10, 29);
    Mlt::Filter unranged(profile, "brightness");
    unranged.set("mlt_service", "webvfx");
    Mlt::Filter other(profile, "brightness");
    other.set_in_and_out(10, 29);
    for (Mlt::Filter* filter : {&web, &unranged, &other})
        QCOMPARE(media->attach(*filter), 0);
    EditWatch watch(model);

    model.trimClipIn(kA1, 0, 5, true);
    // The in trim moves the range back by the same 5 frames, from 10-29 to 5-24, and its length
    // stays 20.
    QCOMPARE(web.get_in(), 5);
    QCOMPARE(web.get_out(), 24);
    model.trimClipOut(kA1, 0, 10, true);
    QCOMPARE(entries(model, kA1), QStringLiteral("A:5-89 B:0-9"));
    // The out trim sets the range against the clip's new end: the out point is 89 and the 20
    // frames begin at 89 - 19 = 70.
    QCOMPARE(web.get_in(), 70);
    QCOMPARE(web.get_out(), 89);
    // A length of 0 means that no range was set; such a filter must not be given one by a trim.
    QCOMPARE(unranged.get_length(), 0);
    QCOMPARE(other.get_in(), 10);
    QCOMPARE(other.get_out(), 29);
    QCOMPARE(watch.modified.count(), 2);
}

void TestTimelineTrim::badIndexesChangeNothing_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("clip");

    QTest::newRow("negative row") << -1 << 0;
    QTest::newRow("no such row") << 9 << 0;
    QTest::newRow("negative entry") << kA1 << -1;
    QTest::newRow("no such entry") << kA1 << 6;
    // In the track used below, entry 0 is A, 1 the transition, 2 B, 3 the blank and 4 C, so 6 is
    // past the end.
    QTest::newRow("blank") << kA1 << 3;
    QTest::newRow("transition") << kA1 << 1;
    // This row of the default timeline is not filled, so its entry 0 is no real clip.
    QTest::newRow("placeholder") << kA2 << 0;
}

void TestTimelineTrim::badIndexesChangeNothing()
{
    QFETCH(int, row);
    QFETCH(int, clip);

    MultitrackModel model;
    makeDefaultTimeline(model);
    QVERIFY(setEntries(model, kA1, QStringLiteral("A:0-99 ~10 B:0-99 _20 C:0-9")));
    EditWatch watch(model);
    const QString before = tractorXml(model);

    // Both directions with and without ripple, eight calls in all. Each must hand back the index
    // it was given, even -1, and one check at the end covers them together.
    for (int delta : {-5, 5}) {
        for (bool ripple : {false, true}) {
            QCOMPARE(model.trimClipIn(row, clip, delta, ripple), clip);
            QCOMPARE(model.trimClipOut(row, clip, delta, ripple), clip);
        }
    }
    VERIFY_NO_EDIT(watch, model);
    QCOMPARE(tractorXml(model), before);
}

ORVANTA_TEST_CORE_MAIN(TestTimelineTrim)
#include "tst_timelinetrim.moc"
