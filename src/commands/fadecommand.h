#ifndef FADECOMMAND_H
#define FADECOMMAND_H

#include "abstractcommand.h"
#include "filterspansnapshot.h"

namespace Timeline {

// Sets the length of one of a clip's fades. Consecutive adjustments of one
// clip merge into one history entry. The two fades differ only in the model
// role they read and the model call that sets them.
class FadeCommand : public AbstractCommand
{
public:
    bool mergeWith(const QUndoCommand* other) override;

protected:
    FadeCommand(MultitrackModel& model, int trackIndex, int clipIndex, int duration,
                MultitrackModel::TimelineRole durationRole, AbstractCommand* parent);

    // Sets this command's fade of the clip to duration frames.
    virtual void setFade(int trackIndex, int clipIndex, int duration) = 0;

    void redo_impl() override;
    void undo_impl() override;

private:
    int m_trackIndex;
    int m_clipIndex;
    int m_duration;
    // The length when the command was made, kept through merges.
    int m_previousDuration;
    // The clip's filters before the change: setting the old length again
    // places the fade from the clip's ends as they are now, which need not
    // be where it was.
    FilterSpanSnapshot m_filters;
    // Whether the clip shared its producer with other clips of its file
    // before the fade gave it one of its own: undo shares it again.
    bool m_wasShared = false;
};

} // namespace Timeline

#endif // FADECOMMAND_H
