#ifndef TRIMCLIPOUTCOMMAND_H
#define TRIMCLIPOUTCOMMAND_H

#include "abstractcommand.h"
#include "filterspansnapshot.h"
#include "undohelper.h"

namespace Timeline {

// Trims a clip's out point. Consecutive trims of one clip merge into one
// history entry.
class TrimClipOutCommand : public AbstractCommand
{
public:
    TrimClipOutCommand(MultitrackModel& model, int trackIndex, int clipIndex, int delta, bool ripple,
                       AbstractCommand* parent = nullptr);

    int id() const override { return TrimClipOutId; }
    bool mergeWith(const QUndoCommand* other) override;

protected:
    void redo_impl() override;
    void undo_impl() override;

private:
    int m_trackIndex;
    int m_clipIndex;
    int m_delta;
    bool m_ripple;
    UndoHelper m_undoHelper;
    // The clip's filters as they were before the first trim: a plain
    // trim's snapshot does not read them.
    FilterSpanSnapshot m_filters;
};

} // namespace Timeline

#endif // TRIMCLIPOUTCOMMAND_H
