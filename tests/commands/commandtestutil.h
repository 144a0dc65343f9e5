#ifndef COMMANDTESTUTIL_H
#define COMMANDTESTUTIL_H

#include "timelineinvariant.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <random>

class MultitrackModel;
class QUndoCommand;
class QUndoStack;

namespace CommandTest {

// Sets up what every command test starts from, before its first case:
// numbers written the C way (as project files hold them), the log captured,
// no waveforms, no GPU player, ripple edits on one track, and the engine
// started. Returns whether the engine is up.
bool startEngine();

// The timeline's project XML with what is not part of a project left out:
// run-time properties (names starting with "_") and the ids MLT numbers as
// it writes. Two timelines that save alike compare equal.
QString projectXml(MultitrackModel& model);

// The project as the timeline's rows see it: for each row in order, its
// playlist's XML (as projectXml writes it) and its compositing transition,
// then the background. Unlike projectXml it does not depend on the order
// of the tracks inside the tractor, which a restored track may not regain.
QString projectRowsXml(MultitrackModel& model);

// Where two project texts first part, with a few lines around, for a
// failure message; empty when they are equal.
QString xmlDifference(const QString& actual, const QString& expected);

// The MLT XML of a colour clip of the fixtures' media, frames in to out.
QString clipXml(const QString& label, int in, int out);

// The fixture most command tests start from: rows V2, V1, A1, A2 with a
// few clips and gaps on each.
void makeProject(MultitrackModel& model);

// Makes one random timeline command that the model accepts now, as the
// dock and the timeline controller would, or null when the draw finds
// none. description names it for failure messages.
// A number drawn evenly from low to high, both included; low when high is
// below it.
int randomInt(std::mt19937& random, int low, int high);

QUndoCommand* randomCommand(MultitrackModel& model, std::mt19937& random, QString* description,
                            bool withTrackCommands = true);

// Runs steps random steps on the stack: new commands, undos and redos.
// Every step is appended to log. check runs after each step and returns an
// empty string or a problem, which stops the run and is returned.
QString runRandomSteps(MultitrackModel& model, QUndoStack& stack, std::mt19937& random, int steps,
                       QStringList& log, const std::function<QString()>& check,
                       bool withTrackCommands = true);

// How the project text is told by an undo and a redo of the stack's last
// step: the edit must have changed it, undo must bring back before, redo
// the project as it is now, and the timeline invariant must hold after
// each. The problems found; empty when all is well.
using ProjectText = std::function<QString(MultitrackModel&)>;
QString undoRedoProblems(MultitrackModel& model, QUndoStack& stack, const QString& before,
                         const ProjectText& text = projectXml,
                         TimelineInvariant::Checks checks = TimelineInvariant::DefaultChecks);

} // namespace CommandTest

// Fails the current test with the problems undoRedoProblems finds.
#define VERIFY_UNDO_REDO(model, stack, ...)                                                        \
    do {                                                                                           \
        const QString undoRedoProblems_ =                                                          \
            CommandTest::undoRedoProblems((model), (stack), __VA_ARGS__);                          \
        QVERIFY2(undoRedoProblems_.isEmpty(), qPrintable(undoRedoProblems_));                     \
    } while (false)

#endif // COMMANDTESTUTIL_H
