/*
 * Checks how MultitrackModel appends, inserts, removes and lifts clips, attaches text templates
 * and takes over whole playlists, and that it refuses unusable clips, rows and indexes. Tracks are
 * written and read in a short notation in which "A:0-9 _5 B:0-9" is a clip, a 5-frame blank and a
 * clip, and indexes count blanks too. Tests build the tracks, clear the EditWatch, edit, then
 * compare entries, selection and seeks before a closing check on the watch. A second, scratch
 * model supplies source playlists, and a FakeTimelineHost records what the model asks of its host.
 * The ripple setting is shared by all tests, so it is reset around them.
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
#include <QRegularExpression>
#include <QScopedPointer>
#include <QtTest>

#include <clocale>
#include <memory>

using namespace TimelineFixture;

namespace {

// Rows of the default timeline.
const int kV2 = 0;
// The main video track: it keeps no gaps and an insert never splits its clips, which is why many
// tables below give it a row of its own.
const int kV1 = 1;
const int kA1 = 2;
const int kA2 = 3;

// Labels a failure inside a loop over rows, where Qt Test would otherwise report just the line and
// not the row.
QString trackRow(int row)
{
    return QStringLiteral("row %1").arg(row);
}

// Edits made by these tests leave a locked track alone even when rippling is on, so locking comes
// after the track has been filled.
void lockTrack(MultitrackModel& model, int row)
{
    model.setTrackLock(row, true);
}

// A text template as the text dock makes one: a transparent clip carrying
// a "dynamictext" filter.
Mlt::Producer* textTemplate(const QString& words)
{
    // The caller owns the returned producer. It has 100 frames unless the caller narrows it, as
    // textPastTheEnd does.
    Mlt::Producer* text = colourClip(QStringLiteral("T"), 100);
    text->set("orvanta:producer_type", "text-template");
    Mlt::Filter filter(profile(), "dynamictext");
    filter.set("argument", words.toUtf8().constData());
    // Attaching takes a reference to the filter, so the local wrapper may go out of scope while
    // the filter lives on with the producer.
    text->attach(filter);
    return text;
}

// Lists the texts in the order the filters were attached. Pass the parent of a playlist cut, since
// the tests expect the text on the clip itself and a cut has a filter list of its own.
QStringList dynamicTexts(Mlt::Producer& producer)
{
    QStringList texts;
    for (int i = 0; i < producer.filter_count(); ++i) {
        QScopedPointer<Mlt::Filter> filter(producer.filter(i));
        // Other filters may sit on the same producer, so the service name decides. filter(i)
        // returns a new wrapper, released at the end of each pass.
        if (QString(filter->get("mlt_service")) == QLatin1String("dynamictext"))
            texts << QString::fromUtf8(filter->get("argument"));
    }
    return texts;
}

} // namespace

// Tests with a "_data" partner run once per table row, and init and cleanup surround each of those
// runs, not just each function.
class TestTimelinePlacing : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void appendClip_data();
    void appendClip();
    void appendMakesTheTimeline();
    void insertClip_data();
    void insertClip();
    void rippleInsert_data();
    void rippleInsert();
    void removeClip_data();
    void removeClip();
    void rippleRemove();
    void liftClip_data();
    void liftClip();
    void textOntoClip();
    void textPastTheEnd();
    void appendFromPlaylist_data();
    void appendFromPlaylist();
    void overwriteFromPlaylist_data();
    void overwriteFromPlaylist();
    void clipThatCannotBePlaced_data();
    void clipThatCannotBePlaced();
    void badRowsAndIndexes();
};

void TestTimelinePlacing::initTestCase()
{
    prepareEngine();
    QVERIFY(Mlt::Controller::singleton());
}

void TestTimelinePlacing::init()
{
    // A test that needs rippling turns it on in its own body, which runs after this and so wins.
    TamselSettings::singleton().setTimelineRippleAllTracks(false);
}

void TestTimelinePlacing::cleanup()
{
    // Qt Test also calls this after a failed test, where an early return would have skipped a
    // reset written at the end of the test body.
    TamselSettings::singleton().setTimelineRippleAllTracks(false);
}

void TestTimelinePlacing::appendClip_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("clip");
    QTest::addColumn<QString>("after");
    // The frame the appended clip starts on, which is the length of the track before the edit:
    // "A:0-9 _5 B:0-9" gives 10 + 5 + 10 = 25.
    QTest::addColumn<int>("start");

    // The one-frame blank of an empty track must not be counted as content: X starts at 0, not 1.
    QTest::newRow("empty track: the placeholder goes")
        << kA1 << "_1" << "X:20-49" << "X:20-49" << 0;
    QTest::newRow("after the last clip") << kA1 << "A:0-9 _5 B:0-9" << "X:0-4"
                                         << "A:0-9 _5 B:0-9 X:0-4" << 25;
    QTest::newRow("main video track") << kV1 << "A:0-9" << "X:0-4" << "A:0-9 X:0-4" << 10;
    QTest::newRow("upper video track") << kV2 << "_30 A:0-9" << "X:0-4" << "_30 A:0-9 X:0-4"
                                       << 40;
}

void TestTimelinePlacing::appendClip()
{
    QFETCH(int, row);
    QFETCH(QString, before);
    QFETCH(QString, clip);
    QFETCH(QString, after);
    QFETCH(int, start);

    MultitrackModel model;
    EditWatch watch(model);
    makeDefaultTimeline(model);
    QVERIFY(setEntries(model, row, before));
    QVERIFY(setEntries(model, kA2, QStringLiteral("C:0-99")));
    watch.clear();
    QScopedPointer<Mlt::Producer> producer(clipOf(clip));

    const int index = model.appendClip(row, *producer);
    QCOMPARE(entries(model, row), after);
    // The returned index counts blanks as entries, so in "A:0-9 _5 B:0-9 X:0-4" the appended clip
    // is 3.
    QCOMPARE(index, model.trackPlaylist(row)->count() - 1);
    // No other track moves.
    QCOMPARE(entries(model, kA2), QStringLiteral("C:0-99"));
    QCOMPARE(model.selection().selectedTrack, row);
    QCOMPARE(model.selection().selectedClip, index);
    QCOMPARE(watch.seeked.count(), 1);
    QCOMPARE(watch.seeked.first().first().toInt(), start);
    // The producer handed in comes back spanning its media.
    QCOMPARE(producer->get_in(), 0);
    QCOMPARE(producer->get_out(), producer->get_length() - 1);
    VERIFY_EDIT(watch, model);
}

void TestTimelinePlacing::appendMakesTheTimeline()
{
    MultitrackModel model;
    EditWatch watch(model);
    QScopedPointer<Mlt::Producer> producer(clipOf(QStringLiteral("X:0-9")));

    // No default timeline is built here: the append itself has to create the tractor and one
    // track, which the created count and the row count confirm.
    QCOMPARE(model.appendClip(0, *producer), 0);
    QCOMPARE(watch.created.count(), 1);
    QCOMPARE(model.rowCount(), 1);
    QCOMPARE(entries(model, 0), QStringLiteral("X:0-9"));
    VERIFY_TIMELINE(model);

    // A row the new timeline would not have is refused before anything is
    // made.
    MultitrackModel empty;
    EditWatch emptyWatch(empty);
    QCOMPARE(empty.appendClip(3, *producer), -1);
    // Checking the tractor shows that the row was tested before creation; a later refusal would
    // leave an empty timeline behind.
    QVERIFY(!empty.tractor());
    VERIFY_NO_EDIT(emptyWatch, empty);
}

void TestTimelinePlacing::insertClip_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("clip");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("after");
    // "result" is the index returned and "selected" the clip selected afterwards. They are
    // separate columns because they can differ: "the last frame appends" returns 1 with clip 0
    // selected. A "selected" of -99 means the selection is not checked.
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("selected");

    // The track ends at 50, so inserting at 70 first needs a blank of 20, which becomes entry 1
    // and makes X entry 2.
    QTest::newRow("audio track, 20 past its end")
        << kA1 << "A:0-49" << "X:0-9" << 70 << "A:0-49 _20 X:0-9" << 2 << 2;
    QTest::newRow("main video track, past its end: no gap")
        << kV1 << "A:0-49" << "X:0-9" << 70 << "A:0-49 X:0-9" << 1 << 2;
    // The track has frames 0 to 49. Its last frame already counts as the end, so X goes behind A
    // and not in front of it as it would at 48.
    QTest::newRow("the last frame appends") << kA1 << "A:0-49" << "X:0-9" << 49
                                            << "A:0-49 X:0-9" << 1 << 0;
    QTest::newRow("a negative position appends")
        << kA1 << "A:0-49" << "X:0-9" << -5 << "A:0-49 X:0-9" << 1 << 0;
    QTest::newRow("empty track") << kA1 << "_1" << "X:0-9" << 0 << "X:0-9" << 0 << 0;
    // The placeholder is replaced by a gap of exactly 30 frames; keeping it would put X at 31.
    QTest::newRow("empty track, at 30") << kA1 << "_1" << "X:0-9" << 30 << "_30 X:0-9" << 1 << 1;
    // Frame 60 lies in B, which spans 50 to 99, so X lands at 50 and B moves to 60.
    QTest::newRow("inside a main video clip: in front of it, no split")
        << kV1 << "A:0-49 B:0-49" << "X:0-9" << 60 << "A:0-49 X:0-9 B:0-49" << 1 << 2;
    QTest::newRow("inside an audio clip: in front of it")
        << kA1 << "A:0-49 B:0-49" << "X:0-9" << 20 << "X:0-9 A:0-49 B:0-49" << 0 << 1;
    // The gap spans 10 to 29, and 15 divides it into 5 and 15. Its total stays 20, so B moves from
    // 30 to 35 by the length of X.
    QTest::newRow("inside a gap: the gap splits")
        << kA1 << "A:0-9 _20 B:0-9" << "X:0-4" << 15 << "A:0-9 _5 X:0-4 _15 B:0-9" << 2 << 2;
    QTest::newRow("at the start of a gap") << kA1 << "A:0-9 _20 B:0-9" << "X:0-4" << 10
                                           << "A:0-9 X:0-4 _20 B:0-9" << 1 << 1;
    // The gap spans 50 to 89 and X takes 60 to 79, leaving 10 blank frames on either side. B stays
    // at 90, unlike on the audio track above.
    QTest::newRow("upper video track: into the gap, nothing moves")
        << kV2 << "A:0-49 _40 B:0-49" << "X:0-19" << 60 << "A:0-49 _10 X:0-19 _10 B:0-49" << 2
        << -99;
    // On this track an insert replaces frames: A loses 20 to 29 and resumes at 30, and B keeps its
    // place.
    QTest::newRow("upper video track: over a clip, nothing moves")
        << kV2 << "A:0-49 B:0-49" << "X:0-9" << 20 << "A:0-19 X:0-9 A:30-49 B:0-49" << 1 << -99;
}

void TestTimelinePlacing::insertClip()
{
    QFETCH(int, row);
    QFETCH(QString, before);
    QFETCH(QString, clip);
    QFETCH(int, position);
    QFETCH(QString, after);
    QFETCH(int, result);
    QFETCH(int, selected);

    // The ripple setting moves no other track on an upper video track.
    TamselSettings::singleton().setTimelineRippleAllTracks(row == kV2);
    MultitrackModel model;
    EditWatch watch(model);
    makeDefaultTimeline(model);
    QVERIFY(setEntries(model, row, before));
    QVERIFY(setEntries(model, kA2, QStringLiteral("C:0-99")));
    watch.clear();
    QScopedPointer<Mlt::Producer> producer(clipOf(clip));

    QCOMPARE(model.insertClip(row, *producer, position), result);
    QCOMPARE(entries(model, row), after);
    QCOMPARE(entries(model, kA2), QStringLiteral("C:0-99"));
    // An insert on the upper video track is expected not to move the playhead; on the other rows
    // it seeks once.
    QCOMPARE(watch.seeked.count(), row == kV2 ? 0 : 1);
    if (selected != -99) {
        QCOMPARE(model.selection().selectedTrack, row);
        QCOMPARE(model.selection().selectedClip, selected);
    }
    VERIFY_EDIT(watch, model);
}

void TestTimelinePlacing::rippleInsert_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("main");
    QTest::addColumn<QString>("upper");
    QTest::addColumn<QString>("audio");

    // Main track "A:0-99 B:0-99"; V2 "C:0-149"; A1 "_120 D:0-49"; A2 locked.
    QTest::newRow("between two clips")
        << 100 << "A:0-99 X:0-49 B:0-99" << "C:0-99 _50 C:100-149" << "_170 D:0-49";
    // The clip goes in front of B, at 100; the other tracks open their gap
    // there too, so what played with B still does.
    QTest::newRow("inside a clip") << 130 << "A:0-99 X:0-49 B:0-99" << "C:0-99 _50 C:100-149"
                                   << "_170 D:0-49";
    // At frame 0 nothing has to be split: C gets a 50-frame gap in front of it.
    QTest::newRow("at the start") << 0 << "X:0-49 A:0-99 B:0-99" << "_50 C:0-149"
                                  << "_170 D:0-49";
}

void TestTimelinePlacing::rippleInsert()
{
    QFETCH(int, position);
    QFETCH(QString, main);
    QFETCH(QString, upper);
    QFETCH(QString, audio);

    TamselSettings::singleton().setTimelineRippleAllTracks(true);
    MultitrackModel model;
    EditWatch watch(model);
    makeDefaultTimeline(model);
    QVERIFY(setEntries(model, kV1, QStringLiteral("A:0-99 B:0-99")));
    QVERIFY(setEntries(model, kV2, QStringLiteral("C:0-149")));
    QVERIFY(setEntries(model, kA1, QStringLiteral("_120 D:0-49")));
    QVERIFY(setEntries(model, kA2, QStringLiteral("E:0-199")));
    // E covers frames 0 to 199, so all three insert positions fall on it and a ripple that ignored
    // the lock would split or push it.
    lockTrack(model, kA2);
    watch.clear();
    QScopedPointer<Mlt::Producer> producer(clipOf(QStringLiteral("X:0-49")));

    QVERIFY(model.insertClip(kV1, *producer, position) >= 0);
    QCOMPARE(entries(model, kV1), main);
    QCOMPARE(entries(model, kV2), upper);
    QCOMPARE(entries(model, kA1), audio);
    QCOMPARE(entries(model, kA2), QStringLiteral("E:0-199"));
    VERIFY_EDIT(watch, model);
}

void TestTimelinePlacing::removeClip_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("clip");
    QTest::addColumn<QString>("after");

    // Index 2 is B, since the blank is entry 1. C moves up from 25 to 15.
    QTest::newRow("audio track: what follows moves up")
        << kA1 << "A:0-9 _5 B:0-9 C:0-9" << 2 << "A:0-9 _5 C:0-9";
    // Two blanks of 5 become neighbours when B goes and must end as one entry of 10.
    QTest::newRow("the blanks around merge") << kA1 << "A:0-9 _5 B:0-9 _5 C:0-9" << 2
                                             << "A:0-9 _10 C:0-9";
    QTest::newRow("the last clip: no trailing blank") << kA1 << "A:0-9 _5 B:0-9" << 2 << "A:0-9";
    // A track is not left without entries: removing its last one brings back the one-frame
    // placeholder.
    QTest::newRow("the only clip: the placeholder") << kA1 << "A:0-9" << 0 << "_1";
    QTest::newRow("main video track") << kV1 << "A:0-9 B:0-9 C:0-9" << 1 << "A:0-9 C:0-9";
    // A blank can be removed by its index like a clip, which closes the gap and moves B from 15 to
    // 10.
    QTest::newRow("a blank") << kV2 << "A:0-9 _5 B:0-9" << 1 << "A:0-9 B:0-9";
}

void TestTimelinePlacing::removeClip()
{
    QFETCH(int, row);
    QFETCH(QString, before);
    QFETCH(int, clip);
    QFETCH(QString, after);

    MultitrackModel model;
    EditWatch watch(model);
    makeDefaultTimeline(model);
    QVERIFY(setEntries(model, row, before));
    QVERIFY(setEntries(model, kA2, QStringLiteral("C:0-99")));
    // Selecting the clip first makes the -1 expected below meaningful, and doing so before the
    // watch is cleared keeps this change of selection out of the counts.
    model.setSelection(row, clip);
    watch.clear();

    model.removeClip(row, clip);
    QCOMPARE(entries(model, row), after);
    QCOMPARE(entries(model, kA2), QStringLiteral("C:0-99"));
    QCOMPARE(model.selection().selectedTrack, row);
    QCOMPARE(model.selection().selectedClip, -1);
    QCOMPARE(watch.seeked.count(), 0);
    VERIFY_EDIT(watch, model);
}

void TestTimelinePlacing::rippleRemove()
{
    TamselSettings::singleton().setTimelineRippleAllTracks(true);
    MultitrackModel model;
    EditWatch watch(model);
    makeDefaultTimeline(model);
    QVERIFY(setEntries(model, kV1, QStringLiteral("A:0-29 B:0-29 C:0-29")));
    QVERIFY(setEntries(model, kV2, QStringLiteral("_40 E:0-99")));
    QVERIFY(setEntries(model, kA1, QStringLiteral("D:0-99")));
    QVERIFY(setEntries(model, kA2, QStringLiteral("F:0-99")));
    lockTrack(model, kA2);
    watch.clear();

    // B spans frames 30 to 59: they go from every unlocked track, clips
    // that straddle them split.
    model.removeClip(kV1, 1);
    QCOMPARE(entries(model, kV1), QStringLiteral("A:0-29 C:0-29"));
    // Of frames 30 to 59 on this track, 30 to 39 are gap and 40 to 59 are the first 20 frames of
    // E. The gap shrinks to 30 and E starts at its frame 20.
    QCOMPARE(entries(model, kV2), QStringLiteral("_30 E:20-99"));
    // D straddles the range on both sides, so it becomes two entries that meet at frame 30.
    QCOMPARE(entries(model, kA1), QStringLiteral("D:0-29 D:60-99"));
    QCOMPARE(entries(model, kA2), QStringLiteral("F:0-99"));
    VERIFY_EDIT(watch, model);
}

void TestTimelinePlacing::liftClip_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("clip");
    QTest::addColumn<QString>("after");

    QTest::newRow("the last clip: no trailing blank") << kA1 << "A:0-9 _5 B:0-9" << 2 << "A:0-9";
    // Lifting turns the 10 frames of B into a blank, which merges with its neighbours: 5 + 10 + 5
    // = 20. C stays at 30, where a removal would move it to 20.
    QTest::newRow("between two blanks: one blank")
        << kA1 << "A:0-9 _5 B:0-9 _5 C:0-9" << 2 << "A:0-9 _20 C:0-9";
    QTest::newRow("between clips") << kA1 << "A:0-9 B:0-9 C:0-9" << 1 << "A:0-9 _10 C:0-9";
    QTest::newRow("the only clip") << kA1 << "A:0-9" << 0 << "_1";
    // This track cannot hold the blank a lift leaves, so the result equals that of a removal.
    QTest::newRow("main video track closes the gap")
        << kV1 << "A:0-9 B:0-9 C:0-9" << 1 << "A:0-9 C:0-9";
}

void TestTimelinePlacing::liftClip()
{
    QFETCH(int, row);
    QFETCH(QString, before);
    QFETCH(int, clip);
    QFETCH(QString, after);

    // Rippling is on so that the comparison of the second track below proves a lift ignores it,
    // even on the main track where later clips do move.
    TamselSettings::singleton().setTimelineRippleAllTracks(true);
    MultitrackModel model;
    EditWatch watch(model);
    makeDefaultTimeline(model);
    QVERIFY(setEntries(model, row, before));
    QVERIFY(setEntries(model, kA2, QStringLiteral("C:0-99")));
    watch.clear();

    model.liftClip(row, clip);
    QCOMPARE(entries(model, row), after);
    // No other track moves, ripple or not.
    QCOMPARE(entries(model, kA2), QStringLiteral("C:0-99"));
    QCOMPARE(model.selection().selectedClip, -1);
    VERIFY_EDIT(watch, model);
}

void TestTimelinePlacing::textOntoClip()
{
    // Declared before the model so that it is destroyed after it; the model calls it through the
    // pointer it was given.
    FakeTimelineHost host;
    MultitrackModel model;
    model.setHost(&host);
    EditWatch watch(model);
    makeDefaultTimeline(model);
    QVERIFY(setEntries(model, kV1, QStringLiteral("A:0-49 B:0-49")));
    watch.clear();
    host.calls.clear();
    QScopedPointer<Mlt::Producer> text(textTemplate(QStringLiteral("Hello")));

    // Frame 60 is in B, entry 1, but the result is 0: when a template is attached to an existing
    // clip, the value reports success and is no index of a placed clip.
    QCOMPARE(model.insertClip(kV1, *text, 60), 0);
    QCOMPARE(entries(model, kV1), QStringLiteral("A:0-49 B:0-49"));
    QCOMPARE(model.selection().selectedTrack, kV1);
    QCOMPARE(model.selection().selectedClip, 1);
    // The order matters to this comparison: the selection is announced first, and then the
    // attached filters are reset for the producer.
    QCOMPARE(host.calls, QStringList({QStringLiteral("emitSelectedFromSelection"),
                                      QStringLiteral("resetAttachedFilters producer")}));
    const std::unique_ptr<Mlt::Playlist> playlist = model.trackPlaylist(kV1);
    QScopedPointer<Mlt::Producer> b(playlist->get_clip(1));
    QCOMPARE(dynamicTexts(b->parent()), QStringList({QStringLiteral("Hello")}));
    const QModelIndex bIndex = model.index(1, 0, model.index(kV1, 0));
    // The model's own view of the clip must show the filter too, not just the producer behind it.
    QVERIFY(model.data(bIndex, MultitrackModel::HasFilterRole).toBool());
    QCOMPARE(watch.seeked.count(), 0);
    VERIFY_EDIT(watch, model);

    // The same template onto another clip: each clip's text is its own.
    QCOMPARE(model.insertClip(kV1, *text, 10), 0);
    QScopedPointer<Mlt::Producer> a(playlist->get_clip(0));
    // The text just attached is the last filter on the clip, whatever was on it before.
    QScopedPointer<Mlt::Filter> aText(a->parent().filter(a->parent().filter_count() - 1));
    aText->set("argument", "Changed");
    QCOMPARE(dynamicTexts(a->parent()), QStringList({QStringLiteral("Changed")}));
    // Had the filter been attached by reference, changing it on A would change B and the template
    // with it. The three comparisons hold only if each clip received a copy.
    QCOMPARE(dynamicTexts(b->parent()), QStringList({QStringLiteral("Hello")}));
    QCOMPARE(dynamicTexts(*text), QStringList({QStringLiteral("Hello")}));
    VERIFY_EDIT(watch, model);
}

void TestTimelinePlacing::textPastTheEnd()
{
    MultitrackModel model;
    EditWatch watch(model);
    makeDefaultTimeline(model);
    QVERIFY(setEntries(model, kV1, QStringLiteral("A:0-49")));
    watch.clear();
    QScopedPointer<Mlt::Producer> text(textTemplate(QStringLiteral("Hello")));
    // Narrowing the template to 30 frames gives the placed clip a length that cannot be confused
    // with the full 100.
    text->set_in_and_out(0, 29);

    // Past the end of the main video track the template is a clip.
    QCOMPARE(model.insertClip(kV1, *text, 80), 1);
    QCOMPARE(entries(model, kV1), QStringLiteral("A:0-49 T:0-29"));
    VERIFY_EDIT(watch, model);
}

void TestTimelinePlacing::appendFromPlaylist_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("after");
    // The first frame of the added material: 10 after "A:0-9", and 0 on an empty track, whose
    // placeholder goes.
    QTest::addColumn<int>("seeked");

    QTest::newRow("audio track") << kA1 << "A:0-9" << "S:10-19 _5 S:30-39"
                                 << "A:0-9 S:10-19 _5 S:30-39" << 10;
    QTest::newRow("empty track") << kA1 << "_1" << "S:10-19 S:30-39" << "S:10-19 S:30-39" << 0;
    QTest::newRow("main video track keeps no gaps")
        << kV1 << "A:0-9" << "S:10-19 _5 S:30-39" << "A:0-9 S:10-19 S:30-39" << 10;
    // A blank at the end of the source would leave the track ending in a gap, so it is dropped,
    // while a blank between clips is kept on an audio track.
    QTest::newRow("a trailing gap goes") << kA1 << "A:0-9" << "S:0-9 _5" << "A:0-9 S:0-9" << 10;
}

void TestTimelinePlacing::appendFromPlaylist()
{
    QFETCH(int, row);
    QFETCH(QString, before);
    QFETCH(QString, source);
    QFETCH(QString, after);
    QFETCH(int, seeked);

    MultitrackModel model;
    EditWatch watch(model);
    makeDefaultTimeline(model);
    QVERIFY(setEntries(model, row, before));
    // The user's playlist, on a track of a scratch model.
    MultitrackModel scratch;
    makeDefaultTimeline(scratch);
    QVERIFY(setEntries(scratch, kA1, source));
    const std::unique_ptr<Mlt::Playlist> list = scratch.trackPlaylist(kA1);
    // Taken after the tracks are set up and compared after the append, because this call must
    // leave the selection alone, unlike appendClip.
    const TIMELINE_SELECTION selection = model.selection();
    watch.clear();

    model.appendFromPlaylist(list.get(), row);
    QCOMPARE(entries(model, row), after);
    QCOMPARE(watch.seeked.count(), 1);
    QCOMPARE(watch.seeked.first().first().toInt(), seeked);
    QVERIFY(model.selection() == selection);
    VERIFY_EDIT(watch, model);

    // The user's playlist plays what it played: its cuts are untouched.
    QCOMPARE(entries(*list), source);
    QScopedPointer<Mlt::Producer> first(list->get_clip(0));
    // Compares two records of the same range: the in and out points of the cut itself and those
    // the playlist entry holds. They would disagree if the append had changed a cut it shares with
    // the source.
    QScopedPointer<Mlt::ClipInfo> info(list->clip_info(0));
    QCOMPARE(first->get_in(), info->frame_in);
    QCOMPARE(first->get_out(), info->frame_out);

    // An empty playlist adds nothing.
    Mlt::Playlist empty(profile());
    // An empty list and a null pointer are both accepted and must cause no notification at all.
    model.appendFromPlaylist(&empty, row);
    model.appendFromPlaylist(nullptr, row);
    VERIFY_NO_EDIT(watch, model);
}

void TestTimelinePlacing::overwriteFromPlaylist_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("after");

    // The source "S:0-9 _5 S:20-29" covers 25 frames.
    QTest::newRow("inside a clip: only the frames covered go")
        << kA1 << "A:0-99" << 10 << "A:0-9 S:0-9 _5 S:20-29 A:35-99";
    // B spans 20 to 39 and loses its first 15 frames, which leaves B:15-19 at 35. C stays at 40.
    QTest::newRow("over several entries") << kA1 << "A:0-19 B:0-19 C:0-19" << 10
                                          << "A:0-9 S:0-9 _5 S:20-29 B:15-19 C:0-19";
    QTest::newRow("past the end") << kA1 << "A:0-9" << 20 << "A:0-9 _10 S:0-9 _5 S:20-29";
    // The inner blank is dropped after the frames are chosen: A still resumes at 35, so the track
    // ends up 5 frames shorter, 95 instead of 100.
    QTest::newRow("main video track") << kV1 << "A:0-99" << 10 << "A:0-9 S:0-9 S:20-29 A:35-99";
}

void TestTimelinePlacing::overwriteFromPlaylist()
{
    QFETCH(int, row);
    QFETCH(QString, before);
    QFETCH(int, position);
    QFETCH(QString, after);

    MultitrackModel model;
    EditWatch watch(model);
    makeDefaultTimeline(model);
    QVERIFY(setEntries(model, row, before));
    MultitrackModel scratch;
    makeDefaultTimeline(scratch);
    QVERIFY(setEntries(scratch, kA1, QStringLiteral("S:0-9 _5 S:20-29")));
    const std::unique_ptr<Mlt::Playlist> list = scratch.trackPlaylist(kA1);
    watch.clear();

    model.overwriteFromPlaylist(*list, row, position);
    QCOMPARE(entries(model, row), after);
    QCOMPARE(watch.seeked.count(), 1);
    QCOMPARE(watch.seeked.first().first().toInt(), position);
    VERIFY_EDIT(watch, model);
}

void TestTimelinePlacing::clipThatCannotBePlaced_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<bool>("invalid");
    // Pairs each operation with both kinds of unusable clip. newRow copies the name, so the
    // temporary string behind qPrintable may go away afterwards.
    for (const char* operation :
         {"appendClip", "insertClip", "overwriteInsertClip", "overwriteClip", "overwrite"}) {
        QTest::newRow(qPrintable(QStringLiteral("%1, no length").arg(operation)))
            << operation << false;
        QTest::newRow(qPrintable(QStringLiteral("%1, invalid").arg(operation)))
            << operation << true;
    }
}

void TestTimelinePlacing::clipThatCannotBePlaced()
{
    QFETCH(QString, operation);
    QFETCH(bool, invalid);

    FakeTimelineHost host;
    MultitrackModel model;
    model.setHost(&host);
    EditWatch watch(model);
    makeDefaultTimeline(model);
    QVERIFY(setEntries(model, kA1, QStringLiteral("A:0-49 _20 B:0-9")));
    QVERIFY(setEntries(model, kV2, QStringLiteral("A:0-49 _20 B:0-9")));
    const QString before = entries(model, kA1);
    watch.clear();
    host.calls.clear();

    // A default-constructed producer wraps nothing, while the other kind is a working clip whose
    // length is then set to 0. Both must be caught before any track is touched.
    QScopedPointer<Mlt::Producer> clip(invalid ? new Mlt::Producer() : clipOf("X:0-9"));
    if (!invalid)
        clip->set("length", 0);
    // Starts at 0 so that -1 can come only from the call. Position 55 lies in the gap at 50 to 69,
    // where a usable 10-frame clip would fit, so the refusal is due to the clip.
    int result = 0;
    if (operation == QLatin1String("appendClip"))
        result = model.appendClip(kA1, *clip);
    else if (operation == QLatin1String("insertClip"))
        result = model.insertClip(kA1, *clip, 55);
    else if (operation == QLatin1String("overwriteInsertClip"))
        result = model.overwriteInsertClip(kV2, *clip, 55, true);
    else if (operation == QLatin1String("overwriteClip"))
        result = model.overwriteClip(kV2, *clip, 55);
    else
        result = model.overwrite(kA1, *clip, 55).isEmpty() ? -1 : 0;

    QCOMPARE(result, -1);
    // The host tells the user; the model shows nothing itself and changes
    // nothing.
    QCOMPARE(host.calls, QStringList({QStringLiteral("warnClipNotPlaceable")}));
    QCOMPARE(entries(model, kA1), before);
    // One text serves for both tracks because they were filled alike.
    QCOMPARE(entries(model, kV2), before);
    VERIFY_NO_EDIT(watch, model);

    // Without a host the edit is refused all the same.
    model.setHost(nullptr);
    QCOMPARE(model.appendClip(kA1, *clip), -1);
    VERIFY_NO_EDIT(watch, model);

    QVERIFY(!TimelineHost::clipNotPlaceableMessage().isEmpty());
    // Given a link, the message must carry it as the target of an anchor, quotes included.
    QVERIFY(TimelineHost::clipNotPlaceableMessage(QStringLiteral("https://example.org/c"))
                .contains(QStringLiteral("href=\"https://example.org/c\"")));
}

void TestTimelinePlacing::badRowsAndIndexes()
{
    FakeTimelineHost host;
    MultitrackModel model;
    model.setHost(&host);
    EditWatch watch(model);
    makeDefaultTimeline(model);
    QVERIFY(setEntries(model, kA1, QStringLiteral("A:0-49 _20 B:0-9")));
    QVERIFY(setEntries(model, kV1, QStringLiteral("A:0-49 B:0-9")));
    watch.clear();
    host.calls.clear();
    // A usable clip, so that the refusals below can be due to the row alone.
    QScopedPointer<Mlt::Producer> clip(clipOf(QStringLiteral("X:0-9")));
    MultitrackModel scratch;
    makeDefaultTimeline(scratch);
    QVERIFY(setEntries(scratch, kA1, QStringLiteral("S:0-9")));
    const std::unique_ptr<Mlt::Playlist> list = scratch.trackPlaylist(kA1);

    // The default timeline has rows 0 to 3: the values are one below, one above and far beyond.
    for (int row : {-1, 4, 1000}) {
        QCOMPARE(model.appendClip(row, *clip), -1);
        QCOMPARE(model.insertClip(row, *clip, 10), -1);
        QCOMPARE(model.overwriteInsertClip(row, *clip, 10, true), -1);
        QCOMPARE(model.overwriteClip(row, *clip, 10), -1);
        // For a bad row overwrite still returns playlist XML, whereas a clip it cannot place gives
        // an empty string. A caller cannot take a non-empty result as proof of an edit.
        QVERIFY(model.overwrite(row, *clip, 10).contains(QStringLiteral("<playlist")));
        model.removeClip(row, 0);
        model.liftClip(row, 0);
        model.appendFromPlaylist(list.get(), row);
        model.overwriteFromPlaylist(*list, row, 0);
        model.AttachedfilterChanged(row, 0);
        model.fadeIn(row, 0, 10);
        model.fadeOut(row, 0, 10);
        model.setClipSpeed(row, 0, 2.0);
        VERIFY_NO_EDIT(watch, model);
        // A bad row is passed over silently, in contrast to an unusable clip, about which the host
        // is told.
        QVERIFY2(host.calls.isEmpty(), qPrintable(trackRow(row)));
    }
    // The track has three entries, so 3 is the first index past the end.
    for (int index : {-1, 3, 1000}) {
        model.removeClip(kA1, index);
        model.liftClip(kA1, index);
        model.AttachedfilterChanged(kA1, index);
        model.fadeIn(kA1, index, 10);
        model.fadeOut(kA1, index, 10);
        model.setClipSpeed(kA1, index, 2.0);
        VERIFY_NO_EDIT(watch, model);
    }
    // A blank neither fades nor changes speed.
    model.fadeIn(kA1, 1, 10);
    model.fadeOut(kA1, 1, 10);
    model.setClipSpeed(kA1, 1, 2.0);
    VERIFY_NO_EDIT(watch, model);
    QVERIFY(host.calls.isEmpty());
    QCOMPARE(entries(model, kA1), QStringLiteral("A:0-49 _20 B:0-9"));
}

// The included moc output defines the meta-object of the class above, through which Qt Test finds
// the slots, so it has to follow the declaration.
ORVANTA_TEST_CORE_MAIN(TestTimelinePlacing)
#include "tst_timelineplacing.moc"
