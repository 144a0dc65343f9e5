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

    // Each frame report as it reaches the player: position and time.
    QElapsedTimer clock;
    clock.start();
    QList<QPair<int, qint64>> reports;
    connect(display, &Mlt::GLWidget::frameDisplayed, this,
            [&](const SharedFrame& frame) { reports.append({frame.get_position(), clock.elapsed()}); });
    // Waits until no new frame has been reported for a while: the frames
    // already on their way to the screen have arrived.
    auto settle = [&] {
        int count = -1;
        for (int i = 0; i < 25 && count != reports.size(); ++i) {
            count = reports.size();
            QTest::qWait(400);
        }
    };

    player.play();
    // Playback has begun once the shown position moves.
    QTRY_VERIFY_WITH_TIMEOUT(player.position() > 0, 10000);
    QTest::qWait(300);
    const auto first = reports.last();
    QTest::qWait(1000);
    const auto last = reports.last();
    QCOMPARE(player.position(), last.first);
    QCOMPARE(player.positionSpinner()->value(), last.first);
    QCOMPARE(player.scrubBar()->position(), last.first);
    // About 25 frames a second. Reports can reach a busy GUI thread late
    // and in bunches, so the rate is taken between the times they arrived,
    // and the window is wide: the point is that playback does not stall.
    const double perSecond = (last.first - first.first) * 1000.0 / qMax<qint64>(1, last.second - first.second);
    QVERIFY2(perSecond >= 10 && perSecond <= 40,
             qPrintable(QStringLiteral("%1 frames in %2 ms")
                            .arg(last.first - first.first)
                            .arg(last.second - first.second)));

    // Paused, the frame holds.
    player.pause();
    settle();
    const int held = player.position();
    QVERIFY(held >= last.first);
    QTest::qWait(700);
    QCOMPARE(player.position(), held);
    QCOMPARE(player.scrubBar()->position(), held);
    QCOMPARE(player.positionSpinner()->value(), held);

    // Near the end, playback stops on the last frame by itself, with the
    // position field and the ruler on that frame.
    QSignalSpy ended(&player, &Player::endOfStream);
    player.seek(90);
    QTRY_COMPARE_WITH_TIMEOUT(player.position(), 90, 5000);
    player.play();
    QTRY_VERIFY_WITH_TIMEOUT(ended.count() > 0, 10000);
    settle();
    QCOMPARE(player.position(), 99);
    QCOMPARE(player.positionSpinner()->value(), 99);
    QCOMPARE(player.positionSpinner()->text(), QStringLiteral("00:00:03:24"));
    QCOMPARE(player.scrubBar()->position(), 99);
    QCOMPARE(player.actionPlay->text(), QStringLiteral("Play"));
}

ORVANTA_TEST_MAIN(TestPlayerPlayback)

#include "tst_playerplayback.moc"
