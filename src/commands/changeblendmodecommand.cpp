#include "changeblendmodecommand.h"

#include <logger.h>
#include <mltcontroller.h>

namespace Timeline {

ChangeBlendModeCommand::ChangeBlendModeCommand(MultitrackModel& model,
                                               Mlt::Transition& transition,
                                               const QString& propertyName, const QString& mode,
                                               AbstractCommand* parent)
    : QObject()
    , AbstractCommand(model, parent)
    , m_transition(transition)
    , m_propertyName(propertyName)
    , m_newMode(mode)
    , m_oldMode(QString::fromUtf8(transition.get(propertyName.toLatin1().constData())))
    , m_hadOldMode(transition.property_exists(propertyName.toLatin1().constData()))
{
    setText(QObject::tr("Change track blend mode"));
}

void ChangeBlendModeCommand::apply(QString& mode)
{
    const QByteArray name = m_propertyName.toLatin1();
    if (mode.isEmpty())
        m_transition.Mlt::Properties::clear(name.constData());
    else
        m_transition.set(name.constData(), mode.toUtf8().constData());
    Mlt::Controller::singleton()->refreshConsumer(false);
    emit modeChanged(mode);
}

void ChangeBlendModeCommand::redo_impl()
{
    LOG_DEBUG() << "mode" << m_newMode;
    if (m_newMode.isEmpty())
        return;
    apply(m_newMode);
}

void ChangeBlendModeCommand::undo_impl()
{
    LOG_DEBUG() << "mode" << m_newMode;
    if (m_newMode.isEmpty())
        return;
    // A mode that was never set is unset again rather than left as the
    // redo made it, so that the undo gives the project back as it was.
    if (m_oldMode.isEmpty() && m_hadOldMode)
        return;
    apply(m_oldMode);
}

} // namespace Timeline
