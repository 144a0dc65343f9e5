/*
 * Carries both the requested and the earlier lock state, so neither direction depends on toggling.
 */
#ifndef LOCKTRACKCOMMAND_H
#define LOCKTRACKCOMMAND_H

#include "abstractcommand.h"

namespace Timeline {

// Locks or unlocks a track.
class LockTrackCommand : public AbstractCommand
{
public:
    LockTrackCommand(MultitrackModel& model, int trackIndex, bool value,
                     AbstractCommand* parent = nullptr);

protected:
    void redo_impl() override;
    void undo_impl() override;

private:
    int m_trackIndex;
    bool m_value;
    // Read by the constructor, so create the command before changing the lock.
    bool m_oldValue;
};

} // namespace Timeline

#endif // LOCKTRACKCOMMAND_H
