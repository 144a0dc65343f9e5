/*
 * Runs the timeline's undo commands on a real model and engine and compares the project, written
 * out as XML, before and after each step. A new model, undo stack and sample project are built
 * ahead of each test and each data row, and the stack is torn down before the model its commands
 * refer to. Most tests push a command and walk it back and forth through the cycle macros, which
 * demand the same text after every undo and after every redo. A probe command and a watching host
 * look inside a running command, at the selection, the undo flag and the engine section. Other
 * tests cover merging, and edits whose clips or tracks have been rebuilt in between.
 */
#include "commandtestutil.h"
#include "editwatch.h"
#include "faketimelinehost.h"
#include "logcapture.h"
#include "testsupport.h"
#include "timelinefixture.h"
#include "timelineinvariant.h"

#include "abstractcommand.h"
#include "addtrackcommand.h"
#include "appendclipcommand.h"
#include "compositetrackcommand.h"
#include "fadeincommand.h"
#include "fadeoutcommand.h"
#include "hidetrackcommand.h"
#include "insertclipcommand.h"
#include "inserttrackcommand.h"
#include "liftclipcommand.h"
#include "locktrackcommand.h"
#include "moveclipcommand.h"
#include "multitrackmodel.h"
#include "mutetrackcommand.h"
#include "nametrackcommand.h"
#include "overwriteclipcommand.h"
#include "removeclipcommand.h"
#include "removetrackcommand.h"
#include "splitcommand.h"
#include "trimclipincommand.h"
#include "trimclipoutcommand.h"
#include "updateclipcommand.h"

#include <enginecriticalsection.h>
#include <mltcontroller.h>
#include <tamselsettings.h>

#include <QApplication>
#include <QScopedPointer>
#include <QUndoStack>
#include <QtTest>

#include <clocale>
#include <functional>
#include <memory>

using namespace CommandTest;
using Timeline::AbstractCommand;

namespace {

// Rows of the sample project's four tracks as the model counts them. V1 is the main video track.
// They are not the engine's track indexes, which come from trackList().
const int kV2 = 0;
const int kV1 = 1;
const int kA1 = 2;
const int kA2 = 3;

using CommandFactory = std::function<QUndoCommand*(MultitrackModel&)>;

// A command that only records what the base does around it.
class ProbeCommand : public AbstractCommand
{
public:
    // The default id of -1 is Qt's value for a command that does not merge. The selection passed
    // in is the one the first redo makes, not the one in force.
    ProbeCommand(MultitrackModel& model, TIMELINE_SELECTION selectionToMake, int id = -1,
                 AbstractCommand* parent = nullptr)
        : AbstractCommand(model, parent)
        , m_make(selectionToMake)
        , m_id(id)
    {
    }
    int id() const override { return m_id; }
    // Agrees to every merge and counts the requests. A count of 0 therefore shows that the stack
    // did not ask, and after a merge the stack deletes the command that was being pushed.
    bool mergeWith(const QUndoCommand*) override { return ++merges, true; }

    int redos = 0;
    int undos = 0;
    int merges = 0;
    // The three lists gain one entry for each redo or undo, in the order they ran, so last() tells
    // about the latest run.
    QList<TIMELINE_SELECTION> seenInside;
    QList<bool> flagInside;
    QList<bool> heldInside;

protected:
    void redo_impl() override
    {
        // Recorded before anything is changed, so the entry shows the state that the base class
        // prepared.
        record();
        // Only the first redo selects. Whatever selection stands after a later redo must have been
        // put back by the base class.
        if (redos++ == 0)
            m_model.setSelection(m_make);
    }
    void undo_impl() override
    {
        record();
        ++undos;
    }

private:
    void record()
    {
        // Reads the section for the current thread, since the question is whether the command
        // itself runs under it.
        seenInside << m_model.selection();
        flagInside << g_isInUndoRedoProcess;
        heldInside << Mlt::EngineCriticalSection::isHeldByCurrentThread();
    }
    TIMELINE_SELECTION m_make;
    int m_id;
};

// A window that notes whether the engine section was held when the model
// warned, and whether anything modal was on screen.
class SectionAwareHost : public FakeTimelineHost
{
public:
    void warnClipNotPlaceable(Mlt::Producer& clip) override
    {
        // The base call keeps the warning in the list of calls, which the test checks as well.
        FakeTimelineHost::warnClipNotPlaceable(clip);
        heldWhileWarned = Mlt::EngineCriticalSection::isHeldByCurrentThread();
        flagWhileWarned = g_isInUndoRedoProcess;
    }
    // Both start as false, so a warning that does not come cannot look like one given inside the
    // section.
    bool heldWhileWarned = false;
    bool flagWhileWarned = false;
};

TIMELINE_SELECTION selection(int clip, int track, bool multitrack = false)
{
    TIMELINE_SELECTION s;
    s.selectedClip = clip;
    s.selectedTrack = track;
    s.isMultitrackSelected = multitrack;
    return s;
}

// Pushes the command, then walks it back and forth: undo must give the
// project as it was, redo the project as the first redo left it.
#define VERIFY_UNDO_REDO_CYCLE_WITH(model, stack, command, text)                                              \
    do {                                                                                           \
        const QString before_ = text(model);                                                 \
        (stack).push(command);                                                                     \
        VERIFY_TIMELINE_CHECKS(model, TimelineInvariant::BasicChecks);                             \
        const QString after_ = text(model);                                                  \
        for (int round_ = 0; round_ < 2; ++round_) {                                               \
            (stack).undo();                                                                        \
            VERIFY_TIMELINE(model);                                                                \
            QVERIFY2(text(model) == before_, qPrintable(xmlDifference(text(model), before_)));                                                  \
            (stack).redo();                                                                        \
            VERIFY_TIMELINE_CHECKS(model, TimelineInvariant::BasicChecks);                         \
            QVERIFY2(text(model) == after_, qPrintable(xmlDifference(text(model), after_)));                                                   \
        }                                                                                          \
    } while (false)

// The command argument is expanded once, after the first text has been taken, so a new expression
// makes a single command and the stack then owns it. The cycle runs three redos and two undos and
// ends with the command done. Its checks return from the calling function when they fail, so it
// belongs directly in a test function.
#define VERIFY_UNDO_REDO_CYCLE(model, stack, command) VERIFY_UNDO_REDO_CYCLE_WITH(model, stack, command, projectXml)
// For track removals: the restored track may sit elsewhere in the tractor.
#define VERIFY_TRACK_UNDO_REDO_CYCLE(model, stack, command) VERIFY_UNDO_REDO_CYCLE_WITH(model, stack, command, projectRowsXml)

void attachTrackFilter(MultitrackModel& model, int row)
{
    QScopedPointer<Mlt::Multitrack> multitrack(model.tractor()->multitrack());
    // The row is translated into the engine's track index first. The filter stays with the track
    // after the local wrappers are gone, because attaching takes a reference of its own.
    QScopedPointer<Mlt::Producer> track(multitrack->track(model.trackList().at(row).mlt_index));
    Mlt::Filter filter(Mlt::Controller::singleton()->profile(), "volume");
    filter.set("gain", 0.5);
    track->attach(filter);
}

} // namespace

// Qt Test calls the private slots as tests and runs a slot once for each row of its _data
// function. init() and cleanup() surround every such run, so no row sees the edits of another.
class TestCommands : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void firstRedoRestoresNoSelection();
    void flagAndSectionOnlyWhileRunning();
    void flagSeenFromModelSignals();
    void onlyEqualIdsMerge();
    void parentRunsOnlyOwnChange();
    void runsWithoutConsumer();
    void idsAndTexts_data();
    void idsAndTexts();

    void trackCommands_data();
    void trackCommands();
    void removeTrackRestoresEverything_data();
    void removeTrackRestoresEverything();
    void insertTrackKind_data();
    void insertTrackKind();
    void insertTrackIntoEmptyModel();
    void removeTrackKeepsEarlierHistory();

    void clipCommands_data();
    void clipCommands();
    void moveAcrossTracksFollowsCurrentTrack();
    void contentChangedBetweenEditsComesBack_data();
    void contentChangedBetweenEditsComesBack();
    void trimsMerge_data();
    void trimsMerge();
    void mergeRefused_data();
    void mergeRefused();
    void fadesMerge();
    void fadeUndoAfterTheClipWasRebuilt_data();
    void fadeUndoAfterTheClipWasRebuilt();
    void hostWarnsInsideSectionWithoutDialog();

private:
    std::unique_ptr<MultitrackModel> m_model;
    std::unique_ptr<QUndoStack> m_stack;
    // One host serves all tests, unlike the model and the stack, so its list of calls has to be
    // emptied for each run.
    FakeTimelineHost m_host;
};

void TestCommands::initTestCase()
{
    // A failure here keeps the remaining tests from running without an engine.
    QVERIFY(CommandTest::startEngine());
}

void TestCommands::init()
{
    m_model.reset(new MultitrackModel);
    // Cleared before the project is built, so calls made while building it can still be in the
    // list. A test that looks at the calls clears them again just before its own edit.
    m_host.calls.clear();
    m_model->setHost(&m_host);
    m_stack.reset(new QUndoStack);
    makeProject(*m_model);
    // A broken starting project shows up here and not as a fault of the command under test.
    VERIFY_TIMELINE(*m_model);
}

void TestCommands::cleanup()
{
    // Commands refer to the model: they go first.
    m_stack.reset();
    m_model.reset();
}

void TestCommands::firstRedoRestoresNoSelection()
{
    MultitrackModel& model = *m_model;
    const TIMELINE_SELECTION before = selection(0, kV1);
    const TIMELINE_SELECTION after = selection(2, kA1);
    model.setSelection(before);
    // The command notes the selection at construction. That is (0, V1), and it is what the undo
    // below brings back, not the one made in the meantime.
    auto* command = new ProbeCommand(model, after);
    // Something else selected between making and pushing: the first redo
    // keeps it.
    const TIMELINE_SELECTION meanwhile = selection(1, kV2);
    model.setSelection(meanwhile);
    m_stack->push(command);
    // The probe saw (1, V2) on its first run, so the base did not go back to the noted selection
    // before it.
    QCOMPARE(command->seenInside.last(), meanwhile);
    QCOMPARE(model.selection(), after);

    // A selection that fits neither side is made before the undo and again before the redo.
    // Without it, a base that restored nothing could still pass.
    model.setSelection(selection(-1, kA2));
    m_stack->undo();
    // An undo starts from the selection the command left and ends with the one noted at
    // construction.
    QCOMPARE(command->seenInside.last(), after);
    QCOMPARE(model.selection(), before);

    model.setSelection(selection(-1, kA2));
    m_stack->redo();
    // From the second redo on, the noted selection is put back before the change runs, and the one
    // left by the first redo after it.
    QCOMPARE(command->seenInside.last(), before);
    QCOMPARE(model.selection(), after);
    QCOMPARE(command->redos, 2);
    QCOMPARE(command->undos, 1);
}

void TestCommands::flagAndSectionOnlyWhileRunning()
{
    QVERIFY(!g_isInUndoRedoProcess);
    auto* command = new ProbeCommand(*m_model, selection(0, kV1));
    m_stack->push(command);
    QVERIFY(!g_isInUndoRedoProcess);
    // This form asks about any thread, so it also notices a section still held elsewhere once the
    // command has ended.
    QVERIFY(!Mlt::EngineCriticalSection::isHeld());
    m_stack->undo();
    m_stack->redo();
    QVERIFY(!g_isInUndoRedoProcess);
    QVERIFY(!Mlt::EngineCriticalSection::isHeld());
    // Three entries stand for the push, the undo and the redo.
    QCOMPARE(command->flagInside, QList<bool>() << true << true << true);
    QCOMPARE(command->heldInside, QList<bool>() << true << true << true);
}

void TestCommands::flagSeenFromModelSignals()
{
    MultitrackModel& model = *m_model;
    QList<bool> seen;
    // Both slots run during the emission, so they read the flag as a view or panel would while the
    // model is still changing.
    connect(&model, &MultitrackModel::modified, this, [&seen]() { seen << g_isInUndoRedoProcess; });
    connect(&model, &QAbstractItemModel::rowsInserted, this,
            [&seen]() { seen << g_isInUndoRedoProcess; });
    m_stack->push(new Timeline::AppendClipCommand(model, kV1, clipXml("Q", 0, 24)));
    m_stack->undo();
    // An empty list contains no false either, so the signals must have been seen before the next
    // line means anything.
    QVERIFY(!seen.isEmpty());
    QVERIFY(!seen.contains(false));
    seen.clear();
    // The same edit made without a command is not an undo or redo.
    QScopedPointer<Mlt::Producer> clip(TimelineFixture::colourClip("Q", 25));
    // Calls the model directly, past the stack. The same signals must now come with the flag off.
    model.appendClip(kV1, *clip);
    QVERIFY(!seen.isEmpty());
    QVERIFY(!seen.contains(true));
    QVERIFY(!g_isInUndoRedoProcess);
}

void TestCommands::onlyEqualIdsMerge()
{
    auto* first = new ProbeCommand(*m_model, selection(0, kV1));
    m_stack->push(first);
    // Both ids are -1. They are equal, but -1 is excluded from merging, so the stack keeps two
    // commands and asks neither.
    m_stack->push(new ProbeCommand(*m_model, selection(0, kV1)));
    QCOMPARE(m_stack->count(), 2);
    QCOMPARE(first->merges, 0);

    auto* withId = new ProbeCommand(*m_model, selection(0, kV1), 42);
    m_stack->push(withId);
    // Ids 42 and 43 differ, so this one is added as the fourth command.
    m_stack->push(new ProbeCommand(*m_model, selection(0, kV1), 43));
    QCOMPARE(withId->merges, 0);
    // The second 43 goes into the first, and the count stays at 4 after five pushes. The stack
    // deletes it, so no pointer to it is kept.
    m_stack->push(new ProbeCommand(*m_model, selection(0, kV1), 43));
    QCOMPARE(m_stack->count(), 4);
}

void TestCommands::parentRunsOnlyOwnChange()
{
    auto* parent = new ProbeCommand(*m_model, selection(0, kV1));
    // The child is given to its parent and never pushed by itself. Qt's own redo and undo would
    // run the children too; the zeros below show that the base class replaces that.
    auto* child = new ProbeCommand(*m_model, selection(1, kV1), -1, parent);
    m_stack->push(parent);
    m_stack->undo();
    m_stack->redo();
    QCOMPARE(parent->redos, 2);
    QCOMPARE(parent->undos, 1);
    QCOMPARE(child->redos, 0);
    QCOMPARE(child->undos, 0);
}

void TestCommands::runsWithoutConsumer()
{
    // The tests' engine has no playback consumer until something is played.
    QVERIFY(!Mlt::Controller::singleton()->consumer());
    VERIFY_UNDO_REDO_CYCLE(*m_model, *m_stack, new Timeline::MuteTrackCommand(*m_model, kV1));
}

void TestCommands::idsAndTexts_data()
{
    QTest::addColumn<int>("command");
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("text");
    struct Row { const char* name; int id; const char* text; };
    // The position in this table is the command number in the switch of idsAndTexts(), so both
    // have to keep the same order. Ids from 0 up mark the commands that can merge, the two trims
    // and the two fades, each with a number of its own.
    const Row rows[] = {
        {"append", -1, "Append to track"}, {"insert", -1, "Insert into track"},
        {"overwrite", -1, "Overwrite onto track"}, {"lift", -1, "Lift from track"},
        {"remove", -1, "Remove from track"}, {"move", -1, "Move clip"},
        {"trim in", 0, "Trim clip in point"}, {"trim out", 1, "Trim clip out point"},
        {"split", -1, "Split clip"}, {"fade in", 2, "Adjust fade in"},
        {"fade out", 3, "Adjust fade out"}, {"name", -1, "Change track name"},
        {"mute", -1, "Toggle track mute"}, {"hide", -1, "Toggle track hidden"},
        {"composite", -1, "Change track compositing"}, {"lock", -1, "Lock track"},
        {"add audio", -1, "Add audio track"}, {"add video", -1, "Add video track"},
        {"add filter", -1, "Add filter track"}, {"add text", -1, "Add text track"},
        {"insert audio", -1, "Insert audio track"}, {"insert video", -1, "Insert video track"},
        {"remove audio", -1, "Remove audio track"}, {"remove video", -1, "Remove video track"}};
    int i = 0;
    for (const Row& row : rows)
        QTest::newRow(row.name) << i++ << row.id << QString::fromLatin1(row.text);
}

void TestCommands::idsAndTexts()
{
    QFETCH(int, command);
    QFETCH(int, id);
    QFETCH(QString, text);
    MultitrackModel& m = *m_model;
    const QString xml = clipXml("Q", 0, 9);
    // The commands are built and deleted without being pushed, so id and text must be ready after
    // construction. The project is not changed.
    QScopedPointer<QUndoCommand> c;
    switch (command) {
    case 0: c.reset(new Timeline::AppendClipCommand(m, kV1, xml)); break;
    case 1: c.reset(new Timeline::InsertClipCommand(m, kV1, 0, xml)); break;
    case 2: c.reset(new Timeline::OverwriteClipCommand(m, kV1, 0, xml)); break;
    case 3: c.reset(new Timeline::LiftClipCommand(m, kV1, 0, xml)); break;
    case 4: c.reset(new Timeline::RemoveClipCommand(m, kV1, 0, xml)); break;
    case 5: c.reset(new Timeline::MoveClipCommand(m, kV1, kV1, 0, 0)); break;
    case 6: c.reset(new Timeline::TrimClipInCommand(m, kV1, 0, 1, false)); break;
    case 7: c.reset(new Timeline::TrimClipOutCommand(m, kV1, 0, 1, false)); break;
    case 8: c.reset(new Timeline::SplitCommand(m, kV1, 0, 10)); break;
    case 9: c.reset(new Timeline::FadeInCommand(m, kV1, 0, 10)); break;
    case 10: c.reset(new Timeline::FadeOutCommand(m, kV1, 0, 10)); break;
    case 11: c.reset(new Timeline::NameTrackCommand(m, kV1, "x")); break;
    case 12: c.reset(new Timeline::MuteTrackCommand(m, kV1)); break;
    case 13: c.reset(new Timeline::HideTrackCommand(m, kV1)); break;
    case 14: c.reset(new Timeline::CompositeTrackCommand(m, kV1, Qt::Checked)); break;
    case 15: c.reset(new Timeline::LockTrackCommand(m, kV1, true)); break;
    case 16: c.reset(new Timeline::AddTrackCommand(m, TrackTypeAudio)); break;
    case 17: c.reset(new Timeline::AddTrackCommand(m, TrackTypeVideo)); break;
    case 18: c.reset(new Timeline::AddTrackCommand(m, TrackTypeFilter)); break;
    case 19: c.reset(new Timeline::AddTrackCommand(m, TrackTypeText)); break;
    // The text of inserting or removing a track follows from the kind of track at the given row.
    // That is why cases 20 to 23 repeat each command with an audio and a video row.
    case 20: c.reset(new Timeline::InsertTrackCommand(m, kA1)); break;
    case 21: c.reset(new Timeline::InsertTrackCommand(m, kV1)); break;
    case 22: c.reset(new Timeline::RemoveTrackCommand(m, kA1)); break;
    case 23: c.reset(new Timeline::RemoveTrackCommand(m, kV1)); break;
    }
    QCOMPARE(c->id(), id);
    QCOMPARE(c->text(), text);
}

void TestCommands::trackCommands_data()
{
    // The number selects the case in trackCommands(). The four add commands ignore the row, and
    // several insert and remove rows share numbers 11 and 12.
    QTest::addColumn<int>("command");
    QTest::addColumn<int>("row");
    QTest::newRow("rename V1") << 0 << kV1;
    QTest::newRow("mute V1") << 1 << kV1;
    QTest::newRow("mute muted A2") << 2 << kA2;
    QTest::newRow("hide V2") << 3 << kV2;
    QTest::newRow("lock A1") << 4 << kA1;
    QTest::newRow("composite off V2") << 5 << kV2;
    QTest::newRow("composite on V1") << 6 << kV1;
    QTest::newRow("add audio") << 7 << 0;
    QTest::newRow("add video") << 8 << 0;
    QTest::newRow("add filter") << 9 << 0;
    QTest::newRow("add text") << 10 << 0;
    QTest::newRow("insert at V2") << 11 << kV2;
    QTest::newRow("insert at V1") << 11 << kV1;
    QTest::newRow("insert at A1") << 11 << kA1;
    QTest::newRow("insert at A2") << 11 << kA2;
    // Row 9 lies well beyond the four tracks, so this covers an insert position that no track has.
    QTest::newRow("insert past the end") << 11 << 9;
    QTest::newRow("remove V2") << 12 << kV2;
    QTest::newRow("remove V1") << 12 << kV1;
    QTest::newRow("remove A1") << 12 << kA1;
    QTest::newRow("remove A2") << 12 << kA2;
}

void TestCommands::trackCommands()
{
    QFETCH(int, command);
    QFETCH(int, row);
    MultitrackModel& m = *m_model;
    // Muted directly on the model, outside the stack, so the muted state belongs to the project
    // that undo must give back.
    if (command == 2)
        m.setTrackMute(row, true);
    QUndoCommand* c = nullptr;
    switch (command) {
    case 0: c = new Timeline::NameTrackCommand(m, row, QStringLiteral("Dialogue")); break;
    case 1:
    case 2: c = new Timeline::MuteTrackCommand(m, row); break;
    case 3: c = new Timeline::HideTrackCommand(m, row); break;
    case 4: c = new Timeline::LockTrackCommand(m, row, true); break;
    case 5: c = new Timeline::CompositeTrackCommand(m, row, Qt::Unchecked); break;
    case 6: c = new Timeline::CompositeTrackCommand(m, row, Qt::Checked); break;
    case 7: c = new Timeline::AddTrackCommand(m, TrackTypeAudio); break;
    case 8: c = new Timeline::AddTrackCommand(m, TrackTypeVideo); break;
    case 9: c = new Timeline::AddTrackCommand(m, TrackTypeFilter); break;
    case 10: c = new Timeline::AddTrackCommand(m, TrackTypeText); break;
    case 11: c = new Timeline::InsertTrackCommand(m, row); break;
    case 12: c = new Timeline::RemoveTrackCommand(m, row); break;
    }
    // Read before the cycle pushes the command, while the mute made above still stands.
    const bool wasMuted = m.data(m.index(kA2, 0), MultitrackModel::MuteRole).toBool();
    // A removed track may return at another place in the tractor, so only the removal is compared
    // by rows. The other commands must give back the whole project text.
    if (command == 12)
        VERIFY_TRACK_UNDO_REDO_CYCLE(m, *m_stack, c);
    else
        VERIFY_UNDO_REDO_CYCLE(m, *m_stack, c);
    if (command == 2) {
        // Toggling a muted track unmutes it, every redo.
        QVERIFY(wasMuted);
        QVERIFY(!m.data(m.index(kA2, 0), MultitrackModel::MuteRole).toBool());
    }
}

void TestCommands::removeTrackRestoresEverything_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("switches");
    QTest::addColumn<bool>("filterAndTransition");
    // Four kinds with three variants each, and the bottom video row below, make thirteen rows.
    for (int kind : {int(TrackTypeVideo), int(TrackTypeAudio), int(TrackTypeFilter),
                     int(TrackTypeText)}) {
        const QByteArray name = QByteArray::number(kind);
        QTest::newRow(name + " plain") << kind << false << false;
        QTest::newRow(name + " switched") << kind << true << false;
        QTest::newRow(name + " filtered") << kind << true << true;
    }
    // The negated kind is a marker for the video track on V1. The plain video kind means V2.
    QTest::newRow("bottom video, switched, filtered")
        << -int(TrackTypeVideo) << true << true;
}

void TestCommands::removeTrackRestoresEverything()
{
    QFETCH(int, kind);
    QFETCH(bool, switches);
    QFETCH(bool, filterAndTransition);
    MultitrackModel& m = *m_model;
    // V2 stands for the plain video kind; the branches below replace it for the others.
    int row = kV2;
    if (kind == -int(TrackTypeVideo)) {
        row = kV1;
    } else if (kind == TrackTypeAudio) {
        row = kA1;
    } else if (kind == TrackTypeFilter) {
        // The sample project has no filter or text track, so one is added first, and its row is
        // where the removal takes place.
        row = m.addFilterTrack();
    } else if (kind == TrackTypeText) {
        row = m.addTextTrack();
    }
    if (filterAndTransition) {
        // Filter and entries come before the switches, because the switches end with the lock.
        attachTrackFilter(m, row);
        // Only video and audio tracks are given clips and a transition here. Filter and text
        // tracks go on with just the attached filter.
        if (m.getTrackType(row) == TrackTypeVideo || m.getTrackType(row) == TrackTypeAudio) {
            // The main video track keeps no gaps.
            QVERIFY(TimelineFixture::setEntries(m, row, m.isMainVideoTrack(row)
                                                            ? "P:0-99 ~10 R:0-99 S:5-44"
                                                            : "P:0-99 ~10 R:0-99 _15 S:5-44"));
        }
    }
    if (switches) {
        m.setTrackName(row, QStringLiteral("Named"));
        m.setTrackMute(row, true);
        m.setTrackHidden(row, true);
        m.setTrackComposite(row, Qt::Unchecked);
    }
    // The lock last: it keeps the others from being changed.
    if (switches)
        m.setTrackLock(row, true);
    const QModelIndex index = m.index(row, 0);
    // Six roles are noted as values and compared as one list after the undo, so a switch lost by
    // the removal shows up.
    QList<QVariant> roles;
    for (int role : {MultitrackModel::NameRole, MultitrackModel::MuteRole,
                     MultitrackModel::HiddenRole, MultitrackModel::LockedRole,
                     MultitrackModel::CompositeRole, MultitrackModel::TrackTypeRole})
        roles << m.data(index, role);
    const QString entries = TimelineFixture::entries(m, row);
    const int tracks = m.trackList().size();

    // The cycle ends with the track removed, which is why there is one track fewer on the next
    // line and one more undo follows.
    VERIFY_TRACK_UNDO_REDO_CYCLE(m, *m_stack, new Timeline::RemoveTrackCommand(m, row));
    QCOMPARE(m.trackList().size(), tracks - 1);
    m_stack->undo();
    QCOMPARE(m.trackList().size(), tracks);
    QCOMPARE(TimelineFixture::entries(m, row), entries);
    QList<QVariant> rolesAfter;
    // The index is made anew, since one taken before the removal is no longer valid once the row
    // has gone and come back.
    for (int role : {MultitrackModel::NameRole, MultitrackModel::MuteRole,
                     MultitrackModel::HiddenRole, MultitrackModel::LockedRole,
                     MultitrackModel::CompositeRole, MultitrackModel::TrackTypeRole})
        rolesAfter << m.data(m.index(row, 0), role);
    QCOMPARE(rolesAfter, roles);
    // The check of the references from transitions to their clips is added only when the entries
    // hold a transition, which their text marks with a tilde.
    if (filterAndTransition && entries.contains('~'))
        VERIFY_TIMELINE_CHECKS(m, TimelineInvariant::DefaultChecks | TimelineInvariant::MixReferences);
}

void TestCommands::insertTrackKind_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("text");
    // The text column holds what the command says before it is pushed. On filter and text rows it
    // is empty.
    QTest::newRow("video row") << kV1 << int(TrackTypeVideo) << "Insert video track";
    QTest::newRow("audio row") << kA1 << int(TrackTypeAudio) << "Insert audio track";
    // Rows 4 and 5 exist once the test has added a filter track and then a text track behind the
    // four of the sample project.
    QTest::newRow("filter row") << 4 << int(TrackTypeFilter) << "";
    QTest::newRow("text row") << 5 << int(TrackTypeText) << "";
}

void TestCommands::insertTrackKind()
{
    QFETCH(int, row);
    QFETCH(int, kind);
    QFETCH(QString, text);
    MultitrackModel& m = *m_model;
    m.addFilterTrack();
    m.addTextTrack();
    auto* command = new Timeline::InsertTrackCommand(m, row);
    QCOMPARE(command->text(), text);
    const int tracks = m.trackList().size();
    // Counts the tracks of the kind before the insert. Each comparison adds 0 or 1.
    const int kindCount = [&]() {
        int n = 0;
        for (const Track& t : m.trackList())
            n += t.type == kind;
        return n;
    }();
    VERIFY_UNDO_REDO_CYCLE(m, *m_stack, command);
    QCOMPARE(m.trackList().size(), tracks + 1);
    int n = 0;
    for (const Track& t : m.trackList())
        n += t.type == kind;
    // One more track of this kind and one more in total mean that the new track took the kind of
    // the row it was inserted at.
    QCOMPARE(n, kindCount + 1);
}

void TestCommands::insertTrackIntoEmptyModel()
{
    MultitrackModel model;
    // Declared after the model and therefore destroyed before it, as the commands refer to the
    // model.
    QUndoStack stack;
    // With no track at row 0 to copy the kind from, the command makes a video track.
    auto* command = new Timeline::InsertTrackCommand(model, 0);
    QCOMPARE(command->text(), QStringLiteral("Insert video track"));
    stack.push(command);
    QCOMPARE(model.trackList().size(), 1);
    QCOMPARE(model.getTrackType(0), TrackTypeVideo);
    stack.undo();
    QCOMPARE(model.trackList().size(), 0);
    stack.redo();
    QCOMPARE(model.trackList().size(), 1);
}

// Entries that come back with a restored track keep their identities, so
// the commands made before the removal still find them.
void TestCommands::removeTrackKeepsEarlierHistory()
{
    MultitrackModel& m = *m_model;
    // Compared by rows because the undo of a removal is among the steps.
    const QString start = projectRowsXml(m);
    m_stack->push(new Timeline::AppendClipCommand(m, kA1, clipXml("Q", 0, 29)));
    // The trim works on clip 0 of A1. After the removal is undone, its own undo has to find that
    // clip again on the restored track.
    m_stack->push(new Timeline::TrimClipOutCommand(m, kA1, 0, 10, false));
    m_stack->push(new Timeline::RemoveTrackCommand(m, kA1));
    // The undos run from the removal through the trim to the append, and the timeline must hold
    // together after each one.
    while (m_stack->canUndo()) {
        m_stack->undo();
        VERIFY_TIMELINE(m);
    }
    QVERIFY2(projectRowsXml(m) == start, qPrintable(xmlDifference(projectRowsXml(m), start)));
}

void TestCommands::clipCommands_data()
{
    QTest::addColumn<QString>("op");
    QTest::addColumn<int>("track");
    // The meaning of a, b and c depends on the operation. An insert takes a position in a; a move
    // takes the clip in a, the target track in b and the position in c; a trim takes clip, frames
    // and ripple; a split takes clip, position and whether to fade out first.
    QTest::addColumn<int>("a");
    QTest::addColumn<int>("b");
    QTest::addColumn<int>("c");
    QTest::newRow("append V1") << "append" << kV1 << 0 << 0 << 0;
    QTest::newRow("append empty A2") << "append" << kA2 << 0 << 0 << 0;
    QTest::newRow("insert V1 at a cut") << "insert" << kV1 << 100 << 0 << 0;
    QTest::newRow("insert V1 inside a clip") << "insert" << kV1 << 130 << 0 << 0;
    QTest::newRow("insert V2 in a gap") << "insert" << kV2 << 20 << 0 << 0;
    QTest::newRow("insert A1 past the end") << "insert" << kA1 << 400 << 0 << 0;
    QTest::newRow("overwrite V2 over clip and gap") << "overwrite" << kV2 << 40 << 0 << 0;
    QTest::newRow("overwrite V1 across clips") << "overwrite" << kV1 << 90 << 0 << 0;
    QTest::newRow("overwrite A2 empty") << "overwrite" << kA2 << 30 << 0 << 0;
    QTest::newRow("lift V1 middle") << "lift" << kV1 << 1 << 0 << 0;
    QTest::newRow("lift V2 last") << "lift" << kV2 << 3 << 0 << 0;
    QTest::newRow("remove V1 first") << "remove" << kV1 << 0 << 0 << 0;
    QTest::newRow("remove A1 before gap") << "remove" << kA1 << 0 << 0 << 0;
    QTest::newRow("remove V2 between gaps") << "remove" << kV2 << 1 << 0 << 0;
    QTest::newRow("move within V2") << "move" << kV2 << 1 << kV2 << 20;
    QTest::newRow("move V2 later") << "move" << kV2 << 3 << kV2 << 300;
    QTest::newRow("move V1 onto V2") << "move" << kV1 << 2 << kV2 << 400;
    QTest::newRow("move A1 onto A2") << "move" << kA1 << 0 << kA2 << 0;
    QTest::newRow("trim in") << "trimin" << kV1 << 1 << 10 << 0;
    QTest::newRow("trim in ripple") << "trimin" << kV1 << 1 << 10 << 1;
    // A negative number of frames lengthens the clip instead of shortening it.
    QTest::newRow("trim in extend V2") << "trimin" << kV2 << 3 << -5 << 0;
    QTest::newRow("trim out") << "trimout" << kA1 << 0 << 10 << 0;
    QTest::newRow("trim out ripple") << "trimout" << kV1 << 0 << 10 << 1;
    QTest::newRow("trim out extend into gap") << "trimout" << kV2 << 1 << -5 << 0;
    QTest::newRow("split V1") << "split" << kV1 << 1 << 120 << 0;
    QTest::newRow("split V2") << "split" << kV2 << 1 << 70 << 0;
    QTest::newRow("split a clip that fades out") << "split" << kA1 << 0 << 50 << 1;
    QTest::newRow("fade in") << "fadein" << kV1 << 0 << 20 << 0;
    QTest::newRow("fade out") << "fadeout" << kA1 << 2 << 10 << 0;
}

void TestCommands::clipCommands()
{
    QFETCH(QString, op);
    QFETCH(int, track);
    QFETCH(int, a);
    QFETCH(int, b);
    QFETCH(int, c);
    MultitrackModel& m = *m_model;
    // The points are inclusive, so the new clip has 50 frames and leaves out the first five of its
    // media.
    const QString xml = clipXml("Q", 5, 54);
    QUndoCommand* command = nullptr;
    if (op == "append")
        command = new Timeline::AppendClipCommand(m, track, xml);
    else if (op == "insert")
        command = new Timeline::InsertClipCommand(m, track, a, xml);
    else if (op == "overwrite")
        command = new Timeline::OverwriteClipCommand(m, track, a, xml);
    else if (op == "lift")
        command = new Timeline::LiftClipCommand(m, track, a, QString());
    else if (op == "remove")
        command = new Timeline::RemoveClipCommand(m, track, a, QString());
    else if (op == "move") {
        // The model is asked first, as for the trims below, so a case it refuses fails here and
        // not as a difference in the cycle.
        QVERIFY(m.moveClipValid(track, b, a, c));
        command = new Timeline::MoveClipCommand(m, track, b, a, c);
    } else if (op == "trimin") {
        QVERIFY(m.trimClipInValid(track, a, b, c));
        command = new Timeline::TrimClipInCommand(m, track, a, b, c);
    } else if (op == "trimout") {
        QVERIFY(m.trimClipOutValid(track, a, b, c));
        command = new Timeline::TrimClipOutCommand(m, track, a, b, c);
    } else if (op == "split") {
        // The fade is made straight on the model and so belongs to the state before the split.
        // Undoing the split must bring it back with the clip.
        if (c)
            m.fadeOut(track, a, 10);
        command = new Timeline::SplitCommand(m, track, a, b);
    }
    else if (op == "fadein")
        command = new Timeline::FadeInCommand(m, track, a, b);
    else if (op == "fadeout")
        command = new Timeline::FadeOutCommand(m, track, a, b);
    // An operation name that matches no branch ends here instead of pushing null.
    QVERIFY(command);
    const QString before = projectXml(m);
    VERIFY_UNDO_REDO_CYCLE(m, *m_stack, command);
    // A command that did nothing would pass the cycle, since all its texts would be equal. The
    // cycle ends with the command done, so the text must differ now.
    QVERIFY2(projectXml(m) != before, "the command changed nothing");
}

void TestCommands::contentChangedBetweenEditsComesBack_data()
{
    QTest::addColumn<QString>("change");
    QTest::newRow("producer property") << "property";
    QTest::newRow("filter attached") << "attach";
    QTest::newRow("filter property") << "filter";
    QTest::newRow("filter animated") << "animate";
    QTest::newRow("filter removed") << "detach";
    QTest::newRow("entry resized on the engine") << "resize";
    QTest::newRow("entry moved on the engine") << "move";
}

// The undo record keeps each producer's XML while the producer is unchanged,
// and each track's entries while the track is; a change made outside the
// timeline commands (a filter panel, the properties of a clip, the engine
// itself) between two edits must reach the next record, or undoing a
// removal would bring the clip back as it was before the change, or put
// the track's other entries back as they were.
void TestCommands::contentChangedBetweenEditsComesBack()
{
    QFETCH(QString, change);
    MultitrackModel& m = *m_model;
    const int clip = 1;
    std::unique_ptr<Mlt::Playlist> playlist = m.trackPlaylist(kV1);
    QVERIFY(playlist);
    std::unique_ptr<Mlt::Producer> cut(playlist->get_clip(clip));
    QVERIFY(cut && cut->is_valid());
    // The changes go to the producer behind the cut, which holds the clip's properties and
    // filters. The cut itself only adds the in and out points.
    Mlt::Producer producer(cut->parent());
    Mlt::Filter filter(Mlt::Controller::singleton()->profile(), "brightness");
    QVERIFY(filter.is_valid());
    // Every change but these two needs or tolerates a filter that is already there, so it is
    // attached early and becomes part of the recorded state.
    if (change != QLatin1String("property") && change != QLatin1String("attach"))
        producer.attach(filter);

    // An edit elsewhere records the clip's content as it is now.
    m_stack->push(new Timeline::RemoveClipCommand(m, kA1, 0, QString()));
    // The removal on A1 is only a means to have the project recorded. Undone and cleared, it
    // leaves the project as it was and an empty stack for the cycle.
    m_stack->undo();
    m_stack->clear();
    const QString unchanged = projectXml(m);

    if (change == QLatin1String("property"))
        producer.set("orvanta:comment", "changed after the first edit");
    else if (change == QLatin1String("attach"))
        producer.attach(filter);
    else if (change == QLatin1String("filter"))
        filter.set("level", 0.25);
    else if (change == QLatin1String("animate"))
        filter.anim_set("level", 0.5, 10, 100);
    else if (change == QLatin1String("detach"))
        producer.detach(filter);
    else if (change == QLatin1String("resize")) {
        // Moves the in point by two frames on the engine, so the clip gets two frames shorter
        // without a command or the model taking part.
        playlist->resize_clip(clip, cut->get_in() + 2, cut->get_out());
        // The model did not make this change, so the background has to be fitted to the new
        // duration from here.
        m.adjustBackgroundDuration();
    }
    else if (change == QLatin1String("move"))
        playlist->move(clip, clip + 1);
    // A change that the XML does not show could not be missed by the comparison either, and the
    // test would prove nothing.
    QVERIFY2(projectXml(m) != unchanged, "the change is not part of the project");

    // The undo text is compared with the project after the change, so a stale record of the clip
    // or its neighbours would show as a difference.
    VERIFY_UNDO_REDO_CYCLE(m, *m_stack, new Timeline::RemoveClipCommand(m, kV1, clip, QString()));
}

void TestCommands::moveAcrossTracksFollowsCurrentTrack()
{
    MultitrackModel& m = *m_model;
    QVERIFY(m.moveClipValid(kV1, kV2, 2, 400));
    // Only the calls made by the push count, not those from building the project.
    m_host.calls.clear();
    m_stack->push(new Timeline::MoveClipCommand(m, kV1, kV2, 2, 400));
    QVERIFY(m_host.calls.contains(QStringLiteral("setCurrentTrack %1").arg(kV2)));
    m_host.calls.clear();
    m_stack->undo();
    // On undo and redo the track must be the first thing the host hears. value(0) gives an empty
    // string when there was no call, so the comparison fails without an access past the end.
    QCOMPARE(m_host.calls.value(0), QStringLiteral("setCurrentTrack %1").arg(kV1));
    m_host.calls.clear();
    m_stack->redo();
    QCOMPARE(m_host.calls.value(0), QStringLiteral("setCurrentTrack %1").arg(kV2));
}

void TestCommands::trimsMerge_data()
{
    QTest::addColumn<bool>("in");
    QTest::addColumn<bool>("ripple");
    QTest::newRow("in") << true << false;
    QTest::newRow("in ripple") << true << true;
    QTest::newRow("out") << false << false;
    QTest::newRow("out ripple") << false << true;
}

void TestCommands::trimsMerge()
{
    QFETCH(bool, in);
    QFETCH(bool, ripple);
    MultitrackModel& m = *m_model;
    const QString start = projectXml(m);
    // Off the main video track, where a plain trim would leave a gap.
    const int clip = 3;
    for (int i = 0; i < 3; ++i) {
        // Asked before each push, because the clip is five frames shorter every time.
        QVERIFY(in ? m.trimClipInValid(kV2, clip, 5, ripple) : m.trimClipOutValid(kV2, clip, 5, ripple));
        if (in)
            m_stack->push(new Timeline::TrimClipInCommand(m, kV2, clip, 5, ripple));
        else
            m_stack->push(new Timeline::TrimClipOutCommand(m, kV2, clip, 5, ripple));
        VERIFY_TIMELINE(m);
    }
    // Three pushes leave one command on the stack.
    QCOMPARE(m_stack->count(), 1);
    const QString end = projectXml(m);
    // Three trims of 5 frames take 15 from the clip, so 25 remain of 40.
    QCOMPARE(m.data(m.index(clip, 0, m.index(kV2, 0)), MultitrackModel::DurationRole).toInt(), 25);
    // A single undo has to take back all three trims, to the text from before the first one.
    m_stack->undo();
    VERIFY_TIMELINE(m);
    QVERIFY2(projectXml(m) == start, qPrintable(xmlDifference(projectXml(m), start)));
    m_stack->redo();
    VERIFY_TIMELINE(m);
    QVERIFY2(projectXml(m) == end, qPrintable(xmlDifference(projectXml(m), end)));
}

void TestCommands::mergeRefused_data()
{
    // Each pair differs in one respect that must keep the second command from going into the
    // first: the kind of edit, the clip, the ripple setting or the track.
    QTest::addColumn<int>("pair");
    QTest::newRow("trim in, then trim out") << 0;
    QTest::newRow("trims of two clips") << 1;
    QTest::newRow("ripple trim after plain trim") << 2;
    QTest::newRow("fade in, then fade out") << 3;
    QTest::newRow("fades of two clips") << 4;
    QTest::newRow("trims on two tracks") << 5;
}

void TestCommands::mergeRefused()
{
    QFETCH(int, pair);
    MultitrackModel& m = *m_model;
    const QString start = projectXml(m);
    switch (pair) {
    case 0:
        // These two have different ids, 0 and 1, so the stack does not offer them to each other.
        // The same holds for the two fades in case 3.
        m_stack->push(new Timeline::TrimClipInCommand(m, kV1, 1, 5, false));
        m_stack->push(new Timeline::TrimClipOutCommand(m, kV1, 1, 5, false));
        break;
    case 1:
        // Both have the same id, so the stack does ask here, and the command itself must refuse
        // because the clips differ.
        m_stack->push(new Timeline::TrimClipOutCommand(m, kV1, 0, 5, false));
        m_stack->push(new Timeline::TrimClipOutCommand(m, kV1, 2, 5, false));
        break;
    case 2:
        m_stack->push(new Timeline::TrimClipInCommand(m, kV2, 3, 5, false));
        // Same clip, track and id; only the ripple setting differs. One command could not undo
        // both kinds of trim as one.
        m_stack->push(new Timeline::TrimClipInCommand(m, kV2, 3, 5, true));
        break;
    case 3:
        m_stack->push(new Timeline::FadeInCommand(m, kV1, 1, 10));
        m_stack->push(new Timeline::FadeOutCommand(m, kV1, 1, 10));
        break;
    case 4:
        m_stack->push(new Timeline::FadeInCommand(m, kV1, 1, 10));
        m_stack->push(new Timeline::FadeInCommand(m, kV1, 2, 10));
        break;
    case 5:
        m_stack->push(new Timeline::TrimClipOutCommand(m, kV1, 0, 5, false));
        m_stack->push(new Timeline::TrimClipOutCommand(m, kA1, 0, 5, false));
        break;
    }
    // A count of 1 would mean that the second edit was swallowed.
    QCOMPARE(m_stack->count(), 2);
    m_stack->undo();
    m_stack->undo();
    VERIFY_TIMELINE(m);
    QVERIFY2(projectXml(m) == start, qPrintable(xmlDifference(projectXml(m), start)));
}

void TestCommands::fadesMerge()
{
    MultitrackModel& m = *m_model;
    // The fade of 7 frames is there before any command, so the undo has a value to return to that
    // is neither 0 nor one of the commands' own.
    m.fadeIn(kV1, 1, 7);
    const QString start = projectXml(m);
    m_stack->push(new Timeline::FadeInCommand(m, kV1, 1, 12));
    m_stack->push(new Timeline::FadeInCommand(m, kV1, 1, 20));
    QCOMPARE(m_stack->count(), 1);
    const QModelIndex clip = m.index(1, 0, m.index(kV1, 0));
    QCOMPARE(m.data(clip, MultitrackModel::FadeInRole).toInt(), 20);
    const QString end = projectXml(m);
    m_stack->undo();
    // The merged command must keep the length from before the first fade. Going back to 12 would
    // mean it had taken over the second command's start.
    QCOMPARE(m.data(clip, MultitrackModel::FadeInRole).toInt(), 7);
    QVERIFY2(projectXml(m) == start, qPrintable(xmlDifference(projectXml(m), start)));
    m_stack->redo();
    QVERIFY2(projectXml(m) == end, qPrintable(xmlDifference(projectXml(m), end)));
}

void TestCommands::fadeUndoAfterTheClipWasRebuilt_data()
{
    // Names the edit made between the fade and its undo. Any name without a branch of its own,
    // here update, means an edit of the clip's properties.
    QTest::addColumn<QString>("between");
    QTest::addColumn<bool>("fadeIn");
    QTest::newRow("lift, fade in") << "lift" << true;
    QTest::newRow("remove, fade out") << "remove" << false;
    QTest::newRow("split, fade in") << "split" << true;
    QTest::newRow("split, fade out") << "split" << false;
    QTest::newRow("trim out, fade out") << "trim" << false;
    QTest::newRow("clip properties, fade in") << "update" << true;
    QTest::newRow("clip properties, fade out") << "update" << false;
}

// Undoing an edit can put a clip back as a new producer read from the
// project; the undo of a fade made before must still take off the fade
// filters it added, not leave them on the clip switched off.
void TestCommands::fadeUndoAfterTheClipWasRebuilt()
{
    QFETCH(QString, between);
    QFETCH(bool, fadeIn);
    MultitrackModel& m = *m_model;
    const QString start = projectXml(m);
    if (fadeIn)
        m_stack->push(new Timeline::FadeInCommand(m, kV1, 1, 12));
    else
        m_stack->push(new Timeline::FadeOutCommand(m, kV1, 1, 12));
    // The middle text: undoing the second edit must lead here, and so must redoing the fade later.
    const QString faded = projectXml(m);
    if (between == "lift")
        m_stack->push(new Timeline::LiftClipCommand(m, kV1, 1, QString()));
    else if (between == "remove")
        m_stack->push(new Timeline::RemoveClipCommand(m, kV1, 1, QString()));
    else if (between == "split")
        m_stack->push(new Timeline::SplitCommand(m, kV1, 1, m.trackPlaylist(kV1)->clip_start(1) + 5));
    else if (between == "trim")
        m_stack->push(new Timeline::TrimClipOutCommand(m, kV1, 1, 3, false));
    else {
        // As the properties panel hands a changed clip over: its producer
        // with the clip's points, written out and read back.
        QScopedPointer<Mlt::ClipInfo> info(m.trackPlaylist(kV1)->clip_info(1));
        // Reading the XML back gives a new producer, so the clip in the model is replaced and not
        // just changed.
        QScopedPointer<Mlt::Producer> changed(
            new Mlt::Producer(Mlt::Controller::singleton()->profile(), "xml-string",
                              Mlt::Controller::singleton()->XML(info->producer).toUtf8().constData()));
        // The points are set on the copy explicitly, so the update changes the caption and leaves
        // the clip's range as it was.
        changed->set_in_and_out(info->frame_in, info->frame_out);
        changed->set("orvanta:caption", "changed");
        auto* update = new Timeline::UpdateClipCommand(m_host, m, kV1, 1, info->start);
        update->setXml(Mlt::Controller::singleton()->XML(changed.data()));
        m_stack->push(update);
    }
    // The second edit stays a command of its own, so each undo below takes back exactly one of
    // them.
    QCOMPARE(m_stack->count(), 2);
    VERIFY_TIMELINE(m);
    m_stack->undo();
    QVERIFY2(projectXml(m) == faded, qPrintable(xmlDifference(projectXml(m), faded)));
    // The clip may be a different producer from the one the fade was applied to. The fade's undo
    // must find its filters there all the same.
    m_stack->undo();
    VERIFY_TIMELINE(m);
    QVERIFY2(projectXml(m) == start, qPrintable(xmlDifference(projectXml(m), start)));
    m_stack->redo();
    QVERIFY2(projectXml(m) == faded, qPrintable(xmlDifference(projectXml(m), faded)));
    // A second trip over both edits: redoing and undoing the later one can rebuild the clip again
    // before the fade is undone once more.
    m_stack->redo();
    m_stack->undo();
    m_stack->undo();
    QVERIFY2(projectXml(m) == start, qPrintable(xmlDifference(projectXml(m), start)));
}

void TestCommands::hostWarnsInsideSectionWithoutDialog()
{
    SectionAwareHost host;
    MultitrackModel& m = *m_model;
    m.setHost(&host);
    const QString start = projectXml(m);
    // A clip whose length cannot be read.
    const QString xml = QStringLiteral("<mlt/>");
    m_stack->push(new Timeline::AppendClipCommand(m, kV1, xml));
    // Shows that the warning was given at all, before asking under which conditions.
    QVERIFY(host.calls.contains(QStringLiteral("warnClipNotPlaceable")));
    // The host is called from within the redo, with the section held. A dialog that waited for the
    // user there would keep the engine waiting with it.
    QVERIFY(host.heldWhileWarned);
    QVERIFY(host.flagWhileWarned);
    QVERIFY(!QApplication::activeModalWidget());
    // Looks beyond modal windows: no window of any sort may have been shown.
    for (QWidget* widget : QApplication::topLevelWidgets())
        QVERIFY(!widget->isVisible());
    // The clip was turned down, so the push must leave the project as it was.
    QVERIFY2(projectXml(m) == start, qPrintable(xmlDifference(projectXml(m), start)));
    // The command is on the stack although it placed nothing, and its undo must not take away a
    // clip that was there before.
    m_stack->undo();
    QVERIFY2(projectXml(m) == start, qPrintable(xmlDifference(projectXml(m), start)));
    // The local host ends with this function, while the model lives on until cleanup().
    m.setHost(&m_host);
}

ORVANTA_TEST_MAIN(TestCommands)

#include "tst_commands.moc"
