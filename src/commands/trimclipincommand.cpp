/*
 * Runs the base class's trim, undo and merge steps on a clip's in point.
 */
#include "trimclipincommand.h"

namespace Timeline {

TrimClipInCommand::TrimClipInCommand(MultitrackModel& model, int trackIndex, int clipIndex,
                                     int delta, bool ripple, AbstractCommand* parent)
    : TrimClipCommand(model, trackIndex, clipIndex, delta, ripple, RedoIndex::Original, parent)
{
    setText(QObject::tr("Trim clip in point"));
}

int TrimClipInCommand::trim(int trackIndex, int clipIndex, int delta, bool ripple)
{
    // The base notifies with the returned index, yet each redo starts again from the
    // constructor's.
    return m_model.trimClipIn(trackIndex, clipIndex, delta, ripple);
}

} // namespace Timeline
