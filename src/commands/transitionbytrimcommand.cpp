#include "transitionbytrimcommand.h"

#include <logger.h>

namespace Timeline {

TransitionByTrimCommand::TransitionByTrimCommand(MultitrackModel& model, int trackIndex,
                                                 int clipIndex, int delta, AbstractCommand* parent)
    : AbstractCommand(model, parent)
    , m_trackIndex(trackIndex)
    , m_clipIndex(clipIndex)
    , m_delta(delta)
{
    setText(QObject::tr("Add transition"));
}

void TransitionByTrimCommand::redo_impl()
{
    switch (m_step) {
    case Step::Unknown: {
        // Whether this step made a transition, resized one or was refused
        // decides what its undo does and what it may merge with.
        const QModelIndex track = m_model.index(m_trackIndex, 0);
        const int rows = m_model.rowCount(track);
        int changes = 0;
        const QMetaObject::Connection counter = QObject::connect(
            &m_model, &MultitrackModel::modified, [&changes]() { ++changes; });
        makeTransition(m_delta);
        QObject::disconnect(counter);
        if (m_model.rowCount(track) > rows)
            m_step = Step::Made;
        else if (changes > 0)
            m_step = Step::Resized;
        else
            m_step = Step::Nothing;
        break;
    }
    case Step::Made:
        makeTransition(m_delta);
        break;
    case Step::Resized:
        resizeTransition(-m_delta);
        break;
    case Step::Nothing:
        break;
    }
    if (m_notify && m_step != Step::Nothing)
        notify();
}

void TransitionByTrimCommand::undo_impl()
{
    LOG_DEBUG() << "trackIndex" << m_trackIndex << "clipIndex" << m_clipIndex << "delta"
                << m_delta;
    switch (m_step) {
    case Step::Made:
        if (!takeTransitionBack()) {
            LOG_WARNING() << "invalid clip index" << m_clipIndex;
            return;
        }
        break;
    case Step::Resized:
        resizeTransition(m_delta);
        notify();
        break;
    case Step::Unknown:
    case Step::Nothing:
        break;
    }
    m_notify = true;
}

bool TransitionByTrimCommand::mergeWith(const QUndoCommand* other)
{
    if (!other || other->id() != id())
        return false;
    const auto* that = static_cast<const TransitionByTrimCommand*>(other);
    // Only a step that resized the transition this command stands for: a
    // step that made a transition of its own, or changed nothing, is its
    // own entry.
    if (that->m_trackIndex != m_trackIndex || that->m_step != Step::Resized
        || (m_step != Step::Made && m_step != Step::Resized)
        || that->m_clipIndex != nextStepClipIndex(m_step == Step::Made))
        return false;
    // The redo after an undo makes the transition as long as the drag left it.
    m_delta += that->m_delta;
    return true;
}

} // namespace Timeline
