/*
 * Turns a live MLT service into a recorded place and finds the service at that place again. The
 * constructor compares service pointers with the tractor, the track playlists and their entries;
 * producer() later looks the place up afresh, so a step need not hold on to timeline objects. The
 * static functions translate between positions in MLT's filter list and listed indexes, and
 * filter() joins both halves.
 */
#include "filteraddress.h"

#include "attachedfiltersmodel.h"
#include "multitrackmodel.h"

#include <Mlt.h>

#include <QScopedPointer>

FilterAddress::FilterAddress() = default;

FilterAddress::FilterAddress(MultitrackModel& model, Mlt::Service& producer)
{
    if (!producer.is_valid())
        return;
    const mlt_service service = producer.get_service();
    if (model.tractor() && model.tractor()->get_service() == service) {
        m_kind = Timeline;
        return;
    }
    // Goes by row, then by entry index, and stops at the first match. A track's own playlist is
    // tested before its entries.
    for (int row = 0; row < model.trackList().size(); ++row) {
        const std::unique_ptr<Mlt::Playlist> playlist = model.trackPlaylist(row);
        if (!playlist)
            continue;
        if (playlist->get_service() == service) {
            m_kind = Track;
            m_track = row;
            return;
        }
        for (int i = 0; i < playlist->count(); ++i) {
            if (playlist->is_blank(i))
                continue;
            QScopedPointer<Mlt::Producer> entry(playlist->get_clip(i));
            if (!entry || !entry->is_valid())
                continue;
            if (entry->get_service() == service || entry->parent().get_service() == service) {
                // An entry is a cut with filters of its own, apart from those of the parent
                // producer it plays. The kind keeps which of the two was meant.
                m_kind = entry->get_service() == service ? ClipEntry : ClipProducer;
                m_track = row;
                m_clip = i;
                return;
            }
        }
    }
    m_kind = Other;
    // The wrapper takes its own reference, so the service stays alive after the caller's wrapper
    // is gone.
    m_other = std::make_shared<Mlt::Service>(service);
}

FilterAddress::~FilterAddress() = default;
FilterAddress::FilterAddress(const FilterAddress& other) = default;
FilterAddress& FilterAddress::operator=(const FilterAddress& other) = default;

std::unique_ptr<Mlt::Service> FilterAddress::producer(MultitrackModel& model) const
{
    switch (m_kind) {
    case None:
        return nullptr;
    case Timeline:
        if (!model.tractor())
            return nullptr;
        return std::make_unique<Mlt::Service>(model.tractor()->get_service());
    case Track: {
        const std::unique_ptr<Mlt::Playlist> playlist = model.trackPlaylist(m_track);
        if (!playlist)
            return nullptr;
        return std::make_unique<Mlt::Service>(playlist->get_service());
    }
    case ClipProducer:
    case ClipEntry: {
        const std::unique_ptr<Mlt::Playlist> playlist = model.trackPlaylist(m_track);
        // With three entries, an m_clip of 3 or more yields null, as does a place that has become
        // a blank.
        if (!playlist || m_clip >= playlist->count() || playlist->is_blank(m_clip))
            return nullptr;
        QScopedPointer<Mlt::Producer> entry(playlist->get_clip(m_clip));
        if (!entry || !entry->is_valid())
            return nullptr;
        // The new wrapper holds its own reference and stays valid when entry is deleted on return.
        return std::make_unique<Mlt::Service>(
            m_kind == ClipEntry ? entry->get_service() : entry->parent().get_service());
    }
    case Other:
        return m_other && m_other->is_valid() ? std::make_unique<Mlt::Service>(*m_other) : nullptr;
    }
    return nullptr;
}

void FilterAddress::ownProducer(MultitrackModel& model) const
{
    if (m_kind == ClipProducer)
        model.giveOwnParent(m_track, m_clip);
}

void FilterAddress::joinProducer(MultitrackModel& model) const
{
    if (m_kind == ClipProducer)
        model.joinEquivalentParents(m_track, m_clip);
}

std::unique_ptr<Mlt::Filter> FilterAddress::filter(MultitrackModel& model, int listedIndex) const
{
    const std::unique_ptr<Mlt::Service> service = producer(model);
    if (!service)
        return nullptr;
    // Looked up on each call, because the number of loader filters ahead of the listed ones may
    // have changed.
    const int position = mltIndex(*service, listedIndex);
    if (position < 0)
        return nullptr;
    return std::unique_ptr<Mlt::Filter>(service->filter(position));
}

bool FilterAddress::isListed(Mlt::Service& producer, int mltIndex)
{
    QScopedPointer<Mlt::Filter> filter(producer.filter(mltIndex));
    return filter && filter->is_valid() && !filter->get_int("_loader");
}

int FilterAddress::listedIndex(Mlt::Service& producer, int mltIndex)
{
    if (mltIndex < 0)
        return -1;
    int listed = 0;
    // For the filters loader, loader, A, B, position 3 gives 1, since only A is listed before it.
    // Passing filter_count() gives 2, the index an appended filter would get.
    for (int i = 0; i < mltIndex && i < producer.filter_count(); ++i) {
        if (isListed(producer, i))
            ++listed;
    }
    return listed;
}

int FilterAddress::mltIndex(Mlt::Service& producer, int listedIndex)
{
    if (listedIndex < 0)
        return -1;
    int listed = 0;
    // The reverse walk: for loader, loader, A, B, listed index 1 gives position 3, and index 2
    // gives -1.
    for (int i = 0; i < producer.filter_count(); ++i) {
        if (!isListed(producer, i))
            continue;
        if (listed == listedIndex)
            return i;
        ++listed;
    }
    return -1;
}

int FilterAddress::insertionIndex(Mlt::Service& producer, int listedIndex)
{
    int last = -1;
    int listed = 0;
    for (int i = 0; i < producer.filter_count(); ++i) {
        if (!isListed(producer, i))
            continue;
        if (listed == listedIndex)
            return i;
        last = i;
        ++listed;
    }
    // For loader, A, B, listed index 2 matches nothing, so the result is 3, just after B. With
    // loader filters alone it is the end of the list.
    return last >= 0 ? last + 1 : producer.filter_count();
}

bool FilterAddress::isShownBy(MultitrackModel& model, const AttachedFiltersModel* list) const
{
    if (!list || !list->producer() || !list->producer()->is_valid())
        return false;
    const std::unique_ptr<Mlt::Service> service = producer(model);
    // Each lookup makes a new wrapper, so the underlying services are compared, not the wrapper
    // objects.
    return service && service->get_service() == list->producer()->get_service();
}

void FilterAddress::notifyTimeline(MultitrackModel& model) const
{
    if (m_kind == ClipProducer || m_kind == ClipEntry)
        model.AttachedfilterChanged(m_track, m_clip);
}

bool FilterAddress::operator==(const FilterAddress& other) const
{
    if (m_kind != other.m_kind)
        return false;
    switch (m_kind) {
    case None:
    case Timeline:
        return true;
    case Track:
        return m_track == other.m_track;
    case ClipProducer:
    case ClipEntry:
        return m_track == other.m_track && m_clip == other.m_clip;
    case Other:
        // Compared by the service itself; two wrappers of one service are equal.
        return m_other && other.m_other && m_other->get_service() == other.m_other->get_service();
    }
    return false;
}
