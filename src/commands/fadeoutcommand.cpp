/*
 * Passes the fade length that FadeCommand hands to setFade on to the model's fadeOut, having given
 * the base class the fade-out role.
 */
#include "fadeoutcommand.h"

namespace Timeline {

FadeOutCommand::FadeOutCommand(MultitrackModel& model, int trackIndex, int clipIndex, int duration,
                               AbstractCommand* parent)
    : FadeCommand(model, trackIndex, clipIndex, duration, MultitrackModel::FadeOutRole, parent)
{
    setText(QObject::tr("Adjust fade out"));
}

void FadeOutCommand::setFade(int trackIndex, int clipIndex, int duration)
{
    m_model.fadeOut(trackIndex, clipIndex, duration);
}

} // namespace Timeline
