/*
 * Sets a property of a transition between two recorded states, with three companion properties
 * when the property is "resource", and then refreshes the selection unless told not to. Later
 * changes of the same kind can fold into the earlier command, which keeps its own before state and
 * takes over the newer values and after state.
 */
#include "transitionpropertycommand.h"

#include "timelinehost.h"

#include <enginecriticalsection.h>
#include <logger.h>

namespace Timeline {

TransitionPropertyCommand::TransitionPropertyCommand(
    TimelineHost& host, MultitrackModel& model, int trackIndex, int clipIndex,
    const QString& transitionName, const QString& propertyName, const QString& propertyValue,
    bool skipSelectionRefresh, int invert, double softness, AbstractCommand* parent)
    : AbstractCommand(model, parent)
    , m_host(host)
    , m_trackIndex(trackIndex)
    , m_clipIndex(clipIndex)
    , m_transitionName(transitionName)
    , m_propertyName(propertyName)
    , m_propertyValue(propertyValue)
    , m_skipSelectionRefresh(skipSelectionRefresh)
    , m_invert(invert)
    , m_softness(softness)
    , m_undoHelper(model)
{
    setText(QObject::tr("Transition Property Change"));
}

// Unpacks the parameters into the other constructor, so both ways of making the command set it up
// alike.
TransitionPropertyCommand::TransitionPropertyCommand(
    TimelineHost& host, MultitrackModel& model,
    const TransitionPropertyCommandParameters& parameters, bool skipSelectionRefresh,
    AbstractCommand* parent)
    : TransitionPropertyCommand(host, model, parameters.trackIndex, parameters.clipIndex,
                                parameters.transitionName, parameters.propertyName,
                                parameters.propertyValue, skipSelectionRefresh,
                                parameters.invert, parameters.softness, parent)
{
}

void TransitionPropertyCommand::redo_impl()
{
    m_undoHelper.recordBeforeState();
    m_model.setTransitionProperty(m_trackIndex, m_clipIndex, m_transitionName, m_propertyName,
                                  m_propertyValue);
    // A new luma or colour comes with the way the wipe runs through it.
    if (m_propertyName == QLatin1String("resource")) {
        // These three are set before the after state is recorded, so one undo covers them together
        // with the resource.
        m_model.setTransitionProperty(m_trackIndex, m_clipIndex, m_transitionName,
                                      QStringLiteral("progressive"), QStringLiteral("1"));
        m_model.setTransitionProperty(m_trackIndex, m_clipIndex, m_transitionName,
                                      QStringLiteral("invert"), QString::number(m_invert));
        // Six significant digits at most: 0.25 is passed as "0.25", a third as "0.333333".
        m_model.setTransitionProperty(m_trackIndex, m_clipIndex, m_transitionName,
                                      QStringLiteral("softness"),
                                      QString::number(m_softness, 'g', 6));
    }
    m_undoHelper.recordAfterState();
    if (!m_skipSelectionRefresh)
        m_host.emitSelectedFromSelection();
    // The skip holds for the first run only. A redo that follows an undo has to refresh the
    // selection itself, since the undo has changed what it shows.
    m_skipSelectionRefresh = false;
}

void TransitionPropertyCommand::undo_impl()
{
    LOG_DEBUG() << "trackIndex" << m_trackIndex << "clipIndex" << m_clipIndex << "propertyName"
                << m_propertyName << "propertyValue" << m_propertyValue;
    m_undoHelper.undoChanges();
    m_host.emitSelectedFromSelection();
}

bool TransitionPropertyCommand::mergeWith(const QUndoCommand* other)
{
    if (!other || other->id() != id())
        return false;
    // The cast relies on the id check above: equal ids mean the same command class.
    const auto* that = static_cast<const TransitionPropertyCommand*>(other);
    if (that->m_trackIndex != m_trackIndex || that->m_clipIndex != m_clipIndex
        || that->m_propertyName != m_propertyName)
        return false;
    const bool slider = m_propertyName == QLatin1String("softness")
        || m_propertyName == QLatin1String("start");
    // Both values must be colours. A change from "color:red" to "color:blue" merges, while a step
    // from a colour to a luma file, or back, stays a separate history entry.
    const bool colours = m_propertyName == QLatin1String("resource")
        && m_propertyValue.startsWith(QLatin1String("color:"))
        && that->m_propertyValue.startsWith(QLatin1String("color:"));
    if (!slider && !colours)
        return false;
    // The recording reads the timeline the consumer may be rendering.
    w_enter_critical();
    // The undo stack has already run the other command, so the timeline holds its result. Only the
    // after state is replaced: if softness was 0 and went to 0.1, 0.2 and 0.3 in merged steps, one
    // undo returns to 0 and one redo sets 0.3.
    m_undoHelper.recordAfterState();
    w_leave_critical();
    m_propertyValue = that->m_propertyValue;
    // A redo then sets what the newer change set with its colour.
    m_invert = that->m_invert;
    m_softness = that->m_softness;
    return true;
}

} // namespace Timeline
