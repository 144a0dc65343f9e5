#ifndef CHANGEBLENDMODECOMMAND_H
#define CHANGEBLENDMODECOMMAND_H

#include "abstractcommand.h"

#include <Mlt.h>

#include <QObject>
#include <QString>

namespace Timeline {

// Sets the blend mode of a track's compositing transition. The track panel
// follows undo and redo through modeChanged().
class ChangeBlendModeCommand : public QObject, public AbstractCommand
{
    Q_OBJECT

public:
    ChangeBlendModeCommand(MultitrackModel& model, Mlt::Transition& transition,
                           const QString& propertyName, const QString& mode,
                           AbstractCommand* parent = nullptr);

signals:
    // The mode now in force; empty when the property is unset again.
    void modeChanged(QString& mode);

protected:
    void redo_impl() override;
    void undo_impl() override;

private:
    void apply(QString& mode);

    // Shares the transition, and keeps it alive.
    Mlt::Transition m_transition;
    QString m_propertyName;
    QString m_newMode;
    QString m_oldMode;
    // Whether the property was set at all before the first redo.
    bool m_hadOldMode;
};

} // namespace Timeline

#endif // CHANGEBLENDMODECOMMAND_H
