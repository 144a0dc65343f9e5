#include "programhome.h"

#include "testsupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QProcess>
#include <QThread>

#include <csignal>
#include <sys/types.h>

namespace {

// The restarted program is no child of the test: its end is seen by its
// process id going away.
bool waitForProcessEnd(qint64 pid, int milliseconds)
{
    QElapsedTimer clock;
    clock.start();
    while (::kill(pid_t(pid), 0) == 0) {
        if (clock.elapsed() > milliseconds)
            return false;
        QThread::msleep(50);
    }
    return true;
}

} // namespace

QString ProgramHome::settings() const
{
    return path() + "/.config/quorlane/Orvanta Pro.conf";
}

QString ProgramHome::dataFolder() const
{
    return path() + "/.local/share/quorlane/Orvanta Pro";
}

QString ProgramHome::statePath() const
{
    return m_dir.filePath("state.json");
}

bool ProgramHome::runToEnd(const QStringList& arguments, const QMap<QString, QString>& extra) const
{
    QFile::remove(statePath());
    QProcess process;
    QProcessEnvironment env = OrvantaTest::programEnvironment(path());
    env.insert("ORVANTA_QUIT_AFTER_SHOWN", statePath());
    for (auto it = extra.cbegin(); it != extra.cend(); ++it)
        env.insert(it.key(), it.value());
    process.setProcessEnvironment(env);
    process.start(ORVANTA_PROGRAM, arguments);
    if (!process.waitForStarted(10000) || !process.waitForFinished(90000)) {
        process.kill();
        process.waitForFinished(5000);
        qWarning("the program did not end");
        return false;
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        qWarning("the program ended with %d: %s", process.exitCode(),
                 process.readAllStandardError().right(3000).constData());
        return false;
    }
    return true;
}

QJsonObject ProgramHome::readState() const
{
    QFile file(statePath());
    if (!file.open(QIODevice::ReadOnly))
        return QJsonObject();
    return QJsonDocument::fromJson(file.readAll()).object();
}

QJsonObject ProgramHome::run(const QStringList& arguments, const QMap<QString, QString>& extra) const
{
    if (!runToEnd(arguments, extra))
        return QJsonObject();
    const QJsonObject state = readState();
    if (state.isEmpty())
        qWarning("the program wrote no state");
    return state;
}

QJsonObject ProgramHome::runRestarting(const QStringList& arguments,
                                       const QMap<QString, QString>& extra) const
{
    if (!runToEnd(arguments, extra))
        return QJsonObject();
    // The first run wrote nothing: it ended for the restart.
    QElapsedTimer clock;
    clock.start();
    QJsonObject state;
    while (qint64(state.value("pid").toDouble()) <= 0) {
        if (clock.elapsed() > 90000) {
            qWarning("the restarted program reported nothing");
            return QJsonObject();
        }
        QThread::msleep(100);
        state = readState();
    }
    if (!waitForProcessEnd(qint64(state.value("pid").toDouble()), 60000)) {
        qWarning("the restarted program did not end");
        ::kill(pid_t(qint64(state.value("pid").toDouble())), SIGKILL);
        return QJsonObject();
    }
    return readState();
}
