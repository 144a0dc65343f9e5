/*
 * Builds one timeline through a chain of clip edits, saves it as a project, lets the external melt
 * program encode it and counts the frames of the result with ffprobe. The edits build on each
 * other: indices and expected entries further down hold only while the steps above keep their
 * order and lengths. Both programs have to be found by name on the search path, or the test fails.
 */
#include "faketimelinehost.h"
#include "logcapture.h"
#include "testsupport.h"
#include "timelinefixture.h"
#include "timelineinvariant.h"

#include "multitrackmodel.h"

#include <mltcontroller.h>
#include <tamselsettings.h>

#include <QCoreApplication>
#include <QProcess>
#include <QScopedPointer>
#include <QSharedPointer>
#include <QTemporaryDir>
#include <QtTest>

#include <clocale>
#include <memory>

using namespace TimelineFixture;

namespace {

// Rows of the default timeline.
const int kV2 = 0;
const int kV1 = 1;
const int kA1 = 2;
const int kA2 = 3;

Mlt::Controller& controller()
{
    return *Mlt::Controller::singleton();
}

// The length is set before the in and out points because MLT limits those to the length. The
// caller owns the returned producer.
Mlt::Producer* colour(const char* name, int in, int out)
{
    auto* clip = new Mlt::Producer(controller().profile(), "color", name);
    clip->set("length", 1000);
    clip->set_in_and_out(in, out);
    return clip;
}

Mlt::Producer* tone(int in, int out)
{
    auto* clip = new Mlt::Producer(controller().profile(), "tone");
    clip->set("length", 1000);
    clip->set_in_and_out(in, out);
    return clip;
}

// Keeps the producer a speed change hands over.
class KeepingHost : public FakeTimelineHost
{
public:
    void clipProducerChanged(Mlt::Producer* producer) override
    {
        FakeTimelineHost::clipProducerChanged(producer);
        // Copying the wrapper takes a reference to the same MLT producer. It stays usable after
        // the call, whatever the caller does with its own wrapper.
        changed.reset(new Mlt::Producer(*producer));
    }

    QSharedPointer<Mlt::Producer> changed;
};

// Returns true only for a normal exit with code 0. If the program cannot be started, the output is
// left as it was. After a timeout it holds what was printed so far, and the QProcess destructor
// ends the program.
bool run(const QString& program, const QStringList& arguments, QByteArray* output)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    // An empty standard input keeps a program that reads keys from waiting for them.
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(program, arguments);
    if (!process.waitForStarted(10000))
        return false;
    const bool finished = process.waitForFinished(120000);
    *output = process.readAll();
    return finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

} // namespace

// A timeline built by the clip edits is a project MLT's own renderer plays
// to its end: rendered, it has exactly as many frames as the timeline.
class TestTimelineEditRender : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void editedTimelineRendersToItsLength();

private:
    QTemporaryDir m_dir;
    QString m_video;
};

void TestTimelineEditRender::initTestCase()
{
    prepareEngine();
    // With rippling across tracks on, the insert on the main video track could shift the others
    // too, and the expected positions would no longer hold.
    TamselSettings::singleton().setTimelineRippleAllTracks(false);
    QVERIFY(m_dir.isValid());
    // Two seconds at 25 fps are 50 frames, enough for the cut from 0 to 39 used below.
    m_video = OrvantaTest::Media::colourBarsVideo(m_dir.path(), "bars.mkv", 2.0, 25, 320, 240);
    QVERIFY(!m_video.isEmpty());
    // The media gives the video mode, as when a user opens it first.
    QCOMPARE(controller().open(m_video), 0);
    QCOMPARE(controller().profile().fps(), 25.0);
}

void TestTimelineEditRender::editedTimelineRendersToItsLength()
{
    KeepingHost host;
    MultitrackModel model;
    model.setHost(&host);
    makeDefaultTimeline(model);

    // The main video track: media, colours, an insert and an overwrite.
    Mlt::Producer media(controller().profile(), m_video.toUtf8().constData());
    QVERIFY(media.is_valid());
    media.set_in_and_out(0, 39);
    QCOMPARE(model.appendClip(kV1, media), 0);
    QScopedPointer<Mlt::Producer> red(colour("#ff0000", 0, 24));
    QCOMPARE(model.appendClip(kV1, *red), 1);
    QScopedPointer<Mlt::Producer> blue(colour("#0000ff", 0, 14));
    // The media fills frames 0 to 39, so 40 is the border to red. Nothing is split: blue becomes
    // entry 1 and red moves on to 2.
    QCOMPARE(model.insertClip(kV1, *blue, 40), 1);
    QScopedPointer<Mlt::Producer> green(colour("#00ff00", 0, 9));
    QVERIFY(!model.overwrite(kV1, *green, 10).isEmpty());
    // Overwriting frames 10 to 19 cut the media into 0-9 and 20-39. The track still has 10 + 10 +
    // 20 + 15 + 25 = 80 frames.
    QCOMPARE(entries(model, kV1), QStringLiteral("?:0-9 ?:0-9 ?:20-39 ?:0-14 ?:0-24"));

    // Sound: a gap by an insert past the end, a removal on another track.
    QScopedPointer<Mlt::Producer> sound(tone(0, 59));
    QCOMPARE(model.appendClip(kA1, *sound), 0);
    QScopedPointer<Mlt::Producer> more(tone(0, 19));
    // The first tone ends at frame 59, so an insert at 70 needs a blank of ten frames. That blank
    // is entry 1 and the clip entry 2; the track ends at 90 frames.
    QCOMPARE(model.insertClip(kA1, *more, 70), 2);
    QScopedPointer<Mlt::Producer> gone(tone(0, 29));
    QCOMPARE(model.appendClip(kA2, *gone), 0);
    model.removeClip(kA2, 0);

    // The upper video track: an overwrite-insert, lifted, and another.
    QScopedPointer<Mlt::Producer> yellow(colour("#ffff00", 0, 19));
    // The track has no clip yet, so a blank of 30 frames becomes entry 0 and the clip entry 1.
    QCOMPARE(model.overwriteInsertClip(kV2, *yellow, 30, true), 1);
    model.liftClip(kV2, 1);
    QCOMPARE(entries(model, kV2), QStringLiteral("_1"));
    // Placing left the producer spanning its media.
    yellow->set_in_and_out(0, 19);
    QCOMPARE(model.overwriteInsertClip(kV2, *yellow, 5, true), 1);

    // Fades and a clip at half speed.
    model.fadeIn(kV1, 0, 10);
    model.fadeOut(kA1, 0, 15);
    model.setClipSpeed(kV1, 0, 0.5);
    // The speed change hands its producer to the host and leaves the placing to it. The test does
    // that itself below, as entry 5 behind the five existing ones.
    QVERIFY(host.changed);
    host.changed->set_in_and_out(0, 59);
    QCOMPARE(model.appendClip(kV1, *host.changed), 5);
    VERIFY_TIMELINE(model);

    int length = 0;
    for (int row = 0; row < model.rowCount(); ++row)
        length = qMax(length, model.trackPlaylist(row)->get_playtime());
    // The 80 frames from before plus the 60 of the slowed clip. The sound ends at 90 and the upper
    // video track at 25, so the main video track sets the length.
    QCOMPARE(length, 80 + 60);
    QCOMPARE(model.tractor()->get_playtime(), length);

    const QString project = m_dir.filePath(QStringLiteral("edited.ovp"));
    QVERIFY(controller().saveXML(project, model.tractor(), false));
    const QString output = m_dir.filePath(QStringLiteral("edited.mp4"));
    QByteArray log;
    // A negative "real_time" makes melt render without dropping frames. A dropped frame would
    // upset the count below.
    QVERIFY2(run("melt", {project, "-consumer", "avformat:" + output, "vcodec=libx264",
                          "preset=ultrafast", "acodec=aac", "real_time=-1"},
                 &log),
             log.right(2000).constData());
    // melt can finish with exit code 0 although a service was not loaded, so the log is searched
    // as well.
    QVERIFY2(!log.contains("Failed to load"), log.right(2000).constData());
    // "-count_frames" decodes the stream and counts what comes out, so the number doesn't rest on
    // what the container claims.
    QVERIFY(run("ffprobe", {"-v", "error", "-select_streams", "v:0", "-count_frames",
                            "-show_entries", "stream=nb_read_frames", "-of",
                            "default=noprint_wrappers=1:nokey=1", output},
                &log));
    QCOMPARE(log.trimmed().toInt(), length);
}

ORVANTA_TEST_CORE_MAIN(TestTimelineEditRender)
#include "tst_timelineeditrender.moc"
