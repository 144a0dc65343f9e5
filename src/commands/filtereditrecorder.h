#ifndef FILTEREDITRECORDER_H
#define FILTEREDITRECORDER_H

#include <functional>

class AttachedFiltersModel;
class FilterController;
class MultitrackModel;
class QUndoCommand;

namespace Timeline {

// Records the attaches, detaches and reorders the user makes in the
// attached-filters list, and the edits of the filter panels, as undo steps: the list hands each edit to its
// recorders, which build the matching command (first redo skipped, since
// the list made the change) and give it to push. The window installs it
// with its pushCommand; the list lives below the commands and cannot build
// them itself.
class FilterEditRecorder
{
public:
    using Push = std::function<void(QUndoCommand*)>;
    static void install(AttachedFiltersModel& list, MultitrackModel& model, Push push);
    // Records nothing from then on.
    static void uninstall(AttachedFiltersModel& list);
    // The same for the controller's list and for the edits its filter
    // panels make: values, keyframes and presets.
    static void install(FilterController& controller, MultitrackModel& model, Push push);
    static void uninstall(FilterController& controller);
};

} // namespace Timeline

#endif // FILTEREDITRECORDER_H
