#ifndef FAKETIMELINEHOST_H
#define FAKETIMELINEHOST_H

#include "timelinehost.h"

#include <QStringList>

class MultitrackModel;

// A window for the timeline model that only writes down what it was asked,
// one line per call, such as "setCurrentTrack 2".
class FakeTimelineHost : public TimelineHost
{
public:
    void setCurrentTrack(int row) override;
    void emitSelectedFromSelection() override;
    void resetAttachedFilters(Mlt::Producer* producer) override;
    void warnClipNotPlaceable(Mlt::Producer& clip) override;
    void clipProducerChanged(Mlt::Producer* producer) override;
    void removeTransitionOnClip(int trackIndex, int clipIndex) override;
    void setSelection(const QList<int>& clips, int trackIndex, bool isMultitrack) override;
    FilterController* filterController() override { return controller; }

    // What filterController() answers; tests that need filter panels set it.
    FilterController* controller = nullptr;

    // When set, removeTransitionOnClip() also removes the transitions after
    // and before the clip from this model, as the timeline does.
    MultitrackModel* model = nullptr;

    QStringList calls;
};

#endif // FAKETIMELINEHOST_H
