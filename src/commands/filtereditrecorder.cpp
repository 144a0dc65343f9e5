/*
 * Turns the edits reported by the attached-filters list and the filter controller into undo
 * commands and hands them to push. Each install() sets lambdas that hold the model by reference
 * and push by copy, and the controller's recorder holds the list by reference too, so these
 * objects must outlive the recorders or uninstall() must run first. The commands built here are
 * told to skip their first redo, because the edit is already in place when it is reported.
 */
#include "filtereditrecorder.h"

#include "attachedfiltersmodel.h"
#include "filterattachcommand.h"
#include "filtercommand.h"
#include "filtercontroller.h"
#include "filtermovecommand.h"
#include "filterpresetcommand.h"
#include "keyframeinsertcommand.h"
#include "keyframeremovecommand.h"
#include "keyframeupdatecommand.h"

#include <Mlt.h>

namespace Timeline {

void FilterEditRecorder::install(AttachedFiltersModel& list, MultitrackModel& model, Push push)
{
    list.setAttachRecorder([&model, push](const AttachedFiltersModel::AttachEdit& edit) {
        auto* command = new FilterAttachCommand(model, edit.metadata, edit.row, edit.secondIndex,
                                                edit.attach, true);
        // The edit may come without a filter, and setFilter() takes a reference, so the pointer is
        // tested before it is dereferenced.
        if (edit.filter)
            command->setFilter(*edit.filter, edit.mltIndex);
        push(command);
    });
    list.setMoveRecorder([&model, push](const AttachedFiltersModel::MoveEdit& edit) {
        auto* command = new FilterMoveCommand(model, edit.fromRow, edit.toRow, true);
        // The rows alone do not do here: the command's constructor looks them up in a list that
        // has been reordered already. The MLT indexes let it work out the order from before the
        // move.
        command->setMltIndexes(edit.fromMltIndex, edit.toMltIndex);
        push(command);
    });
}

void FilterEditRecorder::uninstall(AttachedFiltersModel& list)
{
    // An empty function takes the place of the lambda, and with it the references to the model.
    list.setAttachRecorder(AttachedFiltersModel::AttachRecorder());
    list.setMoveRecorder(AttachedFiltersModel::MoveRecorder());
}

namespace {

// The command of a plain value change, in the value's own type.
QUndoCommand* valueCommand(MultitrackModel& model, AttachedFiltersModel& list,
                           const QmlFilter::Edit& edit)
{
    // The type of the old value alone picks the overload, and the new value is converted to it:
    // from 0.5 as a double to 1 as an int gives the doubles 0.5 and 1.0. An old value of another
    // type, or an invalid one, goes through as text.
    switch (int(edit.from.type())) {
    case QVariant::Double:
        return new FilterCommand(model, list, edit.row, edit.name, edit.from.toDouble(),
                                 edit.to.toDouble(), true);
    case QVariant::Int:
        return new FilterCommand(model, list, edit.row, edit.name, edit.from.toInt(),
                                 edit.to.toInt(), true);
    case QVariant::RectF:
        return new FilterCommand(model, list, edit.row, edit.name, edit.from.toRectF(),
                                 edit.to.toRectF(), true);
    default:
        return new FilterCommand(model, list, edit.row, edit.name, edit.from.toString(),
                                 edit.to.toString(), true);
    }
}

} // namespace

void FilterEditRecorder::install(FilterController& controller, MultitrackModel& model, Push push)
{
    AttachedFiltersModel& list = *controller.attachedModel();
    install(list, model, push);
    // list is itself a reference, so the capture refers to the controller's model and not to a
    // local that ends with this call.
    controller.setEditRecorder([&model, &list, push](const QmlFilter::Edit& edit) {
        switch (edit.kind) {
        case QmlFilter::Edit::Value:
            push(valueCommand(model, list, edit));
            break;
        case QmlFilter::Edit::KeyFrameInsert:
            push(new KeyFrameInsertCommand(model, edit.filter, edit.fromItems, edit.toItems,
                                           true));
            break;
        case QmlFilter::Edit::KeyFrameUpdate:
            push(new KeyFrameUpdateCommand(model, edit.filter, edit.frame, edit.name,
                                           edit.from.toString(), edit.to.toString(), true));
            break;
        case QmlFilter::Edit::KeyFrameRemove:
            push(new KeyFrameRemoveCommand(model, edit.filter, edit.fromItems, true));
            break;
        case QmlFilter::Edit::Values:
            // FilterPresetCommand takes the filter by reference, so an edit without one is dropped
            // here; the keyframe commands take a pointer and accept null.
            if (edit.filter)
                push(new FilterPresetCommand(model, *edit.filter, edit.names, edit.fromTexts,
                                             edit.toTexts, edit.title, true));
            break;
        }
    });
}

void FilterEditRecorder::uninstall(FilterController& controller)
{
    uninstall(*controller.attachedModel());
    controller.setEditRecorder(FilterController::EditRecorder());
}

} // namespace Timeline
