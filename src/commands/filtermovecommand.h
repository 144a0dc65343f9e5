#ifndef FILTERMOVECOMMAND_H
#define FILTERMOVECOMMAND_H

#include "abstractcommand.h"
#include "filteraddress.h"

class AttachedFiltersModel;

namespace Timeline {

// A reorder of the filters of a timeline item, made by the attached-filters
// list before the command is pushed. It works on the producer the list
// showed when it was made, whichever the list shows by then.
class FilterMoveCommand : public AbstractCommand
{
public:
    // The rows of the filter controller's list before and after the move.
    FilterMoveCommand(MultitrackModel& model, int fromRow, int toRow, bool skipFirstRedo,
                      AbstractCommand* parent = nullptr);

    // The filter's positions in the producer's MLT filter list before and
    // after the move, when the list made it already. Without them the
    // command takes the positions of the two rows.
    void setMltIndexes(int fromMltIndex, int toMltIndex);

protected:
    void redo_impl() override;
    void undo_impl() override;

private:
    AttachedFiltersModel* attachedModel() const;
    // Moves the listed filter from into the place of the listed filter to.
    void moveFilter(int from, int to);

    int m_fromRow;
    int m_toRow;
    bool m_skipFirstRedo;
    FilterAddress m_address;
    // The filter's listed index before and after the move.
    int m_fromListed = -1;
    int m_toListed = -1;
};

} // namespace Timeline

#endif // FILTERMOVECOMMAND_H
