/*
 * Switches between two complete selections, each made of clip indexes, a track index and a
 * multitrack flag, all given by the caller. Neither is read from the model here, so the old one
 * has to be captured before the selection changes.
 */
#include "clipsselectcommand.h"

#include "timelinehost.h"

#include <logger.h>

namespace Timeline {

ClipsSelectCommand::ClipsSelectCommand(MultitrackModel& model, const QList<int>& newSelection,
                                       int newTrackIndex, bool newIsMultitrack,
                                       const QList<int>& oldSelection, int oldTrackIndex,
                                       bool oldIsMultitrack, bool skipFirstRedo,
                                       AbstractCommand* parent)
    : AbstractCommand(model, parent)
    , m_newSelection(newSelection)
    , m_newTrackIndex(newTrackIndex)
    , m_newIsMultitrack(newIsMultitrack)
    , m_oldSelection(oldSelection)
    , m_oldTrackIndex(oldTrackIndex)
    , m_oldIsMultitrack(oldIsMultitrack)
    , m_skipFirstRedo(skipFirstRedo)
{
    setText(QObject::tr("Select Clips"));
}

void ClipsSelectCommand::redo_impl()
{
    LOG_DEBUG() << "newTrackIndex: " << m_newTrackIndex << "newSelection" << m_newSelection;
    // Skips one redo, the one QUndoStack::push() runs. Since the flag is then cleared, undo
    // followed by redo does set the new selection through the host.
    if (m_skipFirstRedo) {
        m_skipFirstRedo = false;
        return;
    }
    if (TimelineHost* host = m_model.host())
        host->setSelection(m_newSelection, m_newTrackIndex, m_newIsMultitrack);
}

void ClipsSelectCommand::undo_impl()
{
    if (TimelineHost* host = m_model.host())
        host->setSelection(m_oldSelection, m_oldTrackIndex, m_oldIsMultitrack);
}

} // namespace Timeline
