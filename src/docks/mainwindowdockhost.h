#ifndef MAINWINDOWDOCKHOST_H
#define MAINWINDOWDOCKHOST_H

#include "timelinedockhost.h"

// The program's main window as the timeline dock and the timeline
// controller see it: every call goes to MainWindow::singleton().
class MainWindowDockHost : public TimelineDockHost
{
public:
    static MainWindowDockHost& instance();

    QUndoStack* undoStack() override;
    void pushCommand(QUndoCommand* command) override;
    void setPauseAfterOpen(bool pause) override;
    void showPropertiesDock() override;
    void showCurrentTextSettingWidget(Mlt::Producer* producer) override;
    TimelineDock* timelineDock() override;
    void open(const QString& path) override;
    void onFileOpened(const QString& path) override;
    void showFilterDock() override;
    void copy() override;
    void cut() override;
    void paste() override;
    void setProfile(const QString& name) override;
    void exportFile(const QString& path) override;
    void appendTextToTimeline(int templateIndex) override;

private:
    MainWindowDockHost() = default;
};

#endif // MAINWINDOWDOCKHOST_H
