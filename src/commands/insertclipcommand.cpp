/*
 * Supplies the one step that PlaceClipCommand leaves to its subclass, handing the clip to the
 * model's insertClip() at the given track and position.
 */
#include "insertclipcommand.h"

namespace Timeline {

InsertClipCommand::InsertClipCommand(MultitrackModel& model, int trackIndex, int position,
                                     const QString& xml, AbstractCommand* parent)
    : PlaceClipCommand(model, trackIndex, position, xml, parent)
{
    setText(QObject::tr("Insert into track"));
}

void InsertClipCommand::place(Mlt::Producer& clip, int trackIndex, int position)
{
    m_model.insertClip(trackIndex, clip, position);
}

} // namespace Timeline
