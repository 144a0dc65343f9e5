#include "programhome.h"
#include "testsupport.h"
#include "windowfixture.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest/QtTest>

#include <csignal>

// The built program where nobody answers it: ended by the signals of a
// session's logout, a system shutdown or a terminal, and run by the test
// switches that answer every question it asks.
namespace {

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The copies in the home's autosave folder, by name.
QStringList autosaveCopies(const ProgramHome& home)
{
    return QDir(home.dataFolder() + "/autosave").entryList(QDir::Files);
}

} // namespace

class TestUnattendedProgram : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_media.isValid());
        // The test may itself have been started ignoring these (a shell's
        // background job), which the program would keep: it is started as
        // from a terminal.
        std::signal(SIGINT, SIG_DFL);
        std::signal(SIGHUP, SIG_DFL);
        m_clip = WindowFixture::mp4Clip(m_media.path(), "played clip.mp4", 20.0);
        QVERIFY(!m_clip.isEmpty());
    }

    // A clip has played for a second (the engine's audio output open) with
    // an edit unsaved; the signal ends the program within seconds, as Quit
    // would but without the question, with the conventional code of a
    // program ended by it and the autosave copy of the edit kept for the
    // next start.
    void signalEndsThePlayingProgram_data()
    {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGINT") << int(SIGINT);
        QTest::newRow("SIGHUP") << int(SIGHUP);
    }

    void signalEndsThePlayingProgram()
    {
        QFETCH(int, signal);
        ProgramHome home;
        const QString played = home.path() + "/played";
        // The clip appended to the timeline is the unsaved edit. The
        // autosave timer waits longer than the test: the copy comes from
        // the signal.
        std::unique_ptr<QProcess> program = home.start(
            {}, {{"ORVANTA_TEST_ACTIONS", "append:" + m_clip + ";play;wait-played:25;touch:" + played},
                 {"ORVANTA_TEST_AUTOSAVE_MS", "3600000"}});
        QVERIFY2(program, qPrintable(home.failure()));
        const bool reached = QTest::qWaitFor(
            [&] { return QFile::exists(played) || program->state() == QProcess::NotRunning; },
            ProgramHome::kRunLimit * 1000);
        if (!reached || !QFile::exists(played)) {
            program->kill();
            program->waitForFinished(5000);
            QFAIL(qPrintable(QStringLiteral("the clip was not played up to frame 25 within %1 s; "
                                            "the program last printed:\n%2")
                                 .arg(ProgramHome::kRunLimit)
                                 .arg(home.lastOutput())));
        }
        QVERIFY(autosaveCopies(home).isEmpty());

        QVERIFY(::kill(pid_t(program->processId()), signal) == 0);
        if (!program->waitForFinished(10000)) {
            program->kill();
            program->waitForFinished(5000);
            QFAIL(qPrintable(QStringLiteral("the program did not end within 10 s of signal %1")
                                 .arg(signal)));
        }
        QCOMPARE(program->exitStatus(), QProcess::NormalExit);
        QCOMPARE(program->exitCode(), 128 + signal);

        const QStringList copies = autosaveCopies(home);
        QCOMPARE(copies.size(), 1);
        const QByteArray copy = readAll(home.dataFolder() + "/autosave/" + copies.first());
        QVERIFY2(copy.contains("played clip.mp4"), copy.constData());
        const QByteArray log = readAll(home.dataFolder() + "/orvanta-log.txt");
        QVERIFY2(!log.contains("question:"), log.right(2000).constData());
    }

    // With the test switches set, every question the program asks is
    // answered through the dialog seam, its own dialogs and those of the
    // resource docks included: the log records the answer, and the program
    // goes on (a signal still ends it).
    void everyQuestionIsAnswered_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("actions");
        QTest::addColumn<QString>("dialog");
        QTest::newRow("missing files of a project")
            << "project" << QString() << "UnlinkedFilesDialog";
        QTest::newRow("the sticker dock's tip")
            << QString() << "grab:StickerDockWidget:%1/stickers.png" << "HelpTipDialog";
        QTest::newRow("a clip's media information")
            << "clip" << "click:advanced;trigger:actionFFmpegInfo" << "TextViewerDialog";
    }

    void everyQuestionIsAnswered()
    {
        QFETCH(QString, start);
        QFETCH(QString, actions);
        QFETCH(QString, dialog);
        ProgramHome home;
        QStringList arguments;
        if (start == "clip") {
            arguments << m_clip;
        } else if (start == "project") {
            // A project whose one clip is gone.
            const QString project = home.path() + "/gone.ovp";
            QFile file(project);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(QStringLiteral(
                           "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                           "<mlt LC_NUMERIC=\"C\" version=\"7.12.0\">\n"
                           " <producer id=\"producer0\" in=\"0\" out=\"49\">\n"
                           "  <property name=\"length\">50</property>\n"
                           "  <property name=\"resource\">%1/gone.mp4</property>\n"
                           "  <property name=\"mlt_service\">avformat</property>\n"
                           " </producer>\n"
                           " <playlist id=\"playlist0\">\n"
                           "  <entry producer=\"producer0\" in=\"0\" out=\"49\"/>\n"
                           " </playlist>\n"
                           " <tractor id=\"tractor0\" in=\"0\" out=\"49\">\n"
                           "  <track producer=\"playlist0\"/>\n"
                           " </tractor>\n"
                           "</mlt>\n")
                           .arg(home.path())
                           .toUtf8());
            file.close();
            arguments << project;
        }
        const QString started = home.path() + "/started";
        const QString steps = QString(actions).replace("%1", home.path());
        std::unique_ptr<QProcess> program = home.start(
            arguments,
            {{"ORVANTA_TEST_ACTIONS", (steps.isEmpty() ? QString() : steps + ';') + "touch:" + started}});
        QVERIFY2(program, qPrintable(home.failure()));
        const QString log = home.dataFolder() + "/orvanta-log.txt";
        const QByteArray answered = "dialog: " + dialog.toLatin1() + " result:";
        const bool seen = QTest::qWaitFor(
            [&] {
                return readAll(log).contains(answered) || program->state() == QProcess::NotRunning;
            },
            ProgramHome::kRunLimit * 1000);
        if (!seen || !readAll(log).contains(answered)) {
            program->kill();
            program->waitForFinished(5000);
            QFAIL(qPrintable(QStringLiteral("the log did not record the answer to %1 within %2 s; "
                                            "the program last printed:\n%3")
                                 .arg(dialog)
                                 .arg(ProgramHome::kRunLimit)
                                 .arg(home.lastOutput())));
        }
        // Nothing waits for a person: the program ends when asked.
        QVERIFY(QTest::qWaitFor([&] { return QFile::exists(started); }, 10000));
        QVERIFY(::kill(pid_t(program->processId()), SIGTERM) == 0);
        if (!program->waitForFinished(10000)) {
            program->kill();
            program->waitForFinished(5000);
            QFAIL("the program did not end within 10 s of SIGTERM");
        }
        QCOMPARE(program->exitCode(), 128 + SIGTERM);
    }

private:
    QTemporaryDir m_media;
    QString m_clip;
};

ORVANTA_TEST_MAIN(TestUnattendedProgram)

#include "tst_unattendedprogram.moc"
