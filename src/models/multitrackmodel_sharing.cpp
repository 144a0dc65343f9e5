#include "multitrackmodel.h"

#include "multitrackmodel_p.h"

#include <Mlt.h>
#include <enginecriticalsection.h>

#include <QSet>

#include <cstring>

// Clips of one file that decode alike are cuts of one producer, as MLT
// itself makes them: one decoder and one set of caches for all of them
// instead of one per clip. A clip gets a producer of its own (copy on
// write) before anything of its own goes onto it.

namespace {

bool isSharableService(Mlt::Producer& producer)
{
    const char* service = producer.get("mlt_service");
    return service
        && (!std::strcmp(service, "avformat") || !std::strcmp(service, "avformat-novalidate"));
}

// Filters the loader adds are the same for every producer of the file.
bool hasOwnFilters(Mlt::Producer& producer)
{
    for (int i = 0; i < producer.filter_count(); ++i) {
        QScopedPointer<Mlt::Filter> filter(producer.filter(i));
        if (filter && filter->is_valid() && !filter->get_int("_loader"))
            return true;
    }
    return false;
}

// What a clip's producer is told that changes what it plays or how it is
// shown: everything a project stores of it, but its points (each cut has
// its own), what the file says of itself and the file's identity, which
// may be known for one producer of it and not yet for another, and MLT's
// notes of how the producer was made (the document's folder it was read
// from; its resource is compared as it was resolved), and the picture size
// the decoder reports once it has decoded a frame.
bool counts(const char* name)
{
    return name && name[0] != '_' && std::strncmp(name, "meta.", 5) != 0
        && std::strcmp(name, "in") != 0 && std::strcmp(name, "out") != 0
        && std::strcmp(name, "mlt_type") != 0 && std::strcmp(name, "root") != 0
        && std::strcmp(name, "orvanta:hash") != 0 && std::strcmp(name, "width") != 0
        && std::strcmp(name, "height") != 0;
}

bool sameSettings(Mlt::Producer& a, Mlt::Producer& b)
{
    int countedA = 0;
    for (int i = 0; i < a.count(); ++i) {
        // A property without text (a title the file does not give) is
        // one that is not there.
        const char* name = a.get_name(i);
        const char* valueA = a.get(i);
        if (!counts(name) || !valueA)
            continue;
        ++countedA;
        const char* valueB = b.get(name);
        if (!valueB || std::strcmp(valueA, valueB) != 0)
            return false;
    }
    int countedB = 0;
    for (int i = 0; i < b.count(); ++i) {
        if (counts(b.get_name(i)) && b.get(i))
            ++countedB;
    }
    return countedA == countedB;
}

bool sharable(Mlt::Producer& producer)
{
    return producer.is_valid() && !producer.is_cut() && isSharableService(producer)
        && !hasOwnFilters(producer);
}

} // namespace

bool MultitrackModel::canShareParents(Mlt::Producer& a, Mlt::Producer& b)
{
    return sharable(a) && sharable(b) && sameSettings(a, b);
}

Mlt::Producer* MultitrackModel::sharedParentFor(Mlt::Producer& parent) const
{
    if (!m_tractor || !sharable(parent))
        return nullptr;
    const mlt_producer own = parent.get_producer();
    QSet<mlt_producer> seen;
    Mlt::Producer* found = nullptr;
    visitClips([&](Mlt::Playlist&, int, int, Mlt::Producer& cut) {
        Mlt::Producer candidate(cut.parent());
        if (candidate.get_producer() == own || seen.contains(candidate.get_producer()))
            return true;
        seen.insert(candidate.get_producer());
        if (canShareParents(candidate, parent))
            found = new Mlt::Producer(candidate);
        return !found;
    });
    return found;
}

bool MultitrackModel::giveOwnParent(int trackIndex, int clipIndex)
{
    const std::unique_ptr<Mlt::Playlist> playlist = trackPlaylist(trackIndex);
    if (!playlist || !isClipEntry(*playlist, clipIndex))
        return false;
    QScopedPointer<Mlt::Producer> own(playlist->get_clip(clipIndex));
    if (!own || !own->is_valid())
        return false;
    Mlt::Producer parent(own->parent());
    const mlt_producer shared = parent.get_producer();
    Mlt::EngineCriticalSection::Hold hold;

    // The other clips of the producer move to a copy of it, so that the
    // clip keeps the producer the panels and commands already hold.
    std::unique_ptr<Mlt::Producer> copy;
    bool failed = false;
    visitClips([&](Mlt::Playlist& other, int row, int i, Mlt::Producer& cut) {
        if ((row == trackIndex && i == clipIndex) || cut.parent().get_producer() != shared)
            return true;
        if (!copy) {
            const QByteArray xml = controller().XML(&parent).toUtf8();
            copy.reset(new Mlt::Producer(controller().profile(), "xml-string", xml.constData()));
            if (!copy->is_valid()) {
                failed = true;
                return false;
            }
            copy->set_in_and_out(0, copy->get_length() - 1);
        }
        moveEntryToParent(other, row, i, *copy);
        return true;
    });
    if (failed)
        return false;
    return bool(copy);
}

// The entry becomes a cut of parent over the same frames, keeping what its
// cut held of its own: its identity and properties, its filters, and the
// transitions beside it, whose tractors play cuts of the entry's producer.
void MultitrackModel::moveEntryToParent(Mlt::Playlist& playlist, int trackIndex, int clipIndex,
                                        Mlt::Producer& parent)
{
    QScopedPointer<Mlt::Producer> old(playlist.get_clip(clipIndex));
    const mlt_producer before = old->parent().get_producer();
    const int in = old->get_in();
    const int out = old->get_out();
    QScopedPointer<Mlt::Producer> cut(parent.cut(in, out));
    for (int i = 0; i < old->count(); ++i) {
        const char* name = old->get_name(i);
        const char* value = old->get(i);
        if (!name || !value || !std::strcmp(name, "in") || !std::strcmp(name, "out")
            || !std::strcmp(name, "length") || !std::strcmp(name, "_cut_parent")
            || !std::strncmp(name, "mlt_", 4) || !std::strcmp(name, "_cut"))
            continue;
        if (name[0] == '_' && std::strcmp(name, "_orvanta:uuid") != 0)
            continue;
        cut->set(name, value);
    }
    while (old->filter_count() > 0) {
        QScopedPointer<Mlt::Filter> filter(old->filter(0));
        cut->attach(*filter);
        old->detach(*filter);
    }
    // The model's rows stay: the entry is the same clip over the same
    // frames; only the producer behind it changes.
    playlist.remove(clipIndex);
    playlist.insert(*cut, clipIndex, in, out);
    for (int side : {clipIndex - 1, clipIndex + 1}) {
        if (!isTransition(playlist, side))
            continue;
        QScopedPointer<Mlt::Producer> entry(playlist.get_clip(side));
        Mlt::Tractor tractor(entry->parent());
        // The transition's first track plays the clip before it, its second
        // the clip after it; the other side may be a clip of the same
        // producer that stays where it is.
        const int track = side < clipIndex ? 1 : 0;
        if (!tractor.is_valid() || tractor.count() <= track)
            continue;
        QScopedPointer<Mlt::Producer> played(tractor.track(track));
        if (played && played->parent().get_producer() == before) {
            QScopedPointer<Mlt::Producer> recut(parent.cut(played->get_in(), played->get_out()));
            tractor.set_track(*recut, track);
        }
        addMixReferences(trackIndex, side);
    }
}

int MultitrackModel::joinEquivalentParents(int trackIndex, int clipIndex)
{
    const std::unique_ptr<Mlt::Playlist> playlist = trackPlaylist(trackIndex);
    if (!playlist || !isClipEntry(*playlist, clipIndex))
        return 0;
    QScopedPointer<Mlt::Producer> own(playlist->get_clip(clipIndex));
    if (!own || !own->is_valid())
        return 0;
    Mlt::Producer parent(own->parent());
    if (!sharable(parent))
        return 0;
    Mlt::EngineCriticalSection::Hold hold;
    int joined = 0;
    visitClips([&](Mlt::Playlist& other, int row, int i, Mlt::Producer& cut) {
        if (cut.parent().get_producer() != parent.get_producer()
            && canShareParents(cut.parent(), parent)) {
            moveEntryToParent(other, row, i, parent);
            ++joined;
        }
        return true;
    });
    return joined;
}

int MultitrackModel::clipsSharingParent(int trackIndex, int clipIndex) const
{
    const std::unique_ptr<Mlt::Playlist> playlist = trackPlaylist(trackIndex);
    if (!playlist || !isClipEntry(*playlist, clipIndex))
        return 0;
    QScopedPointer<Mlt::Producer> own(playlist->get_clip(clipIndex));
    const mlt_producer parent = own->parent().get_producer();
    int n = 0;
    visitClips([&](Mlt::Playlist&, int, int, Mlt::Producer& cut) {
        n += cut.parent().get_producer() == parent;
        return true;
    });
    return n;
}

void MultitrackModel::visitClips(
    const std::function<bool(Mlt::Playlist&, int, int, Mlt::Producer&)>& visit) const
{
    for (int row = 0; row < m_trackList.size(); ++row) {
        const std::unique_ptr<Mlt::Playlist> playlist = trackPlaylist(row);
        for (int i = 0; playlist && i < playlist->count(); ++i) {
            if (!isClipEntry(*playlist, i))
                continue;
            QScopedPointer<Mlt::Producer> cut(playlist->get_clip(i));
            if (cut && cut->is_valid() && !visit(*playlist, row, i, *cut))
                return;
        }
    }
}
