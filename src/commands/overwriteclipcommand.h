#ifndef OVERWRITECLIPCOMMAND_H
#define OVERWRITECLIPCOMMAND_H

#include "abstractcommand.h"
#include "undohelper.h"

namespace Timeline {

// Puts a clip, given as MLT XML, over whatever lies on a track from a frame.
class OverwriteClipCommand : public AbstractCommand
{
public:
    OverwriteClipCommand(MultitrackModel& model, int trackIndex, int position, const QString& xml,
                         AbstractCommand* parent = nullptr);

protected:
    void redo_impl() override;
    void undo_impl() override;

private:
    int m_trackIndex;
    int m_position;
    QString m_xml;
    UndoHelper m_undoHelper;
};

} // namespace Timeline

#endif // OVERWRITECLIPCOMMAND_H
