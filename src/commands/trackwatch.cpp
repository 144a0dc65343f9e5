#include "trackwatch.h"

#include <Mlt.h>

#include <QMutex>

#include <atomic>
#include <cstring>
#include <deque>

namespace {

const char* const kTokenProperty = "_orvanta:track-token";
const char* const kEntryWatchProperty = "_orvanta:entry-watch";

// Counts by token. A deque never moves what it holds as it grows, so a
// count may be raised on a rendering thread while the editing thread adds
// a track; the lock only guards the growth and the lookup.
QMutex g_countsLock;
std::deque<std::atomic<quint64>> g_counts;

std::atomic<quint64>* count(int token)
{
    QMutexLocker locker(&g_countsLock);
    if (token <= 0 || size_t(token) > g_counts.size())
        return nullptr;
    return &g_counts[size_t(token) - 1];
}

void playlistChanged(mlt_properties, void* data, mlt_event_data)
{
    TrackWatch::bump(int(reinterpret_cast<quintptr>(data)));
}

void entryChanged(mlt_properties, void* data, mlt_event_data event)
{
    const char* name = mlt_event_data_to_string(event);
    if (!name)
        return;
    if (!std::strcmp(name, "in") || !std::strcmp(name, "out") || !std::strcmp(name, "length")
        || !std::strcmp(name, "_orvanta:uuid"))
        TrackWatch::bump(int(reinterpret_cast<quintptr>(data)));
}

} // namespace

int TrackWatch::token(Mlt::Playlist& playlist)
{
    mlt_properties properties = playlist.get_properties();
    int token = mlt_properties_get_int(properties, kTokenProperty);
    if (token > 0)
        return token;
    {
        QMutexLocker locker(&g_countsLock);
        g_counts.emplace_back(1);
        token = int(g_counts.size());
    }
    mlt_properties_set_int(properties, kTokenProperty, token);
    mlt_events_listen(properties, reinterpret_cast<void*>(quintptr(token)), "producer-changed",
                      playlistChanged);
    return token;
}

quint64 TrackWatch::changes(int token)
{
    std::atomic<quint64>* c = count(token);
    return c ? c->load() : 0;
}

void TrackWatch::bump(int token)
{
    if (std::atomic<quint64>* c = count(token))
        c->fetch_add(1);
}

void TrackWatch::watchEntry(Mlt::Producer& entry, int token)
{
    mlt_properties properties = entry.get_properties();
    // An entry taken to another track is followed for that one too.
    if (mlt_properties_get_int(properties, kEntryWatchProperty) == token)
        return;
    mlt_properties_set_int(properties, kEntryWatchProperty, token);
    mlt_events_listen(properties, reinterpret_cast<void*>(quintptr(token)), "property-changed",
                      entryChanged);
}
