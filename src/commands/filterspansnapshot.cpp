#include "filterspansnapshot.h"

#include "multitrackmodel.h"

#include <Mlt.h>

#include <QScopedPointer>
#include <QSet>

FilterSpanSnapshot::FilterSpanSnapshot() = default;
FilterSpanSnapshot::~FilterSpanSnapshot() = default;

void FilterSpanSnapshot::record(MultitrackModel& model, int trackIndex, int clipIndex)
{
    clear();
    const std::unique_ptr<Mlt::Playlist> playlist = model.trackPlaylist(trackIndex);
    if (!playlist || clipIndex < 0 || clipIndex >= playlist->count()
        || playlist->is_blank(clipIndex))
        return;
    QScopedPointer<Mlt::Producer> entry(playlist->get_clip(clipIndex));
    if (!entry || !entry->is_valid())
        return;
    m_producer.reset(new Mlt::Producer(entry->parent()));
    Mlt::Producer& parent = *m_producer;
    for (int i = 0; i < parent.filter_count(); ++i) {
        Entry record;
        record.filter.reset(parent.filter(i));
        if (!record.filter || !record.filter->is_valid())
            continue;
        record.in = record.filter->get_in();
        record.out = record.filter->get_out();
        for (int p = 0; p < record.filter->count(); ++p) {
            const char* name = record.filter->get_name(p);
            const char* value = record.filter->get(p);
            // Run-time state is the filter's own business.
            if (name && value && name[0] != '_')
                record.properties.append(qMakePair(QByteArray(name), QByteArray(value)));
        }
        m_entries.push_back(std::move(record));
    }
}

void FilterSpanSnapshot::restore()
{
    if (!m_producer)
        return;
    QSet<mlt_filter> recorded;
    for (const Entry& record : m_entries)
        recorded.insert(record.filter->get_filter());
    for (int i = m_producer->filter_count() - 1; i >= 0; --i) {
        QScopedPointer<Mlt::Filter> filter(m_producer->filter(i));
        if (filter && !recorded.contains(filter->get_filter()))
            m_producer->detach(*filter);
    }
    for (Entry& record : m_entries) {
        record.filter->set_in_and_out(record.in, record.out);
        for (const auto& property : qAsConst(record.properties))
            record.filter->set(property.first.constData(), property.second.constData());
    }
}

void FilterSpanSnapshot::clear()
{
    m_entries.clear();
    m_producer.reset();
}
