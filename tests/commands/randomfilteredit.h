#ifndef RANDOMFILTEREDIT_H
#define RANDOMFILTEREDIT_H

#include <QString>

#include <random>

class FilterController;
class MultitrackModel;
class QUndoCommand;

namespace CommandTest {

// Makes one random filter edit of a random clip as the filter panels make
// it: the clip is listed as a click on it lists it, the attached-filters
// list or a panel makes the change (an attach of a catalogue entry, a
// detach, a reorder, or a new value of one of the filter's parameters),
// and the undo step that records it comes back unpushed. Null when the draw
// finds none. description names it for failure messages.
QUndoCommand* randomFilterCommand(MultitrackModel& model, FilterController& filters,
                                  std::mt19937& random, QString* description);

} // namespace CommandTest

#endif // RANDOMFILTEREDIT_H
