#ifndef SPLITCOMMAND_H
#define SPLITCOMMAND_H

#include "abstractcommand.h"

namespace Timeline {

// Splits a clip at a frame; undo joins the two parts again.
class SplitCommand : public AbstractCommand
{
public:
    SplitCommand(MultitrackModel& model, int trackIndex, int clipIndex, int position,
                 AbstractCommand* parent = nullptr);

protected:
    void redo_impl() override;
    void undo_impl() override;

private:
    int m_trackIndex;
    int m_clipIndex;
    int m_position;
};

} // namespace Timeline

#endif // SPLITCOMMAND_H
