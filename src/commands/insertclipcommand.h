#ifndef INSERTCLIPCOMMAND_H
#define INSERTCLIPCOMMAND_H

#include "abstractcommand.h"
#include "undohelper.h"

namespace Timeline {

// Inserts a clip, given as MLT XML, into a track at a frame.
class InsertClipCommand : public AbstractCommand
{
public:
    InsertClipCommand(MultitrackModel& model, int trackIndex, int position, const QString& xml,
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

#endif // INSERTCLIPCOMMAND_H
