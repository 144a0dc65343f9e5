#ifndef ABSTRACTCOMMAND_H
#define ABSTRACTCOMMAND_H

#include "multitrackmodel.h"

#include <QUndoCommand>

// True exactly while redo() or undo() of a timeline command runs. Exported
// unmangled with default visibility so that anything loaded into the
// process can find it by name. It lives in the commands library because the
// program links that library statically; the flag is then part of the
// executable, which must export its dynamic symbols (ENABLE_EXPORTS) for a
// plug-in to resolve it. Written on the GUI thread only.
extern "C" {
__attribute__((visibility("default"))) extern bool g_isInUndoRedoProcess;
}

namespace Timeline {

// The identifiers that decide which commands may merge. QUndoStack offers a
// new command to the one below it only when both return the same id other
// than -1. The numbers are fixed; 12 is not used.
enum CommandId
{
    NoMergeId = -1,
    TrimClipInId = 0,
    TrimClipOutId = 1,
    FadeInId = 2,
    FadeOutId = 3,
    TrimTransitionInId = 4,
    TrimTransitionOutId = 5,
    AddTransitionByTrimInId = 6,
    AddTransitionByTrimOutId = 7,
    FilterId = 8,
    KeyFrameInsertId = 9,
    KeyFrameRemoveId = 10,
    KeyFrameUpdateId = 11,
    TransitionPropertyId = 13,
    TransitionDurationSettingId = 14
};

// The base of every undoable timeline edit. A command implements only its
// change (redo_impl) and the reversal (undo_impl); the base keeps the
// timeline selection that belongs to the edit, and keeps the playback
// consumer off the timeline's services while the change runs.
class AbstractCommand : public QUndoCommand
{
public:
    // Every caller passes a null parent. With a parent the command is only a
    // child in QUndoCommand's sense: redo() and undo() run this command's own
    // change, never the children's.
    explicit AbstractCommand(MultitrackModel& model, QUndoCommand* parent = nullptr);

    void redo() override;
    void undo() override;

protected:
    virtual void redo_impl() = 0;
    virtual void undo_impl() = 0;

    MultitrackModel& m_model;

private:
    // The timeline change itself, inside the engine critical section.
    void runChange(bool isRedo);

    TIMELINE_SELECTION m_selectionBefore;
    TIMELINE_SELECTION m_selectionAfter;
    bool m_firstRedo = true;
};

} // namespace Timeline

#endif // ABSTRACTCOMMAND_H
