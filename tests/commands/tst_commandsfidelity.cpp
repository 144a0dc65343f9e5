#include "commandtestutil.h"
#include "faketimelinehost.h"
#include "filtertestutil.h"
#include "logcapture.h"
#include "testsupport.h"
#include "timelineinvariant.h"

#include "multitrackmodel.h"

#include <mltcontroller.h>
#include <tamselsettings.h>

#include <QApplication>
#include <QUndoStack>
#include <QtTest>

#include <clocale>
#include <memory>
#include <random>

using namespace CommandTest;

namespace {

// Steps per seed of the rows below. The long walks, where what the
// sanitizer catches (a freed transition a clip still refers to) shows only
// after a run of edits, are `make soak`'s: 20 000 steps from fresh seeds,
// 100 a seed.
const int kStepsPerSeed = 60;

// One row of the table: a seeded run of one kind.
struct Run
{
    QString name;
    uint seed;
    bool trackCommands;
    bool filters;
    // Steps of the row's own, for failures found by longer runs; 0: the
    // run's.
    int steps;
};

// A run of each kind for a seed: clips alone, with track commands, with
// filter panels, and both; one kind a hundred seeds from the next.
void addKinds(QVector<Run>& runs, uint seed)
{
    runs.append({QStringLiteral("clips seed %1").arg(seed), seed, false, false, 0});
    runs.append({QStringLiteral("all seed %1").arg(seed + 100), seed + 100, true, false, 0});
    runs.append({QStringLiteral("filters seed %1").arg(seed + 200), seed + 200, false, true, 0});
    runs.append({QStringLiteral("filters and tracks seed %1").arg(seed + 300), seed + 300, true,
                 true, 0});
}

// The seed ranges: one kind of run each.
void addSeedRanges(QVector<Run>& runs)
{
    for (uint seed = 1; seed <= 12; ++seed)
        runs.append({QStringLiteral("clips seed %1").arg(seed), seed, false, false, 0});
    for (uint seed = 101; seed <= 112; ++seed)
        runs.append({QStringLiteral("all seed %1").arg(seed), seed, true, false, 0});
    for (uint seed = 201; seed <= 210; ++seed)
        runs.append({QStringLiteral("filters seed %1").arg(seed), seed, false, true, 0});
    for (uint seed = 301; seed <= 306; ++seed)
        runs.append({QStringLiteral("filters and tracks seed %1").arg(seed), seed, true, true, 0});
}

// Every seed a longer run found failing, with steps enough to get to
// its failure.
void addFoundSeeds(QVector<Run>& runs)
{
    // A transition made by trimming the out point of a clip shorter than
    // it. Walked as far as any run ever walked it.
    runs.append({QStringLiteral("filters and tracks seed 1082"), 1082u, true, true, 125});
    // A fade's undo after a later undo had made its clip again from the
    // project left the fade's filters on the new clip.
    runs.append({QStringLiteral("filters seed 31000"), 31000u, false, true, 300});
    runs.append({QStringLiteral("clips seed 51200"), 51200u, false, false, 300});
    runs.append({QStringLiteral("filters seed 51400"), 51400u, false, true, 300});
    runs.append({QStringLiteral("filters and tracks seed 52300"), 52300u, true, true, 300});
    runs.append({QStringLiteral("filters seed 71400"), 71400u, false, true, 300});
    // An overwrite beginning right after a transition left it a right clip
    // it did not play.
    runs.append({QStringLiteral("all seed 90500"), 90500u, true, false, 141});
    // An overwrite ending right before a transition left it a left clip it
    // did not play.
    runs.append({QStringLiteral("filters seed 90600"), 90600u, false, true, 238});
    // The same on an audio track.
    runs.append({QStringLiteral("filters seed 110200"), 110200u, false, true, 186});
    // A transition length merged with a later one the model refused was
    // redone to that one.
    runs.append({QStringLiteral("clips seed 200000"), 200000u, false, false, 176});
}

} // namespace

// Undo fidelity as a property: whatever seeded sequence of commands, undos
// and redos runs, undoing everything gives back the starting project and
// redoing everything the final one, with a sound timeline at every step.
class TestCommandsFidelity : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(CommandTest::startEngine());
    }

    // The capture keeps every record, and the undo records log each
    // entry's XML: kept over a long run of seeds they fill the memory.
    void init() { LogCapture::instance()->clear(); }

    // The table's seeds, each of the four kinds of run; seeds that once
    // failed are rows of their own. ORVANTA_UNDO_SEED_OFFSET=N runs fresh
    // seeds instead, ORVANTA_UNDO_SEEDS of each kind (default 40) from N on,
    // and ORVANTA_UNDO_STEPS sets the steps per seed, to hunt for new
    // failures by hand; ORVANTA_UNDO_TRACE=1 prints each step as it runs:
    //   ORVANTA_UNDO_SEED_OFFSET=5000 ORVANTA_UNDO_STEPS=300 tst_commandsfidelity
    // ORVANTA_UNDO_ROWS=seeds keeps only the rows of the seed ranges, =found
    // only the seeds longer runs found failing; ORVANTA_UNDO_PART=k/n keeps
    // every n-th of those from the k-th on (1 to n), so that parts of the
    // table run side by side.
    void undoAllRedoAll_data()
    {
        QTest::addColumn<uint>("seed");
        QTest::addColumn<bool>("trackCommands");
        // With filter panels around the timeline, filter attaches, detaches,
        // moves and value changes join the draw.
        QTest::addColumn<bool>("filters");
        QTest::addColumn<int>("steps");
        QVector<Run> runs;
        bool fresh = false;
        const uint offset = qEnvironmentVariableIntValue("ORVANTA_UNDO_SEED_OFFSET", &fresh);
        if (fresh) {
            bool counted = false;
            const int count = qEnvironmentVariableIntValue("ORVANTA_UNDO_SEEDS", &counted);
            for (int k = 0; k < (counted ? count : 40); ++k)
                addKinds(runs, offset + 400 * uint(k));
        } else {
            const QByteArray rows = qgetenv("ORVANTA_UNDO_ROWS");
            if (rows != "found")
                addSeedRanges(runs);
            if (rows != "seeds")
                addFoundSeeds(runs);
        }
        const QList<QByteArray> part = qgetenv("ORVANTA_UNDO_PART").split('/');
        const int k = part.size() == 2 ? part.at(0).toInt() : 1;
        const int n = part.size() == 2 ? part.at(1).toInt() : 1;
        QVERIFY2(n >= 1 && k >= 1 && k <= n, "ORVANTA_UNDO_PART is k/n with 1 <= k <= n");
        for (int i = k - 1; i < runs.size(); i += n) {
            const Run& run = runs.at(i);
            QTest::newRow(qPrintable(run.name))
                << run.seed << run.trackCommands << run.filters << run.steps;
        }
    }

    void undoAllRedoAll()
    {
        QFETCH(uint, seed);
        QFETCH(bool, trackCommands);
        QFETCH(bool, filters);
        QFETCH(int, steps);
        MultitrackModel model;
        QUndoStack stack;
        makeProject(model);
        std::unique_ptr<FilterTest::FilterBench> filterPanels;
        if (filters)
            filterPanels.reset(new FilterTest::FilterBench(model));
        // Without filter panels a plain window is around the model, so that
        // the commands that go through the timeline join the draw too.
        FakeTimelineHost host;
        host.model = &model;
        if (!filters)
            model.setHost(&host);
        // The whole tractor: tracks in their order, transitions in theirs.
        auto text = [&]() { return projectXml(model); };
        auto tail = [](const QStringList& log) { return log.mid(qMax(0, log.size() - 12)).join('\n'); };
        const QString start = text();
        std::mt19937 random(seed);
        QStringList log;
        // Each new command is also undone and redone at once: the first step
        // whose undo loses something is named.
        QString before = text();
        int count = 0;
        // The project at each index of the stack, as the run left it there
        // last: when undoing or redoing everything ends elsewhere, the first
        // command whose step differs is named.
        QStringList states {start};
        auto check = [&]() -> QString {
            QString problem = TimelineInvariant::problems(model, TimelineInvariant::BasicChecks)
                                  .join(QLatin1Char('\n'));
            if (!problem.isEmpty())
                return problem;
            const QString now = text();
            if (stack.count() > count && !log.last().startsWith("undo")
                && !log.last().startsWith("redo")) {
                stack.undo();
                const QString undone = text();
                stack.redo();
                if (undone != before)
                    return QStringLiteral("undo of the last step: ") + xmlDifference(undone, before);
                if (text() != now)
                    return QStringLiteral("redo of the last step: ") + xmlDifference(text(), now);
            }
            count = stack.count();
            before = now;
            while (states.size() > stack.count() + 1)
                states.removeLast();
            while (states.size() < stack.count() + 1)
                states.append(QString());
            states[stack.index()] = now;
            return QString();
        };
        bool stepsSet = false;
        const int runSteps = qEnvironmentVariableIntValue("ORVANTA_UNDO_STEPS", &stepsSet);
        if (steps <= 0)
            steps = stepsSet && runSteps > 0 ? runSteps : kStepsPerSeed;
        const QString problem =
            runRandomSteps(model, stack, random, steps, log, check, trackCommands);
        QVERIFY2(problem.isEmpty(), qPrintable(tail(log) + "\n" + problem));

        QString firstDifference;
        auto compare = [&](const QString& step) {
            const QString expected = states.value(stack.index());
            if (firstDifference.isEmpty() && !expected.isEmpty() && text() != expected)
                firstDifference = QStringLiteral("first differs after %1 to index %2:\n%3")
                                      .arg(step)
                                      .arg(stack.index())
                                      .arg(xmlDifference(text(), expected));
        };
        // Redo whatever was undone last, so the end state is the whole history.
        while (stack.canRedo()) {
            stack.redo();
            compare(QStringLiteral("redo ") + stack.undoText());
        }
        const QString end = text();
        while (stack.canUndo()) {
            stack.undo();
            const QString p = TimelineInvariant::problems(model, TimelineInvariant::BasicChecks).join('\n');
            QVERIFY2(p.isEmpty(), qPrintable(p + "\nundo " + stack.redoText() + "\n" + tail(log)));
            compare(QStringLiteral("undo ") + stack.redoText());
        }
        QVERIFY2(text() == start,
                 qPrintable(firstDifference + "\n" + xmlDifference(text(), start) + tail(log)));
        while (stack.canRedo()) {
            stack.redo();
            const QString p = TimelineInvariant::problems(model, TimelineInvariant::BasicChecks).join('\n');
            QVERIFY2(p.isEmpty(), qPrintable(p + "\nredo " + stack.undoText() + "\n" + tail(log)));
            compare(QStringLiteral("redo ") + stack.undoText());
        }
        QVERIFY2(text() == end,
                 qPrintable(firstDifference + "\n" + xmlDifference(text(), end) + tail(log)));
        stack.clear();
    }
};

ORVANTA_TEST_MAIN(TestCommandsFidelity)

#include "tst_commandsfidelity.moc"
