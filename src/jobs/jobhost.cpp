#include "jobhost.h"

#include <logger.h>

#include <QDesktopServices>
#include <QUrl>

class DefaultJobHost : public JobHost
{
};

namespace {

JobHost* g_installed = nullptr;

} // namespace

JobHost::~JobHost() = default;

JobHost& JobHost::instance()
{
    if (g_installed)
        return *g_installed;
    static DefaultJobHost host;
    return host;
}

void JobHost::setInstance(JobHost* host)
{
    g_installed = host;
}

void JobHost::openFile(const QString& path)
{
    LOG_WARNING() << "no window to open" << path;
}

void JobHost::showText(const QString& title, const QString& text)
{
    LOG_INFO() << title << text;
}

void JobHost::openUrl(const QUrl& url)
{
    QDesktopServices::openUrl(url);
}
