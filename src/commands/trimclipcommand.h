#ifndef TRIMCLIPCOMMAND_H
#define TRIMCLIPCOMMAND_H

#include "abstractcommand.h"
#include "filterspansnapshot.h"
#include "undohelper.h"

namespace Timeline {

// Trims one end of a clip. Consecutive trims of one clip merge into one
// history entry. The two ends differ in the model call that trims them and
// in which clip index a repeated redo starts from.
class TrimClipCommand : public AbstractCommand
{
public:
    bool mergeWith(const QUndoCommand* other) override;

    // A trim without ripple leaves a gap where the clip was, also on the
    // main video track, which keeps none: it is closed at the end of the
    // trim. A trim of the user's drag leaves the gap for the drag's next
    // steps (the model closes it when the drag ends); every other trim, and
    // every redo, closes it at once. On by default.
    void setClosesGapsAtOnce(bool closes) { m_closesGapsAtOnce = closes; }

protected:
    // Which index every redo trims.
    enum class RedoIndex
    {
        // The index the command was made with.
        Original,
        // The clip's index after the last redo.
        Latest
    };

    TrimClipCommand(MultitrackModel& model, int trackIndex, int clipIndex, int delta, bool ripple,
                    RedoIndex redoIndex, AbstractCommand* parent);

    // Trims this command's end of the clip and returns the clip's new index.
    virtual int trim(int trackIndex, int clipIndex, int delta, bool ripple) = 0;

    void redo_impl() override;
    void undo_impl() override;

private:
    int m_trackIndex;
    // The clip's index after the last redo.
    int m_clipIndex;
    int m_originalClipIndex;
    int m_delta;
    bool m_ripple;
    RedoIndex m_redoIndex;
    bool m_closesGapsAtOnce = true;
    bool m_redone = false;
    UndoHelper m_undoHelper;
    // The clip's filters as they were before the first trim: a plain
    // trim's snapshot does not read them.
    FilterSpanSnapshot m_filters;

    int redoClipIndex() const;
};

} // namespace Timeline

#endif // TRIMCLIPCOMMAND_H
