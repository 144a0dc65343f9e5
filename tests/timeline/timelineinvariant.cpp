/*
 * Walks a timeline model and its MLT tractor side by side and collects a line of text for each
 * disagreement instead of stopping at the first. The entry point at the end builds a fresh
 * checker, whose run goes from the tractor itself to the track records, then each track with its
 * entries, then the background, then the transitions planted on the tractor. The per-track pass
 * also measures the longest track, which the background pass needs, so it has to come first. The
 * passes share the model reference, the chosen checks and the growing problem list, and they only
 * read the timeline.
 */
#include "timelineinvariant.h"

#include "multitrackmodel.h"

#include <Mlt.h>

#include <QMap>
#include <QScopedPointer>
#include <QSet>

#include <memory>

namespace {

QString text(Mlt::Properties& properties, const char* name)
{
    // MLT gives a null pointer for a property that is not set, and fromUtf8 turns that into an
    // empty string. A missing property therefore compares as empty text, which is how the name
    // check catches a track without a name.
    return QString::fromUtf8(properties.get(name));
}

QString kindName(TrackType type)
{
    // There is no default branch, so a value outside the four kinds falls through to the numbered
    // text below and a damaged record can still be named in a message.
    switch (type) {
    case TrackTypeAudio:
        return QStringLiteral("audio");
    case TrackTypeVideo:
        return QStringLiteral("video");
    case TrackTypeFilter:
        return QStringLiteral("filter");
    case TrackTypeText:
        return QStringLiteral("text");
    }
    return QStringLiteral("kind %1").arg(int(type));
}

// A plain copy of what the tractor-wide check needs from one transition, so the MLT wrappers can
// be released while the chain is still being walked. Both track fields are tractor indexes, where
// 0 is the background and rows start at 1.
struct PlantedTransition
{
    QString service;
    int aTrack;
    int bTrack;
};

// Whether two producers play the same media. A colour is written with a
// folder in front of it by the project writer, and the colour producer
// ignores that folder.
bool sameMedia(Mlt::Producer& a, Mlt::Producer& b)
{
    QString first = text(a, "resource");
    QString second = text(b, "resource");
    // Only the first producer decides whether the folder is dropped, and then it is dropped from
    // both. "folder/red" and "red" both become "red"; without a slash lastIndexOf gives -1, so mid
    // starts at 0 and keeps the whole text.
    if (text(a, "mlt_service") == QLatin1String("color")) {
        first = first.mid(first.lastIndexOf(QLatin1Char('/')) + 1);
        second = second.mid(second.lastIndexOf(QLatin1Char('/')) + 1);
    }
    return first == second;
}

// The services accepted as compositing on the model's tractor. Anything that is neither one of
// these nor "mix" is reported by checkTransitions as unexpected, so a new compositing service has
// to be added here.
bool isCompositeService(const QString& service)
{
    return service == QLatin1String("frei0r.cairoblend")
        || service == QLatin1String("movit.overlay");
}

// Made for a single run: problems pile up in the object and are not cleared, so a second run would
// repeat the first one's lines. It keeps only a reference to the model, which must outlive it.
class Checker
{
public:
    Checker(const MultitrackModel& model, TimelineInvariant::Checks checks)
        : m_model(model)
        , m_checks(checks)
    {
    }

    QStringList run()
    {
        Mlt::Tractor* tractor = m_model.tractor();
        // A model without a tractor is a valid state as long as it has no rows and no records. The
        // return is needed because everything below reads through the tractor.
        if (!tractor) {
            expect(m_model.rowCount() == 0, "rows without a tractor");
            expect(m_model.trackList().isEmpty(), "track records without a tractor");
            return m_problems;
        }
        expect(tractor->is_valid(), "the tractor is not valid");
        expect(tractor->get_int("orvanta") == 1, "the tractor lacks \"orvanta\" = 1");
        const TrackList& tracks = m_model.trackList();
        expect(m_model.rowCount() == tracks.size(),
               QStringLiteral("%1 rows for %2 track records")
                   .arg(m_model.rowCount())
                   .arg(tracks.size()));
        // Track 0 is the background and has no record, hence the one taken off: four records need
        // a tractor of five tracks.
        expect(tractor->count() - 1 == tracks.size(),
               QStringLiteral("%1 tractor tracks for %2 track records")
                   .arg(tractor->count())
                   .arg(tracks.size()));

        checkRecords();
        // A track whose playlist cannot be read counts as 0 frames, so it adds its own problem
        // without changing the length expected of the background.
        int longest = 0;
        for (int row = 0; row < tracks.size(); ++row)
            longest = qMax(longest, checkTrack(row));
        // The background keeps at least one frame even when there are no tracks, so a longest
        // length of 0 is raised to 1 here.
        checkBackground(qMax(longest, 1));
        checkTransitions();
        return m_problems;
    }

private:
    // Records a problem and carries on; nothing is thrown or returned. Callers that cannot
    // continue after a failure must return by themselves. The problem text is built before the
    // call even when the condition holds, so it must not read anything that may be null at that
    // point.
    void expect(bool condition, const QString& problem)
    {
        if (!condition)
            m_problems << problem;
    }
    void expect(bool condition, const char* problem)
    {
        expect(condition, QString::fromLatin1(problem));
    }

    // Opens the track at a tractor index as a playlist, or gives null when there is no such track
    // or it is not a playlist. The Playlist wrapper takes its own reference to the MLT object, so
    // it stays usable after the temporary track wrapper is deleted on return.
    std::unique_ptr<Mlt::Playlist> playlistAt(int mltIndex)
    {
        QScopedPointer<Mlt::Producer> track(m_model.tractor()->track(mltIndex));
        if (!track || !track->is_valid())
            return nullptr;
        std::unique_ptr<Mlt::Playlist> playlist(new Mlt::Playlist(*track));
        if (!playlist->is_valid())
            return nullptr;
        return playlist;
    }

    void checkRecords()
    {
        const TrackList& tracks = m_model.trackList();
        const int count = m_model.tractor()->count();
        QSet<int> indexes;
        // Turns true at the first row that is not video and stays so, which makes any later video
        // row a problem. This is how the rule that video rows come first is tested in one pass.
        bool pastVideo = false;
        QMap<TrackType, int> lastIndex;
        QMap<TrackType, QList<QPair<int, int>>> byKind; // kind -> (tractor index, number)
        for (int row = 0; row < tracks.size(); ++row) {
            const Track& track = tracks.at(row);
            const QString where = QStringLiteral("row %1 (%2, index %3)")
                                      .arg(row)
                                      .arg(kindName(track.type))
                                      .arg(track.mlt_index);
            // The count includes the background, so with five tractor tracks the allowed indexes
            // are 1 to 4. Index 0 is refused because no row may stand for the background.
            expect(track.mlt_index >= 1 && track.mlt_index < count,
                   where + QStringLiteral(": no tractor track of that index"));
            expect(!indexes.contains(track.mlt_index),
                   where + QStringLiteral(": index used twice"));
            indexes.insert(track.mlt_index);
            if (track.type == TrackTypeVideo) {
                expect(!pastVideo, where + QStringLiteral(": a video track below another kind"));
                if (lastIndex.contains(track.type))
                    expect(track.mlt_index < lastIndex.value(track.type),
                           where + QStringLiteral(": video tracks not in descending index"));
            } else {
                pastVideo = true;
                if (lastIndex.contains(track.type))
                    expect(track.mlt_index > lastIndex.value(track.type),
                           where + QStringLiteral(": tracks of its kind not in ascending index"));
            }
            // Updated even when the order test has just failed, so each row is compared with the
            // nearest earlier row of its kind and not with the last one that was in order.
            lastIndex[track.type] = track.mlt_index;
            byKind[track.type].append(qMakePair(track.mlt_index, track.number));
        }
        for (auto it = byKind.begin(); it != byKind.end(); ++it) {
            // Sorting a copy of the pairs puts them in tractor index order, whatever order the
            // rows had. The position in the sorted list is then the number expected: (1,0) and
            // (2,1) pass, while (1,1) and (2,0) give two problems.
            QList<QPair<int, int>> list = it.value();
            std::sort(list.begin(), list.end());
            for (int i = 0; i < list.size(); ++i) {
                expect(list.at(i).second == i,
                       QStringLiteral("%1 track of index %2 has number %3, not %4")
                           .arg(kindName(it.key()))
                           .arg(list.at(i).first)
                           .arg(list.at(i).second)
                           .arg(i));
            }
        }
    }

    // Returns the track's length.
    int checkTrack(int row)
    {
        const Track& track = m_model.trackList().at(row);
        const QString where = QStringLiteral("row %1: ").arg(row);
        std::unique_ptr<Mlt::Playlist> playlist = playlistAt(track.mlt_index);
        // Without a playlist there is nothing to compare the roles with, so the rest of the track
        // is skipped and its length is given as 0.
        if (!playlist) {
            expect(false, where + QStringLiteral("no playlist at index %1").arg(track.mlt_index));
            return 0;
        }

        // Kind markers.
        const bool video = playlist->property_exists("orvanta:video");
        const bool audio = playlist->property_exists("orvanta:audio");
        const bool filter = playlist->property_exists("orvanta:filterTrack");
        const bool textTrack = playlist->property_exists("orvanta:textTrack");
        // MLT's hide property is a bit mask: 1 hides the picture and 2 silences the sound. It is
        // used twice below, to recognise tracks that carry no kind marker and to check the mute
        // and hidden roles.
        const int hide = playlist->get_int("hide");
        switch (track.type) {
        case TrackTypeVideo:
            expect(!audio && !filter, where + QStringLiteral("video track with other markers"));
            // A video track may lack its marker if its picture is not hidden, that is with hide 0
            // or 2. An audio track may lack its marker only when bit 1 of the mask is set, as it
            // has no picture to show.
            expect(video || hide == 0 || hide == 2, where + QStringLiteral("unmarked video track"));
            break;
        case TrackTypeAudio:
            expect(!video && !filter, where + QStringLiteral("audio track with other markers"));
            expect(audio || (hide & 1), where + QStringLiteral("unmarked audio track"));
            break;
        case TrackTypeFilter:
            expect(filter && !textTrack && !video && !audio,
                   where + QStringLiteral("filter track markers"));
            break;
        case TrackTypeText:
            expect(filter && textTrack && !video && !audio,
                   where + QStringLiteral("text track markers"));
            break;
        }
        const QString name = text(*playlist, "orvanta:name");
        expect(!name.isEmpty(), where + QStringLiteral("no name"));

        // Track roles.
        const QModelIndex trackIndex = m_model.index(row, 0);
        expect(trackIndex.isValid() && !m_model.parent(trackIndex).isValid(),
               where + QStringLiteral("no top-level index"));
        auto role = [&](int r) { return m_model.data(trackIndex, r); };
        expect(role(MultitrackModel::NameRole).toString() == name,
               where + QStringLiteral("name role"));
        expect(role(MultitrackModel::TrackTypeRole).toInt() == int(track.type),
               where + QStringLiteral("trackType role"));
        expect(role(MultitrackModel::AudioRole).toBool() == (track.type == TrackTypeAudio)
                   && role(MultitrackModel::VideoRole).toBool() == (track.type == TrackTypeVideo)
                   && role(MultitrackModel::FilterRole).toBool() == (track.type == TrackTypeFilter)
                   && role(MultitrackModel::TextRole).toBool() == (track.type == TrackTypeText),
               where + QStringLiteral("kind roles"));
        // The roles carry the masked bits themselves and not 0 or 1: a muted track reads 2 from
        // the mute role, a hidden one reads 1 from the hidden role.
        expect(role(MultitrackModel::MuteRole).toInt() == (hide & 2)
                   && role(MultitrackModel::HiddenRole).toInt() == (hide & 1),
               where + QStringLiteral("mute or hidden role"));
        expect(role(MultitrackModel::LockedRole).toInt() == playlist->get_int("orvanta:lock"),
               where + QStringLiteral("locked role"));
        // The default track is the one numbered 0 within its kind, so video and audio each have
        // their own.
        expect(role(MultitrackModel::DefaultTrackRole).toBool() == (track.number == 0),
               where + QStringLiteral("defaultTrack role"));
        expect(role(MultitrackModel::DurationRole).toInt() == playlist->get_playtime(),
               where + QStringLiteral("duration role"));
        expect(!role(MultitrackModel::InRole).isValid(),
               where + QStringLiteral("in role on a track"));
        QScopedPointer<Mlt::Transition> composite(m_model.getCompositeTransition(track.mlt_index));
        // The composite role is expected to be 2 for a transition that exists and is enabled, and
        // 0 both for a disabled one and for a track that has none.
        const int compositeState =
            composite && composite->is_valid() && !composite->get_int("disable") ? 2 : 0;
        expect(role(MultitrackModel::CompositeRole).toInt() == compositeState,
               where + QStringLiteral("composite role"));

        checkEntries(row, *playlist, trackIndex);
        // The length goes back to run, which compares the background with the greatest of these
        // values.
        return playlist->get_length();
    }

    void checkEntries(int row, Mlt::Playlist& playlist, const QModelIndex& trackIndex)
    {
        const Track& track = m_model.trackList().at(row);
        const QString where = QStringLiteral("row %1: ").arg(row);
        const int count = playlist.count();
        expect(count >= 1, where + QStringLiteral("an empty playlist"));
        expect(m_model.rowCount(trackIndex) == count,
               where + QStringLiteral("%1 clip rows for %2 entries")
                           .arg(m_model.rowCount(trackIndex))
                           .arg(count));
        // The start expected of the next entry. Entries must follow each other without holes or
        // overlaps: lengths of 90, 10 and 90 frames must start at 0, 90 and 100.
        int position = 0;
        for (int i = 0; i < count; ++i) {
            const QString at = where + QStringLiteral("entry %1: ").arg(i);
            QScopedPointer<Mlt::ClipInfo> info(playlist.clip_info(i));
            if (!info) {
                expect(false, at + QStringLiteral("no clip information"));
                continue;
            }
            const QModelIndex clip = m_model.index(i, 0, trackIndex);
            expect(clip.isValid() && m_model.parent(clip) == trackIndex,
                   at + QStringLiteral("no clip index under the track"));
            auto role = [&](int r) { return m_model.data(clip, r); };
            const bool blank = playlist.is_blank(i);
            const bool transition = m_model.isTransition(playlist, i);
            expect(info->start == position,
                   at + QStringLiteral("starts at %1, not %2").arg(info->start).arg(position));
            // Taken from the entry's own start and not from the expected one, so a single wrong
            // start is reported once instead of shifting the blame to the entries after it.
            position = info->start + info->frame_count;
            expect(info->frame_count >= 1, at + QStringLiteral("no frames"));
            expect(role(MultitrackModel::BlankRole).toBool() == blank
                       && role(MultitrackModel::StartRole).toInt() == info->start
                       && role(MultitrackModel::DurationRole).toInt() == info->frame_count
                       && role(MultitrackModel::InRole).toInt() == info->frame_in
                       && role(MultitrackModel::OutRole).toInt() == info->frame_out
                       && role(MultitrackModel::IsTransitionRole).toBool() == transition,
                   at + QStringLiteral("blank, start, duration, in, out or isTransition role"));
            expect(role(MultitrackModel::TrackTypeRole).toInt() == int(track.type)
                       && role(MultitrackModel::AudioRole).toBool()
                           == (track.type == TrackTypeAudio),
                   at + QStringLiteral("kind roles"));
            // These roles belong to tracks, so for a clip the model must answer with an invalid
            // variant; a 0 or false would count as a problem.
            expect(!role(MultitrackModel::MuteRole).isValid()
                       && !role(MultitrackModel::LockedRole).isValid()
                       && !role(MultitrackModel::CompositeRole).isValid(),
                   at + QStringLiteral("track roles on a clip"));
            // Transition entries get the full check against their neighbours. Ordinary clips are
            // only tested for references to a mix that is gone, and blanks for neither.
            if (transition)
                checkTransitionEntry(playlist, i, at);
            else if (!blank && info->cut)
                checkNoStaleMix(playlist, i, *info->cut, at);
        }

        if (m_checks & TimelineInvariant::BlankShape) {
            for (int i = 1; i < count; ++i)
                expect(!(playlist.is_blank(i - 1) && playlist.is_blank(i)),
                       where + QStringLiteral("blanks at %1 and %2").arg(i - 1).arg(i));
            // A track with a single entry is left out here because its one blank is the
            // placeholder, which the next test holds to exactly one frame.
            if (count > 1)
                expect(!playlist.is_blank(count - 1), where + QStringLiteral("a blank at the end"));
            if (count == 1 && playlist.is_blank(0))
                expect(
                    playlist.clip_length(0) == 1,
                    where
                        + QStringLiteral("a lone blank of %1 frames").arg(playlist.clip_length(0)));
            // The main video track is taken to be row 1, which is V1 in the default rows V2, V1,
            // A1, A2. The count test leaves room for the placeholder of an empty track.
            if (row == 1 && track.type == TrackTypeVideo && count > 1) {
                for (int i = 0; i < count; ++i)
                    expect(!playlist.is_blank(i),
                           where + QStringLiteral("a gap on the main video track at %1").arg(i));
            }
        }
    }

    // A clip refers to a transition beside it only while there is one: MLT
    // follows the reference when the clip is moved or removed, and a
    // transition removed since is freed memory. Compared as addresses only.
    void checkNoStaleMix(Mlt::Playlist& playlist, int i, Mlt::Producer& cut, const QString& at)
    {
        // Gives the address of the transition producer at entry k, or null when k is out of range
        // or holds something else. The entry is a cut, so its parent is taken to reach the
        // producer that the clips refer to. With null as the answer, any reference still set on
        // that side fails the tests below.
        auto mixAt = [&](int k) -> void* {
            if (k < 0 || k >= playlist.count() || !m_model.isTransition(playlist, k))
                return nullptr;
            QScopedPointer<Mlt::Producer> entry(playlist.get_clip(k));
            return entry ? entry->parent().get_producer() : nullptr;
        };
        void* in = cut.get_data("mix_in");
        void* out = cut.get_data("mix_out");
        expect(!in || in == mixAt(i - 1),
               at + QStringLiteral("mix_in refers to no transition before the clip"));
        expect(!out || out == mixAt(i + 1),
               at + QStringLiteral("mix_out refers to no transition after the clip"));
    }

    void checkTransitionEntry(Mlt::Playlist& playlist, int i, const QString& at)
    {
        // The neighbours at i - 1 and i + 1 are read next, so the first and last entries have to
        // be turned away before that.
        if (i == 0 || i == playlist.count() - 1) {
            expect(false, at + QStringLiteral("a transition at the end of a track"));
            return;
        }
        QScopedPointer<Mlt::ClipInfo> left(playlist.clip_info(i - 1));
        QScopedPointer<Mlt::ClipInfo> mix(playlist.clip_info(i));
        QScopedPointer<Mlt::ClipInfo> right(playlist.clip_info(i + 1));
        if (playlist.is_blank(i - 1) || playlist.is_blank(i + 1)
            || m_model.isTransition(playlist, i - 1) || m_model.isTransition(playlist, i + 1)) {
            expect(false, at + QStringLiteral("a transition without a clip on each side"));
            return;
        }
        // The wrapper is valid only when the entry's producer really is a tractor. The return
        // keeps the two track reads below from running on anything else.
        Mlt::Tractor tractor(*mix->producer);
        if (!tractor.is_valid() || tractor.count() != 2) {
            expect(false, at + QStringLiteral("a transition entry that is no two-track tractor"));
            return;
        }
        // Track 0 holds the end of the left clip and track 1 the beginning of the right one.
        QScopedPointer<Mlt::Producer> a(tractor.track(0));
        QScopedPointer<Mlt::Producer> b(tractor.track(1));
        const int n = mix->frame_count;
        expect(a->get_playtime() == n && b->get_playtime() == n,
               at + QStringLiteral("tracks of %1 and %2 frames in a transition of %3")
                        .arg(a->get_playtime())
                        .arg(b->get_playtime())
                        .arg(n));
        // The mix must use the frames right after the left clip and right before the right one. In
        // "A:0-89 ~10 B:10-99" track A plays 90 to 99, next to the left clip's out of 89, and
        // track B plays 0 to 9, next to the right clip's in of 10.
        expect(a->get_in() == left->frame_out + 1,
               at + QStringLiteral("track A starts at %1, the left clip ends at %2")
                        .arg(a->get_in())
                        .arg(left->frame_out));
        expect(b->get_out() == right->frame_in - 1,
               at + QStringLiteral("track B ends at %1, the right clip starts at %2")
                        .arg(b->get_out())
                        .arg(right->frame_in));
        // Compares the media by their properties, while the next test compares the producer
        // objects. Two separate producers opened on one file pass here and fail there, so the
        // messages tell the two cases apart.
        expect(sameMedia(a->parent(), *left->producer) && sameMedia(b->parent(), *right->producer),
               at + QStringLiteral("transition tracks of other media than its neighbours"));
        // The very producers of the clips, as MLT's mix cuts them: a saved
        // project refers to one producer for both.
        expect(a->parent().get_producer() == left->producer->get_producer()
                   && b->parent().get_producer() == right->producer->get_producer(),
               at + QStringLiteral("transition tracks cut from other producers than its "
                                   "neighbours play"));
        expect(text(*mix->producer, "orvanta:transition") == QLatin1String("lumaMix"),
               at + QStringLiteral("\"orvanta:transition\" is \"%1\", not \"lumaMix\"")
                        .arg(text(*mix->producer, "orvanta:transition")));
        checkPlantedInEntry(*mix->producer, n, at);

        if (m_checks & TimelineInvariant::MixReferences) {
            Mlt::Producer& parent = *mix->producer;
            void* self = parent.get_producer();
            // The references are compared as addresses and run in both directions, between the mix
            // and the cuts beside it. This order must match the names below, as the loop picks the
            // name by the same position; a new link needs an entry in both arrays and a higher
            // loop bound.
            const bool links[] = {parent.get_data("mlt_mix") == self,
                                  parent.get_data("mix_in") == left->cut->get_producer(),
                                  parent.get_data("mix_out") == right->cut->get_producer(),
                                  left->cut->get_data("mix_out") == self,
                                  right->cut->get_data("mix_in") == self};
            const char* const names[] = {"mlt_mix", "its mix_in", "its mix_out",
                                         "the left clip's mix_out", "the right clip's mix_in"};
            QStringList wrong;
            for (int k = 0; k < 5; ++k) {
                if (!links[k])
                    wrong << QString::fromLatin1(names[k]);
            }
            expect(wrong.isEmpty(),
                   at + QStringLiteral("mix references: %1").arg(wrong.join(QStringLiteral(", "))));
        }
    }

    // A wipe and an audio mix from A to B, each over the whole entry.
    void checkPlantedInEntry(Mlt::Producer& tractor, int n, const QString& at)
    {
        int wipes = 0;
        int mixes = 0;
        // A tractor's producer is the last service planted in it, and each service's own producer
        // is the one before it. Following them visits the planted transitions until the chain ends
        // in a null or invalid service.
        QScopedPointer<Mlt::Service> service(tractor.producer());
        while (service && service->is_valid()) {
            if (service->type() == mlt_service_transition_type) {
                Mlt::Transition transition(*service);
                const QString name = text(transition, "mlt_service");
                if (name == QLatin1String("luma") || name == QLatin1String("movit.luma_mix"))
                    ++wipes;
                else if (name == QLatin1String("mix"))
                    ++mixes;
                // The span and the tracks are tested for any transition found in the entry,
                // whatever its service. An entry of 10 frames needs 0 to 9, from track 0 to track
                // 1.
                expect(transition.get_in() == 0 && transition.get_out() == n - 1
                           && transition.get_a_track() == 0 && transition.get_b_track() == 1,
                       at + QStringLiteral("%1 planted over %2..%3 from %4 to %5 in %6 frames")
                                .arg(name)
                                .arg(transition.get_in())
                                .arg(transition.get_out())
                                .arg(transition.get_a_track())
                                .arg(transition.get_b_track())
                                .arg(n));
            }
            // The next service is fetched before reset deletes the current wrapper, so the step up
            // the chain is made from a live object.
            service.reset(service->producer());
        }
        expect(wipes == 1 && mixes == 1,
               at + QStringLiteral("%1 wipes and %2 audio mixes in the entry").arg(wipes).arg(mixes));
    }

    void checkBackground(int length)
    {
        std::unique_ptr<Mlt::Playlist> background = playlistAt(0);
        if (!background) {
            expect(false, "no background playlist at track 0");
            return;
        }
        expect(text(*background, "id") == QLatin1String("background"),
               "track 0 is not called \"background\"");
        // The tests below describe one entry that fills the whole background, so any other count
        // ends the check here.
        if (background->count() != 1) {
            expect(false, QStringLiteral("%1 entries on the background").arg(background->count()));
            return;
        }
        QScopedPointer<Mlt::ClipInfo> info(background->clip_info(0));
        Mlt::Producer& black = *info->producer;
        expect(text(black, "id") == QLatin1String("black"), "the background clip is not \"black\"");
        // An integer read of a missing property also gives 0, so its presence has to be tested
        // separately to know that it was set to 0.
        expect(black.property_exists("set.test_audio") && black.get_int("set.test_audio") == 0,
               "the background clip makes sound");
        // The length is kept in several places that must change together: the black producer, its
        // cut and the in and out of the playlist entry. For a longest track of 190 frames the
        // entry must run from 0 to 189 and both lengths must be 190.
        expect(black.get_length() == length && info->frame_in == 0 && info->frame_out == length - 1
                   && info->frame_count == length && info->cut->get_length() == length,
               QStringLiteral("background of %1 frames (entry %2..%3, cut length %4) for a "
                              "timeline of %5")
                   .arg(black.get_length())
                   .arg(info->frame_in)
                   .arg(info->frame_out)
                   .arg(info->cut->get_length())
                   .arg(length));
    }

    void checkTransitions()
    {
        QList<PlantedTransition> planted;
        QScopedPointer<Mlt::Service> service(m_model.tractor()->producer());
        while (service && service->is_valid()) {
            if (service->type() == mlt_service_transition_type) {
                Mlt::Transition transition(*service);
                planted.append({text(transition, "mlt_service"), transition.get_a_track(),
                                transition.get_b_track()});
            }
            service.reset(service->producer());
        }

        const TrackList& tracks = m_model.trackList();
        // Video rows run in descending tractor index, so the last one met is the bottom track. It
        // stays 0 when there is no video track.
        int bottomIndex = 0;
        for (const Track& track : tracks) {
            if (track.type == TrackTypeVideo)
                bottomIndex = track.mlt_index;
        }
        QMap<int, const Track*> byIndex;
        for (const Track& track : tracks)
            byIndex.insert(track.mlt_index, &track);

        QMap<int, int> mixes;
        QMap<int, int> composites;
        for (const PlantedTransition& t : qAsConst(planted)) {
            const QString what = QStringLiteral("transition %1 %2->%3: ")
                                     .arg(t.service)
                                     .arg(t.aTrack)
                                     .arg(t.bTrack);
            const Track* track = byIndex.value(t.bTrack);
            // The background has no record, so a transition onto index 0 ends up here too, as does
            // one left behind on an index whose track was removed.
            if (!track) {
                expect(false, what + QStringLiteral("onto no track"));
                continue;
            }
            if (t.service == QLatin1String("mix")) {
                ++mixes[t.bTrack];
                expect(t.aTrack == 0, what + QStringLiteral("not from the background"));
                expect(track->type == TrackTypeVideo || track->type == TrackTypeAudio,
                       what + QStringLiteral("onto a %1 track").arg(kindName(track->type)));
            } else if (isCompositeService(t.service)) {
                ++composites[t.bTrack];
                expect(track->type == TrackTypeVideo,
                       what + QStringLiteral("onto a %1 track").arg(kindName(track->type)));
                // The bottom video track is composited over the background, the others over the
                // bottom track. With video at indexes 1 and 2, index 1 must come from 0 and index
                // 2 from 1.
                const int from = t.bTrack == bottomIndex ? 0 : bottomIndex;
                expect(t.aTrack == from, what + QStringLiteral("not from %1").arg(from));
            } else {
                expect(false, what + QStringLiteral("of an unexpected service"));
            }
        }
        for (const Track& track : tracks) {
            const QString what = QStringLiteral("%1 track at index %2: ")
                                     .arg(kindName(track.type))
                                     .arg(track.mlt_index);
            const bool mixed = track.type == TrackTypeVideo || track.type == TrackTypeAudio;
            // The loop above only sees transitions that exist, so this second pass over the tracks
            // is what finds a missing or doubled mix. A track without an entry in the map reads as
            // 0.
            expect(mixes.value(track.mlt_index) == (mixed ? 1 : 0),
                   what + QStringLiteral("%1 mix transitions").arg(mixes.value(track.mlt_index)));
            // None when the compositing service could not be made.
            expect(composites.value(track.mlt_index) <= (track.type == TrackTypeVideo ? 1 : 0),
                   what
                       + QStringLiteral("%1 compositing transitions")
                             .arg(composites.value(track.mlt_index)));
        }
    }

    const MultitrackModel& m_model;
    TimelineInvariant::Checks m_checks;
    // Filled in the order of the checks and handed back by run; an empty list means that no check
    // failed.
    QStringList m_problems;
};

} // namespace

// Each call works on a new checker, so results of earlier calls do not carry over and the caller
// gets its own list.
QStringList TimelineInvariant::problems(const MultitrackModel& model, Checks checks)
{
    return Checker(model, checks).run();
}
