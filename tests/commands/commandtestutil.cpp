/*
 * Turns a timeline into text that can be compared and drives it through random edits, so a test
 * can tell whether undo and redo bring back the same project. The text goes from the engine's XML
 * through normalisedXml and strip, which drop what may differ between equal projects, and
 * xmlDifference reports where two such texts part. The edits go from randomCommand onto the
 * caller's undo stack in runRandomSteps, which calls the caller's check after a step. Each random
 * choice comes from the one generator passed in, so a seed replays its run only from the same
 * starting model. startEngine has to come before the rest, as it fixes the number format and the
 * settings.
 */
#include "commandtestutil.h"

#include "logcapture.h"
#include "randomfilteredit.h"
#include "randomtransitionedit.h"
#include "timelinefixture.h"
#include "timelinehost.h"

#include "addtrackcommand.h"
#include "appendclipcommand.h"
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
#include "splitcommand.h"
#include "trimclipincommand.h"
#include "trimclipoutcommand.h"

#include <mltcontroller.h>
#include <tamselsettings.h>

#include <Mlt.h>

#include <QDomDocument>
#include <QHash>
#include <QMap>
#include <QScopedPointer>
#include <QUndoStack>

#include <clocale>
#include <cstdio>
#include <memory>

namespace CommandTest {

bool startEngine()
{
    // Qt's application object takes over the user's locale on Unix, so this has to run after it is
    // constructed. Otherwise a locale with a decimal comma would write and read 0.5 in a form that
    // project files do not use.
    std::setlocale(LC_NUMERIC, "C");
    LogCapture::instance();
    TamselSettings::singleton().setTimelineShowWaveforms(false);
    TamselSettings::singleton().setPlayerGPU(false);
    TamselSettings::singleton().setTimelineRippleAllTracks(false);
    return Mlt::Controller::singleton() != nullptr;
}

int randomInt(std::mt19937& random, int low, int high)
{
    // The distribution below is undefined for an empty range, so this test has to come first. A
    // range of 5 to 4 gives 5 and takes no number from the generator.
    if (high < low)
        return low;
    // The standard leaves the mapping from generator to range open, so a seed replays the same
    // edits only with the same standard library.
    return std::uniform_int_distribution<int>(low, high)(random);
}

namespace {

// Works in place on the element and everything below it. A QDomElement is a handle, so the copy
// passed here still edits the caller's document, and the one id map is shared by the whole
// recursion.
void strip(QDomElement element, QHash<QString, QString>& ids)
{
    // MLT numbers the ids of what it writes in the order it meets them;
    // renumbered in document order they compare across saves.
    if (element.hasAttribute(QStringLiteral("id")) && element.tagName() != QLatin1String("mlt")) {
        const QString id = element.attribute(QStringLiteral("id"));
        // The size before the insert is the next free number: the first id met becomes s0, the
        // second s1. An id met again keeps the number it has.
        if (!ids.contains(id))
            ids.insert(id, QStringLiteral("s%1").arg(ids.size()));
        element.setAttribute(QStringLiteral("id"), ids.value(id));
    }
    if (element.hasAttribute(QStringLiteral("producer"))) {
        const QString id = element.attribute(QStringLiteral("producer"));
        // A reference whose definition has not been met yet keeps its old text. The numbering thus
        // relies on definitions standing before their uses, which is how MLT writes them.
        element.setAttribute(QStringLiteral("producer"), ids.value(id, id));
    }
    for (QDomNode node = element.firstChild(); !node.isNull();) {
        // Taken before the child may be removed, because a removed node no longer has siblings to
        // go on from.
        QDomNode next = node.nextSibling();
        QDomElement child = node.toElement();
        // A fade set back to 0 frames keeps its filters with an empty span
        // (out before in): they do nothing, as no filter at all.
        if (!child.isNull() && child.tagName() == QLatin1String("filter")
            && (child.attribute(QStringLiteral("out")).contains(QLatin1Char('-'))
                || child.attribute(QStringLiteral("in")) > child.attribute(QStringLiteral("out")))) {
            // Dropped before the recursion reaches it, so its id takes no number and the ids that
            // follow match those of a project without the filter.
            element.removeChild(child);
            node = next;
            continue;
        }
        if (!child.isNull()) {
            // Apart from names that start with an underscore, a property goes only when both name
            // and value match. An orvanta:lock of 1 therefore stays in the text and still counts
            // as a difference.
            const QString name = child.attribute(QStringLiteral("name"));
            // What MLT's XML loader adds to a producer it reads back: its
            // mark.
            if (child.tagName() == QLatin1String("property")
                && (name.startsWith(QLatin1Char('_'))
                    || (name == QLatin1String("xml") && child.text() == QLatin1String("was here"))
                    || (name == QLatin1String("seekable") && child.text() == QLatin1String("1"))
                    // An unlocked track reads the same with the lock
                    // switch absent or written as 0.
                    || (name == QLatin1String("orvanta:lock") && child.text() == QLatin1String("0"))))
                element.removeChild(child);
            else
                strip(child, ids);
        }
        node = next;
    }
    // The order properties were set in means nothing to MLT.
    QMultiMap<QString, QDomElement> properties;
    // Only gathers the properties, sorted by name. Removing them during this walk would cut the
    // chain of siblings it follows.
    for (QDomElement child = element.firstChildElement(QStringLiteral("property")); !child.isNull();
         child = child.nextSiblingElement(QStringLiteral("property")))
        properties.insert(child.attribute(QStringLiteral("name")), child);
    // Removal does not destroy the elements: the handles in the map keep them, with their
    // contents, until they are put back.
    for (QDomElement child : properties)
        element.removeChild(child);
    // Read after the removal, so it is the first child that is not a property. Inserting each
    // property before this same node keeps the map's order: b, a, filter becomes a, b, filter.
    // With no other child there is no anchor, and appending gives the same order.
    const QDomNode anchor = element.firstChild();
    for (QDomElement child : properties) {
        if (anchor.isNull())
            element.appendChild(child);
        else
            element.insertBefore(child, anchor);
    }
}


// Entries on the row that are clips (neither blanks nor transitions).
QList<int> clipEntries(MultitrackModel& model, int row)
{
    // Holds playlist indexes, which count blanks and transitions too. A row of gap, clip, gap,
    // clip gives 1 and 3, and these numbers go to the commands as they are.
    QList<int> result;
    const std::unique_ptr<Mlt::Playlist> playlist = model.trackPlaylist(row);
    for (int i = 0; playlist && i < playlist->count(); ++i) {
        if (!playlist->is_blank(i) && !model.isTransition(*playlist, i))
            result << i;
    }
    return result;
}

// Looks at the entries on both sides of the clip. For the first entry that asks isTransition about
// index -1, and for the last about the playlist's count.
bool touchesTransition(MultitrackModel& model, int row, int clip)
{
    const std::unique_ptr<Mlt::Playlist> playlist = model.trackPlaylist(row);
    return playlist
        && (model.isTransition(*playlist, clip - 1) || model.isTransition(*playlist, clip + 1));
}

// The length in frames with blanks included, or 0 for a row without a playlist.
int trackLength(MultitrackModel& model, int row)
{
    const std::unique_ptr<Mlt::Playlist> playlist = model.trackPlaylist(row);
    return playlist ? playlist->get_playtime() : 0;
}

bool isLocked(MultitrackModel& model, int row)
{
    return model.data(model.index(row, 0), MultitrackModel::LockedRole).toBool();
}

} // namespace

namespace {

QString normalisedXml(Mlt::Service* service)
{
    // Parsed into a tree first, so that strip can remove and reorder elements instead of patching
    // text.
    QDomDocument document;
    document.setContent(Mlt::Controller::singleton()->XML(service));
    QDomElement root = document.documentElement();
    // MLT keeps here the directory that relative paths start from, which says nothing about the
    // timeline's content.
    root.removeAttribute(QStringLiteral("root"));
    QHash<QString, QString> ids;
    strip(root, ids);
    // The indented form puts elements on lines of their own, which xmlDifference needs to narrow a
    // difference down to a few lines.
    return document.toString(1);
}

} // namespace

QString projectXml(MultitrackModel& model)
{
    // Without a tractor the text is empty, so two empty models compare equal and a first track
    // shows up as a change.
    return model.tractor() ? normalisedXml(model.tractor()) : QString();
}

QString projectRowsXml(MultitrackModel& model)
{
    if (!model.tractor())
        return QString();
    QString text;
    for (int row = 0; row < model.trackList().size(); ++row) {
        const Track& track = model.trackList().at(row);
        text += QStringLiteral("row %1 kind %2\n").arg(row).arg(track.type);
        const std::unique_ptr<Mlt::Playlist> playlist = model.trackPlaylist(row);
        // Each playlist is normalised by itself and its ids start again at s0, so a clip added on
        // one row cannot renumber the ids in another row's text.
        text += playlist ? normalisedXml(playlist.get()) : QStringLiteral("no playlist\n");
        QScopedPointer<Mlt::Transition> composite(model.getCompositeTransition(track.mlt_index));
        if (composite) {
            // a_track is an index inside the tractor, and printing it would bring back the
            // dependence on track order. It is translated to the row with that mlt_index: if row 1
            // has mlt_index 3, an a_track of 3 prints as row 1. An index that belongs to no row
            // prints as -1.
            text += QStringLiteral("composite %1 disable %2 from row %3\n")
                        .arg(QString::fromLatin1(composite->get("mlt_service")))
                        .arg(composite->get_int("disable"))
                        .arg([&]() {
                            const int a = composite->get_int("a_track");
                            for (int r = 0; r < model.trackList().size(); ++r) {
                                if (model.trackList().at(r).mlt_index == a)
                                    return r;
                            }
                            return -1;
                        }());
        }
        // Only the presence of the mix is written, so a change to its properties does not show in
        // this text.
        QScopedPointer<Mlt::Transition> mix(model.getTransition(QStringLiteral("mix"), track.mlt_index));
        text += mix ? QStringLiteral("mix\n") : QString();
    }
    // Track 0 of the tractor is not reached through the rows above, so without this a background
    // of the wrong length would go unnoticed.
    QScopedPointer<Mlt::Producer> background(model.tractor()->track(0));
    text += background ? normalisedXml(background.data()) : QString();
    return text;
}

QString xmlDifference(const QString& actual, const QString& expected)
{
    if (actual == expected)
        return QString();
    const QStringList a = actual.split(QLatin1Char('\n'));
    const QStringList e = expected.split(QLatin1Char('\n'));
    int first = 0;
    // Stops at the end of the shorter text too. When one text is the beginning of the other, first
    // is the shorter one's line count, and only the longer one has lines left to show from there.
    while (first < a.size() && first < e.size() && a.at(first) == e.at(first))
        ++first;
    QString text = QStringLiteral("projects differ from line %1\nactual:\n").arg(first + 1);
    for (int i = qMax(0, first - 3); i < qMin(a.size(), first + 8); ++i)
        text += a.at(i) + QLatin1Char('\n');
    text += QStringLiteral("expected:\n");
    for (int i = qMax(0, first - 3); i < qMin(e.size(), first + 8); ++i)
        text += e.at(i) + QLatin1Char('\n');
    return text;
}

QString clipXml(const QString& label, int in, int out)
{
    QScopedPointer<Mlt::Producer> clip(TimelineFixture::colourClip(label, 1000));
    // Both ends are included, so 10 to 19 is a clip of ten frames.
    clip->set_in_and_out(in, out);
    return Mlt::Controller::singleton()->XML(clip.data());
}

void makeProject(MultitrackModel& model)
{
    TimelineFixture::makeDefaultTimeline(model);
    TimelineFixture::setEntries(model, 0, QStringLiteral("_50 D:0-59 _10 G:100-139"));
    TimelineFixture::setEntries(model, 1, QStringLiteral("A:0-99 B:0-49 C:0-79"));
    TimelineFixture::setEntries(model, 2, QStringLiteral("E:0-99 _20 F:0-29"));
    TimelineFixture::setEntries(model, 3, QStringLiteral("_1"));
    // Runs after the rows are filled, since a later change to their length would not be taken into
    // account.
    model.adjustBackgroundDuration();
}

// A null result is normal and means that the caller should draw again. The caller owns the command
// and should push it before anything else changes the model, because its row, clip and position
// numbers were read from the model as it is now.
QUndoCommand* randomCommand(MultitrackModel& model, std::mt19937& random, QString* description,
                            bool withTrackCommands)
{
    const int tracks = model.trackList().size();
    // With no rows there is nothing to pick a clip or track from, so a track is added even when
    // withTrackCommands is false.
    if (tracks == 0) {
        *description = QStringLiteral("add video track");
        return new Timeline::AddTrackCommand(model, TrackTypeVideo);
    }
    // Filter edits, when a window with filter panels is around the model.
    if (FilterController* filters = model.host() ? model.host()->filterController() : nullptr) {
        // Without a filter controller this number is not drawn, so the same seed gives other edits
        // with a host than without. With one, a quarter of the draws are filter edits, a quarter
        // transition edits and half reach the switch below.
        if (randomInt(random, 0, 3) == 0)
            return randomFilterCommand(model, *filters, random, description);
    }
    // Transition edits and the other clip commands, with track commands
    // or without.
    if (randomInt(random, 0, 2) == 0)
        return randomTransitionCommand(model, random, description);
    const int row = randomInt(random, 0, tracks - 1);
    const QList<int> clips = clipEntries(model, row);
    const int length = trackLength(model, row);
    // The order of the cases matters: without track commands the draw ends at 12, which keeps the
    // clip edits and mute but leaves out hide, name, composite, lock and the cases that add or
    // remove tracks. A new clip edit has to be numbered below that limit.
    const int kind = randomInt(random, 0, withTrackCommands ? 19 : 12);
    // Gives H to M, none of which makeProject uses, so a clip added at random can be told from the
    // clips of the starting project.
    const QString label = QString(QChar('H' + randomInt(random, 0, 5)));
    const int in = randomInt(random, 0, 200);
    const int out = in + randomInt(random, 10, 80);
    auto describe = [&](const QString& text) { *description = text; };
    // Rows of other types can turn up through the add track case, and the cases that place new
    // clips turn them down.
    const bool clipTrack = model.getTrackType(row) == TrackTypeVideo
                           || model.getTrackType(row) == TrackTypeAudio;

    switch (kind) {
    case 0:
        if (!clipTrack || isLocked(model, row))
            return nullptr;
        describe(QStringLiteral("append %1 %2-%3 to %4").arg(label).arg(in).arg(out).arg(row));
        return new Timeline::AppendClipCommand(model, row, clipXml(label, in, out));
    case 1: {
        if (!clipTrack || isLocked(model, row))
            return nullptr;
        const int position = randomInt(random, 0, length);
        describe(QStringLiteral("insert %1 %2-%3 into %4 at %5")
                     .arg(label).arg(in).arg(out).arg(row).arg(position));
        return new Timeline::InsertClipCommand(model, row, position, clipXml(label, in, out));
    }
    case 2: {
        if (!clipTrack || isLocked(model, row))
            return nullptr;
        // May lie up to 20 frames past the row's end, unlike the insert above, which stops at the
        // end.
        const int position = randomInt(random, 0, length + 20);
        describe(QStringLiteral("overwrite %1 %2-%3 onto %4 at %5")
                     .arg(label).arg(in).arg(out).arg(row).arg(position));
        return new Timeline::OverwriteClipCommand(model, row, position, clipXml(label, in, out));
    }
    case 3:
    case 4: {
        if (clips.isEmpty() || isLocked(model, row))
            return nullptr;
        const int clip = clips.at(randomInt(random, 0, clips.size() - 1));
        // The timeline takes the transitions on a clip away first, in a step
        // of its own.
        if (touchesTransition(model, row, clip))
            return nullptr;
        if (kind == 3) {
            describe(QStringLiteral("lift %1 of %2").arg(clip).arg(row));
            return new Timeline::LiftClipCommand(model, row, clip, QString());
        }
        describe(QStringLiteral("remove %1 of %2").arg(clip).arg(row));
        return new Timeline::RemoveClipCommand(model, row, clip, QString());
    }
    case 5:
    case 6: {
        if (clips.isEmpty())
            return nullptr;
        const int clip = clips.at(randomInt(random, 0, clips.size() - 1));
        // One draw in four picks from all tracks, the clip's own among them. With four tracks, 3
        // moves in 16 aim at another row.
        const int toTrack = randomInt(random, 0, 3) == 0 ? randomInt(random, 0, tracks - 1) : row;
        // A clip that starts at 20 with a draw of -60 ends up at 0 instead of at a negative
        // position.
        const int position = qMax(0, model.getStartPositionOfClip(row, clip) + randomInt(random, -60, 60));
        if (!model.moveClipValid(row, toTrack, clip, position))
            return nullptr;
        describe(QStringLiteral("move %1 of %2 to %3 at %4").arg(clip).arg(row).arg(toTrack).arg(position));
        return new Timeline::MoveClipCommand(model, row, toTrack, clip, position);
    }
    case 7:
    case 8: {
        if (clips.isEmpty())
            return nullptr;
        const int clip = clips.at(randomInt(random, 0, clips.size() - 1));
        int delta = randomInt(random, -15, 15);
        // A trim by 0 frames would be a step without an effect, so it becomes a trim by 1.
        if (delta == 0)
            delta = 1;
        const bool ripple = randomInt(random, 0, 1) == 1;
        if (kind == 7) {
            if (!model.trimClipInValid(row, clip, delta, ripple))
                return nullptr;
            describe(QStringLiteral("trim in %1 of %2 by %3%4").arg(clip).arg(row).arg(delta)
                         .arg(ripple ? " ripple" : ""));
            return new Timeline::TrimClipInCommand(model, row, clip, delta, ripple);
        }
        if (!model.trimClipOutValid(row, clip, delta, ripple))
            return nullptr;
        describe(QStringLiteral("trim out %1 of %2 by %3%4").arg(clip).arg(row).arg(delta)
                     .arg(ripple ? " ripple" : ""));
        return new Timeline::TrimClipOutCommand(model, row, clip, delta, ripple);
    }
    case 9: {
        if (clips.isEmpty() || isLocked(model, row))
            return nullptr;
        const int clip = clips.at(randomInt(random, 0, clips.size() - 1));
        const int start = model.getStartPositionOfClip(row, clip);
        const int count = model.data(model.index(clip, 0, model.index(row, 0)),
                                     MultitrackModel::DurationRole).toInt();
        // With fewer than six frames the range below would be empty. A clip of 6 frames at 100 can
        // only be split at 102, one of 10 frames at 102 to 106.
        if (count < 6)
            return nullptr;
        // As the timeline controller asks: both parts keep a few frames.
        const int position = randomInt(random, start + 2, start + count - 4);
        describe(QStringLiteral("split %1 of %2 at %3").arg(clip).arg(row).arg(position));
        return new Timeline::SplitCommand(model, row, clip, position);
    }
    case 10:
    case 11: {
        if (clips.isEmpty())
            return nullptr;
        const int clip = clips.at(randomInt(random, 0, clips.size() - 1));
        // 0 is in the range on purpose of the comparison too: it sets a fade back to nothing,
        // which is the case strip drops empty filters for.
        const int duration = randomInt(random, 0, 20);
        if (kind == 10) {
            describe(QStringLiteral("fade in %1 of %2 to %3").arg(clip).arg(row).arg(duration));
            return new Timeline::FadeInCommand(model, row, clip, duration);
        }
        describe(QStringLiteral("fade out %1 of %2 to %3").arg(clip).arg(row).arg(duration));
        return new Timeline::FadeOutCommand(model, row, clip, duration);
    }
    case 12:
        describe(QStringLiteral("mute %1").arg(row));
        return new Timeline::MuteTrackCommand(model, row);
    case 13:
        describe(QStringLiteral("hide %1").arg(row));
        return new Timeline::HideTrackCommand(model, row);
    case 14:
        describe(QStringLiteral("name %1").arg(row));
        return new Timeline::NameTrackCommand(model, row, QStringLiteral("Track %1").arg(label));
    case 15:
        describe(QStringLiteral("composite %1").arg(row));
        return new Timeline::CompositeTrackCommand(
            model, row, randomInt(random, 0, 1) ? Qt::Checked : Qt::Unchecked);
    // A locked row always draws an unlock here, while an unlocked one is locked one time in three.
    case 16: {
        // Rarely left locked, so the other edits still find tracks to work on.
        const bool lock = randomInt(random, 0, 2) == 0 && !isLocked(model, row);
        describe(QStringLiteral("lock %1 %2").arg(row).arg(lock));
        return new Timeline::LockTrackCommand(model, row, lock);
    }
    case 17: {
        // At 8 tracks one more is still added, so the edits drawn here take a smaller project to 9
        // tracks at most.
        if (tracks > 8)
            return nullptr;
        // Counts on the enum having four values in a row from TrackTypeAudio on.
        const TrackType type = TrackType(TrackTypeAudio + randomInt(random, 0, 3));
        describe(QStringLiteral("add track %1").arg(type));
        return new Timeline::AddTrackCommand(model, type);
    }
    case 18:
        if (tracks > 8)
            return nullptr;
        describe(QStringLiteral("insert track at %1").arg(row));
        return new Timeline::InsertTrackCommand(model, row);
    case 19:
        // The last track is never removed by this case, so later draws still have a row to work
        // on.
        if (tracks < 2)
            return nullptr;
        describe(QStringLiteral("remove track %1").arg(row));
        return new Timeline::RemoveTrackCommand(model, row);
    }
    return nullptr;
}

QString runRandomSteps(MultitrackModel& model, QUndoStack& stack, std::mt19937& random, int steps,
                       QStringList& log, const std::function<QString()>& check,
                       bool withTrackCommands)
{
    // ORVANTA_UNDO_TRACE=1 prints each step as it runs, to follow a failing
    // seed up to a crash or to the step before a failed check.
    const bool trace = qEnvironmentVariableIsSet("ORVANTA_UNDO_TRACE");
    for (int step = 0; step < steps; ++step) {
        // Undo and redo each get one draw in ten. When the stack cannot do what was drawn, the
        // step makes a new command instead, so on a fresh stack the first step is always an
        // attempt at one.
        const int draw = randomInt(random, 0, 9);
        if (draw == 0 && stack.canUndo()) {
            // Logged before the undo, because afterwards undoText names the command below it. The
            // same holds for the redo.
            log << QStringLiteral("undo %1").arg(stack.undoText());
            stack.undo();
        } else if (draw == 1 && stack.canRedo()) {
            log << QStringLiteral("redo %1").arg(stack.redoText());
            stack.redo();
        } else {
            QString description;
            QUndoCommand* command = nullptr;
            for (int attempt = 0; attempt < 20 && !command; ++attempt)
                command = randomCommand(model, random, &description, withTrackCommands);
            // After twenty draws without a command the step is passed over: nothing is logged and
            // check does not run, as the stack has not moved.
            if (!command)
                continue;
            log << description;
            // The stack takes ownership and runs the command's redo at once. It may also merge the
            // command into the one before it and delete it, so the pointer must not be used after
            // this.
            stack.push(command);
        }
        if (trace && !log.isEmpty())
            fprintf(stderr, "step %d, index %d: %s\n", step, stack.index(), qPrintable(log.last()));
        const QString problem = check();
        if (!problem.isEmpty())
            return problem;
    }
    return QString();
}

// Expects the edit to be the last step on the stack, and before to have been taken ahead of it
// with the same text function.
QString undoRedoProblems(MultitrackModel& model, QUndoStack& stack, const QString& before,
                         const ProjectText& text, TimelineInvariant::Checks checks)
{
    // Has to be read before the undo, since it is what the redo is measured against.
    const QString after = text(model);
    if (after == before)
        return QStringLiteral("the edit changed nothing");
    // Gathers broken invariants and the text difference together, so one failure message shows
    // both.
    const auto check = [&](const char* step, const QString& expected) {
        QStringList problems = TimelineInvariant::problems(model, checks);
        const QString difference = xmlDifference(text(model), expected);
        if (!difference.isEmpty())
            problems << difference;
        return problems.isEmpty() ? QString()
                                  : QStringLiteral("after %1:\n").arg(QLatin1String(step))
                                        + problems.join(QLatin1Char('\n'));
    };
    stack.undo();
    QString problems = check("undo", before);
    // A redo from a wrong state would say nothing useful, so the run ends here and leaves the step
    // undone. When all goes well the stack ends where it began.
    if (!problems.isEmpty())
        return problems;
    stack.redo();
    return check("redo", after);
}

} // namespace CommandTest
