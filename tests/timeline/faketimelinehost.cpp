/*
 * Stands in for the timeline's window and appends one line of text per recorded call, in order, so
 * that a test can compare whole sequences. removeTransitionOnClip() can also act on a model, if
 * the test has set one.
 */
#include "faketimelinehost.h"

#include "multitrackmodel.h"

#include <Mlt.h>

void FakeTimelineHost::setCurrentTrack(int row)
{
    calls << QStringLiteral("setCurrentTrack %1").arg(row);
}

void FakeTimelineHost::emitSelectedFromSelection()
{
    calls << QStringLiteral("emitSelectedFromSelection");
}

void FakeTimelineHost::resetAttachedFilters(Mlt::Producer* producer)
{
    // A null producer and an invalid one are both written as "none"; which producer it was is not
    // recorded.
    calls << QStringLiteral("resetAttachedFilters %1")
                 .arg(producer && producer->is_valid() ? QStringLiteral("producer")
                                                       : QStringLiteral("none"));
}

void FakeTimelineHost::warnClipNotPlaceable(Mlt::Producer&)
{
    calls << QStringLiteral("warnClipNotPlaceable");
}

void FakeTimelineHost::clipProducerChanged(Mlt::Producer* producer)
{
    calls << QStringLiteral("clipProducerChanged %1")
                 .arg(producer && producer->is_valid() ? QStringLiteral("producer")
                                                       : QStringLiteral("none"));
}

void FakeTimelineHost::removeTransitionOnClip(int trackIndex, int clipIndex)
{
    // Written before the model is looked at, so the call shows up without a model too, and ahead
    // of anything the removals below may add.
    calls << QStringLiteral("removeTransitionOnClip %1 %2").arg(trackIndex).arg(clipIndex);
    if (!model)
        return;
    // The one after first, so that the clip's index still names the one
    // before.
    model->removeTransition(trackIndex, clipIndex + 1);
    // For clip 3 this is entry 2, after entry 4 has been dealt with.
    model->removeTransition(trackIndex, clipIndex - 1);
}

void FakeTimelineHost::setSelection(const QList<int>& clips, int trackIndex, bool isMultitrack)
{
    QStringList indexes;
    for (int clip : clips)
        indexes << QString::number(clip);
    // Clips 1 and 3 on track 0 give "setSelection [1,3] 0 track"; an empty list gives "[]".
    calls << QStringLiteral("setSelection [%1] %2 %3")
                 .arg(indexes.join(QLatin1Char(',')))
                 .arg(trackIndex)
                 .arg(isMultitrack ? QStringLiteral("multitrack") : QStringLiteral("track"));
}
