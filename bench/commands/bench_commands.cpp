// What a person waits for when a timeline edit is made and taken back, for
// every kind of timeline command, on timelines of 500, 1 000 and 2 000
// clips: the push (making the command and QUndoStack::push, whose redo
// records the undo state) and the undo, each timed on its own. Beside each
// edit the same change is made straight on the MLT playlists and tractor
// and made back, timed the same way, so that command / bare is what the
// undo machinery and the model cost over the engine's own change.
//
// Before anything is timed every edit is checked on every timeline: the
// command must change the timeline, its undo must give it back exactly, a
// second command must make the same change again, and the bare change must
// leave the timeline as the command does and be taken back exactly. An
// edit that fails any of these stops the program: a figure for an edit that
// did nothing would look fast and mean nothing.
//
// Options of its own, before Google Benchmark's:
//   --clips=500,2000  only these timelines (the targets need 500 and 2000)
//   --check-only      check every edit and time nothing

#include "benchsupport.h"

#include "addtrackcommand.h"
#include "addtransitioncommand.h"
#include "appendclipcommand.h"
#include "changeblendmodecommand.h"
#include "compositetrackcommand.h"
#include "fadeincommand.h"
#include "fadeoutcommand.h"
#include "hidetrackcommand.h"
#include "insertclipcommand.h"
#include "inserttrackcommand.h"
#include "liftclipcommand.h"
#include "locktrackcommand.h"
#include "moveclipcommand.h"
#include "multitrackmodel.h"
#include "mutetrackcommand.h"
#include "nametrackcommand.h"
#include "overwriteclipcommand.h"
#include "removeclipcommand.h"
#include "removetrackcommand.h"
#include "removetransitioncommand.h"
#include "splitcommand.h"
#include "trimclipincommand.h"
#include "trimclipoutcommand.h"
#include "trimtransitionincommand.h"
#include "trimtransitionoutcommand.h"

#include <mltcontroller.h>
#include <tamselsettings.h>

#include <Mlt.h>

#include <QApplication>
#include <QScopedPointer>
#include <QStringList>
#include <QTemporaryDir>
#include <QTextStream>
#include <QUndoStack>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// The summary needs both 500 and 2000 in this list, and a smoke run takes the first entry as its
// smallest timeline, so that one must stay in front. Each size divides evenly by kTracks: 500
// clips make 125 a row, 1000 make 250 and 2000 make 500.
const int kSizes[] = {500, 1000, 2000};
// Must match the number of rows timeline() builds, since its filling loop appends to every row
// from 0 up to this.
const int kTracks = 4;
// In and out points are inclusive, so a whole clip runs from 0 to 99. The edit lengths below are
// all smaller than this, which is what keeps every trimmed, split or overlapped clip from ending
// up empty.
const int kClipLength = 100;
// Rows of the timeline: V2, V1 (the main video track, which keeps no
// gaps), A1, A2. Clip edits are made on A1, where a plain edit leaves its
// gap as it would on any track but the main video one; the track switches
// are made on V2, the one video track that composites onto another.
const int kVideoRow = 0;
// Both edit rows are audio rows of equal length, so an index found on this one names the clip at
// the same frame on kOtherRow. InsertTrack and RemoveTrack also rely on these two being A1 and A2
// when they rewrite the names.
const int kEditRow = 2;
const int kOtherRow = 3;
// Frames an edit trims, nudges, fades or overlaps by.
const int kTrim = 10;
// Has to stay below the gap a lifted clip leaves. With a gap of 100 frames a move by 50 leaves 50
// frames of gap before the clip and 50 after it; the split uses the same number and cuts a clip
// into 50 and 50.
const int kNudge = 50;
// On a clip with points 0 to 99 the fade in covers 0 to 24 and the fade out 75 to 99.
const int kFade = 25;
const int kOverlap = 10;
// Must be smaller than kOverlap: the trims take 5 frames from a 10-frame transition and leave 5.
const int kTransitionTrim = 5;

// The targets, read at 2 000 clips.
const int kTargetClips = 2000;
// The growth figure is the median at kTargetClips over the median at this size. The timeline is 4
// times as long there, so an edit whose cost is proportional to the clips reads about 4.0x and one
// that grows with their square about 16x.
const int kGrowthFromClips = 500;
const double kMaxMilliseconds = 40.0;
// This limit is inclusive, a ratio of exactly 5 passes, whereas the milliseconds and the growth
// must stay strictly below theirs.
const double kMaxRatio = 5.0;
const double kMaxGrowth = 4.5;

// Each timed benchmark makes and takes back its edit for about this long,
// within these bounds: the slowest edits take most of a second each, the
// quickest bare changes a microsecond.
const double kBudgetSeconds = 0.5;
// An edit with a cycle longer than a sixth of a second gets this many iterations and so runs past
// the budget; three is the smallest count whose median can set one outlier aside.
const int kMinIterations = 3;
const int kMaxIterations = 2000;

// These keys are written by the bare changes and have to be the ones the model uses. engineState()
// prints the name and the lock, so a key that differs from the model's makes check() stop at the
// comparison of the bare change with the command.
const char* const kNameProperty = "orvanta:name";
const char* const kLockProperty = "orvanta:lock";
const char* const kTransitionProperty = "orvanta:transition";

using Step = std::function<void()>;

// Replaces Qt's own output, so whatever is to be seen has to be printed here, including the text
// of fail(), which arrives as a fatal message. The types are compared by name because QtInfoMsg
// has a higher value than QtFatalMsg, so a simple threshold would let information through.
void silentMessages(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type != QtDebugMsg && type != QtInfoMsg)
        std::fprintf(stderr, "%s\n", qPrintable(message));
}

// Ends the process on the spot, without unwinding. That makes it usable from the destructor of
// Fixture, where an exception could not leave, and it means that a caller needs no path for going
// on with a timeline in an unknown state.
[[noreturn]] void fail(const char* edit, int clips, const QString& problem)
{
    qFatal("bench_commands: %s on %d clips: %s", edit, clips, qPrintable(problem));
    // Keeps the noreturn promise to the compiler whatever qFatal is declared as.
    std::abort();
}

double elapsed(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double>(to - from).count();
}

// Producers, filters and transitions made in this benchmark all take the controller's one profile,
// so that they share a frame rate and size.
Mlt::Profile& profile()
{
    return Mlt::Controller::singleton()->profile();
}

// The caller owns the clip returned. The length is set before the points because MLT limits the
// points to the length a producer has at that moment.
Mlt::Producer* colourClip(const char* colour)
{
    auto* clip = new Mlt::Producer(profile(), "color", colour);
    clip->set("length", kClipLength);
    clip->set_in_and_out(0, kClipLength - 1);
    return clip;
}

// The clip the placing commands put down, as the timeline hands it over:
// MLT XML.
QString g_clipXml;

// Points to a map that lives in an inner block of main and is null outside it. The models are held
// there and not in a static, so that they are destroyed before the controller is.
std::map<int, std::unique_ptr<MultitrackModel>>* g_models = nullptr;

// Builds the timeline on the first request for a size and hands out the same one from then on.
// Checks and benchmarks of all edits therefore share it, which is why each of them has to leave it
// exactly as found.
MultitrackModel& timeline(int clips)
{
    // The lookup creates an empty slot for a new size. References into a std::map stay valid when
    // other sizes are added, so the models handed out earlier are not disturbed.
    auto& slot = (*g_models)[clips];
    if (slot)
        return *slot;
    slot.reset(new MultitrackModel);
    MultitrackModel& model = *slot;
    // Three tracks are added to what this call sets up, and together they must come to the kTracks
    // rows that the loop below fills.
    model.createIfNeeded();
    model.addVideoTrack();
    model.addAudioTrack();
    model.addAudioTrack();
    // Five colours in turn make neighbouring clips differ. Since engineState() prints each clip's
    // resource, an edit that took the neighbour of the right clip, or put two back in the wrong
    // order, shows up in the comparison.
    static const char* const colours[] = {"red", "green", "blue", "yellow", "#ff808080"};
    for (int row = 0; row < kTracks; ++row) {
        for (int i = 0; i < clips / kTracks; ++i) {
            QScopedPointer<Mlt::Producer> clip(colourClip(colours[i % 5]));
            model.appendClip(row, *clip);
        }
    }
    return model;
}

// The ownership moves from a unique to a shared pointer because the result is captured in
// std::function objects, which require captures that can be copied. The copies of a closure then
// share one playlist handle.
std::shared_ptr<Mlt::Playlist> playlistOf(MultitrackModel& model, int row)
{
    return std::shared_ptr<Mlt::Playlist>(model.trackPlaylist(row).release());
}

// Takes an index in the tractor, not a row of the timeline; mltIndexOf() turns one into the other.
std::shared_ptr<Mlt::Producer> trackOf(MultitrackModel& model, int mltIndex)
{
    return std::shared_ptr<Mlt::Producer>(model.tractor()->track(mltIndex));
}

// The answer holds while the set of tracks stays the same. Edits that add or remove a track read
// it before their first change and keep using that value.
int mltIndexOf(MultitrackModel& model, int row)
{
    return model.trackList().at(row).mlt_index;
}

// The clip halfway along the track: found by frame, so that the gap or
// transition a fixture adds before it leaves it the same clip.
int middleClip(MultitrackModel& model, int row)
{
    const std::unique_ptr<Mlt::Playlist> playlist = model.trackPlaylist(row);
    // With 125 clips the playtime is 12500, half of it 6250, which lies in clip 62 (frames 6200 to
    // 6299). With 500 clips it is frame 25000, the very first of clip 250. The lifts and the
    // transition of the fixtures keep the playtime, so this frame stays put; after an edit that
    // changes the length the answer may be another clip.
    return playlist->get_clip_index_at(playlist->get_playtime() / 2);
}

int startOf(MultitrackModel& model, int row, int clip)
{
    return model.getStartPositionOfClip(row, clip);
}

// A clip entry as the bare changes put it back: its media and its points.
struct ClipRef
{
    // Holds a reference of its own, so the producer survives being removed from the playlist and
    // the way back can insert the same object again instead of a copy.
    std::shared_ptr<Mlt::Producer> media;
    int in = 0;
    int out = -1;
};

// The points are copied as plain numbers and so still tell the old state after the playlist entry
// has been resized or removed. The producer gets a new handle because the one inside the clip info
// goes away with it on return.
ClipRef clipAt(Mlt::Playlist& playlist, int index)
{
    QScopedPointer<Mlt::ClipInfo> info(playlist.clip_info(index));
    return {std::make_shared<Mlt::Producer>(*info->producer), info->frame_in, info->frame_out};
}

// The timeline as the engine holds it, one line a tractor track (its
// switches and its entries: clip points and filters, gaps, transition
// entries with the frames their tracks A and B play) and a line of the
// transitions planted in the tractor. Their order of planting is left
// out: a track that goes and comes back plants its mix again last.
QString engineState(MultitrackModel& model)
{
    QString state;
    QTextStream out(&state);
    // The walk goes over tractor tracks, so it includes the background track as index 0 and has
    // more lines than the timeline has rows.
    Mlt::Tractor& tractor = *model.tractor();
    for (int t = 0; t < tractor.count(); ++t) {
        QScopedPointer<Mlt::Producer> track(tractor.track(t));
        Mlt::Playlist playlist(*track);
        // The part before the first colour of punctuation, the colon, is what describeChange()
        // reads as the header, with the name as its third word. A change of this layout has to be
        // made there too.
        out << "track " << t << " " << track->get(kNameProperty)
            << " hide=" << track->get_int("hide") << " lock=" << track->get_int(kLockProperty)
            << " audio=" << track->get_int("orvanta:audio") << ":";
        for (int i = 0; i < playlist.count(); ++i) {
            QScopedPointer<Mlt::ClipInfo> info(playlist.clip_info(i));
            // Gaps are told apart first: they have a length to report but no media or points that
            // would mean anything. The transition test comes next, before an entry is taken for a
            // plain clip.
            if (playlist.is_blank(i)) {
                out << " _" << info->frame_count;
            } else if (model.isTransition(playlist, i)) {
                // The producer of a transition entry is itself a tractor with the outgoing clip on
                // track 0 and the incoming one on track 1. A 10-frame mix of two whole clips plays
                // 90 to 99 of the first and 0 to 9 of the second and is written as ~10[90-99|0-9].
                Mlt::Tractor mix(*info->producer);
                QScopedPointer<Mlt::Producer> a(mix.track(0));
                QScopedPointer<Mlt::Producer> b(mix.track(1));
                out << " ~" << info->frame_count << "[" << a->get_in() << "-" << a->get_out()
                    << "|" << b->get_in() << "-" << b->get_out() << "]";
            } else {
                Mlt::Producer& media = *info->producer;
                out << " " << media.get("resource") << ":" << info->frame_in << "-"
                    << info->frame_out;
                // Filters are read from the media the entry plays, the same producer clipAt()
                // hands to the bare fades, so a fade shows whichever way it was attached. A fade
                // in of 25 frames on a whole clip adds {volume/0-24}.
                for (int f = 0; f < media.filter_count(); ++f) {
                    QScopedPointer<Mlt::Filter> filter(media.filter(f));
                    // What MLT's loader puts on a producer to normalise it.
                    if (filter->get_int("_loader"))
                        continue;
                    out << "{" << filter->get("mlt_service") << "/" << filter->get_in() << "-"
                        << filter->get_out() << (filter->get_int("disable") ? " off" : "")
                        << "}";
                }
            }
        }
        out << "\n";
    }
    QStringList planted;
    for (mlt_service service : model.plantedServices()) {
        // Wraps the raw service in a handle to read its properties. One that is not set comes back
        // as null, which fromUtf8 turns into an empty string, so a transition without a blend mode
        // is printed with an empty mode.
        Mlt::Service s(service);
        planted << QStringLiteral("%1 %2>%3 disable=%4 mode=%5")
                       .arg(QString::fromUtf8(s.get("mlt_service")))
                       .arg(s.get_int("a_track"))
                       .arg(s.get_int("b_track"))
                       .arg(s.get_int("disable"))
                       .arg(QString::fromUtf8(s.get("1")));
    }
    // Sorting makes the text independent of the planting order, so the same set of transitions
    // gives the same line.
    planted.sort();
    // Stays the last line and keeps its leading word: describeChange() finds it by both.
    out << "planted: " << planted.join(QStringLiteral("; ")) << "\n";
    out.flush();
    return state;
}

// Whether the bare change left the timeline as the command did. The
// background track (the first line) is left out: the model keeps it as
// long as the longest track, a choice of its own, and the engine plays the
// edit without it.
QString withoutBackground(const QString& state)
{
    // Drops everything up to the first line break, which is the line of track 0.
    return state.section(QLatin1Char('\n'), 1);
}

// Used for the bare change against the command and nowhere else. Undo and the way back are
// compared on the full text, so the background track does have to return to what it was.
bool sameEdit(const QString& bare, const QString& command)
{
    return withoutBackground(bare) == withoutBackground(command);
}

// Where two states first part, for a failure message.
QString difference(const QString& got, const QString& expected)
{
    const QStringList a = got.split(QLatin1Char('\n'));
    const QStringList b = expected.split(QLatin1Char('\n'));
    // Runs to the longer of the two. QStringList::value gives an empty string past the end, so a
    // line that exists on one side alone is reported as a difference.
    for (int line = 0; line < qMax(a.size(), b.size()); ++line) {
        const QString x = a.value(line);
        const QString y = b.value(line);
        if (x == y)
            continue;
        int at = 0;
        while (at < x.size() && at < y.size() && x.at(at) == y.at(at))
            ++at;
        // Starts the excerpt up to 120 characters before the point of difference and takes 240,
        // since a track of 500 clips is one very long line. A difference at character 300 shows
        // 180 to 419, one at character 50 starts at 0.
        const int from = qMax(0, at - 120);
        // The two excerpts go in by a single arg call with both, which fills its places in one
        // pass, so a percent sign inside the first text cannot be taken for the place of the
        // second.
        return QStringLiteral("line %1 parts at character %2\n  got      ...%3\n  expected ...%4")
            .arg(line)
            .arg(at)
            .arg(x.mid(from, 240), y.mid(from, 240));
    }
    return QStringLiteral("(no difference)");
}

// What changed between two states, in a few words: the tracks whose
// entries or switches changed, and the planted transitions.
QString describeChange(const QString& before, const QString& after)
{
    // Skipping empty parts removes the piece after the final line break, which leaves the planted
    // transitions as last() and one line for each track before it.
    const QStringList a = before.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    const QStringList b = after.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QStringList parts;
    // A track added or taken away shifts the lines of the tracks after it:
    // the count and the planted transitions say enough then.
    if (a.size() != b.size()) {
        // The line of planted transitions is not a track, hence the subtraction: with a background
        // and four tracks there are six lines, and adding a track reads 5 -> 6.
        parts << QStringLiteral("tractor tracks %1 -> %2").arg(a.size() - 1).arg(b.size() - 1);
        if (a.last() != b.last())
            parts << QStringLiteral("planted transitions");
        return parts.join(QStringLiteral(", "));
    }
    for (int line = 0; line < a.size(); ++line) {
        if (a.at(line) == b.at(line))
            continue;
        if (a.at(line).startsWith(QLatin1String("planted"))) {
            parts << QStringLiteral("planted transitions");
            continue;
        }
        // Everything before the colon: the track's index, name and switches. Comparing this apart
        // from the rest tells a lock or mute from a change to the clips.
        const QString header = a.at(line).section(QLatin1Char(':'), 0, 0);
        // Words are counted from 0, so 2 is the name after the word track and the index. The
        // background is named by its place instead.
        const QString name =
            line == 0 ? QStringLiteral("background") : header.section(QLatin1Char(' '), 2, 2);
        const auto entries = [](const QString& state) {
            return state.section(QLatin1Char(':'), 1)
                .split(QLatin1Char(' '), Qt::SkipEmptyParts)
                .size();
        };
        const int countA = entries(a.at(line));
        const int countB = entries(b.at(line));
        if (header != b.at(line).section(QLatin1Char(':'), 0, 0))
            parts << QStringLiteral("%1 switches").arg(name);
        // A lift puts one gap in the place of one clip, so the count stays and the text says that
        // entries changed. A split turns 125 entries into 126 and is reported by its counts.
        if (countA != countB)
            parts << QStringLiteral("%1 %2 -> %3 entries").arg(name).arg(countA).arg(countB);
        else if (a.at(line).section(QLatin1Char(':'), 1) != b.at(line).section(QLatin1Char(':'), 1))
            parts << QStringLiteral("%1 entries changed").arg(name);
    }
    return parts.join(QStringLiteral(", "));
}

// Tractor tracks and entries in all: what every iteration must leave as
// it found, checked between iterations (the whole state is compared only
// around each benchmark, being slower to read).
std::pair<int, int> shapeOf(MultitrackModel& model)
{
    // Counting is quick enough to do between timed iterations. It notices a leftover gap, clip or
    // track but not a clip with other points, which is left to the full comparison in
    // Fixture::checkAtStart().
    Mlt::Tractor& tractor = *model.tractor();
    int entries = 0;
    for (int t = 0; t < tractor.count(); ++t) {
        QScopedPointer<Mlt::Producer> track(tractor.track(t));
        entries += Mlt::Playlist(*track).count();
    }
    return {tractor.count(), entries};
}

// Transitions

// What the bare trims of a transition entry work on, fetched before any
// timing: the entry, its tractor with its tracks A and B, and the wipe and
// audio mix planted in it.
struct TransitionParts
{
    // The entry in the playlist is a cut, with points of its own, of the tractor below. A trim has
    // to change both, and the tracks, the multitrack and the transitions inside as well, so all
    // are kept together.
    std::shared_ptr<Mlt::Producer> entry;
    std::shared_ptr<Mlt::Tractor> tractor;
    std::shared_ptr<Mlt::Multitrack> multitrack;
    std::shared_ptr<Mlt::Producer> a;
    std::shared_ptr<Mlt::Producer> b;
    std::vector<std::shared_ptr<Mlt::Transition>> inside;
};

// Has to be called again after the transition is removed and mixed anew, as the parts belong to
// one particular mix. The trims leave the mix itself in place, so for them one call before the
// timing serves all iterations.
TransitionParts transitionParts(Mlt::Playlist& playlist, int index)
{
    TransitionParts parts;
    parts.entry.reset(playlist.get_clip(index));
    // The producer behind the cut is the tractor; the cut itself has no tracks to fetch.
    parts.tractor = std::make_shared<Mlt::Tractor>(parts.entry->parent());
    parts.multitrack.reset(parts.tractor->multitrack());
    parts.a.reset(parts.tractor->track(0));
    parts.b.reset(parts.tractor->track(1));
    // Services in a tractor form a chain, each reading from the one before it. Starting at the
    // tractor's input, this follows the chain back through the planted transitions to the
    // multitrack.
    QScopedPointer<Mlt::Service> service(parts.entry->parent().producer());
    while (service && service->is_valid()) {
        if (service->type() == mlt_service_transition_type)
            parts.inside.push_back(std::make_shared<Mlt::Transition>(*service));
        // The next service is fetched from the current one before reset deletes it, so the walk
        // does not read a freed handle.
        service.reset(service->producer());
    }
    return parts;
}

// The engine's side of moving one edge of a transition entry by delta
// frames: its tracks A and B first, so that the entry is never longer than
// they are, then the tractor, what is planted in it and the entry.
void resizeTransition(Mlt::Playlist& playlist, int index, TransitionParts& parts, int delta,
                      bool atStart)
{
    // Read before anything is resized. For a 10-frame transition and a delta of -5 the new length
    // is 5; the later call with 5 reads 5 here and arrives at 10 again.
    const int length = playlist.clip_length(index) + delta;
    // A start that moves later by 5 frames is a delta of -5, so the in points go up by 5: 90-99
    // and 0-9 become 95-99 and 5-9. At the other end the out points go down instead, to 90-94 and
    // 0-4. Both tracks move alike because they play the same stretch of the timeline.
    const int inDelta = atStart ? -delta : 0;
    const int outDelta = atStart ? 0 : delta;
    // Between the two calls one track already has its new points and the other its old ones. The
    // playlist's events are blocked for that time so that it does not act on the half-made state.
    playlist.block();
    parts.a->set_in_and_out(parts.a->get_in() + inDelta, parts.a->get_out() + outDelta);
    parts.b->set_in_and_out(parts.b->get_in() + inDelta, parts.b->get_out() + outDelta);
    playlist.unblock();
    parts.multitrack->set_in_and_out(0, length - 1);
    parts.tractor->set_in_and_out(0, length - 1);
    // The length goes before the points for the same reason as in colourClip(): when the
    // transition grows from 5 frames to 10, an out point of 9 would otherwise be held to the old
    // length.
    parts.entry->set("length", length);
    parts.entry->set_in_and_out(0, length - 1);
    for (const auto& transition : parts.inside)
        transition->set_in_and_out(0, length - 1);
}

// The engine's side of a transition between a clip and the next: MLT's mix
// of their frames, the mark that makes it a transition entry of the
// timeline, and the wipe and audio mix that play it.
void mixClips(Mlt::Playlist& playlist, int clip, int length)
{
    // The mix becomes an entry of its own behind the first clip, and the two clips give up the
    // frames it plays. For clips of 100 frames and a length of 10 the entries go from 100, 100 to
    // 90, 10, 90, so the track gets 10 frames shorter.
    playlist.mix(clip, length);
    QScopedPointer<Mlt::Producer> entry(playlist.get_clip(clip + 1));
    // The mark is set on the tractor behind the entry, not on the cut that get_clip returns.
    entry->parent().set(kTransitionProperty, "lumaMix");
    Mlt::Transition wipe(profile(), "luma");
    Mlt::Transition audio(profile(), "mix:-1");
    // Planting connects the transition to the mix's tractor, which takes a reference, so the two
    // local handles may go out of scope here.
    playlist.mix_add(clip + 1, &wipe);
    playlist.mix_add(clip + 1, &audio);
}

// Takes a transition entry out: MLT gives its frames back to the clips on
// either side, but leaves them pointing at the tractor it has just freed,
// which a later edit would follow.
void unmixClips(Mlt::Playlist& playlist, int index)
{
    // Both neighbours are fetched while the transition is still between them. Once it is removed,
    // the right one sits at index and index + 1 names the entry behind it.
    QScopedPointer<Mlt::Producer> left(playlist.get_clip(index - 1));
    QScopedPointer<Mlt::Producer> right(playlist.get_clip(index + 1));
    playlist.remove(index);
    left->set("mix_out", static_cast<void*>(nullptr), 0);
    right->set("mix_in", static_cast<void*>(nullptr), 0);
}

// The transition the fixtures of the transition edits start from: the
// clip after the middle one of A1 moved back over it by kOverlap frames,
// which leaves a gap of as much after it.
Step makeMiddleTransition(MultitrackModel& model)
{
    // The index is found once and captured, so taking the transition back works on the same clip
    // even though there are other entries around it by then.
    const int clip = middleClip(model, kEditRow);
    // On the 500-clip timeline clip 63 goes from frame 6300 to 6290, over the last 10 frames of
    // clip 62. A negative result is the model's refusal; the empty step returned for it makes
    // Fixture stop the program.
    if (model.addTransition(kEditRow, clip + 1, startOf(model, kEditRow, clip + 1) - kOverlap) < 0)
        return nullptr;
    return [&model, clip]() {
        // Removing the transition leaves the clip, the next clip and the gap, in this order, so
        // the gap is then at clip + 2. Taking the gap out first would need another index, as the
        // transition still counts as an entry.
        model.removeTransition(kEditRow, clip + 1);
        model.removeClip(kEditRow, clip + 2);
    };
}

// A gap where a clip of the row was, for the moves to land in.
Step liftForGap(MultitrackModel& model, int row, int clip)
{
    // Media, points and start are read before the lift, since afterwards the entry is a gap and no
    // longer tells them.
    const std::shared_ptr<Mlt::Playlist> playlist = playlistOf(model, row);
    const ClipRef lifted = clipAt(*playlist, clip);
    const int start = startOf(model, row, clip);
    model.liftClip(row, clip);
    return [&model, row, lifted, start]() {
        // Puts the same producer back over the gap by its start frame and not by index, so it does
        // not depend on how the entries around it are numbered.
        model.overwriteClip(row, *lifted.media, start, false);
    };
}

// The edits

using MakeCommand = std::function<QUndoCommand*()>;

// The two steps must take turns, beginning with apply. They use indices and points captured
// beforehand, which fit the timeline at the start of the edit for apply and the changed one for
// revert.
struct BareChange
{
    Step apply;
    Step revert;
};

struct Edit
{
    // Also the key of g_cycles and g_samples and the first part of the benchmark's name, so it has
    // to be different for every edit.
    const char* name;
    // How the command is made, and what the bare change is, for the
    // summary.
    const char* commandText;
    const char* bareText;
    // Brings the timeline to where the edit starts (a gap, a transition)
    // and returns what takes that back; unset when the timeline as built
    // serves.
    std::function<Step(MultitrackModel&)> prepare;
    // The model's own check, which the timeline asks before making the
    // command; unset for an edit that has none.
    std::function<bool(MultitrackModel&)> valid;
    // Both read the timeline before anything is timed, and return what
    // makes the command, or makes and takes back the bare change.
    std::function<MakeCommand(MultitrackModel&)> makeCommand;
    // Has to be called after prepare, as it captures clip indices and handles from the timeline as
    // it then is. Whatever it makes here, such as a ready clip, is left out of the timed change.
    std::function<BareChange(MultitrackModel&)> makeBare;
};

// Makes the bare change for the edits that come down to one property. Name is kept as a pointer
// and must outlive the steps, as the string literals and constants passed here do.
BareChange setProperty(std::shared_ptr<Mlt::Properties> properties, const char* name,
                       const QByteArray& value, const QByteArray& old)
{
    // The values are held by the closures as byte arrays of their own. That matters for an old
    // value read from the property itself, since MLT may free that text once the property is set
    // anew.
    return {[=]() { properties->set(name, value.constData()); },
            [=]() { properties->set(name, old.constData()); }};
}

// The order here is the order of checking, timing and printing. Pointers to the elements are given
// to the registered benchmarks, so the finished list must not grow or move before they have run.
std::vector<Edit> makeEdits()
{
    std::vector<Edit> edits;

    edits.push_back(
        {"Append", "AppendClipCommand: a 100-frame colour clip (MLT XML) onto the end of A1",
         "Playlist::append of a ready colour clip; back: Playlist::remove of it", nullptr, nullptr,
         [](MultitrackModel& m) -> MakeCommand {
             // Each call makes a new command, because QUndoStack::push takes ownership and the
             // stack deletes it when it is cleared.
             return [&m]() { return new Timeline::AppendClipCommand(m, kEditRow, g_clipXml); };
         },
         [](MultitrackModel& m) -> BareChange {
             const auto playlist = playlistOf(m, kEditRow);
             // The clip is made once, outside the timing, and placed again and again. The command
             // has to make its clip from XML at each push, which is part of the cost being
             // compared.
             const std::shared_ptr<Mlt::Producer> clip(colourClip("#ff336699"));
             // The points are given in full, 0 to 99. The way back looks up the last entry when it
             // runs, as the appended clip is behind all others.
             return {[=]() { playlist->append(*clip, 0, kClipLength - 1); },
                     [=]() { playlist->remove(playlist->count() - 1); }};
         }});

    edits.push_back(
        {"Insert", "InsertClipCommand: the same clip at the start of the middle clip of A1",
         "Playlist::insert of a ready colour clip; back: Playlist::remove", nullptr, nullptr,
         [](MultitrackModel& m) -> MakeCommand {
             // A frame, not an index: it is the first frame of the middle clip, so the new clip
             // goes in front of that one without splitting it.
             const int position = startOf(m, kEditRow, middleClip(m, kEditRow));
             return [&m, position]() {
                 return new Timeline::InsertClipCommand(m, kEditRow, position, g_clipXml);
             };
         },
         [](MultitrackModel& m) -> BareChange {
             const auto playlist = playlistOf(m, kEditRow);
             const int clip = middleClip(m, kEditRow);
             const std::shared_ptr<Mlt::Producer> media(colourClip("#ff336699"));
             // Inserting at the clip's index pushes it and everything behind it one further;
             // removing the same index then hits the new clip and closes the row up again.
             return {[=]() { playlist->insert(*media, clip, 0, kClipLength - 1); },
                     [=]() { playlist->remove(clip); }};
         }});

    edits.push_back(
        {"Overwrite", "OverwriteClipCommand: the same clip over the middle clip of A1",
         "Playlist::remove of the clip and insert of a ready one; back: the same with the old "
         "clip",
         nullptr, nullptr,
         [](MultitrackModel& m) -> MakeCommand {
             const int position = startOf(m, kEditRow, middleClip(m, kEditRow));
             return [&m, position]() {
                 return new Timeline::OverwriteClipCommand(m, kEditRow, position, g_clipXml);
             };
         },
         [](MultitrackModel& m) -> BareChange {
             const auto playlist = playlistOf(m, kEditRow);
             const int clip = middleClip(m, kEditRow);
             // Taken before the removal, as the way back needs the old media and both points to
             // restore the entry exactly.
             const ClipRef old = clipAt(*playlist, clip);
             const std::shared_ptr<Mlt::Producer> media(colourClip("#ff336699"));
             // The two clips have the same length, so the exchange leaves the frames and indices
             // of all later clips as they are.
             return {[=]() {
                         playlist->remove(clip);
                         playlist->insert(*media, clip, 0, kClipLength - 1);
                     },
                     [=]() {
                         playlist->remove(clip);
                         playlist->insert(*old.media, clip, old.in, old.out);
                     }};
         }});

    edits.push_back(
        {"Lift", "LiftClipCommand: the middle clip of A1",
         "Playlist::replace_with_blank; back: Playlist::remove of the gap and insert of the clip",
         nullptr, nullptr,
         [](MultitrackModel& m) -> MakeCommand {
             const int clip = middleClip(m, kEditRow);
             return [&m, clip]() {
                 return new Timeline::LiftClipCommand(m, kEditRow, clip, QString());
             };
         },
         [](MultitrackModel& m) -> BareChange {
             const auto playlist = playlistOf(m, kEditRow);
             const int clip = middleClip(m, kEditRow);
             const ClipRef old = clipAt(*playlist, clip);
             // MLT hands the clip it took out to the caller, who has to delete that handle. The
             // media stays alive through the reference in old.
             return {[=]() { delete playlist->replace_with_blank(clip); },
                     [=]() {
                         // The gap is a single entry at the clip's index, so it is removed first
                         // and the clip inserted in its place. In the other order the gap would
                         // have moved to clip + 1.
                         playlist->remove(clip);
                         playlist->insert(*old.media, clip, old.in, old.out);
                     }};
         }});

    edits.push_back(
        {"Remove", "RemoveClipCommand (ripple delete): the middle clip of A1",
         "Playlist::remove; back: Playlist::insert of the clip", nullptr, nullptr,
         [](MultitrackModel& m) -> MakeCommand {
             const int clip = middleClip(m, kEditRow);
             return [&m, clip]() {
                 return new Timeline::RemoveClipCommand(m, kEditRow, clip, QString());
             };
         },
         [](MultitrackModel& m) -> BareChange {
             const auto playlist = playlistOf(m, kEditRow);
             const int clip = middleClip(m, kEditRow);
             const ClipRef old = clipAt(*playlist, clip);
             return {[=]() { playlist->remove(clip); },
                     [=]() { playlist->insert(*old.media, clip, old.in, old.out); }};
         }});

    edits.push_back(
        {"MoveInTrack",
         "MoveClipCommand: the middle clip of A1 50 frames on, into the gap left by lifting the "
         "clip after it",
         "Playlist::insert_blank before the clip and resize_clip of the gap after it; back: "
         "remove and resize_clip",
         [](MultitrackModel& m) -> Step {
             // Lifts the neighbour behind the middle clip, which gives a gap of 100 frames. The
             // total length stays the same, so the functions below still find the same middle
             // clip.
             return liftForGap(m, kEditRow, middleClip(m, kEditRow) + 1);
         },
         [](MultitrackModel& m) {
             const int clip = middleClip(m, kEditRow);
             return m.moveClipValid(kEditRow, kEditRow, clip, startOf(m, kEditRow, clip) + kNudge);
         },
         [](MultitrackModel& m) -> MakeCommand {
             const int clip = middleClip(m, kEditRow);
             const int position = startOf(m, kEditRow, clip) + kNudge;
             return [&m, clip, position]() {
                 return new Timeline::MoveClipCommand(m, kEditRow, kEditRow, clip, position);
             };
         },
         [](MultitrackModel& m) -> BareChange {
             const auto playlist = playlistOf(m, kEditRow);
             const int clip = middleClip(m, kEditRow);
             // Read once before the timing, because apply shortens the gap and revert has to know
             // its full length.
             const int gap = playlist->clip_length(clip + 1);
             return {[=]() {
                         // MLT takes the last frame of a blank, not its length, so 49 makes 50
                         // frames. The blank pushes the clip to clip + 1 and the old gap to clip +
                         // 2, where resizing it to 0-49 leaves 50 frames. The two gaps add up to
                         // the 100 there were, and later clips keep their frames.
                         playlist->insert_blank(clip, kNudge - 1);
                         playlist->resize_clip(clip + 2, 0, gap - kNudge - 1);
                     },
                     [=]() {
                         // Removing the front gap moves the clip back to its index and the rest of
                         // the gap to clip + 1, which then gets its 100 frames again.
                         playlist->remove(clip);
                         playlist->resize_clip(clip + 1, 0, gap - 1);
                     }};
         }});

    edits.push_back(
        {"MoveToTrack",
         "MoveClipCommand: the middle clip of A1 onto A2 at the same frame, into the gap left by "
         "lifting the clip there",
         "Playlist::replace_with_blank on A1, remove of the gap and insert of the clip on A2; "
         "back: the reverse",
         [](MultitrackModel& m) -> Step {
             // The index comes from A1 and is used on A2. That works because both rows are built
             // from the same number of clips of one length.
             return liftForGap(m, kOtherRow, middleClip(m, kEditRow));
         },
         [](MultitrackModel& m) {
             const int clip = middleClip(m, kEditRow);
             return m.moveClipValid(kEditRow, kOtherRow, clip, startOf(m, kEditRow, clip));
         },
         [](MultitrackModel& m) -> MakeCommand {
             const int clip = middleClip(m, kEditRow);
             const int position = startOf(m, kEditRow, clip);
             return [&m, clip, position]() {
                 return new Timeline::MoveClipCommand(m, kEditRow, kOtherRow, clip, position);
             };
         },
         [](MultitrackModel& m) -> BareChange {
             const auto from = playlistOf(m, kEditRow);
             const auto to = playlistOf(m, kOtherRow);
             const int clip = middleClip(m, kEditRow);
             // Looks up the gap by the frame the clip starts at, since the entry to fill is the
             // one under that frame on the other track.
             const int toClip = to->get_clip_index_at(startOf(m, kEditRow, clip));
             const ClipRef moved = clipAt(*from, clip);
             const int gap = to->clip_length(toClip);
             return {[=]() {
                         // The clip is lifted before it is placed, so the one producer is not in
                         // both playlists at once. A1 keeps a gap and its entry count, and on A2
                         // the clip takes the place of the gap; no other entry moves on either
                         // track.
                         delete from->replace_with_blank(clip);
                         to->remove(toClip);
                         to->insert(*moved.media, toClip, moved.in, moved.out);
                     },
                     [=]() {
                         // The reverse begins on A2 for the same reason. The clip goes out there
                         // and a gap of the old length comes back before A1 gets the clip again.
                         to->remove(toClip);
                         to->insert_blank(toClip, gap - 1);
                         from->remove(clip);
                         from->insert(*moved.media, clip, moved.in, moved.out);
                     }};
         }});

    // The trims: plain ones leave a gap where the frames were.
    for (const bool in : {true, false}) {
        // Together the two loops make four edits: trimming the start and the end, each with and
        // without ripple. The lambdas take both flags by value, as the loop variables are gone
        // when they run.
        for (const bool ripple : {false, true}) {
            Edit edit;
            edit.name = in ? (ripple ? "RippleTrimIn" : "TrimIn")
                           : (ripple ? "RippleTrimOut" : "TrimOut");
            edit.commandText = in ? (ripple ? "TrimClipInCommand: 10 frames off the start of the "
                                              "middle clip of A1, rippling"
                                            : "TrimClipInCommand: 10 frames off the start of the "
                                              "middle clip of A1, leaving a gap")
                                  : (ripple ? "TrimClipOutCommand: 10 frames off the end of the "
                                              "middle clip of A1, rippling"
                                            : "TrimClipOutCommand: 10 frames off the end of the "
                                              "middle clip of A1, leaving a gap");
            edit.bareText = ripple ? "Playlist::resize_clip; back: resize_clip"
                                   : "Playlist::resize_clip and insert_blank of the gap; back: "
                                     "remove and resize_clip";
            edit.valid = [in, ripple](MultitrackModel& m) {
                const int clip = middleClip(m, kEditRow);
                // A positive delta means frames taken off for both ends. The transition trims
                // further down count the other way, with a negative delta for a shorter
                // transition.
                return in ? m.trimClipInValid(kEditRow, clip, kTrim, ripple)
                          : m.trimClipOutValid(kEditRow, clip, kTrim, ripple);
            };
            edit.makeCommand = [in, ripple](MultitrackModel& m) -> MakeCommand {
                const int clip = middleClip(m, kEditRow);
                return [&m, clip, in, ripple]() -> QUndoCommand* {
                    if (in)
                        return new Timeline::TrimClipInCommand(m, kEditRow, clip, kTrim, ripple);
                    return new Timeline::TrimClipOutCommand(m, kEditRow, clip, kTrim, ripple);
                };
            };
            edit.makeBare = [in, ripple](MultitrackModel& m) -> BareChange {
                const auto playlist = playlistOf(m, kEditRow);
                const int clip = middleClip(m, kEditRow);
                const ClipRef old = clipAt(*playlist, clip);
                if (in) {
                    return {[=]() {
                                // The clip's points go from 0-99 to 10-99. Without ripple a
                                // 10-frame gap is put in front of it, so the clip's last frame and
                                // all later clips stay where they are; with ripple everything
                                // behind moves 10 frames up.
                                playlist->resize_clip(clip, old.in + kTrim, old.out);
                                if (!ripple)
                                    playlist->insert_blank(clip, kTrim - 1);
                            },
                            [=]() {
                                // The gap took the clip's index and pushed the clip one further,
                                // so it must go before the resize. Otherwise the resize would hit
                                // the gap.
                                if (!ripple)
                                    playlist->remove(clip);
                                playlist->resize_clip(clip, old.in, old.out);
                            }};
                }
                return {[=]() {
                            // The gap goes behind the clip, whose own index therefore does not
                            // change. With the out point down from 99 to 89, gap and clip again
                            // fill 100 frames.
                            if (!ripple)
                                playlist->insert_blank(clip + 1, kTrim - 1);
                            playlist->resize_clip(clip, old.in, old.out - kTrim);
                        },
                        [=]() {
                            if (!ripple)
                                playlist->remove(clip + 1);
                            playlist->resize_clip(clip, old.in, old.out);
                        }};
            };
            edits.push_back(edit);
        }
    }

    edits.push_back(
        {"Split", "SplitCommand: the middle clip of A1 50 frames in",
         "Playlist::split; back: Playlist::remove of the second part and resize_clip of the first",
         nullptr, nullptr,
         [](MultitrackModel& m) -> MakeCommand {
             const int clip = middleClip(m, kEditRow);
             const int position = startOf(m, kEditRow, clip) + kNudge;
             return [&m, clip, position]() {
                 return new Timeline::SplitCommand(m, kEditRow, clip, position);
             };
         },
         [](MultitrackModel& m) -> BareChange {
             const auto playlist = playlistOf(m, kEditRow);
             const int clip = middleClip(m, kEditRow);
             const ClipRef old = clipAt(*playlist, clip);
             // The position is the last frame of the first part, counted from the clip's start: 49
             // leaves 0-49 in the first entry and 50-99 in a second one at clip + 1.
             return {[=]() { playlist->split(clip, kNudge - 1); },
                     [=]() {
                         // Two parts of one clip cannot be joined by a call of their own here; the
                         // second is dropped and the first stretched back over its old points.
                         playlist->remove(clip + 1);
                         playlist->resize_clip(clip, old.in, old.out);
                     }};
         }});

    edits.push_back(
        {"AddTransition",
         "AddTransitionCommand: the clip after the middle one of A1 moved back 10 frames over it",
         "Playlist::insert_blank of the gap left behind, Playlist::mix with the transition mark, "
         "a luma and an audio mix made and added by mix_add; back: Playlist::remove of the mix "
         "(its references cleared) and of the gap",
         nullptr,
         [](MultitrackModel& m) {
             // The clip that moves is the one behind the middle clip, and its new start is 10
             // frames earlier, for example 6290 instead of 6300.
             const int clip = middleClip(m, kEditRow) + 1;
             return m.addTransitionValid(kEditRow, kEditRow, clip,
                                         startOf(m, kEditRow, clip) - kOverlap);
         },
         [](MultitrackModel& m) -> MakeCommand {
             const int clip = middleClip(m, kEditRow) + 1;
             const int position = startOf(m, kEditRow, clip) - kOverlap;
             return [&m, clip, position]() {
                 return new Timeline::AddTransitionCommand(m, kEditRow, clip, position);
             };
         },
         [](MultitrackModel& m) -> BareChange {
             const auto playlist = playlistOf(m, kEditRow);
             const int clip = middleClip(m, kEditRow);
             return {[=]() {
                         // The gap goes in behind the moved clip while the two clips are still at
                         // clip and clip + 1; the mix adds an entry before that place. The gap of
                         // 10 frames makes up for the 10 the mix takes off, so clips further on
                         // keep their frames.
                         playlist->insert_blank(clip + 2, kOverlap - 1);
                         mixClips(*playlist, clip, kOverlap);
                     },
                     [=]() {
                         // With the mix out the gap is at clip + 2, the index it was inserted at,
                         // and can be removed by it.
                         unmixClips(*playlist, clip + 1);
                         playlist->remove(clip + 2);
                     }};
         }});

    for (const bool in : {true, false}) {
        Edit edit;
        edit.name = in ? "TrimTransitionIn" : "TrimTransitionOut";
        edit.commandText = in ? "TrimTransitionInCommand: the start of a 10-frame transition after "
                                "the middle clip of A1 5 frames later"
                              : "TrimTransitionOutCommand: the end of a 10-frame transition after "
                                "the middle clip of A1 5 frames earlier";
        edit.bareText = in ? "the transition's tracks, tractor, wipe, mix and entry set to their "
                             "new points, Playlist::resize_clip of the clip before; back: the same"
                           : "the transition's tracks, tractor, wipe, mix and entry set to their "
                             "new points, Playlist::resize_clip of the clip after; back: the same";
        edit.prepare = makeMiddleTransition;
        edit.valid = [in](MultitrackModel& m) {
            const int clip = middleClip(m, kEditRow);
            // The trims are asked by the neighbouring clip and not by the transition between them:
            // the one before it for the start, the one after it, at clip + 2, for the end.
            return in ? m.trimTransitionInValid(kEditRow, clip, -kTransitionTrim)
                      : m.trimTransitionOutValid(kEditRow, clip + 2, -kTransitionTrim);
        };
        edit.makeCommand = [in](MultitrackModel& m) -> MakeCommand {
            const int clip = middleClip(m, kEditRow);
            return [&m, clip, in]() -> QUndoCommand* {
                if (in)
                    return new Timeline::TrimTransitionInCommand(m, kEditRow, clip,
                                                                 -kTransitionTrim);
                return new Timeline::TrimTransitionOutCommand(m, kEditRow, clip + 2,
                                                              -kTransitionTrim);
            };
        };
        edit.makeBare = [in](MultitrackModel& m) -> BareChange {
            const auto playlist = playlistOf(m, kEditRow);
            const int clip = middleClip(m, kEditRow);
            // The fixture has already made the transition when this runs, so clip + 1 is the mix.
            // The parts are shared by both steps.
            const auto parts =
                std::make_shared<TransitionParts>(transitionParts(*playlist, clip + 1));
            // The clip beside the moving edge has to take over the frames the transition gives up,
            // or there would be a jump in what is played.
            const int neighbour = in ? clip : clip + 2;
            const ClipRef old = clipAt(*playlist, neighbour);
            const int d = -kTransitionTrim;
            return {[=]() {
                        // For the start, track A goes from 90-99 to 95-99 and the clip before from
                        // 0-89 to 0-94. For the end, track B goes from 0-9 to 0-4 and the clip
                        // after from 10-99 to 5-99. Clip and transition together keep their
                        // length.
                        resizeTransition(*playlist, clip + 1, *parts, d, in);
                        if (in)
                            playlist->resize_clip(neighbour, old.in, old.out - d);
                        else
                            playlist->resize_clip(neighbour, old.in + d, old.out);
                    },
                    [=]() {
                        // The opposite delta undoes the resize relative to the current points,
                        // while the neighbour goes back to the points noted at the start.
                        resizeTransition(*playlist, clip + 1, *parts, -d, in);
                        playlist->resize_clip(neighbour, old.in, old.out);
                    }};
        };
        edits.push_back(edit);
    }

    edits.push_back(
        {"RemoveTransition",
         "RemoveTransitionCommand: a 10-frame transition after the middle clip of A1",
         "Playlist::remove of the mix (its references cleared); back: Playlist::mix with the "
         "mark, a luma and an audio mix made and added by mix_add",
         makeMiddleTransition, nullptr,
         [](MultitrackModel& m) -> MakeCommand {
             const int index = middleClip(m, kEditRow) + 1;
             // The frame where the transition begins, which is the place the moved clip was
             // brought to.
             const int position = startOf(m, kEditRow, index);
             return [&m, index, position]() {
                 return new Timeline::RemoveTransitionCommand(m, kEditRow, index, index, position);
             };
         },
         [](MultitrackModel& m) -> BareChange {
             const auto playlist = playlistOf(m, kEditRow);
             const int clip = middleClip(m, kEditRow);
             // Read while the transition still exists, as the way back needs it to mix the same
             // number of frames.
             const int length = playlist->clip_length(clip + 1);
             // The steps of AddTransition with their roles exchanged, but without the gap: that
             // belongs to the fixture and stays behind the second clip throughout. Each way back
             // makes a new mix with a new wipe and audio mix.
             return {[=]() { unmixClips(*playlist, clip + 1); },
                     [=]() { mixClips(*playlist, clip, length); }};
         }});

    for (const bool in : {true, false}) {
        Edit edit;
        edit.name = in ? "FadeIn" : "FadeOut";
        edit.commandText = in ? "FadeInCommand: 25 frames on the middle clip of A1"
                              : "FadeOutCommand: 25 frames on the middle clip of A1";
        edit.bareText = "a volume filter made, given its gain and span and attached to the clip; "
                        "back: detached";
        edit.makeCommand = [in](MultitrackModel& m) -> MakeCommand {
            const int clip = middleClip(m, kEditRow);
            return [&m, clip, in]() -> QUndoCommand* {
                if (in)
                    return new Timeline::FadeInCommand(m, kEditRow, clip, kFade);
                return new Timeline::FadeOutCommand(m, kEditRow, clip, kFade);
            };
        };
        edit.makeBare = [in](MultitrackModel& m) -> BareChange {
            const auto playlist = playlistOf(m, kEditRow);
            // The filter is attached to the media itself, so the handle is captured rather than
            // the index.
            const ClipRef clip = clipAt(*playlist, middleClip(m, kEditRow));
            // The outer shared pointer is what both closures can copy; the inner one holds the
            // filter of the current round. With it the filter is made inside the timed step, as it
            // would be for a real edit, and the way back finds the same one.
            const auto filter = std::make_shared<std::unique_ptr<Mlt::Filter>>();
            return {[=]() {
                        filter->reset(new Mlt::Filter(profile(), "volume"));
                        (*filter)->set("gain", in ? 0 : 1);
                        (*filter)->set("end", in ? 1 : 0);
                        if (in)
                            (*filter)->set_in_and_out(clip.in, clip.in + kFade - 1);
                        else
                            (*filter)->set_in_and_out(clip.out - kFade + 1, clip.out);
                        // Done last, when gain and span are set, so the clip does not get a filter
                        // with the default values even for a moment.
                        clip.media->attach(**filter);
                    },
                    [=]() {
                        // Detached before the handle is dropped, as detaching needs the filter
                        // itself.
                        clip.media->detach(**filter);
                        filter->reset();
                    }};
        };
        edits.push_back(edit);
    }

    edits.push_back(
        {"AddTrack", "AddTrackCommand: an audio track after the others",
         "a playlist made with the track's kind, name and placeholder, Tractor::set_track, a "
         "mix made and planted; back: Field::disconnect_service of the mix and "
         "Tractor::remove_track",
         nullptr, nullptr,
         [](MultitrackModel& m) -> MakeCommand {
             return [&m]() { return new Timeline::AddTrackCommand(m, TrackTypeAudio); };
         },
         [](MultitrackModel& m) -> BareChange {
             Mlt::Tractor* tractor = m.tractor();
             const std::shared_ptr<Mlt::Field> field(tractor->field());
             // The tracks are numbered from 0, so the current count is the index the new last
             // track will have. It is read before the timing and serves every round, since each
             // one removes its track again.
             const int index = tractor->count();
             int audio = 0;
             for (const Track& track : m.trackList())
                 audio += track.type == TrackTypeAudio;
             // With A1 and A2 present the count is 2 and the new name A3, as the command has to
             // choose it for the two states to agree.
             const QByteArray name = QStringLiteral("A%1").arg(audio + 1).toUtf8();
             struct Made
             {
                 std::unique_ptr<Mlt::Playlist> playlist;
                 std::unique_ptr<Mlt::Transition> mix;
             };
             // Shared by the two steps so that revert can disconnect and free exactly what apply
             // made.
             const auto made = std::make_shared<Made>();
             return {[=]() {
                         made->playlist.reset(new Mlt::Playlist(profile()));
                         made->playlist->set("orvanta:audio", 1);
                         // In MLT's hide property 1 switches the picture off and 2 the sound, so
                         // an audio track has 1.
                         made->playlist->set("hide", 1);
                         // The argument is the last frame, so 0 makes a gap of one frame and the
                         // playlist is not empty when it goes into the tractor.
                         made->playlist->blank(0);
                         made->playlist->set(kNameProperty, name.constData());
                         tractor->set_track(*made->playlist, index);
                         made->mix.reset(new Mlt::Transition(profile(), "mix"));
                         made->mix->set("always_active", 1);
                         made->mix->set("combine", 1);
                         // Mixes the new track onto track 0, the background, and not onto the
                         // track below it.
                         tractor->plant_transition(*made->mix, 0, index);
                     },
                     [=]() {
                         // The mix refers to the track by its index, so it is taken out of the
                         // field before that track goes, and both are freed only once nothing in
                         // the tractor uses them.
                         field->disconnect_service(*made->mix);
                         tractor->remove_track(index);
                         made->mix.reset();
                         made->playlist.reset();
                     }};
         }});

    edits.push_back(
        {"InsertTrack", "InsertTrackCommand: an audio track at A1, the audio tracks renumbered",
         "the later audio tracks renamed, a playlist made as for AddTrack, Tractor::insert_track, "
         "a mix made and planted; back: disconnect_service, Tractor::remove_track and the names",
         nullptr, nullptr,
         [](MultitrackModel& m) -> MakeCommand {
             return [&m]() { return new Timeline::InsertTrackCommand(m, kEditRow); };
         },
         [](MultitrackModel& m) -> BareChange {
             Mlt::Tractor* tractor = m.tractor();
             const std::shared_ptr<Mlt::Field> field(tractor->field());
             const int index = mltIndexOf(m, kEditRow);
             // Handles to the two audio tracks are taken before the insert. Their indices shift by
             // one with it, but the handles go on naming the same tracks for the renaming.
             const auto first = trackOf(m, index);
             const auto second = trackOf(m, mltIndexOf(m, kOtherRow));
             struct Made
             {
                 std::unique_ptr<Mlt::Playlist> playlist;
                 std::unique_ptr<Mlt::Transition> mix;
             };
             const auto made = std::make_shared<Made>();
             return {[=]() {
                         // A1 and A2 become A2 and A3, which frees the name A1 for the track put
                         // in front of them.
                         second->set(kNameProperty, "A3");
                         first->set(kNameProperty, "A2");
                         made->playlist.reset(new Mlt::Playlist(profile()));
                         made->playlist->set("orvanta:audio", 1);
                         made->playlist->set("hide", 1);
                         made->playlist->blank(0);
                         made->playlist->set(kNameProperty, "A1");
                         // Inserting at the index of A1 pushes that track and the ones behind it
                         // up by one. The new mix is planted after this, when the index names the
                         // new track.
                         tractor->insert_track(*made->playlist, index);
                         made->mix.reset(new Mlt::Transition(profile(), "mix"));
                         made->mix->set("always_active", 1);
                         made->mix->set("combine", 1);
                         tractor->plant_transition(*made->mix, 0, index);
                     },
                     [=]() {
                         field->disconnect_service(*made->mix);
                         tractor->remove_track(index);
                         made->mix.reset();
                         made->playlist.reset();
                         // The old names return once the inserted A1 is out of the tractor.
                         first->set(kNameProperty, "A1");
                         second->set(kNameProperty, "A2");
                     }};
         }});

    edits.push_back(
        {"RemoveTrack", "RemoveTrackCommand: A1 with its quarter of the clips",
         "Field::disconnect_service of its mix, Tractor::remove_track, A2 renamed; back: the name, "
         "Tractor::insert_track of the same playlist and its mix planted again",
         nullptr, nullptr,
         [](MultitrackModel& m) -> MakeCommand {
             return [&m]() { return new Timeline::RemoveTrackCommand(m, kEditRow); };
         },
         [](MultitrackModel& m) -> BareChange {
             Mlt::Tractor* tractor = m.tractor();
             const std::shared_ptr<Mlt::Field> field(tractor->field());
             const int index = mltIndexOf(m, kEditRow);
             // The handle keeps the playlist with all its clips alive while it is out of the
             // tractor, so the way back inserts the same object and no clip has to be rebuilt.
             const auto removed = trackOf(m, index);
             const auto next = trackOf(m, mltIndexOf(m, kOtherRow));
             // The audio mix of this very track, fetched while its index still applies. The same
             // transition is planted again on the way back, with its settings as they were.
             const std::shared_ptr<Mlt::Transition> mix(
                 m.getTransition(QStringLiteral("mix"), index));
             return {[=]() {
                         // Same order as in the other track edits: first the mix that names the
                         // track, then the track, then the name of the one that moves up.
                         field->disconnect_service(*mix);
                         tractor->remove_track(index);
                         next->set(kNameProperty, "A1");
                     },
                     [=]() {
                         next->set(kNameProperty, "A2");
                         tractor->insert_track(*removed, index);
                         // A transition taken out keeps its inputs, and MLT
                         // connects none that is among them already.
                         mlt_service_disconnect_all_producers(mix->get_service());
                         tractor->plant_transition(*mix, 0, index);
                     }};
         }});

    edits.push_back(
        {"LockTrack", "LockTrackCommand: V2 locked", "the track's lock property set; back: unset",
         nullptr, nullptr,
         [](MultitrackModel& m) -> MakeCommand {
             return [&m]() { return new Timeline::LockTrackCommand(m, kVideoRow, true); };
         },
         [](MultitrackModel& m) -> BareChange {
             // The way back writes 0 where the property may have been unset. engineState() reads
             // it as a number, and both give 0.
             return setProperty(trackOf(m, mltIndexOf(m, kVideoRow)), kLockProperty, "1", "0");
         }});

    edits.push_back(
        {"MuteTrack", "MuteTrackCommand: V2 muted", "the track's hide property set; back: reset",
         nullptr, nullptr,
         [](MultitrackModel& m) -> MakeCommand {
             return [&m]() { return new Timeline::MuteTrackCommand(m, kVideoRow); };
         },
         [](MultitrackModel& m) -> BareChange {
             const auto track = trackOf(m, mltIndexOf(m, kVideoRow));
             const int hide = track->get_int("hide");
             // Muting sets bit 2 and keeps the others, so a hidden track stays hidden: 0 becomes
             // 2, and 1 would become 3. The old number is restored as a whole.
             return setProperty(track, "hide", QByteArray::number(hide | 2),
                                QByteArray::number(hide));
         }});

    edits.push_back(
        {"HideTrack", "HideTrackCommand: V2 hidden", "the track's hide property set; back: reset",
         nullptr, nullptr,
         [](MultitrackModel& m) -> MakeCommand {
             return [&m]() { return new Timeline::HideTrackCommand(m, kVideoRow); };
         },
         [](MultitrackModel& m) -> BareChange {
             const auto track = trackOf(m, mltIndexOf(m, kVideoRow));
             const int hide = track->get_int("hide");
             // The bit for the picture, set in the same way: 0 becomes 1 and a muted track with 2
             // would get 3.
             return setProperty(track, "hide", QByteArray::number(hide | 1),
                                QByteArray::number(hide));
         }});

    edits.push_back(
        {"NameTrack", "NameTrackCommand: V2 renamed", "the track's name property set; back: reset",
         nullptr, nullptr,
         [](MultitrackModel& m) -> MakeCommand {
             return [&m]() {
                 return new Timeline::NameTrackCommand(m, kVideoRow, QStringLiteral("Dialogue"));
             };
         },
         [](MultitrackModel& m) -> BareChange {
             const auto track = trackOf(m, mltIndexOf(m, kVideoRow));
             // The current name is copied into a byte array during this call, before the property
             // is first changed.
             return setProperty(track, kNameProperty, "Dialogue", track->get(kNameProperty));
         }});

    edits.push_back(
        {"CompositeTrack", "CompositeTrackCommand: V2's compositing switched off",
         "the compositing transition's disable property set; back: reset", nullptr, nullptr,
         [](MultitrackModel& m) -> MakeCommand {
             return [&m]() {
                 return new Timeline::CompositeTrackCommand(m, kVideoRow, Qt::Unchecked);
             };
         },
         [](MultitrackModel& m) -> BareChange {
             const std::shared_ptr<Mlt::Transition> composite(
                 m.getCompositeTransition(mltIndexOf(m, kVideoRow)));
             return setProperty(composite, "disable", "1", composite->get("disable"));
         }});

    edits.push_back(
        {"BlendMode", "ChangeBlendModeCommand: V2's compositing set to multiply",
         "the compositing transition's blend mode property set; back: cleared", nullptr, nullptr,
         [](MultitrackModel& m) -> MakeCommand {
             // Fetched once and captured by the factory, so the transition stays alive for all the
             // commands made from it and looking it up is not part of the timed push.
             const std::shared_ptr<Mlt::Transition> composite(
                 m.getCompositeTransition(mltIndexOf(m, kVideoRow)));
             return [&m, composite]() {
                 return new Timeline::ChangeBlendModeCommand(m, *composite, QStringLiteral("1"),
                                                             QStringLiteral("multiply"));
             };
         },
         [](MultitrackModel& m) -> BareChange {
             const std::shared_ptr<Mlt::Transition> composite(
                 m.getCompositeTransition(mltIndexOf(m, kVideoRow)));
             // Whether the property is there at all is noted apart from its value, because a
             // missing one and an empty one would look alike in the byte array.
             const bool had = composite->property_exists("1");
             const QByteArray old = composite->get("1");
             return {[=]() { composite->set("1", "multiply"); },
                     [=]() {
                         // A property that did not exist is cleared and not set to an empty text,
                         // which brings the transition back to its default.
                         if (had)
                             composite->set("1", old.constData());
                         else
                             composite->Mlt::Properties::clear("1");
                     }};
         }});

    return edits;
}

// Fixtures, checks and timing

// The timeline made ready for one edit, and taken back afterwards; the
// timeline must then be exactly as it was.
class Fixture
{
public:
    // The state before is read by the member initialiser, ahead of any preparation. A Fixture
    // therefore knows two states: the timeline as built, which the destructor demands, and the
    // start of the edit, which the checks of each round compare with.
    Fixture(MultitrackModel& model, const Edit& edit, int clips)
        : m_model(model)
        , m_edit(edit)
        , m_clips(clips)
        , m_before(engineState(model))
    {
        if (edit.prepare) {
            m_takeBack = edit.prepare(model);
            // An empty step is how a preparation reports that the model refused; going on would
            // time the edit on the wrong timeline.
            if (!m_takeBack)
                fail(edit.name, clips, QStringLiteral("the model refused to prepare the timeline"));
            m_start = engineState(model);
            if (m_start == m_before)
                fail(edit.name, clips, QStringLiteral("preparing the timeline changed nothing"));
        } else {
            m_start = m_before;
        }
    }
    // Needs the edit itself to be undone by then, because the step that takes the preparation back
    // relies on indices from the start of the edit.
    ~Fixture()
    {
        if (m_takeBack)
            m_takeBack();
        const QString after = engineState(m_model);
        if (after != m_before)
            fail(m_edit.name, m_clips,
                 QStringLiteral("the timeline is not as it was once the edit's preparation is "
                                "taken back: ")
                     + difference(after, m_before));
    }
    const QString& start() const { return m_start; }
    // Compares with the prepared state while the preparation is still in place, so a fault of the
    // edit is told apart from one in taking the preparation back.
    void checkAtStart(const char* when) const
    {
        const QString now = engineState(m_model);
        if (now != m_start)
            fail(m_edit.name, m_clips,
                 QStringLiteral("the timeline changed %1: ").arg(QLatin1String(when))
                     + difference(now, m_start));
    }

private:
    MultitrackModel& m_model;
    // A reference, so the edit must outlive the fixture; main keeps the list for the whole run.
    const Edit& m_edit;
    int m_clips;
    QString m_before;
    QString m_start;
    Step m_takeBack;
    Q_DISABLE_COPY(Fixture)
};

// The first two time the halves of the command and the last two those of the bare change. The
// value goes into SampleKey as a number.
enum Mode
{
    Push,
    Undo,
    BareDo,
    BareBack
};

using SampleKey = std::tuple<std::string, int, int>;
// One list of seconds for each edit, mode and size. The benchmarks add to it while they run, and
// the summary takes its medians from here and not from Google Benchmark's own figures.
std::map<SampleKey, std::vector<double>> g_samples;

// Seconds of one whole cycle (made and taken back) found by the check,
// from which the number of timed iterations follows.
struct Cycle
{
    double command = 0;
    double bare = 0;
};
std::map<std::pair<std::string, int>, Cycle> g_cycles;

// Makes the edit twice by its command and undoes it, then twice bare and
// takes it back, comparing the whole timeline after each step. Stops the
// program at the first step that is not as it must be. Returns what the
// command changed, in a few words.
QString check(MultitrackModel& model, const Edit& edit, int clips)
{
    // Prepares the timeline once for both parts of the check and puts it back when the function
    // returns.
    Fixture fixture(model, edit, clips);
    const QString& start = fixture.start();
    // Asked after the preparation, since a move or a transition trim is valid only with its gap or
    // transition in place.
    if (edit.valid && !edit.valid(model))
        fail(edit.name, clips, QStringLiteral("the model refuses the edit"));
    // The entry is created here and filled in below; main reads it when it sets the number of
    // iterations.
    Cycle& cycle = g_cycles[{edit.name, clips}];

    QString afterCommand;
    {
        const MakeCommand make = edit.makeCommand(model);
        QUndoStack stack;
        // The second round shows that a command made from the same factory after an undo does the
        // same again. The timed loops depend on this.
        for (int round = 0; round < 2; ++round) {
            const Clock::time_point t0 = Clock::now();
            stack.push(make());
            // The clock is read before engineState() runs, which takes far longer than many edits
            // and would hide their cost.
            const double push = elapsed(t0, Clock::now());
            const QString after = engineState(model);
            if (after == start)
                fail(edit.name, clips, QStringLiteral("the command changed nothing"));
            if (round > 0 && after != afterCommand)
                fail(edit.name, clips,
                     QStringLiteral("a second command made another change than the first: ")
                         + difference(after, afterCommand));
            afterCommand = after;
            const Clock::time_point t1 = Clock::now();
            stack.undo();
            const double undo = elapsed(t1, Clock::now());
            const QString undone = engineState(model);
            if (undone != start)
                fail(edit.name, clips,
                     QStringLiteral("undo did not give the timeline back: ")
                         + difference(undone, start));
            // Deletes the undone command, so the next push starts with an empty stack as it does
            // in the timed loop.
            stack.clear();
            // The second round overwrites the first, so the estimate comes from a run in which
            // everything needed has been loaded already.
            cycle.command = push + undo;
        }
    }
    {
        // Made after the stack of commands is gone and the timeline is back at its start, so the
        // indices it captures are right.
        const BareChange bare = edit.makeBare(model);
        for (int round = 0; round < 2; ++round) {
            const Clock::time_point t0 = Clock::now();
            bare.apply();
            const double apply = elapsed(t0, Clock::now());
            const QString after = engineState(model);
            if (after == start)
                fail(edit.name, clips, QStringLiteral("the bare change changed nothing"));
            // The command's result serves as the measure here. If the bare change did less or
            // something else, the ratio of the two times would compare different work.
            if (!sameEdit(after, afterCommand))
                fail(edit.name, clips,
                     QStringLiteral("the bare change is not the command's change: ")
                         + difference(withoutBackground(after), withoutBackground(afterCommand)));
            const Clock::time_point t1 = Clock::now();
            bare.revert();
            const double revert = elapsed(t1, Clock::now());
            const QString reverted = engineState(model);
            if (reverted != start)
                fail(edit.name, clips,
                     QStringLiteral("the bare change was not taken back: ")
                         + difference(reverted, start));
            // Both halves count, because each timed iteration goes through the whole cycle even
            // though it records one half.
            cycle.bare = apply + revert;
        }
    }
    return describeChange(start, afterCommand);
}

// A cycle of 0.8 s would give 0.6 iterations and is raised to 3; one of 1 ms gives 500; one of 1
// microsecond would give 500000 and is held to 2000.
int iterationsFor(double cycleSeconds)
{
    if (BenchSupport::smokeRun())
        return 1;
    // Guards the division: a change too quick for the clock to notice gets the most iterations.
    if (cycleSeconds <= 0)
        return kMaxIterations;
    // The limits are applied while the value is still a double, so a huge quotient is cut down
    // before it is turned into an int.
    return int(qBound(double(kMinIterations), kBudgetSeconds / cycleSeconds,
                      double(kMaxIterations)));
}

// One benchmark times one half of the command's cycle: the push (with the
// making of the command, which may read the timeline too) or the undo.
// Every iteration makes the edit and undoes it, so the timeline is the same
// for each; the undone command is dropped outside the timing, so nothing
// piles up on the stack.
void BM_Command(benchmark::State& state, const Edit* edit, int clips, Mode mode)
{
    MultitrackModel& model = timeline(clips);
    // Declared before the stack and the factory, which makes it the last to be destroyed: by the
    // time it takes the preparation back, no command is left.
    Fixture fixture(model, *edit, clips);
    const MakeCommand make = edit->makeCommand(model);
    const std::pair<int, int> shape = shapeOf(model);
    // Creates the list before the loop so that the lookup is not repeated in it. The reference
    // stays valid while other benchmarks add their keys.
    std::vector<double>& samples = g_samples[SampleKey(edit->name, mode, clips)];
    QUndoStack stack;
    for (auto _ : state) {
        // Three readings split the cycle into push and undo. Both are made in every iteration, and
        // the mode decides which difference is recorded.
        const Clock::time_point start = Clock::now();
        stack.push(make());
        const Clock::time_point pushed = Clock::now();
        stack.undo();
        const Clock::time_point undone = Clock::now();
        stack.clear();
        const double seconds = mode == Push ? elapsed(start, pushed) : elapsed(pushed, undone);
        // The benchmark is registered for manual time, so this value is what counts and the
        // clearing and checking around it do not.
        state.SetIterationTime(seconds);
        samples.push_back(seconds);
        if (shapeOf(model) != shape)
            fail(edit->name, clips, QStringLiteral("an undo left the timeline otherwise"));
    }
    fixture.checkAtStart("over the timed commands");
}

// The bare change, timed the same way: made or taken back.
void BM_Bare(benchmark::State& state, const Edit* edit, int clips, Mode mode)
{
    MultitrackModel& model = timeline(clips);
    Fixture fixture(model, *edit, clips);
    // Captured once for all iterations, so finding clips and making ready media stays out of the
    // times. It also means that each round has to leave the timeline as these indices expect it.
    const BareChange bare = edit->makeBare(model);
    const std::pair<int, int> shape = shapeOf(model);
    std::vector<double>& samples = g_samples[SampleKey(edit->name, mode, clips)];
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        bare.apply();
        const Clock::time_point applied = Clock::now();
        bare.revert();
        const Clock::time_point reverted = Clock::now();
        const double seconds =
            mode == BareDo ? elapsed(start, applied) : elapsed(applied, reverted);
        state.SetIterationTime(seconds);
        samples.push_back(seconds);
        // A round that leaves something behind would make the next ones work on wrong indices, so
        // it stops at once instead of after the loop.
        if (shapeOf(model) != shape)
            fail(edit->name, clips, QStringLiteral("a bare change was not taken back"));
    }
    fixture.checkAtStart("over the timed bare changes");
}

// Summary

// The median of an edit's timed iterations in milliseconds, or a negative
// number when it was not timed.
double milliseconds(const Edit& edit, Mode mode, int clips)
{
    // Searches without creating an entry, so an edit that a benchmark filter left out stays absent
    // and is reported as not timed.
    const auto it = g_samples.find(SampleKey(edit.name, mode, clips));
    if (it == g_samples.end() || it->second.empty())
        return -1;
    std::vector<double> samples = it->second;
    std::sort(samples.begin(), samples.end());
    const size_t n = samples.size();
    // The middle value, or the mean of the two middle ones for an even count: 3, 4, 8 and 9 give
    // 6. A few slow iterations hardly move it, unlike the mean.
    const double median = n % 2 ? samples[n / 2] : (samples[n / 2 - 1] + samples[n / 2]) / 2;
    return median * 1000.0;
}

double ratio(double a, double b)
{
    // Passes on the negative mark of a missing time, and gives the same for a divisor of 0. The
    // callers can therefore test one sign and need no check of their own.
    return a >= 0 && b > 0 ? a / b : -1;
}

// The format must take exactly one double. Negative values stand for a missing figure and print as
// text.
QString figure(double value, const char* format)
{
    return value < 0 ? QStringLiteral("n/a") : QString::asprintf(format, value);
}

void printSummary(const std::vector<Edit>& edits, const std::vector<int>& sizes)
{
    std::printf("\nEach timeline edit, made by its command and bare (straight on the MLT playlists "
                "and tractor)\n");
    for (const Edit& edit : edits)
        std::printf("  %-18s command: %s\n  %-18s bare:    %s\n", edit.name, edit.commandText, "",
                    edit.bareText);

    std::printf("\nMedian milliseconds per edit. push: making the command and QUndoStack::push "
                "(its redo, which records the undo state); undo: QUndoStack::undo; bare do / "
                "back: the same change made and taken back on the engine alone\n");
    std::printf("%-18s %6s %10s %10s %10s %10s %10s %10s\n", "edit", "clips", "push", "undo",
                "bare do", "bare back", "push/bare", "undo/bare");
    for (const Edit& edit : edits) {
        for (int clips : sizes) {
            const double push = milliseconds(edit, Push, clips);
            const double undo = milliseconds(edit, Undo, clips);
            const double bareDo = milliseconds(edit, BareDo, clips);
            const double bareBack = milliseconds(edit, BareBack, clips);
            // The bare times get one decimal more than the command's, because some of them are a
            // few microseconds and would print as 0.003 or less.
            std::printf("%-18s %6d %10s %10s %10s %10s %10s %10s\n", edit.name, clips,
                        qPrintable(figure(push, "%.3f")), qPrintable(figure(undo, "%.3f")),
                        qPrintable(figure(bareDo, "%.4f")), qPrintable(figure(bareBack, "%.4f")),
                        qPrintable(figure(ratio(push, bareDo), "%.1fx")),
                        qPrintable(figure(ratio(undo, bareBack), "%.1fx")));
        }
        std::printf("%-18s growth from %d to %d clips: push %s, undo %s\n", "", kGrowthFromClips,
                    kTargetClips,
                    qPrintable(figure(ratio(milliseconds(edit, Push, kTargetClips),
                                            milliseconds(edit, Push, kGrowthFromClips)),
                                      "%.2fx")),
                    qPrintable(figure(ratio(milliseconds(edit, Undo, kTargetClips),
                                            milliseconds(edit, Undo, kGrowthFromClips)),
                                      "%.2fx")));
    }

    const auto has = [&sizes](int clips) {
        return std::find(sizes.begin(), sizes.end(), clips) != sizes.end();
    };
    // The table above works with any sizes, but a verdict needs both ends of the growth figure.
    // Without them the function ends here and prints neither PASS nor FAIL.
    if (!has(kTargetClips) || !has(kGrowthFromClips)) {
        std::printf("\nThe targets are read on the %d- and %d-clip timelines, not both timed "
                    "here\n",
                    kGrowthFromClips, kTargetClips);
        return;
    }
    std::printf("\nTargets at %d clips: push and undo each under %.0f ms, each at most %.0fx its "
                "bare change (push against bare do, undo against bare back), and each growing "
                "less than %.1fx from %d to %d clips\n",
                kTargetClips, kMaxMilliseconds, kMaxRatio, kMaxGrowth, kGrowthFromClips,
                kTargetClips);
    int passed = 0;
    QStringList cheap;
    for (const Edit& edit : edits) {
        QStringList failures;
        // Pairs each half of the command with the bare half that does the same work, so that a
        // push is not measured against taking back.
        const struct
        {
            const char* what;
            Mode mode;
            Mode bare;
        } halves[] = {{"push", Push, BareDo}, {"undo", Undo, BareBack}};
        bool cheapBare = false;
        for (const auto& half : halves) {
            const double t = milliseconds(edit, half.mode, kTargetClips);
            const double bare = milliseconds(edit, half.bare, kTargetClips);
            const double growth = ratio(t, milliseconds(edit, half.mode, kGrowthFromClips));
            // Time, ratio and growth are tested separately and each adds its own text, so one line
            // shows everything an edit misses. A figure that is absent counts as a failure, not as
            // a pass.
            if (t < 0)
                failures << QStringLiteral("%1 not timed").arg(half.what);
            else if (t >= kMaxMilliseconds)
                failures << QStringLiteral("%1 %2 ms").arg(half.what).arg(t, 0, 'f', 1);
            if (ratio(t, bare) < 0)
                failures << QStringLiteral("%1/bare not timed").arg(half.what);
            else if (ratio(t, bare) > kMaxRatio)
                failures << QStringLiteral("%1/bare %2x")
                                .arg(half.what)
                                .arg(ratio(t, bare), 0, 'f', 1);
            if (growth < 0)
                failures << QStringLiteral("%1 growth not timed").arg(half.what);
            else if (growth >= kMaxGrowth)
                failures << QStringLiteral("%1 growth %2x").arg(half.what).arg(growth, 0, 'f', 2);
            // With a ratio limit of 5 this is true for a bare change under 0.2 ms. One such half
            // is enough to mark the edit; the mark adds a note and does not alter the verdict.
            if (bare >= 0 && bare * kMaxRatio < 1.0)
                cheapBare = true;
        }
        if (cheapBare)
            cheap << QString::fromLatin1(edit.name);
        const char* mark = cheapBare ? " *" : "";
        if (failures.isEmpty()) {
            ++passed;
            std::printf("PASS %s%s\n", edit.name, mark);
        } else {
            std::printf("FAIL %s%s: %s\n", edit.name, mark,
                        qPrintable(failures.join(QStringLiteral(", "))));
        }
    }
    std::printf("%d of %d edits meet every target\n", passed, int(edits.size()));
    if (!cheap.isEmpty()) {
        std::printf("\n* The bare change of %s takes under %.1f ms at %d clips, so %.0fx of it is "
                    "under a millisecond. The ratio is still formed against that change exactly as "
                    "timed: the engine's own property set, or its playlist and tractor calls with "
                    "the events MLT sends for them. Nothing is added to the bare side, so such a "
                    "ratio can stay far over %.0fx while the command takes well under a "
                    "millisecond.\n",
                    qPrintable(cheap.join(QStringLiteral(", "))), 1.0 / kMaxRatio, kTargetClips,
                    kMaxRatio, kMaxRatio);
    }
}

// Keeps the order given and drops what is not in kSizes: 500,700,2000 gives 500 and 2000. Text
// that is no number converts to 0 and is dropped in the same way. An empty result is left to the
// caller, which treats it as an error.
std::vector<int> parseSizes(const char* list)
{
    std::vector<int> sizes;
    const QStringList items = QString::fromLatin1(list).split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (const QString& item : items) {
        const int clips = item.toInt();
        if (std::find(std::begin(kSizes), std::end(kSizes), clips) != std::end(kSizes))
            sizes.push_back(clips);
    }
    return sizes;
}

} // namespace

// The order of the steps matters: the environment first, then the program's own options, the
// application object, the settings, and only then the timelines, since each step reads what the
// earlier ones have set.
int main(int argc, char** argv)
{
    // Declared first and so removed last, after the application and the timelines that may still
    // use the folder are gone.
    QTemporaryDir home;
    if (!BenchSupport::useHome(home))
        return 1;
    // Has to come before the QApplication below, which chooses its display platform when it is
    // constructed.
    BenchSupport::useOffscreenDisplay();
    BenchSupport::useBuildTreeEngine();

    // Our own options go before Google Benchmark reads the rest. A smoke
    // run checks and times the smallest timeline alone.
    std::vector<int> sizes(std::begin(kSizes), std::end(kSizes));
    if (BenchSupport::smokeRun())
        sizes = {kSizes[0]};
    bool checkOnly = false;
    // Counts the arguments to keep. It starts at 1 because argv[0], the program's name, stays.
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--clips=", 8) == 0) {
            sizes = parseSizes(argv[i] + 8);
            if (sizes.empty()) {
                std::fprintf(stderr, "--clips takes some of 500, 1000 and 2000\n");
                return 1;
            }
        } else if (std::strcmp(argv[i], "--check-only") == 0) {
            checkOnly = true;
        } else {
            // Moves the argument down over the ones taken out. The write position is never ahead
            // of the read position, so nothing unread is overwritten.
            argv[kept++] = argv[i];
        }
    }
    // From here on the later readers see the shortened list; an option of this program left in it
    // would reach Google Benchmark.
    argc = kept;

    QApplication app(argc, argv);
    BenchSupport::nameApplication();
    BenchSupport::quietEngine();
    qInstallMessageHandler(silentMessages);
    // As a user's timeline is by default, and without waveform work in the
    // background.
    TamselSettings::singleton().setTimelineRippleAllTracks(false);
    TamselSettings::singleton().setTimelineShowWaveforms(false);
    TamselSettings::singleton().setPlayerGPU(false);

    if (!BenchSupport::readOptions(argc, argv))
        return 1;
    {
        // A block of its own, so that the clip is freed as soon as its XML is kept. The colour is
        // the one the bare changes use for their ready clips, which the comparison of the states
        // needs.
        QScopedPointer<Mlt::Producer> clip(colourClip("#ff336699"));
        g_clipXml = Mlt::Controller::singleton()->XML(clip.data());
    }
    // Stays alive and unchanged until main returns, as the fixtures and the registered benchmarks
    // refer to its elements.
    const std::vector<Edit> edits = makeEdits();
    int status = 0;
    {
        // Bounds the life of the timelines: they are destroyed at the end of this block, while the
        // controller and its profile still exist.
        std::map<int, std::unique_ptr<MultitrackModel>> models;
        g_models = &models;

        std::printf("Checking every edit: its command changes the timeline, its undo gives it "
                    "back, and the bare change leaves it as the command does\n");
        // All checks on all sizes come before the first timing. They also measure the cycles from
        // which the iterations are worked out below.
        for (int clips : sizes) {
            MultitrackModel& model = timeline(clips);
            // CompositeTrack and BlendMode work on this transition without testing for it, so its
            // absence is reported here once for each size.
            if (!model.getCompositeTransition(mltIndexOf(model, kVideoRow)))
                fail("setup", clips, QStringLiteral("V2 has no compositing transition"));
            for (const Edit& edit : edits) {
                const QString change = check(model, edit, clips);
                // The change is described for the first size alone, as the others differ in their
                // counts and would repeat the same list.
                if (clips == sizes.front())
                    std::printf("  %-18s %s\n", edit.name, qPrintable(change));
            }
            std::printf("  all %d edits checked on %d clips\n", int(edits.size()), clips);
            // A later failure ends in abort, which does not flush standard output; without this
            // the progress up to then could be lost when the output goes to a file.
            std::fflush(stdout);
        }

        if (!checkOnly) {
            for (const Edit& edit : edits) {
                for (int clips : sizes) {
                    const Cycle cycle = g_cycles[{edit.name, clips}];
                    const std::string suffix = "/" + std::to_string(clips);
                    const std::string name = edit.name;
                    // Four benchmarks for each edit and size, named like Split/Push/500, so that a
                    // filter can pick an edit, a half or a size.
                    const struct
                    {
                        const char* label;
                        Mode mode;
                    } modes[] = {{"/Push", Push}, {"/Undo", Undo}, {"/BareDo", BareDo},
                                 {"/BareBack", BareBack}};
                    for (const auto& m : modes) {
                        const bool command = m.mode == Push || m.mode == Undo;
                        const std::string full = name + m.label + suffix;
                        // The arguments after the function are stored and passed on when the
                        // benchmark runs. The edit goes as a pointer into the list, the rest by
                        // value.
                        auto* benchmark =
                            command ? benchmark::RegisterBenchmark(full.c_str(), BM_Command, &edit,
                                                                   clips, m.mode)
                                    : benchmark::RegisterBenchmark(full.c_str(), BM_Bare, &edit,
                                                                   clips, m.mode);
                        // A fixed number of iterations replaces Google Benchmark's own search for
                        // one. That search would call the function several times, and each call
                        // prepares the timeline and compares its whole state.
                        benchmark->UseManualTime()
                            ->Unit(benchmark::kMicrosecond)
                            ->Iterations(iterationsFor(command ? cycle.command : cycle.bare));
                    }
                }
            }
            // The exit status is the one from this run. The PASS and FAIL lines of the summary are
            // printed and do not change it.
            status = BenchSupport::runBenchmarks();
            printSummary(edits, sizes);
        } else {
            // runBenchmarks() is not reached on this path, so Google Benchmark is closed here
            // instead.
            benchmark::Shutdown();
        }
        // Cleared before the map goes out of scope at the end of the block, so that no pointer to
        // a destroyed map is left.
        g_models = nullptr;
    }
    // Comes after the block above because the tracks and clips of the models were made with the
    // controller's profile.
    Mlt::Controller::destroy();
    return status;
}
