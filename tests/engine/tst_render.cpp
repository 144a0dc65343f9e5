/*
 * Builds a small two-track timeline, saves it through the controller as a project file and lets
 * outside programs judge it: melt renders the file to an .mp4, then ffprobe counts its frames and
 * reads its duration. initTestCase has to come first, since opening the generated clip sets the 25
 * fps profile that the timeline, the save and the expected length all use. Both data rows repeat
 * the same sequence in one temporary directory and differ in file name and path style.
 */
#include "testsupport.h"

#include "mltcontroller.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <clocale>

// A project written by the controller is a document MLT's own renderer
// plays from start to end: rendered to a file, it lasts as long as the
// timeline.
class TestRender : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void savedProjectRendersToItsLength_data();
    void savedProjectRendersToItsLength();

private:
    // True only if the program started, ended within the time limit and exited with 0. The output
    // is left untouched when the program cannot be started.
    static bool run(const QString& program, const QStringList& arguments, QByteArray* output);
    QTemporaryDir m_dir;
    QString m_video;
};

void TestRender::initTestCase()
{
    std::setlocale(LC_NUMERIC, "C");
    QVERIFY(m_dir.isValid());
    m_video = OrvantaTest::Media::colourBarsVideo(m_dir.path(), "bars.mkv", 2.0, 25, 320, 240);
    QVERIFY(!m_video.isEmpty());
    // The media gives the video mode, as when a user opens it first.
    QCOMPARE(Mlt::Controller::singleton()->open(m_video), 0);
    // The duration check below divides by a literal 25.0, so another rate has to fail here first.
    QCOMPARE(Mlt::Controller::singleton()->profile().fps(), 25.0);
}

bool TestRender::run(const QString& program, const QStringList& arguments, QByteArray* output)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    // A program that tries to read the keyboard gets end of file at once instead of waiting.
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(program, arguments);
    if (!process.waitForStarted(10000))
        return false;
    // After a timeout the output so far is still handed back, for the failure message.
    const bool finished = process.waitForFinished(120000);
    *output = process.readAll();
    return finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

void TestRender::savedProjectRendersToItsLength_data()
{
    QTest::addColumn<QString>("projectName");
    QTest::addColumn<bool>("relativePaths");
    QTest::newRow("project") << "render.ovp" << false;
    QTest::newRow("template with relative paths") << "render-relative.mlt" << true;
}

void TestRender::savedProjectRendersToItsLength()
{
    QFETCH(QString, projectName);
    QFETCH(bool, relativePaths);
    Mlt::Profile& profile = Mlt::Controller::singleton()->profile();

    // Video, a colour clip and a gap on one track, a tone on another.
    Mlt::Producer media(profile, m_video.toUtf8().constData());
    QVERIFY(media.is_valid());
    Mlt::Playlist video(profile);
    // In and out are both inclusive: 0 to 39 is 40 frames.
    video.append(media, 0, 39);
    Mlt::Producer red(profile, "color:#ff0000");
    red.set("length", 1000);
    video.append(red, 0, 24);
    // The argument is an out point too, so 9 makes a gap of 10 frames.
    video.blank(9);
    video.append(media, 10, 29);
    Mlt::Playlist audio(profile);
    Mlt::Producer tone(profile, "tone");
    tone.set("length", 1000);
    // 60 frames, fewer than the 95 of the video track, which therefore sets the length.
    audio.append(tone, 0, 59);
    Mlt::Tractor tractor(profile);
    tractor.set_track(video, 0);
    tractor.set_track(audio, 1);
    tractor.set("orvanta", 1);
    const int length = tractor.get_playtime();
    QCOMPARE(length, 40 + 25 + 10 + 20);

    const QString project = m_dir.filePath(projectName);
    QVERIFY(Mlt::Controller::singleton()->saveXML(project, &tractor, relativePaths));

    const QString output = m_dir.filePath(QFileInfo(projectName).completeBaseName() + ".mp4");
    QByteArray log;
    // With real_time=-1 no late frame is dropped, which the exact frame count needs.
    QVERIFY2(run("melt", {project, "-consumer", "avformat:" + output, "vcodec=libx264", "acodec=aac",
                          "preset=ultrafast", "real_time=-1"},
                 &log),
             log.right(2000).constData());
    QVERIFY2(!log.contains("Failed to load"), log.right(2000).constData());

    // Counting decodes the stream instead of trusting a header. Text that is not a number turns
    // into 0 and fails the comparison.
    QVERIFY(run("ffprobe", {"-v", "error", "-select_streams", "v:0", "-count_frames", "-show_entries",
                            "stream=nb_read_frames", "-of", "default=noprint_wrappers=1:nokey=1",
                            output},
                &log));
    QCOMPARE(log.trimmed().toInt(), length);

    QVERIFY(run("ffprobe", {"-v", "error", "-show_entries", "format=duration", "-of",
                            "default=noprint_wrappers=1:nokey=1", output},
                &log));
    // 95 frames at 25 fps are 3.8 s; a frame is 0.04 s, so the tolerance of 0.1 s is two and a
    // half frames.
    const double seconds = log.trimmed().toDouble();
    // The container's duration covers the audio too: within a frame or two.
    QVERIFY2(qAbs(seconds - length / 25.0) < 0.1, log.constData());
}

ORVANTA_TEST_CORE_MAIN(TestRender)
#include "tst_render.moc"
