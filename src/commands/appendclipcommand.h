#ifndef APPENDCLIPCOMMAND_H
#define APPENDCLIPCOMMAND_H

#include "abstractcommand.h"
#include "undohelper.h"

namespace Timeline {

// Appends a clip, given as MLT XML, to a track.
class AppendClipCommand : public AbstractCommand
{
public:
    AppendClipCommand(MultitrackModel& model, int trackIndex, const QString& xml,
                      AbstractCommand* parent = nullptr);

protected:
    void redo_impl() override;
    void undo_impl() override;

private:
    int m_trackIndex;
    QString m_xml;
    UndoHelper m_undoHelper;
};

} // namespace Timeline

#endif // APPENDCLIPCOMMAND_H
