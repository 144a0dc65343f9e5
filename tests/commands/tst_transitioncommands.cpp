/*
 * Tests the undo commands that make, trim, remove and set up transitions, along with those for
 * blend modes, clip changes, moves and selection. The usual path is to build a row from a short
 * text, push a command, compare the row read back as text, then undo and redo twice against
 * project XML. init gives each run a new model and stack, while one fake host records the calls
 * that reach the timeline. Tests of merging also count the entries on the stack, since the steps
 * of one drag have to end as a single entry.
 */
#include "commandtestutil.h"
#include "faketimelinehost.h"
#include "logcapture.h"
#include "testsupport.h"
#include "timelinefixture.h"
#include "timelineinvariant.h"

#include "abstractcommand.h"
#include "addtransitionbytrimincommand.h"
#include "addtransitionbytrimoutcommand.h"
#include "addtransitioncommand.h"
#include "changeblendmodecommand.h"
#include "clipsselectcommand.h"
#include "moveinsertclipcommand.h"
#include "multitrackmodel.h"
#include "removetransitioncommand.h"
#include "removetransitionsonclipcommand.h"
#include "transitiondurationsettingcommand.h"
#include "transitionpropertycommand.h"
#include "trimclipoutcommand.h"
#include "trimtransitionincommand.h"
#include "trimtransitionoutcommand.h"
#include "updateclipcommand.h"

#include <mltcontroller.h>
#include <tamselsettings.h>

#include <QApplication>
#include <QScopedPointer>
#include <QTranslator>
#include <QUndoStack>
#include <QtTest>

#include <clocale>
#include <functional>
#include <memory>

using namespace CommandTest;

namespace {

// Rows of the default timeline.
const int kV2 = 0;
// Tests that use the default project count on A:0-99 B:0-49 C:0-79 here, which puts B at frame 100
// and C at 150.
const int kV1 = 1;
// Holds E:0-99 _20 F:0-29 by default. The gap has an index of its own, so F is entry 2 and starts
// at frame 120.
const int kA1 = 2;

// The macros below run these checks after each push, undo and redo, so a broken row shows at the
// step that broke it. They are macros because a failed QVERIFY2 returns from the function it
// stands in, which has to be the test itself.
const TimelineInvariant::Checks kChecks =
    TimelineInvariant::DefaultChecks | TimelineInvariant::MixReferences;

// Pushes the command, then walks it back and forth: undo must give the
// project as it was, redo the project as the first redo left it.
#define VERIFY_PUSH_UNDO_REDO(model, stack, command)                                               \
    do {                                                                                           \
        const QString before_ = projectXml(model);                                                 \
        (stack).push(command);                                                                     \
        VERIFY_TIMELINE_CHECKS(model, kChecks);                                                    \
        VERIFY_UNDO_REDO_TWICE(model, stack, before_);                                                   \
    } while (false)

// Undoes the top of the stack twice over: the project must read before,
// and as it read when this began after each redo.
#define VERIFY_UNDO_REDO_TWICE(model, stack, before)                                                     \
    do {                                                                                           \
        const QString after_ = projectXml(model);                                                  \
        for (int round_ = 0; round_ < 2; ++round_) {                                               \
            (stack).undo();                                                                        \
            VERIFY_TIMELINE_CHECKS(model, kChecks);                                                \
            QVERIFY2(projectXml(model) == (before),                                                \
                     qPrintable(xmlDifference(projectXml(model), (before))));                      \
            (stack).redo();                                                                        \
            VERIFY_TIMELINE_CHECKS(model, kChecks);                                                \
            QVERIFY2(projectXml(model) == after_,                                                  \
                     qPrintable(xmlDifference(projectXml(model), after_)));                        \
        }                                                                                          \
    } while (false)

// Translates every text, so that a text that stays as it is was never
// passed through the translation.
class EverythingTranslator : public QTranslator
{
public:
    // No file is loaded here, so the base class would call this translator empty, which
    // installTranslator takes as a failure.
    bool isEmpty() const override { return false; }
    QString translate(const char*, const char* sourceText, const char* = nullptr,
                      int = -1) const override
    {
        // The context is ignored and the source text is put in angle brackets, so "Move clip"
        // becomes "<Move clip>" and a translated text can be told from an untouched one.
        return QStringLiteral("<%1>").arg(QString::fromUtf8(sourceText));
    }
};

} // namespace

class TestTransitionCommands : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void idsAndTexts();
    void untranslatedText();
    void addTransition_data();
    void addTransition();
    void trimTransition_data();
    void trimTransition();
    void trimTransitionsMerge();
    void trimsCloseOnlyAfterUndo();
    void dragIsOneStep_data();
    void dragIsOneStep();
    void otherTransitionsStayApart_data();
    void otherTransitionsStayApart();
    void removeTransition_data();
    void removeTransition();
    void removeTransitionsOnClip();
    void transitionProperty();
    void transitionPropertiesMerge_data();
    void transitionPropertiesMerge();
    void selectionRefresh();
    void transitionDuration();
    void transitionDurationsMerge();
    void refusedDurationMergesAsNoChange();
    void blendMode_data();
    void blendMode();
    void updateClipKeepsLaterEdits();
    void updateClipRefitsTransitions();
    void updateClipRecordsAgainAfterUndo();
    void moveInsertClip_data();
    void moveInsertClip();
    void clipsSelect_data();
    void clipsSelect();

private:
    void build(int row, const QString& entries);

    QScopedPointer<MultitrackModel> m_model;
    QScopedPointer<QUndoStack> m_stack;
    FakeTimelineHost m_host;
};

void TestTransitionCommands::initTestCase()
{
    QVERIFY(CommandTest::startEngine());
}

void TestTransitionCommands::init()
{
    m_model.reset(new MultitrackModel);
    // One host serves all tests, so the calls left by the test before have to go and the pointer
    // has to be set to the new model.
    m_host.calls.clear();
    m_host.model = m_model.data();
    m_model->setHost(&m_host);
    m_stack.reset(new QUndoStack);
    makeProject(*m_model);
}

void TestTransitionCommands::cleanup()
{
    // Commands refer to the model: they go first.
    m_stack.reset();
    // The host stays when the model goes, so its pointer is dropped first.
    m_host.model = nullptr;
    m_model.reset();
}

// Fills a row from text and checks it. A name with in-out is a clip, ~10 a transition of 10 frames
// and _20 a gap of 20, and each of them takes an index. The clips are written as they are before a
// transition takes its frames: A:0-99 ~10 B:20-99 reads back as A:0-89 ~10 B:30-99, because the
// transition plays A's 90-99 over B's 20-29.
void TestTransitionCommands::build(int row, const QString& entries)
{
    QVERIFY(TimelineFixture::setEntries(*m_model, row, entries));
    VERIFY_TIMELINE_CHECKS(*m_model, kChecks);
}

void TestTransitionCommands::idsAndTexts()
{
    MultitrackModel& m = *m_model;
    Mlt::Transition transition(TimelineFixture::profile(), "luma");
    Timeline::TransitionPropertyCommandParameters parameters;
    // The commands are built but not pushed, so none of them runs its redo. The number is the id:
    // QUndoStack offers a new command to the one before it for merging when both have the same id,
    // and -1 rules that out. Two mergeable classes must not share an id, or one would be handed a
    // command of the other class.
    const QList<QPair<QUndoCommand*, QPair<int, QString>>> commands = {
        {new Timeline::AddTransitionCommand(m, kA1, 1, 10), {-1, "Add transition"}},
        {new Timeline::TrimTransitionInCommand(m, kA1, 0, 1), {4, "Trim transition in point"}},
        {new Timeline::TrimTransitionOutCommand(m, kA1, 2, 1), {5, "Trim transition out point"}},
        {new Timeline::AddTransitionByTrimInCommand(m, kA1, 1, -1), {6, "Add transition"}},
        {new Timeline::AddTransitionByTrimOutCommand(m, kA1, 0, -1), {7, "Add transition"}},
        {new Timeline::RemoveTransitionCommand(m, kA1, 1, 1, 90), {-1, "Remove transition"}},
        {new Timeline::RemoveTransitionsOnClipCommand(m, m_host, kA1, 1), {-1, "Remove transition"}},
        {new Timeline::TransitionPropertyCommand(m_host, m, parameters, false),
         {13, "Transition Property Change"}},
        {new Timeline::TransitionDurationSettingCommand(m_host, m, kA1, 1, 5, false),
         {14, "Change Transition Duration"}},
        {new Timeline::ChangeBlendModeCommand(m, transition, "1", "multiply"),
         {-1, "Change track blend mode"}},
        {new Timeline::UpdateClipCommand(m_host, m, kA1, 0, 0), {-1, "Change clip properties"}},
        {new Timeline::MoveInsertClipCommand(m, kA1, kA1, 0, 150), {-1, "Move clip"}},
        {new Timeline::ClipsSelectCommand(m, {}, 0, false, {}, 0, false, true),
         {-1, "Select Clips"}},
    };
    for (const auto& entry : commands) {
        QCOMPARE(entry.first->id(), entry.second.first);
        QCOMPARE(entry.first->text(), entry.second.second);
        // No stack has taken these commands, so they are freed here.
        delete entry.first;
    }
}

void TestTransitionCommands::untranslatedText()
{
    EverythingTranslator translator;
    QCoreApplication::installTranslator(&translator);
    QScopedPointer<QUndoCommand> one(new Timeline::RemoveTransitionCommand(*m_model, kA1, 1, 1, 0));
    QScopedPointer<QUndoCommand> both(
        new Timeline::RemoveTransitionsOnClipCommand(*m_model, m_host, kA1, 1));
    // The translator is gone before the texts are compared, so what they show was fixed when the
    // commands were built: the first text went through the translation, the second did not.
    QCoreApplication::removeTranslator(&translator);
    QCOMPARE(one->text(), QStringLiteral("<Remove transition>"));
    QCOMPARE(both->text(), QStringLiteral("Remove transition"));
}

void TestTransitionCommands::addTransition_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("entries");
    QTest::addColumn<int>("clip");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("after");
    // B moves from frame 100 to 90, so 10 frames overlap: A ends at 89 and B begins at 10. The gap
    // grows from 30 to 40, which keeps C at 230.
    QTest::newRow("back") << kA1 << "A:0-99 B:0-99 _30 C:0-9" << 1 << 90
                          << "A:0-89 ~10 B:10-99 _40 C:0-9";
    // B is entry 2 here and starts at 120. Going back to 90 uses up the gap of 20 and then 10
    // frames of A.
    QTest::newRow("back across a gap")
        << kA1 << "A:0-99 _20 B:0-99" << 2 << 90 << "A:0-89 ~10 B:10-99";
    // B goes from 100 to 110 and leaves a gap of 10 behind it. Its end now overlaps C, which
    // starts at 150, by 10 frames, so B keeps 0-39 and C begins at 10 without its end moving.
    QTest::newRow("on") << kA1 << "A:0-99 B:0-49 C:0-99" << 1 << 110
                        << "A:0-99 _10 B:0-39 ~10 C:10-99";
    // On the main track no gap opens behind B, so C moves from 200 to 190 instead.
    QTest::newRow("main track") << kV1 << "A:0-99 B:0-99 C:0-9" << 1 << 90
                                << "A:0-89 ~10 B:10-99 C:0-9";
}

void TestTransitionCommands::addTransition()
{
    QFETCH(int, row);
    QFETCH(QString, entries);
    QFETCH(int, clip);
    QFETCH(int, position);
    QFETCH(QString, after);
    build(row, entries);
    // Rows with a gap are let past the model's check; for them the row read back after the push
    // decides.
    QVERIFY(m_model->addTransitionValid(row, row, clip, position) || entries.contains('_'));
    // Emptied so that the 5 calls counted below come from the macro: one push, then two rounds of
    // an undo and a redo.
    m_host.calls.clear();
    VERIFY_PUSH_UNDO_REDO(*m_model, *m_stack,
                          new Timeline::AddTransitionCommand(*m_model, row, clip, position));
    QCOMPARE(TimelineFixture::entries(*m_model, row), after);
    // The panels show the selection again after each way.
    QCOMPARE(m_host.calls.count(QStringLiteral("emitSelectedFromSelection")), 5);
}

void TestTransitionCommands::trimTransition_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("in");
    QTest::addColumn<int>("delta");
    QTest::addColumn<QString>("after");
    QTest::addColumn<QString>("before");
    // Once built, this row reads A:0-89 ~10 B:30-99, and the deltas work on that.
    const QString usual = QStringLiteral("A:0-99 ~10 B:20-99");
    // The in edge lies against A: 5 more frames for the transition take A's end from 89 to 84, and
    // B stays as it is.
    QTest::newRow("in edge") << kA1 << true << 5 << "A:0-84 ~15 B:30-99" << usual;
    // The out edge lies against B: 5 frames less in the transition bring B's in point back from 30
    // to 25, and A stays as it is.
    QTest::newRow("out edge") << kA1 << false << -5 << "A:0-89 ~5 B:25-99" << usual;
    QTest::newRow("main track, in edge") << kV1 << true << -5 << "A:0-94 ~5 B:30-99" << usual;
    QTest::newRow("main track, out edge") << kV1 << false << 5 << "A:0-89 ~15 B:35-99" << usual;
    // Undo gives the clip before back its single frame, although a trim
    // may not leave it one.
    QTest::newRow("in edge after a clip of one frame")
        << kA1 << true << -1 << "A:0-1 ~9 B:30-99" << "A:0-10 ~10 B:20-99";
}

void TestTransitionCommands::trimTransition()
{
    QFETCH(int, row);
    QFETCH(bool, in);
    QFETCH(int, delta);
    QFETCH(QString, after);
    QFETCH(QString, before);
    // In the last row the transition takes 10 of A's 11 frames, so A starts out as the single
    // frame 0.
    build(row, before);
    // The in edge is trimmed through the clip before the transition, entry 0, and the out edge
    // through the clip after it, entry 2. The cast gives both branches of the choice one type.
    QUndoCommand* command = in ? static_cast<QUndoCommand*>(
                                     new Timeline::TrimTransitionInCommand(*m_model, row, 0, delta))
                               : new Timeline::TrimTransitionOutCommand(*m_model, row, 2, delta);
    VERIFY_PUSH_UNDO_REDO(*m_model, *m_stack, command);
    QCOMPARE(TimelineFixture::entries(*m_model, row), after);
}

void TestTransitionCommands::trimTransitionsMerge()
{
    MultitrackModel& m = *m_model;
    build(kA1, QStringLiteral("A:0-99 ~10 B:20-99 ~10 C:20-99"));
    const QString before = projectXml(m);
    m_stack->push(new Timeline::TrimTransitionInCommand(m, kA1, 0, 3));
    // Same edge and same clip as the push before, so 3 and -1 merge into a trim of 2: A's end goes
    // from 89 to 87 and the transition from 10 to 12 frames.
    m_stack->push(new Timeline::TrimTransitionInCommand(m, kA1, 0, -1));
    QCOMPARE(m_stack->count(), 1);
    QCOMPARE(TimelineFixture::entries(m, kA1), QStringLiteral("A:0-87 ~12 B:30-89 ~10 C:30-99"));
    // Another transition, another edge: entries of their own.
    m_stack->push(new Timeline::TrimTransitionInCommand(m, kA1, 2, 2));
    // The right-hand transition has now taken 2 frames from B's end and 2 from C's start, which
    // makes 14 of its 10.
    m_stack->push(new Timeline::TrimTransitionOutCommand(m, kA1, 4, 2));
    QCOMPARE(m_stack->count(), 3);
    QCOMPARE(TimelineFixture::entries(m, kA1), QStringLiteral("A:0-87 ~12 B:30-87 ~14 C:32-99"));
    VERIFY_TIMELINE_CHECKS(m, kChecks);
    // The two entries of the right-hand transition come off first, so that the merged one is on
    // top for the check.
    m_stack->undo();
    m_stack->undo();
    // The merged entry trims back by the summed delta.
    VERIFY_UNDO_REDO_TWICE(m, *m_stack, before);
    QCOMPARE(TimelineFixture::entries(m, kA1), QStringLiteral("A:0-87 ~12 B:30-89 ~10 C:30-99"));
}

// The first redo is the drag, which the timeline closes itself; undo and
// later redos close the trim, which also ends a drag that makes a
// transition.
void TestTransitionCommands::trimsCloseOnlyAfterUndo()
{
    MultitrackModel& m = *m_model;
    build(kA1, QStringLiteral("A:0-99 B:20-99 C:0-99 ~10 D:20-99"));
    // B keeps its in point 20: the transition plays A's 90-99 over B's 10-19, which B did not show
    // before. The new entry moves the later ones up by one, so B is now entry 2 and C entry 3.
    m_stack->push(new Timeline::AddTransitionByTrimInCommand(m, kA1, 1, -10));
    QCOMPARE(TimelineFixture::entries(m, kA1),
             QStringLiteral("A:0-89 ~10 B:20-99 C:0-89 ~10 D:30-99"));
    // The drag goes on: its next step would resize the new transition.
    QVERIFY(m.addTransitionByTrimInValid(kA1, 2, -1));
    // This command has another id than the one before it, so it becomes an entry of its own. Its
    // first redo must leave the drag at B open, as the check after it shows.
    m_stack->push(new Timeline::TrimTransitionInCommand(m, kA1, 3, 2));
    QVERIFY(m.addTransitionByTrimInValid(kA1, 2, -1));
    // Undoing the trim of C ends the drag at B as well: the model no longer takes that edge for
    // one being dragged, and the redo does not open it again.
    m_stack->undo();
    QVERIFY(!m.addTransitionByTrimInValid(kA1, 2, -1));
    m_stack->redo();
    QVERIFY(!m.addTransitionByTrimInValid(kA1, 2, -1));
    QCOMPARE(TimelineFixture::entries(m, kA1),
             QStringLiteral("A:0-89 ~10 B:20-99 C:0-87 ~12 D:30-99"));
    VERIFY_TIMELINE_CHECKS(m, kChecks);
}

void TestTransitionCommands::dragIsOneStep_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("in");
    QTest::addColumn<QString>("entries");
    QTest::addColumn<int>("clip");
    // The steps add up. A negative one lengthens the transition and a positive one shortens it, so
    // -10, -5 and 3 give 12 frames.
    QTest::addColumn<QList<int>>("deltas");
    QTest::addColumn<QString>("after");
    QTest::newRow("in point") << kA1 << true << "A:0-99 B:20-99 C:0-9" << 1
                              << QList<int>{-10, -5, 3} << "A:0-87 ~12 B:20-99 C:0-9";
    QTest::newRow("in point, main track") << kV1 << true << "A:0-99 B:20-99 C:0-9" << 1
                                          << QList<int>{-4, -4} << "A:0-91 ~8 B:20-99 C:0-9";
    // An out point drag leaves A at 0-99 and takes the frames from B's start: 10 + 15 - 4 makes
    // 21, so B begins at 21. The transition plays what A's media holds after frame 99.
    QTest::newRow("out point") << kA1 << false << "A:0-99 B:0-99 C:0-9" << 0
                               << QList<int>{-10, -15, 4} << "A:0-99 ~21 B:21-99 C:0-9";
    QTest::newRow("out point, main track") << kV1 << false << "A:0-99 B:0-99 C:0-9" << 0
                                           << QList<int>{-6, -6} << "A:0-99 ~12 B:12-99 C:0-9";
}

// A drag's steps become one history entry; its redo makes the transition as
// long as the drag left it.
void TestTransitionCommands::dragIsOneStep()
{
    QFETCH(int, row);
    QFETCH(bool, in);
    QFETCH(QString, entries);
    QFETCH(int, clip);
    QFETCH(QList<int>, deltas);
    QFETCH(QString, after);
    MultitrackModel& m = *m_model;
    build(row, entries);
    const QString before = projectXml(m);
    bool made = false;
    // Each step is checked right before its push and not all of them up front, since what is valid
    // for a later step depends on the transition the first one made.
    for (int delta : deltas) {
        // The dragged clip follows the transition made before it.
        const int index = in && made ? clip + 1 : clip;
        QVERIFY(in ? m.addTransitionByTrimInValid(row, index, delta)
                   : m.addTransitionByTrimOutValid(row, index, delta));
        if (in)
            m_stack->push(new Timeline::AddTransitionByTrimInCommand(m, row, index, delta));
        else
            m_stack->push(new Timeline::AddTransitionByTrimOutCommand(m, row, index, delta));
        made = true;
    }
    QCOMPARE(m_stack->count(), 1);
    QCOMPARE(TimelineFixture::entries(m, row), after);
    // The drag ends.
    if (in)
        m.notifyClipIn(row, clip + 1);
    else
        m.notifyClipOut(row, clip);
    VERIFY_TIMELINE_CHECKS(m, kChecks);
    // The drag is over by now, so the redo has to make the transition at its full length from
    // plain clips, without the steps in between.
    VERIFY_UNDO_REDO_TWICE(m, *m_stack, before);
    QCOMPARE(TimelineFixture::entries(m, row), after);
    // The transition is now trimmed as any other.
    QVERIFY(!(in ? m.addTransitionByTrimInValid(row, clip + 1, -1)
                 : m.addTransitionByTrimOutValid(row, clip, -1)));
}

void TestTransitionCommands::otherTransitionsStayApart_data()
{
    QTest::addColumn<bool>("in");
    QTest::addColumn<QString>("entries");
    // Both clip indexes count the entries as they are at their own push, so a transition made by
    // the first drag can move the index the second one needs.
    QTest::addColumn<int>("firstClip");
    QTest::addColumn<int>("firstDelta");
    QTest::addColumn<int>("secondClip");
    QTest::addColumn<int>("secondDelta");
    QTest::addColumn<QString>("after");
    // The first drag is refused and changes nothing; the clip after then
    // makes a transition of its own.
    QTest::newRow("in, after a refused step") << true << "A:0-99 B:5-99 C:20-99" << 1 << -10 << 2
                                              << -10 << "A:0-99 B:5-89 ~10 C:20-99";
    // Two drags of the same clip's edge with the first one over.
    QTest::newRow("in, two clips in turn") << true << "A:0-99 B:20-99 C:20-99" << 1 << -10 << 3
                                           << -5 << "A:0-89 ~10 B:20-94 ~5 C:20-99";
    // A first step of +10 makes no transition. The second drag then has the same id and the same
    // clip index, and still has to become an entry of its own.
    QTest::newRow("out, after a refused step") << false << "A:0-99 B:0-99 C:0-99" << 0 << 10 << 0
                                               << -10 << "A:0-99 ~10 B:10-99 C:0-99";
    // The second drag is at the clip further left. Its transition becomes entry 1 and moves the
    // one made before from index 2 to 3.
    QTest::newRow("out, a drag ended") << false << "A:0-99 B:0-99 C:0-99" << 1 << -10 << 0 << -5
                                       << "A:0-99 ~5 B:5-99 ~10 C:10-99";
}

void TestTransitionCommands::otherTransitionsStayApart()
{
    QFETCH(bool, in);
    QFETCH(QString, entries);
    QFETCH(int, firstClip);
    QFETCH(int, firstDelta);
    QFETCH(int, secondClip);
    QFETCH(int, secondDelta);
    QFETCH(QString, after);
    MultitrackModel& m = *m_model;
    build(kA1, entries);
    const QString start = projectXml(m);
    // Each call is a whole drag of one step. In the first row B has just 5 frames before its in
    // point, so a drag of 10 is refused. The second drag is at clip 2, which is also the index
    // clip 1 would have had after making a transition, so comparing the indexes is not enough to
    // decide on a merge.
    auto push = [&](int clip, int delta) {
        if (in)
            m_stack->push(new Timeline::AddTransitionByTrimInCommand(m, kA1, clip, delta));
        else
            m_stack->push(new Timeline::AddTransitionByTrimOutCommand(m, kA1, clip, delta));
        // The drag ends.
        m.notifyClipIn(kA1, clip);
    };
    push(firstClip, firstDelta);
    // Each entry is checked against the state right before it: the second against this one, the
    // first against start.
    const QString between = projectXml(m);
    push(secondClip, secondDelta);
    QCOMPARE(m_stack->count(), 2);
    QCOMPARE(TimelineFixture::entries(m, kA1), after);
    VERIFY_UNDO_REDO_TWICE(m, *m_stack, between);
    m_stack->undo();
    VERIFY_UNDO_REDO_TWICE(m, *m_stack, start);
}

void TestTransitionCommands::removeTransition_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("entries");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("after");
    // Both clips get back the frames the transition took: A ends at 99 again instead of 89, and B
    // begins at 0 instead of 10.
    QTest::newRow("alone") << kA1 << "A:0-99 ~10 B:0-99" << 1 << "A:0-99 B:0-99";
    // The one on the left of a clip that has one on each side.
    QTest::newRow("left-hand") << kA1 << "A:0-99 ~10 B:0-99 ~5 C:0-99" << 1
                               << "A:0-99 B:0-94 ~5 C:5-99";
    // Entry 3 is the transition between B and C. The one before B has to keep its 10 frames, so B
    // still begins at 10.
    QTest::newRow("right-hand") << kA1 << "A:0-99 ~10 B:0-99 ~5 C:0-99" << 3
                                << "A:0-89 ~10 B:10-99 C:0-99";
    QTest::newRow("main track, left-hand")
        << kV1 << "A:0-99 ~10 B:0-99 ~5 C:0-99" << 1 << "A:0-99 B:0-94 ~5 C:5-99";
    QTest::newRow("video track, a gap after") << kV2 << "A:0-99 ~10 B:0-99 _5 C:0-9" << 1
                                        << "A:0-99 B:0-99 _5 C:0-9";
}

void TestTransitionCommands::removeTransition()
{
    QFETCH(int, row);
    QFETCH(QString, entries);
    QFETCH(int, index);
    QFETCH(QString, after);
    build(row, entries);
    // The command wants the frame where the transition starts, 90 in the first row. It has to be
    // read before the push, since the entry is gone afterwards.
    const int position = m_model->getStartPositionOfClip(row, index);
    VERIFY_PUSH_UNDO_REDO(*m_model, *m_stack,
                          new Timeline::RemoveTransitionCommand(*m_model, row, index, index,
                                                                position));
    QCOMPARE(TimelineFixture::entries(*m_model, row), after);
}

void TestTransitionCommands::removeTransitionsOnClip()
{
    // B is entry 2 and has a transition on each side. One command removes both, so all three clips
    // come back whole.
    build(kA1, QStringLiteral("A:0-99 ~10 B:0-99 ~5 C:0-99"));
    VERIFY_PUSH_UNDO_REDO(*m_model, *m_stack,
                          new Timeline::RemoveTransitionsOnClipCommand(*m_model, m_host, kA1, 2));
    QCOMPARE(TimelineFixture::entries(*m_model, kA1), QStringLiteral("A:0-99 B:0-99 C:0-99"));
    // The host is asked on the push and on the two redos, 3 times in all; undo does not go through
    // this call.
    QCOMPARE(m_host.calls.count(QStringLiteral("removeTransitionOnClip %1 2").arg(kA1)), 3);
}

void TestTransitionCommands::transitionProperty()
{
    MultitrackModel& m = *m_model;
    build(kA1, QStringLiteral("A:0-99 ~10 B:0-99"));
    Timeline::TransitionPropertyCommandParameters parameters;
    parameters.trackIndex = kA1;
    parameters.clipIndex = 1;
    parameters.transitionName = QStringLiteral("luma");
    parameters.propertyName = QStringLiteral("resource");
    parameters.propertyValue = QStringLiteral("color:#808080");
    // Invert and softness go along with the resource: one command writes them together, and
    // progressive is expected as 1 although the parameters do not name it.
    parameters.invert = 1;
    parameters.softness = 0.25;
    VERIFY_PUSH_UNDO_REDO(m, *m_stack,
                          new Timeline::TransitionPropertyCommand(m_host, m, parameters, true));
    QScopedPointer<Mlt::Transition> wipe(m.getClipTransition(kA1, 1, QStringLiteral("luma")));
    QCOMPARE(QString::fromUtf8(wipe->get("resource")), QStringLiteral("color:#808080"));
    QCOMPARE(QString::fromUtf8(wipe->get("progressive")), QStringLiteral("1"));
    QCOMPARE(QString::fromUtf8(wipe->get("invert")), QStringLiteral("1"));
    QCOMPARE(QString::fromUtf8(wipe->get("softness")), QStringLiteral("0.25"));

    // Other properties are set alone.
    VERIFY_PUSH_UNDO_REDO(m, *m_stack,
                          new Timeline::TransitionPropertyCommand(
                              m_host, m, kA1, 1, QStringLiteral("mix"), QStringLiteral("start"),
                              QStringLiteral("0.5"), true, 0, 0.75));
    QScopedPointer<Mlt::Transition> audio(m.getClipTransition(kA1, 1, QStringLiteral("mix")));
    QCOMPARE(audio->get_double("start"), 0.5);
    // A softness of 0.75 was handed over together with start, but it must not end up on the mix
    // transition.
    QVERIFY(!audio->property_exists("softness"));
}

void TestTransitionCommands::transitionPropertiesMerge_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<int>("secondClip");
    // The number of entries left after both changes: 1 if the second merged into the first, 2 if
    // it did not.
    QTest::addColumn<int>("steps");
    QTest::newRow("softness, softness") << "luma softness 0.1" << "luma softness 0.3" << 1 << 1;
    QTest::newRow("start, start") << "mix start 0.1" << "mix start 0.3" << 1 << 1;
    QTest::newRow("colour, colour")
        << "luma resource color:#101010" << "luma resource color:#202020" << 1 << 1;
    // Both changes write resource, but going from a colour to a file is a step of its own.
    QTest::newRow("colour, luma file")
        << "luma resource color:#101010" << "luma resource /tmp/luma.pgm" << 1 << 2;
    // The same property on the same transition is not enough for a merge: two changes of invert
    // stay two steps, where two of softness become one.
    QTest::newRow("invert, invert") << "luma invert 1" << "luma invert 0" << 1 << 2;
    QTest::newRow("softness, start") << "luma softness 0.1" << "mix start 0.3" << 1 << 2;
    QTest::newRow("softness of two transitions")
        << "luma softness 0.1" << "luma softness 0.3" << 3 << 2;
}

void TestTransitionCommands::transitionPropertiesMerge()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(int, secondClip);
    QFETCH(int, steps);
    MultitrackModel& m = *m_model;
    build(kA1, QStringLiteral("A:0-99 ~10 B:0-99 ~10 C:0-99"));
    const QString before = projectXml(m);
    // A change is written as transition, property and value, so none of the three may contain a
    // space. The 1 and 0.5 are the invert and softness that go along with it; they must not
    // replace the value that was asked for.
    auto push = [&](const QString& change, int clip) {
        const QStringList parts = change.split(QLatin1Char(' '));
        m_stack->push(new Timeline::TransitionPropertyCommand(m_host, m, kA1, clip, parts.at(0),
                                                              parts.at(1), parts.at(2), true, 1,
                                                              0.5));
    };
    push(first, 1);
    push(second, secondClip);
    QCOMPARE(m_stack->count(), steps);
    if (steps == 1) {
        // One undo gives back the state before the first change; its redo
        // sets the last value.
        VERIFY_UNDO_REDO_TWICE(m, *m_stack, before);
        const QStringList parts = second.split(QLatin1Char(' '));
        QScopedPointer<Mlt::Transition> transition(m.getClipTransition(kA1, 1, parts.at(0)));
        QCOMPARE(QString::fromUtf8(transition->get(parts.at(1).toUtf8().constData())),
                 parts.at(2));
    } else {
        // The second entry comes off first, so that the first one is checked alone.
        m_stack->undo();
        VERIFY_UNDO_REDO_TWICE(m, *m_stack, before);
    }
}

void TestTransitionCommands::selectionRefresh()
{
    MultitrackModel& m = *m_model;
    build(kA1, QStringLiteral("A:0-99 ~10 B:0-99"));
    const QString refresh = QStringLiteral("emitSelectedFromSelection");
    // The flag concerns the push alone. With it the count runs 0, 1, 2 over push, undo and redo;
    // without it 1, 2, 3.
    for (bool skip : {true, false}) {
        m_host.calls.clear();
        m_stack->push(new Timeline::TransitionPropertyCommand(
            m_host, m, kA1, 1, QStringLiteral("luma"), QStringLiteral("softness"),
            skip ? QStringLiteral("0.2") : QStringLiteral("0.4"), skip, 0, 0.0));
        // The panel that pushed it shows the value already.
        QCOMPARE(m_host.calls.count(refresh), skip ? 0 : 1);
        m_stack->undo();
        QCOMPARE(m_host.calls.count(refresh), skip ? 1 : 2);
        m_stack->redo();
        QCOMPARE(m_host.calls.count(refresh), skip ? 2 : 3);
        // Without this, the next pass would push a softness change for the same transition onto
        // this one, and the two would merge.
        m_stack->clear();
    }
    m_host.calls.clear();
    m_stack->push(new Timeline::TransitionDurationSettingCommand(m_host, m, kA1, 1, 12, true));
    QCOMPARE(m_host.calls.count(refresh), 0);
    m_stack->undo();
    m_stack->redo();
    // The undo and the redo refresh the selection once each; the push before them did not, because
    // of its last argument.
    QCOMPARE(m_host.calls.count(refresh), 2);
}

void TestTransitionCommands::transitionDuration()
{
    build(kA1, QStringLiteral("A:0-99 ~10 B:20-99"));
    // A new length takes from both sides, unlike a trim. Going from 10 to 15 moves A's end from 89
    // to 84 and B's start from 30 to 35, so the row as a whole gets 5 frames shorter.
    VERIFY_PUSH_UNDO_REDO(*m_model, *m_stack,
                          new Timeline::TransitionDurationSettingCommand(m_host, *m_model, kA1, 1,
                                                                         15, true));
    QCOMPARE(TimelineFixture::entries(*m_model, kA1), QStringLiteral("A:0-84 ~15 B:35-99"));
}

void TestTransitionCommands::transitionDurationsMerge()
{
    MultitrackModel& m = *m_model;
    build(kA1, QStringLiteral("A:0-99 ~10 B:20-99 ~10 C:20-99"));
    const QString before = projectXml(m);
    m_stack->push(new Timeline::TransitionDurationSettingCommand(m_host, m, kA1, 1, 15, true));
    // The value is a length and not a delta, so the merged entry leaves the transition at 5
    // frames, not at 20.
    m_stack->push(new Timeline::TransitionDurationSettingCommand(m_host, m, kA1, 1, 5, true));
    QCOMPARE(m_stack->count(), 1);
    const QString afterFirst = projectXml(m);
    // Entry 3 is the other transition, so this does not merge. Going from 10 to 4 gives back 6
    // frames on each side: B's end moves from 89 to 95 and C's start from 30 to 24.
    m_stack->push(new Timeline::TransitionDurationSettingCommand(m_host, m, kA1, 3, 4, true));
    QCOMPARE(m_stack->count(), 2);
    QCOMPARE(TimelineFixture::entries(m, kA1), QStringLiteral("A:0-94 ~5 B:25-95 ~4 C:24-99"));
    VERIFY_UNDO_REDO_TWICE(m, *m_stack, afterFirst);
    m_stack->undo();
    VERIFY_UNDO_REDO_TWICE(m, *m_stack, before);
    QCOMPARE(TimelineFixture::entries(m, kA1), QStringLiteral("A:0-94 ~5 B:25-89 ~10 C:30-99"));
}

// A length the model refuses (the clips around cannot give the frames)
// merged into the change before it: the redo gives the length that change
// left, not the refused one.
void TestTransitionCommands::refusedDurationMergesAsNoChange()
{
    MultitrackModel& m = *m_model;
    build(kA1, QStringLiteral("A:0-99 ~10 B:20-99"));
    const QString before = projectXml(m);
    m_stack->push(new Timeline::TransitionDurationSettingCommand(m_host, m, kA1, 1, 15, true));
    // QUndoStack runs the redo before it tries to merge, so the model has refused the 200 by then.
    // The two commands still merge, as they concern one transition, and the entry has to keep the
    // 15.
    m_stack->push(new Timeline::TransitionDurationSettingCommand(m_host, m, kA1, 1, 200, true));
    QCOMPARE(m_stack->count(), 1);
    QCOMPARE(TimelineFixture::entries(m, kA1), QStringLiteral("A:0-84 ~15 B:35-99"));
    VERIFY_UNDO_REDO_TWICE(m, *m_stack, before);
}

void TestTransitionCommands::blendMode_data()
{
    QTest::addColumn<bool>("wasSet");
    QTest::newRow("mode set before") << true;
    QTest::newRow("never set") << false;
}

void TestTransitionCommands::blendMode()
{
    QFETCH(bool, wasSet);
    MultitrackModel& m = *m_model;
    QScopedPointer<Mlt::Transition> composite(
        m.getCompositeTransition(m.trackList().at(kV2).mlt_index));
    QVERIFY(composite);
    // The second case starts without the property, because its undo has to remove the property
    // again and not leave an empty one behind.
    if (wasSet)
        composite->set("1", "normal");
    else
        composite->Mlt::Properties::clear("1");
    const QString before = projectXml(m);
    auto* command = new Timeline::ChangeBlendModeCommand(m, *composite, QStringLiteral("1"),
                                                         QStringLiteral("multiply"));
    QStringList modes;
    // Connected before the push, which emits for the first redo already. The list compared below
    // is that redo and two rounds of undo and redo: multiply, then twice the old mode followed by
    // multiply. A mode that was never set is reported as an empty text.
    connect(command, &Timeline::ChangeBlendModeCommand::modeChanged, this,
            [&modes](QString& mode) { modes << mode; });
    m_stack->push(command);
    QCOMPARE(QString::fromUtf8(composite->get("1")), QStringLiteral("multiply"));
    VERIFY_UNDO_REDO_TWICE(m, *m_stack, before);
    QCOMPARE(modes, QStringList({"multiply", wasSet ? "normal" : "", "multiply",
                                 wasSet ? "normal" : "", "multiply"}));
    QCOMPARE(composite->property_exists("1"), true);
    m_stack->undo();
    QCOMPARE(composite->property_exists("1"), wasSet);

    // An empty mode changes nothing either way.
    m_stack->push(new Timeline::ChangeBlendModeCommand(m, *composite, QStringLiteral("1"), QString()));
    m_stack->undo();
    m_stack->redo();
    QCOMPARE(projectXml(m), before);
}

// The command is made when the clip is selected and pushed when its panel
// reports the change; what was pushed in between stays as it was.
void TestTransitionCommands::updateClipKeepsLaterEdits()
{
    MultitrackModel& m = *m_model;
    const QString start = projectXml(m);
    // Made for clip 1 of V1 (B:0-49 at 100).
    auto* update = new Timeline::UpdateClipCommand(m_host, m, kV1, 1, 100);
    // Meanwhile another clip is trimmed.
    m_stack->push(new Timeline::TrimClipOutCommand(m, kA1, 0, 10, false));
    // The trim took 10 frames off E and the gap grew from 20 to 30, so F still starts at 120.
    // Undoing the clip change has to give this state and not the one in start, so what the command
    // saw when it was built is not enough for its undo.
    const QString trimmed = projectXml(m);
    // N has 70 frames where B had 50, so C moves from 150 to 170 and the undo has to bring it
    // back.
    update->setXml(clipXml(QStringLiteral("N"), 0, 69));
    m_stack->push(update);
    QCOMPARE(TimelineFixture::entries(m, kV1), QStringLiteral("A:0-99 N:0-69 C:0-79"));
    QCOMPARE(TimelineFixture::entries(m, kA1), QStringLiteral("E:0-89 _30 F:0-29"));
    VERIFY_UNDO_REDO_TWICE(m, *m_stack, trimmed);
    m_stack->undo();
    QCOMPARE(TimelineFixture::entries(m, kA1), QStringLiteral("E:0-89 _30 F:0-29"));
    QCOMPARE(TimelineFixture::entries(m, kV1), QStringLiteral("A:0-99 B:0-49 C:0-79"));
    m_stack->undo();
    QVERIFY2(projectXml(m) == start, qPrintable(xmlDifference(projectXml(m), start)));
    QVERIFY(m_host.calls.contains(QStringLiteral("emitSelectedFromSelection")));
}

void TestTransitionCommands::updateClipRefitsTransitions()
{
    MultitrackModel& m = *m_model;
    build(kA1, QStringLiteral("A:0-99 ~10 B:0-99 ~10 C:0-99"));
    // The changed copy of B holds the frames the transitions play.
    auto* update = new Timeline::UpdateClipCommand(m_host, m, kA1, 2, 100);
    // N offers frames 0-119. The transitions take 10 at each end, so 10-109 are left for the clip
    // itself and both transitions keep their length.
    update->setXml(clipXml(QStringLiteral("N"), 0, 119));
    // Set because B, which is replaced here, has a transition on each side.
    update->setTouchesTransition(true);
    VERIFY_PUSH_UNDO_REDO(m, *m_stack, update);
    QCOMPARE(TimelineFixture::entries(m, kA1), QStringLiteral("A:0-89 ~10 N:10-109 ~10 C:10-99"));
}

void TestTransitionCommands::updateClipRecordsAgainAfterUndo()
{
    MultitrackModel& m = *m_model;
    const QString start = projectXml(m);
    auto* update = new Timeline::UpdateClipCommand(m_host, m, kA1, 0, 0);
    update->setXml(clipXml(QStringLiteral("N"), 10, 59));
    m_stack->push(update);
    // Compared again after the redo, so that the second undo is known to start from the same
    // project as the first.
    const QString changed = projectXml(m);
    m_stack->undo();
    QCOMPARE(projectXml(m), start);
    m_stack->redo();
    QCOMPARE(projectXml(m), changed);
    // The second undo replays what the second redo recorded.
    m_stack->undo();
    QVERIFY2(projectXml(m) == start, qPrintable(xmlDifference(projectXml(m), start)));
    QCOMPARE(TimelineFixture::entries(m, kA1), QStringLiteral("E:0-99 _20 F:0-29"));
}

void TestTransitionCommands::moveInsertClip_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("entries");
    QTest::addColumn<int>("toRow");
    QTest::addColumn<int>("clip");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("after");
    // On the main track A leaves no gap: B and C close up to the start, and A follows them at 130.
    QTest::newRow("main track, to the end")
        << kV1 << "A:0-99 B:0-49 C:0-79" << kV1 << 0 << 220 << "B:0-49 C:0-79 A:0-99";
    // The clip after keeps its index through the move; the undo moves it
    // back all the same when the moved clip comes back before it.
    QTest::newRow("past the next clip")
        << kA1 << "E:0-99 G:0-49 _20 F:0-29" << kA1 << 0 << 140 << "_100 G:0-49 E:0-99 _20 F:0-29";
    // The target row is not built by the test and so keeps its default clips. B goes in at frame 0
    // and moves E, the gap and F on by its 50 frames.
    QTest::newRow("onto another track")
        << kV1 << "A:0-99 B:0-49 C:0-79" << kA1 << 1 << 0 << "B:0-49 E:0-99 _20 F:0-29";
}

void TestTransitionCommands::moveInsertClip()
{
    QFETCH(int, row);
    QFETCH(QString, entries);
    QFETCH(int, toRow);
    QFETCH(int, clip);
    QFETCH(int, position);
    QFETCH(QString, after);
    MultitrackModel& m = *m_model;
    // In the second row E leaves a gap of 100 at the start, so G stays at 100. E itself goes in
    // behind G at 150, and what follows moves on by 100.
    build(row, entries);
    // The check gives a number and not a yes or no; a negative one means that the move is refused.
    QVERIFY(m.moveInsertClipValid(row, toRow, clip, position) >= 0);
    VERIFY_PUSH_UNDO_REDO(m, *m_stack,
                          new Timeline::MoveInsertClipCommand(m, row, toRow, clip, position));
    // The text compared is that of the target row. The row the clip came from is looked at through
    // the project XML in the undo and redo checks.
    QCOMPARE(TimelineFixture::entries(m, toRow), after);
}

void TestTransitionCommands::clipsSelect_data()
{
    QTest::addColumn<bool>("skipFirstRedo");
    QTest::newRow("skipping the first redo") << true;
    QTest::newRow("selecting at once") << false;
}

void TestTransitionCommands::clipsSelect()
{
    QFETCH(bool, skipFirstRedo);
    MultitrackModel& m = *m_model;
    const QString before = projectXml(m);
    m_host.calls.clear();
    // The first list, row and flag are the selection to make, the next three the one that undo
    // goes back to. With skipFirstRedo the push records the step without calling the host.
    m_stack->push(new Timeline::ClipsSelectCommand(m, {0, 2}, kV1, false, {1}, kA1, false,
                                                   skipFirstRedo));
    const QString select = QStringLiteral("setSelection [0,2] %1 track").arg(kV1);
    const QString back = QStringLiteral("setSelection [1] %1 track").arg(kA1);
    QCOMPARE(m_host.calls, skipFirstRedo ? QStringList() : QStringList({select}));
    // Emptied so that the undo and the redo are seen by themselves. The flag ends with the push,
    // so the redo selects in both cases.
    m_host.calls.clear();
    m_stack->undo();
    m_stack->redo();
    QCOMPARE(m_host.calls, QStringList({back, select}));
    // A selection is no part of the project, so the undo side has to match the XML taken before
    // the push.
    VERIFY_UNDO_REDO_TWICE(m, *m_stack, before);

    // Without a timeline nothing is selected, and nothing breaks.
    m.setHost(nullptr);
    m_stack->undo();
    m_stack->redo();
    m.setHost(&m_host);
}

ORVANTA_TEST_MAIN(TestTransitionCommands)

#include "tst_transitioncommands.moc"
