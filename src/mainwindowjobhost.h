#ifndef MAINWINDOWJOBHOST_H
#define MAINWINDOWJOBHOST_H

#include "jobhost.h"

#include <QPointer>

class MainWindow;

// The main window's side of what the jobs ask: an exported file opens in
// the window's player, a job's text shows in a modal viewer over it. The
// window installs it while it lives.
class MainWindowJobHost : public JobHost
{
public:
    // Installs the host for window; null uninstalls it.
    static void install(MainWindow* window);

    void openFile(const QString& path) override;
    void showText(const QString& title, const QString& text) override;

private:
    static MainWindowJobHost& instance();

    QPointer<MainWindow> m_window;
};

#endif // MAINWINDOWJOBHOST_H
