#ifndef MUTETRACKCOMMAND_H
#define MUTETRACKCOMMAND_H

#include "abstractcommand.h"

namespace Timeline {

// Toggles a track's mute.
class MuteTrackCommand : public AbstractCommand
{
public:
    MuteTrackCommand(MultitrackModel& model, int trackIndex, AbstractCommand* parent = nullptr);

protected:
    void redo_impl() override;
    void undo_impl() override;

private:
    int m_trackIndex;
    // The state when the command was made; every redo sets its opposite.
    bool m_oldValue;
};

} // namespace Timeline

#endif // MUTETRACKCOMMAND_H
