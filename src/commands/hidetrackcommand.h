#ifndef HIDETRACKCOMMAND_H
#define HIDETRACKCOMMAND_H

#include "abstractcommand.h"

namespace Timeline {

// Toggles whether a track is hidden.
class HideTrackCommand : public AbstractCommand
{
public:
    HideTrackCommand(MultitrackModel& model, int trackIndex, AbstractCommand* parent = nullptr);

protected:
    void redo_impl() override;
    void undo_impl() override;

private:
    int m_trackIndex;
    // The state when the command was made; every redo sets its opposite.
    bool m_oldValue;
};

} // namespace Timeline

#endif // HIDETRACKCOMMAND_H
