/*
 * Redo inserts the keyframes in m_to through the filter controller; undo removes those same
 * keyframes and then refreshes the filter from m_from. A merge folds the later command's lists
 * into both, so one undo step covers them together.
 */
#include "keyframeinsertcommand.h"

#include "filtercontroller.h"

namespace Timeline {

KeyFrameInsertCommand::KeyFrameInsertCommand(MultitrackModel& model, Mlt::Filter* filter,
                                             QVector<key_frame_item> const& from,
                                             QVector<key_frame_item> const& to,
                                             bool skipFirstRedo, AbstractCommand* parent)
    : KeyFrameCommand(model, filter, skipFirstRedo, parent)
    , m_from(from)
    , m_to(to)
{
    setText(QObject::tr("Add Keyframe"));
}

bool KeyFrameInsertCommand::mergeWith(const QUndoCommand* other)
{
    if (!mayMerge(other))
        return false;
    // The undo stack offers only commands with an equal id(), which is what this downcast relies
    // on.
    const auto* that = static_cast<const KeyFrameInsertCommand*>(other);
    fold(m_to, that->m_to);
    fold(m_from, that->m_from);
    restartTimer();
    return true;
}

void KeyFrameInsertCommand::redo_impl()
{
    if (skipThisRedo())
        return;
    if (FilterController* controller = filterController())
        controller->insertKeyFrame(filter(), m_to);
}

void KeyFrameInsertCommand::undo_impl()
{
    if (FilterController* controller = filterController()) {
        controller->removeKeyFrame(filter(), m_to);
        // Comes after the removal, because only then is it known whether the parameter has lost
        // its last keyframe.
        controller->refreshNoAnimation(filter(), m_from);
    }
}

} // namespace Timeline
