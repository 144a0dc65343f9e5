#ifndef RECORDINGDOCKHOST_H
#define RECORDINGDOCKHOST_H

#include "timelinedockhost.h"

#include <QStringList>
#include <QUndoStack>

#include <functional>

// A main window for the timeline dock and the timeline controller: a real
// undo stack, and one line per other call, such as "open /x/a.ovp".
class RecordingDockHost : public TimelineDockHost
{
public:
    QUndoStack* undoStack() override { return &stack; }
    void pushCommand(QUndoCommand* command) override { stack.push(command); }
    void setPauseAfterOpen(bool pause) override;
    void showPropertiesDock() override;
    void showCurrentTextSettingWidget(Mlt::Producer* producer) override;
    TimelineDock* timelineDock() override { return dock; }
    void open(const QString& path) override;
    void onFileOpened(const QString& path) override;
    void showFilterDock() override;
    void copy() override;
    void cut() override;
    void paste() override;
    void setProfile(const QString& name) override;
    void exportFile(const QString& path) override;
    void appendTextToTimeline(int templateIndex) override;

    QUndoStack stack;
    // Runs inside onFileOpened, as the window's own work there would.
    std::function<void(const QString&)> fileOpenedHook;
    TimelineDock* dock = nullptr;
    QStringList calls;
};

#endif // RECORDINGDOCKHOST_H
