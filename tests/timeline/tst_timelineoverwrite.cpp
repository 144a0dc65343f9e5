/*
 * Checks how MultitrackModel overwrites track content, with one removal beside a transition at the
 * end. A case builds a default timeline, fills tracks from short texts such as "A:0-49 _40 B:0-49"
 * (frames 0 to 49 of A, a 40-frame blank, then B), clears the EditWatch, makes the edit and reads
 * the track back in the same notation. overwriteInsertClip and overwriteClip return an index or a
 * refusal, while overwrite returns XML of the entries it touched. The watch must be cleared
 * between building and editing, since the checks count the notifications of the edit alone.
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
#include <QRegularExpression>
#include <QScopedPointer>
#include <QtTest>

#include <clocale>
#include <memory>

using namespace TimelineFixture;

namespace {

// Rows of the default timeline.
const int kV2 = 0;
// The main video track comes second, after the upper video track. It keeps no gaps, so a clip
// placed past its end lands elsewhere than it would on the other rows.
const int kV1 = 1;
const int kA1 = 2;
const int kA2 = 3;

// Stands for the result of a refused edit. It has to be negative because 0 is a real result: a
// clip put on an empty track gets index 0.
const int kRefused = -1;

// The entries of the playlist an overwrite reports, read back from its XML.
QString touchedEntries(const QString& xml)
{
    // The temporary UTF-8 buffer lives until the end of this statement, which is long enough for
    // the producer to be built from it.
    Mlt::Producer producer(profile(), "xml-string", xml.toUtf8().constData());
    if (!producer.is_valid())
        return QStringLiteral("<invalid>");
    // A failure below comes back as a bracketed word instead of stopping the test, so the
    // comparison in the caller shows what was wrong with the XML.
    Mlt::Playlist playlist(producer);
    if (!playlist.is_valid()) {
        // MLT wraps a document's playlist in a tractor of one track.
        Mlt::Tractor tractor(producer);
        // track() hands back a new wrapper that the caller owns, hence the scoped pointer. The
        // validity test comes first so that an XML holding neither a playlist nor a tractor ends
        // as "<no playlist>".
        QScopedPointer<Mlt::Producer> track(tractor.is_valid() ? tractor.track(0) : nullptr);
        if (!track)
            return QStringLiteral("<no playlist>");
        Mlt::Playlist inner(*track);
        return entries(inner);
    }
    return entries(playlist);
}

} // namespace

// Qt Test runs initTestCase first and then the other slots, calling a test once for each row that
// the slot with the same name plus "_data" adds. A new test has to be a private slot to be found.
class TestTimelineOverwrite : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void overwriteInsert_data();
    void overwriteInsert();
    void gapKeepsTheClipsFrames();
    void overwrite_data();
    void overwrite();
    void mainVideoTrackStaysGapless();
    void transitionForgetsARemovedNeighbour();
};

void TestTimelineOverwrite::initTestCase()
{
    prepareEngine();
    // With rippling on, an edit that shifted later clips could shift other tracks as well. The
    // comparisons of the untouched track "C:0-99" are therefore made under the setting most likely
    // to upset it.
    TamselSettings::singleton().setTimelineRippleAllTracks(true);
    QVERIFY(Mlt::Controller::singleton());
}

// overwriteInsertClip and overwriteClip side by side: they differ only for a
// clip that reaches over several entries.
void TestTimelineOverwrite::overwriteInsert_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("clip");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("afterInsert");
    QTest::addColumn<int>("resultInsert");
    QTest::addColumn<QString>("afterClip");
    QTest::addColumn<int>("resultClip");

    const QString refused;
    // The gap spans frames 50 to 89, so 40 of the 100 frames fit and X is cut at its end: 20 + 40
    // - 1 gives 20-59. overwriteClip does not trim and refuses.
    QTest::newRow("a 100-frame clip into a 40-frame gap")
        << "A:0-49 _40 B:0-49" << "X:20-119" << 50 << "A:0-49 X:20-59 B:0-49" << 1 << refused
        << kRefused;
    // The gap spans 50 to 69. From 60 there are 10 frames left before B, so X shrinks to 0-9 and
    // the first 10 gap frames stay blank.
    QTest::newRow("from inside a gap into the next clip")
        << "A:0-49 _20 B:0-49" << "X:0-29" << 60 << "A:0-49 _10 X:0-9 B:0-49" << 2 << refused
        << kRefused;
    // B starts at 500, so position 550 is its frame 50. X covers 30 frames and B resumes at its
    // frame 80, which leaves the end of the track where it was.
    QTest::newRow("a 30-frame clip inside a 200-frame clip")
        << "_500 B:0-199" << "X:0-29" << 550 << "_500 B:0-49 X:0-29 B:80-199" << 2
        << "_500 B:0-49 X:0-29 B:80-199" << 2;
    // X would cover 30 to 59 and cross the cut at 50. There is no gap to trim it to, so both calls
    // refuse.
    QTest::newRow("from a clip into the next entry")
        << "A:0-49 B:0-49" << "X:0-29" << 30 << refused << kRefused << refused << kRefused;
    QTest::newRow("at the start of a gap, shorter than it")
        << "A:0-49 _40 B:0-49" << "X:0-9" << 50 << "A:0-49 X:0-9 _30 B:0-49" << 1
        << "A:0-49 X:0-9 _30 B:0-49" << 1;
    QTest::newRow("exactly a gap") << "A:0-49 _40 B:0-49" << "X:0-39" << 50
                                   << "A:0-49 X:0-39 B:0-49" << 1 << "A:0-49 X:0-39 B:0-49" << 1;
    // The last clip is no barrier: A keeps 0-39, all 30 frames of X are placed, and the track
    // grows from 50 to 70 frames.
    QTest::newRow("inside the last clip, past the end")
        << "A:0-49" << "X:0-29" << 40 << "A:0-39 X:0-29" << 1 << "A:0-39 X:0-29" << 1;
    // Running past the end over a gap and a clip: what follows the gap
    // stays where it is.
    QTest::newRow("from a gap past the end") << "A:0-49 _20 B:0-29" << "X:0-59" << 60
                                             << "A:0-49 _10 X:0-9 B:0-29" << 2 << refused
                                             << kRefused;
    QTest::newRow("past the end of the track: a gap first")
        << "A:0-49" << "X:0-9" << 65 << "A:0-49 _15 X:0-9" << 2 << "A:0-49 _15 X:0-9" << 2;
    // "_1" is how an empty track reads: a one-frame blank as placeholder, which has to disappear
    // once a clip is placed.
    QTest::newRow("empty track") << "_1" << "X:0-9" << 0 << "X:0-9" << 0 << "X:0-9" << 0;
    // Five frames of X lie before the start, so 5-19 remain. They cover frames 0 to 14, and A
    // resumes at 15.
    QTest::newRow("a negative position drops the clip's first frames")
        << "A:0-49" << "X:0-19" << -5 << "X:5-19 A:15-49" << 0 << "X:5-19 A:15-49" << 0;
    // X would cover -10 to -1, so dropping the frames before 0 leaves nothing to place.
    QTest::newRow("a clip that ends before the start")
        << "A:0-49" << "X:0-9" << -10 << refused << kRefused << refused << kRefused;
    // "A:0-99 ~10 B:0-99" builds the transition on frames 90 to 99.
    QTest::newRow("into a transition") << "A:0-99 ~10 B:0-99" << "X:0-2" << 95 << refused
                                       << kRefused << refused << kRefused;
    // The clips beside a transition play its frames: their edges next to it
    // stay, their other frames are overwritten as any clip's.
    QTest::newRow("right after a transition") << "A:0-99 ~10 B:0-99" << "X:0-9" << 100 << refused
                                              << kRefused << refused << kRefused;
    // X would cover 80 to 89, and 89 is the last frame of A before the transition. Compare the
    // next row, where A keeps frames 40-89 and the edit is accepted.
    QTest::newRow("up to a transition") << "A:0-99 ~10 B:0-99" << "X:0-9" << 80 << refused
                                        << kRefused << refused << kRefused;
    QTest::newRow("inside a clip beside a transition")
        << "A:0-99 ~10 B:0-99" << "X:0-9" << 30 << "A:0-29 X:0-9 A:40-89 ~10 B:10-99" << 1
        << "A:0-29 X:0-9 A:40-89 ~10 B:10-99" << 1;
}

void TestTimelineOverwrite::overwriteInsert()
{
    QFETCH(QString, before);
    QFETCH(QString, clip);
    QFETCH(int, position);

    // Both calls get a model of their own, built from the same texts, so the result of the first
    // cannot influence the second.
    for (const bool intoGap : {true, false}) {
        MultitrackModel model;
        EditWatch watch(model);
        makeDefaultTimeline(model);
        QVERIFY(setEntries(model, kV2, before));
        QVERIFY(setEntries(model, kA1, QStringLiteral("C:0-99")));
        // Read back instead of reusing "before", because a transition changes the text: "A:0-99
        // ~10 B:0-99" reads as "A:0-89 ~10 B:10-99" once built.
        const QString built = entries(model, kV2);
        watch.clear();
        QScopedPointer<Mlt::Producer> producer(clipOf(clip));

        const int result = intoGap ? model.overwriteInsertClip(kV2, *producer, position, true)
                                   : model.overwriteClip(kV2, *producer, position);
        QString expected;
        int expectedResult = 0;
        if (intoGap) {
            QFETCH(QString, afterInsert);
            QFETCH(int, resultInsert);
            expected = afterInsert;
            expectedResult = resultInsert;
        } else {
            QFETCH(QString, afterClip);
            QFETCH(int, resultClip);
            expected = afterClip;
            expectedResult = resultClip;
        }
        QCOMPARE(result, expectedResult);
        // No other track moves.
        QCOMPARE(entries(model, kA1), QStringLiteral("C:0-99"));
        // A refusal must leave the track as built and notify nobody. The checks after this block
        // use the result as a clip index, so they must not run with -1.
        if (expectedResult == kRefused) {
            QCOMPARE(entries(model, kV2), built);
            VERIFY_NO_EDIT(watch, model);
            continue;
        }
        QCOMPARE(entries(model, kV2), expected);
        QCOMPARE(watch.seeked.count(), 1);
        // The seek goes to where the clip really starts, which is not always the position asked
        // for: at -5 the clip starts at 0.
        QCOMPARE(watch.seeked.first().first().toInt(),
                 model.getStartPositionOfClip(kV2, result));
        VERIFY_EDIT_CHECKS(watch, model, TimelineInvariant::BasicChecks);
    }
}

void TestTimelineOverwrite::gapKeepsTheClipsFrames()
{
    MultitrackModel model;
    EditWatch watch(model);
    makeDefaultTimeline(model);
    QVERIFY(setEntries(model, kV2, QStringLiteral("A:0-49 _40 B:0-49")));
    watch.clear();
    QScopedPointer<Mlt::Producer> producer(clipOf(QStringLiteral("X:20-119")));

    // Cut down to the gap, the clip still shows its own first frames, and
    // the filter panels are told that range.
    QCOMPARE(model.overwriteInsertClip(kV2, *producer, 50, false), 1);
    QCOMPARE(entries(model, kV2), QStringLiteral("A:0-49 X:20-59 B:0-49"));
    const std::unique_ptr<Mlt::Playlist> playlist = model.trackPlaylist(kV2);
    QScopedPointer<Mlt::Producer> placed(playlist->get_clip(1));
    // The range is stored on the parent producer, not on the cut that the playlist returns. It
    // must follow the trim: in 20, out 20 + 40 - 1 = 59, not the 119 the clip came with.
    QCOMPARE(placed->parent().get_int("_orvanta:filter_in"), 20);
    QCOMPARE(placed->parent().get_int("_orvanta:filter_out"), 59);
    QCOMPARE(watch.seeked.count(), 0);
    VERIFY_EDIT_CHECKS(watch, model, TimelineInvariant::BasicChecks);
}

void TestTimelineOverwrite::overwrite_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("clip");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("after");
    // "touched" lists the entries as they were before the edit. The word "<refused>" in it is a
    // marker that sends the test down its refusal branch and is not compared with any entries.
    QTest::addColumn<QString>("touched");
    QTest::addColumn<int>("selected");

    // Frame 50 belongs to B, yet A is reported too although it keeps all its frames.
    QTest::newRow("at the exact start of an entry: the one before is reported")
        << kA1 << "A:0-49 B:0-49" << "X:0-9" << 50 << "A:0-49 X:0-9 B:10-49" << "A:0-49 B:0-49"
        << 1;
    // X covers 20 to 49: the last 10 frames of A, the gap at 30 to 39 and the first 10 of B, which
    // therefore resumes at its frame 10.
    QTest::newRow("over a clip, a gap and into the next clip")
        << kA1 << "A:0-29 _10 B:0-29" << "X:0-29" << 20 << "A:0-19 X:0-29 B:10-29"
        << "A:0-29 _10 B:0-29" << 1;
    QTest::newRow("inside a clip") << kA1 << "A:0-99" << "X:0-9" << 30 << "A:0-29 X:0-9 A:40-99"
                                   << "A:0-99" << 1;
    QTest::newRow("15 past the end of an audio track")
        << kA1 << "A:0-49" << "X:0-9" << 65 << "A:0-49 _15 X:0-9" << "" << 2;
    QTest::newRow("past the end of the track from inside its last clip")
        << kA1 << "A:0-49" << "X:0-29" << 40 << "A:0-39 X:0-29" << "A:0-49" << 1;
    QTest::newRow("a negative position drops the clip's first frames")
        << kA1 << "A:0-49" << "X:0-19" << -5 << "X:5-19 A:15-49" << "A:0-49" << 0;
    // Only the frames the clip covers go: the first entry keeps the rest.
    QTest::newRow("a negative position, a short clip")
        << kA1 << "A:0-49" << "X:0-9" << -5 << "X:5-9 A:5-49" << "A:0-49" << 0;
    // overwriteClip refuses a clip that crosses from one entry into another; overwrite accepts it
    // and trims both neighbours.
    QTest::newRow("on a video track, over two clips")
        << kV2 << "A:0-49 B:0-49" << "X:0-29" << 30 << "A:0-29 X:0-29 B:10-49" << "A:0-49 B:0-49"
        << 1;
    QTest::newRow("empty track") << kA1 << "_1" << "X:0-9" << 0 << "X:0-9" << "" << 0;
    QTest::newRow("into a transition") << kA1 << "A:0-99 ~10 B:0-99" << "X:0-9" << 95
                                       << "A:0-89 ~10 B:10-99" << "<refused>" << -1;
    QTest::newRow("right after a transition") << kA1 << "A:0-99 ~10 B:0-99" << "X:0-9" << 100
                                              << "A:0-89 ~10 B:10-99" << "<refused>" << -1;
    QTest::newRow("up to a transition") << kA1 << "A:0-99 ~10 B:0-99" << "X:0-9" << 80
                                        << "A:0-89 ~10 B:10-99" << "<refused>" << -1;
    // X covers 80 to 109, so the transition at 90 to 99 goes whole and the edit is allowed. B
    // entered at its frame 10 on 100 and loses 10 more, hence B:20-99.
    QTest::newRow("over a transition and the clip edges beside it")
        << kA1 << "A:0-99 ~10 B:0-99" << "X:0-29" << 80 << "A:0-79 X:0-29 B:20-99"
        << "A:0-89 ~10 B:10-99" << 1;
}

void TestTimelineOverwrite::overwrite()
{
    QFETCH(int, row);
    QFETCH(QString, before);
    QFETCH(QString, clip);
    QFETCH(int, position);
    QFETCH(QString, after);
    QFETCH(QString, touched);
    QFETCH(int, selected);

    MultitrackModel model;
    EditWatch watch(model);
    makeDefaultTimeline(model);
    QVERIFY(setEntries(model, row, before));
    QVERIFY(setEntries(model, kA2, QStringLiteral("C:0-99")));
    watch.clear();
    QScopedPointer<Mlt::Producer> producer(clipOf(clip));

    const QString xml = model.overwrite(row, *producer, position);
    QCOMPARE(entries(model, row), after);
    QCOMPARE(entries(model, kA2), QStringLiteral("C:0-99"));
    if (touched == QLatin1String("<refused>")) {
        QVERIFY(xml.isEmpty());
        VERIFY_NO_EDIT(watch, model);
        return;
    }
    QCOMPARE(touchedEntries(xml), touched);
    QCOMPARE(model.selection().selectedTrack, row);
    QCOMPARE(model.selection().selectedClip, selected);
    QCOMPARE(watch.seeked.count(), 1);
    // Unlike the two calls above, which seek to the start of the placed clip, this one is held to
    // the position asked for, raised to 0 when negative.
    QCOMPARE(watch.seeked.first().first().toInt(), qMax(0, position));
    VERIFY_EDIT_CHECKS(watch, model, TimelineInvariant::BasicChecks);

    // Without seeking.
    QScopedPointer<Mlt::Producer> again(clipOf(clip));
    // Nothing clears the watch here, so the 0 expected below depends on the preceding
    // VERIFY_EDIT_CHECKS having used up the earlier seek.
    model.overwrite(row, *again, qMax(0, position), false);
    QCOMPARE(watch.seeked.count(), 0);
    VERIFY_EDIT_CHECKS(watch, model, TimelineInvariant::BasicChecks);
}

void TestTimelineOverwrite::mainVideoTrackStaysGapless()
{
    MultitrackModel model;
    EditWatch watch(model);
    makeDefaultTimeline(model);
    QVERIFY(setEntries(model, kV1, QStringLiteral("A:0-49")));
    watch.clear();

    // Past its end the clip follows the last clip: no gap, whichever
    // overwrite puts it there.
    QScopedPointer<Mlt::Producer> first(clipOf(QStringLiteral("X:0-9")));
    model.overwrite(kV1, *first, 80);
    QCOMPARE(entries(model, kV1), QStringLiteral("A:0-49 X:0-9"));
    VERIFY_EDIT(watch, model);
    QScopedPointer<Mlt::Producer> second(clipOf(QStringLiteral("Y:0-9")));
    // The track is 60 frames long by now, and 100 lies past its end, so the clip becomes entry 2
    // at frame 60.
    QCOMPARE(model.overwriteClip(kV1, *second, 100), 2);
    QCOMPARE(entries(model, kV1), QStringLiteral("A:0-49 X:0-9 Y:0-9"));
    VERIFY_EDIT(watch, model);
    QScopedPointer<Mlt::Producer> third(clipOf(QStringLiteral("Z:0-9")));
    QCOMPARE(model.overwriteInsertClip(kV1, *third, 100, true), 3);
    QCOMPARE(entries(model, kV1), QStringLiteral("A:0-49 X:0-9 Y:0-9 Z:0-9"));
    VERIFY_EDIT(watch, model);
    // Over clips the track keeps its length.
    QScopedPointer<Mlt::Producer> fourth(clipOf(QStringLiteral("W:0-19")));
    // W covers 45 to 64: the last 5 frames of A, all of X at 50 to 59 and the first 5 of Y. The
    // length stays 45 + 20 + 5 + 10 = 80.
    model.overwrite(kV1, *fourth, 45);
    QCOMPARE(entries(model, kV1), QStringLiteral("A:0-44 W:0-19 Y:5-9 Z:0-9"));
    VERIFY_EDIT(watch, model);
}

void TestTimelineOverwrite::transitionForgetsARemovedNeighbour()
{
    // An overwrite never takes a transition's neighbour (see the rows
    // "right after a transition"); a removal does, the timeline having taken
    // the transition away first in the same undo step.
    MultitrackModel model;
    EditWatch watch(model);
    makeDefaultTimeline(model);
    QVERIFY(setEntries(model, kA1, QStringLiteral("A:0-99 ~10 B:0-99 C:0-49")));
    QCOMPARE(entries(model, kA1), QStringLiteral("A:0-89 ~10 B:10-99 C:0-49"));
    watch.clear();
    const std::unique_ptr<Mlt::Playlist> playlist = model.trackPlaylist(kA1);
    // Entry 1 is the transition. Holding it from before the removal lets the same object be
    // examined afterwards.
    QScopedPointer<Mlt::Producer> mix(playlist->get_clip(1));
    QVERIFY(mix->parent().get_data("mix_out"));

    // B, frames 100 to 189, goes whole.
    model.removeClip(kA1, 2);
    QCOMPARE(entries(model, kA1), QStringLiteral("A:0-89 ~10 C:0-49"));
    // The transition no longer points at the entry that went.
    QVERIFY(!mix->parent().get_data("mix_out"));
    QCOMPARE(watch.modified.count(), 1);
}

// The class is declared in a source file, so the moc output has to be included after it; without
// that the Q_OBJECT code would be missing at link time.
ORVANTA_TEST_CORE_MAIN(TestTimelineOverwrite)
#include "tst_timelineoverwrite.moc"
