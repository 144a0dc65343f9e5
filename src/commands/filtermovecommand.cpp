#include "filtermovecommand.h"

#include "attachedfiltersmodel.h"
#include "filtercontroller.h"
#include "timelinehost.h"

#include <logger.h>
#include <mltcontroller.h>

#include <Mlt.h>

#include <QVector>

#include <algorithm>

namespace Timeline {

FilterMoveCommand::FilterMoveCommand(MultitrackModel& model, int fromRow, int toRow,
                                     bool skipFirstRedo, AbstractCommand* parent)
    : AbstractCommand(model, parent)
    , m_fromRow(fromRow)
    , m_toRow(toRow)
    , m_skipFirstRedo(skipFirstRedo)
{
    setText(QObject::tr("Move Filter"));
    AttachedFiltersModel* list = attachedModel();
    Mlt::Producer* producer = list ? list->producer() : nullptr;
    if (!producer || !producer->is_valid())
        return;
    m_address = FilterAddress(model, *producer);
    const int from = list->mltIndex(fromRow == -1 ? list->rowCount() - 1 : fromRow);
    const int to = list->mltIndex(toRow);
    if (from >= 0 && to >= 0) {
        m_fromListed = FilterAddress::listedIndex(*producer, from);
        m_toListed = FilterAddress::listedIndex(*producer, to);
    }
}

void FilterMoveCommand::setMltIndexes(int fromMltIndex, int toMltIndex)
{
    const std::unique_ptr<Mlt::Service> producer = m_address.producer(m_model);
    const int count = producer ? producer->filter_count() : 0;
    if (fromMltIndex < 0 || toMltIndex < 0 || fromMltIndex >= count || toMltIndex >= count)
        return;
    // The list is moved already: which filters were listed before the move
    // is read from MLT's list now with the move taken back.
    QVector<bool> listed(count);
    for (int i = 0; i < count; ++i)
        listed[i] = FilterAddress::isListed(*producer, i);
    m_toListed = int(std::count(listed.cbegin(), listed.cbegin() + toMltIndex, true));
    const bool moved = listed.at(toMltIndex);
    listed.remove(toMltIndex);
    listed.insert(fromMltIndex, moved);
    m_fromListed = int(std::count(listed.cbegin(), listed.cbegin() + fromMltIndex, true));
}

AttachedFiltersModel* FilterMoveCommand::attachedModel() const
{
    FilterController* controller = m_model.host() ? m_model.host()->filterController() : nullptr;
    return controller ? controller->attachedModel() : nullptr;
}

void FilterMoveCommand::moveFilter(int fromListed, int toListed)
{
    AttachedFiltersModel* list = attachedModel();
    // Filter edits belong to a window with filter panels.
    if (!list)
        return;
    const std::unique_ptr<Mlt::Service> producer = m_address.producer(m_model);
    if (!producer)
        return;
    const int from = FilterAddress::mltIndex(*producer, fromListed);
    const int to = FilterAddress::mltIndex(*producer, toListed);
    if (from < 0 || to < 0 || from == to)
        return;
    if (m_address.isShownBy(m_model, list)) {
        // Through the list, so its rows and views follow. MLT's list is put
        // back exactly: mapped to rows, a move between filters of different
        // kinds interleaved in MLT's list would land elsewhere.
        if (list->moveMltFilter(from, to))
            return;
    }
    producer->move_filter(from, to);
    m_address.notifyTimeline(m_model);
    if (Mlt::Controller* engine = Mlt::Controller::singleton())
        engine->refreshConsumer(false);
}

void FilterMoveCommand::redo_impl()
{
    LOG_DEBUG() << "from" << m_fromRow << "to" << m_toRow;
    if (m_skipFirstRedo) {
        m_skipFirstRedo = false;
        return;
    }
    moveFilter(m_fromListed, m_toListed);
}

void FilterMoveCommand::undo_impl()
{
    LOG_DEBUG() << "from" << m_fromRow << "to" << m_toRow;
    moveFilter(m_toListed, m_fromListed);
}

} // namespace Timeline
