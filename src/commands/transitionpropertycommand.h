#ifndef TRANSITIONPROPERTYCOMMAND_H
#define TRANSITIONPROPERTYCOMMAND_H

#include "abstractcommand.h"
#include "undohelper.h"

#include <QString>

class TimelineHost;

namespace Timeline {

// One change of a transition clip's wipe or audio mix, as the transition
// panel makes it.
struct TransitionPropertyCommandParameters
{
    int trackIndex = -1;
    int clipIndex = -1;
    // The service of the transition inside the transition clip.
    QString transitionName;
    QString propertyName;
    QString propertyValue;
    // Set with a new "resource" (the wipe's luma or colour).
    int invert = 0;
    double softness = 0.0;
};

// Sets a property of a transition inside a transition clip. Runs of
// "softness" changes, of "start" changes and of colour "resource" changes
// of one transition merge into one history entry.
class TransitionPropertyCommand : public AbstractCommand
{
public:
    TransitionPropertyCommand(TimelineHost& host, MultitrackModel& model, int trackIndex,
                              int clipIndex, const QString& transitionName,
                              const QString& propertyName, const QString& propertyValue,
                              bool skipSelectionRefresh, int invert, double softness,
                              AbstractCommand* parent = nullptr);
    TransitionPropertyCommand(TimelineHost& host, MultitrackModel& model,
                              const TransitionPropertyCommandParameters& parameters,
                              bool skipSelectionRefresh, AbstractCommand* parent = nullptr);

    int id() const override { return TransitionPropertyId; }
    bool mergeWith(const QUndoCommand* other) override;

protected:
    void redo_impl() override;
    void undo_impl() override;

private:
    TimelineHost& m_host;
    int m_trackIndex;
    int m_clipIndex;
    QString m_transitionName;
    QString m_propertyName;
    QString m_propertyValue;
    // The panel shows the change already when it pushes the command.
    bool m_skipSelectionRefresh;
    int m_invert;
    double m_softness;
    UndoHelper m_undoHelper;
};

} // namespace Timeline

#endif // TRANSITIONPROPERTYCOMMAND_H
