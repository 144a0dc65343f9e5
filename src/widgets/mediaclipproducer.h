#ifndef MEDIACLIPPRODUCER_H
#define MEDIACLIPPRODUCER_H

#include <QString>

namespace Mlt {
class Producer;
class Profile;
} // namespace Mlt

// How the media clip panels rebuild a clip's producer: a new producer of
// the clip's media file at a speed, carrying what the user set on the old
// one, and the points of a clip whose speed changes.
class MediaClipProducer
{
public:
    MediaClipProducer() = delete;

    // The properties a rebuilt producer takes over, as MLT's pass_list
    // reads them (names split at commas and blanks).
    static const char* const kPassList;
    // Set by the timeline on the producer of a selected clip; non-zero marks
    // a clip of the timeline, whose filters follow every rebuild.
    static const char* const kTimelineMark;

    // A new producer of the file at the speed, for the caller to own: at
    // exactly 1.0 through MLT's loader, else MLT's "timewarp" producer on
    // "timewarp:<speed>:<file>", marked "orvanta:producer" = "avformat" so
    // that it still gets the media panel. The speed is written with a
    // decimal point whatever the locale: MLT reads "0,5" as speed 1, and a
    // saved project must play at its speed everywhere.
    static Mlt::Producer* create(Mlt::Profile& profile, const QString& file, double speed);
    // Copies onto to: the pass list, the in and out points unchanged and the
    // timeline mark (as text; none when from has none); and from's
    // non-loader filters when withFilters and from is a timeline clip.
    // Nothing when either is invalid.
    static void carry(Mlt::Producer& from, Mlt::Producer& to, bool withFilters);
    static bool isTimelineClip(Mlt::Producer& producer);

    // The speed as the resource and captions write it: general format, at
    // most 6 significant digits, with a decimal point.
    static QString speedText(double speed);
    // The clip's title: the file's base name, followed by " (2x)" at any
    // speed but 1.
    static QString caption(const QString& file, double speed);

    struct Points
    {
        int length;
        int in;
        int out;
        int position;
    };
    // The points of a clip of duration frames (in..out, playing at
    // position) whose speed changes by ratio (old speed over new): each
    // scaled to the nearest frame, halves upward, with in and out kept
    // inside the new length.
    static Points rescale(int duration, int in, int out, int position, double ratio);
    // The nearest integer, halves upward (49.5 gives 50, -0.5 gives 0).
    static int roundHalfUp(double value);
};

#endif // MEDIACLIPPRODUCER_H
