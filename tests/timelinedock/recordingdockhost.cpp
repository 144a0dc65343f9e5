/*
 * Stands in for the program's window and writes each call into one list as text, the name followed
 * by any argument, so tests can compare calls and their order. Most methods do nothing else. Copy,
 * cut and paste go on to the dock, which must be set by then, and an opened file is passed to an
 * optional hook.
 */
#include "recordingdockhost.h"

#include "timelinedock.h"

#include <Mlt.h>

void RecordingDockHost::setPauseAfterOpen(bool pause)
{
    calls << QStringLiteral("setPauseAfterOpen %1").arg(pause ? "true" : "false");
}

void RecordingDockHost::showPropertiesDock()
{
    calls << QStringLiteral("showPropertiesDock");
}

void RecordingDockHost::showCurrentTextSettingWidget(Mlt::Producer* producer)
{
    // A null producer and an invalid one are both recorded as "none".
    calls << QStringLiteral("showCurrentTextSettingWidget %1")
                 .arg(producer && producer->is_valid() ? "producer" : "none");
}

void RecordingDockHost::open(const QString& path)
{
    calls << QStringLiteral("open %1").arg(path);
}

void RecordingDockHost::onFileOpened(const QString& path)
{
    // Recorded before the hook runs, so calls made by the hook come later in the list.
    calls << QStringLiteral("onFileOpened %1").arg(path);
    if (fileOpenedHook)
        fileOpenedHook(path);
}

void RecordingDockHost::showFilterDock()
{
    calls << QStringLiteral("showFilterDock");
}

// The window's Edit menu works on the timeline's selection.
void RecordingDockHost::copy()
{
    calls << QStringLiteral("copy");
    const QList<int> selection = dock->selection();
    // Only the first selected clip is copied; an empty selection leaves just the record.
    if (!selection.isEmpty())
        dock->copyClip(dock->currentTrack(), selection.first());
}

void RecordingDockHost::cut()
{
    calls << QStringLiteral("cut");
    dock->removeSelection(true);
}

void RecordingDockHost::paste()
{
    calls << QStringLiteral("paste");
    dock->paste();
}

void RecordingDockHost::setProfile(const QString& name)
{
    calls << QStringLiteral("setProfile %1").arg(name);
}

void RecordingDockHost::exportFile(const QString& path)
{
    calls << QStringLiteral("exportFile %1").arg(path);
}

void RecordingDockHost::appendTextToTimeline(int templateIndex)
{
    calls << QStringLiteral("appendTextToTimeline %1").arg(templateIndex);
}
