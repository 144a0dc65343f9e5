/*
 * One list serves both directions: redo removes m_keyframes through the filter controller, and
 * undo inserts them again with the values stored there. A merge folds the later command's
 * keyframes into that list.
 */
#include "keyframeremovecommand.h"

#include "filtercontroller.h"

namespace Timeline {

KeyFrameRemoveCommand::KeyFrameRemoveCommand(MultitrackModel& model, Mlt::Filter* filter,
                                             QVector<key_frame_item> const& keyframes,
                                             bool skipFirstRedo, AbstractCommand* parent)
    : KeyFrameCommand(model, filter, skipFirstRedo, parent)
    , m_keyframes(keyframes)
{
    setText(QObject::tr("Remove Keyframe"));
}

bool KeyFrameRemoveCommand::mergeWith(const QUndoCommand* other)
{
    if (!mayMerge(other))
        return false;
    fold(m_keyframes, static_cast<const KeyFrameRemoveCommand*>(other)->m_keyframes);
    restartTimer();
    return true;
}

void KeyFrameRemoveCommand::redo_impl()
{
    // A skipped redo returns before the controller is looked up, so the filter is not touched.
    if (skipThisRedo())
        return;
    if (FilterController* controller = filterController())
        controller->removeKeyFrame(filter(), m_keyframes);
}

void KeyFrameRemoveCommand::undo_impl()
{
    // Without a controller nothing is written, and the list stays intact.
    if (FilterController* controller = filterController())
        controller->insertKeyFrame(filter(), m_keyframes);
}

} // namespace Timeline
