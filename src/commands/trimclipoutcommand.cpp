/*
 * Runs the base class's trim, undo and merge steps on a clip's out point.
 */
#include "trimclipoutcommand.h"

namespace Timeline {

TrimClipOutCommand::TrimClipOutCommand(MultitrackModel& model, int trackIndex, int clipIndex,
                                       int delta, bool ripple, AbstractCommand* parent)
    : TrimClipCommand(model, trackIndex, clipIndex, delta, ripple, RedoIndex::Latest, parent)
{
    setText(QObject::tr("Trim clip out point"));
}

int TrimClipOutCommand::trim(int trackIndex, int clipIndex, int delta, bool ripple)
{
    // The returned index is stored by the base and is where the next redo starts.
    return m_model.trimClipOut(trackIndex, clipIndex, delta, ripple);
}

} // namespace Timeline
