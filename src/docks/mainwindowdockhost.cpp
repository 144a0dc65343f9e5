/*
 * Passes the timeline dock's requests on to the main window, which is looked up afresh on each
 * call, so the host keeps no pointer that could go stale. Where the window offers a plain method,
 * the call is direct and checked when the program is built. Copy, cut, paste and the profile
 * change go through invoke(), which finds the member by its name at run time. An export goes one
 * step further, to the window's encode dock.
 */
#include "mainwindowdockhost.h"

#include "encodedock.h"
#include "logger.h"
#include "mainwindow.h"

#include <QMetaObject>

namespace {

// Handlers of the window that are reached by name: its slots that the
// form's actions are connected to, and the video mode switch.
void invoke(QObject* receiver, const char* member, QGenericArgument first = QGenericArgument(),
            QGenericArgument second = QGenericArgument())
{
    // A null receiver, an unknown member name and arguments that do not match the slot's signature
    // all end in the warning. A renamed slot therefore still compiles and shows up only in the
    // log.
    if (!receiver || !QMetaObject::invokeMethod(receiver, member, first, second))
        LOG_WARNING() << "the main window cannot" << member;
}

} // namespace

MainWindowDockHost& MainWindowDockHost::instance()
{
    static MainWindowDockHost host;
    return host;
}

QUndoStack* MainWindowDockHost::undoStack()
{
    return MainWindow::singleton().undoStack();
}

void MainWindowDockHost::pushCommand(QUndoCommand* command)
{
    MainWindow::singleton().pushCommand(command);
}

void MainWindowDockHost::setPauseAfterOpen(bool pause)
{
    MainWindow::singleton().setPauseAfterOpen(pause);
}

void MainWindowDockHost::showPropertiesDock()
{
    MainWindow::singleton().showPropertiesDock();
}

void MainWindowDockHost::showCurrentTextSettingWidget(Mlt::Producer* producer)
{
    MainWindow::singleton().showCurrentTextSettingWidget(producer);
}

TimelineDock* MainWindowDockHost::timelineDock()
{
    return MainWindow::singleton().timelineDock();
}

void MainWindowDockHost::open(const QString& path)
{
    MainWindow::singleton().open(path);
}

void MainWindowDockHost::onFileOpened(const QString& path)
{
    MainWindow::singleton().onFileOpened(path);
}

void MainWindowDockHost::showFilterDock()
{
    MainWindow::singleton().showFilterDock();
}

void MainWindowDockHost::copy()
{
    invoke(&MainWindow::singleton(), "on_actionCopy_triggered");
}

void MainWindowDockHost::cut()
{
    invoke(&MainWindow::singleton(), "on_actionCut_triggered");
}

void MainWindowDockHost::paste()
{
    invoke(&MainWindow::singleton(), "on_actionPaste_triggered");
}

void MainWindowDockHost::setProfile(const QString& name)
{
    // Q_ARG carries the type name as text, and it has to match the slot's parameter type or the
    // call is not made.
    invoke(&MainWindow::singleton(), "setProfile", Q_ARG(QString, name));
}

void MainWindowDockHost::exportFile(const QString& path)
{
    // Without an encode dock the request is dropped silently.
    if (EncodeDock* dock = MainWindow::singleton().encodeDock())
        dock->enqueueMelt(path, -1);
}

void MainWindowDockHost::appendTextToTimeline(int templateIndex)
{
    MainWindow::singleton().appendTextToTimeline(templateIndex);
}
