#include "testhooks.h"

#include "addtrackcommand.h"
#include "answeringdialogservice.h"
#include "audiolevelstask.h"
#include "containerdock.h"
#include "filtercontroller.h"
#include "mainwindow.h"
#include "menuwalk.h"
#include "multitrackmodel.h"
#include "player.h"
#include "timelinedock.h"

#include <logger.h>

#include <QAbstractButton>
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QDockWidget>
#include <QFile>
#include <QListView>
#include <QMouseEvent>
#include <QMutex>
#include <QMutexLocker>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>
#include <QWaitCondition>

#include <functional>

namespace {

QMutex s_holdMutex;
QWaitCondition s_holdReleased;
bool s_holding = false;
bool s_actionsPending = false;
// The actions of this run, read once by prepare().
QStringList s_actions;

QString variable(const char* name)
{
    return QString::fromLocal8Bit(qgetenv(name));
}

// Takes a variable out of the environment, so that a restarted program,
// which inherits it, does not answer or act a second time.
QString takeVariable(const char* name)
{
    const QString value = variable(name);
    qunsetenv(name);
    return value;
}

bool runsInEventLoop(const QString& action)
{
    for (const char* prefix :
         {"trigger:", "click:", "language:", "append:", "current-track:", "double-click-item:",
          "grab:", "trigger-menus:", "wait-played:", "wait-shown", "wait-appended", "wait-waveforms", "touch:"}) {
        if (action.startsWith(QLatin1String(prefix)))
            return true;
    }
    return false;
}

// The resource dock of that object name, brought to the front of the
// window's resource container and laid out, as a person sees it after
// choosing its tab; null when the window has none. The filter docks get
// the catalogue first, which the window otherwise loads a moment after
// start.
QDockWidget* shownResourceDock(MainWindow& window, const QString& name)
{
    ContainerDock* container = window.resourceContainer();
    if (!container)
        return nullptr;
    if (window.filterController())
        window.filterController()->loadFilterMetadata();
    for (QDockWidget* dock : container->docks()) {
        if (dock->objectName() == name) {
            container->showDock(dock);
            QCoreApplication::processEvents();
            return dock;
        }
    }
    return nullptr;
}

// Double-clicks the row-th item of the dock's lists (counted through its
// class sections in order) at its picture, with the mouse events a person's
// double click sends.
bool doubleClickItem(MainWindow& window, const QString& name, int row)
{
    QDockWidget* dock = shownResourceDock(window, name);
    if (!dock)
        return false;
    for (QListView* view : dock->findChildren<QListView*>()) {
        // The class box's list is one too, hidden until it pops up.
        if (!view->isVisible())
            continue;
        QAbstractItemModel* model = view->model();
        if (!model || row >= model->rowCount()) {
            row -= model ? model->rowCount() : 0;
            continue;
        }
        const QModelIndex index = model->index(row, 0);
        view->scrollTo(index);
        const QPoint point = view->visualRect(index).center();
        QWidget* viewport = view->viewport();
        const QPointF global = viewport->mapToGlobal(point);
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease,
                                  QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease}) {
            const bool down = type != QEvent::MouseButtonRelease;
            QMouseEvent event(type, point, global, Qt::LeftButton,
                              down ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(viewport, &event);
        }
        return true;
    }
    return false;
}

void runAction(MainWindow& window, const QString& action)
{
    LOG_INFO() << "test action" << action;
    MultitrackModel& model = window.timelineDock()->model();
    const QString argument = action.section(QLatin1Char(':'), 1);
    if (action == QLatin1String("add-video-track")) {
        window.pushCommand(new Timeline::AddTrackCommand(model, TrackTypeVideo));
    } else if (action == QLatin1String("add-audio-track")) {
        window.pushCommand(new Timeline::AddTrackCommand(model, TrackTypeAudio));
    } else if (action == QLatin1String("save")) {
        if (QAction* save = window.findChild<QAction*>(QStringLiteral("actionSave")))
            save->trigger();
    } else if (action.startsWith(QLatin1String("trigger:"))) {
        QAction* command = window.findChild<QAction*>(argument);
        // A panel's commands may live in a window of their own.
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (!command)
                command = top->findChild<QAction*>(argument);
        }
        if (command)
            command->trigger();
        else
            LOG_WARNING() << "no action named" << argument;
    } else if (action.startsWith(QLatin1String("language:"))) {
        QActionGroup* languages = window.languageGroup();
        for (QAction* entry : languages ? languages->actions() : QList<QAction*>()) {
            if (entry->data().toString() == argument) {
                entry->trigger();
                return;
            }
        }
        LOG_WARNING() << "no language" << argument;
    } else if (action.startsWith(QLatin1String("current-track:"))) {
        window.timelineDock()->setCurrentTrack(argument.toInt());
    } else if (action.startsWith(QLatin1String("append:"))) {
        window.timelineDock()->appendFromPath(1, argument);
    } else if (action.startsWith(QLatin1String("click:"))) {
        // The export window and others are windows of their own.
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (auto button = top->findChild<QAbstractButton*>(argument)) {
                button->click();
                return;
            }
        }
        LOG_WARNING() << "no button named" << argument;
    } else if (action.startsWith(QLatin1String("double-click-item:"))) {
        const QString name = argument.section(QLatin1Char(':'), 0, 0);
        const int row = argument.section(QLatin1Char(':'), 1, 1).toInt();
        if (!doubleClickItem(window, name, row))
            LOG_WARNING() << "no item" << row << "in the dock" << name;
    } else if (action.startsWith(QLatin1String("grab:"))) {
        const QString name = argument.section(QLatin1Char(':'), 0, 0);
        const QString file = argument.section(QLatin1Char(':'), 1);
        QDockWidget* dock = shownResourceDock(window, name);
        if (!dock || !window.resourceContainer()->grab().save(file))
            LOG_WARNING() << "no picture of the dock" << name << "in" << file;
    } else if (action == QLatin1String("play")) {
        // Play whatever the button shows at this moment: a project opened
        // a moment ago may still be settling, and the button toggles.
        if (window.player())
            window.player()->play();
    } else if (action.startsWith(QLatin1String("touch:"))) {
        QFile file(argument);
        if (!file.open(QIODevice::WriteOnly))
            LOG_WARNING() << "cannot write" << argument;
    } else if (action.startsWith(QLatin1String("trigger-menus:"))) {
        MenuWalk walk(window);
        walk.run(argument);
    } else {
        LOG_WARNING() << "unknown test action" << action;
    }
}

} // namespace

void TestHooks::prepare(MainWindow& window)
{
    const QString answers = takeVariable("ORVANTA_TEST_ANSWERS");
    const QString files = takeVariable("ORVANTA_TEST_FILES");
    const QString dialogs = takeVariable("ORVANTA_TEST_DIALOGS");
    const QString actions = takeVariable("ORVANTA_TEST_ACTIONS");
    s_actions = actions.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (const char* name :
         {"ORVANTA_TEST_ANSWERS", "ORVANTA_TEST_FILES", "ORVANTA_TEST_DIALOGS", "ORVANTA_TEST_ACTIONS"}) {
        const QString next = takeVariable(QByteArray(name).append("_AFTER_RESTART").constData());
        if (!next.isEmpty())
            qputenv(name, next.toLocal8Bit());
    }
    const bool underTest = !answers.isEmpty() || !files.isEmpty() || !dialogs.isEmpty()
                           || !actions.isEmpty() || !qEnvironmentVariableIsEmpty("ORVANTA_QUIT_AFTER_SHOWN")
                           || !qEnvironmentVariableIsEmpty("ORVANTA_TEST_QUIT_DURING_LOAD");
    if (underTest) {
        QList<QMessageBox::StandardButton> buttons;
        for (const QString& name : answers.split(QLatin1Char(','), Qt::SkipEmptyParts))
            buttons << AnsweringDialogService::buttonNamed(name.trimmed());
        // Lives as long as the process: the window asks until its very end.
        static AnsweringDialogService service(buttons,
                                              files.split(QLatin1Char(';'), Qt::SkipEmptyParts),
                                              dialogs.split(QLatin1Char('|'), Qt::SkipEmptyParts));
        DialogService::setInstance(&service);
        LOG_INFO() << "questions answered by" << answers << files << dialogs;
    }
    if (takeVariable("ORVANTA_TEST_QUIT_DURING_LOAD") == QLatin1String("1")) {
        // Polled, as a person looks: the load runs an event loop of its own.
        auto poll = new QTimer(&window);
        poll->setInterval(50);
        QObject::connect(poll, &QTimer::timeout, &window, [&window, poll] {
            if (!window.isLoadingProject())
                return;
            for (QProgressDialog* dialog : window.findChildren<QProgressDialog*>()) {
                QPushButton* cancel = dialog->findChild<QPushButton*>();
                if (dialog->isVisible() && cancel) {
                    LOG_INFO() << "test: cancelling the load";
                    cancel->click();
                    return;
                }
            }
            LOG_INFO() << "test: closing the window during the load";
            poll->stop();
            window.close();
        });
        poll->start();
    }
    bool ok = false;
    const int interval = variable("ORVANTA_TEST_AUTOSAVE_MS").toInt(&ok);
    if (ok && interval > 0)
        window.setAutosaveInterval(interval);
}

void TestHooks::runActions(MainWindow& window)
{
    QStringList actions;
    for (const QString& entry : s_actions)
        actions << entry.trimmed();
    s_actions.clear();
    const bool deferred = std::any_of(actions.cbegin(), actions.cend(), runsInEventLoop);
    if (!deferred) {
        for (const QString& action : actions)
            runAction(window, action);
        return;
    }
    // Some of these end the event loop (a restart) or need it (a window
    // that shows itself), so they run inside it, one per turn, as a
    // person's commands come.
    s_actionsPending = true;
    runNextAction(window, actions);
}

void TestHooks::runNextAction(MainWindow& window, QStringList actions)
{
    if (actions.isEmpty()) {
        s_actionsPending = false;
        return;
    }
    QTimer::singleShot(0, &window, [&window, actions]() mutable {
        const QString action = actions.takeFirst();
        // Polls until ready() holds, then goes on with the actions left.
        auto waitUntil = [&window, &actions, &action](int interval, std::function<bool()> ready) {
            LOG_INFO() << "test action" << action;
            auto poll = new QTimer(&window);
            poll->setInterval(interval);
            QObject::connect(poll, &QTimer::timeout, &window, [&window, actions, poll, ready] {
                if (!ready())
                    return;
                poll->deleteLater();
                poll->stop();
                runNextAction(window, actions);
            });
            poll->start();
        };
        if (action == QLatin1String("wait-shown")) {
            // The display has shown a picture of what the player holds (a
            // project opened at start-up: its first frame).
            waitUntil(5, [&window] { return window.player() && window.player()->framesShown() > 0; });
            return;
        }
        if (action == QLatin1String("wait-appended")) {
            // The display has shown the first frame of the last clip of V1,
            // where an append puts the playhead.
            waitUntil(5, [&window] {
                MultitrackModel& model = window.timelineDock()->model();
                const QModelIndex track = model.index(1, 0);
                const int clips = model.rowCount(track);
                if (clips == 0 || !window.player())
                    return false;
                const int start = model.index(clips - 1, 0, track).data(MultitrackModel::StartRole).toInt();
                return window.player()->position() == start && window.player()->framesShown() > 0;
            });
            return;
        }
        if (action == QLatin1String("wait-waveforms")) {
            // No waveform is waiting to be read or being read.
            waitUntil(20, [] { return AudioLevelsTask::taskCount() == 0; });
            return;
        }
        if (action.startsWith(QLatin1String("wait-played:"))) {
            // The player shows the frame once the engine has played up to
            // it, its audio output opened included.
            const int frame = action.section(QLatin1Char(':'), 1).toInt();
            waitUntil(20, [&window, frame] {
                return window.player() && window.player()->position() >= frame;
            });
            return;
        }
        runAction(window, action);
        runNextAction(window, actions);
    });
}

bool TestHooks::actionsPending()
{
    return s_actionsPending;
}

void TestHooks::holdProjectLoads()
{
    QMutexLocker locker(&s_holdMutex);
    s_holding = true;
}

void TestHooks::releaseProjectLoads()
{
    QMutexLocker locker(&s_holdMutex);
    s_holding = false;
    s_holdReleased.wakeAll();
}

void TestHooks::waitWhileProjectLoadsHeld()
{
    QMutexLocker locker(&s_holdMutex);
    while (s_holding)
        s_holdReleased.wait(&s_holdMutex);
}
