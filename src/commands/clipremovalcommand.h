#ifndef CLIPREMOVALCOMMAND_H
#define CLIPREMOVALCOMMAND_H

#include "abstractcommand.h"
#include "undohelper.h"

namespace Timeline {

// Takes a clip off its track, with or without closing the gap; the undo
// brings back whatever the removal changed.
class ClipRemovalCommand : public AbstractCommand
{
protected:
    ClipRemovalCommand(MultitrackModel& model, int trackIndex, int clipIndex, const QString& xml,
                       AbstractCommand* parent);

    // The model's own removal of the clip.
    virtual void removeClip() = 0;

    void redo_impl() override;
    void undo_impl() override;

    int m_trackIndex;
    int m_clipIndex;

private:
    QString m_xml;
    UndoHelper m_undoHelper;
};

} // namespace Timeline

#endif // CLIPREMOVALCOMMAND_H
