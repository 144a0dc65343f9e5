/*
 * Runs the built program as a child process and checks what it leaves behind: exit code, output,
 * log, settings and the state file of its window. Each test makes a Home, may seed files in it,
 * calls run() and then reads the results from the returned Run or from the folder. Runs with the
 * same Home share its settings, which is how a second run can be tested against the first. Tests
 * that reach the window pass quitAfterShown so that the program ends by itself.
 */
#include "testsupport.h"
#include "treepaths.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest/QtTest>

// The built program, run as a person runs it: a child process on the test's
// X display, with a home of its own.
namespace {

struct Run
{
    // The defaults describe a program that never started, so a test checks finished before it
    // looks at the other fields.
    int exitCode = -1;
    bool finished = false;
    QString out;
    QString err;
};

// Owns a temporary folder that serves as the program's home and is deleted with the object, so
// results must be read while the Home lives.
class Home
{
public:
    Home() { QDir().mkpath(data()); }
    QString path() const { return m_dir.path(); }
    QString data() const { return m_dir.path() + "/.local/share/quorlane/Orvanta Pro"; }
    QString settings() const { return m_dir.path() + "/.config/quorlane/Orvanta Pro.conf"; }

    // With picture, the program also leaves a picture of its window beside
    // the state it writes at quitAfterShown.
    Run run(const QStringList& arguments, const QString& quitAfterShown = QString(),
            bool picture = false) const
    {
        QProcess process;
        QProcessEnvironment env = OrvantaTest::programEnvironment(path());
        if (!quitAfterShown.isEmpty())
            env.insert("ORVANTA_QUIT_AFTER_SHOWN", quitAfterShown);
        if (picture)
            env.insert("ORVANTA_TEST_SHOWN_PICTURE", "1");
        process.setProcessEnvironment(env);
        process.start(OrvantaTest::inBuildTree(ORVANTA_PROGRAM), arguments);
        Run result;
        // The waits are bounded: 10 s to start, 60 s to run and 5 s after a kill, so a hung
        // program costs a test about 75 s at worst.
        if (!process.waitForStarted(10000))
            return result;
        result.finished = process.waitForFinished(60000);
        if (!result.finished) {
            // finished stays false after the kill, even though the process has then ended.
            process.kill();
            process.waitForFinished(5000);
        }
        result.exitCode = process.exitCode();
        // QProcess buffers both streams, so text written before the exit can still be read here.
        result.out = QString::fromUtf8(process.readAllStandardOutput());
        result.err = QString::fromUtf8(process.readAllStandardError());
        return result;
    }

    QStringList logLines() const
    {
        QFile file(data() + "/orvanta-log.txt");
        if (!file.open(QIODevice::ReadOnly))
            return {};
        // Skipping empty parts drops the piece after the final newline, so last() is the last line
        // written.
        return QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
    }

private:
    QTemporaryDir m_dir;
};

// Missing parent folders are made first. A failed open marks the test as failed but returns only
// from this helper; the caller carries on.
void writeFile(const QString& path, const QByteArray& content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

} // namespace

class TestProgram : public QObject
{
    Q_OBJECT

private slots:
    void version()
    {
        Home home;
        const Run run = home.run({"--version"});
        QVERIFY(run.finished);
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.out.trimmed(), QString("Orvanta Pro 3.2.0"));
    }

    void help()
    {
        Home home;
        const Run run = home.run({"--help"});
        QVERIFY(run.finished);
        QCOMPARE(run.exitCode, 0);
        // Both sides are simplified, so line breaks and padding in the wrapped help text do not
        // matter.
        for (const char* text : {"--fullscreen", "Fill the screen with the Orvanta window.",
                                 "--gpu", "Use GPU processing.", "--pythonfile, --python-file <python>",
                                 "Execute Python file", "resource", "A file to open.", "--version"})
            QVERIFY2(run.out.simplified().contains(QString(text).simplified()), text);
    }

    void badCommandLine_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("message");
        QTest::newRow("unknown option") << QStringList {"--bogus"} << "Unknown option 'bogus'.";
        QTest::newRow("missing value") << QStringList {"--pythonfile"}
                                       << "Missing value after '--pythonfile'.";
    }

    // The parser's message, and no window.
    void badCommandLine()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);
        Home home;
        const Run run = home.run(arguments);
        QVERIFY(run.finished);
        QVERIFY(run.exitCode != 0);
        QVERIFY2(run.err.contains(message), qPrintable(run.err));
        // The absence of MainWindow in the error output stands for the window never being built.
        QVERIFY(!run.err.contains("MainWindow"));
    }

    // Started under the display, the program shows its window with the
    // empty timeline, writes a log of this run only and ends cleanly.
    void showsTheWindow()
    {
        Home home;
        // Leftovers of an earlier run: the old file must be gone and the old log text replaced
        // when the run is over.
        writeFile(home.data() + "/log/old-run.txt", "stale\n");
        writeFile(home.data() + "/orvanta-log.txt", "[Info   ] <x> previous run\n");
        const QString state = home.path() + "/state.json";
        const Run run = home.run({}, state, true);
        QVERIFY(run.finished);
        QCOMPARE(run.exitCode, 0);

        QFile file(state);
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(run.err.right(2000)));
        // Text that is not valid JSON gives an empty object, which the title comparison then
        // rejects.
        const QJsonObject shown = QJsonDocument::fromJson(file.readAll()).object();
        QCOMPARE(shown.value("title").toString(), QString("Untitled - Orvanta"));
        QVERIFY(shown.value("visible").toBool());
        QVERIFY(shown.value("playerVisible").toBool());
        QVERIFY(shown.value("timelineVisible").toBool());
        QVERIFY(!shown.value("modified").toBool());
        QVERIFY(shown.value("backgroundTrack").toBool());
        QCOMPARE(shown.value("currentTrack").toInt(), 1);
        QCOMPARE(shown.value("tracks").toArray(),
                 (QJsonArray {"V2", "V1", "A1", "A2"}));
        const QImage picture(state + ".png");
        QVERIFY(!picture.isNull());
        QVERIFY(picture.width() >= 600 && picture.height() >= 400);

        const QStringList log = home.logLines();
        QVERIFY(!log.isEmpty());
        QVERIFY2(log.first().startsWith("[Info   ] <Application::Application(int&, char**)> "
                                        "Starting Orvanta version 3.2.0"),
                 qPrintable(log.first()));
        QVERIFY(!log.join('\n').contains("previous run"));
        QVERIFY(!QFile::exists(home.data() + "/log/old-run.txt"));
        QVERIFY(log.join('\n').contains("__untitled__.ovp"));
        QVERIFY(log.last().contains("exiting"));
    }

    // The picture of the window is taken only for a test that asks for it:
    // the state alone is all the timed runs read.
    void stateWithoutPicture()
    {
        Home home;
        const QString state = home.path() + "/state.json";
        const Run run = home.run({}, state);
        QVERIFY(run.finished);
        QCOMPARE(run.exitCode, 0);
        // The state file shows that the run got as far as reporting, so the missing picture is not
        // just the result of an early exit.
        QVERIFY2(QFile::exists(state), qPrintable(run.err.right(2000)));
        QVERIFY(!QFile::exists(state + ".png"));
    }

    // --gpu is stored for later runs; a positional file is what the first
    // run opens.
    void optionsOfARun()
    {
        Home home;
        const QString missing = home.path() + "/clip that is not there.mp4";
        const Run first = home.run({"--gpu", "--python-file", "script.py", missing}, "1");
        QVERIFY(first.finished);
        QCOMPARE(first.exitCode, 0);
        // Read before the second run, which starts its log afresh.
        QVERIFY(home.logLines().join('\n').contains(missing));
        QVERIFY(!home.logLines().join('\n').contains("__untitled__.ovp"));

        // Started without --gpu: the setting has to survive a run that does not mention it.
        const Run second = home.run({}, "1");
        QVERIFY(second.finished);
        QCOMPARE(second.exitCode, 0);
        QSettings settings(home.settings(), QSettings::IniFormat);
        QCOMPARE(settings.value("player/gpu").toBool(), true);
    }
};

ORVANTA_TEST_CORE_MAIN(TestProgram)

#include "tst_program.moc"
