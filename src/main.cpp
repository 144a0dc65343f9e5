#include "application.h"
#include "filenamecodec.h"
#include "filtercontroller.h"
#include "jobqueue.h"
#include "logger.h"
#include "mainwindow.h"
#include "mltcontroller.h"
#include "multitrackmodel.h"
#include "ovsplashscreen.h"
#include "player.h"
#include "quitsignals.h"
#include "securitybookmark.h"
#include "startup.h"
#include "testhooks.h"
#include "timelinedock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QWindow>

#include <unistd.h>

namespace {

// Set by tests and the start-up benchmark: once the window is on screen, and
// the test actions and every job have ended (TestHooks), the program writes what it shows to <path> (and a picture of the window to
// <path>.png) when the value is a path, then quits. The value "1" only
// quits. The state tells whether the filter catalogue had loaded by then
// and its number of entries, for the benchmark that times the catalogue's
// share of start-up.
const char* const kQuitAfterShownVariable = "ORVANTA_QUIT_AFTER_SHOWN";

void writeShownState(MainWindow& window, const QString& path)
{
    QJsonObject state;
    state["title"] = window.windowHandle() ? window.windowHandle()->title() : window.windowTitle();
    state["windowTitle"] = window.windowTitle();
    state["visible"] = window.isVisible();
    state["modified"] = window.isWindowModified();
    state["playerVisible"] = window.player() && window.player()->isVisible();
    state["timelineVisible"] = window.timelineDock() && window.timelineDock()->isVisible();
    QJsonArray tracks;
    MultitrackModel& model = window.timelineDock()->model();
    for (int row = 0; row < model.rowCount(); ++row)
        tracks.append(model.index(row, 0).data(MultitrackModel::NameRole).toString());
    state["tracks"] = tracks;
    state["backgroundTrack"] = model.tractor() != nullptr && model.tractor()->count() > model.rowCount();
    state["currentTrack"] = window.timelineDock()->currentTrack();
    state["width"] = window.width();
    state["height"] = window.height();
    Mlt::Producer* shown = Mlt::Controller::singleton()->producer();
    state["resource"] = shown ? QString::fromUtf8(shown->get("resource")) : QString();
    state["status"] = window.player() ? window.player()->statusButton()->toolTip() : QString();
    FilterController* filters = window.filterController();
    state["filtersLoaded"] = filters && filters->isLoaded();
    state["filterEntries"] = filters ? filters->metadataModel()->rowCount() : 0;
    state["pid"] = QCoreApplication::applicationPid();
    QJsonArray menus;
    for (QAction* menu : window.menuBar()->actions())
        menus.append(menu->text());
    state["menus"] = menus;
    const QAction* mode = window.profileGroup() ? window.profileGroup()->checkedAction() : nullptr;
    state["videoMode"] = mode ? mode->text() : QString();
    QJsonArray customModes;
    for (QAction* entry : window.customProfileMenu() ? window.customProfileMenu()->actions()
                                                     : QList<QAction*>()) {
        if (!entry->isSeparator())
            customModes.append(entry->text());
    }
    state["customModes"] = customModes;
    const QAction* language =
        window.languageGroup() ? window.languageGroup()->checkedAction() : nullptr;
    state["language"] = language ? language->data().toString() : QString();
    Mlt::Profile& profile = Mlt::Controller::singleton()->profile();
    state["profileWidth"] = profile.width();
    state["profileHeight"] = profile.height();
    state["frameRateNum"] = profile.frame_rate_num();
    state["frameRateDen"] = profile.frame_rate_den();
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(QJsonDocument(state).toJson());
    window.grab().save(path + ".png");
}

void quitWhenShown(MainWindow& window, const QString& value)
{
    auto poll = new QTimer(&window);
    poll->setInterval(20);
    QObject::connect(poll, &QTimer::timeout, &window, [&window, value, poll] {
        // A restart under way ends this run; the next one reports.
        if (window.exitCode() == kRestartExitCode) {
            poll->stop();
            return;
        }
        if (!window.windowHandle() || !window.windowHandle()->isExposed()
            || TestHooks::actionsPending() || JobQueue::singleton().hasIncomplete())
            return;
        poll->stop();
        if (value != QLatin1String("1"))
            writeShownState(window, value);
        window.close();
    });
    poll->start();
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_DEVICE_PIXEL_RATIO", "auto");

    int exitCode = 0;
    QString program;
    QStringList arguments;
    {
        // Before the arguments are read: a file name that is no UTF-8 must
        // come through whole.
        FileNameCodec::install();
        Application app(argc, argv);
        // Before anything plays: an engine module takes the signals over
        // only where they are still at their defaults.
        QuitSignals quitSignals;
        MainWindow::initResources();

        auto splash = new OvSplashScreen(QPixmap(":/splash.png"));
        setSplashScreen(splash);
        splash->showMessage(QCoreApplication::translate("main", "Loading plugins..."),
                            Qt::AlignHCenter | Qt::AlignBottom, Qt::white);
        splash->show();

        // The log folder of the previous run went before the log file was
        // opened (Application), so nothing of this run is lost with it.
        copyTextFilterPresetFile();

        QDir dir(QCoreApplication::applicationDirPath());
        dir.cdUp();
        for (const char* step : {"Resources", "share", "mlt"})
            dir.cd(step);
        qputenv("MLT_DATA", dir.absolutePath().toUtf8());
        // Our GIF module and the links to the system's modules live beside
        // the data, and child renderers inherit both variables.
        QDir modules(QCoreApplication::applicationDirPath());
        modules.cdUp();
        for (const char* step : {"lib", "mlt"})
            modules.cd(step);
        qputenv("MLT_REPOSITORY", modules.absolutePath().toUtf8());
        // Access to the files opened in earlier runs comes back; the files
        // gone since then leave the bookmark list.
        resolve_security_bookmark();

        app.setProperty("system-style", app.style()->objectName());
        QFile styleSheet(":/src/qss/mainstylesheet.qss");
        if (styleSheet.open(QIODevice::ReadOnly))
            app.setStyleSheet(QString::fromLatin1(styleSheet.readAll()));
        QFontDatabase::addApplicationFont(":/fonts/DigifaceWide.ttf");
        MainWindow::changeTheme("dark");

        MainWindow& window = MainWindow::singleton();
        app.setMainWindow(&window);
        QObject::connect(&quitSignals, &QuitSignals::received, &window,
                         [&window](int signal) { window.endOnSignal(QuitSignals::exitCodeFor(signal)); });

        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        const QRect frame = window.geometry();
        window.setGeometry(screen.width() / 2 - frame.width() / 2,
                           screen.height() / 2 - frame.height() / 2, frame.width(),
                           frame.height());
        window.show();
        window.setFullScreen(app.fullScreen());

        splash->finish(&window);
        setSplashScreen(nullptr);
        delete splash;

        TestHooks::prepare(window);
        window.setProjectAspectRatio();
        window.createMultitrackModelIfNeeded();
        window.open(app.openFile().isEmpty() ? MainWindow::untitledFileName() : app.openFile());
        TestHooks::runActions(window);

        const QString quitValue = QString::fromLocal8Bit(qgetenv(kQuitAfterShownVariable));
        if (!quitValue.isEmpty())
            quitWhenShown(window, quitValue);

        // A quit during the start-up file's load ended the load's own event
        // loop before the program's began: the window is closed already.
        exitCode = window.isVisible() ? app.exec() : window.exitCode();
        program = QCoreApplication::applicationFilePath();
        arguments = QCoreApplication::arguments();
        if (!arguments.isEmpty())
            arguments.removeFirst();
        if (window.isLoadingProject()) {
            // MLT's XML loader cannot be stopped, and the engine may not go
            // while it runs: a large project can hold it for minutes. The
            // window has shut down (settings, autosave, database), so the
            // process ends here instead of waiting for the worker.
            LOG_INFO() << "quitting during a project load without waiting for it";
            const bool restarted =
                exitCode != kRestartExitCode || restartProgram(program, arguments);
            ::_exit(exitCode == kRestartExitCode ? (restarted ? 0 : 1) : exitCode);
        }
    } // The application object goes here: the window, its autosave copy, the log.

    if (exitCode == kRestartExitCode)
        return restartProgram(program, arguments) ? 0 : 1;
    return exitCode;
}
