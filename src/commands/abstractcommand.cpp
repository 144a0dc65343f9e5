#include "abstractcommand.h"

#include <enginecriticalsection.h>
#include <mltcontroller.h>

bool g_isInUndoRedoProcess = false;

namespace Timeline {

namespace {

// The engine's playback consumer, or null: tests and scripts run without
// one, and a failed reconfiguration leaves the controller without one.
Mlt::Consumer* playbackConsumer()
{
    Mlt::Controller* controller = Mlt::Controller::singleton();
    return controller ? controller->consumer() : nullptr;
}

// Raises the flag for the lifetime of a redo() or undo(), and lowers it on
// every way out.
class UndoRedoFlag
{
public:
    UndoRedoFlag() { g_isInUndoRedoProcess = true; }
    ~UndoRedoFlag() { g_isInUndoRedoProcess = false; }
    Q_DISABLE_COPY(UndoRedoFlag)
};

} // namespace

AbstractCommand::AbstractCommand(MultitrackModel& model, QUndoCommand* parent)
    : QUndoCommand(parent)
    , m_model(model)
    , m_selectionBefore(model.selection())
{
}

void AbstractCommand::redo()
{
    UndoRedoFlag flag;
    if (!m_firstRedo)
        m_model.setSelection(m_selectionBefore);
    runChange(true);
    if (m_firstRedo) {
        m_selectionAfter = m_model.selection();
        m_firstRedo = false;
    } else {
        m_model.setSelection(m_selectionAfter);
    }
}

void AbstractCommand::undo()
{
    UndoRedoFlag flag;
    m_model.setSelection(m_selectionAfter);
    runChange(false);
    m_model.setSelection(m_selectionBefore);
}

void AbstractCommand::runChange(bool isRedo)
{
    // The consumer is marked cancelled before waiting for the section so it
    // starts no new work on the timeline meanwhile, and is fetched again
    // afterwards: it may have been replaced while we waited.
    Mlt::set_cancelled(playbackConsumer(), 1);
    // Left on every way out, also when the change throws.
    Mlt::EngineCriticalSection::Hold hold;
    Mlt::set_cancelled(playbackConsumer(), 0);
    if (isRedo)
        redo_impl();
    else
        undo_impl();
}

} // namespace Timeline
