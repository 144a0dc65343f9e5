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
#include "projectpreload.h"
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
#include <QOpenGLContext>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QThreadPool>
#include <QTimer>
#include <QWindow>

#include <Mlt.h>

#include <private/qguiapplication_p.h>
#include <qpa/qplatformintegration.h>

#include <future>
#include <thread>

#include <time.h>
#include <unistd.h>

namespace {

// Set by tests and the start-up benchmark: once the window is on screen and
// the test actions and every job have ended (TestHooks), the program
// finishes loading the filter catalogue, writes what it shows to <path>
// when the value is a path, then quits. The value "1" only quits. The
// state tells whether the filter catalogue had loaded by then and its
// number of entries, for the benchmark that times the catalogue's share of
// start-up; the milliseconds from the start of the process to the window's
// first picture ("shownMs"), and the memory the process holds at the end
// ("residentKiB", VmRSS), for the start-up benchmark.
const char* const kQuitAfterShownVariable = "ORVANTA_QUIT_AFTER_SHOWN";
// Set as well, a picture of the window goes to <path>.png: for the tests
// that look at it; grabbing the whole window costs the timed runs a tenth
// of a second.
const char* const kShownPictureVariable = "ORVANTA_TEST_SHOWN_PICTURE";

// Milliseconds since the process started (Linux: its start time in /proc);
// -1 where that is not known.
qint64 processAgeMs()
{
#ifdef Q_OS_LINUX
    QFile stat(QStringLiteral("/proc/self/stat"));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    // The fields after the program's name, which may hold blanks and ends
    // with the last ')'; the start time is field 22 of the line.
    const QByteArray line = stat.readAll();
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    const qint64 startTicks = fields.value(19).toLongLong();
    timespec now {};
    const long ticksPerSecond = sysconf(_SC_CLK_TCK);
    if (startTicks <= 0 || ticksPerSecond <= 0 || clock_gettime(CLOCK_BOOTTIME, &now) != 0)
        return -1;
    return qint64(now.tv_sec) * 1000 + now.tv_nsec / 1000000 - startTicks * 1000 / ticksPerSecond;
#else
    return -1;
#endif
}

// VmRSS of the process in KiB; -1 where it is not known.
qint64 residentKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly | QIODevice::Text))
        return -1;
    for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine()) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

// Notes the process's age when the window is first exposed, which is when
// its first picture is drawn.
class FirstPictureWatch : public QObject
{
public:
    explicit FirstPictureWatch(QWindow* window)
        : QObject(window)
        , m_window(window)
    {
        window->installEventFilter(this);
    }
    qint64 shownMs() const { return m_shownMs; }

protected:
    bool eventFilter(QObject* target, QEvent* event) override
    {
        if (m_shownMs < 0 && target == m_window && event->type() == QEvent::Expose
            && m_window->isExposed())
            m_shownMs = processAgeMs();
        return false;
    }

private:
    QWindow* m_window;
    qint64 m_shownMs = -1;
};

// Whether the platform draws with OpenGL. Asking loads the platform's
// OpenGL plug-in, here on the GUI thread, before any other thread may ask.
bool platformHasOpenGL()
{
    QPlatformIntegration* platform = QGuiApplicationPrivate::platformIntegration();
    return platform && platform->hasCapability(QPlatformIntegration::OpenGL);
}

// Makes and drops an OpenGL context, which loads the platform's OpenGL
// driver: a large library (software OpenGL brings a whole compiler) that
// stays loaded for the window's contexts.
void loadOpenGLDriver()
{
    QOpenGLContext context;
    context.create();
}

void writeShownState(MainWindow& window, const QString& path, qint64 shownMs)
{
    QJsonObject state;
    state["shownMs"] = shownMs;
    state["residentKiB"] = residentKiB();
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
    if (!qEnvironmentVariableIsEmpty(kShownPictureVariable))
        window.grab().save(path + ".png");
}

void quitWhenShown(MainWindow& window, const QString& value, const FirstPictureWatch* watch)
{
    auto poll = new QTimer(&window);
    poll->setInterval(20);
    QObject::connect(poll, &QTimer::timeout, &window, [&window, value, poll, watch] {
        // A restart under way ends this run; the next one reports.
        if (window.exitCode() == kRestartExitCode) {
            poll->stop();
            return;
        }
        if (!window.windowHandle() || !window.windowHandle()->isExposed()
            || TestHooks::actionsPending() || JobQueue::singleton().hasIncomplete())
            return;
        poll->stop();
        // What the window shows now, with the catalogue it loads after its
        // first picture finished at once, as a filter dock shown now would.
        if (FilterController* filters = window.filterController(); filters && filters->isLoadPending())
            filters->loadFilterMetadata();
        if (value != QLatin1String("1"))
            writeShownState(window, value, watch ? watch->shownMs() : -1);
        window.close();
    });
    poll->start();
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_DEVICE_PIXEL_RATIO", "auto");
    keepFromLaunchingSessionBus();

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

        // The engine loads its modules (most of a second) on a thread of its
        // own while the splash screen, the styles and the theme are made;
        // the window's engine takes the same repository once it is ready.
        // Then the thread loads the OpenGL driver while the window is built:
        // one thread's loading of libraries waits for another's, so the
        // driver, loaded meanwhile by the splash screen, held up the
        // engine's modules and the window with them.
        const bool loadOpenGL = platformHasOpenGL();
        std::promise<void> modulesLoaded;
        std::shared_future<void> modulesReady = modulesLoaded.get_future().share();
        std::thread engineModules([&modulesLoaded, loadOpenGL] {
            Mlt::Factory::init();
            modulesLoaded.set_value();
            if (loadOpenGL)
                loadOpenGLDriver();
        });

        // A project to open is read while the window is built: checked at
        // once, loaded once the engine has its modules.
        ProjectPreload::start(app.openFile(), [modulesReady] { modulesReady.wait(); });

        // The splash screen draws without OpenGL, and so loads no driver.
        QCoreApplication::setAttribute(Qt::AA_ForceRasterWidgets, true);
        auto splash = new OvSplashScreen(QPixmap(":/splash.png"));
        setSplashScreen(splash);
        splash->showMessage(QCoreApplication::translate("main", "Loading plugins..."),
                            Qt::AlignHCenter | Qt::AlignBottom, Qt::white);
        splash->show();
        QCoreApplication::setAttribute(Qt::AA_ForceRasterWidgets, false);

        // The log folder of the previous run went before the log file was
        // opened (Application), so nothing of this run is lost with it.
        copyTextFilterPresetFile();

        app.setProperty("system-style", app.style()->objectName());
        QFile styleSheet(":/src/qss/mainstylesheet.qss");
        if (styleSheet.open(QIODevice::ReadOnly))
            app.setStyleSheet(QString::fromLatin1(styleSheet.readAll()));
        QFontDatabase::addApplicationFont(":/fonts/DigifaceWide.ttf");
        MainWindow::changeTheme("dark");

        modulesReady.wait();
        MainWindow& window = MainWindow::singleton();
        ProjectPreload::setEngine(*Mlt::Controller::singleton());
        app.setMainWindow(&window);
        QObject::connect(&quitSignals, &QuitSignals::received, &window,
                         [&window](int signal) { window.endOnSignal(QuitSignals::exitCodeFor(signal)); });

        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        // The opening size shrinks to what a small screen leaves beside its
        // task bar, down to the window's least size.
        const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
        const QSize size = window.size()
                               .boundedTo(available.size())
                               .expandedTo(window.minimumSizeHint().expandedTo(window.minimumSize()));
        window.setGeometry(screen.width() / 2 - size.width() / 2,
                           screen.height() / 2 - size.height() / 2, size.width(), size.height());
        // The window's first OpenGL use finds the driver loaded.
        engineModules.join();
        window.show();
        window.setFullScreen(app.fullScreen());
        // Watched from before its first picture, which may come as the
        // splash screen waits for it.
        const QString quitValue = QString::fromLocal8Bit(qgetenv(kQuitAfterShownVariable));
        FirstPictureWatch* watch = !quitValue.isEmpty() && window.windowHandle()
                                       ? new FirstPictureWatch(window.windowHandle())
                                       : nullptr;

        splash->finish(&window);
        setSplashScreen(nullptr);
        delete splash;

        TestHooks::prepare(window);
        window.setProjectAspectRatio();
        const QString openFile =
            app.openFile().isEmpty() ? MainWindow::untitledFileName() : app.openFile();
        // A project's opening makes the empty timeline it replaces anew:
        // made here as well, it would be made twice.
        if (!openFile.endsWith(QLatin1String(".ovp")) || openFile == MainWindow::untitledFileName())
            window.createMultitrackModelIfNeeded();
        window.open(openFile);
        // A load still running belongs to its worker, which takes or drops
        // the read-ahead. Otherwise a project refused before its opening
        // began leaves no timeline, and a read-ahead the open did not take
        // (the project refused, or its auto-saved copy recovered) goes.
        if (!window.isLoadingProject()) {
            window.createMultitrackModelIfNeeded();
            ProjectPreload::discard();
        }
        TestHooks::runActions(window);

        if (!quitValue.isEmpty())
            quitWhenShown(window, quitValue, watch);


        // A quit during the start-up file's load ended the load's own event
        // loop before the program's began: the window is closed already.
        exitCode = window.isVisible() ? app.exec() : window.exitCode();
        program = QCoreApplication::applicationFilePath();
        arguments = QCoreApplication::arguments();
        if (!arguments.isEmpty())
            arguments.removeFirst();
        // Ends the process without freeing what the system takes back,
        // starting the next run first when a restart was asked for.
        auto endNow = [&] {
            const bool restarted =
                exitCode != kRestartExitCode || restartProgram(program, arguments);
            ::_exit(exitCode == kRestartExitCode ? (restarted ? 0 : 1) : exitCode);
        };
        if (window.isLoadingProject()) {
            // MLT's XML loader cannot be stopped, and the engine may not go
            // while it runs: a large project can hold it for minutes. The
            // window has shut down (settings, autosave, database), so the
            // process ends here instead of waiting for the worker.
            LOG_INFO() << "quitting during a project load without waiting for it";
            endNow();
        }
        if (window.hasClosed()) {
            // The window has closed in order: settings written and synced,
            // the thumbnail database committed and closed, waveform tasks
            // stopped. Here the autosave copy goes (or stays, as closing
            // decided) and the jobs end. What is left is memory the system
            // takes back at once, where freeing it piece by piece (a large
            // project's producers, the timeline's scene, the engine) holds
            // a quit up by a noticeable part of a second.
            window.finishBeforeExit();
            // A waveform task stopped by the close ends at its next frame.
            QThreadPool::globalInstance()->waitForDone();
            LOG_DEBUG() << "exiting";
            endNow();
        }
    } // The application object goes here: the window, its autosave copy, the log.

    if (exitCode == kRestartExitCode)
        return restartProgram(program, arguments) ? 0 : 1;
    return exitCode;
}
