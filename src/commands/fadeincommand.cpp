/*
 * Passes the fade length that FadeCommand hands to setFade on to the model's fadeIn, having given
 * the base class the fade-in role.
 */
#include "fadeincommand.h"

namespace Timeline {

FadeInCommand::FadeInCommand(MultitrackModel& model, int trackIndex, int clipIndex, int duration,
                             AbstractCommand* parent)
    : FadeCommand(model, trackIndex, clipIndex, duration, MultitrackModel::FadeInRole, parent)
{
    setText(QObject::tr("Adjust fade in"));
}

void FadeInCommand::setFade(int trackIndex, int clipIndex, int duration)
{
    m_model.fadeIn(trackIndex, clipIndex, duration);
}

} // namespace Timeline
