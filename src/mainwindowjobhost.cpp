/*
 * Passes the jobs' requests to the installed window, and falls back to the JobHost base behaviour
 * when the QPointer is null, either uninstalled or cleared by the window's destruction.
 */
#include "mainwindowjobhost.h"

#include "dialogservice.h"
#include "mainwindow.h"
#include "textviewerdialog.h"

MainWindowJobHost& MainWindowJobHost::instance()
{
    static MainWindowJobHost host;
    return host;
}

void MainWindowJobHost::install(MainWindow* window)
{
    MainWindowJobHost& host = instance();
    host.m_window = window;
    if (window)
        JobHost::setInstance(&host);
    else if (&JobHost::instance() == &host)
        JobHost::setInstance(nullptr); // a host installed later stays
}

void MainWindowJobHost::openFile(const QString& path)
{
    if (m_window)
        m_window->open(path);
    else
        JobHost::openFile(path);
}

void MainWindowJobHost::showText(const QString& title, const QString& text)
{
    if (!m_window) {
        JobHost::showText(title, text);
        return;
    }
    TextViewerDialog dialog(m_window);
    dialog.setWindowTitle(title);
    dialog.setText(text);
    // The viewer lives on the stack and exec blocks until it closes, so its content is set
    // beforehand.
    DialogService::instance().exec(dialog);
}
