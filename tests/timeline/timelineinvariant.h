#ifndef TIMELINEINVARIANT_H
#define TIMELINEINVARIANT_H

#include <QFlags>
#include <QStringList>
#include <QtTest/QTest>

class MultitrackModel;

// Checks that a timeline model and its MLT tractor agree, and that the
// tractor has the timeline's layout. Meant to run after every edit of a
// model test: each problem found is one line of the result.
//
// What it checks:
// - without a tractor: no rows;
// - the tractor's "orvanta" marker; track 0 the background playlist with one
//   black clip exactly as long as the longest track (at least one frame);
// - one row per other tractor track, the records' tractor indexes distinct;
//   row order (video tracks first in descending tractor index, then the
//   other kinds, each in ascending index); numbers 0..n-1 per kind in
//   ascending index; each playlist's kind markers and a name;
// - the track roles against the playlists (name, kind, mute, hidden, lock,
//   duration, composite, default track) and the clip roles against the
//   entries (blank, start, duration, in, out, transition, kind);
// - the tractor's transitions: one "mix" from track 0 per video and audio
//   track, at most one compositing transition per video track (none when
//   its service is missing) from the bottom video track (from track 0 for
//   the bottom one), none for other kinds and none left on an index that is
//   no track;
// - transition entries: a clip on each side, two tracks of the entry's
//   length N taken from the frames next to the neighbours (A's in is the
//   left clip's out + 1, B's out the right clip's in - 1), "orvanta:transition"
//   = "lumaMix" on the tractor, and in it one wipe and one audio mix from A
//   to B over frames 0..N-1;
// - optionally the shape of the blanks and the mix references.
class TimelineInvariant
{
public:
    enum Check
    {
        // Everything but the optional checks below.
        BasicChecks = 0x0,
        // No two blanks next to each other, no blank at the end, the
        // one-frame placeholder on an empty track, no blank on the main
        // video track. Edits that do not tidy blanks turn it off.
        BlankShape = 0x1,
        // Every transition entry linked to its neighbours as MLT's own mix
        // leaves it.
        MixReferences = 0x2,
        DefaultChecks = BlankShape
    };
    Q_DECLARE_FLAGS(Checks, Check)

    static QStringList problems(const MultitrackModel& model, Checks checks = DefaultChecks);
};

Q_DECLARE_OPERATORS_FOR_FLAGS(TimelineInvariant::Checks)

// Fails the current test with every problem found.
#define VERIFY_TIMELINE_CHECKS(model, checks)                                                      \
    do {                                                                                           \
        const QStringList timelineProblems_ = TimelineInvariant::problems((model), (checks));      \
        QVERIFY2(timelineProblems_.isEmpty(),                                                      \
                 qPrintable(timelineProblems_.join(QLatin1Char('\n'))));                           \
    } while (false)

#define VERIFY_TIMELINE(model) VERIFY_TIMELINE_CHECKS(model, TimelineInvariant::DefaultChecks)

#endif // TIMELINEINVARIANT_H
