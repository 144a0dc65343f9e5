#include "entryxmlcache.h"

#include "trackwatch.h"

#include <mltcontroller.h>

#include <Mlt.h>

#include <QMutex>
#include <QVarLengthArray>

#include <algorithm>
#include <atomic>
#include <iterator>

namespace {

const char* const kSlotProperty = "_orvanta:xml-cache";

// Versions are never reused, not even by a producer made at the address of
// one that is gone, so a version taken before an edit can be compared after.
std::atomic<quint64> g_nextVersion{1};

// Set while this thread writes a producer's XML: the xml consumer sets a few
// properties of the producer as it goes ("root", "mlt_type"), which are not
// changes of its content.
thread_local bool t_writing = false;

struct ProfileKey
{
    int values[8] = {};
    bool operator==(const ProfileKey& other) const
    {
        return std::equal(std::begin(values), std::end(values), std::begin(other.values));
    }
};

struct Slot
{
    // Written by any thread that changes the producer (the engine renders
    // on its own threads); read by the thread that records the edit.
    std::atomic<quint64> version{g_nextVersion.fetch_add(1)};
    quint64 xmlVersion = 0;
    QString xml;
    ProfileKey profile;
    // The tracks the producer was seen on: a change of it is a change of
    // each. Guarded by g_tracksLock, as a change may come from any thread.
    QVarLengthArray<int, 2> tracks;
};

QMutex g_tracksLock;

void bumpVersion(Slot* slot)
{
    slot->version.store(g_nextVersion.fetch_add(1));
    QMutexLocker locker(&g_tracksLock);
    for (int token : qAsConst(slot->tracks))
        TrackWatch::bump(token);
}

void deleteSlot(void* slot)
{
    delete static_cast<Slot*>(slot);
}

void changed(mlt_properties, void* data, mlt_event_data event)
{
    if (t_writing)
        return;
    const char* name = mlt_event_data_to_string(event);
    if (name && name[0] == '_')
        return;
    bumpVersion(static_cast<Slot*>(data));
}

void serviceChanged(mlt_properties, void* data, mlt_event_data)
{
    if (t_writing)
        return;
    bumpVersion(static_cast<Slot*>(data));
}

bool followable(Mlt::Producer& producer)
{
    return producer.is_valid() && producer.type() == mlt_service_producer_type;
}

Slot* slotOf(Mlt::Producer& producer)
{
    mlt_properties properties = producer.get_properties();
    auto* slot = static_cast<Slot*>(mlt_properties_get_data(properties, kSlotProperty, nullptr));
    if (slot)
        return slot;
    slot = new Slot;
    // The slot goes with the producer; so do the listeners, which are kept
    // in the producer's own event list.
    mlt_properties_set_data(properties, kSlotProperty, slot, 0, deleteSlot, nullptr);
    mlt_events_listen(properties, slot, "property-changed", changed);
    mlt_events_listen(properties, slot, "service-changed", serviceChanged);
    return slot;
}

// The XML names the project's profile; a new video mode writes it anew.
ProfileKey profileKey()
{
    const mlt_profile p = Mlt::Controller::singleton()->profile().get_profile();
    ProfileKey key;
    if (p) {
        key.values[0] = p->width;
        key.values[1] = p->height;
        key.values[2] = p->frame_rate_num;
        key.values[3] = p->frame_rate_den;
        key.values[4] = p->sample_aspect_num;
        key.values[5] = p->sample_aspect_den;
        key.values[6] = p->progressive;
        key.values[7] = p->colorspace;
    }
    return key;
}

QString write(Mlt::Producer& producer)
{
    t_writing = true;
    const QString xml = Mlt::Controller::singleton()->XML(&producer);
    t_writing = false;
    return xml;
}

} // namespace

QString EntryXmlCache::xml(Mlt::Producer& producer)
{
    if (!followable(producer))
        return Mlt::Controller::singleton()->XML(&producer);
    Slot* slot = slotOf(producer);
    const ProfileKey profile = profileKey();
    // Taken before writing: a change made while the XML is written leaves
    // it older than the version it would otherwise be stored under.
    const quint64 version = slot->version.load();
    if (slot->xmlVersion == version && slot->profile == profile)
        return slot->xml;
    slot->xml = write(producer);
    slot->xmlVersion = version;
    slot->profile = profile;
    return slot->xml;
}

QByteArray EntryXmlCache::profileStamp()
{
    const ProfileKey key = profileKey();
    return QByteArray(reinterpret_cast<const char*>(key.values), sizeof(key.values));
}

quint64 EntryXmlCache::version(Mlt::Producer& producer)
{
    if (!followable(producer))
        return 0;
    return slotOf(producer)->version.load();
}

bool EntryXmlCache::noteTrack(Mlt::Producer& producer, int token)
{
    if (!followable(producer))
        return false;
    Slot* slot = slotOf(producer);
    QMutexLocker locker(&g_tracksLock);
    if (!slot->tracks.contains(token))
        slot->tracks.append(token);
    return true;
}
