#include "testsupport.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest/QtTest>

// The built program, killed in the middle of editing and started again:
// the edit comes back from the autosave copy. The program is driven by its
// test switches (ORVANTA_TEST_*, see src/testhooks.h) and reports what it
// shows through ORVANTA_QUIT_AFTER_SHOWN.
namespace {

using Environment = QList<QPair<QString, QString>>;

class Home
{
public:
    Home() { QDir().mkpath(data()); }
    QString path() const { return m_dir.path(); }
    QString data() const { return m_dir.path() + "/.local/share/quorlane/Orvanta Pro"; }

    QProcessEnvironment environment(const Environment& extra) const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", path());
        env.insert("XDG_CONFIG_HOME", path() + "/.config");
        env.insert("XDG_DATA_HOME", path() + "/.local/share");
        env.insert("XDG_CACHE_HOME", path() + "/.cache");
        env.insert("QT_QPA_PLATFORM", "xcb");
        env.insert("SDL_AUDIODRIVER", "dummy");
        env.remove("MLT_DATA");
        env.remove("MLT_REPOSITORY");
        for (const char* name : {"ORVANTA_QUIT_AFTER_SHOWN", "ORVANTA_TEST_ANSWERS",
                                 "ORVANTA_TEST_FILES", "ORVANTA_TEST_AUTOSAVE_MS",
                                 "ORVANTA_TEST_ACTIONS"})
            env.remove(name);
        for (const auto& entry : extra)
            env.insert(entry.first, entry.second);
        return env;
    }

    // Runs the program to its end; false when it did not end normally with
    // exit code 0.
    bool run(const QStringList& arguments, const Environment& extra) const
    {
        QProcess process;
        process.setProcessEnvironment(environment(extra));
        process.setStandardOutputFile(QProcess::nullDevice());
        process.setStandardErrorFile(QProcess::nullDevice());
        process.start(ORVANTA_PROGRAM, arguments);
        if (!process.waitForStarted(10000))
            return false;
        if (!process.waitForFinished(60000)) {
            process.kill();
            process.waitForFinished(5000);
            return false;
        }
        return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    }

    QString log() const
    {
        QFile file(data() + "/orvanta-log.txt");
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

private:
    QTemporaryDir m_dir;
};

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Tracks of the timeline tractor in a saved document, the background
// track included.
int trackCount(const QByteArray& document)
{
    return document.count("<track ");
}

} // namespace

class TestProjectProgram : public QObject
{
    Q_OBJECT

private slots:
    void editSurvivesAKill()
    {
        Home home;
        const QString project = home.path() + "/projects/kill test.ovp";
        QVERIFY(QDir().mkpath(QFileInfo(project).absolutePath()));

        // A saved project with the empty timeline: Save on the untitled
        // project asks for a name.
        QVERIFY(home.run({}, {{"ORVANTA_TEST_ACTIONS", "save"},
                              {"ORVANTA_TEST_FILES", project},
                              {"ORVANTA_QUIT_AFTER_SHOWN", "1"}}));
        const QByteArray saved = readAll(project);
        QCOMPARE(trackCount(saved), 5);

        // Open it, add a track, and die once the copy holds the edit.
        const QString copy = home.data() + "/autosave/"
                             + QCryptographicHash::hash(project.toUtf8(), QCryptographicHash::Md5)
                                   .toHex()
                             + ".ovp";
        {
            QProcess process;
            process.setProcessEnvironment(home.environment(
                {{"ORVANTA_TEST_ACTIONS", "add-video-track"}, {"ORVANTA_TEST_AUTOSAVE_MS", "300"}}));
            process.setStandardOutputFile(QProcess::nullDevice());
            process.setStandardErrorFile(QProcess::nullDevice());
            process.start(ORVANTA_PROGRAM, {project});
            QVERIFY(process.waitForStarted(10000));
            QTRY_VERIFY_WITH_TIMEOUT(trackCount(readAll(copy)) == 6, 40000);
            process.kill(); // SIGKILL: nothing of the program runs any more
            QVERIFY(process.waitForFinished(10000));
            QCOMPARE(process.exitStatus(), QProcess::CrashExit);
        }
        QVERIFY(QFile::exists(copy));
        QCOMPARE(readAll(project), saved);

        // Start again: recover, look, then quit without saving.
        const QString state = home.path() + "/state.json";
        QVERIFY(home.run({project}, {{"ORVANTA_TEST_ANSWERS", "Yes,Discard"},
                                     {"ORVANTA_QUIT_AFTER_SHOWN", state}}));
        QVERIFY(home.log().contains("Auto-saved files exist. Do you want to recover them now?"));
        QFile file(state);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QJsonObject shown = QJsonDocument::fromJson(file.readAll()).object();
        const QJsonArray tracks = shown.value("tracks").toArray();
        QCOMPARE(tracks.size(), 5);
        QVERIFY(tracks.contains("V3"));
        QVERIFY(shown.value("modified").toBool());
        QCOMPARE(shown.value("windowTitle").toString(), QString("kill test.ovp[*] - Orvanta"));
        // Discarded: the project is as saved, and a normal exit leaves no
        // copy.
        QCOMPARE(readAll(project), saved);
        QVERIFY(!QFile::exists(copy));
    }
};

ORVANTA_TEST_CORE_MAIN(TestProjectProgram)

#include "tst_projectprogram.moc"
