#include "application.h"

#include "consoleappender.h"
#include "fileappender.h"
#include "glwidget.h"
#include "logger.h"
#include "mltcontroller.h"
#include "util.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

const char* const Application::kVersion = "3.2.0";

namespace {

QString dataFolder()
{
    return QStandardPaths::standardLocations(QStandardPaths::AppDataLocation).value(0);
}

} // namespace

Application::Application(int& argc, char** argv)
    : QApplication(argc, argv)
{
    // The names must be in place before the first settings or data path is
    // taken: both live under them.
    setOrganizationName("quorlane");
    setOrganizationDomain("quorlane.com");
    setApplicationName("Orvanta Pro");
    setApplicationVersion(kVersion);
    setAttribute(Qt::AA_UseHighDpiPixmaps, true);
    setAttribute(Qt::AA_DontCreateNativeWidgetSiblings, true);
    setAttribute(Qt::AA_DontShowIconsInMenus, true);

    QDir().mkpath(dataFolder());
    setUpLogging();
    LOG_INFO() << "Starting Orvanta version" << kVersion;

    // The engine facade the program gets is the OpenGL display; tests that
    // need no display keep the headless one.
    Mlt::Controller::setFactory(&Mlt::GLWidget::create);
}

Application::~Application()
{
    LOG_DEBUG() << "exiting";
}

QString Application::logFilePath()
{
    return QDir(dataFolder()).filePath("orvanta-log.txt");
}

void Application::setUpLogging()
{
    // Removing the log folder after an appender is open would unlink files
    // still being written and lose every later line, so it goes first.
    QDir(Util::logFolderPath()).removeRecursively();
    QFile::remove(logFilePath());

    auto fileAppender = new FileAppender(logFilePath());
    fileAppender->setFormat("[%-7l] <%c> %m\n");
    Logger::registerAppender(fileAppender);
    auto consoleAppender = new ConsoleAppender;
    consoleAppender->setFormat(fileAppender->format());
    Logger::registerAppender(consoleAppender);
}
