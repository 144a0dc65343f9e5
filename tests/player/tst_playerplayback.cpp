#include "testsupport.h"

#include "player.h"
#include "scrubbar.h"
#include "timespinbox.h"

#include <glwidget.h>
#include <mltcontroller.h>
#include <tamselsettings.h>

#include <QAction>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <clocale>

// The player in front of the real video display: a clip plays, pauses and
// runs to its end through the engine, not through stand-ins.
class TestPlayerPlayback : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void playsPausesAndEnds();

private:
    QTemporaryDir m_dir;
    QString m_clip;
};

void TestPlayerPlayback::initTestCase()
{
    std::setlocale(LC_NUMERIC, "C");
    QVERIFY(m_dir.isValid());
    m_clip = OrvantaTest::Media::colourBarsVideo(m_dir.path(), QStringLiteral("bars.mkv"), 4.0, 25);
    QVERIFY(!m_clip.isEmpty());
    TamselSettings& settings = TamselSettings::singleton();
    settings.setPlayerGPU(false);
    // Real time: late frames are dropped, so the position keeps pace with
    // the clock even on a slow machine.
    settings.setPlayerRealtime(true);
    Mlt::Controller::destroy();
    Mlt::Controller::setFactory(&Mlt::GLWidget::create);
}

void TestPlayerPlayback::cleanupTestCase()
{
    Mlt::Controller::destroy();
    Mlt::Controller::setFactory({});
}

void TestPlayerPlayback::playsPausesAndEnds()
{
    Player player;
    auto* display = dynamic_cast<Mlt::GLWidget*>(Mlt::Controller::singleton());
    QVERIFY(display);
    QCOMPARE(player.videoArea()->findChild<Mlt::GLWidget*>(), display);
    player.resize(640, 420);
    player.show();
    QVERIFY(QTest::qWaitForWindowExposed(&player));
    QVERIFY(QTest::qWaitFor([display] { return display->isInitialized(); }, 10000));

    QCOMPARE(display->open(m_clip), 0);
    QCOMPARE(display->setProducer(new Mlt::Producer(*display->producer())), 0);
    // The window wires these engine reports to the player.
    connect(display, &Mlt::GLWidget::paused, &player, &Player::showPaused);
    connect(display, &Mlt::GLWidget::playing, &player, &Player::showPlaying);
    player.onProducerOpened(false);
    QCOMPARE(player.duration(), 100);

    // Each frame report as it reaches the player: position, speed and the
    // time it arrived.
    struct Report
    {
        int position;
        double speed;
        qint64 at;
    };
    QElapsedTimer clock;
    clock.start();
    QList<Report> reports;
    connect(display, &Mlt::GLWidget::frameDisplayed, this, [&](const SharedFrame& frame) {
        reports.append({frame.get_position(), frame.get_double("_speed"), clock.elapsed()});
    });
    // The position of the next still frame the display shows. A paused
    // display renders one when asked; MLT 7.12's audio consumer loses a
    // request that meets its own reset of the request, so it is asked again
    // until one comes.
    auto nextStillFrame = [&]() -> int {
        const int from = reports.size();
        int still = -1;
        for (int attempt = 0; attempt < 100 && still < 0; ++attempt) {
            Mlt::Controller::singleton()->refreshConsumer(false);
            (void)QTest::qWaitFor(
                [&] {
                    for (int i = from; i < reports.size() && still < 0; ++i) {
                        if (qFuzzyIsNull(reports.at(i).speed))
                            still = reports.at(i).position;
                    }
                    return still >= 0;
                },
                200);
        }
        return still;
    };

    const int start = player.position();
    const qint64 playedAt = clock.elapsed();
    player.play();
    // It does not stall: a second of the clip plays, however busy the
    // machine is.
    QTRY_VERIFY_WITH_TIMEOUT(player.position() >= start + 25, 20000);
    const Report last = reports.last();
    QCOMPARE(player.position(), last.position);
    QCOMPARE(player.positionSpinner()->value(), last.position);
    QCOMPARE(player.scrubBar()->position(), last.position);
    // A busy machine shows frames late (or drops them), never early: no
    // frame is shown before its time since play began (a frame of slack
    // for the clock's granularity), and none goes back.
    for (int i = 0; i < reports.size(); ++i) {
        const Report& report = reports.at(i);
        const qint64 due = (report.position - start - 1) * 40;
        QVERIFY2(report.at - playedAt >= due,
                 qPrintable(QStringLiteral("frame %1 shown after %2 ms")
                                .arg(report.position)
                                .arg(report.at - playedAt)));
        if (i > 0 && !qFuzzyIsNull(report.speed) && !qFuzzyIsNull(reports.at(i - 1).speed))
            QVERIFY(report.position > reports.at(i - 1).position);
    }

    // Paused, the frame holds: the still frames shown after the pause are
    // all the one it stopped on.
    player.pause();
    const int held = nextStillFrame();
    QVERIFY(held >= last.position);
    QCOMPARE(nextStillFrame(), held);
    QCOMPARE(player.position(), held);
    QCOMPARE(player.scrubBar()->position(), held);
    QCOMPARE(player.positionSpinner()->value(), held);

    // Near the end, playback stops on the last frame by itself, with the
    // position field and the ruler on that frame.
    QSignalSpy ended(&player, &Player::endOfStream);
    player.seek(90);
    // The seek's own request for the frame may be lost as above, and a
    // still frame asked for before the seek may still be on its way: the
    // frame sought comes after those.
    int sought = nextStillFrame();
    for (int attempt = 0; attempt < 5 && sought != 90; ++attempt)
        sought = nextStillFrame();
    QCOMPARE(sought, 90);
    QTRY_COMPARE_WITH_TIMEOUT(player.position(), 90, 5000);
    player.play();
    QTRY_VERIFY_WITH_TIMEOUT(ended.count() > 0, 10000);
    // Paused there: still frames come (the engine may number them past the
    // end), and the player stays on the last frame.
    QVERIFY(nextStillFrame() >= 99);
    QCOMPARE(player.position(), 99);
    QCOMPARE(player.positionSpinner()->value(), 99);
    QCOMPARE(player.positionSpinner()->text(), QStringLiteral("00:00:03:24"));
    QCOMPARE(player.scrubBar()->position(), 99);
    QCOMPARE(player.actionPlay->text(), QStringLiteral("Play"));
}

ORVANTA_TEST_MAIN(TestPlayerPlayback)

#include "tst_playerplayback.moc"
