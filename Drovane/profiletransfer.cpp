/*
 * Copies a video mode from one profile to another and repoints services between profiles. The copy
 * fills the target in place, so whoever holds its address reads the new values. The move walks the
 * service graph from a root, with a list of services still to visit and a set of those seen, and
 * compares profiles by address, not by content.
 */
#include "profiletransfer.h"

#include <MltProfile.h>
#include <MltService.h>
#include <framework/mlt.h>

#include <QSet>
#include <QVector>

#include <cstdlib>
#include <cstring>

namespace Mlt {

namespace {

// True for the types whose struct begins with a producer, which is what makes the cast before the
// cut test valid.
bool isProducer(mlt_service_type type)
{
    switch (type) {
    case mlt_service_producer_type:
    case mlt_service_tractor_type:
    case mlt_service_playlist_type:
    case mlt_service_multitrack_type:
    case mlt_service_chain_type:
    case mlt_service_link_type:
        return true;
    default:
        return false;
    }
}

} // namespace

void ProfileTransfer::copyValues(const Mlt::Profile& from, Mlt::Profile& to)
{
    mlt_profile source = const_cast<Mlt::Profile&>(from).get_profile();
    mlt_profile target = to.get_profile();
    if (source == target)
        return;
    // Each profile owns its description, so the target gets a copy of its own, made with strdup to
    // match the free() that releases it.
    char* description = source->description ? strdup(source->description) : nullptr;
    free(target->description);
    target->description = description;
    target->frame_rate_num = source->frame_rate_num;
    target->frame_rate_den = source->frame_rate_den;
    target->width = source->width;
    target->height = source->height;
    target->progressive = source->progressive;
    target->sample_aspect_num = source->sample_aspect_num;
    target->sample_aspect_den = source->sample_aspect_den;
    target->display_aspect_num = source->display_aspect_num;
    target->display_aspect_den = source->display_aspect_den;
    target->colorspace = source->colorspace;
    target->is_explicit = source->is_explicit;
}

int ProfileTransfer::moveServices(Mlt::Service& root, mlt_profile from, mlt_profile to)
{
    int moved = 0;
    // A service can be reached in several ways: two cuts of one clip lead to the same parent. If a
    // playlist holds both and all of them read from, the result is 1 playlist + 2 cuts + 1 parent
    // = 4, the parent counted once. The set also ends the walk where services refer back to each
    // other.
    QSet<mlt_service> seen;
    // A project holds thousands of services and its playlists are long:
    // walked with a list, not by recursion.
    QVector<mlt_service> pending{root.get_service()};
    // MLT's structs begin with that of their parent type, so a filter, clip or track pointer also
    // points to its service. Null results are dropped here.
    auto add = [&pending](void* service) {
        if (service)
            pending.append(static_cast<mlt_service>(service));
    };
    while (!pending.isEmpty()) {
        const mlt_service service = pending.takeLast();
        if (!service || seen.contains(service))
            continue;
        seen.insert(service);
        if (mlt_service_profile(service) == from) {
            mlt_service_set_profile(service, to);
            ++moved;
        }
        // The walk goes on below a service that did not read from, since what it holds still may.
        for (int i = 0; i < mlt_service_filter_count(service); ++i)
            add(mlt_service_filter(service, i));
        // The input of a filter or transition, and what a tractor shows.
        add(mlt_service_producer(service));
        const mlt_service_type type = mlt_service_identify(service);
        switch (type) {
        case mlt_service_playlist_type: {
            auto playlist = reinterpret_cast<mlt_playlist>(service);
            for (int i = 0; i < mlt_playlist_count(playlist); ++i)
                add(mlt_playlist_get_clip(playlist, i));
            break;
        }
        case mlt_service_tractor_type: {
            auto tractor = reinterpret_cast<mlt_tractor>(service);
            // Its tracks come with the multitrack.
            if (mlt_multitrack multitrack = mlt_tractor_multitrack(tractor))
                add(mlt_multitrack_service(multitrack));
            if (mlt_field field = mlt_tractor_field(tractor))
                add(mlt_field_service(field));
            break;
        }
        case mlt_service_multitrack_type: {
            auto multitrack = reinterpret_cast<mlt_multitrack>(service);
            for (int i = 0; i < mlt_multitrack_count(multitrack); ++i)
                add(mlt_multitrack_track(multitrack, i));
            break;
        }
        case mlt_service_chain_type: {
            auto chain = reinterpret_cast<mlt_chain>(service);
            add(mlt_chain_get_source(chain));
            for (int i = 0; i < mlt_chain_link_count(chain); ++i)
                add(mlt_chain_link(chain, i));
            break;
        }
        default:
            break;
        }
        // A cut reads its frames from the producer it was cut from.
        if (isProducer(type)) {
            auto producer = reinterpret_cast<mlt_producer>(service);
            if (mlt_producer_is_cut(producer))
                add(mlt_producer_cut_parent(producer));
        }
    }
    return moved;
}

} // namespace Mlt
