/*
 * Runs the track model's gap, split, join and mix-link operations on small timelines written as
 * strings, then compares the resulting entries with strings in the same notation: "A:20-119" is
 * media A from frame 20 to 119 inclusive, "_10" a blank of ten frames, "~10" a transition of ten.
 * Each test builds a fresh model, and a slot ending in _data fills the table its namesake runs
 * through. EditWatch records the model's signals, so clear() has to follow the set-up edits.
 * Consolidating, opening gaps and removing regions are steps of a larger edit: they must not emit
 * modified(), and the test calls adjustBackgroundDuration() itself before checking the timeline.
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

// Timelines the tables start from: "default" (V2, V1, A1, A2) and
// "one video" (V1, A1: row 1 is an audio track).
void makeTimeline(MultitrackModel& model, const QString& layout)
{
    // Any other layout string gives the default timeline. Here the video track created first takes
    // row 0, which puts the audio track on row 1, the index the main video track has in the
    // default layout.
    if (layout == QLatin1String("one video")) {
        model.createIfNeeded();
        model.addAudioTrack();
    } else {
        makeDefaultTimeline(model);
    }
}

// The media producer behind an entry.
mlt_producer parentAt(MultitrackModel& model, int row, int entry)
{
    // A playlist entry is a cut, and parent() is the producer it was cut from, so two entries
    // share a result exactly when they play the same producer object. The returned pointer carries
    // no reference of its own: use it for comparison while the timeline still holds the producer.
    const std::unique_ptr<Mlt::Playlist> playlist = model.trackPlaylist(row);
    QScopedPointer<Mlt::Producer> clip(playlist->get_clip(entry));
    return clip->parent().get_producer();
}

int userFilterCount(Mlt::Producer& producer)
{
    int count = 0;
    for (int i = 0; i < producer.filter_count(); ++i) {
        QScopedPointer<Mlt::Filter> filter(producer.filter(i));
        // MLT's loader marks the normalising filters it attaches with "_loader". They are left
        // out, so the count doesn't depend on which normalisers are installed.
        if (!filter->get_int("_loader"))
            ++count;
    }
    return count;
}

} // namespace

class TestTimelineBlanks : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void consolidateBlanks_data();
    void consolidateBlanks();
    void consolidateAllTracks();
    void removeBlankPlaceholder_data();
    void removeBlankPlaceholder();
    void insertOrAdjustBlankAt_data();
    void insertOrAdjustBlankAt();
    void removeRegion_data();
    void removeRegion();
    void splitClip_data();
    void splitClip();
    void splitKeepsFiltersApart();
    void joinClips_data();
    void joinClips();
    void joinAfterSplitKeepsFadeOut();
    void mixReferences();
    void splitAndJoinNextToTransitions_data();
    void splitAndJoinNextToTransitions();
};

// A failed check here makes QtTest skip the whole class, so the tests below can rely on a working
// engine.
void TestTimelineBlanks::initTestCase()
{
    prepareEngine();
    QVERIFY(Mlt::Controller::singleton());
}

void TestTimelineBlanks::consolidateBlanks_data()
{
    QTest::addColumn<QString>("layout");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");

    // The middle run becomes 5 + 3 + 2 = 10 frames. The last 4 frames separate nothing and are
    // dropped.
    QTest::newRow("runs of blanks merge, trailing blank goes")
        << "default" << kA1 << "A:0-9 _5 _3 _2 B:0-9 _4" << "A:0-9 _10 B:0-9";
    QTest::newRow("leading blank stays") << "default" << kA1 << "_5 A:0-9" << "_5 A:0-9";
    // A track without clips ends with one blank of a single frame, whatever it held: 8 frames
    // here, 300 in the next row, none at all in the one after.
    QTest::newRow("only blanks") << "default" << kA1 << "_5 _3" << "_1";
    QTest::newRow("long lone blank") << "default" << kA1 << "_300" << "_1";
    QTest::newRow("empty playlist") << "default" << kA1 << "" << "_1";
    // On the main video track even the leading blank goes: 4 + 10 + 5 + 10 + 2 = 31 frames shrink
    // to the 20 frames of the two clips.
    QTest::newRow("main video track closes gaps")
        << "default" << kV1 << "_4 A:0-9 _5 B:0-9 _2" << "A:0-9 B:0-9";
    QTest::newRow("main video placeholder stays") << "default" << kV1 << "_1" << "_1";
    QTest::newRow("main video blanks only") << "default" << kV1 << "_5 _3" << "_1";
    QTest::newRow("upper video track keeps gaps")
        << "default" << kV2 << "A:0-9 _5 B:0-9" << "A:0-9 _5 B:0-9";
    // Only a video track is the main one: an audio track at row 1 keeps
    // its gaps.
    QTest::newRow("audio track at row 1 keeps gaps")
        << "one video" << 1 << "A:0-9 _5 B:0-9" << "A:0-9 _5 B:0-9";
    // Building "~10" takes ten frames from each neighbour, so A ends at 89 and B starts at 10
    // before consolidation begins. What consolidation itself changes is the trailing _5.
    QTest::newRow("transition entry is no blank")
        << "default" << kA1 << "A:0-99 ~10 B:0-99 _5" << "A:0-89 ~10 B:10-99";
}

void TestTimelineBlanks::consolidateBlanks()
{
    QFETCH(QString, layout);
    QFETCH(int, row);
    QFETCH(QString, before);
    QFETCH(QString, after);

    MultitrackModel model;
    EditWatch watch(model);
    makeTimeline(model, layout);
    QVERIFY(setEntries(model, row, before));
    // Building the track emits signals as well. Without this the checks below would count them.
    watch.clear();

    const std::unique_ptr<Mlt::Playlist> playlist = model.trackPlaylist(row);
    model.consolidateBlanks(*playlist, row);
    QCOMPARE(entries(model, row), after);
    // A step inside an edit: the edit says modified().
    QCOMPARE(watch.modified.count(), 0);
    // Consolidating can shorten the track, and the background is brought in line by a separate
    // call. It has to come before the invariant check.
    model.adjustBackgroundDuration();
    VERIFY_TIMELINE(model);

    // Tidy blanks stay as they are.
    watch.clear();
    // The second pass must find nothing to do. In particular, a lone "_1" must not be taken out
    // and put back, as that would show up in the watch although the entries read the same.
    model.consolidateBlanks(*playlist, row);
    QCOMPARE(entries(model, row), after);
    QVERIFY(watch.isQuiet());
}

void TestTimelineBlanks::consolidateAllTracks()
{
    MultitrackModel model;
    EditWatch watch(model);
    makeDefaultTimeline(model);
    // The three tracks cover the three outcomes: 3 + 4 leading frames merge into _7 while the
    // trailing blank goes, the main track closes its gap of 6, and a track of blanks alone shrinks
    // to _1.
    QVERIFY(setEntries(model, kV2, QStringLiteral("_3 _4 A:0-9 _1")));
    QVERIFY(setEntries(model, kV1, QStringLiteral("A:0-9 _6 B:0-9")));
    QVERIFY(setEntries(model, kA1, QStringLiteral("_2")));
    watch.clear();

    model.consolidateBlanksAllTracks();
    model.adjustBackgroundDuration();
    QCOMPARE(entries(model, kV2), QStringLiteral("_7 A:0-9"));
    QCOMPARE(entries(model, kV1), QStringLiteral("A:0-9 B:0-9"));
    QCOMPARE(entries(model, kA1), QStringLiteral("_1"));
    // Tidying has to be reported as changes to rows. A reset would make attached views rebuild and
    // lose their selection.
    QCOMPARE(watch.modelReset.count(), 0);
    VERIFY_TIMELINE(model);
}

void TestTimelineBlanks::removeBlankPlaceholder_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");

    // The playlist ends truly empty here, whereas consolidateBlanks() would leave a "_1" in it.
    // The next row shows that the blank's length plays no part: being the only entry is what
    // counts.
    QTest::newRow("placeholder") << "_1" << "";
    QTest::newRow("any lone blank") << "_300" << "";
    // Next to a clip even a one-frame blank is a real gap that holds the clip in place, so it
    // stays.
    QTest::newRow("blank and clip") << "_1 A:0-9" << "_1 A:0-9";
    QTest::newRow("lone clip") << "A:0-9" << "A:0-9";
}

void TestTimelineBlanks::removeBlankPlaceholder()
{
    QFETCH(QString, before);
    QFETCH(QString, after);

    MultitrackModel model;
    EditWatch watch(model);
    makeDefaultTimeline(model);
    QVERIFY(setEntries(model, kA1, before));
    watch.clear();
    const std::unique_ptr<Mlt::Playlist> playlist = model.trackPlaylist(kA1);
    model.removeBlankPlaceholder(*playlist, kA1);
    QCOMPARE(entries(model, kA1), after);
    // One removed row is reported exactly when the entries change. The cases that leave the track
    // alone must not announce a removal.
    QCOMPARE(watch.rowsRemoved.count(), before == after ? 0 : 1);
}

void TestTimelineBlanks::insertOrAdjustBlankAt_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("after");

    // Positions are timeline frames. The blank covers frames 10 to 19, so 15 lies inside it, and
    // it grows to 10 + 25 = 35 instead of gaining a second blank beside it.
    QTest::newRow("inside a blank") << "A:0-9 _10 B:0-9" << 15 << 25 << "A:0-9 _35 B:0-9";
    QTest::newRow("at a clip's first frame") << "A:0-9 B:0-9" << 10 << 25 << "A:0-9 _25 B:0-9";
    // The clip is cut at 30 and the gap goes between its parts: 30 + 25 + 70 = 125 frames, with no
    // media frame lost or repeated.
    QTest::newRow("inside a clip") << "A:0-99" << 30 << 25 << "A:0-29 _25 A:30-99";
    QTest::newRow("at the first frame") << "A:0-99" << 0 << 5 << "_5 A:0-99";
    // The track's last frame is 9, so at 50, and at 10 in the next row, nothing follows that a gap
    // could push back. No trailing blank is made.
    QTest::newRow("past the end") << "A:0-9" << 50 << 25 << "A:0-9";
    QTest::newRow("at the end") << "A:0-9" << 10 << 25 << "A:0-9";
    // A length of 0 must not even cut the clip, unlike removeRegion() with length 0, which does.
    QTest::newRow("nothing to open") << "A:0-99" << 30 << 0 << "A:0-99";
}

void TestTimelineBlanks::insertOrAdjustBlankAt()
{
    QFETCH(QString, before);
    QFETCH(int, position);
    QFETCH(int, length);
    QFETCH(QString, after);

    MultitrackModel model;
    EditWatch watch(model);
    makeDefaultTimeline(model);
    QVERIFY(setEntries(model, kA1, before));
    QVERIFY(setEntries(model, 3, before));
    watch.clear();

    // Every listed track opens the gap; rows that do not exist are skipped.
    model.insertOrAdjustBlankAt({kA1, 99, -1, 3}, position, length);
    // Row 3 comes after the two invalid rows in the list, so its result shows that they are passed
    // over and don't end the loop.
    QCOMPARE(entries(model, kA1), after);
    QCOMPARE(entries(model, 3), after);
    QCOMPARE(watch.modified.count(), 0);
    model.adjustBackgroundDuration();
    VERIFY_TIMELINE_CHECKS(model, TimelineInvariant::BasicChecks);
}

void TestTimelineBlanks::removeRegion_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("after");

    // A starts at timeline frame 80, so the region 100 to 149 is A's media frames 20 to 69. What
    // remains is 0-19 and 70-119.
    QTest::newRow("middle of a clip") << kA1 << "_80 A:0-119" << 100 << 50 << "_80 A:0-19 A:70-119";
    // The region would run to frame 149, but the track ends at 99. Removal stops at the end and
    // adds no blank.
    QTest::newRow("past the end") << kA1 << "A:0-99" << 50 << 100 << "A:0-49";
    // Frames 40 to 79 take the last ten frames of A, the whole blank at 50 to 69 and the first ten
    // of B, so B now starts at media frame 10.
    QTest::newRow("over several entries")
        << kA1 << "A:0-49 _20 B:0-49" << 40 << 40 << "A:0-39 B:10-49";
    QTest::newRow("a whole blank") << kA1 << "A:0-9 _5 B:0-9" << 10 << 5 << "A:0-9 B:0-9";
    QTest::newRow("from a clip's first frame") << kA1 << "A:0-9 B:0-9" << 10 << 5 << "A:0-9 B:5-9";
    // The cut at the region's start is made even when there is nothing to remove, which leaves two
    // entries that together play the same frames.
    QTest::newRow("nothing, but split") << kA1 << "A:0-99" << 30 << 0 << "A:0-29 A:30-99";
    QTest::newRow("position past the end") << kA1 << "A:0-9" << 20 << 5 << "A:0-9";
    // Removing the last clip must not leave the playlist empty: the one-frame blank takes its
    // place.
    QTest::newRow("the only clip") << kA1 << "A:0-9" << 0 << 10 << "_1";
    QTest::newRow("main video track")
        << kV1 << "A:0-49 B:0-49" << 20 << 10 << "A:0-19 A:30-49 B:0-49";
}

void TestTimelineBlanks::removeRegion()
{
    QFETCH(int, row);
    QFETCH(QString, before);
    QFETCH(int, position);
    QFETCH(int, length);
    QFETCH(QString, after);

    MultitrackModel model;
    EditWatch watch(model);
    makeDefaultTimeline(model);
    QVERIFY(setEntries(model, row, before));
    watch.clear();

    model.removeRegion(row, position, length);
    QCOMPARE(entries(model, row), after);
    QCOMPARE(watch.modified.count(), 0);
    model.adjustBackgroundDuration();
    VERIFY_TIMELINE(model);
}

void TestTimelineBlanks::splitClip_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("clip");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("after");

    // The split position is a timeline frame, not an offset into the clip or its media. The clip
    // starts at 500, so 530 is 30 frames in, and the second part opens at media frame 20 + 30 =
    // 50.
    QTest::newRow("clip with in 20 at 500")
        << kA1 << "_500 A:20-119" << 1 << 530 << "_500 A:20-49 A:50-119";
    // The blank covers frames 10 to 49 and is cut into 10 and 30. The two parts stay separate, so
    // a split must not consolidate blanks afterwards.
    QTest::newRow("blank") << kA1 << "A:0-9 _40 B:0-9" << 1 << 20 << "A:0-9 _10 _30 B:0-9";
    // Splitting at the clip's last frame leaves a second part of one frame. The next row is the
    // opposite extreme, with a first part of one frame.
    QTest::newRow("main video track") << kV1 << "A:0-99 B:0-9" << 0 << 99 << "A:0-98 A:99-99 B:0-9";
    QTest::newRow("second frame") << kV2 << "A:0-99" << 0 << 1 << "A:0-0 A:1-99";
}

void TestTimelineBlanks::splitClip()
{
    QFETCH(int, row);
    QFETCH(QString, before);
    QFETCH(int, clip);
    QFETCH(int, position);
    QFETCH(QString, after);

    MultitrackModel model;
    EditWatch watch(model);
    makeDefaultTimeline(model);
    QVERIFY(setEntries(model, row, before));
    watch.clear();
    // Taken before the edit: a split changes the number of entries but must neither add nor drop a
    // frame.
    const int length = model.trackPlaylist(row)->get_playtime();

    model.splitClip(row, clip, position);
    QCOMPARE(entries(model, row), after);
    QCOMPARE(model.trackPlaylist(row)->get_playtime(), length);
    QCOMPARE(watch.rowsInserted.count(), 1);
    // Argument 1 of rowsInserted is the first new row. The second part has to be announced right
    // after the first, not as a replacement of it.
    QCOMPARE(watch.rowsInserted.first().at(1).toInt(), clip + 1);
    // The first part's new length, then, once the edit is done, the starts
    // of what follows it.
    QCOMPARE(watch.dataChanged.count(), 2);
    // The role lists are compared as ordered vectors, so the same roles emitted in another order
    // fail here.
    QCOMPARE(watch.dataChanged.first().at(2).value<QVector<int>>(),
             QVector<int>({MultitrackModel::DurationRole, MultitrackModel::OutRole,
                           MultitrackModel::FadeOutRole}));
    QCOMPARE(watch.dataChanged.last().at(0).toModelIndex().row(), clip + 1);
    QCOMPARE(watch.dataChanged.last().at(2).value<QVector<int>>(),
             QVector<int>({MultitrackModel::StartRole}));
    QCOMPARE(watch.seeked.count(), 0);
    VERIFY_EDIT_CHECKS(watch, model, TimelineInvariant::BasicChecks);

    const std::unique_ptr<Mlt::Playlist> playlist = model.trackPlaylist(row);
    // The producer checks are for clips: a split blank has no media whose copies could be told
    // apart.
    if (!playlist->is_blank(clip)) {
        // The second part plays a producer of its own of the same media.
        QVERIFY(parentAt(model, row, clip) != parentAt(model, row, clip + 1));
        QScopedPointer<Mlt::Producer> first(playlist->get_clip(clip));
        QScopedPointer<Mlt::Producer> second(playlist->get_clip(clip + 1));
        QCOMPARE(QString(second->parent().get("mlt_service")),
                 QString(first->parent().get("mlt_service")));
        // get_length() is the length of the whole media, not of the part, so equal lengths leave
        // each part room to be trimmed out over the other's frames.
        QCOMPARE(second->parent().get_length(), first->parent().get_length());
    }
}

void TestTimelineBlanks::splitKeepsFiltersApart()
{
    MultitrackModel model;
    EditWatch watch(model);
    makeDefaultTimeline(model);
    QVERIFY(setEntries(model, kA1, QStringLiteral("A:0-99")));
    std::unique_ptr<Mlt::Playlist> playlist = model.trackPlaylist(kA1);
    QScopedPointer<Mlt::Producer> clip(playlist->get_clip(0));
    Mlt::Filter before(profile(), "brightness");
    before.set("level", 0.5);
    // The filter goes on the parent producer, not on the cut. A split that let both parts share
    // that producer would make every later filter show up on both.
    clip->parent().attach(before);
    watch.clear();

    model.splitClip(kA1, 0, 40);
    VERIFY_EDIT(watch, model);
    // The playlist wrapper from before the split still refers to the live track, so the entries
    // can be read through it. The clips are fetched anew because the split changed them.
    QScopedPointer<Mlt::Producer> first(playlist->get_clip(0));
    QScopedPointer<Mlt::Producer> second(playlist->get_clip(1));
    // A copy of the filter that was there.
    QCOMPARE(userFilterCount(second->parent()), 1);
    // The copied filter is looked up as the last one, behind any normalisers the loader put on the
    // new producer.
    QScopedPointer<Mlt::Filter> copied(
        second->parent().filter(second->parent().filter_count() - 1));
    // Comparing the underlying MLT filters, not the wrappers, shows a real copy. With a shared
    // filter, changing the level on one part would change the other too.
    QVERIFY(copied->get_filter() != before.get_filter());
    QCOMPARE(copied->get_double("level"), 0.5);

    // A filter added after the split must reach one part only: the first then has two, the second
    // still has one.
    Mlt::Filter after(profile(), "volume");
    first->parent().attach(after);
    QCOMPARE(userFilterCount(first->parent()), 2);
    QCOMPARE(userFilterCount(second->parent()), 1);
}

void TestTimelineBlanks::joinClips_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("clip");
    QTest::addColumn<QString>("after");

    // The two ranges follow on from each other, 49 and then 50, so the join simply takes the
    // second part's out point.
    QTest::newRow("split clip") << "A:20-49 A:50-119" << 0 << "A:20-119";
    QTest::newRow("split blank") << "A:0-9 _10 _30 B:0-9" << 1 << "A:0-9 _40 B:0-9";
    // Entry 1 is the last one and has nothing after it to join with, so the call must do nothing.
    QTest::newRow("last entry") << "A:0-9 B:0-9" << 1 << "A:0-9 B:0-9";
    // Not two parts of one split: refused.
    QTest::newRow("clip and blank") << "A:0-9 _10 B:0-9" << 0 << "A:0-9 _10 B:0-9";
    QTest::newRow("blank and clip") << "A:0-9 _10 B:0-9" << 1 << "A:0-9 _10 B:0-9";
    QTest::newRow("clip and transition") << "A:0-99 ~10 B:0-99" << 0 << "A:0-89 ~10 B:10-99";
}

void TestTimelineBlanks::joinClips()
{
    QFETCH(QString, before);
    QFETCH(int, clip);
    QFETCH(QString, after);

    MultitrackModel model;
    EditWatch watch(model);
    makeDefaultTimeline(model);
    QVERIFY(setEntries(model, kA1, before));
    // The entries can read differently from the table's text, as "~10" shortens its neighbours.
    // Refused joins are therefore recognised by comparing the result with the track as built, not
    // with the text.
    const QString built = entries(model, kA1);
    const mlt_producer first = parentAt(model, kA1, 0);
    watch.clear();

    model.joinClips(kA1, clip);
    QCOMPARE(entries(model, kA1), after);
    if (built == after) {
        VERIFY_NO_EDIT(watch, model);
        return;
    }
    QCOMPARE(watch.rowsRemoved.count(), 1);
    VERIFY_EDIT_CHECKS(watch, model, TimelineInvariant::BasicChecks);
    // The joined clip goes on using the first part's producer, so filters on it survive. In the
    // blank row, entry 0 is simply a neighbour that must stay untouched.
    QCOMPARE(parentAt(model, kA1, 0), first);
}

void TestTimelineBlanks::joinAfterSplitKeepsFadeOut()
{
    MultitrackModel model;
    EditWatch watch(model);
    makeDefaultTimeline(model);
    QVERIFY(setEntries(model, kA1, QStringLiteral("_10 A:20-119 B:0-9")));
    const mlt_producer original = parentAt(model, kA1, 1);
    // The clip starts at timeline frame 10, so 40 is 30 frames in and the media is cut at 20 + 30
    // = 50.
    model.splitClip(kA1, 1, 40);
    QCOMPARE(entries(model, kA1), QStringLiteral("_10 A:20-49 A:50-119 B:0-9"));

    // A fade-out the second part had at its end.
    std::unique_ptr<Mlt::Playlist> playlist = model.trackPlaylist(kA1);
    QScopedPointer<Mlt::Producer> second(playlist->get_clip(2));
    Mlt::Filter fadeOut(profile(), "volume");
    fadeOut.set("orvanta:filter", "fadeOutVolume");
    // Filter spans are in media frames. The clip ends at 119, so 100 to 119 covers its last 119 -
    // 100 + 1 = 20 frames, the length FadeOutRole has to report below.
    fadeOut.set_in_and_out(100, 119);
    second->parent().attach(fadeOut);
    watch.clear();

    // The first part's producer is the one kept, while the fade sits on the second part's. The
    // join has to carry the fade over, or it would be lost with that producer.
    model.joinClips(kA1, 1);
    QCOMPARE(entries(model, kA1), QStringLiteral("_10 A:20-119 B:0-9"));
    QCOMPARE(parentAt(model, kA1, 1), original);
    const QModelIndex joined = model.index(1, 0, model.index(kA1, 0));
    QCOMPARE(model.data(joined, MultitrackModel::FadeOutRole).toInt(), 20);
    VERIFY_EDIT(watch, model);
}

void TestTimelineBlanks::mixReferences()
{
    MultitrackModel model;
    EditWatch watch(model);
    makeDefaultTimeline(model);
    // The entries are A at 0, the transition at 1, B at 2 and C at 3. C touches no transition and
    // serves as the control further down.
    QVERIFY(setEntries(model, kA1, QStringLiteral("A:0-99 ~10 B:0-99 C:0-9")));
    watch.clear();
    // MLT's own mix links the entries.
    VERIFY_TIMELINE_CHECKS(model,
                           TimelineInvariant::DefaultChecks | TimelineInvariant::MixReferences);
    const std::unique_ptr<Mlt::Playlist> playlist = model.trackPlaylist(kA1);
    QVERIFY(model.isTransition(*playlist, 1));
    const QModelIndex transition = model.index(1, 0, model.index(kA1, 0));
    QVERIFY(model.data(transition, MultitrackModel::IsTransitionRole).toBool());

    // True while the invariant check finds no broken or missing link. The lambda reads the model
    // anew at each call.
    auto linked = [&]() {
        return TimelineInvariant::problems(model, TimelineInvariant::MixReferences).isEmpty();
    };
    model.clearMixReferences(kA1, 1);
    QVERIFY(!linked());
    // Clearing at the transition has to reach the entries on both sides as well. The links sit on
    // the cuts as "mix_in" and "mix_out", and the mix itself is on the transition's parent as
    // "mlt_mix".
    for (int i = 0; i < 3; ++i) {
        QScopedPointer<Mlt::Producer> clip(playlist->get_clip(i));
        QVERIFY(!clip->get_data("mix_in"));
        QVERIFY(!clip->get_data("mix_out"));
    }
    QScopedPointer<Mlt::Producer> entry(playlist->get_clip(1));
    QVERIFY(!entry->parent().get_data("mlt_mix"));

    // Clearing from a neighbour reaches the transition as well.
    model.addMixReferences(kA1, 1);
    QVERIFY(linked());
    model.clearMixReferences(kA1, 0);
    QVERIFY(!linked());
    // Unlike the calls above, this takes no row or entry: it finds the transitions by itself and
    // restores the links from the playlist alone.
    model.initMixReferences();
    QVERIFY(linked());
    // Only a transition entry gets references.
    model.addMixReferences(kA1, 3);
    QScopedPointer<Mlt::Producer> last(playlist->get_clip(3));
    QVERIFY(!last->get_data("mix_in"));
    QVERIFY(watch.isQuiet());

    // With the references MLT hands the frames back to the neighbours.
    model.clearMixReferences(kA1, 0);
    model.initMixReferences();
    playlist->remove(1);
    QCOMPARE(entries(*playlist), QStringLiteral("A:0-99 B:0-99 C:0-9"));
    // The entry was removed straight from the playlist, so the model has not been told. It has to
    // read the tracks again before it is used further.
    model.reload();
}

void TestTimelineBlanks::splitAndJoinNextToTransitions_data()
{
    QTest::addColumn<int>("clip");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("split");
    QTest::addColumn<int>("transition");
    QTest::addColumn<QString>("transitionRemoved");

    // "A:0-89 ~10 B:10-89 ~10 C:10-99": B spans frames 100 to 179.
    QTest::newRow("clip left of a transition")
        << 0 << 40 << "A:0-39 A:40-89 ~10 B:10-89 ~10 C:10-99" << 2
        << "A:0-39 A:40-99 B:0-89 ~10 C:10-99";
    // Timeline frame 140 is 40 frames into B, which plays from media frame 10, so the cut is at
    // 50. Here the first part of B borders the transition and has to get the frames back: 10-49
    // becomes 0-49.
    QTest::newRow("clip between transitions")
        << 2 << 140 << "A:0-89 ~10 B:10-49 B:50-89 ~10 C:10-99" << 1
        << "A:0-99 B:0-49 B:50-89 ~10 C:10-99";
}

void TestTimelineBlanks::splitAndJoinNextToTransitions()
{
    QFETCH(int, clip);
    QFETCH(int, position);
    QFETCH(QString, split);
    QFETCH(int, transition);
    QFETCH(QString, transitionRemoved);
    const TimelineInvariant::Checks checks =
        TimelineInvariant::DefaultChecks | TimelineInvariant::MixReferences;

    MultitrackModel model;
    EditWatch watch(model);
    makeDefaultTimeline(model);
    QVERIFY(setEntries(model, kA1, QStringLiteral("A:0-99 ~10 B:0-99 ~10 C:0-99")));
    const QString before = entries(model, kA1);
    watch.clear();

    // The transitions stay linked to the clips next to them.
    model.splitClip(kA1, clip, position);
    QCOMPARE(entries(model, kA1), split);
    VERIFY_EDIT_CHECKS(watch, model, checks);
    // The split left the first part at the same index, so joining there undoes it exactly, links
    // included.
    model.joinClips(kA1, clip);
    QCOMPARE(entries(model, kA1), before);
    VERIFY_EDIT_CHECKS(watch, model, checks);

    // So MLT gives a removed transition's frames to the right clips.
    model.splitClip(kA1, clip, position);
    const std::unique_ptr<Mlt::Playlist> playlist = model.trackPlaylist(kA1);
    playlist->remove(transition);
    QCOMPARE(entries(*playlist), transitionRemoved);
    model.reload();
}

ORVANTA_TEST_CORE_MAIN(TestTimelineBlanks)
#include "tst_timelineblanks.moc"
