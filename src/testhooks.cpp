#include "testhooks.h"

#include "addtrackcommand.h"
#include "answeringdialogservice.h"
#include "mainwindow.h"
#include "multitrackmodel.h"
#include "timelinedock.h"

#include <logger.h>

#include <QAction>
#include <QMutex>
#include <QMutexLocker>
#include <QWaitCondition>

namespace {

QMutex s_holdMutex;
QWaitCondition s_holdReleased;
bool s_holding = false;

QString variable(const char* name)
{
    return QString::fromLocal8Bit(qgetenv(name));
}

} // namespace

void TestHooks::prepare(MainWindow& window)
{
    const QString answers = variable("ORVANTA_TEST_ANSWERS");
    const QString files = variable("ORVANTA_TEST_FILES");
    if (!answers.isEmpty() || !files.isEmpty()) {
        QList<QMessageBox::StandardButton> buttons;
        for (const QString& name : answers.split(QLatin1Char(','), Qt::SkipEmptyParts))
            buttons << AnsweringDialogService::buttonNamed(name.trimmed());
        // Lives as long as the process: the window asks until its very end.
        static AnsweringDialogService service(buttons,
                                              files.split(QLatin1Char(';'), Qt::SkipEmptyParts));
        DialogService::setInstance(&service);
        LOG_INFO() << "questions answered by" << answers << files;
    }
    bool ok = false;
    const int interval = variable("ORVANTA_TEST_AUTOSAVE_MS").toInt(&ok);
    if (ok && interval > 0)
        window.setAutosaveInterval(interval);
}

void TestHooks::runActions(MainWindow& window)
{
    const QString actions = variable("ORVANTA_TEST_ACTIONS");
    for (const QString& entry : actions.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString action = entry.trimmed();
        LOG_INFO() << "test action" << action;
        MultitrackModel& model = window.timelineDock()->model();
        if (action == QLatin1String("add-video-track"))
            window.pushCommand(new Timeline::AddTrackCommand(model, TrackTypeVideo));
        else if (action == QLatin1String("add-audio-track"))
            window.pushCommand(new Timeline::AddTrackCommand(model, TrackTypeAudio));
        else if (action == QLatin1String("save")) {
            if (QAction* save = window.findChild<QAction*>(QStringLiteral("actionSave")))
                save->trigger();
        } else
            LOG_WARNING() << "unknown test action" << action;
    }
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
