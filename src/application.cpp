#include "application.h"

#include "consoleappender.h"
#include "fileappender.h"
#include "glwidget.h"
#include "logger.h"
#include "mltcontroller.h"
#include "startup.h"
#include "tamselsettings.h"
#include "util.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QFileOpenEvent>
#include <QLibraryInfo>
#include <QLocale>
#include <QStandardPaths>
#include <QSysInfo>
#include <QThread>

#include <clocale>

#include <framework/mlt.h>

const char* const Application::kVersion = "3.2.0";

namespace {

QString dataFolder()
{
    return QStandardPaths::standardLocations(QStandardPaths::AppDataLocation).value(0);
}

// Descends from the folder one step at a time, stopping at the last folder
// that exists.
QString descend(QDir dir, const QStringList& steps)
{
    for (const QString& step : steps) {
        if (step == QLatin1String(".."))
            dir.cdUp();
        else
            dir.cd(step);
    }
    return dir.absolutePath();
}

} // namespace

Application::Application(int& argc, char** argv)
    : QApplication(argc, argv)
{
    // MLT documents are written and read with a decimal point; a user
    // locale with a decimal comma would corrupt every speed and time.
    std::setlocale(LC_NUMERIC, "C");

    addLibraryPath(descend(QDir(applicationDirPath()), {"lib", "qt5"}));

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

    mlt_log_set_level(MLT_LOG_VERBOSE);
    mlt_log_set_callback(mlt_log_handler);

    // The log's first line says which version wrote it.
    LOG_INFO() << "Starting Orvanta version" << kVersion;
    LOG_INFO() << "OS X version" << QSysInfo::productVersion();
    LOG_INFO() << "number of logical cores =" << QThread::idealThreadCount();
    LOG_INFO() << "locale =" << QLocale();
    LOG_INFO() << "install dir =" << applicationDirPath();
    loadTranslations();
    parseCommandLine();

    // The engine facade the program gets is the OpenGL display; tests that
    // need no display keep the headless one.
    Mlt::Controller::setFactory(&Mlt::GLWidget::create);
}

Application::~Application()
{
    delete m_mainWindow;
    m_mainWindow = nullptr;
    LOG_DEBUG() << "exiting";
}

QString Application::logFilePath()
{
    return QDir(dataFolder()).filePath("orvanta-log.txt");
}

QString Application::qtTranslationLanguage(const QString& language)
{
    return language.startsWith(QLatin1String("pt_")) ? QStringLiteral("pt") : language;
}

QString Application::translationFolder()
{
    return descend(QDir(applicationDirPath()), {"..", "Resources", "translations"});
}

bool Application::event(QEvent* event)
{
    if (event->type() == QEvent::FileOpen) {
        m_openFile = static_cast<QFileOpenEvent*>(event)->file();
        return true;
    }
    return QApplication::event(event);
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

void Application::loadTranslations()
{
    const QString language = TamselSettings::singleton().language();
    const QString qtLanguage = qtTranslationLanguage(language);
    const QString folder = translationFolder();
    const QString qtFolder = QLibraryInfo::location(QLibraryInfo::TranslationsPath);

    if (m_qtTranslator.load("qt_" + qtLanguage, qtFolder)
        || m_qtTranslator.load("qt_" + qtLanguage, folder))
        installTranslator(&m_qtTranslator);
    if (m_qtBaseTranslator.load("qtbase_" + qtLanguage, qtFolder)
        || m_qtBaseTranslator.load("qtbase_" + qtLanguage, folder))
        installTranslator(&m_qtBaseTranslator);
    if (m_appTranslator.load("ov_" + language, folder))
        installTranslator(&m_appTranslator);
    else
        qDebug() << "failed to load translator file";
    qDebug() << "ov_" + language << QDir(folder).absolutePath();
}

void Application::parseCommandLine()
{
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addVersionOption();
    QCommandLineOption fullScreenOption("fullscreen",
        QCoreApplication::translate("main", "Fill the screen with the Orvanta window."));
    parser.addOption(fullScreenOption);
    QCommandLineOption gpuOption("gpu", QCoreApplication::translate("main", "Use GPU processing."));
    parser.addOption(gpuOption);
    QCommandLineOption pythonOption({"pythonfile", "python-file"},
        QCoreApplication::translate("main", "Execute Python file"),
        QCoreApplication::translate("main", "python"));
    parser.addOption(pythonOption);
    parser.addPositionalArgument("resource", QCoreApplication::translate("main", "A file to open."));
    parser.process(arguments());

    m_fullScreen = parser.isSet(fullScreenOption);
    if (parser.isSet(gpuOption)) {
        TamselSettings::singleton().setPlayerGPU(true);
        TamselSettings::singleton().sync();
    }
    if (!parser.positionalArguments().isEmpty())
        m_openFile = parser.positionalArguments().first();
    // Scripts are not run; the value is accepted so that such a command
    // line still starts the program.
    (void) parser.value(pythonOption);
}
