#ifndef TIMELINEITEMS_H
#define TIMELINEITEMS_H

// Makes the timeline's painted shapes known to QML under the module
// "Orvanta.Controls" 1.0: TimelineTransition, TimelinePlayhead,
// TimelineTriangle and TimelineWaveform; and TrackEntryWindow, the entries
// of a track that the timeline makes items for.
void registerTimelineItems();

#endif // TIMELINEITEMS_H
