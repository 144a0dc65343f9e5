/*
 * Registers the timeline's item classes with QML; this has to run before any QML that imports the
 * module is loaded.
 */
#include "timelineitems.h"

#include "timelineplayhead.h"
#include "timelinetransition.h"
#include "timelinetriangle.h"
#include "timelinewaveform.h"
#include "trackentrywindow.h"

#include <QtQml>

void registerTimelineItems()
{
    // All types share this name and version, so one import brings in the whole set.
    const char* const uri = "Orvanta.Controls";
    qmlRegisterType<TimelineTransition>(uri, 1, 0, "TimelineTransition");
    qmlRegisterType<TimelinePlayhead>(uri, 1, 0, "TimelinePlayhead");
    qmlRegisterType<TimelineTriangle>(uri, 1, 0, "TimelineTriangle");
    qmlRegisterType<TimelineWaveform>(uri, 1, 0, "TimelineWaveform");
    qmlRegisterType<TrackEntryWindow>(uri, 1, 0, "TrackEntryWindow");
}
