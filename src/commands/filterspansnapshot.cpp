/*
 * Remembers the in and out points and the property texts of a clip's filters and writes them back
 * later. record() keeps the clip's parent producer and a wrapper for each filter, together with
 * the track and clip index. restore() then takes one of two ways: if the entry now holds another
 * producer, its filters are paired with the recorded ones by counterpart(); otherwise the recorded
 * filters are written to directly. Both ways detach the filters that have no record.
 */
#include "filterspansnapshot.h"

#include "multitrackmodel.h"

#include <Mlt.h>

#include <QScopedPointer>
#include <QSet>

FilterSpanSnapshot::FilterSpanSnapshot() = default;
FilterSpanSnapshot::~FilterSpanSnapshot() = default;

void FilterSpanSnapshot::record(MultitrackModel& model, int trackIndex, int clipIndex)
{
    // Cleared before the checks, so a failed record leaves nothing for restore() to act on instead
    // of an older clip's state.
    clear();
    const std::unique_ptr<Mlt::Playlist> playlist = model.trackPlaylist(trackIndex);
    if (!playlist || clipIndex < 0 || clipIndex >= playlist->count()
        || playlist->is_blank(clipIndex))
        return;
    QScopedPointer<Mlt::Producer> entry(playlist->get_clip(clipIndex));
    if (!entry || !entry->is_valid())
        return;
    // A playlist entry is a cut of a producer; the filters recorded here sit on the parent, which
    // the cuts of one producer share.
    m_producer.reset(new Mlt::Producer(entry->parent()));
    m_model = &model;
    m_trackIndex = trackIndex;
    m_clipIndex = clipIndex;
    Mlt::Producer& parent = *m_producer;
    for (int i = 0; i < parent.filter_count(); ++i) {
        Entry record;
        record.filter.reset(parent.filter(i));
        if (!record.filter || !record.filter->is_valid())
            continue;
        record.in = record.filter->get_in();
        record.out = record.filter->get_out();
        // Names and values are copied, since MLT's own strings may go when the property is set
        // again. A property without a text form gives null and is left out.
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
    // The clip at the entry now, when it is another producer than the one
    // recorded.
    std::unique_ptr<Mlt::Producer> now;
    if (m_model) {
        const std::unique_ptr<Mlt::Playlist> playlist = m_model->trackPlaylist(m_trackIndex);
        if (playlist && m_clipIndex >= 0 && m_clipIndex < playlist->count()
            && !playlist->is_blank(m_clipIndex)) {
            QScopedPointer<Mlt::Producer> entry(playlist->get_clip(m_clipIndex));
            if (entry && entry->is_valid()
                && entry->parent().get_producer() != m_producer->get_producer())
                now.reset(new Mlt::Producer(entry->parent()));
        }
    }
    if (now) {
        std::vector<bool> taken(m_entries.size(), false);
        // Counted down because detach() shifts the later filters: going up, the one after a
        // detached filter would be skipped.
        for (int i = now->filter_count() - 1; i >= 0; --i) {
            QScopedPointer<Mlt::Filter> filter(now->filter(i));
            if (!filter || !filter->is_valid())
                continue;
            if (Entry* record = counterpart(*filter, taken))
                apply(*record, *filter);
            else
                now->detach(*filter);
        }
        return;
    }
    // Here the producer is the recorded one, so a filter is known by its MLT pointer and needs no
    // matching by kind.
    QSet<mlt_filter> recorded;
    for (const Entry& record : m_entries)
        recorded.insert(record.filter->get_filter());
    for (int i = m_producer->filter_count() - 1; i >= 0; --i) {
        QScopedPointer<Mlt::Filter> filter(m_producer->filter(i));
        if (filter && !recorded.contains(filter->get_filter()))
            m_producer->detach(*filter);
    }
    for (Entry& record : m_entries)
        apply(record, *record.filter);
}

// Only what differs is set: every set is an engine event that marks the
// clip as changed, and its undo record would then be written anew.
void FilterSpanSnapshot::apply(const Entry& record, Mlt::Filter& filter)
{
    // The span is compared as a pair, so a change at either end sets both.
    if (filter.get_in() != record.in || filter.get_out() != record.out)
        filter.set_in_and_out(record.in, record.out);
    for (const auto& property : record.properties) {
        const char* now = filter.get(property.first.constData());
        if (!now || property.second != now)
            filter.set(property.first.constData(), property.second.constData());
    }
}

FilterSpanSnapshot::Entry* FilterSpanSnapshot::counterpart(Mlt::Filter& filter,
                                                           std::vector<bool>& taken)
{
    // Walked from the last filter down, as restore() walks the clip's.
    const QByteArray service = filter.get("mlt_service");
    const QByteArray mark = filter.get("orvanta:filter");
    // An entry marked as taken is not given out twice. With recorded filters of kinds A, B, A and
    // a clip that now has A, B, A, A, the clip's last A gets entry 2, the next A entry 0 and B
    // entry 1; its first A finds none and restore() detaches it.
    for (int k = int(m_entries.size()) - 1; k >= 0; --k) {
        if (taken[size_t(k)])
            continue;
        Mlt::Filter& recorded = *m_entries[size_t(k)].filter;
        if (QByteArray(recorded.get("mlt_service")) == service
            && QByteArray(recorded.get("orvanta:filter")) == mark) {
            taken[size_t(k)] = true;
            return &m_entries[size_t(k)];
        }
    }
    return nullptr;
}

// The model and indexes may stay as they are, since restore() returns at once without a producer.
void FilterSpanSnapshot::clear()
{
    m_entries.clear();
    m_producer.reset();
}
