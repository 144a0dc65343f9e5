/*
 * Ties the shared transition trim to the model calls for the in edge.
 */
#include "trimtransitionincommand.h"

namespace Timeline {

TrimTransitionInCommand::TrimTransitionInCommand(MultitrackModel& model, int trackIndex,
                                                 int clipIndex, int delta, AbstractCommand* parent)
    : TransitionTrimCommand(model, trackIndex, clipIndex, delta, parent)
{
    setText(QObject::tr("Trim transition in point"));
}

void TrimTransitionInCommand::trim(int delta, bool restoring)
{
    // The flag goes on to the model, which can thus tell an undo from a trim by the same delta.
    m_model.trimTransitionIn(m_trackIndex, m_clipIndex, delta, restoring);
}

void TrimTransitionInCommand::notify()
{
    m_model.notifyClipIn(m_trackIndex, m_clipIndex);
}

} // namespace Timeline
