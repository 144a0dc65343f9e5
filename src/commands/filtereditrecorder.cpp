#include "filtereditrecorder.h"

#include "attachedfiltersmodel.h"
#include "filterattachcommand.h"
#include "filtermovecommand.h"

#include <Mlt.h>

namespace Timeline {

void FilterEditRecorder::install(AttachedFiltersModel& list, MultitrackModel& model, Push push)
{
    list.setAttachRecorder([&model, push](const AttachedFiltersModel::AttachEdit& edit) {
        auto* command = new FilterAttachCommand(model, edit.metadata, edit.row, edit.secondIndex,
                                                edit.attach, true);
        if (edit.filter)
            command->setFilter(*edit.filter, edit.mltIndex);
        push(command);
    });
    list.setMoveRecorder([&model, push](const AttachedFiltersModel::MoveEdit& edit) {
        auto* command = new FilterMoveCommand(model, edit.fromRow, edit.toRow, true);
        command->setMltIndexes(edit.fromMltIndex, edit.toMltIndex);
        push(command);
    });
}

void FilterEditRecorder::uninstall(AttachedFiltersModel& list)
{
    list.setAttachRecorder(AttachedFiltersModel::AttachRecorder());
    list.setMoveRecorder(AttachedFiltersModel::MoveRecorder());
}

} // namespace Timeline
