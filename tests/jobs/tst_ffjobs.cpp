/*
 * Puts the ffmpeg and ffprobe jobs through two kinds of run: with a shell script in the tool's
 * place that prints chosen text, and with the real tool on a clip that initTestCase() generates
 * once. A test starts its job through a JobQueue or directly, waits in waitForEnd(), then compares
 * log, progress signals, row status or the texts a RecordingHost collected. The folder given to
 * JobPrograms outlives a single test, so cleanup() resets it and removes the scripts.
 */
#include "ffmpegjob.h"
#include "ffprobejob.h"
#include "jobprograms.h"
#include "jobqueue.h"
#include "jobtestutil.h"
#include "testsupport.h"

#include <QAction>
#include <QDir>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest/QtTest>

using namespace JobTest;

namespace {

// Argument 1 of progressUpdated is the percentage, argument 0 the model index of the job's row.
QList<uint> percents(const QSignalSpy& spy)
{
    QList<uint> result;
    for (const QList<QVariant>& call : spy)
        result.append(call.at(1).toUInt());
    return result;
}

// The null muxer makes ffmpeg decode the whole file without writing one, while -xerror and
// +explode turn a damaged stream into a failed exit. Level info keeps the Duration, Stream and
// frame lines in the output.
const QStringList CheckArguments(const QString& media)
{
    return {"-xerror", "-err_detect", "+explode", "-v", "info", "-i", media, "-f", "null", "pipe:"};
}

// The ini writer puts a backslash before a colon, so 16:9 arrives as 16\:9;
// ffprobeShowsTheInformation() checks that the text shown has lost it.
const QStringList ProbeArguments(const QString& media)
{
    return {"-v",           "quiet",          "-print_format", "ini",   "-pretty",
            "-show_format", "-show_programs", "-show_streams", media};
}

// Lets the deferred deletions of self-deleting jobs run.
void runDeferredDeletes()
{
    // processEvents() alone leaves a deleteLater() pending when it was called at the same event
    // loop level, so these events are sent by name first.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

} // namespace

// The ffmpeg integrity check and the ffprobe media information: how they
// read their tools' output (through a stand-in script beside a fake
// executable), and one real run of each on a generated file.
class TestFfJobs : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString m_appBin;
    QString m_media;

    void fakeTool(const QString& name, const QString& body)
    {
        QVERIFY(!writeScript(m_appBin, name, body).isEmpty());
        JobPrograms::setApplicationFolder(m_appBin);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_appBin = m_dir.filePath("app/bin");
        QVERIFY(QDir().mkpath(m_appBin));
        // One second at 25 frames a second and 160x90: the later checks for 25 frames and for 16:9
        // rest on these numbers.
        m_media = OrvantaTest::Media::colourBarsVideo(m_dir.path(), "clip.avi", 1.0, 25, 160, 90);
        QVERIFY(!m_media.isEmpty());
    }

    void cleanup()
    {
        // Without this reset and the removals, the scripts of one row would also answer in the
        // tests that want the real tools.
        JobPrograms::setApplicationFolder(QString());
        QFile::remove(QDir(m_appBin).filePath("ffmpeg"));
        QFile::remove(QDir(m_appBin).filePath("ffprobe"));
    }

    void ffmpegOutput_data()
    {
        // The text becomes the format string of the shell's printf, which turns the two characters
        // \n into a line break. A row must therefore hold no single quote and no bare percent
        // sign.
        QTest::addColumn<QString>("output");
        QTest::addColumn<QString>("duration");
        QTest::addColumn<int>("total");
        QTest::addColumn<QList<uint>>("progress");
        QTest::addColumn<bool>("frameLinesLogged");
        const QString duration10 = "  Duration: 00:00:10.00, start: 0.000000, bitrate: 900 kb/s\\n";
        // 10 s at 25 frames a second make 250 frames, so frame 125 is 50%. The 0 before it is
        // reported without a frame line, as the row without a comma shows.
        QTest::newRow("duration, rate and a frame")
            << duration10 + "    Stream #0:0: Video: h264, yuv420p, 320x240, 25 fps, 25 tbr\\n"
                            "frame=  125 fps=0.0 q=-0.0 size=N/A time=00:00:05.00\\n"
            << " 00:00:10.00" << 250 << QList<uint>{0, 50} << false;
        // 100 s at 29.97 make 2997 frames, so the last frame gives exactly 100.
        QTest::newRow("NTSC rate")
            << "  Duration: 00:01:40.00, start: 0.000000\\n"
               "    Stream #0:0: Video: h264, 29.97 fps, 29.97 tbr\\n"
               "frame= 2997 fps=0.0 q=-0.0\\n"
            << " 00:01:40.00" << 2997 << QList<uint>{0, 100} << false;
        // With the assumed 25 a second, 10 s make 250 frames and frame 25 is 10%.
        QTest::newRow("no rate in the stream line: 25 frames a second")
            << duration10 + "    Stream #0:0: Video: rawvideo, unknown fps\\n"
                            "frame=   25 fps=0.0\\n"
            << " 00:00:10.00" << 250 << QList<uint>{0, 10} << false;
        QTest::newRow("duration without a comma")
            << "  Duration: 00:00:02.00\\n    Stream #0:0: Video: h264, 25 fps\\n"
            << " 00:00:02.00" << 50 << QList<uint>{0} << false;
        // Without a total there is nothing to divide by: the frame lines count as ordinary output
        // and go to the log.
        QTest::newRow("no duration: no progress")
            << "frame=   10 fps=0.0\\nframe=   20 fps=0.0\\n" << QString() << 0 << QList<uint>{}
            << true;
        // Each carriage return ends a line too: 50, 100 and 250 of 250 frames give 20, 40 and 100.
        QTest::newRow("frame lines redrawn with carriage returns")
            << duration10 + "    Stream #0:0: Video: h264, 25 fps\\n"
                            "frame=   50 fps=0.0\\rframe=  100 fps=0.0\\rframe=  250 fps=0.0\\n"
            << " 00:00:10.00" << 250 << QList<uint>{0, 20, 40, 100} << false;
    }
    void ffmpegOutput()
    {
        QFETCH(QString, output);
        QFETCH(QString, duration);
        QFETCH(int, total);
        QFETCH(QList<uint>, progress);
        QFETCH(bool, frameLinesLogged);
        fakeTool("ffmpeg", "printf '" + output + "' >&2");
        JobQueue queue;
        auto* job = new FfmpegJob("/media/clip.mp4", CheckArguments("/media/clip.mp4"));
        // The spy is connected before add(), which can start the job at once.
        QSignalSpy progressSpy(job, &AbstractJob::progressUpdated);
        queue.add(job);
        bool ok = false;
        QVERIFY(waitForEnd(job, &ok));
        QVERIFY(ok);
        QCOMPARE(job->durationText(), duration);
        QCOMPARE(job->totalFrames(), total);
        QCOMPARE(percents(progressSpy), progress);
        QCOMPARE(job->log().contains("frame="), frameLinesLogged);
        if (!duration.isEmpty())
            QVERIFY(job->log().contains("Duration:"));
    }

    void ffmpegCommandLineStaysTheSame()
    {
        // A stopped check that is run again runs the very same command.
        fakeTool("ffmpeg", "exec sleep 30");
        const QStringList arguments = CheckArguments(m_media);
        FfmpegJob job(m_media, arguments);
        QCOMPARE(job.label(), QString("Check clip.avi"));
        QCOMPARE(job.objectName(), m_media);
        QList<QStringList> commands;
        // Both runs use one job object. The command is read while the program runs, and ok starts
        // as true so that the stop has to turn it into a failure.
        for (int run = 0; run < 2; ++run) {
            job.start();
            QVERIFY(job.waitForStarted());
            commands.append(QStringList{job.program()} + job.arguments());
            job.stop();
            bool ok = true;
            QVERIFY(waitForEnd(&job, &ok));
            QVERIFY(!ok);
            QVERIFY(job.stopRequested());
        }
        QCOMPARE(commands[0], QStringList({"/usr/bin/nice", QDir(m_appBin).filePath("ffmpeg")})
                                  + arguments);
        // nice must not be put in front a second time; argumentList() keeps the arguments without
        // it.
        QCOMPARE(commands[1], commands[0]);
        QCOMPARE(job.argumentList(), arguments);
    }

    void realIntegrityCheck()
    {
        RecordingHost host;
        JobQueue queue;
        auto* job = new FfmpegJob(m_media, CheckArguments(m_media));
        QSignalSpy progressSpy(job, &AbstractJob::progressUpdated);
        queue.add(job);
        QVERIFY(waitForEnd(job));
        QVERIFY2(status(queue, 0) == "done", qPrintable(job->log()));
        QCOMPARE(job->totalFrames(), 25);
        QVERIFY(!progressSpy.isEmpty());
        QCOMPARE(progressSpy.last().at(1).toUInt(), 100u);

        // Its one success action shows the log over the main window.
        QCOMPARE(job->successActions().size(), 1);
        QAction* open = job->successActions().first();
        QCOMPARE(open->text(), QString("Open"));
        open->trigger();
        QCOMPARE(host.texts.size(), 1);
        QCOMPARE(host.texts[0].first, QString("FFmpeg Log"));
        QCOMPARE(host.texts[0].second, job->log());
        QVERIFY(job->log().contains("Duration:"));
    }

    void realIntegrityCheckOfABrokenFile()
    {
        const QString broken = OrvantaTest::Media::patternFile(m_dir.path(), "broken.avi", 4096);
        QVERIFY(!broken.isEmpty());
        JobQueue queue;
        auto* job = queue.add(new FfmpegJob(broken, CheckArguments(broken)));
        QVERIFY(waitForEnd(job));
        QCOMPARE(status(queue, 0), QString("failed"));
    }

    void ffprobeShowsTheInformation()
    {
        RecordingHost host;
        // No queue owns this job: it deletes itself after its end, and the QPointer turns null
        // when it does.
        QPointer<FfprobeJob> job = new FfprobeJob(m_media, ProbeArguments(m_media));
        job->start();
        // Someone waits for the answer: no lowered priority.
        QCOMPARE(job->program(), JobPrograms::ffprobe());
        QCOMPARE(job->arguments(), ProbeArguments(m_media));
        QVERIFY(waitForEnd(job));
        QCOMPARE(host.texts.size(), 1);
        QCOMPARE(host.texts[0].first, QString("More Information"));
        const QString text = host.texts[0].second;
        QVERIFY2(text.contains("codec_name=mpeg4"), qPrintable(text));
        QVERIFY2(text.contains("display_aspect_ratio=16:9"), qPrintable(text));
        QVERIFY(!text.contains("\\:"));
        runDeferredDeletes();
        QVERIFY(job.isNull());
    }

    void ffprobeFailuresShowNothing_data()
    {
        QTest::addColumn<bool>("toolMissing");
        QTest::newRow("exit code 1") << false;
        QTest::newRow("ffprobe not found") << true;
    }
    void ffprobeFailuresShowNothing()
    {
        QFETCH(bool, toolMissing);
        RecordingHost host;
        QByteArray path = qgetenv("PATH");
        if (toolMissing) {
            // Neither this folder, which is not created here, nor m_appBin holds an ffprobe.
            qputenv("PATH", m_dir.filePath("empty-bin").toLocal8Bit());
            JobPrograms::setApplicationFolder(m_appBin);
        }
        const QString missing = m_dir.filePath("missing.avi");
        QPointer<FfprobeJob> job = new FfprobeJob(missing, ProbeArguments(missing));
        job->start();
        bool ok = true;
        const bool ended = waitForEnd(job, &ok);
        // PATH is put back before the first check, since a failing QVERIFY leaves the function at
        // once and would keep the changed PATH for later tests.
        qputenv("PATH", path);
        QVERIFY(ended);
        QVERIFY(!ok);
        QVERIFY(host.texts.isEmpty());
        runDeferredDeletes();
        QVERIFY(job.isNull());
    }
};

ORVANTA_TEST_MAIN(TestFfJobs)
#include "tst_ffjobs.moc"
