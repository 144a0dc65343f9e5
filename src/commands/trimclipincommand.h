#ifndef TRIMCLIPINCOMMAND_H
#define TRIMCLIPINCOMMAND_H

#include "abstractcommand.h"
#include "filterspansnapshot.h"
#include "undohelper.h"

namespace Timeline {

// Trims a clip's in point. Consecutive trims of one clip merge into one
// history entry.
class TrimClipInCommand : public AbstractCommand
{
public:
    TrimClipInCommand(MultitrackModel& model, int trackIndex, int clipIndex, int delta, bool ripple,
                      AbstractCommand* parent = nullptr);

    int id() const override { return TrimClipInId; }
    bool mergeWith(const QUndoCommand* other) override;

protected:
    void redo_impl() override;
    void undo_impl() override;

private:
    int m_trackIndex;
    // The clip's index after the last redo.
    int m_clipIndex;
    // The index the command was made with, which every redo trims.
    int m_originalClipIndex;
    int m_delta;
    bool m_ripple;
    UndoHelper m_undoHelper;
    // The clip's filters as they were before the first trim: a plain
    // trim's snapshot does not read them.
    FilterSpanSnapshot m_filters;
};

} // namespace Timeline

#endif // TRIMCLIPINCOMMAND_H
