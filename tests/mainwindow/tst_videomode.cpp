// The lengths of what is appended to the timeline: still images last the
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
#include <QUndoStack>
#include <QtTest/QtTest>

#include <memory>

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

    void stillImageLastsTheSetDuration_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<double>("seconds");
        QTest::addColumn<int>("frames");
        QTest::newRow("25 fps, 4 s") << "atsc_720p_25" << 4.0 << 100;
        QTest::newRow("25 fps, 2.5 s") << "atsc_720p_25" << 2.5 << 63;
        QTest::newRow("30 fps, 4 s") << "atsc_720p_30" << 4.0 << 120;
        QTest::newRow("30 fps, 2.5 s") << "atsc_720p_30" << 2.5 << 75;
    }

    void stillImageLastsTheSetDuration()
    {
        QFETCH(QString, mode);
        QFETCH(double, seconds);
        QFETCH(int, frames);
        TamselSettings& settings = TamselSettings::singleton();
        settings.setImageDuration(seconds);
        settings.setPlayerProfile(mode);
        closeProject();
        const Mlt::Profile preset(mode.toLatin1().constData());
        QCOMPARE(profile().frame_rate_num(), preset.frame_rate_num());
        QCOMPARE(profile().frame_rate_den(), preset.frame_rate_den());

        const QString picture =
            OrvantaTest::Media::solidPng(m_fixture->folder(), "still.png", 64, 64, "red");
        QVERIFY(!picture.isEmpty());
        QCOMPARE(appendToV1(picture), frames);
        // A second image after the first: the same length.
        QCOMPARE(appendToV1(picture), frames);

        settings.setPlayerProfile(QString());
        settings.setImageDuration(4.0);
        closeProject();
    }
};

ORVANTA_TEST_MAIN(TestVideoMode)
#include "tst_videomode.moc"
