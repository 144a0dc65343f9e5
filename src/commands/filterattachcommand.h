#ifndef FILTERATTACHCOMMAND_H
#define FILTERATTACHCOMMAND_H

#include "abstractcommand.h"
#include "filteraddress.h"

#include <memory>

class AttachedFiltersModel;
class QmlMetadata;

namespace Mlt {
class Filter;
}

namespace Timeline {

// The attach (attach true) or detach of one filter of a timeline item, made
// by the attached-filters list before the command is pushed. The command
// works on the producer the list showed when it was made, whichever the list
// shows by then, and keeps the filter itself: undo of a detach puts back the
// same filter with its settings and keyframes at its old place, and redo of
// an attach puts back the filter the user attached.
class FilterAttachCommand : public AbstractCommand
{
public:
    // row and secondIndex are the rows the list reports: for an attach the
    // list's last row and the row the filter went to, for a detach the row
    // removed twice. The command reads the producer and, for an attach, the
    // filter at secondIndex from the filter controller's list.
    FilterAttachCommand(MultitrackModel& model, QmlMetadata* metadata, int row, int secondIndex,
                        bool attach, bool skipFirstRedo, AbstractCommand* parent = nullptr);
    ~FilterAttachCommand() override;

    // The filter attached or detached and its position in the producer's
    // MLT filter list (where it is, or where it was before the detach).
    // Without it a detach is undone with a new filter made from metadata.
    void setFilter(Mlt::Filter& filter, int mltIndex);

protected:
    void redo_impl() override;
    void undo_impl() override;

private:
    AttachedFiltersModel* attachedModel() const;
    // Takes the filter off the producer and keeps it.
    void takeOff();
    // Puts the kept filter back at its place.
    void putBack();
    void refreshEngine() const;

    QmlMetadata* m_metadata;
    int m_row;
    int m_secondIndex;
    bool m_attach;
    bool m_skipFirstRedo;
    FilterAddress m_address;
    // The filter's listed index on its producer while attached; -1 while
    // not known (a first attach not made yet).
    int m_listedIndex = -1;
    int m_listRow;
    std::unique_ptr<Mlt::Filter> m_filter;
};

} // namespace Timeline

#endif // FILTERATTACHCOMMAND_H
