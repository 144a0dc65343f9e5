#ifndef COMPOSITETRACKCOMMAND_H
#define COMPOSITETRACKCOMMAND_H

#include "abstractcommand.h"

namespace Timeline {

// Turns a video track's compositing on or off.
class CompositeTrackCommand : public AbstractCommand
{
public:
    CompositeTrackCommand(MultitrackModel& model, int trackIndex, Qt::CheckState value,
                          AbstractCommand* parent = nullptr);

protected:
    void redo_impl() override;
    void undo_impl() override;

private:
    int m_trackIndex;
    Qt::CheckState m_value;
    Qt::CheckState m_oldValue;
};

} // namespace Timeline

#endif // COMPOSITETRACKCOMMAND_H
