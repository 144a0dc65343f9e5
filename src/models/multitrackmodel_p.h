#ifndef MULTITRACKMODEL_P_H
#define MULTITRACKMODEL_P_H

// What the source files of MultitrackModel share: the names of the
// properties the model keeps on the tractor, its tracks and clips, and the
// small helpers more than one of them uses. For the model's own sources
// only.

#include "multitrackmodel.h"
#include "producerhelpers.h"

#include <mltcontroller.h>
#include <tamselsettings.h>

#include <QScopedPointer>
#include <QString>
#include <QVector>

namespace MultitrackModelPrivate {

// Tractor properties.
const char* const kTimelineProperty = "orvanta";
const char* const kTrackHeightProperty = "orvanta:trackHeight";
const char* const kScaleFactorProperty = "orvanta:scaleFactor";

// Track playlist properties.
const char* const kVideoTrackProperty = "orvanta:video";
const char* const kAudioTrackProperty = "orvanta:audio";
const char* const kFilterTrackProperty = "orvanta:filterTrack";
// Text tracks carry the filter-track marker as well; this one tells the two
// kinds apart when a project is read back.
const char* const kTextTrackProperty = "orvanta:textTrack";
const char* const kNotATrackProperty = "orvanta:playlist";
const char* const kTrackNameProperty = "orvanta:name";
const char* const kTrackLockProperty = "orvanta:lock";

// Clip properties.
const char* const kTransitionProperty = "orvanta:transition";
const char* const kFilterProperty = "orvanta:filter";
const char* const kCaptionProperty = "orvanta:caption";
const char* const kAudioLevelsProperty = "_orvanta:audio-levels";
const char* const kFadeOutFilters[] = {"fadeOutVolume", "fadeOutBrightness", "fadeOutMovit"};

inline QString text(Mlt::Properties& properties, const char* name)
{
    return QString::fromUtf8(properties.get(name));
}

inline Mlt::Controller& controller()
{
    return *Mlt::Controller::singleton();
}

inline bool isTextTemplate(Mlt::Producer& producer)
{
    return ProducerIsTextTemplate(producer);
}

inline void clearData(Mlt::Properties& properties, const char* name)
{
    properties.set(name, static_cast<void*>(nullptr), 0);
}

// The range of a clip cut down to a gap, for the filter panels.
const char* const kFilterInProperty = "_orvanta:filter_in";
const char* const kFilterOutProperty = "_orvanta:filter_out";

inline bool rippleAllTracks()
{
    return TamselSettings::singleton().timelineRippleAllTracks();
}

// One entry of a track, as the checks of the moves look at it.
struct EntrySpan
{
    int length;
    bool blank;
    bool transition;
};

// The entry that holds the frame, as MLT finds it: 0 for a frame before
// the track, the entry count for one at or past its end.
inline int spanIndexAt(const QVector<EntrySpan>& spans, int frame)
{
    int end = 0;
    for (int i = 0; i < spans.size(); ++i) {
        end += spans.at(i).length;
        if (frame < end)
            return i;
    }
    return spans.size();
}

inline int spanStart(const QVector<EntrySpan>& spans, int index)
{
    int start = 0;
    for (int i = 0; i < index && i < spans.size(); ++i)
        start += spans.at(i).length;
    return start;
}

// The entries of a track as the placing sees them: an accessor with
// playtime(), indexAt(frame), start(i), length(i), blank(i) and
// transition(i), the last false for an index that is no entry.
struct SpanEntries
{
    const QVector<EntrySpan>& spans;

    int playtime() const { return spanStart(spans, spans.size()); }
    int indexAt(int frame) const { return spanIndexAt(spans, frame); }
    int start(int i) const { return spanStart(spans, i); }
    int length(int i) const { return spans.at(i).length; }
    bool blank(int i) const { return spans.at(i).blank; }
    bool transition(int i) const { return i >= 0 && i < spans.size() && spans.at(i).transition; }
};

struct PlaylistEntries
{
    const MultitrackModel& model;
    Mlt::Playlist& playlist;

    int playtime() const { return playlist.get_playtime(); }
    int indexAt(int frame) const { return playlist.get_clip_index_at(frame); }
    int start(int i) const { return playlist.clip_start(i); }
    int length(int i) const { return playlist.clip_length(i); }
    bool blank(int i) const { return playlist.is_blank(i); }
    bool transition(int i) const { return model.isTransition(playlist, i); }
};

// Whether the placing puts a clip of n frames at the position (not before
// frame 0) of the track. Besides the placing's own refusals, a span that
// would cut into a transition, or into the edge of a clip that lends a
// transition its frames, is refused.
template <typename Entries>
bool overwritePlaces(const Entries& track, int position, int n, bool acrossBlank)
{
    const int playtime = track.playtime();
    // At or after the last frame the clip is appended.
    if (position >= playtime - 1)
        return true;
    // A span running past the end reaches over every entry up to the end.
    const int first = track.indexAt(position);
    if (track.indexAt(qMin(position + n, playtime) - 1) != first)
        return acrossBlank && track.blank(first);
    if (track.transition(first))
        return false;
    const int start = track.start(first);
    const int length = track.length(first);
    const bool transitionAfter = track.transition(first + 1);
    if (start < position) {
        // The entry is split at the position; the part from there on is
        // overwritten from its front, or wholly.
        return !(transitionAfter && n >= start + length - position);
    }
    return !track.transition(first - 1) && !(transitionAfter && n >= length);
}

// What consolidating the blanks of a track that keeps its gaps makes of
// the entries.
inline void consolidateSpans(QVector<EntrySpan>& spans)
{
    for (int i = 1; i < spans.size(); ++i) {
        if (spans.at(i - 1).blank && spans.at(i).blank) {
            spans[i - 1].length += spans.at(i).length;
            spans.remove(i);
            --i;
        }
    }
    if (!spans.isEmpty() && spans.constLast().blank
        && !(spans.size() == 1 && spans.constFirst().length == 1))
        spans.removeLast();
    if (spans.isEmpty())
        spans.append({1, true, false});
}

// The index of the entry that plays the given cut, -1 for none. Moves
// find their clip again with it after blanks around it came and went.
inline int indexOfCut(Mlt::Playlist& playlist, mlt_producer cut)
{
    for (int i = 0; i < playlist.count(); ++i) {
        QScopedPointer<Mlt::Producer> clip(playlist.get_clip(i));
        if (clip && clip->get_producer() == cut)
            return i;
    }
    return -1;
}

} // namespace MultitrackModelPrivate

#endif // MULTITRACKMODEL_P_H
