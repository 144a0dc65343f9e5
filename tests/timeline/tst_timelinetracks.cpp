/*
 * Exercises track handling in MultitrackModel: adding, inserting, removing, naming, muting,
 * hiding, locking and compositing tracks, and requests the model has to refuse. A test builds a
 * model, puts an EditWatch on it, makes an edit, then compares the state read back with the
 * signals the watch recorded. Row layouts are compared as text, so a table row can spell out a
 * scenario as steps and an outcome. Setup edits must be cleared from the watch or made before it
 * exists, otherwise they count towards the edit under test. The engine and the player settings are
 * shared by the whole process.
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
#include <QScopedPointer>
#include <QtTest>

#include <clocale>
#include <memory>

using namespace TimelineFixture;

namespace {

// The rows as "kind/name@tractor index", kinds v, a, f and t.
QString rowsText(const MultitrackModel& model)
{
    // The tractor index is printed beside the name because the two orders differ: the default
    // timeline reads "v/V2@3 v/V1@1 a/A1@2 a/A2@4", top row first, while the tractor holds the
    // tracks in the order they were added.
    QStringList rows;
    for (int row = 0; row < model.rowCount(); ++row) {
        const QModelIndex index = model.index(row, 0);
        // Uses the row number as an index into trackList(), so the list has to be in the same
        // order as the model's top-level rows.
        const Track& track = model.trackList().at(row);
        // The last branch takes whatever is not video, audio or filter, so a type added later
        // would show up as "t" until it gets a letter here.
        const char* kind = track.type == TrackTypeVideo   ? "v"
                         : track.type == TrackTypeAudio   ? "a"
                         : track.type == TrackTypeFilter  ? "f"
                                                          : "t";
        rows << QStringLiteral("%1/%2@%3")
                    .arg(QLatin1String(kind))
                    .arg(model.data(index, MultitrackModel::NameRole).toString())
                    .arg(track.mlt_index);
    }
    // A model without rows gives an empty string, which is what the "every track removed" scenario
    // expects.
    return rows.join(QLatin1Char(' '));
}

// The composite role of every row.
QString compositeText(const MultitrackModel& model)
{
    // The values are Qt::CheckState numbers: 0 is unchecked and 2 is checked. "2 0 0 0" therefore
    // means that just the top row composites.
    QStringList states;
    for (int row = 0; row < model.rowCount(); ++row)
        states << model.data(model.index(row, 0), MultitrackModel::CompositeRole).toString();
    return states.join(QLatin1Char(' '));
}

// Falls back to video for a word it does not know. A misspelt kind in an "insert" step thus
// inserts a video track instead of failing the step.
TrackType kindOf(const QString& word)
{
    if (word == QLatin1String("audio"))
        return TrackTypeAudio;
    if (word == QLatin1String("filter"))
        return TrackTypeFilter;
    if (word == QLatin1String("text"))
        return TrackTypeText;
    return TrackTypeVideo;
}

// Runs one step of a scenario: "video", "audio", "filter", "text" add a
// track; "insert R kind", "remove R" and "name R text" do what they say.
bool runStep(MultitrackModel& model, const QString& step)
{
    // Splits at single spaces, so a track name in a step has to be one word: "name 0 Top Left"
    // gives four words, misses the size check and is reported as an unknown step.
    const QStringList words = step.split(QLatin1Char(' '));
    const QString verb = words.value(0);
    // The verbs that add a track ignore further words. The others check the number of words first,
    // because at() must not be called past the end of the list.
    if (verb == QLatin1String("video"))
        model.addVideoTrack();
    else if (verb == QLatin1String("audio"))
        model.addAudioTrack();
    else if (verb == QLatin1String("filter"))
        model.addFilterTrack();
    else if (verb == QLatin1String("text"))
        model.addTextTrack();
    else if (verb == QLatin1String("insert") && words.size() == 3)
        model.insertTrack(words.at(1).toInt(), kindOf(words.at(2)));
    else if (verb == QLatin1String("remove") && words.size() == 2)
        model.removeTrack(words.at(1).toInt());
    else if (verb == QLatin1String("name") && words.size() == 3)
        model.setTrackName(words.at(1).toInt(), words.at(2));
    else
        return false;
    // True says that the step was understood and passed on, not that the model accepted it. The
    // caller has to check the effect itself.
    return true;
}

} // namespace

// Qt Test runs the private slots in the order they are declared. A slot called like a test with
// "_data" appended fills that test's table, so the two names have to stay in step when one is
// renamed.
class TestTimelineTracks : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    // Called after each test function and, for a test with a table, after each of its rows.
    void cleanup();

    void createIfNeeded();
    void createIfNeededOnEmptiedTimeline();
    void scenarios_data();
    void scenarios();
    void hostMakesNewTracksCurrent();
    void worksWithoutHost();
    void trackSwitches_data();
    void trackSwitches();
    void compositeState();
    void compositeLookupFindsEitherService();
    void gpuChoosesOverlay();
    void lockAndNameOneRowOnly();
    void refusedRequests_data();
    void refusedRequests();
    void staleIndexGivesNothing();
    void filterAndTextClips();
    void backgroundFollowsLongestTrack();
    void trackHeightAndScaleFactor_data();
    void trackHeightAndScaleFactor();
};

void TestTimelineTracks::initTestCase()
{
    // Has to come before the tests that build models. They use the controller's profile without
    // checking the singleton again.
    prepareEngine();
    QVERIFY(Mlt::Controller::singleton());
}

void TestTimelineTracks::cleanup()
{
    // gpuChoosesOverlay() turns this on. Resetting it here and not at the end of that test also
    // covers the case where a failed check leaves the test early.
    TamselSettings::singleton().setPlayerGPU(false);
}

void TestTimelineTracks::createIfNeeded()
{
    // A model that has no timeline yet must satisfy the invariant too, hence the check before the
    // first edit.
    MultitrackModel model;
    EditWatch watch(model);
    VERIFY_TIMELINE(model);

    QVERIFY(model.createIfNeeded());
    QCOMPARE(watch.created.count(), 1);
    VERIFY_EDIT(watch, model);
    QCOMPARE(rowsText(model), QStringLiteral("v/V1@1"));
    // Two tracks for one row: the background sits at tractor index 0, so the first real track gets
    // index 1.
    QCOMPARE(model.tractor()->count(), 2);
    // The first video track does not composite onto the background.
    QCOMPARE(compositeText(model), QStringLiteral("0"));
    // In MLT an explicit profile is one that was chosen rather than defaulted. Making the timeline
    // has to leave it settled.
    QVERIFY(Mlt::Controller::singleton()->profile().is_explicit());

    // A second call finds a track, answers true again and must not announce anything. Callers may
    // therefore ask before each use without marking the project as changed.
    QVERIFY(model.createIfNeeded());
    QVERIFY(watch.isQuiet());
}

void TestTimelineTracks::createIfNeededOnEmptiedTimeline()
{
    MultitrackModel model;
    EditWatch watch(model);
    // Leaves a model that has its tractor but no rows, a different state from a new model. The
    // clear() below removes the created signal of this call from the count.
    model.createIfNeeded();
    model.removeTrack(0);
    QCOMPARE(model.rowCount(), 0);
    VERIFY_TIMELINE(model);
    watch.clear();

    QVERIFY(model.createIfNeeded());
    // The tractor is still there, so a track is added without announcing a new timeline. The name
    // starts at V1 again since no video track is left.
    QCOMPARE(watch.created.count(), 0);
    VERIFY_EDIT(watch, model);
    QCOMPARE(rowsText(model), QStringLiteral("v/V1@1"));
}

void TestTimelineTracks::scenarios_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("rows");
    QTest::addColumn<QString>("composite");

    // Gives V1@1, A1@2, V2@3, A2@4 in the tractor. New video goes to the top row and new audio
    // below the rows there are, which gives the row order V2, V1, A1, A2.
    const QStringList defaults = {"video", "audio", "video", "audio"};
    QTest::newRow("first video track") << QStringList {"video"} << "v/V1@1" << "0";
    QTest::newRow("default timeline") << defaults << "v/V2@3 v/V1@1 a/A1@2 a/A2@4" << "2 0 0 0";
    // The new track takes tractor index 2, right above V1@1, and the later ones move up by one: A1
    // from 2 to 3, V2 from 3 to 4, A2 from 4 to 5. The old V2 is then renumbered to V3.
    QTest::newRow("insert video above V1")
        << defaults + QStringList {"insert 1 video"} << "v/V3@4 v/V2@2 v/V1@1 a/A1@3 a/A2@5"
        << "2 2 0 0 0";
    // At the top nothing has to move in the tractor: the new track is simply appended as index 5.
    QTest::newRow("insert video at the top")
        << defaults + QStringList {"insert 0 video"} << "v/V3@5 v/V2@3 v/V1@1 a/A1@2 a/A2@4"
        << "2 2 0 0 0";
    // Expects the same text as the next scenario. Default names follow the position, so the text
    // does not tell which of the two lower audio tracks is the new one.
    QTest::newRow("insert audio at A2")
        << defaults + QStringList {"insert 3 audio"} << "v/V2@3 v/V1@1 a/A1@2 a/A2@4 a/A3@5"
        << "2 0 0 0 0";
    QTest::newRow("insert audio at the end")
        << defaults + QStringList {"insert 4 audio"} << "v/V2@3 v/V1@1 a/A1@2 a/A2@4 a/A3@5"
        << "2 0 0 0 0";
    // Removing row 2 takes out the old V1@1, so the inserted V2@2 becomes V1@1, while "Top" is not
    // renumbered. The new bottom track was made with compositing and keeps it, hence the second 2.
    QTest::newRow("user names stay")
        << defaults + QStringList {"name 0 Top", "insert 1 video", "remove 2"}
        << "v/Top@3 v/V1@1 a/A1@2 a/A2@4" << "2 2 0 0";
    // The old V2 becomes V1 and drops from index 3 to 2, but it still composites: removal renames
    // tracks and leaves their compositing as it was.
    QTest::newRow("remove V1") << defaults + QStringList {"remove 1"} << "v/V1@2 a/A1@1 a/A2@3"
                               << "2 0 0";
    QTest::newRow("remove A1") << defaults + QStringList {"remove 2"} << "v/V2@2 v/V1@1 a/A1@3"
                               << "2 0 0";
    // Filter tracks are not renumbered like video and audio. Once Fx1 is gone, Fx2 moves from
    // index 3 to 2 under its old name.
    QTest::newRow("filter track keeps its name")
        << QStringList {"video", "filter", "filter", "remove 1"} << "v/V1@1 f/Fx2@2" << "0 0";
    // Kinds other than video go to the end of the rows in the order they were added, and each kind
    // has a counter of its own: T1, Fx1, T2, A1.
    QTest::newRow("kinds after audio") << QStringList {"video", "text", "filter", "text", "audio"}
                                       << "v/V1@1 t/T1@2 f/Fx1@3 t/T2@4 a/A1@5" << "0 0 0 0 0";
    // What decides on compositing is being the first video track, not having the lowest index: V1
    // sits at index 2 above the audio track's 1 and still reads 0.
    QTest::newRow("audio first") << QStringList {"audio", "video"} << "v/V1@2 a/A1@1" << "0 0";
    QTest::newRow("filter first") << QStringList {"filter"} << "f/Fx1@1" << "0";
    QTest::newRow("text first") << QStringList {"text"} << "t/T1@1" << "0";

    // Inserting a track of another kind than the row's: what the undo of a
    // track removal asks for. The track comes back at its place.
    QTest::newRow("bottom video track back")
        << defaults + QStringList {"remove 1", "insert 1 video"} << "v/V2@3 v/V1@2 a/A1@1 a/A2@4"
        << "2 0 0 0";
    // The new track becomes V1@1 and shifts all four others by one, so the old V1 is now V2@2.
    // Both of these read 0, and just the old V2, now V3@4, composites.
    QTest::newRow("video past the end becomes the bottom")
        << defaults + QStringList {"insert 9 video"} << "v/V3@4 v/V2@2 v/V1@1 a/A1@3 a/A2@5"
        << "2 0 0 0 0";
    // Video rows stay together at the top. An audio track asked for at row 0 therefore ends up
    // under both of them, at row 2 or lower.
    QTest::newRow("audio at a video row goes below the video")
        << defaults + QStringList {"insert 0 audio"} << "v/V2@4 v/V1@1 a/A1@2 a/A2@3 a/A3@5"
        << "2 0 0 0 0";
    // The row comes back, the tractor index need not: A1 was at 2, and after the removal moved V2
    // down to 2 the returning track takes 3.
    QTest::newRow("A1 back") << defaults + QStringList {"remove 2", "insert 2 audio"}
                             << "v/V2@2 v/V1@1 a/A1@3 a/A2@4" << "2 0 0 0";
    QTest::newRow("only audio, first one back")
        << QStringList {"audio", "audio", "remove 0", "insert 0 audio"} << "a/A1@1 a/A2@2" << "0 0";
    // Row 2 equals the number of rows left, so this is an insertion right at the end.
    QTest::newRow("filter track back")
        << QStringList {"video", "audio", "filter", "remove 2", "insert 2 filter"}
        << "v/V1@1 a/A1@2 f/Fx1@3" << "0 0 0";
    // The returning track is called Fx1 beside the surviving Fx2. Counting the filter tracks and
    // adding one would have given a second Fx2.
    QTest::newRow("first of two filter tracks back")
        << QStringList {"video", "filter", "filter", "remove 1", "insert 1 filter"}
        << "v/V1@1 f/Fx1@2 f/Fx2@3" << "0 0 0";
    // The text track returns to row 2 but to tractor index 4, behind A2@3. Rows and tractor
    // indexes are independent here as well.
    QTest::newRow("text track between audio tracks back")
        << QStringList {"video", "audio", "text", "audio", "remove 2", "insert 2 text"}
        << "v/V1@1 a/A1@2 t/T1@4 a/A2@3" << "0 0 0 0";
    QTest::newRow("audio track after a filter track back")
        << QStringList {"video", "filter", "audio", "remove 2", "insert 2 audio"}
        << "v/V1@1 f/Fx1@2 a/A1@3" << "0 0 0";
    // Row 1 is past the only audio row, yet the video track goes above it and does not composite,
    // being the first of its kind.
    QTest::newRow("video into an audio-only timeline")
        << QStringList {"audio", "insert 1 video"} << "v/V1@2 a/A1@1" << "0 0";
    QTest::newRow("every track removed") << QStringList {"video", "audio", "remove 0", "remove 0"}
                                         << "" << "";
}

void TestTimelineTracks::scenarios()
{
    QFETCH(QStringList, steps);
    QFETCH(QString, rows);
    QFETCH(QString, composite);

    MultitrackModel model;
    FakeTimelineHost host;
    model.setHost(&host);
    EditWatch watch(model);
    for (const QString& step : steps) {
        // The step is the failure message, so a failing scenario names the step it stopped at.
        QVERIFY2(runStep(model, step), qPrintable(step));
        // Every step is one edit that leaves a sound timeline.
        QVERIFY2(watch.modified.count() == 1, qPrintable(step));
        // The next pass expects exactly one modified signal again. This works only if the check
        // leaves the watch empty; otherwise the second step would count two.
        VERIFY_EDIT(watch, model);
    }
    QCOMPARE(rowsText(model), rows);
    QCOMPARE(compositeText(model), composite);
}

void TestTimelineTracks::hostMakesNewTracksCurrent()
{
    MultitrackModel model;
    EditWatch watch(model);
    FakeTimelineHost host;
    model.setHost(&host);
    makeDefaultTimeline(model);
    // The filter and text tracks appear in none of the expected calls: the first four come from
    // the default timeline and the last two from insertTrack(). Adding such a track leaves the
    // current one alone.
    model.addFilterTrack();
    model.addTextTrack();
    model.insertTrack(1, TrackTypeVideo);
    model.insertTrack(4, TrackTypeAudio);
    // The row named is the new track's row at that moment. V1 and V2 are both announced as row 0,
    // since each was at the top when it was made.
    QCOMPARE(host.calls, QStringList({"setCurrentTrack 0", "setCurrentTrack 1", "setCurrentTrack 0",
                                      "setCurrentTrack 3", "setCurrentTrack 1",
                                      "setCurrentTrack 4"}));
}

void TestTimelineTracks::worksWithoutHost()
{
    MultitrackModel model;
    EditWatch watch(model);
    // A model starts without a host, so the edits below run through the branches that have nobody
    // to tell.
    QVERIFY(!model.host());
    makeDefaultTimeline(model);
    model.insertTrack(1, TrackTypeVideo);
    model.removeTrack(0);
    VERIFY_TIMELINE(model);
}

void TestTimelineTracks::trackSwitches_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QString>("step");
    // The expected "hide" property of the track's playlist, a bit mask in MLT: 1 stops the
    // picture, 2 stops the sound, 3 stops both.
    QTest::addColumn<int>("hide");

    // Rows of the default timeline: 0 V2, 1 V1, 2 A1, 3 A2.
    QTest::newRow("mute video") << 1 << QStringList() << "mute" << 2;
    // Unmuting a track that is not muted leaves the mask at 0, but trackSwitches() still expects
    // one announced change. The setter does not skip a request that alters nothing.
    QTest::newRow("unmute unmuted video") << 1 << QStringList() << "unmute" << 0;
    QTest::newRow("unmute muted video") << 1 << QStringList {"mute"} << "unmute" << 0;
    QTest::newRow("hide video") << 1 << QStringList() << "hide" << 1;
    QTest::newRow("hide muted video") << 1 << QStringList {"mute"} << "hide" << 3;
    QTest::newRow("show hidden muted video") << 1 << QStringList {"mute", "hide"} << "show" << 2;
    // An audio track starts with its picture bit set. Muting adds 2 to that 1, which gives 3, and
    // unmuting goes back to 1, not to 0.
    QTest::newRow("mute audio") << 2 << QStringList() << "mute" << 3;
    QTest::newRow("unmute audio") << 2 << QStringList {"mute"} << "unmute" << 1;
    QTest::newRow("show audio") << 2 << QStringList() << "show" << 0;
}

void TestTimelineTracks::trackSwitches()
{
    QFETCH(int, row);
    QFETCH(QStringList, before);
    QFETCH(QString, step);
    QFETCH(int, hide);

    MultitrackModel model;
    EditWatch watch(model);
    makeDefaultTimeline(model);
    // Words other than the two mute ones go to setTrackHidden(), where "hide" sets the bit and the
    // remaining word, "show", clears it.
    auto apply = [&](const QString& what) {
        if (what == QLatin1String("mute") || what == QLatin1String("unmute"))
            model.setTrackMute(row, what == QLatin1String("mute"));
        else
            model.setTrackHidden(row, what == QLatin1String("hide"));
    };
    for (const QString& what : before)
        apply(what);
    // The switches in "before" have announced themselves too. Without this the count below would
    // include them.
    watch.clear();

    apply(step);
    QCOMPARE(model.trackPlaylist(row)->get_int("hide"), hide);
    // One change of the one role on the one row.
    QCOMPARE(watch.dataChanged.count(), 1);
    const QList<QVariant> arguments = watch.dataChanged.first();
    QCOMPARE(arguments.at(0).toModelIndex(), model.index(row, 0));
    // "unmute" also ends in "mute", so the one test covers both words.
    const int role = step.endsWith(QLatin1String("mute")) ? int(MultitrackModel::MuteRole)
                                                            : int(MultitrackModel::HiddenRole);
    QCOMPARE(arguments.at(2).value<QVector<int>>(), QVector<int>({role}));
    VERIFY_EDIT(watch, model);
    // The roles return the masked bit itself, not 0 or 1: a muted track reads 2 and a hidden one
    // reads 1. With a mask of 3 both are set independently.
    QCOMPARE(model.data(model.index(row, 0), MultitrackModel::MuteRole).toInt(), hide & 2);
    QCOMPARE(model.data(model.index(row, 0), MultitrackModel::HiddenRole).toInt(), hide & 1);
}

void TestTimelineTracks::compositeState()
{
    MultitrackModel model;
    EditWatch watch(model);
    makeDefaultTimeline(model);
    watch.clear();
    // The index can be used throughout because the test changes no rows.
    const QModelIndex v1 = model.index(1, 0);
    QCOMPARE(model.data(v1, MultitrackModel::CompositeRole).toInt(), int(Qt::Unchecked));

    // V1 is made without active compositing but can still be switched on, so off is a state of the
    // track and not a lack of the transition.
    model.setTrackComposite(1, Qt::Checked);
    QCOMPARE(model.data(v1, MultitrackModel::CompositeRole).toInt(), int(Qt::Checked));
    VERIFY_EDIT(watch, model);
    // There is no third state to store: partially checked is taken as on and reads back as
    // checked.
    model.setTrackComposite(1, Qt::PartiallyChecked);
    QCOMPARE(model.data(v1, MultitrackModel::CompositeRole).toInt(), int(Qt::Checked));
    VERIFY_EDIT(watch, model);
    model.setTrackComposite(1, Qt::Unchecked);
    QCOMPARE(model.data(v1, MultitrackModel::CompositeRole).toInt(), int(Qt::Unchecked));
    VERIFY_EDIT(watch, model);

    // An audio track has nothing to composite, and still hears of it.
    model.setTrackComposite(2, Qt::Checked);
    QCOMPARE(model.data(model.index(2, 0), MultitrackModel::CompositeRole).toInt(), 0);
    QCOMPARE(watch.dataChanged.count(), 1);
    VERIFY_EDIT(watch, model);
}

void TestTimelineTracks::compositeLookupFindsEitherService()
{
    MultitrackModel model;
    EditWatch watch(model);
    makeDefaultTimeline(model);
    // Transitions address tracks by tractor index. Row 1 would happen to give the same number for
    // V1 here, but the two are not interchangeable.
    const int v1 = model.trackList().at(1).mlt_index;

    // A project made with GPU processing, opened without it. Movit's
    // services need OpenGL, so a blend under the overlay's name stands in.
    QScopedPointer<Mlt::Transition> blend(model.getTransition("frei0r.cairoblend", v1));
    QVERIFY(blend);
    QScopedPointer<Mlt::Field> field(model.tractor()->field());
    // The blend has to leave the field first. With both planted, the lookup below could return the
    // blend, and the overlay would go untested.
    field->disconnect_service(*blend);
    Mlt::Transition overlay(Mlt::Controller::singleton()->profile(), "frei0r.cairoblend");
    overlay.set("mlt_service", "movit.overlay");
    // Active compositing is stored as "disable" 0, which the role shows as 2 further down.
    overlay.set("disable", 0);
    // Planted from the background at index 0 up to V1, the pair of tracks the lookup has to match.
    model.tractor()->plant_transition(overlay, 0, v1);

    QScopedPointer<Mlt::Transition> found(model.getCompositeTransition(v1));
    QVERIFY(found);
    QCOMPARE(QString(found->get("mlt_service")), QStringLiteral("movit.overlay"));
    QCOMPARE(model.data(model.index(1, 0), MultitrackModel::CompositeRole).toInt(), 2);
    // Switching off sets "disable" and leaves the transition planted. The change is visible
    // through "found" because an MLT wrapper refers to the service and does not copy it.
    model.setTrackComposite(1, Qt::Unchecked);
    QCOMPARE(found->get_int("disable"), 1);
    VERIFY_TIMELINE(model);
}

void TestTimelineTracks::gpuChoosesOverlay()
{
    // Has to be set before the tracks are made, since the service is chosen when a video track is
    // added.
    TamselSettings::singleton().setPlayerGPU(true);
    // The log is shared by the process. An older message of the same text would otherwise satisfy
    // the check near the end.
    LogCapture::instance()->clear();
    MultitrackModel model;
    EditWatch watch(model);
    model.createIfNeeded();
    model.addVideoTrack();
    VERIFY_TIMELINE(model);
    QCOMPARE(model.rowCount(), 2);
    // Movit's overlay exists only where OpenGL does; without it a video
    // track is added without compositing.
    const bool movit
        = Mlt::Transition(Mlt::Controller::singleton()->profile(), "movit.overlay").is_valid();
    for (const Track& track : model.trackList()) {
        QScopedPointer<Mlt::Transition> composite(model.getCompositeTransition(track.mlt_index));
        QCOMPARE(bool(composite), movit);
        if (composite)
            QCOMPARE(QString(composite->get("mlt_service")), QStringLiteral("movit.overlay"));
    }
    QCOMPARE(LogCapture::instance()->contains(Logger::Debug, "composite is invalid!"), !movit);
    // Row 0 is the second video track, the one that composites by default. Where the overlay could
    // not be made there is nothing to switch on, and the role answers 0.
    QCOMPARE(model.data(model.index(0, 0), MultitrackModel::CompositeRole).toInt(), movit ? 2 : 0);
}

void TestTimelineTracks::lockAndNameOneRowOnly()
{
    MultitrackModel model;
    EditWatch watch(model);
    makeDefaultTimeline(model);
    watch.clear();

    model.setTrackLock(2, true);
    VERIFY_EDIT(watch, model);
    // Goes over all rows so that a lock reaching a neighbour is noticed as well as one that misses
    // row 2.
    for (int row = 0; row < model.rowCount(); ++row)
        QCOMPARE(model.data(model.index(row, 0), MultitrackModel::LockedRole).toInt(),
                 row == 2 ? 1 : 0);
    model.setTrackLock(2, false);
    VERIFY_EDIT(watch, model);
    QCOMPARE(model.data(model.index(2, 0), MultitrackModel::LockedRole).toInt(), 0);

    // The accents check the encoding: MLT properties are plain bytes, and the name has to come
    // back intact when they are read as UTF-8.
    model.setTrackName(3, QStringLiteral("Musique été"));
    QCOMPARE(QString::fromUtf8(model.trackPlaylist(3)->get("orvanta:name")),
             QStringLiteral("Musique été"));
    QCOMPARE(watch.dataChanged.count(), 1);
    VERIFY_EDIT(watch, model);
}

void TestTimelineTracks::refusedRequests_data()
{
    QTest::addColumn<QString>("request");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("clip");

    // Rows of the default timeline with a clip on V1; row 1 holds "A:0-99".
    for (int row : {-1, 4, 1000000}) {
        // With rows 0 to 3 present, -1 is just below the range, 4 is the first row past it, and
        // 1000000 is far outside.
        const QByteArray r = QByteArray::number(row);
        QTest::newRow("setTrackName " + r) << "setTrackName" << row << 0;
        QTest::newRow("setTrackMute " + r) << "setTrackMute" << row << 0;
        QTest::newRow("setTrackHidden " + r) << "setTrackHidden" << row << 0;
        QTest::newRow("setTrackComposite " + r) << "setTrackComposite" << row << 0;
        QTest::newRow("setTrackLock " + r) << "setTrackLock" << row << 0;
        QTest::newRow("removeTrack " + r) << "removeTrack" << row << 0;
        QTest::newRow("addFilter " + r) << "addFilter" << row << 0;
        QTest::newRow("addText " + r) << "addText" << row << 0;
        QTest::newRow("splitClip track " + r) << "splitClip" << row << 0;
        QTest::newRow("joinClips track " + r) << "joinClips" << row << 0;
        QTest::newRow("addMixReferences track " + r) << "addMixReferences" << row << 0;
        QTest::newRow("removeRegion " + r) << "removeRegion" << row << 0;
        QTest::newRow("insertOrAdjustBlankAt " + r) << "insertOrAdjustBlankAt" << row << 0;
    }
    // V1 holds one entry, number 0, so 1 is the first index past its end.
    for (int clip : {-1, 1, 2, 1000000}) {
        const QByteArray c = QByteArray::number(clip);
        QTest::newRow("splitClip clip " + c) << "splitClip" << 1 << clip;
        QTest::newRow("joinClips clip " + c) << "joinClips" << 1 << clip;
        QTest::newRow("addMixReferences clip " + c) << "addMixReferences" << 1 << clip;
        QTest::newRow("clearMixReferences clip " + c) << "clearMixReferences" << 1 << clip;
    }
    // Split frames outside the clip or on its first frame.
    QTest::newRow("split before the clip") << "splitAt" << 1 << -5;
    // For "splitAt" the last column holds the frame and the clip is entry 0. A split at 0 would
    // leave the first part empty; at 100 the second would be, as A ends at frame 99.
    QTest::newRow("split at its first frame") << "splitAt" << 1 << 0;
    QTest::newRow("split past its end") << "splitAt" << 1 << 100;
    QTest::newRow("addFilter null") << "addFilterNull" << 0 << 0;
    QTest::newRow("addText on audio") << "addText" << 2 << 0;
    // Row 1 exists, but the default timeline has no filter track to receive the clip.
    // filterAndTextClips() shows the same call succeeding once there is one.
    QTest::newRow("addFilter without filter track") << "addFilter" << 1 << 0;
    // Row 0 is translated to an invalid index by the test, and row 1 in the next line to a track's
    // own index, which is no clip either.
    QTest::newRow("audioLevelsReady invalid") << "audioLevelsReady" << 0 << 0;
    QTest::newRow("audioLevelsReady track row") << "audioLevelsReady" << 1 << 0;
    QTest::newRow("audioLevelsReady other model") << "audioLevelsReadyOther" << 1 << 0;
    QTest::newRow("refreshTrackList") << "refreshTrackList" << 0 << 0;
    // For "insertTrack" the last column is cast to TrackType, which allows values that are none of
    // the four kinds.
    QTest::newRow("insertTrack of no kind") << "insertTrack" << 1 << 7;
    QTest::newRow("insertTrack of kind 0") << "insertTrack" << 1 << 0;
}

void TestTimelineTracks::refusedRequests()
{
    QFETCH(QString, request);
    QFETCH(int, row);
    QFETCH(int, clip);

    MultitrackModel model;
    FakeTimelineHost host;
    model.setHost(&host);
    makeDefaultTimeline(model);
    QVERIFY(setEntries(model, 1, QStringLiteral("A:0-99")));
    // Made after the setup, so that it has seen nothing but the request. The host's list already
    // holds the calls of the default timeline and is cleared for the same reason.
    EditWatch watch(model);
    const QString before = entries(model, 1);
    const TrackList tracks = model.trackList();
    host.calls.clear();

    QScopedPointer<Mlt::Producer> producer(colourClip(QStringLiteral("F"), 50));
    if (request == QLatin1String("setTrackName"))
        model.setTrackName(row, QStringLiteral("x"));
    else if (request == QLatin1String("setTrackMute"))
        model.setTrackMute(row, true);
    else if (request == QLatin1String("setTrackHidden"))
        model.setTrackHidden(row, true);
    else if (request == QLatin1String("setTrackComposite"))
        model.setTrackComposite(row, Qt::Checked);
    else if (request == QLatin1String("setTrackLock"))
        model.setTrackLock(row, true);
    else if (request == QLatin1String("removeTrack"))
        model.removeTrack(row);
    else if (request == QLatin1String("addFilter"))
        model.addFilter(row, producer.data());
    else if (request == QLatin1String("addFilterNull"))
        model.addFilter(row, nullptr);
    else if (request == QLatin1String("addText"))
        model.addText(row, nullptr);
    else if (request == QLatin1String("splitClip"))
        model.splitClip(row, clip, 50);
    else if (request == QLatin1String("splitAt"))
        model.splitClip(row, 0, clip);
    else if (request == QLatin1String("joinClips"))
        model.joinClips(row, clip);
    else if (request == QLatin1String("addMixReferences"))
        model.addMixReferences(row, clip);
    else if (request == QLatin1String("clearMixReferences"))
        model.clearMixReferences(row, clip);
    else if (request == QLatin1String("removeRegion"))
        model.removeRegion(row, 10, 10);
    else if (request == QLatin1String("insertOrAdjustBlankAt"))
        model.insertOrAdjustBlankAt({row}, 10, 10);
    else if (request == QLatin1String("audioLevelsReady"))
        model.audioLevelsReady(row ? model.index(row, 0) : QModelIndex());
    else if (request == QLatin1String("audioLevelsReadyOther")) {
        MultitrackModel other;
        makeDefaultTimeline(other);
        model.audioLevelsReady(other.index(0, 0, other.index(row, 0)));
    } else if (request == QLatin1String("insertTrack"))
        model.insertTrack(row, TrackType(clip));
    else if (request == QLatin1String("refreshTrackList"))
        model.refreshTrackList();
    else
        QFAIL("unknown request");

    // Refusing means silence as well: no signal, the same clips, the same number of tracks and no
    // call to the host.
    VERIFY_NO_EDIT(watch, model);
    QCOMPARE(entries(model, 1), before);
    QCOMPARE(model.trackList().size(), tracks.size());
    QVERIFY(host.calls.isEmpty());

    // Queries answer a missing track with -1.
    QCOMPARE(model.getClipOfPosition(row + 100, 0), -1);
    // These run after each request, whatever the table row. In the query above, adding 100 turns
    // even row -1 into 99, well past the last track.
    QCOMPARE(model.clipIndex(-1, 0), -1);
    QCOMPARE(model.getStartPositionOfClip(1, 5), -1);
}

void TestTimelineTracks::staleIndexGivesNothing()
{
    MultitrackModel model;
    EditWatch watch(model);
    makeDefaultTimeline(model);
    // The gap counts as an entry: A is 0, the five blank frames are 1 and B is 2. That is why the
    // index below asks for row 2.
    QVERIFY(setEntries(model, 3, QStringLiteral("A:0-9 _5 B:0-9")));
    const QModelIndex clip = model.index(2, 0, model.index(3, 0));
    // Shows that the index was good before the removal, so the empty answers afterwards come from
    // the missing track.
    QCOMPARE(model.data(clip, MultitrackModel::DurationRole).toInt(), 10);

    // A view may still hold the index of a clip whose track has gone.
    model.removeTrack(3);
    QVERIFY(!model.data(clip, MultitrackModel::DurationRole).isValid());
    QVERIFY(!model.data(clip, MultitrackModel::NameRole).isValid());
    QVERIFY(!model.parent(clip).isValid());
    QCOMPARE(model.rowCount(clip), 0);
    // A clip row has no children, and a track row no column 1.
    QVERIFY(!model.index(0, 0, model.index(0, 0, model.index(1, 0))).isValid());
    QVERIFY(!model.index(0, 1).isValid());
}

void TestTimelineTracks::filterAndTextClips()
{
    MultitrackModel model;
    EditWatch watch(model);
    makeDefaultTimeline(model);
    QScopedPointer<Mlt::Producer> filterClip(colourClip(QStringLiteral("F"), 500));
    watch.clear();

    // Without a filter track nothing is added.
    model.addFilter(1, filterClip.data());
    VERIFY_NO_EDIT(watch, model);

    const int filterRow = model.addFilterTrack();
    const int textRow = model.addTextTrack();
    QVERIFY(setEntries(model, textRow, QStringLiteral("T:0-19")));
    watch.clear();

    // Row 1 is a video track, and the clip still goes to the filter track. Of its 500 frames the
    // entry takes 0 to 100, which is 101 frames.
    model.addFilter(1, filterClip.data());
    QCOMPARE(entries(model, filterRow), QStringLiteral("F:0-100"));
    QCOMPARE(watch.seeked.count(), 1);
    // The view is sent to the start of the new clip: 0 on the empty filter track, then 20 on the
    // text track, behind the 20 frames of T.
    QCOMPARE(watch.seeked.first().first().toInt(), 0);
    VERIFY_EDIT(watch, model);

    // A text track takes the filter clip itself.
    model.addFilter(textRow, filterClip.data());
    QCOMPARE(entries(model, textRow), QStringLiteral("T:0-19 F:0-100"));
    QCOMPARE(watch.seeked.first().first().toInt(), 20);
    VERIFY_EDIT(watch, model);

    // A transparent clip of 201 frames, whatever producer is given.
    model.addText(0, filterClip.data());
    const std::unique_ptr<Mlt::Playlist> v2 = model.trackPlaylist(0);
    QCOMPARE(v2->count(), 1);
    QScopedPointer<Mlt::ClipInfo> info(v2->clip_info(0));
    QCOMPARE(info->frame_count, 201);
    QCOMPARE(QString(info->producer->get("mlt_service")), QStringLiteral("color"));
    VERIFY_EDIT(watch, model);
}

void TestTimelineTracks::backgroundFollowsLongestTrack()
{
    MultitrackModel model;
    EditWatch watch(model);
    makeDefaultTimeline(model);
    QVERIFY(setEntries(model, 1, QStringLiteral("A:0-119")));
    // At 300 frames the audio track is the longest and determines the length. The video track's
    // 120 take over once it has been removed.
    QVERIFY(setEntries(model, 2, QStringLiteral("B:0-299")));
    VERIFY_TIMELINE(model);
    watch.clear();

    // No change of length, no durationChanged().
    model.splitClip(1, 0, 60);
    QCOMPARE(watch.durationChanged.count(), 0);
    VERIFY_EDIT(watch, model);

    model.removeTrack(2);
    QCOMPARE(watch.durationChanged.count(), 1);
    VERIFY_EDIT(watch, model);
    QScopedPointer<Mlt::Producer> background(model.tractor()->track(0));
    // The background is track 0 of the tractor and has to shrink with the timeline, not only grow.
    QCOMPARE(background->get_playtime(), 120);

    // Without any track the background keeps one frame.
    while (model.rowCount())
        model.removeTrack(0);
    VERIFY_TIMELINE(model);
}

void TestTimelineTracks::trackHeightAndScaleFactor_data()
{
    QTest::addColumn<QString>("property");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<double>("expected");

    // An empty string stands for a property that is not set at all; the test then skips storing
    // it.
    QTest::newRow("height missing") << "orvanta:trackHeight" << "" << 30.0;
    QTest::newRow("height 0") << "orvanta:trackHeight" << "0" << 30.0;
    // For the height just 0 counts as unset, so -5 is returned as it is. The scale factor differs:
    // -2 falls back to 1.01 like 0 does.
    QTest::newRow("height negative") << "orvanta:trackHeight" << "-5" << -5.0;
    QTest::newRow("height 42") << "orvanta:trackHeight" << "42" << 42.0;
    QTest::newRow("scale missing") << "orvanta:scaleFactor" << "" << 1.01;
    QTest::newRow("scale 0") << "orvanta:scaleFactor" << "0" << 1.01;
    QTest::newRow("scale negative") << "orvanta:scaleFactor" << "-2" << 1.01;
    QTest::newRow("scale 2.5") << "orvanta:scaleFactor" << "2.5" << 2.5;
}

void TestTimelineTracks::trackHeightAndScaleFactor()
{
    QFETCH(QString, property);
    QFETCH(QString, stored);
    QFETCH(double, expected);
    const bool height = property == QLatin1String("orvanta:trackHeight");

    MultitrackModel model;
    EditWatch watch(model);
    // The spies are connected before the first call, so they also prove that setting a value
    // without a tractor announces nothing.
    QSignalSpy heightChanged(&model, &MultitrackModel::trackHeightChanged);
    QSignalSpy scaleChanged(&model, &MultitrackModel::scaleFactorChanged);
    // Without a tractor: the defaults, and nothing is stored.
    model.setTrackHeight(77);
    model.setScaleFactor(3.0);
    QCOMPARE(model.trackHeight(), 30);
    QCOMPARE(model.scaleFactor(), 1.01);
    QCOMPARE(heightChanged.count() + scaleChanged.count(), 0);

    model.createIfNeeded();
    // Written to the tractor directly, as a loaded project would bring it. This passes by the
    // setters, so the spies still stand at 0.
    if (!stored.isEmpty())
        model.tractor()->set(property.toUtf8().constData(), stored.toUtf8().constData());
    QCOMPARE(height ? double(model.trackHeight()) : model.scaleFactor(), expected);
    // QML reads the value through the property system, so the meta-property has to agree with the
    // getter.
    QCOMPARE(model.property(height ? "trackHeight" : "scaleFactor").toDouble(), expected);

    if (height)
        model.setTrackHeight(55);
    else
        model.setScaleFactor(0.5);
    QCOMPARE(height ? double(model.trackHeight()) : model.scaleFactor(), height ? 55.0 : 0.5);
    // Exactly one signal for one change. The other spy is not looked at.
    QCOMPARE(height ? heightChanged.count() : scaleChanged.count(), 1);
}

// The class has Q_OBJECT but lives in a source file, so its generated meta-object code has to be
// included here, after the class definition.
ORVANTA_TEST_CORE_MAIN(TestTimelineTracks)
#include "tst_timelinetracks.moc"
