/*
 * Ties the shared transition trim to the model calls for the out edge.
 */
#include "trimtransitionoutcommand.h"

namespace Timeline {

TrimTransitionOutCommand::TrimTransitionOutCommand(MultitrackModel& model, int trackIndex,
                                                   int clipIndex, int delta, AbstractCommand* parent)
    : TransitionTrimCommand(model, trackIndex, clipIndex, delta, parent)
{
    setText(QObject::tr("Trim transition out point"));
}

void TrimTransitionOutCommand::trim(int delta, bool)
{
    // This model call takes no restoring flag, so an undo reaches it just as a trim by that delta
    // would.
    m_model.trimTransitionOut(m_trackIndex, m_clipIndex, delta);
}

void TrimTransitionOutCommand::notify()
{
    m_model.notifyClipOut(m_trackIndex, m_clipIndex);
}

} // namespace Timeline
