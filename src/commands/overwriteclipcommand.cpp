/*
 * Provides only the overwrite step and the undo text; the base class parses the XML, calls place()
 * and keeps the undo record around it.
 */
#include "overwriteclipcommand.h"

namespace Timeline {

OverwriteClipCommand::OverwriteClipCommand(MultitrackModel& model, int trackIndex, int position,
                                           const QString& xml, AbstractCommand* parent)
    : PlaceClipCommand(model, trackIndex, position, xml, parent)
{
    setText(QObject::tr("Overwrite onto track"));
}

void OverwriteClipCommand::place(Mlt::Producer& clip, int trackIndex, int position)
{
    m_model.overwrite(trackIndex, clip, position, true);
}

} // namespace Timeline
