#ifndef FADEINCOMMAND_H
#define FADEINCOMMAND_H

#include "abstractcommand.h"
#include "filterspansnapshot.h"

namespace Timeline {

// Sets the length of a clip's fade-in. Consecutive adjustments of one
// clip merge into one history entry.
class FadeInCommand : public AbstractCommand
{
public:
    FadeInCommand(MultitrackModel& model, int trackIndex, int clipIndex, int duration,
                  AbstractCommand* parent = nullptr);

    int id() const override { return FadeInId; }
    bool mergeWith(const QUndoCommand* other) override;

protected:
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
};

} // namespace Timeline

#endif // FADEINCOMMAND_H
