#ifndef TIMELINEDOCKHOST_H
#define TIMELINEDOCKHOST_H

#include <QString>

class QUndoCommand;
class QUndoStack;
class TimelineDock;

namespace Mlt {
class Producer;
}

// What the timeline dock and the timeline controller (MainController) ask
// of the main window. Both reach the window only through this interface, so
// they build and run without it: tests give them a recording stand-in, and
// without one they use the program's main window (MainWindowDockHost).
//
// GUI thread only.
class TimelineDockHost
{
public:
    virtual ~TimelineDockHost();

    // The one undo stack; the dock opens and closes its macros on it.
    virtual QUndoStack* undoStack() = 0;
    // Pushes the command on that stack, which takes it over and runs its
    // redo at once.
    virtual void pushCommand(QUndoCommand* command) = 0;

    virtual void setPauseAfterOpen(bool pause) = 0;
    virtual void showPropertiesDock() = 0;
    virtual void showCurrentTextSettingWidget(Mlt::Producer* producer) = 0;

    // What the timeline controller needs besides.
    virtual TimelineDock* timelineDock() = 0;
    // Opens a media or project file by path.
    virtual void open(const QString& path) = 0;
    // Records a file opened by path (recent files).
    virtual void onFileOpened(const QString& path) = 0;
    virtual void showFilterDock() = 0;
    // The Edit menu's copy, cut and paste.
    virtual void copy() = 0;
    virtual void cut() = 0;
    virtual void paste() = 0;
    // Applies a video mode by name ("" for automatic).
    virtual void setProfile(const QString& name) = 0;
    // Queues the export of the project to the file.
    virtual void exportFile(const QString& path) = 0;
    // Puts the text template of the resource docks with that number on the
    // timeline.
    virtual void appendTextToTimeline(int templateIndex) = 0;

protected:
    TimelineDockHost() = default;
    TimelineDockHost(const TimelineDockHost&) = default;
    TimelineDockHost& operator=(const TimelineDockHost&) = default;
};

#endif // TIMELINEDOCKHOST_H
