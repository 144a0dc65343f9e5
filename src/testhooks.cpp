#include "testhooks.h"

#include "addtrackcommand.h"
#include "answeringdialogservice.h"
#include "encodedock.h"
#include "mainwindow.h"
#include "multitrackmodel.h"
#include "timelinedock.h"

#include <logger.h>

#include <QAction>
#include <QActionGroup>
#include <QMutex>
#include <QMutexLocker>
#include <QTimer>
#include <QWaitCondition>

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
    for (const char* prefix : {"trigger:", "language:", "append:", "export:"}) {
        if (action.startsWith(QLatin1String(prefix)))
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
        if (QAction* command = window.findChild<QAction*>(argument))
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
    } else if (action.startsWith(QLatin1String("append:"))) {
        window.timelineDock()->appendFromPath(1, argument);
    } else if (action.startsWith(QLatin1String("export:"))) {
        window.encodeDock()->enqueueMelt(argument);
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
    const QString next = takeVariable("ORVANTA_TEST_ACTIONS_AFTER_RESTART");
    if (!next.isEmpty())
        qputenv("ORVANTA_TEST_ACTIONS", next.toLocal8Bit());
    const bool underTest = !answers.isEmpty() || !files.isEmpty() || !dialogs.isEmpty()
                           || !actions.isEmpty() || !qEnvironmentVariableIsEmpty("ORVANTA_QUIT_AFTER_SHOWN");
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
    // Some of these end the event loop (a restart) or need it (an export),
    // so they run inside it.
    s_actionsPending = true;
    QTimer::singleShot(0, &window, [&window, actions] {
        for (const QString& action : actions)
            runAction(window, action);
        s_actionsPending = false;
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
