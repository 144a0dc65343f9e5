#ifndef DOCKFIXTURE_H
#define DOCKFIXTURE_H

#include "recordingdockhost.h"

#include <QScopedPointer>
#include <QStringList>

class MultitrackModel;
class QQuickItem;
class TimelineDock;

namespace Mlt {
class Producer;
}

// The timeline dock as the tests drive it: the program's model (owned by
// MainController), a recording window with a real undo stack, and the
// recording stand-in document loaded in the dock's view. Made once per test
// executable; reset() starts each case afresh.
class DockFixture
{
public:
    // Rows of the default timeline.
    static const int V2 = 0;
    static const int V1 = 1;
    static const int A1 = 2;
    static const int A2 = 3;

    DockFixture();
    ~DockFixture();

    TimelineDock& dock() { return *m_dock; }
    // Whether the dock shows the program's timeline view (named by
    // ORVANTA_TIMELINE_VIEW) instead of the recording stand-in.
    bool showsProgramView() const { return m_showsProgramView; }
    MultitrackModel& model();
    RecordingDockHost& host() { return m_host; }
    QQuickItem* root() const;

    // A new default timeline (V2, V1, A1, A2) whose rows hold the entries
    // (in the text of TimelineFixture, one string per row, "" for an empty
    // row), shown by the player; empty stack, no selection, playhead at 0,
    // V1 current, the document's records cleared. False when an entry text
    // is wrong.
    bool reset(const QStringList& rows);

    // The player shows the timeline / the given clip (taken over) / nothing.
    void showTimeline();
    void showClip(Mlt::Producer* clip);
    void showNothing();
    // The playhead as the player reports it.
    void setPlayhead(int frame);

    // Locks or unlocks a row without an undo step.
    void lockTrack(int row, bool locked = true);

    // What the document recorded.
    int pulseCount() const;
    int pulsedTrack() const;

private:
    TimelineDock* m_dock = nullptr;
    RecordingDockHost m_host;
    bool m_showsProgramView = false;
};

#endif // DOCKFIXTURE_H
