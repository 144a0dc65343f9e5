#ifndef JOBHOST_H
#define JOBHOST_H

#include <QString>

class QUrl;

// What the jobs ask of the main window, so that they build and run without
// it: the window installs a host of its own; without one, opening a file and
// showing a text only leave a line in the log.
//
// GUI thread only.
class JobHost
{
public:
    virtual ~JobHost();

    // The host installed last, else the default one.
    static JobHost& instance();
    // Installs a host (not owned); null goes back to the default.
    static void setInstance(JobHost* host);

    // Opens the file in the program's player.
    virtual void openFile(const QString& path);
    // Shows the text in a modal, read-only viewer over the main window.
    virtual void showText(const QString& title, const QString& text);
    // Opens the URL with the desktop's handler.
    virtual void openUrl(const QUrl& url);

protected:
    JobHost() = default;
    JobHost(const JobHost&) = default;
    JobHost& operator=(const JobHost&) = default;
};

#endif // JOBHOST_H
