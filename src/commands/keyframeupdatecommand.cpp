/*
 * Redo and undo are the same controller call on one parameter at one keyframe, with m_to or m_from
 * as the value.
 */
#include "keyframeupdatecommand.h"

#include "filtercontroller.h"

namespace Timeline {

KeyFrameUpdateCommand::KeyFrameUpdateCommand(MultitrackModel& model, Mlt::Filter* filter,
                                             int keyFrame, QString name, QString from, QString to,
                                             bool skipFirstRedo, AbstractCommand* parent)
    : KeyFrameCommand(model, filter, skipFirstRedo, parent)
    , m_keyFrame(keyFrame)
    , m_name(name)
    , m_from(from)
    , m_to(to)
{
    setText(QObject::tr("Change Keyframe"));
}

bool KeyFrameUpdateCommand::mergeWith(const QUndoCommand* other)
{
    if (!mayMerge(other))
        return false;
    const auto* that = static_cast<const KeyFrameUpdateCommand*>(other);
    // A drag at keyframe 10 followed by one at keyframe 20 stays two undo steps.
    if (that->m_keyFrame != m_keyFrame || that->m_name != m_name)
        return false;
    // m_from is left alone: merging 0.2 to 0.5 with 0.5 to 0.9 gives 0.2 to 0.9, so undo returns
    // to 0.2.
    m_to = that->m_to;
    restartTimer();
    return true;
}

void KeyFrameUpdateCommand::redo_impl()
{
    if (skipThisRedo())
        return;
    if (FilterController* controller = filterController())
        controller->updateKeyFrame(filter(), m_keyFrame, m_name, m_to);
}

void KeyFrameUpdateCommand::undo_impl()
{
    if (FilterController* controller = filterController())
        controller->updateKeyFrame(filter(), m_keyFrame, m_name, m_from);
}

} // namespace Timeline
