/*
 * Draws one edit at random and turns it into an undo command the caller can push, or into null
 * when the draw cannot be carried out. A track is chosen first, mostly one that already has
 * transitions, then its entries are sorted into clips, transitions and clips that follow a clip,
 * and a number picks the kind of edit. Every edit that has a validity check in the model is put to
 * it before its command is built. Apart from the text for failure messages the function keeps no
 * state: equal models and equal generator states give equal draws, so the order of the random
 * calls is part of the result.
 */
#include "randomtransitionedit.h"

#include "commandtestutil.h"

#include "addtransitionbytrimincommand.h"
#include "addtransitionbytrimoutcommand.h"
#include "addtransitioncommand.h"
#include "changeblendmodecommand.h"
#include "clipsselectcommand.h"
#include "moveinsertclipcommand.h"
#include "multitrackmodel.h"
#include "removetransitioncommand.h"
#include "removetransitionsonclipcommand.h"
#include "timelinehost.h"
#include "transitiondurationsettingcommand.h"
#include "transitionpropertycommand.h"
#include "trimtransitionincommand.h"
#include "trimtransitionoutcommand.h"
#include "updateclipcommand.h"

#include <mltcontroller.h>

#include <Mlt.h>

#include <QScopedPointer>

#include <functional>
#include <memory>

namespace CommandTest {

namespace {

// The list must have an entry, since an empty one would ask for a number from 0 to -1. Callers
// test isEmpty() first.
template <typename T>
T pick(std::mt19937& random, const QList<T>& list)
{
    return list.at(randomInt(random, 0, list.size() - 1));
}

// The entries of a row of one kind.
QList<int> entriesWhere(MultitrackModel& model, int row,
                        const std::function<bool(Mlt::Playlist&, int)>& test)
{
    QList<int> result;
    // A row without a playlist gives null here. The loop condition tests it, so such a row yields
    // an empty list.
    const std::unique_ptr<Mlt::Playlist> playlist = model.trackPlaylist(row);
    for (int i = 0; playlist && i < playlist->count(); ++i) {
        if (test(*playlist, i))
            result << i;
    }
    return result;
}

// An index outside the playlist counts as no clip. That lets a caller ask about i - 1 at entry 0
// without a check of its own.
bool isClip(MultitrackModel& model, Mlt::Playlist& playlist, int i)
{
    return i >= 0 && i < playlist.count() && !playlist.is_blank(i) && !model.isTransition(playlist, i);
}

// Entries are children of their track's index, so the row goes in as parent and the entry as the
// child's row.
int length(MultitrackModel& model, int row, int i)
{
    return model.data(model.index(i, 0, model.index(row, 0)), MultitrackModel::DurationRole).toInt();
}

// Whether the gaps are as a closed trim leaves them, which is how a drag
// finds the timeline: the trims that resize transitions close themselves as
// a drag does, and that tidies the gaps of every track.
bool atRest(MultitrackModel& model)
{
    for (int row = 0; row < model.trackList().size(); ++row) {
        const std::unique_ptr<Mlt::Playlist> playlist = model.trackPlaylist(row);
        if (!playlist)
            continue;
        const int count = playlist->count();
        for (int i = 0; i < count; ++i) {
            // Three kinds of gap mean the timeline is not at rest: one right after another gap,
            // one on the main video track next to other entries, and one at the end of a track. A
            // track that holds nothing but a single gap of one frame still passes; the same gap
            // with a length of 30 does not.
            if (!playlist->is_blank(i))
                continue;
            if ((i > 0 && playlist->is_blank(i - 1)) || (model.isMainVideoTrack(row) && count > 1)
                || (i == count - 1 && !(count == 1 && playlist->clip_length(0) == 1)))
                return false;
        }
    }
    return true;
}

// The XML of a changed copy of the clip, as a clip panel reports it: the
// same media from new in and out points, which take in the frames the
// transitions next to it play.
QString changedCopy(MultitrackModel& model, int row, int clip, std::mt19937& random,
                    bool* touchesTransition)
{
    // A null result leaves touchesTransition as the caller set it, so the caller gives it a value
    // beforehand.
    const std::unique_ptr<Mlt::Playlist> playlist = model.trackPlaylist(row);
    QScopedPointer<Mlt::ClipInfo> info(playlist->clip_info(clip));
    if (!info || !info->producer)
        return QString();
    // Clip - 1 can be -1 and clip + 1 can be the entry count, so isTransition has to cope with
    // both ends here; a neighbour that is no transition adds 0 frames.
    const int before = model.isTransition(*playlist, clip - 1) ? playlist->clip_length(clip - 1) : 0;
    const int after = model.isTransition(*playlist, clip + 1) ? playlist->clip_length(clip + 1) : 0;
    *touchesTransition = before > 0 || after > 0;
    Mlt::Controller& controller = *Mlt::Controller::singleton();
    // Writing the producer out and reading it back gives a separate one, so the new points do not
    // reach the producer that the model is playing.
    Mlt::Producer copy(controller.profile(), "xml-string",
                       controller.XML(info->producer).toUtf8().constData());
    // With points 20 to 79, a transition of 10 frames before the clip, none after it and a draw of
    // 15, the copy starts at 10 and would end at 94. If the media has 90 frames, the end is held
    // at 89; a large negative draw stops at the in point.
    const int in = info->frame_in - before;
    const int out = qBound(in, info->frame_out + after + randomInt(random, -20, 20),
                           copy.get_length() - 1);
    copy.set_in_and_out(in, out);
    return controller.XML(&copy);
}

} // namespace

QUndoCommand* randomTransitionCommand(MultitrackModel& model, std::mt19937& random,
                                      QString* description)
{
    const int tracks = model.trackList().size();
    // Without tracks the row draw below would have an empty range.
    if (tracks == 0)
        return nullptr;
    auto transitionsOf = [&model](int row) {
        return entriesWhere(model, row, [&model](Mlt::Playlist& p, int i) {
            return model.isTransition(p, i);
        });
    };
    // Mostly where transitions are, so that their edits get drawn.
    QList<int> rowsWithTransitions;
    for (int row = 0; row < tracks; ++row) {
        if (!transitionsOf(row).isEmpty())
            rowsWithTransitions << row;
    }
    // Two draws in three go to a track with transitions when there is one. The rest go to any
    // track, so tracks without transitions are still edited.
    const int row = !rowsWithTransitions.isEmpty() && randomInt(random, 0, 2) > 0
        ? pick(random, rowsWithTransitions)
        : randomInt(random, 0, tracks - 1);
    // Commands are not made for a locked track; the draw is given up instead of moving on to
    // another row.
    if (model.data(model.index(row, 0), MultitrackModel::LockedRole).toBool())
        return nullptr;
    TimelineHost* host = model.host();
    const QList<int> clips = entriesWhere(model, row, [&model](Mlt::Playlist& p, int i) {
        return isClip(model, p, i);
    });
    const QList<int> transitions = transitionsOf(row);
    // Clips right after another clip.
    const QList<int> afterClip = entriesWhere(model, row, [&model](Mlt::Playlist& p, int i) {
        // Entry 0 never qualifies, because isClip turns down index -1.
        return isClip(model, p, i) && isClip(model, p, i - 1);
    });
    auto describe = [description](const QString& text) { *description = text; };

    // Both ends count, which makes 13 kinds. Kinds 1 and 2 share a branch, as do 9 and 10, so
    // those two edits come up twice as often as the others.
    int kind = randomInt(random, 0, 12);
    // The edits of a transition make one first where there is none.
    if (transitions.isEmpty() && (kind == 1 || kind == 2 || kind == 4 || kind == 6 || kind == 7))
        kind = randomInt(random, 0, 1) == 0 ? 0 : 3;
    // This test comes after the replacement above, since a kind changed to 3 needs the timeline at
    // rest as well.
    if ((kind >= 1 && kind <= 3) && !atRest(model))
        return nullptr;
    switch (kind) {
    case 0: {
        // A clip dropped back over the clip before it, or on into the one
        // after it.
        if (afterClip.isEmpty())
            return nullptr;
        const int clip = pick(random, afterClip);
        const bool back = randomInt(random, 0, 1) == 0;
        // Either the later clip of the pair moves left or the earlier one moves right. With an
        // overlap of 8, a clip at 100 goes to 92, or its predecessor at 50 goes to 58.
        const int index = back ? clip : clip - 1;
        const int start = model.getStartPositionOfClip(row, index);
        const int overlap = randomInt(random, 1, 20);
        const int position = back ? start - overlap : start + overlap;
        if (!model.addTransitionValid(row, row, index, position))
            return nullptr;
        describe(QStringLiteral("add transition %1 of %2 at %3").arg(index).arg(row).arg(position));
        return new Timeline::AddTransitionCommand(model, row, index, position);
    }
    case 1:
    case 2: {
        if (transitions.isEmpty())
            return nullptr;
        const int transition = pick(random, transitions);
        const int delta = randomInt(random, -8, 8);
        // A trim by nothing is no edit, so a zero draw ends without a command.
        if (delta == 0)
            return nullptr;
        // The in form is addressed by the entry before the transition and the out form by the
        // entry after it, not by the transition's own index.
        if (randomInt(random, 0, 1) == 0) {
            if (!model.trimTransitionInValid(row, transition - 1, delta))
                return nullptr;
            describe(QStringLiteral("trim transition in %1 of %2 by %3")
                         .arg(transition - 1).arg(row).arg(delta));
            return new Timeline::TrimTransitionInCommand(model, row, transition - 1, delta);
        }
        if (!model.trimTransitionOutValid(row, transition + 1, delta))
            return nullptr;
        describe(QStringLiteral("trim transition out %1 of %2 by %3")
                     .arg(transition + 1).arg(row).arg(delta));
        return new Timeline::TrimTransitionOutCommand(model, row, transition + 1, delta);
    }
    case 3: {
        // An edge dragged over the clip next to it: while a drag that made a
        // transition goes on, the same call resizes it.
        if (clips.isEmpty())
            return nullptr;
        const int clip = pick(random, clips);
        // Twelve of the seventeen values are negative and four are positive; zero gives no
        // command.
        const int delta = randomInt(random, -12, 4);
        if (delta == 0)
            return nullptr;
        if (randomInt(random, 0, 1) == 0) {
            if (!model.addTransitionByTrimInValid(row, clip, delta))
                return nullptr;
            describe(QStringLiteral("transition by trim in %1 of %2 by %3")
                         .arg(clip).arg(row).arg(delta));
            return new Timeline::AddTransitionByTrimInCommand(model, row, clip, delta);
        }
        if (!model.addTransitionByTrimOutValid(row, clip, delta))
            return nullptr;
        describe(QStringLiteral("transition by trim out %1 of %2 by %3")
                     .arg(clip).arg(row).arg(delta));
        return new Timeline::AddTransitionByTrimOutCommand(model, row, clip, delta);
    }
    case 4: {
        if (transitions.isEmpty())
            return nullptr;
        const int transition = pick(random, transitions);
        describe(QStringLiteral("remove transition %1 of %2").arg(transition).arg(row));
        // The start is read while the transition is still in the playlist, because the command
        // needs it as an argument.
        return new Timeline::RemoveTransitionCommand(model, row, transition, transition,
                                                     model.getStartPositionOfClip(row, transition));
    }
    case 5: {
        if (!host || clips.isEmpty())
            return nullptr;
        const int clip = pick(random, clips);
        describe(QStringLiteral("remove transitions on %1 of %2").arg(clip).arg(row));
        return new Timeline::RemoveTransitionsOnClipCommand(model, *host, row, clip);
    }
    case 6: {
        if (!host || transitions.isEmpty())
            return nullptr;
        const int transition = pick(random, transitions);
        static const char* const changes[][3] = {
            {"luma", "softness", "0.%1"},      {"luma", "invert", "%2"},
            {"luma", "resource", "color:#%1%1%1"}, {"mix", "start", "0.%1"},
            {"mix", "start", "-1"}};
        const auto& change = changes[randomInt(random, 0, 4)];
        // Starting at 1 keeps the softness from 0.1 to 0.9, and a digit of 4 gives the colour
        // #444.
        const int digit = randomInt(random, 1, 9);
        const QString value =
            QString::fromLatin1(change[2]).arg(digit).arg(digit % 2);
        describe(QStringLiteral("transition %1 of %2: %3 %4 = %5")
                     .arg(transition).arg(row).arg(change[0]).arg(change[1]).arg(value));
        // The digit also supplies the last two arguments: 7 is passed on as 1 and 0.7.
        return new Timeline::TransitionPropertyCommand(
            *host, model, row, transition, QString::fromLatin1(change[0]),
            QString::fromLatin1(change[1]), value, randomInt(random, 0, 1) == 1, digit % 2,
            digit / 10.0);
    }
    case 7: {
        if (!host || transitions.isEmpty())
            return nullptr;
        const int transition = pick(random, transitions);
        // The lower bound keeps the transition at one frame or more: a length of 5 with a draw of
        // -8 gives 1, not -3.
        const int duration = qMax(1, length(model, row, transition) + randomInt(random, -8, 8));
        describe(QStringLiteral("transition %1 of %2 lasts %3").arg(transition).arg(row).arg(duration));
        return new Timeline::TransitionDurationSettingCommand(*host, model, row, transition,
                                                              duration, true);
    }
    case 8: {
        if (model.getTrackType(row) != TrackTypeVideo)
            return nullptr;
        // The lookup takes the track's index in the engine's tractor, which is not the same number
        // as the model's row. A track without a compositing transition has no blend mode to
        // change.
        QScopedPointer<Mlt::Transition> composite(
            model.getCompositeTransition(model.trackList().at(row).mlt_index));
        if (!composite)
            return nullptr;
        static const char* const modes[] = {"normal", "multiply", "screen", "overlay", "add"};
        const QString mode = QString::fromLatin1(modes[randomInt(random, 0, 4)]);
        describe(QStringLiteral("blend mode of %1: %2").arg(row).arg(mode));
        return new Timeline::ChangeBlendModeCommand(model, *composite, QStringLiteral("1"), mode);
    }
    case 9:
    case 10: {
        if (!host || clips.isEmpty())
            return nullptr;
        const int clip = pick(random, clips);
        bool touchesTransition = false;
        const QString xml = changedCopy(model, row, clip, random, &touchesTransition);
        if (xml.isEmpty())
            return nullptr;
        describe(QStringLiteral("update clip %1 of %2%3")
                     .arg(clip).arg(row).arg(touchesTransition ? " with transitions" : ""));
        auto* command = new Timeline::UpdateClipCommand(*host, model, row, clip,
                                                        model.getStartPositionOfClip(row, clip));
        // The XML and the flag go in before the command is handed back, because pushing it runs
        // its first redo at once.
        command->setXml(xml);
        command->setTouchesTransition(touchesTransition);
        return command;
    }
    case 11: {
        if (clips.isEmpty())
            return nullptr;
        const int clip = pick(random, clips);
        // One draw in three picks the target among all tracks, which can land on the same row
        // again; the others stay on the clip's own track.
        const int toTrack = randomInt(random, 0, 2) == 0 ? randomInt(random, 0, tracks - 1) : row;
        const QModelIndex target = model.index(toTrack, 0);
        // The end of the target track is itself a possible position, so a clip can also be dropped
        // right behind the last entry.
        const int end = model.data(target, MultitrackModel::DurationRole).toInt();
        const int position = randomInt(random, 0, end);
        // A negative answer means that the model refuses the move; zero and above are accepted.
        if (model.moveInsertClipValid(row, toTrack, clip, position) < 0)
            return nullptr;
        describe(QStringLiteral("move insert %1 of %2 to %3 at %4")
                     .arg(clip).arg(row).arg(toTrack).arg(position));
        return new Timeline::MoveInsertClipCommand(model, row, toTrack, clip, position);
    }
    case 12: {
        if (clips.isEmpty())
            return nullptr;
        // The selection in force now is handed to the command as the old one. No selected clip is
        // stored as a negative index, which becomes an empty list instead of a list holding -1.
        const TIMELINE_SELECTION old = model.selection();
        const QList<int> selection = {pick(random, clips)};
        describe(QStringLiteral("select %1 of %2").arg(selection.first()).arg(row));
        return new Timeline::ClipsSelectCommand(
            model, selection, row, false,
            old.selectedClip >= 0 ? QList<int>({old.selectedClip}) : QList<int>(),
            old.selectedTrack, old.isMultitrackSelected, randomInt(random, 0, 1) == 1);
    }
    }
    // Kinds 0 to 12 all return inside the switch, so no draw gets here.
    return nullptr;
}

} // namespace CommandTest
