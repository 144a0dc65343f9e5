/*
 * Attaches or detaches one filter, with undo as the mirror of redo: takeOff() and putBack() serve
 * both directions, chosen by m_attach. The constructor records the producer and the filter's
 * listed index, and m_filter keeps the filter alive while it is off the producer. When the
 * attached list shows that producer, the change goes through the list so that its rows follow;
 * otherwise it is made directly on MLT, followed by the timeline and engine refreshes.
 */
#include "filterattachcommand.h"

#include "attachedfiltersmodel.h"
#include "filtercontroller.h"
#include "timelinehost.h"

#include <logger.h>
#include <mltcontroller.h>

#include <Mlt.h>

namespace Timeline {

FilterAttachCommand::FilterAttachCommand(MultitrackModel& model, QmlMetadata* metadata, int row,
                                         int secondIndex, bool attach, bool skipFirstRedo,
                                         AbstractCommand* parent)
    : AbstractCommand(model, parent)
    , m_metadata(metadata)
    , m_row(row)
    , m_secondIndex(secondIndex)
    , m_attach(attach)
    , m_skipFirstRedo(skipFirstRedo)
    , m_listRow(secondIndex)
{
    setText(attach ? QObject::tr("Add Filter") : QObject::tr("Remove Filter"));
    AttachedFiltersModel* list = attachedModel();
    Mlt::Producer* producer = list ? list->producer() : nullptr;
    // Leaving here keeps m_address null; its producer() then returns null, and takeOff() and
    // putBack() do nothing.
    if (!producer || !producer->is_valid())
        return;
    m_address = FilterAddress(model, *producer);
    if (attach && skipFirstRedo) {
        // Attached already: the filter is the one the list put at secondIndex.
        const int mltIndex = list->mltIndex(secondIndex);
        if (mltIndex >= 0) {
            m_listedIndex = FilterAddress::listedIndex(*producer, mltIndex);
            m_filter = m_address.filter(model, m_listedIndex);
        }
    } else if (!attach) {
        // Before the detach the filter is the row's; after it, until
        // setFilter() says where it was, the row that took its place shows
        // its index.
        const int mltIndex = list->mltIndex(row);
        // A negative position falls back to the number of listed filters, the index just past the
        // last one.
        m_listedIndex = mltIndex >= 0 ? FilterAddress::listedIndex(*producer, mltIndex)
                                      : FilterAddress::listedIndex(*producer, producer->filter_count());
        // When the first redo is skipped the filter is already off, so a lookup at this index
        // could only find a different one. setFilter() supplies it instead.
        if (!skipFirstRedo)
            m_filter = m_address.filter(model, m_listedIndex);
    }
}

FilterAttachCommand::~FilterAttachCommand() = default;

void FilterAttachCommand::setFilter(Mlt::Filter& filter, int mltIndex)
{
    // Copying the wrapper adds a reference to the same MLT filter, so its properties are kept, not
    // duplicated.
    m_filter.reset(new Mlt::Filter(filter));
    // The filters before that position are the same before and after the
    // detach.
    const std::unique_ptr<Mlt::Service> producer = m_address.producer(m_model);
    if (producer)
        m_listedIndex = FilterAddress::listedIndex(*producer, mltIndex);
}

AttachedFiltersModel* FilterAttachCommand::attachedModel() const
{
    FilterController* controller = m_model.host() ? m_model.host()->filterController() : nullptr;
    return controller ? controller->attachedModel() : nullptr;
}

void FilterAttachCommand::refreshEngine() const
{
    if (Mlt::Controller* engine = Mlt::Controller::singleton())
        engine->refreshConsumer(false);
}

void FilterAttachCommand::takeOff()
{
    const std::unique_ptr<Mlt::Service> producer = m_address.producer(m_model);
    if (!producer)
        return;
    // The listed index is turned into a position only now, as loader filters may have shifted it
    // since the last run.
    const int mltIndex = FilterAddress::mltIndex(*producer, m_listedIndex);
    if (mltIndex < 0)
        return;
    AttachedFiltersModel* list = attachedModel();
    if (m_address.isShownBy(m_model, list)) {
        const int row = list->rowOfMltIndex(mltIndex);
        if (row >= 0) {
            // Fetch the filter before remove(), because afterwards the row no longer stands for
            // it. The row is kept for a later reattach().
            m_filter.reset(list->getFilter(row));
            m_listRow = row;
            list->remove(row, true);
            return;
        }
    }
    // m_filter holds a reference of its own, so the detach does not destroy the filter.
    m_filter.reset(producer->filter(mltIndex));
    if (m_filter)
        producer->detach(*m_filter);
    // Joining comes after the detach, since the clip can share its producer again only once its
    // last filter is gone.
    m_address.joinProducer(m_model);
    m_address.notifyTimeline(m_model);
    refreshEngine();
}

void FilterAttachCommand::putBack()
{
    // This must precede the producer lookup: it can give the clip another producer, and a service
    // fetched earlier would be the one the clip has left.
    m_address.ownProducer(m_model);
    const std::unique_ptr<Mlt::Service> producer = m_address.producer(m_model);
    if (!producer)
        return;
    AttachedFiltersModel* list = attachedModel();
    const bool shown = m_address.isShownBy(m_model, list);
    if (m_attach && m_listedIndex < 0) {
        // A first attach that was not made before the push: a new filter
        // after the rows of its kind, as the list attaches one.
        if (shown) {
            int added = -1;
            // The row of the new filter is learned from the filterAdded signal. The lambda writes
            // to a local variable, so the connection must be cut before this block ends.
            const QMetaObject::Connection watch = QObject::connect(
                list, &AttachedFiltersModel::filterAdded, [&added](int row) { added = row; });
            list->add(m_metadata, true);
            QObject::disconnect(watch);
            if (added >= 0) {
                m_listRow = added;
                m_listedIndex = FilterAddress::listedIndex(*producer, list->mltIndex(added));
                m_filter.reset(list->getFilter(added));
            }
            return;
        }
        // No list shows the producer, so the new filter gets the index after the last listed one.
        m_listedIndex = FilterAddress::listedIndex(*producer, producer->filter_count());
    }
    if (!m_filter) {
        // Nothing kept: a new filter of the entry, made as the list makes one.
        if (!list)
            return;
        m_filter.reset(list->createFilter(m_metadata));
        if (!m_filter)
            return;
    }
    // Worked out before attaching, while the filter is not yet counted in the producer's list.
    const int mltIndex = FilterAddress::insertionIndex(*producer, m_listedIndex);
    if (shown) {
        list->reattach(*m_filter, m_metadata, m_listRow, mltIndex);
        return;
    }
    producer->attach(*m_filter);
    // attach() appends, so the filter starts out last. With four filters after the attach and a
    // target of 2, it moves from position 3 to 2.
    producer->move_filter(producer->filter_count() - 1, mltIndex);
    m_address.notifyTimeline(m_model);
    refreshEngine();
}

void FilterAttachCommand::redo_impl()
{
    LOG_DEBUG() << (m_attach ? "attach" : "detach") << "row" << m_row << m_secondIndex;
    // The list has made the change before the push, and the push itself calls redo. Clearing the
    // flag lets later redos do the work.
    if (m_skipFirstRedo) {
        m_skipFirstRedo = false;
        return;
    }
    // Filter edits belong to a window with filter panels.
    if (!attachedModel())
        return;
    if (m_attach)
        putBack();
    else
        takeOff();
}

void FilterAttachCommand::undo_impl()
{
    LOG_DEBUG() << (m_attach ? "attach" : "detach") << "row" << m_row << m_secondIndex;
    if (!attachedModel())
        return;
    if (m_attach)
        takeOff();
    else
        putBack();
}

} // namespace Timeline
