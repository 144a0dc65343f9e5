/*
 * Tests the transitions between neighbouring clips in MultitrackModel: making one by moving a clip
 * or dragging its edge, resizing, removing and refitting it, and keeping it whole through other
 * edits, rendering and a reload. Most tests build one row from a short text, make an edit and
 * compare the row's new text. In that text "A:0-89" is a clip with its in and out points, "_10" a
 * gap and "~10" a transition. A drag depends on order: its first step makes the transition, later
 * steps resize it, and the notification at its end closes it. An EditWatch checks the
 * announcements, and refused edits must cause none.
 */
#include "editwatch.h"
#include "logcapture.h"
#include "testsupport.h"
#include "timelinefixture.h"
#include "timelineinvariant.h"

#include "audiolevelstask.h"
#include "multitrackmodel.h"

#include <mltcontroller.h>
#include <tamselsettings.h>

#include <QCoreApplication>
#include <QImage>
#include <QScopedPointer>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QtTest>

#include <memory>

using namespace TimelineFixture;

namespace {

// Rows of the default timeline.
const int kV2 = 0;
// The bottom video track, which the tables call the main track. It closes gaps, so the same edit
// can give another layout here than on kA1 or kV2.
const int kV1 = 1;
const int kA1 = 2;

// Adds the check of the mix references to the usual ones. A transition and its neighbours refer to
// each other, and damage there would not show in the entries' text.
const TimelineInvariant::Checks kChecks =
    TimelineInvariant::DefaultChecks | TimelineInvariant::MixReferences;

// Dereferences the singleton without a test; initTestCase() has verified it by then.
Mlt::Controller& controller()
{
    return *Mlt::Controller::singleton();
}

// The edit announced a data change of the entry's row, as it was numbered
// then, with exactly these roles.
bool announced(const EditWatch& watch, int track, int entry, const QVector<int>& roles)
{
    // One matching change is enough; further ones are allowed. Tests that limit the number of
    // signals count them separately.
    for (const QList<QVariant>& change : watch.dataChanged) {
        const QModelIndex first = change.at(0).toModelIndex();
        const QModelIndex last = change.at(1).toModelIndex();
        // A change may cover a range of rows, so the entry has to lie between its first and last
        // row. A change of a track row has no parent, whose row reads as -1, and never matches a
        // real track. Roles are compared in order: {Start, Out} does not match {Out, Start}.
        if (first.parent().row() == track && first.row() <= entry && last.row() >= entry
            && change.at(2).value<QVector<int>>() == roles)
            return true;
    }
    return false;
}

// The tracks of the transition entry as "A in-out B in-out".
QString transitionTracks(MultitrackModel& model, int row, int entry)
{
    // Needs an entry that is a transition, because the parent behind its cut is taken for a
    // tractor with two tracks.
    const std::unique_ptr<Mlt::Playlist> playlist = model.trackPlaylist(row);
    QScopedPointer<Mlt::Producer> clip(playlist->get_clip(entry));
    Mlt::Tractor tractor(clip->parent());
    // Track 0 plays the end of the clip before and track 1 the start of the clip after. The
    // letters A and B in the result stand for these tracks, not for the clips of the same name in
    // the entries' text.
    QScopedPointer<Mlt::Producer> a(tractor.track(0));
    QScopedPointer<Mlt::Producer> b(tractor.track(1));
    return QStringLiteral("A %1-%2 B %3-%4")
        .arg(a->get_in())
        .arg(a->get_out())
        .arg(b->get_in())
        .arg(b->get_out());
}

// Asks the cut that the playlist holds at this entry, not the producer behind it.
QUuid entryUuid(MultitrackModel& model, int row, int entry)
{
    const std::unique_ptr<Mlt::Playlist> playlist = model.trackPlaylist(row);
    QScopedPointer<Mlt::Producer> clip(playlist->get_clip(entry));
    return controller().ensureHasUuid(*clip);
}

// A model with the default rows and the entries on one of them.
void build(MultitrackModel& model, int row, const QString& text)
{
    // In the text given here clips have the length they would have without a transition, which
    // then takes its frames from both: "A:0-99 ~10 B:0-99" is built as "A:0-89 ~10 B:10-99". Tests
    // that need the state before an edit therefore read it back from the model instead of using
    // their input text.
    makeDefaultTimeline(model);
    QVERIFY(setEntries(model, row, text));
    VERIFY_TIMELINE_CHECKS(model, kChecks);
}

// Steps of a drag as "delta" or "delta!" (refused), separated by spaces.
QList<QPair<int, bool>> steps(const QString& text)
{
    QList<QPair<int, bool>> result;
    // The token is a copy because chop() alters it.
    for (QString token : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const bool refused = token.endsWith(QLatin1Char('!'));
        if (refused)
            token.chop(1);
        // The second value is the expected answer: "-10 -9!" gives (-10, true) and (-9, false).
        result << qMakePair(token.toInt(), !refused);
    }
    return result;
}

// The columns of the tables of trimTransitionInValid, trimTransitionOutValid
// and (after "in") addTransitionByTrimValid.
void addTrimValidColumns()
{
    // The order here is the order in which the table rows have to list their values.
    QTest::addColumn<QString>("entries");
    QTest::addColumn<int>("clip");
    QTest::addColumn<int>("delta");
    QTest::addColumn<bool>("valid");
}

using TrimValid = bool (MultitrackModel::*)(int trackIndex, int clipIndex, int delta) const;
using Trim = void (MultitrackModel::*)(int trackIndex, int clipIndex, int delta);

// One row of a table with those columns: the answer, and asking changes
// nothing. Given the trim, a refused one made anyway changes nothing either.
void checkTrimValid(TrimValid ask, Trim trim = nullptr)
{
    // Fetching works in a helper because QFETCH reads the table row of the running test, by column
    // name and type.
    QFETCH(QString, entries);
    QFETCH(int, clip);
    QFETCH(int, delta);
    QFETCH(bool, valid);
    MultitrackModel model;
    build(model, kA1, entries);
    // Read back rather than taken from the column, since a text with "~" is not what the model
    // reports after building it.
    const QString before = TimelineFixture::entries(model, kA1);
    EditWatch watch(model);
    // Calls through the member pointer, so one body serves all the questions with this signature.
    QCOMPARE((model.*ask)(kA1, clip, delta), valid);
    VERIFY_NO_EDIT(watch, model);
    // Without a trim to make, the check ends with the answer.
    if (!trim)
        return;
    (model.*trim)(kA1, clip, delta);
    if (valid) {
        // What it allows, it makes soundly.
        VERIFY_TIMELINE(model);
        return;
    }
    // The refusal must hold in the edit itself too, not only in the question, in case a caller
    // does not ask first.
    QCOMPARE(TimelineFixture::entries(model, kA1), before);
    VERIFY_NO_EDIT(watch, model);
}

QRgb pixel(MultitrackModel& model, int frame)
{
    // Another handle on the model's own tractor, so what is rendered is the timeline as it stands.
    Mlt::Producer producer(*model.tractor());
    const QImage image = controller().image(producer, frame, 64, 36);
    // The middle of the 64 by 36 picture. A failed rendering gives 0, that is black without
    // opacity, which fails the colour bounds instead of crashing the test.
    return image.isNull() ? 0 : image.pixel(32, 18);
}

} // namespace

// Qt Test pairs each "_data" slot with the test of the same name. The groups follow the ways a
// transition comes about: moved clips first, then edge trims, then its neighbourhood, and last
// rendering and saving.
class TestTimelineTransitions : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void addTransitionValid_data();
    void addTransitionValid();
    void addTransition_data();
    void addTransition();
    void addTransitionAnnounces();
    void plantedTransitions_data();
    void plantedTransitions();
    void setTransitionProperty();
    void removeTransition_data();
    void removeTransition();
    void updateTransition_data();
    void updateTransition();

    void trimTransitionInValid_data();
    void trimTransitionInValid();
    void trimTransitionOutValid_data();
    void trimTransitionOutValid();
    void trimTransition_data();
    void trimTransition();
    void addTransitionByTrimValid_data();
    void addTransitionByTrimValid();
    void dragMakesAndResizes_data();
    void dragMakesAndResizes();
    void removeTransitionByTrim_data();
    void removeTransitionByTrim();
    void setTransitionDuration_data();
    void setTransitionDuration();

    void insertKeepsTransitionsWhole_data();
    void insertKeepsTransitionsWhole();
    void splitAndJoinNextToTransition();

    void crossFadeRendersBetweenColours();
    void survivesSaveAndReload();

private:
    // A member, so the directory lives as long as the tests and is removed together with them.
    QTemporaryDir m_dir;
};

void TestTimelineTransitions::initTestCase()
{
    prepareEngine();
    // A setting of the whole process. Fixing it before the first model keeps the expected layouts
    // independent of what was stored earlier.
    TamselSettings::singleton().setTimelineRippleAllTracks(false);
    QVERIFY(m_dir.isValid());
    QVERIFY(Mlt::Controller::singleton());
}

void TestTimelineTransitions::cleanupTestCase()
{
    // Tasks are closed before waiting for the pool, so the wait is for work that is ending and
    // none is left running when the test object goes.
    AudioLevelsTask::closeAll();
    QThreadPool::globalInstance()->waitForDone();
}

// Media are 1000 frames long.
void TestTimelineTransitions::addTransitionValid_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("entries");
    QTest::addColumn<int>("toRow");
    QTest::addColumn<int>("clip");
    // The timeline frame at which the first frame of the clip would be dropped.
    QTest::addColumn<int>("position");
    QTest::addColumn<bool>("valid");
    // B starts at 100. Dropped at 90 it covers the frames 90 to 99 of A, a transition of 10, and
    // its own end at 189 lies beyond A.
    QTest::newRow("start inside the clip before, end beyond it")
        << kA1 << "A:0-99 B:0-99" << kA1 << 1 << 90 << true;
    // Ten frames dropped at 50 end at 59, still inside A. Nothing of B would be left to follow the
    // transition.
    QTest::newRow("wholly inside the clip before")
        << kA1 << "A:0-99 B:0-9" << kA1 << 1 << 50 << false;
    // The overlap would be all 20 frames of A, leaving nothing of it in front.
    QTest::newRow("over the whole clip before") << kA1 << "A:0-19 B:0-99" << kA1 << 1 << 0 << false;
    QTest::newRow("onto another track") << kA1 << "A:0-99 B:0-99" << kV2 << 1 << 90 << false;
    QTest::newRow("a track of one entry") << kA1 << "A:0-99" << kA1 << 0 << 10 << false;
    // The question is stricter than the edit: this one is answered with no, while addTransition()
    // makes the same move across the gap.
    QTest::newRow("a gap before") << kA1 << "A:0-99 _20 B:0-99" << kA1 << 2 << 90 << false;
    // B is 50 frames long. Dropped at 110 it ends at 159 and reaches 10 frames into C, which
    // starts at 150.
    QTest::newRow("on into the clip after")
        << kA1 << "A:0-99 B:0-49 C:0-99" << kA1 << 1 << 110 << true;
    // C covers 150 to 159 and B would end at 159 too, so all of C would be used up.
    QTest::newRow("on past the end of the clip after")
        << kA1 << "A:0-99 B:0-49 C:0-9" << kA1 << 1 << 110 << false;
    QTest::newRow("on, a gap after") << kA1 << "A:0-99 B:0-49 _5 C:0-99" << kA1 << 1 << 110 << false;
    // 100 is where B starts already, so it overlaps nothing.
    QTest::newRow("not moved") << kA1 << "A:0-99 B:0-49 C:0-99" << kA1 << 1 << 100 << false;
    // The clip lends frames to a transition already.
    QTest::newRow("a clip next to a transition")
        << kA1 << "A:0-99 ~10 B:0-99 C:0-49" << kA1 << 2 << 110 << false;
    QTest::newRow("main track") << kV1 << "A:0-99 B:0-99" << kV1 << 1 << 90 << true;
}

void TestTimelineTransitions::addTransitionValid()
{
    QFETCH(int, row);
    QFETCH(QString, entries);
    QFETCH(int, toRow);
    QFETCH(int, clip);
    QFETCH(int, position);
    QFETCH(bool, valid);
    MultitrackModel model;
    build(model, row, entries);
    EditWatch watch(model);
    QCOMPARE(model.addTransitionValid(row, toRow, clip, position), valid);
    // Asking happens while a clip is still being dragged and must not leave a trace.
    VERIFY_NO_EDIT(watch, model);
}

void TestTimelineTransitions::addTransition_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("entries");
    QTest::addColumn<int>("clip");
    QTest::addColumn<int>("position");
    // The index of the new transition, or -1 when none was made.
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("after");
    // The entry that starts at the drop position: the transition when the
    // clip went back, the clip when it went on; -1 for none.
    QTest::addColumn<int>("startsThere");
    // The 10 overlapping frames leave both clips: A gives its last ones, 90 to 99, and B its first
    // ones, 0 to 9.
    QTest::newRow("back over the clip before")
        << kA1 << "A:0-99 B:0-99" << 1 << 90 << 1 << "A:0-89 ~10 B:10-99" << 1;
    // B moves from 120 to 90. That uses up the gap of 20 and then 10 frames of A, so the gap's
    // entry vanishes and the transition is entry 1, although the clip was entry 2.
    QTest::newRow("back across a gap")
        << kA1 << "A:0-99 _20 B:0-99" << 2 << 90 << 1 << "A:0-89 ~10 B:10-99" << 1;
    // B moves on by 10 and leaves a gap of 10 behind it. It now runs to 159, which overlaps C by
    // 10. The new gap shifts the indexes: B is entry 2 and the transition is entry 3.
    QTest::newRow("on into the clip after")
        << kA1 << "A:0-99 B:0-49 C:0-99" << 1 << 110 << 3 << "A:0-99 _10 B:0-39 ~10 C:10-99"
        << 2;
    // The gap absorbs half of the move. B ends at 159 and C starts at 155, so just 5 frames
    // overlap.
    QTest::newRow("on across a gap into the clip after")
        << kA1 << "A:0-99 B:0-49 _5 C:0-99" << 1 << 110 << 3 << "A:0-99 _10 B:0-44 ~5 C:5-99"
        << 2;
    // C starts at 230 before and after. B now ends 10 frames earlier, so the gap in front of C
    // grows from 30 to 40.
    QTest::newRow("later clips stay") << kA1 << "A:0-99 B:0-99 _30 C:0-9" << 1 << 90 << 1
                                      << "A:0-89 ~10 B:10-99 _40 C:0-9" << 1;
    // The main video track keeps no gaps: the clip stays, the mix pulls the
    // rest of the track along; the length still comes from the drop.
    QTest::newRow("main track, back")
        << kV1 << "A:0-99 B:0-99 C:0-9" << 1 << 90 << 1 << "A:0-89 ~10 B:10-99 C:0-9" << 1;
    // The overlap of 10 comes from the drop at 110, but B stays at 100 since no gap may open
    // before it. No entry starts at 110, hence the -1 in the last column.
    QTest::newRow("main track, on")
        << kV1 << "A:0-99 B:0-49 C:0-99" << 1 << 110 << 2 << "A:0-99 B:0-39 ~10 C:10-99" << -1;
    // The gap in front counts: A starts at 10 and B at 110, so a drop at 100 overlaps by 10. This
    // track keeps its leading gap, being an ordinary one.
    QTest::newRow("non-main video track")
        << kV2 << "_10 A:0-99 B:0-99" << 2 << 100 << 2 << "_10 A:0-89 ~10 B:10-99" << 2;
    // 105 lies in the gap from 100 to 119. The clip would move without touching A, which is no
    // transition.
    QTest::newRow("onto a gap") << kA1 << "A:0-99 _20 B:0-99" << 2 << 105 << -1 << "" << -1;
    QTest::newRow("taking the whole clip before")
        << kA1 << "A:0-19 B:0-99" << 1 << 0 << -1 << "" << -1;
    // B would end at 159, while C does not start before 170.
    QTest::newRow("not reaching the clip after")
        << kA1 << "A:0-99 B:0-49 _20 C:0-99" << 1 << 110 << -1 << "" << -1;
}

void TestTimelineTransitions::addTransition()
{
    QFETCH(int, row);
    QFETCH(QString, entries);
    QFETCH(int, clip);
    QFETCH(int, position);
    QFETCH(int, result);
    QFETCH(QString, after);
    QFETCH(int, startsThere);
    MultitrackModel model;
    build(model, row, entries);
    EditWatch watch(model);
    QCOMPARE(model.addTransition(row, clip, position), result);
    if (result < 0) {
        // The rows that expect -1 contain no transition, so their input text can be compared
        // directly with what the model reports.
        QCOMPARE(TimelineFixture::entries(model, row), entries);
        VERIFY_NO_EDIT(watch, model);
        return;
    }
    QCOMPARE(TimelineFixture::entries(model, row), after);
    // The dropped clip's first frame plays from the drop position on.
    if (startsThere >= 0)
        QCOMPARE(model.getStartPositionOfClip(row, startsThere), position);
    // The view is sent to the start of the transition. value() gives an empty variant when no
    // signal came, so a missing one fails the comparison without reading past the list.
    QCOMPARE(watch.seeked.value(0).value(0).toInt(), model.getStartPositionOfClip(row, result));
    QCOMPARE(model.data(model.index(result, 0, model.index(row, 0)),
                        MultitrackModel::IsTransitionRole).toBool(),
             true);
    VERIFY_EDIT_CHECKS(watch, model, kChecks);
}

void TestTimelineTransitions::addTransitionAnnounces()
{
    MultitrackModel model;
    build(model, kA1, QStringLiteral("A:0-99 B:0-49 C:0-99"));
    EditWatch watch(model);
    // Entries afterwards: A, the gap, B, the transition, C. The row numbers in the checks below
    // are these new ones.
    QCOMPARE(model.addTransition(kA1, 1, 110), 3);
    QCOMPARE(watch.rowsInserted.count(), 2); // the gap before the clip, the transition
    QCOMPARE(watch.seeked.count(), 1);
    // 150 is the sum of what lies before: 100 frames of A, 10 of the gap and the 40 that B keeps.
    QCOMPARE(watch.seeked.first().first().toInt(), 150);
    // The clip before loses frames at its end, so its out point changes; the clip after loses them
    // at its start and announces its in point instead. Views refresh by role, so a wrong one would
    // leave them showing the old edge.
    QVERIFY(announced(watch, kA1, 2, {MultitrackModel::StartRole, MultitrackModel::OutRole,
                                      MultitrackModel::DurationRole}));
    QVERIFY(announced(watch, kA1, 4, {MultitrackModel::StartRole, MultitrackModel::InRole,
                                      MultitrackModel::DurationRole}));
    // B of the row lends its last ten frames, 40 to 49, and C its first ten.
    QCOMPARE(transitionTracks(model, kA1, 3), QStringLiteral("A 40-49 B 0-9"));
    VERIFY_EDIT_CHECKS(watch, model, kChecks);
}

void TestTimelineTransitions::plantedTransitions_data()
{
    QTest::addColumn<QString>("wipe");
    QTest::newRow("cpu") << "luma";
    // The GPU wipe needs an OpenGL context to be made; the one planted here
    // only answers to its name, as a project made with it reads.
    QTest::newRow("gpu") << "movit.luma_mix";
}

void TestTimelineTransitions::plantedTransitions()
{
    QFETCH(QString, wipe);
    MultitrackModel model;
    build(model, kA1, QStringLiteral("A:0-99 B:20-99"));
    // A trim of -10 reaches back 10 frames before B's in point. B keeps 20-99 and lends its frames
    // 10 to 19, while A gives up 90 to 99.
    model.addTransitionByTrimIn(kA1, 1, -10);
    QCOMPARE(TimelineFixture::entries(model, kA1), QStringLiteral("A:0-89 ~10 B:20-99"));
    if (wipe != QLatin1String("luma")) {
        QScopedPointer<Mlt::Transition> planted(
            model.getClipTransition(kA1, 1, QStringLiteral("luma")));
        // Only the name is changed, in place. The lookup by "luma" has to find this transition
        // again under the new name.
        planted->set("mlt_service", wipe.toUtf8().constData());
    }

    // "luma" names the wipe whichever service plays it.
    QScopedPointer<Mlt::Transition> found(model.getClipTransition(kA1, 1, QStringLiteral("luma")));
    QVERIFY(found);
    QCOMPARE(QString::fromLatin1(found->get("mlt_service")), wipe);
    QScopedPointer<Mlt::Transition> audio(model.getClipTransition(kA1, 1, QStringLiteral("mix")));
    QVERIFY(audio);
    // An automatic cross-fade from A to B.
    QCOMPARE(audio->get_int("start"), -1);
    // No match gives null, be it an unknown service, an ordinary clip, or entry 9 of a row that
    // has three.
    QVERIFY(!model.getClipTransition(kA1, 1, QStringLiteral("composite")));
    QVERIFY(!model.getClipTransition(kA1, 0, QStringLiteral("luma")));
    QVERIFY(!model.getClipTransition(kA1, 9, QStringLiteral("luma")));

    QScopedPointer<Mlt::Producer> producer(model.getClipProducer(kA1, 1));
    QVERIFY(producer);
    // For a transition the model hands out the tractor that does the mixing. The property checked
    // next tells it from any other tractor placed on a track.
    QCOMPARE(producer->type(), mlt_service_tractor_type);
    QCOMPARE(QString::fromLatin1(producer->get("orvanta:transition")), QStringLiteral("lumaMix"));
    QVERIFY(!model.getClipProducer(kA1, 3));
    // Row 7 does not exist. A missing row and a missing entry are answered alike, with null.
    QVERIFY(!model.getClipProducer(7, 0));
    VERIFY_TIMELINE_CHECKS(model, kChecks);
}

void TestTimelineTransitions::setTransitionProperty()
{
    MultitrackModel model;
    build(model, kA1, QStringLiteral("A:0-99 ~10 B:0-99"));
    model.setTransitionProperty(kA1, 1, QStringLiteral("luma"), QStringLiteral("softness"),
                                QStringLiteral("0.25"));
    // Replaces the -1 of the automatic cross-fade with a fixed level.
    model.setTransitionProperty(kA1, 1, QStringLiteral("mix"), QStringLiteral("start"),
                                QStringLiteral("0.5"));
    // Fetched after the properties were set, so the values are read from the transition in the
    // timeline and not from a handle used for writing.
    QScopedPointer<Mlt::Transition> wipe(model.getClipTransition(kA1, 1, QStringLiteral("luma")));
    QScopedPointer<Mlt::Transition> audio(model.getClipTransition(kA1, 1, QStringLiteral("mix")));
    QCOMPARE(wipe->get_double("softness"), 0.25);
    QCOMPARE(audio->get_double("start"), 0.5);
    // A clip has no transition to set it on.
    model.setTransitionProperty(kA1, 0, QStringLiteral("luma"), QStringLiteral("softness"),
                                QStringLiteral("0.75"));
    // Still the value set above: a request for entry 0 must not fall through to the transition
    // beside it.
    QCOMPARE(wipe->get_double("softness"), 0.25);
    VERIFY_TIMELINE_CHECKS(model, kChecks);
}

void TestTimelineTransitions::removeTransition_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("entries");
    QTest::addColumn<int>("index");
    // An empty text marks a request that has to be refused.
    QTest::addColumn<QString>("after");
    // Both neighbours get their frames back: A grows from 0-89 to 0-99 and B from 10-99 to 0-99.
    QTest::newRow("between two clips") << kA1 << "A:0-99 ~10 B:0-99" << 1 << "A:0-99 B:0-99";
    // B is built as 10-94, between two transitions. It regains the 10 frames at its start, while
    // its end stays 5 short for the second one.
    QTest::newRow("the first of two")
        << kA1 << "A:0-99 ~10 B:0-99 ~5 C:0-99" << 1 << "A:0-99 B:0-94 ~5 C:5-99";
    QTest::newRow("the second of two")
        << kA1 << "A:0-99 ~10 B:0-99 ~5 C:0-99" << 3 << "A:0-89 ~10 B:10-99 C:0-99";
    QTest::newRow("main track") << kV1 << "A:0-99 ~10 B:0-99 C:0-9" << 1 << "A:0-99 B:0-99 C:0-9";
    // Entry 0 is a clip. The call is for transitions alone and must not remove anything else.
    QTest::newRow("a clip") << kA1 << "A:0-99 ~10 B:0-99" << 0 << "";
    QTest::newRow("past the end") << kA1 << "A:0-99 ~10 B:0-99" << 5 << "";
}

void TestTimelineTransitions::removeTransition()
{
    QFETCH(int, row);
    QFETCH(QString, entries);
    QFETCH(int, index);
    QFETCH(QString, after);
    MultitrackModel model;
    build(model, row, entries);
    // Selected before the watch and the spy exist, so that the single selectionChanged counted
    // below is the one from the removal.
    model.setSelection(row, index);
    const QString before = TimelineFixture::entries(model, row);
    EditWatch watch(model);
    QSignalSpy selection(&model, &MultitrackModel::selectionChanged);
    model.removeTransition(row, index);
    if (after.isEmpty()) {
        QCOMPARE(TimelineFixture::entries(model, row), before);
        QCOMPARE(selection.count(), 0);
        VERIFY_NO_EDIT(watch, model);
        return;
    }
    QCOMPARE(TimelineFixture::entries(model, row), after);
    // Once the transition is gone the clip after it has moved into its index, so the two
    // neighbours are index - 1 and index.
    QVERIFY(announced(watch, row, index - 1, {MultitrackModel::OutRole, MultitrackModel::DurationRole}));
    QVERIFY(announced(watch, row, index, {MultitrackModel::InRole, MultitrackModel::DurationRole}));
    QCOMPARE(selection.count(), 1);
    // The selected entry no longer exists. The clip part of the selection is dropped and the track
    // stays selected.
    QCOMPARE(model.selection().selectedClip, -1);
    QCOMPARE(model.selection().selectedTrack, row);
    // The clips around keep no link to the freed transition.
    const std::unique_ptr<Mlt::Playlist> playlist = model.trackPlaylist(row);
    QScopedPointer<Mlt::Producer> left(playlist->get_clip(index - 1));
    QScopedPointer<Mlt::Producer> right(playlist->get_clip(index));
    // MLT keeps these links on the cuts themselves. A stale one would point to memory that has
    // been released.
    QVERIFY(!left->get_data("mix_out"));
    QVERIFY(!right->get_data("mix_in"));
    VERIFY_EDIT_CHECKS(watch, model, kChecks);
}

// The clip between the transitions is replaced as a clip's changed copy
// is: a cut of the new media that also holds the frames the transitions
// play is put in its place.
void TestTimelineTransitions::updateTransition_data()
{
    QTest::addColumn<QString>("entries");
    QTest::addColumn<QString>("clip");
    QTest::addColumn<QString>("after");
    // N has 100 frames, of which the first 10 and the last 10 belong to the transitions. N:50-149
    // therefore shows as 60-139 between them, and A and R keep the points they had.
    QTest::newRow("both refitted") << "A:0-99 ~10 C:0-99 ~10 R:0-99" << "N:50-149"
                                   << "A:0-89 ~10 N:60-139 ~10 R:10-99";
    // With a transition on one side, just that side gives frames: 50 to 59 go and 60-149 remains.
    QTest::newRow("only one before") << "A:0-99 ~10 C:0-99" << "N:50-149" << "A:0-89 ~10 N:60-149";
    QTest::newRow("only one after") << "C:0-99 ~10 R:0-99" << "N:50-149" << "N:50-139 ~10 R:10-99";
    // Eight frames cannot feed a transition of 10. Both are removed, and A and R get their frames
    // back.
    QTest::newRow("shorter than both")
        << "A:0-99 ~10 C:0-99 ~10 R:0-99" << "N:50-57" << "A:0-99 N:50-57 R:0-99";
    // Ten frames would feed the transition and leave the clip with none, so equal length is not
    // enough either.
    QTest::newRow("as long as both")
        << "A:0-99 ~10 C:0-99 ~10 R:0-99" << "N:50-59" << "A:0-99 N:50-59 R:0-99";
    // The first transition does not fit into 8 frames and goes. The second takes the last 5, 53 to
    // 57, and N keeps 50-52.
    QTest::newRow("shorter than the one before")
        << "A:0-99 ~10 C:0-99 ~5 R:0-99" << "N:50-57" << "A:0-99 N:50-52 ~5 R:5-99";
    // The one before is fitted first and takes 50 to 54. The 3 frames left cannot feed the 10 of
    // the other, which is removed.
    QTest::newRow("shorter than the one after")
        << "A:0-99 ~5 C:0-99 ~10 R:0-99" << "N:50-57" << "A:0-94 ~5 N:55-57 R:0-99";
    // Both would leave the clip no frame.
    QTest::newRow("shorter than both together")
        << "A:0-99 ~10 C:0-99 ~10 R:0-99" << "N:50-64" << "A:0-89 ~10 N:60-64 R:0-99";
}

void TestTimelineTransitions::updateTransition()
{
    QFETCH(QString, entries);
    QFETCH(QString, clip);
    QFETCH(QString, after);
    MultitrackModel model;
    build(model, kA1, entries);
    // A text that starts with A has a clip and a transition in front of the one to replace, which
    // is then entry 2. Otherwise it is entry 0.
    const bool before = entries.startsWith(QLatin1String("A"));
    const int index = before ? 2 : 0;
    const int position = model.getStartPositionOfClip(kA1, index);
    QScopedPointer<Mlt::Producer> replacement(clipOf(clip));
    // The replacement is a step of its own. It keeps the index and the start, and leaves the
    // transitions for updateTransition() to fit.
    QCOMPARE(model.replaceClip(kA1, index, *replacement), index);
    QCOMPARE(model.getStartPositionOfClip(kA1, index), position);
    const QUuid oldBefore = before ? entryUuid(model, kA1, index - 1) : QUuid();

    // Made after the replacement, which is an edit as well and would be counted otherwise.
    EditWatch watch(model);
    model.updateTransition(kA1, index);
    QCOMPARE(TimelineFixture::entries(model, kA1), after);
    // A refitted transition is a new entry to the undo snapshot.
    if (before && after.count(QLatin1Char('~')) == entries.count(QLatin1Char('~')))
        QVERIFY(entryUuid(model, kA1, index - 1) != oldBefore);
    VERIFY_EDIT_CHECKS(watch, model, kChecks);
}

void TestTimelineTransitions::trimTransitionInValid_data()
{
    addTrimValidColumns();
    // Built as A:0-89 ~10 (A 90-99, B 20-29) B:30-99.
    const QString plain = QStringLiteral("A:0-99 ~10 B:20-99");
    // A positive delta lengthens the transition here. The clip given is the one before it, whose
    // out edge moves; the transition then reads 5 more frames of B's media, from 15 on.
    QTest::newRow("longer") << plain << 0 << 5 << true;
    QTest::newRow("to the first frame of B's media") << plain << 0 << 20 << true;
    // B's part starts at frame 20 of its media. Going back by 21 would need frame -1.
    QTest::newRow("B before its media") << plain << 0 << 21 << false;
    // From 10 frames down to 1, the shortest a transition may be.
    QTest::newRow("shorter") << plain << 0 << -9 << true;
    QTest::newRow("no frame left") << plain << 0 << -10 << false;
    QTest::newRow("fewer than none") << plain << 0 << -15 << false;
    // The clip before keeps two frames.
    QTest::newRow("the clip before keeps two") << "A:0-12 ~10 B:50-99" << 0 << 1 << true;
    // A is built as 0-2, three frames. Giving up one leaves the required two, giving up two leaves
    // a single one.
    QTest::newRow("the clip before keeps one") << "A:0-12 ~10 B:50-99" << 0 << 2 << false;
    QTest::newRow("A to the media's end") << "A:0-999 ~10 B:20-99" << 0 << -9 << true;
    QTest::newRow("no transition after") << "A:0-99 B:20-99 C:0-9" << 0 << 5 << false;
    // The index has to name the clip in front, not the transition.
    QTest::newRow("the transition itself") << plain << 1 << 5 << false;
    QTest::newRow("negative index") << plain << -1 << 5 << false;
}

void TestTimelineTransitions::trimTransitionInValid()
{
    // Passes no trim, so just the answers are checked; trimTransition() makes the edits.
    checkTrimValid(&MultitrackModel::trimTransitionInValid);
}

void TestTimelineTransitions::trimTransitionOutValid_data()
{
    addTrimValidColumns();
    const QString plain = QStringLiteral("A:0-99 ~10 B:20-99");
    // The clip given is now the one after the transition. Lengthening moves its in point on and
    // reads further into A's media.
    QTest::newRow("longer") << plain << 2 << 5 << true;
    QTest::newRow("shorter") << plain << 2 << -5 << true;
    QTest::newRow("no frame left") << plain << 2 << -10 << false;
    // The clip after may keep a single frame.
    QTest::newRow("the clip after keeps one") << plain << 2 << 69 << true;
    // B is built as 30-99, 70 frames. Taking 69 leaves one and is allowed, whereas the other edge
    // has to leave the clip before with two.
    QTest::newRow("the clip after keeps none") << plain << 2 << 70 << false;
    QTest::newRow("A to the media's end") << "A:0-994 ~10 B:0-99" << 2 << 5 << true;
    // The part of A ends at frame 994 and the last frame of its media is 999, so there is room for
    // 5 more frames and not for 6.
    QTest::newRow("A past the media's end") << "A:0-994 ~10 B:0-99" << 2 << 6 << false;
    QTest::newRow("no transition before") << "C:0-9 A:0-99 B:20-99" << 2 << 5 << false;
    // Entry 1 is the transition. A clip with a transition and a clip before it cannot come earlier
    // than entry 2.
    QTest::newRow("too near the start") << plain << 1 << 5 << false;
    QTest::newRow("past the end") << plain << 3 << 5 << false;
}

void TestTimelineTransitions::trimTransitionOutValid()
{
    checkTrimValid(&MultitrackModel::trimTransitionOutValid);
}

void TestTimelineTransitions::trimTransition_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("in");
    QTest::addColumn<QString>("entries");
    QTest::addColumn<int>("clip");
    QTest::addColumn<int>("delta");
    QTest::addColumn<QString>("after");
    QTest::addColumn<QString>("tracks");
    const QString plain = QStringLiteral("A:0-99 ~10 B:20-99");
    // The clip after stays as it was.
    QTest::newRow("in edge earlier")
        << kA1 << true << plain << 0 << 5 << "A:0-84 ~15 B:30-99" << "A 85-99 B 15-29";
    // The part of A still ends at 99 and the part of B at 29; their starts move on to 95 and 25. A
    // grows by the 5 frames it gets back.
    QTest::newRow("in edge later")
        << kA1 << true << plain << 0 << -5 << "A:0-94 ~5 B:30-99" << "A 95-99 B 25-29";
    // The clip before stays as it was.
    QTest::newRow("out edge later")
        << kA1 << false << plain << 2 << 5 << "A:0-89 ~15 B:35-99" << "A 90-104 B 20-34";
    // Here the starts stay, 90 and 20, and the ends come forward. B begins 5 frames earlier in its
    // media, and A is not touched.
    QTest::newRow("out edge earlier")
        << kA1 << false << plain << 2 << -5 << "A:0-89 ~5 B:25-99" << "A 90-94 B 20-24";
    QTest::newRow("main track, in edge")
        << kV1 << true << plain + " C:0-9" << 0 << 5 << "A:0-84 ~15 B:30-99 C:0-9"
        << "A 85-99 B 15-29";
    QTest::newRow("refused") << kA1 << true << plain << 0 << -10 << QString() << QString();
}

void TestTimelineTransitions::trimTransition()
{
    QFETCH(int, row);
    QFETCH(bool, in);
    QFETCH(QString, entries);
    QFETCH(int, clip);
    QFETCH(int, delta);
    QFETCH(QString, after);
    QFETCH(QString, tracks);
    MultitrackModel model;
    build(model, row, entries);
    const QString before = TimelineFixture::entries(model, row);
    EditWatch watch(model);
    if (in)
        model.trimTransitionIn(row, clip, delta);
    else
        model.trimTransitionOut(row, clip, delta);
    if (after.isEmpty()) {
        QCOMPARE(TimelineFixture::entries(model, row), before);
        VERIFY_NO_EDIT(watch, model);
        return;
    }
    QCOMPARE(TimelineFixture::entries(model, row), after);
    // In these tables the transition is entry 1, between the first two clips.
    QCOMPARE(transitionTracks(model, row, 1), tracks);
    VERIFY_EDIT_CHECKS(watch, model, kChecks);
    // The opposite trim gives the timeline back.
    if (in)
        model.trimTransitionIn(row, clip, -delta);
    else
        model.trimTransitionOut(row, clip, -delta);
    QCOMPARE(TimelineFixture::entries(model, row), before);
    VERIFY_EDIT_CHECKS(watch, model, kChecks);
}

void TestTimelineTransitions::addTransitionByTrimValid_data()
{
    // Added before the shared columns because the rows list it first.
    QTest::addColumn<bool>("in");
    addTrimValidColumns();
    // In contrast to the transition trims, a negative delta makes the transition longer, whichever
    // edge is dragged. B reaches back over its media frames 10 to 19.
    QTest::newRow("in: 10 back over a clip") << true << "A:0-99 B:20-99" << 1 << -10 << true;
    QTest::newRow("in: one fewer than the media has") << true << "A:0-99 B:11-99" << 1 << -10 << true;
    // All the media has before the clip: MLT's mix would take the clip in.
    QTest::newRow("in: as many as the media has") << true << "A:0-99 B:10-99" << 1 << -10 << false;
    // Nine frames lie before the in point and ten are needed.
    QTest::newRow("in: more than the media has") << true << "A:0-99 B:9-99" << 1 << -10 << false;
    // The clip before gives up its frames; it keeps two.
    QTest::newRow("in: the clip before keeps two") << true << "A:0-11 B:50-99" << 1 << -10 << true;
    // A has 11 frames and would be left with one. The limit of two is the same as for resizing
    // from this edge.
    QTest::newRow("in: the clip before keeps one") << true << "A:0-10 B:50-99" << 1 << -10 << false;
    QTest::newRow("in: longer than the clip before")
        << true << "A:0-4 B:50-99" << 1 << -10 << false;
    // The clip itself outlasts the transition; shorter, the mix would
    // swallow it.
    QTest::newRow("in: longer than the clip itself")
        << true << "A:0-99 B:50-54" << 1 << -10 << false;
    // Here the transition would have as many frames as B, so B would not outlast it.
    QTest::newRow("in: as long as the clip itself")
        << true << "A:0-99 B:50-59 C:0-99" << 1 << -10 << false;
    QTest::newRow("in: shortening") << true << "A:0-99 B:20-99" << 1 << 5 << false;
    QTest::newRow("in: over a gap") << true << "A:0-99 _5 B:20-99" << 2 << -3 << false;
    // A transition already there was not made by this drag, so the edge must not take it over.
    QTest::newRow("in: over a transition") << true << "A:0-99 ~10 B:20-99" << 2 << -3 << false;
    QTest::newRow("in: the first clip") << true << "B:20-99 A:0-99" << 0 << -10 << false;
    QTest::newRow("in: a transition") << true << "A:0-99 ~10 B:20-99" << 1 << -3 << false;
    QTest::newRow("out: 10 on over a clip") << false << "A:0-99 B:0-99" << 0 << -10 << true;
    // The frames 990 to 999 are all that A's media has left, and all may be used. At the in point
    // the same situation is refused.
    QTest::newRow("out: as many as the media has") << false << "A:0-989 B:0-99" << 0 << -10 << true;
    QTest::newRow("out: more than the media has") << false << "A:0-990 B:0-99" << 0 << -10 << false;
    // The clip after gives up its frames; it keeps one.
    QTest::newRow("out: the clip after keeps one") << false << "A:0-99 B:0-10" << 0 << -10 << true;
    QTest::newRow("out: as long as the clip after") << false << "A:0-99 B:0-9" << 0 << -10 << false;
    QTest::newRow("out: longer than the clip after")
        << false << "A:0-99 B:0-4" << 0 << -10 << false;
    QTest::newRow("out: longer than the clip itself")
        << false << "A:0-2 B:0-99" << 0 << -6 << false;
    // The transition before has taken 3 of B's 6 frames, so B is 3-5 when its out point is
    // dragged. What counts is what the clip has left, not its original length.
    QTest::newRow("out: longer than the clip itself, after a transition")
        << false << "A:0-99 ~3 B:0-5 C:100-199" << 2 << -6 << false;
    QTest::newRow("out: as long as the clip itself, after a transition")
        << false << "A:0-99 ~3 B:0-8 C:100-199" << 2 << -6 << false;
    // B is 3-9 here, seven frames, one more than the transition needs. With six, as in the row
    // above, it would be used up.
    QTest::newRow("out: shorter than the clip itself, after a transition")
        << false << "A:0-99 ~3 B:0-9 C:100-199" << 2 << -6 << true;
    QTest::newRow("out: shortening") << false << "A:0-99 B:0-99" << 0 << 5 << false;
    QTest::newRow("out: over a gap") << false << "A:0-99 _5 B:0-99" << 0 << -3 << false;
    QTest::newRow("out: over a transition") << false << "A:0-99 ~10 B:0-99" << 0 << -3 << false;
    QTest::newRow("out: the last clip") << false << "A:0-99" << 0 << -10 << false;
}

void TestTimelineTransitions::addTransitionByTrimValid()
{
    // The helper fetches the other columns itself; this one merely selects the pair of methods.
    QFETCH(bool, in);
    // Asked anyway, a refused trim makes nothing.
    if (in)
        checkTrimValid(&MultitrackModel::addTransitionByTrimInValid,
                       &MultitrackModel::addTransitionByTrimIn);
    else
        checkTrimValid(&MultitrackModel::addTransitionByTrimOutValid,
                       &MultitrackModel::addTransitionByTrimOut);
}

// One drag of a clip's edge, step by step, as the timeline routes it: the
// first step makes the transition, the later ones resize it within the
// bounds of the transition trims.
void TestTimelineTransitions::dragMakesAndResizes_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("in");
    QTest::addColumn<QString>("entries");
    QTest::addColumn<int>("clip");
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QString>("after");
    // The length goes 10, 15, 12. Another 9 would make 21, but B has 20 frames before its in
    // point; 8 make exactly 20, which resizing allows although making it in one go would not.
    // Taking off 20 would leave no frame.
    QTest::newRow("in point") << kA1 << true << "A:0-99 B:20-99" << 1 << "-10 -5 3 -9! -8 20!"
                              << "A:0-79 ~20 B:20-99";
    // A has 5 frames and must keep 2, so the drag cannot start with 4 and can with 3. After that
    // one more is refused, shortening by 3 would leave nothing, and by 2 leaves one frame.
    QTest::newRow("in point, short clip before")
        << kA1 << true << "A:0-4 B:20-99" << 1 << "-4! -3 -1! 3! 2" << "A:0-3 ~1 B:20-99";
    QTest::newRow("in point, main track") << kV1 << true << "A:0-99 B:20-99 C:0-9" << 1 << "-10 -5"
                                          << "A:0-84 ~15 B:20-99 C:0-9";
    // The length goes 10, 25, then 29, where B keeps the one frame it must have; 30 would take the
    // last. Shortening stops at one frame as well.
    QTest::newRow("out point") << kA1 << false << "A:0-99 B:0-29" << 0
                               << "-10 -15 -5! -4 29! 28" << "A:0-99 ~1 B:1-29";
    // The two steps use up A's media from 990 to 999, so even one more frame is refused.
    QTest::newRow("out point, media end")
        << kA1 << false << "A:0-989 B:0-99" << 0 << "-5 -5 -1!" << "A:0-989 ~10 B:10-99";
}

void TestTimelineTransitions::dragMakesAndResizes()
{
    QFETCH(int, row);
    QFETCH(bool, in);
    QFETCH(QString, entries);
    QFETCH(int, clip);
    QFETCH(QString, steps);
    QFETCH(QString, after);
    MultitrackModel model;
    build(model, row, entries);
    EditWatch watch(model);
    bool made = false;
    // The leading colons are needed because the fetched column "steps" hides the function of that
    // name.
    for (const auto& step : ::steps(steps)) {
        // The dragged clip follows the transition made before it.
        const int index = in && made ? clip + 1 : clip;
        const QString before = TimelineFixture::entries(model, row);
        const bool valid = in ? model.addTransitionByTrimInValid(row, index, step.first)
                              : model.addTransitionByTrimOutValid(row, index, step.first);
        QVERIFY2(valid == step.second, qPrintable(QStringLiteral("step %1").arg(step.first)));
        // Made even when it was refused, to show that the edit guards itself.
        if (in)
            model.addTransitionByTrimIn(row, index, step.first);
        else
            model.addTransitionByTrimOut(row, index, step.first);
        if (!valid) {
            QCOMPARE(TimelineFixture::entries(model, row), before);
            VERIFY_NO_EDIT(watch, model);
            continue;
        }
        // Set after a step that succeeded. A refused first step makes no transition, so the index
        // must not move on yet.
        made = true;
        VERIFY_EDIT_CHECKS(watch, model, kChecks);
    }
    QCOMPARE(TimelineFixture::entries(model, row), after);

    // The drag ends: the transition is not resized by this way any more.
    if (in)
        model.notifyClipIn(row, clip + 1);
    else
        model.notifyClipOut(row, clip);
    // Whatever the notification announces belongs to the end of the drag and not to the checks
    // that follow.
    watch.clear();
    const int index = in ? clip + 1 : clip;
    // Both directions are refused now: -1 would lengthen the transition and 1 would shorten it.
    // Changing it from here on is up to trimTransitionIn() and trimTransitionOut().
    QVERIFY(!(in ? model.addTransitionByTrimInValid(row, index, -1)
                 : model.addTransitionByTrimOutValid(row, index, -1)));
    QVERIFY(!(in ? model.addTransitionByTrimInValid(row, index, 1)
                 : model.addTransitionByTrimOutValid(row, index, 1)));
    VERIFY_NO_EDIT(watch, model);
}

void TestTimelineTransitions::removeTransitionByTrim_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("in");
    QTest::addColumn<QString>("entries");
    QTest::addColumn<int>("clip");
    QTest::addColumn<QString>("made");
    // The two steps of 10 and 5 take 15 frames from A, while B keeps its own points 20-99.
    QTest::newRow("in point") << kA1 << true << "A:0-99 B:20-99 C:0-9" << 1
                              << "A:0-84 ~15 B:20-99 C:0-9";
    QTest::newRow("in point, main track")
        << kV1 << true << "A:0-99 B:20-99 C:0-9" << 1 << "A:0-84 ~15 B:20-99 C:0-9";
    QTest::newRow("out point") << kA1 << false << "A:0-99 B:0-99 C:0-9" << 0
                               << "A:0-99 ~15 B:15-99 C:0-9";
    // The clip after the transition is found where it is then, not two
    // rows on: the lifted transition leaves no gap on this track.
    QTest::newRow("out point, main track")
        << kV1 << false << "A:0-99 B:0-99 C:0-9" << 0 << "A:0-99 ~15 B:15-99 C:0-9";
}

void TestTimelineTransitions::removeTransitionByTrim()
{
    QFETCH(int, row);
    QFETCH(bool, in);
    QFETCH(QString, entries);
    QFETCH(int, clip);
    QFETCH(QString, made);
    MultitrackModel model;
    build(model, row, entries);
    // A drag of two steps.
    if (in) {
        // The first step puts the transition in front of the clip, whose index grows by one for
        // the second step. At the out point the transition comes after the clip and the index
        // stays.
        model.addTransitionByTrimIn(row, clip, -10);
        model.addTransitionByTrimIn(row, clip + 1, -5);
    } else {
        model.addTransitionByTrimOut(row, clip, -10);
        model.addTransitionByTrimOut(row, clip, -5);
    }
    QCOMPARE(TimelineFixture::entries(model, row), made);
    EditWatch watch(model);
    // Takes the sum of both steps, -15, and the index the clip had before the drag. At the in
    // point the transition now stands there.
    if (in)
        model.removeTransitionByTrimIn(row, clip, -15);
    else
        model.removeTransitionByTrimOut(row, clip, -15);
    // The dragged clip keeps the point it had before the drag.
    QCOMPARE(TimelineFixture::entries(model, row), entries);
    VERIFY_EDIT_CHECKS(watch, model, kChecks);
}

void TestTimelineTransitions::setTransitionDuration_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("entries");
    QTest::addColumn<int>("duration");
    QTest::addColumn<QString>("after");
    // Built as A:0-89 ~10 B:30-99.
    const QString plain = QStringLiteral("A:0-99 ~10 B:20-99");
    // No change is asked for, so none is announced. An empty text again stands for nothing done.
    QTest::newRow("the same") << kA1 << plain << 10 << "";
    // Both clips give the 5 extra frames, A at its end and B at its start. An edge trim would take
    // them from one of the two.
    QTest::newRow("longer") << kA1 << plain << 15 << "A:0-84 ~15 B:35-99";
    QTest::newRow("one frame") << kA1 << plain << 1 << "A:0-98 ~1 B:21-99";
    QTest::newRow("none") << kA1 << plain << 0 << "";
    QTest::newRow("negative") << kA1 << plain << -3 << "";
    // B counts 80 frames with those it lends. 79 leave it one, and A goes down to its first 21.
    QTest::newRow("the clip after keeps one") << kA1 << plain << 79 << "A:0-20 ~79 B:99-99";
    QTest::newRow("the clip after keeps none") << kA1 << plain << 80 << "";
    // A may go down to one frame here, 0-0, where trimTransitionInValid() insists on two.
    QTest::newRow("the clip before keeps one")
        << kA1 << "A:0-19 ~10 B:0-99" << 19 << "A:0-0 ~19 B:19-99";
    QTest::newRow("the clip before keeps none") << kA1 << "A:0-19 ~10 B:0-99" << 20 << "";
    QTest::newRow("main track") << kV1 << plain + " C:0-9" << 15 << "A:0-84 ~15 B:35-99 C:0-9";
}

void TestTimelineTransitions::setTransitionDuration()
{
    QFETCH(int, row);
    QFETCH(QString, entries);
    QFETCH(int, duration);
    QFETCH(QString, after);
    MultitrackModel model;
    build(model, row, entries);
    const QString before = TimelineFixture::entries(model, row);
    EditWatch watch(model);
    model.setTransitionDuration(row, 1, duration);
    if (after.isEmpty()) {
        QCOMPARE(TimelineFixture::entries(model, row), before);
        VERIFY_NO_EDIT(watch, model);
        return;
    }
    QCOMPARE(TimelineFixture::entries(model, row), after);
    QCOMPARE(model.data(model.index(1, 0, model.index(row, 0)), MultitrackModel::DurationRole)
                 .toInt(),
             duration);
    // Shared by the clip before and the transition. The start role is included even for entry 0,
    // which stays at 0.
    const QVector<int> left = {MultitrackModel::StartRole, MultitrackModel::OutRole,
                               MultitrackModel::DurationRole};
    QVERIFY(announced(watch, row, 0, left));
    QVERIFY(announced(watch, row, 1, left));
    QVERIFY(announced(watch, row, 2, {MultitrackModel::StartRole, MultitrackModel::InRole,
                                      MultitrackModel::DurationRole}));
    // The wipe and the mix run over the new length.
    QScopedPointer<Mlt::Transition> wipe(model.getClipTransition(row, 1, QStringLiteral("luma")));
    // Both run from 0 inside the transition, so the last frame is one less than the length. Left
    // at the old end, the wipe would finish too early or be cut off.
    QCOMPARE(wipe->get_out(), duration - 1);
    VERIFY_EDIT_CHECKS(watch, model, kChecks);
}

void TestTimelineTransitions::insertKeepsTransitionsWhole_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("after");
    // Built as A:0-89 (0..89) ~10 (90..99) B:10-99 (100..189) C:0-9.
    QTest::newRow("inside the clip before") << kA1 << 40 << "N:0-19 A:0-89 ~10 B:10-99 C:0-9";
    // 95 is a frame of the transition itself. It cannot be divided, so N goes in front of A like
    // an insertion anywhere else in the group.
    QTest::newRow("inside the transition") << kA1 << 95 << "N:0-19 A:0-89 ~10 B:10-99 C:0-9";
    QTest::newRow("inside the clip after") << kA1 << 150 << "N:0-19 A:0-89 ~10 B:10-99 C:0-9";
    // C covers 190 to 199 and no transition joins it, so N goes directly in front of it and stays
    // behind the group.
    QTest::newRow("the clip after the group") << kA1 << 192 << "A:0-89 ~10 B:10-99 N:0-19 C:0-9";
    QTest::newRow("main track") << kV1 << 150 << "N:0-19 A:0-89 ~10 B:10-99 C:0-9";
}

// A clip inserted into a clip goes in front of it; in front of a clip a
// transition joins, it goes in front of the first clip of the group.
void TestTimelineTransitions::insertKeepsTransitionsWhole()
{
    QFETCH(int, row);
    QFETCH(int, position);
    QFETCH(QString, after);
    MultitrackModel model;
    build(model, row, QStringLiteral("A:0-99 ~10 B:0-99 C:0-9"));
    QScopedPointer<Mlt::Producer> clip(clipOf(QStringLiteral("N:0-19")));
    EditWatch watch(model);
    // Checks just that the clip was taken. Where it went is seen in the text, since the position
    // asked for is not where it ends up.
    QVERIFY(model.insertClip(row, *clip, position) >= 0);
    QCOMPARE(TimelineFixture::entries(model, row), after);
    VERIFY_EDIT_CHECKS(watch, model, kChecks);
}

// The second part of a split plays a producer of its own: the transition
// after it plays that one too, and the first part's again once joined.
void TestTimelineTransitions::splitAndJoinNextToTransition()
{
    MultitrackModel model;
    build(model, kA1, QStringLiteral("A:0-99 ~10 B:0-99"));
    EditWatch watch(model);
    // The cut falls in front of the transition, so its neighbour is now the second part, A:40-89.
    model.splitClip(kA1, 0, 40);
    QCOMPARE(TimelineFixture::entries(model, kA1), QStringLiteral("A:0-39 A:40-89 ~10 B:10-99"));
    VERIFY_EDIT_CHECKS(watch, model, kChecks);
    model.joinClips(kA1, 0);
    QCOMPARE(TimelineFixture::entries(model, kA1), QStringLiteral("A:0-89 ~10 B:10-99"));
    VERIFY_EDIT_CHECKS(watch, model, kChecks);
    // Resizing goes through the links between the transition and its clips. It shows that they
    // still hold after the split and the join: both clips give 10 more frames.
    model.setTransitionDuration(kA1, 1, 20);
    QCOMPARE(TimelineFixture::entries(model, kA1), QStringLiteral("A:0-79 ~20 B:20-99"));
    VERIFY_EDIT_CHECKS(watch, model, kChecks);
}

void TestTimelineTransitions::crossFadeRendersBetweenColours()
{
    MultitrackModel model;
    makeDefaultTimeline(model);
    // Plain colours make the mixture measurable in one pixel. The length of 1000 gives the media
    // frames beyond the 50 that are used.
    Mlt::Producer red(profile(), "color:#ff0000");
    red.set("length", 1000);
    red.set_in_and_out(0, 49);
    Mlt::Producer blue(profile(), "color:#0000ff");
    blue.set("length", 1000);
    blue.set_in_and_out(0, 49);
    QCOMPARE(model.appendClip(kV1, red), 0);
    QCOMPARE(model.appendClip(kV1, blue), 1);
    // Frames 40 to 49 cross-fade from red to blue.
    QCOMPARE(model.addTransition(kV1, 1, 40), 1);
    VERIFY_TIMELINE_CHECKS(model, kChecks);

    // The frames 30 and 60 lie outside the transition and show the clips alone. The other three
    // are its first, a middle and its last frame.
    const QRgb before = pixel(model, 30);
    const QRgb first = pixel(model, 40);
    const QRgb middle = pixel(model, 45);
    const QRgb last = pixel(model, 49);
    const QRgb after = pixel(model, 60);
    auto text = [](QRgb c) {
        return QStringLiteral("(%1, %2, %3)").arg(qRed(c)).arg(qGreen(c)).arg(qBlue(c));
    };
    // Bounds instead of exact values, as rendering need not return the colours exactly.
    QVERIFY2(qRed(before) > 230 && qBlue(before) < 25, qPrintable(text(before)));
    QVERIFY2(qBlue(after) > 230 && qRed(after) < 25, qPrintable(text(after)));
    // Halfway through, red and blue must both be present in part, and green must stay low because
    // neither clip has any.
    QVERIFY2(qRed(middle) > 60 && qRed(middle) < 195 && qBlue(middle) > 60 && qBlue(middle) < 195
                 && qGreen(middle) < 40,
             qPrintable(text(middle)));
    // It runs from red to blue.
    QVERIFY2(qRed(first) > qRed(middle) && qRed(middle) > qRed(last), qPrintable(text(first) + text(last)));
    // Checked apart from red, so that the one colour has to come in while the other goes out.
    QVERIFY2(qBlue(first) < qBlue(middle) && qBlue(middle) < qBlue(last),
             qPrintable(text(first) + text(last)));
}

void TestTimelineTransitions::survivesSaveAndReload()
{
    const QString file = m_dir.filePath(QStringLiteral("transition.ovp"));
    {
        // The block ends the life of this model before the file is opened, so the checks below see
        // what was loaded and nothing else.
        MultitrackModel model;
        build(model, kA1, QStringLiteral("A:0-99 B:20-99 C:0-49"));
        // B moves from 100 to 90 and lends its frames 20 to 29. C stays at 180, which leaves a gap
        // of 10 in front of it.
        QCOMPARE(model.addTransition(kA1, 1, 90), 1);
        QCOMPARE(TimelineFixture::entries(model, kA1), QStringLiteral("A:0-89 ~10 B:30-99 _10 C:0-49"));
        QVERIFY(controller().saveXML(file, model.tractor(), false));
    }

    controller().resetURL();
    // A result of 0 means success.
    QCOMPARE(controller().open(file), 0);
    QVERIFY(controller().isMultitrack());
    MultitrackModel loaded;
    loaded.load();
    QVERIFY(loaded.tractor());
    QCOMPARE(TimelineFixture::entries(loaded, kA1), QStringLiteral("A:0-89 ~10 B:30-99 _10 C:0-49"));
    VERIFY_TIMELINE_CHECKS(loaded, kChecks);
    QScopedPointer<Mlt::Transition> audio(loaded.getClipTransition(kA1, 1, QStringLiteral("mix")));
    QVERIFY(audio);
    // The automatic cross-fade has to survive the file, where it is a property among others.
    QCOMPARE(audio->get_int("start"), -1);

    // The loaded references let the playlist move the clips with the
    // transition's edges.
    EditWatch watch(loaded);
    // The 15 more frames come from both clips: A ends at 74 instead of 89 and B starts at 45
    // instead of 30. The gap keeps its 10 frames, so C moves with the track.
    loaded.setTransitionDuration(kA1, 1, 25);
    QCOMPARE(TimelineFixture::entries(loaded, kA1), QStringLiteral("A:0-74 ~25 B:45-99 _10 C:0-49"));
    VERIFY_EDIT_CHECKS(watch, loaded, kChecks);
    // Shortens by moving the edge to the clip after. B gets 40 to 44 back and A stays at 0-74.
    loaded.trimTransitionOut(kA1, 2, -5);
    QCOMPARE(TimelineFixture::entries(loaded, kA1), QStringLiteral("A:0-74 ~20 B:40-99 _10 C:0-49"));
    VERIFY_EDIT_CHECKS(watch, loaded, kChecks);
    // Gives back the 20 frames the transition holds at this point: 75 to 94 to A and 20 to 39 to
    // B. A does not return to 0-99, since the trim before gave up its last 5 frames.
    loaded.removeTransition(kA1, 1);
    QCOMPARE(TimelineFixture::entries(loaded, kA1), QStringLiteral("A:0-94 B:20-99 _10 C:0-49"));
    VERIFY_EDIT_CHECKS(watch, loaded, kChecks);
}

// As the class is defined in this source file, its generated meta-object code has to be included
// below, after the definition.
ORVANTA_TEST_CORE_MAIN(TestTimelineTransitions)

#include "tst_timelinetransitions.moc"
