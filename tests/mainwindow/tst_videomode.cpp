// The project's video mode and the lengths of what is appended to the
// timeline: the automatic mode taken from the first clip of an empty
// project, from the very start of a session, and still images lasting the
// duration the settings give.

#include "mainwindow.h"
#include "mltcontroller.h"
#include "multitrackmodel.h"
#include "tamselsettings.h"
#include "testsupport.h"
#include "timelinedock.h"
#include "windowfixture.h"

#include <QAction>
#include <QDir>
#include <QProcess>
#include <QUndoStack>
#include <QtTest/QtTest>

#include <memory>

namespace {

// A silent test picture of the given rate and length, made by ffmpeg.
QString videoClip(const QString& folder, const QString& name, const QString& rate,
                  const QString& size, double seconds)
{
    const QString path = QDir(folder).filePath(name);
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"),
                 {"-hide_banner", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
                  QStringLiteral("testsrc=size=%1:rate=%2").arg(size, rate), "-t",
                  QString::number(seconds), "-c:v", "mpeg4", "-q:v", "5", "-pix_fmt", "yuv420p",
                  path});
    if (!ffmpeg.waitForFinished(60000) || ffmpeg.exitStatus() != QProcess::NormalExit
        || ffmpeg.exitCode() != 0) {
        qWarning("ffmpeg failed: %s", ffmpeg.readAllStandardError().constData());
        return QString();
    }
    return path;
}

} // namespace

class TestVideoMode : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<WindowFixture> m_fixture;

    MainWindow& window() { return m_fixture->window(); }
    Mlt::Profile& profile() { return Mlt::Controller::singleton()->profile(); }

    // Opens the file and appends it to V1 with the A key, as a person does;
    // returns the length of the appended entry.
    int appendToV1(const QString& path)
    {
        MultitrackModel& model = m_fixture->model();
        window().timelineDock()->setCurrentTrack(1);
        window().open(path);
        if (!Mlt::Controller::singleton()->isClip())
            return -1;
        QUndoStack* stack = window().undoStack();
        const int steps = stack->count();
        m_fixture->press(Qt::Key_A);
        if (stack->count() != steps + 1)
            return -2;
        std::unique_ptr<Mlt::Playlist> track = model.trackPlaylist(1);
        const int last = track->count() - 1;
        if (last < 0 || track->is_blank(last))
            return -3;
        return track->clip_length(last);
    }

    // Back to an empty untitled project, nothing to undo.
    void closeProject()
    {
        window().undoStack()->clear();
        window().setWindowModified(false);
        window().findChild<QAction*>("actionClose")->trigger();
        QVERIFY(!window().isWindowModified());
    }

private slots:
    void initTestCase()
    {
        // A session as a new user starts it: the automatic video mode.
        QVERIFY(TamselSettings::singleton().playerProfile().isEmpty());
        m_fixture.reset(new WindowFixture);
    }

    void cleanupTestCase() { m_fixture.reset(); }

    // First of all, so that its first row runs in the session as start-up
    // left it.
    void automaticModeTakesTheFirstClip_data()
    {
        QTest::addColumn<QString>("rate");
        QTest::addColumn<int>("numerator");
        QTest::addColumn<int>("denominator");
        QTest::addColumn<int>("frames");
        QTest::newRow("25 fps") << "25" << 25 << 1 << 125;
        QTest::newRow("29.97 fps") << "30000/1001" << 30000 << 1001 << 150;
    }

    void automaticModeTakesTheFirstClip()
    {
        QFETCH(QString, rate);
        QFETCH(int, numerator);
        QFETCH(int, denominator);
        QFETCH(int, frames);
        if (QTest::currentDataTag() != QLatin1String("25 fps")) {
            // As start-up leaves the engine: its first mode, set, under the
            // empty timeline.
            Mlt::Controller::singleton()->setProfile(QStringLiteral("atsc_720p_24"));
        }
        QCOMPARE(profile().fps(), 24.0);
        QVERIFY(m_fixture->model().tractor());

        const QString clip = videoClip(m_fixture->folder(),
                                       QStringLiteral("clip %1.mp4").arg(numerator), rate,
                                       QStringLiteral("320x240"), 5.0);
        QVERIFY(!clip.isEmpty());
        window().open(clip);
        QCOMPARE(profile().frame_rate_num(), numerator);
        QCOMPARE(profile().frame_rate_den(), denominator);
        QCOMPARE(profile().width(), 320);
        QCOMPARE(profile().height(), 240);
        QCOMPARE(appendToV1(clip), frames);
        // Once the timeline holds a clip, the mode stays: a clip of another
        // rate is made to fit it.
        const QString other = videoClip(m_fixture->folder(), QStringLiteral("other.mp4"),
                                        QStringLiteral("50"), QStringLiteral("640x360"), 1.0);
        QVERIFY(!other.isEmpty());
        QCOMPARE(appendToV1(other), qRound(1.0 * numerator / denominator));
        QCOMPARE(profile().frame_rate_num(), numerator);
        QCOMPARE(profile().width(), 320);
        closeProject();
    }

    void stillImageLastsTheSetDuration_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<double>("seconds");
        QTest::addColumn<int>("frames");
        QTest::addColumn<QString>("name");
        QTest::newRow("25 fps, 4 s") << "atsc_720p_25" << 4.0 << 100 << "still.png";
        QTest::newRow("25 fps, 2.5 s") << "atsc_720p_25" << 2.5 << 63 << "still.png";
        QTest::newRow("30 fps, 4 s") << "atsc_720p_30" << 4.0 << 120 << "still.png";
        QTest::newRow("30 fps, 2.5 s") << "atsc_720p_30" << 2.5 << 75 << "still.png";
        // The loader gives a file named as a clip to avformat, whatever it
        // holds: one picture is a still all the same.
        QTest::newRow("PNG named as a clip, 25 fps, 4 s") << "atsc_720p_25" << 4.0 << 100 << "still.mp4";
        QTest::newRow("PNG named as a clip, 30 fps, 2.5 s") << "atsc_720p_30" << 2.5 << 75 << "still.mp4";
    }

    void stillImageLastsTheSetDuration()
    {
        QFETCH(QString, mode);
        QFETCH(double, seconds);
        QFETCH(int, frames);
        QFETCH(QString, name);
        TamselSettings& settings = TamselSettings::singleton();
        settings.setImageDuration(seconds);
        settings.setPlayerProfile(mode);
        closeProject();
        const Mlt::Profile preset(mode.toLatin1().constData());
        QCOMPARE(profile().frame_rate_num(), preset.frame_rate_num());
        QCOMPARE(profile().frame_rate_den(), preset.frame_rate_den());

        const QString picture =
            OrvantaTest::Media::solidPng(m_fixture->folder(), name, 64, 64, "red");
        QVERIFY(!picture.isEmpty());
        QCOMPARE(appendToV1(picture), frames);
        // A second image after the first: the same length.
        QCOMPARE(appendToV1(picture), frames);
        // The project is as long as the two.
        QCOMPARE(m_fixture->model().tractor()->get_playtime(), 2 * frames);

        settings.setPlayerProfile(QString());
        settings.setImageDuration(4.0);
        closeProject();
    }
};

ORVANTA_TEST_MAIN(TestVideoMode)
#include "tst_videomode.moc"
