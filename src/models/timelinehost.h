#ifndef TIMELINEHOST_H
#define TIMELINEHOST_H

#include <QList>
#include <QString>

class FilterController;

namespace Mlt {
class Producer;
}

// What the timeline model asks of the window around it: the main window,
// its timeline dock and its filter controller. The model reaches them only
// through this interface, so it builds and runs without any window (tests,
// scripts); a model without a host skips these calls.
//
// Every call comes on the GUI thread, in the middle of an edit: an
// implementation must not run a nested event loop or edit the timeline.
class TimelineHost
{
public:
    virtual ~TimelineHost();

    // Makes the row the current track of the timeline view (after a track
    // was added or inserted there).
    virtual void setCurrentTrack(int row) = 0;

    // Announces the model's current selection again to the property panels.
    virtual void emitSelectedFromSelection() = 0;

    // The filter panel lists the filters of producer from now on.
    virtual void resetAttachedFilters(Mlt::Producer* producer) = 0;

    // Tells the user that clip cannot be placed because its length cannot
    // be read. The model refuses the edit whatever the host does, and the
    // call comes in the middle of the edit: a window shows its box once the
    // edit is over (a queued call), titled with the application's name, with
    // the program's logo (kClipNotPlaceableIcon) and clipNotPlaceableMessage().
    virtual void warnClipNotPlaceable(Mlt::Producer& clip) = 0;

    static const char* const kClipNotPlaceableIcon;
    // The rich text of that box, translated. The second paragraph
    // recommends a converter and is left out without its address.
    static QString clipNotPlaceableMessage(const QString& converterUrl = QString());

    // A clip's producer was rebuilt (another speed); producer is valid only
    // during the call, so a receiver copies what it keeps.
    virtual void clipProducerChanged(Mlt::Producer* producer) = 0;

    // Removes the transitions before and after the clip (the timeline dock's
    // own operation, which undo commands record around).
    virtual void removeTransitionOnClip(int trackIndex, int clipIndex) = 0;

    // Selects clips (indexes on trackIndex; empty: none) as the timeline
    // dock does when the user clicks them.
    virtual void setSelection(const QList<int>& clips, int trackIndex, bool isMultitrack) = 0;

    // The filter controller of the window; null when there is none (a model
    // without filter panels). Filter and keyframe commands act through it.
    virtual FilterController* filterController() = 0;

protected:
    TimelineHost() = default;
    TimelineHost(const TimelineHost&) = default;
    TimelineHost& operator=(const TimelineHost&) = default;
};

#endif // TIMELINEHOST_H
