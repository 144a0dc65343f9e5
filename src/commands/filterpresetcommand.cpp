/*
 * Swaps a batch of property texts on one filter, the old ones on undo and the new ones on redo.
 * The constructor turns the filter into a producer address and a listed index, and apply() looks
 * the filter up again from these, so the command keeps no pointer to it.
 */
#include "filterpresetcommand.h"

#include "filtercontroller.h"
#include "timelinehost.h"

#include <mltcontroller.h>

#include <Mlt.h>

namespace Timeline {

FilterPresetCommand::FilterPresetCommand(MultitrackModel& model, Mlt::Filter& filter,
                                         const QStringList& names, const QStringList& from,
                                         const QStringList& to, const QString& text,
                                         bool skipFirstRedo, AbstractCommand* parent)
    : AbstractCommand(model, parent)
    , m_names(names)
    , m_from(from)
    , m_to(to)
    , m_skipFirstRedo(skipFirstRedo)
{
    setText(text);
    // MLT keeps the service a filter is attached to under this property. Without it the listed
    // index stays -1.
    auto service = static_cast<mlt_service>(filter.get_data("service"));
    if (!service)
        return;
    Mlt::Service producer(service);
    for (int i = 0; i < producer.filter_count(); ++i) {
        std::unique_ptr<Mlt::Filter> candidate(producer.filter(i));
        // filter(i) returns a new wrapper each time, so the underlying MLT filters are compared,
        // not the wrappers.
        if (candidate && candidate->get_filter() == filter.get_filter()) {
            m_address = FilterAddress(model, producer);
            m_listedIndex = FilterAddress::listedIndex(producer, i);
            break;
        }
    }
}

void FilterPresetCommand::apply(const QStringList& texts)
{
    const std::unique_ptr<Mlt::Filter> filter = m_address.filter(m_model, m_listedIndex);
    if (!filter)
        return;
    for (int i = 0; i < m_names.size() && i < texts.size(); ++i) {
        const QByteArray name = m_names.at(i).toUtf8();
        // Null and empty differ: a null text removes the property, an empty one is set as a value.
        if (texts.at(i).isNull())
            filter->clear(name.constData());
        else
            filter->set(name.constData(), texts.at(i).toUtf8().constData());
    }
    if (Mlt::Controller* engine = Mlt::Controller::singleton())
        engine->refreshConsumer(false);
    // The panel is refreshed only when it shows this very filter.
    FilterController* controller = m_model.host() ? m_model.host()->filterController() : nullptr;
    if (controller && controller->currentFilter()
        && controller->currentFilter()->filter()->get_filter() == filter->get_filter())
        controller->refreshCurrentFilter(controller->currentRow());
}

void FilterPresetCommand::redo_impl()
{
    if (m_skipFirstRedo) {
        m_skipFirstRedo = false;
        return;
    }
    apply(m_to);
}

void FilterPresetCommand::undo_impl()
{
    apply(m_from);
}

} // namespace Timeline
