/*
 * Follows a render from its XML to the end text of its row: the job writes the document to a
 * temporary file, starts the renderer on it under nice, splits standard error into progress
 * reports and log lines, and takes exit code, messages and, for an EncodeJob, the output file
 * together to judge success. Tests that need a queue hand the job over to it; the others keep it
 * on the stack and call start() themselves where it has to run. The application folder and the
 * environment belong to the whole process, so cleanup() and EnvironmentGuard put them back.
 */
#include "encodejob.h"
#include "jobprograms.h"
#include "jobqueue.h"
#include "jobtestutil.h"
#include "meltjob.h"
#include "testsupport.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest/QtTest>

using namespace JobTest;

namespace {

// Restores an environment variable when the scope ends.
class EnvironmentGuard
{
public:
    explicit EnvironmentGuard(const char* name)
        : m_name(name)
        , m_had(qEnvironmentVariableIsSet(name))
        , m_value(qgetenv(name))
    {
    }
    // Runs on every way out of the scope, also when a failing QVERIFY returns early from a test.
    ~EnvironmentGuard()
    {
        if (m_had)
            qputenv(m_name, m_value);
        else
            qunsetenv(m_name);
    }

private:
    // The pointer is kept, not a copy of the name: it must outlive the guard, as a string literal
    // does.
    const char* m_name;
    // qgetenv() gives an empty array both for an unset variable and for one set to nothing; this
    // flag keeps the two apart, so an unset one is removed again.
    bool m_had;
    QByteArray m_value;
};

QList<uint> percents(const QSignalSpy& spy)
{
    QList<uint> result;
    for (const QList<QVariant>& call : spy)
        result.append(call.at(1).toUInt());
    return result;
}

} // namespace

// Renders with MLT's renderer in a child process: real renders of tiny
// documents for the outcomes, and a stand-in renderer script beside a fake
// executable for the command line, the environment and the reading of the
// renderer's output.
class TestMeltJob : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString m_appBin;

    // A stand-in renderer "qmelt" beside the fake executable.
    void fakeRenderer(const QString& body)
    {
        QVERIFY(!writeScript(m_appBin, "qmelt", body).isEmpty());
        JobPrograms::setApplicationFolder(m_appBin);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_appBin = m_dir.filePath("app/bin");
        QVERIFY(QDir().mkpath(m_appBin));
        // Asked while no application folder is set, so this finds the installed renderer that the
        // real renders need.
        QVERIFY2(!JobPrograms::renderer().isEmpty(), "MLT's renderer is installed");
    }

    void cleanup()
    {
        JobPrograms::setApplicationFolder(QString());
        QFile::remove(QDir(m_appBin).filePath("qmelt"));
        // rendererAndEnvironment() makes these folders; left behind, they would give its second
        // row the MLT folders it must not have.
        QDir(m_dir.filePath("app/Resources")).removeRecursively();
        QDir(m_dir.filePath("app/lib")).removeRecursively();
    }

    void rendersToMp4()
    {
        const QString target = m_dir.filePath("out.mp4");
        JobQueue queue;
        auto* job = new EncodeJob(target, renderDocument(target, 50));
        // Noted now, because the job that knows the path is deleted before the last check.
        const QString xmlPath = job->xmlPath();
        QSignalSpy progress(job, &AbstractJob::progressUpdated);
        queue.add(job);
        QVERIFY(waitForEnd(job));
        QVERIFY2(status(queue, 0) == "done", qPrintable(job->log()));
        QVERIFY(job->succeeded());

        // Under nice, with an argument list, never a shell.
        QCOMPARE(job->program(), QString("/usr/bin/nice"));
        // nice takes the renderer as its first argument; the document's path is one argument of
        // its own, so it needs no quoting.
        QCOMPARE(job->arguments(), QStringList({JobPrograms::renderer(), "-progress2", "-abort",
                                                xmlPath}));
        QCOMPARE(QStringList(streamCodecs(target)), QStringList({"h264", "aac"}));
        QVERIFY(!progress.isEmpty());
        for (const QList<QVariant>& call : progress) {
            QCOMPARE(call.at(0).toModelIndex(), queue.index(0, 1));
            QVERIFY(call.at(1).toUInt() <= 100);
        }
        // Progress lines are used up by the reports and kept out of the log.
        QVERIFY(!job->log().contains("percentage:"));

        // The document lives exactly as long as the job.
        QVERIFY(QFileInfo::exists(xmlPath));
        queue.remove(queue.index(0, 0));
        QVERIFY(!QFileInfo::exists(xmlPath));
    }

    void failedRendersEndFailed_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("clip of a deleted file") << "deleted media";
        QTest::newRow("unwritable target") << "unwritable";
        QTest::newRow("document that is no MLT XML") << "broken document";
    }
    void failedRendersEndFailed()
    {
        // MLT's renderer exits with 0 when it cannot load the document or a
        // file in it; the job must still not end "done".
        QFETCH(QString, kind);
        QString target = m_dir.filePath(kind + ".mp4");
        QString xml;
        if (kind == "deleted media") {
            const QString media = OrvantaTest::Media::colourBarsVideo(m_dir.path(), "gone.avi", 1.0,
                                                                      25, 160, 90);
            QVERIFY(!media.isEmpty());
            // The clip is made first and then deleted, so the document names a path where a real
            // clip once was.
            QVERIFY(QFile::remove(media));
            xml = renderDocument(target, 25, media);
        } else if (kind == "unwritable") {
            // The test does not create this folder, so the renderer cannot open its output.
            target = m_dir.filePath("no-such-folder/out.mp4");
            xml = renderDocument(target, 25);
        } else {
            xml = "this is not a document";
        }
        JobQueue queue;
        auto* job = queue.add(new EncodeJob(target, xml));
        QVERIFY(waitForEnd(job));
        QVERIFY2(status(queue, 0) == "failed", qPrintable(job->log()));
        QVERIFY(!job->succeeded());
    }

    void stopDuringRenderEndsStopped()
    {
        const QString target = m_dir.filePath("stopped.mp4");
        JobQueue queue;
        // 2500 against the 25 and 50 of the other renders, so that the stop comes before the
        // natural end.
        auto* job = queue.add(new EncodeJob(target, renderDocument(target, 2500)));
        // Stopping at the first report makes sure that the render is under way. Reports may still
        // follow the request, so stopRequested() keeps it to one.
        connect(job, &AbstractJob::progressUpdated, job, [job] {
            if (!job->stopRequested())
                job->stop();
        });
        QVERIFY(job->waitForStarted());
        // Read while the program runs; QProcess gives 0 once it has ended.
        const qint64 pid = job->processId();
        QVERIFY(waitForEnd(job));
        QVERIFY(job->stopped());
        QCOMPARE(status(queue, 0), QString("stopped"));
        QVERIFY(!processAlive(pid));
    }

    void stoppingTheFirstJobStartsTheSecond()
    {
        const QString longTarget = m_dir.filePath("first.mp4");
        const QString shortTarget = m_dir.filePath("second.mp4");
        JobQueue queue;
        auto* first = queue.add(new EncodeJob(longTarget, renderDocument(longTarget, 2500)));
        auto* second = queue.add(new EncodeJob(shortTarget, renderDocument(shortTarget, 25)));
        QVERIFY(!second->ran());
        connect(first, &AbstractJob::progressUpdated, first, [first] {
            if (!first->stopRequested())
                first->stop();
        });
        QVERIFY(waitForEnd(first));
        QCOMPARE(status(queue, 0), QString("stopped"));
        // The second job has been started by the time the first one's end is seen, and the stop
        // does not touch it.
        QVERIFY(second->ran());
        QVERIFY(waitForEnd(second));
        QVERIFY2(status(queue, 1) == "done", qPrintable(second->log()));
        QCOMPARE(streamCodecs(shortTarget), QStringList({"h264", "aac"}));
    }

    void rendererAndEnvironment_data()
    {
        QTest::addColumn<bool>("tree");
        QTest::newRow("application tree with MLT folders") << true;
        QTest::newRow("no MLT folders: inherited") << false;
    }
    void rendererAndEnvironment()
    {
        QFETCH(bool, tree);
        // Both folders are looked for from the program's folder app/bin: ../Resources/share/mlt
        // and ../lib/mlt.
        const QString data = m_dir.filePath("app/Resources/share/mlt");
        const QString modules = m_dir.filePath("app/lib/mlt");
        if (tree) {
            QVERIFY(QDir().mkpath(data));
            QVERIFY(QDir().mkpath(modules));
        } else {
            // Part of the way is there: no MLT folder yet.
            QVERIFY(QDir().mkpath(m_dir.filePath("app/Resources/share")));
        }
        // Everything goes to standard error, the stream the job logs. ${MLT_PROFILE-none} prints
        // none only for an unset variable; one set to nothing prints an empty text, so the two
        // cases differ in the log.
        fakeRenderer("echo \"args: $*\" >&2\n"
                     "echo \"data: $MLT_DATA\" >&2\n"
                     "echo \"modules: $MLT_REPOSITORY\" >&2\n"
                     "echo \"profile: ${MLT_PROFILE-none}\" >&2\n");
        MeltJob job("render", "<mlt/>");
        job.start();
        bool ok = false;
        QVERIFY(waitForEnd(&job, &ok));
        QVERIFY2(ok, qPrintable(job.log()));
        QCOMPARE(job.program(), QString("/usr/bin/nice"));
        QCOMPARE(job.arguments().value(0), QDir(m_appBin).filePath("qmelt"));
        QVERIFY2(job.log().contains("args: -progress2 -abort " + job.xmlPath() + "\n"),
                 qPrintable(job.log()));
        // Without the tree's folders, the renderer gets what this test process has in its own
        // environment.
        const QString expectedData = tree ? data : qEnvironmentVariable("MLT_DATA");
        const QString expectedModules = tree ? modules : qEnvironmentVariable("MLT_REPOSITORY");
        QVERIFY2(job.log().contains("data: " + expectedData + "\n"), qPrintable(job.log()));
        QVERIFY2(job.log().contains("modules: " + expectedModules + "\n"), qPrintable(job.log()));
        // Tests run with MLT_PROFILE set (empty); the renderer must not see
        // it, or it would ignore the document's consumer.
        QVERIFY(qEnvironmentVariableIsSet("MLT_PROFILE"));
        QVERIFY2(job.log().contains("profile: none\n"), qPrintable(job.log()));
    }

    void rendererOutput_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QList<uint>>("progress");
        QTest::addColumn<bool>("success");
        QTest::addColumn<QString>("logged");
        QTest::addColumn<QString>("notLogged");
        // %10d pads 48 with blanks in front, so the number has to be found behind them. The line
        // break inside the quotes is a real one, the argument for %c.
        QTest::newRow("progress line")
            << "printf 'Current Frame: %10d, percentage: %10d%c' 120 48 '\n' >&2"
            << QList<uint>{48} << true << QString() << "percentage";
        // Two lines that arrive together still give two reports.
        QTest::newRow("two lines in one write")
            << "printf 'Current Frame: 1, percentage: 10\\nCurrent Frame: 2, percentage: 20\\n' >&2"
            << QList<uint>{10, 20} << true << QString() << "percentage";
        // A line with "percentage" but no number counts as 0 and still stays out of the log.
        QTest::newRow("no number") << "echo 'percentage: many' >&2" << QList<uint>{0} << true
                                   << QString() << "percentage";
        // What is left without a line end is still read when the program ends.
        QTest::newRow("last line without its end")
            << "echo 'rendering' >&2; printf 'percentage: 99' >&2" << QList<uint>{99} << true
            << "rendering\n" << "percentage";
        // A lone carriage return ends a line, and one before a line feed leaves nothing behind in
        // the log: plain\r\n becomes plain\n.
        QTest::newRow("carriage returns")
            << "printf 'percentage: 5\\rpercentage: 6\\r\\nplain\\r\\n' >&2" << QList<uint>{5, 6}
            << true << "plain\n" << "percentage";
        QTest::newRow("other lines go to the log")
            << "echo 'note one' >&2; echo 'percentage: 50' >&2; echo 'note two' >&2"
            << QList<uint>{50} << true << "note one\nnote two\n" << "percentage";
        // The NUL cuts its line: "kept" is logged with a line end, the rest is lost.
        QTest::newRow("output after a NUL byte") << "printf 'kept\\000dropped\\n' >&2"
                                                 << QList<uint>{} << true << "kept\n" << "dropped";
        // Exit code 0 does not count when the output says that loading failed.
        QTest::newRow("document not loaded, exit 0")
            << "echo 'Failed to load \"x.ovp\"' >&2; exit 0" << QList<uint>{} << false
            << "Failed to load" << QString();
        // Neither 96% nor exit code 0 outweighs the message about the file.
        QTest::newRow("media file not loaded, exit 0")
            << "echo '[producer_xml] failed to load producer \"/x.mp4\"' >&2; echo 'percentage: 96' >&2"
            << QList<uint>{96} << false << "failed to load producer" << "percentage";
        QTest::newRow("exit code") << "echo 'percentage: 3' >&2; exit 1" << QList<uint>{3}
                                   << false << QString() << "percentage";
        QTest::newRow("standard output is not read") << "echo 'percentage: 7'; echo 'on stdout'"
                                                     << QList<uint>{} << true << QString()
                                                     << "on stdout";
    }
    void rendererOutput()
    {
        QFETCH(QString, script);
        QFETCH(QList<uint>, progress);
        QFETCH(bool, success);
        QFETCH(QString, logged);
        QFETCH(QString, notLogged);
        fakeRenderer(script);
        JobQueue queue;
        auto* job = new MeltJob("render", "<mlt/>");
        QSignalSpy progressSpy(job, &AbstractJob::progressUpdated);
        queue.add(job);
        // Starts as the opposite of what is expected, so the comparison passes only if
        // waitForEnd() has set it.
        bool ok = !success;
        QVERIFY(waitForEnd(job, &ok));
        QCOMPARE(ok, success);
        QCOMPARE(status(queue, 0), QString(success ? "done" : "failed"));
        QCOMPARE(percents(progressSpy), progress);
        if (!logged.isEmpty())
            QVERIFY2(job->log().contains(logged), qPrintable(job->log()));
        if (!notLogged.isEmpty())
            QVERIFY2(!job->log().contains(notLogged), qPrintable(job->log()));
    }

    void encodeJobChecksTheOutputFile_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("script");
        QTest::addColumn<bool>("success");
        QTest::newRow("file written") << QString() << "printf data > \"$TARGET\"" << true;
        QTest::newRow("file rewritten") << "old" << "printf newer > \"$TARGET\"" << true;
        QTest::newRow("no file") << QString() << "true" << false;
        QTest::newRow("empty file") << QString() << ": > \"$TARGET\"" << false;
        // There is a file with content and the exit code is 0, yet this run has not touched the
        // file, so the export counts as failed.
        QTest::newRow("older file left as it was") << "old" << "true" << false;
    }
    void encodeJobChecksTheOutputFile()
    {
        // The renderer can exit with 0 and write nothing; an export is done
        // only when its file is there.
        QFETCH(QString, before);
        QFETCH(QString, script);
        QFETCH(bool, success);
        // One file for each row; the name can hold blanks, hence the quotes around it in the
        // script.
        const QString target = m_dir.filePath(QString("target-%1.mp4").arg(QTest::currentDataTag()));
        QFile::remove(target);
        if (!before.isEmpty()) {
            QFile file(target);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(before.toUtf8());
            // The text must have left the buffer before the time is set; a later write by close()
            // would renew it.
            QVERIFY(file.flush());
            // 60 s back, so that a rewrite stands out even on a file system with coarse times.
            QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(-60),
                                     QFileDevice::FileModificationTime));
            file.close();
        }
        fakeRenderer("TARGET='" + target + "'\n" + script);
        auto* job = new EncodeJob(target, "<mlt/>");
        JobQueue queue;
        queue.add(job);
        bool ok = !success;
        QVERIFY(waitForEnd(job, &ok));
        QVERIFY2(ok == success, qPrintable(job->log()));
        QCOMPARE(status(queue, 0), QString(success ? "done" : "failed"));
    }

    void encodeJobActions()
    {
        RecordingHost host;
        const QString target = m_dir.filePath("exports/film.mp4");
        EncodeJob job(target, "<mlt/>");
        QCOMPARE(job.objectName(), target);
        QCOMPARE(job.label(), target);
        const QList<QAction*> actions = job.successActions();
        QCOMPARE(actions.size(), 2);
        QCOMPARE(actions[0]->text(), QString("Open"));
        QCOMPARE(actions[0]->toolTip(), QString("Open the output file in the Orvanta player"));
        QCOMPARE(actions[1]->text(), QString("Show In Folder"));
        QCOMPARE(actions[1]->toolTip(), QString("Show In Folder"));
        // The job owns its actions, so they go when it does.
        QCOMPARE(actions[0]->parent(), &job);
        actions[0]->trigger();
        QCOMPARE(host.opened, QStringList{target});
        actions[1]->trigger();
        QCOMPARE(host.urls, QList<QUrl>{QUrl::fromLocalFile(m_dir.filePath("exports"))});
    }

    void temporaryDocumentLivesWithTheJob()
    {
        // Characters outside ASCII show that the file is written as UTF-8.
        const QString xml = QString::fromUtf8("<mlt title=\"Ångström ✓\"/>");
        QString path;
        {
            MeltJob job("render", xml);
            path = job.xmlPath();
            const QFileInfo info(path);
            QCOMPARE(info.absolutePath(), QFileInfo(QDir::tempPath()).absoluteFilePath());
            // The six characters are the random part, which lets several jobs have documents at
            // the same time.
            QVERIFY2(QRegularExpression("^Orvanta-\\w{6}\\.ovp$").match(info.fileName()).hasMatch(),
                     qPrintable(info.fileName()));
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            // The whole document can be read before any start(): making the job has already
            // written it.
            QCOMPARE(file.readAll(), xml.toUtf8());
        }
        QVERIFY(!QFileInfo::exists(path));
    }

    // Where TMPDIR names no usable folder, the document goes to the
    // program's data folder: never to the root, nor nowhere.
    void documentLandsInAWritableFolder_data()
    {
        // $DIR is a mark of this table, replaced by m_dir's path in the test; no shell sees it.
        QTest::addColumn<QString>("tmpdir");
        QTest::addColumn<bool>("inTemporaryFolder");
        QTest::newRow("usable") << "$DIR/tmp" << true;
        QTest::newRow("not existing") << "$DIR/none" << false;
        QTest::newRow("read-only") << "$DIR/read-only" << false;
        // Nobody can make files here, not even the super-user.
        QTest::newRow("process folder") << "/proc" << false;
        QTest::newRow("root of the file system") << "/" << false;
        // Would depend on the working directory, so it is refused.
        QTest::newRow("relative") << "tmp" << false;
    }

    void documentLandsInAWritableFolder()
    {
        QFETCH(QString, tmpdir);
        QFETCH(bool, inTemporaryFolder);
        tmpdir.replace("$DIR", m_dir.path());
        QVERIFY(QDir().mkpath(m_dir.filePath("tmp")));
        const QString readOnly = m_dir.filePath("read-only");
        QVERIFY(QDir().mkpath(readOnly));
        // The folder can be listed and entered but takes no new file.
        QVERIFY(QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::ExeOwner
                                                    | QFile::ReadUser | QFile::ExeUser));
        if (tmpdir == readOnly) {
            // The super-user writes into any folder whatever its mode.
            QFile probe(readOnly + "/probe");
            if (probe.open(QIODevice::WriteOnly)) {
                probe.remove();
                // Where the probe could be written, the folder is usable after all and the
                // document is expected there.
                inTemporaryFolder = true;
            }
        }
        EnvironmentGuard tmp("TMPDIR");
        qputenv("TMPDIR", QFile::encodeName(tmpdir));
        // The fallback is a tmp folder inside the program's local data folder.
        const QString data =
            QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) + "/tmp";

        const QByteArray xml("<mlt title=\"where\"/>");
        QString path;
        {
            MeltJob job("render", QString::fromUtf8(xml));
            path = job.xmlPath();
            const QString folder = QFileInfo(path).absolutePath();
            QVERIFY2(!QDir(folder).isRoot(), qPrintable(path));
            QCOMPARE(folder, inTemporaryFolder ? QFileInfo(tmpdir).absoluteFilePath() : data);
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), xml);
        }
        QVERIFY(!QFileInfo::exists(path));
        // Gives the owner write access again, so the restricted mode does not outlast the row.
        QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    void renderingWithoutADocumentFails()
    {
        // No folder can take the document: the renderer would have nothing
        // to load, and the job says why.
        EnvironmentGuard tmp("TMPDIR");
        // Both places must fail: TMPDIR is tried first, and XDG_DATA_HOME is where Qt looks for
        // the data folder on Linux.
        EnvironmentGuard data("XDG_DATA_HOME");
        // Folders nobody can create files in, not even the super-user.
        qputenv("TMPDIR", "/proc");
        qputenv("XDG_DATA_HOME", "/proc/no-such-folder");
        JobQueue queue;
        auto* melt = new MeltJob("render", "<mlt/>");
        // No document exists at this point; add() still takes the job, so that the failure gets a
        // row and a log.
        QVERIFY(melt->xmlPath().isEmpty() || !QFileInfo::exists(melt->xmlPath()));
        AbstractJob* job = queue.add(melt);
        QVERIFY(waitForEnd(job));
        QCOMPARE(status(queue, 0), QString("failed"));
        QVERIFY2(job->log().contains("could not be written"), qPrintable(job->log()));
        QVERIFY2(job->log().contains("/proc/no-such-folder"), qPrintable(job->log()));
    }

    void missingRendererFails()
    {
        EnvironmentGuard path("PATH");
        qputenv("PATH", m_dir.filePath("empty-bin").toLocal8Bit());
        JobPrograms::setApplicationFolder(m_appBin);
        QVERIFY(JobPrograms::renderer().isEmpty());
        JobQueue queue;
        auto* job = queue.add(new MeltJob("render", "<mlt/>"));
        auto* next = queue.add(new ShellJob("next"));
        QVERIFY(waitForEnd(job));
        QCOMPARE(status(queue, 0), QString("failed"));
        QVERIFY(job->log().contains("renderer program was not found"));
        // A job that fails to start does not hold up the queue.
        QVERIFY(next->ran());
        static_cast<ShellJob*>(next)->end(0);
        QVERIFY(waitForEnd(next));
    }

    void stopKillsARendererThatIgnoresTheRequest()
    {
        fakeRenderer("trap '' TERM\n"
                     "echo 'percentage: 1' >&2\n"
                     "while :; do sleep 0.1; done");
        JobQueue queue;
        auto* job = queue.add(new MeltJob("render", "<mlt/>"));
        QSignalSpy progress(job, &AbstractJob::progressUpdated);
        // The script reports 1% after its trap is set, so the report shows that TERM will be
        // ignored from here on. Stopping earlier could end the script by the TERM itself.
        QVERIFY(progress.wait(240000));
        const qint64 pid = job->processId();
        job->stop();
        QVERIFY(waitForEnd(job));
        // QProcess calls an end by a signal a crash; since the stop was asked for, the row says
        // "stopped" and not "failed".
        QCOMPARE(job->exitStatus(), QProcess::CrashExit);
        QCOMPARE(status(queue, 0), QString("stopped"));
        QVERIFY(!processAlive(pid));
    }
};

ORVANTA_TEST_MAIN(TestMeltJob)
#include "tst_meltjob.moc"
