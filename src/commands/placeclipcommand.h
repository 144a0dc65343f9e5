#ifndef PLACECLIPCOMMAND_H
#define PLACECLIPCOMMAND_H

#include "abstractcommand.h"
#include "undohelper.h"

namespace Timeline {

// Puts a clip, given as MLT XML, down on a track at a frame. Inserting and
// overwriting differ only in the model call that puts the clip down, so the
// parsing of the clip and the undo record live here once.
class PlaceClipCommand : public AbstractCommand
{
protected:
    PlaceClipCommand(MultitrackModel& model, int trackIndex, int position, const QString& xml,
                     AbstractCommand* parent);

    void redo_impl() override;
    void undo_impl() override;

    // The edit itself, on a fresh producer of the command's XML each redo.
    virtual void place(Mlt::Producer& clip, int trackIndex, int position) = 0;

private:
    int m_trackIndex;
    int m_position;
    QString m_xml;
    UndoHelper m_undoHelper;
};

} // namespace Timeline

#endif // PLACECLIPCOMMAND_H
