#ifndef FAKETIMELINEHOST_H
#define FAKETIMELINEHOST_H

#include "timelinehost.h"

#include <QStringList>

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

    QStringList calls;
};

#endif // FAKETIMELINEHOST_H
