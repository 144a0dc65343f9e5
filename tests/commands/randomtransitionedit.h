#ifndef RANDOMTRANSITIONEDIT_H
#define RANDOMTRANSITIONEDIT_H

#include <QString>

#include <random>

class MultitrackModel;
class QUndoCommand;

namespace CommandTest {

// Makes one random transition edit or other clip command that the model
// accepts now, as the timeline and the transition panel make them: a drop
// or an edge drag that makes a transition, a trim of a transition's edge,
// a removal, a property or duration change, a blend mode, a clip replaced
// by a changed copy, a move in insert mode, a selection. Commands that go
// through the timeline are drawn only when the model has a host. Null when
// the draw finds none. description names it for failure messages.
QUndoCommand* randomTransitionCommand(MultitrackModel& model, std::mt19937& random,
                                      QString* description);

} // namespace CommandTest

#endif // RANDOMTRANSITIONEDIT_H
