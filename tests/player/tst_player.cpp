/*
 * Exercises the Player widget against the real engine: opening clips, playlists and live sources,
 * seeking, trimming, volume, zoom, status messages, full screen and tabs. Before each data row the
 * engine is recreated and then a Player is built; afterwards they go in the reverse order. Clip
 * tests call openClip(), which loads a generated clip of 100 frames and tells the player about it.
 * They then act through actions, slots or hand-made frames from frameAt(), and read back signals,
 * widget state and settings. The fake transport and host log calls as text, so a whole sequence
 * compares with one list.
 */
#include "testsupport.h"

#include "player.h"
#include "playerhost.h"
#include "scrubbar.h"
#include "timespinbox.h"

#include <mltcontroller.h>
#include <tamselsettings.h>
#include <transportcontrollable.h>

#include <QAction>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QMenu>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSlider>
#include <QTabBar>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QtTest>

#include <clocale>
#include <memory>

namespace {

// Asked anew at each use. init() and cleanup() destroy the instance, so a pointer kept across
// tests would dangle.
Mlt::Controller* engine()
{
    return Mlt::Controller::singleton();
}

// Collects the first argument of each emission in order, so one comparison checks both how often a
// signal came and with what. The spied signal needs at least one argument; an empty list means it
// was not emitted.
QList<int> ints(const QSignalSpy& spy)
{
    QList<int> values;
    for (const QList<QVariant>& arguments : spy)
        values << arguments.at(0).toInt();
    return values;
}

// Makes a frame for onFrameDisplayed() without running playback. The engine must have a producer
// by then, and the wrapper shares it, so the producer is left at the requested position.
SharedFrame frameAt(int position)
{
    Mlt::Producer producer(*engine()->producer());
    producer.seek(position);
    std::unique_ptr<Mlt::Frame> frame(producer.get_frame());
    return SharedFrame(*frame);
}

// Returns the first button whose tool tip matches exactly, or null. Tests use the null result to
// show that a button has changed its role, as "Set In" does for a playlist.
QPushButton* buttonWithToolTip(Player& player, const QString& toolTip)
{
    const auto buttons = player.findChildren<QPushButton*>();
    for (QPushButton* button : buttons) {
        if (button->toolTip() == toolTip)
            return button;
    }
    return nullptr;
}

double statusOpacity(Player& player)
{
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(player.statusButton()->graphicsEffect());
    // -1 lies outside the range of an opacity, so a button without the effect cannot be mistaken
    // for a transparent one.
    return effect ? effect->opacity() : -1.0;
}

// Whether no fade of the status message runs.
bool statusFadesStopped(Player& player)
{
    const QList<QPropertyAnimation*> fades = player.findChildren<QPropertyAnimation*>();
    for (QPropertyAnimation* fade : fades) {
        // The target is compared because other animations may live under the player. Only those
        // acting on the status button's effect count.
        if (fade->targetObject() == player.statusButton()->graphicsEffect()
            && fade->state() != QAbstractAnimation::Stopped)
            return false;
    }
    return true;
}

// Records what the engine's transport is asked to do.
class FakeTransport : public TransportControllable
{
public:
    QStringList calls;
    // arg() writes a double in its short form, so a speed of 2.0 is logged as "play 2".
    void play(double speed) override { calls << QStringLiteral("play %1").arg(speed); }
    void pause() override { calls << QStringLiteral("pause"); }
    void stop() override { calls << QStringLiteral("stop"); }
    void seek(int position) override { calls << QStringLiteral("seek %1").arg(position); }
    void rewind() override { calls << QStringLiteral("rewind"); }
    void fastForward() override { calls << QStringLiteral("fastForward"); }
    void previous(int position) override { calls << QStringLiteral("previous %1").arg(position); }
    void next(int position) override { calls << QStringLiteral("next %1").arg(position); }
    void setIn(int in) override { calls << QStringLiteral("in %1").arg(in); }
    void setOut(int out) override { calls << QStringLiteral("out %1").arg(out); }
};

// Stands in for the main window.
class FakeHost : public PlayerHost
{
public:
    QStringList calls;
    // Neither pointer is owned. They start as null, meaning no timeline and no playlist, and a
    // test points them at objects of its own.
    Mlt::Producer* timeline = nullptr;
    Mlt::Playlist* list = nullptr;
    // Owns the producer last passed to open(), so a test can inspect it and it is freed with the
    // host.
    std::unique_ptr<Mlt::Producer> opened;

    void addPlayer() override { calls << QStringLiteral("addPlayer"); }
    void open(Mlt::Producer* producer) override
    {
        // The player hands over a heap object here; taking it into the unique_ptr frees one
        // received earlier.
        opened.reset(producer);
        calls << QStringLiteral("open");
    }
    Mlt::Producer* multitrack() override { return timeline; }
    Mlt::Playlist* playlist() override { return list; }
    void seekTimeline(int position) override { calls << QStringLiteral("seekTimeline %1").arg(position); }
    void seekPlaylist(int position) override { calls << QStringLiteral("seekPlaylist %1").arg(position); }
};

// Records the keys that reach the player's parent.
class KeyRecorder : public QWidget
{
public:
    QList<int> keys;

protected:
    // Qt passes a key event on to the parent widget only if the child ignored it. A key missing
    // from the list was therefore consumed by the player.
    void keyPressEvent(QKeyEvent* event) override { keys << event->key(); }
};

} // namespace

class TestPlayer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void beforeAnyProducer();
    void opensAClip();
    void seekIsClamped_data();
    void seekIsClamped();
    void lastFrameEndsTheStream();
    void durationChange();
    void inOutRules_data();
    void inOutRules();
    void skipButtonsTrimAClip();
    void skipButtonsSeekOnAPlaylist();
    void colourClipHasNoHandles();
    void liveSourceCannotSeekOrPause();
    void durationReadsWhole_data();
    void durationReadsWhole();
    void playPauseToggle();
    void connectTransportOnce();
    void volumeLevels_data();
    void volumeLevels();
    void muteAndUnmute();
    void zoomStartsAtFit();
    void zoomActions_data();
    void zoomActions();
    void scrollBarsFollowZoom();
    void statusMessageShowsAndTimesOut();
    void statusMessagesOverlap();
    void statusMessageRunsItsAction();
    void escapeIsConsumed();
    void fullScreenReturnsThroughHost();
    void moveVideoWithOneScreen();
    void tabs();

private:
    // With false, the engine has the clip but the player has not been told, which lets a test
    // connect a transport before the player wires the engine's own.
    void openClip(bool playerOpened = true);

    // The directory is removed when the test object goes, so the clip is generated once and stays
    // available to all the tests.
    QTemporaryDir m_dir;
    QString m_clip;
    std::unique_ptr<Player> m_player;
};

void TestPlayer::initTestCase()
{
    // Keeps the decimal point for numbers that the C library converts to or from text, whatever
    // locale the machine uses.
    std::setlocale(LC_NUMERIC, "C");
    QVERIFY(m_dir.isValid());
    // 4 seconds at 25 frames per second: 100 frames.
    m_clip = OrvantaTest::Media::colourBarsVideo(m_dir.path(), QStringLiteral("bars.mkv"), 4.0, 25);
    QVERIFY(!m_clip.isEmpty());
}

void TestPlayer::init()
{
    // A new engine for each row keeps producers, volume and transport state of the previous row
    // out of this one.
    Mlt::Controller::destroy();
    TamselSettings& settings = TamselSettings::singleton();
    // The settings are written before the Player is constructed, because its constructor reads
    // them. A stored volume or zoom set later would not shape its starting state.
    settings.setPlayerVolume(35);
    settings.setPlayerMuted(false);
    settings.setPlayerZoom(0.0f);
    QLocale::setDefault(QLocale::c());
    engine();
    m_player.reset(new Player);
}

void TestPlayer::cleanup()
{
    // The player goes first, since it works with the engine for as long as it exists.
    m_player.reset();
    Mlt::Controller::destroy();
    QLocale::setDefault(QLocale::c());
}

void TestPlayer::openClip(bool playerOpened)
{
    QCOMPARE(engine()->open(m_clip), 0);
    // The tests give setProducer() a heap object and do not delete it. Here that is a second
    // wrapper around the producer that open() created.
    QCOMPARE(engine()->setProducer(new Mlt::Producer(*engine()->producer())), 0);
    // 4 seconds at 25 frames per second. The last frame 99 and the time codes expected in the clip
    // tests all rest on this length.
    QCOMPARE(engine()->producer()->get_length(), 100);
    if (playerOpened)
        m_player->onProducerOpened(false);
}

void TestPlayer::beforeAnyProducer()
{
    Player& player = *m_player;
    QCOMPARE(player.objectName(), QStringLiteral("Player"));
    QCOMPARE(player.duration(), 0);
    QVERIFY(!player.isSeekable());
    QVERIFY(!player.actionPlay->isEnabled());
    QVERIFY(!player.actionPause->isEnabled());
    QVERIFY(!player.positionSpinner()->isEnabled());
    QCOMPARE(player.durationLabel()->text(),
             QStringLiteral("<h4><font color=#7e7e7e>00:00:00:00</font></h4>"));
    // Without a producer the function returns a fixed zero text, whatever the frame number. Its
    // last field has three digits, unlike the label's two.
    QCOMPARE(covertFramesToTimeFormat(nullptr, 10), QStringLiteral("00:00:00:000"));

    // Nothing to seek, step or measure: no signal, no crash.
    QSignalSpy seeked(&player, &Player::seeked);
    QSignalSpy ended(&player, &Player::endOfStream);
    // With a duration of 0 no position is valid, neither 0 nor 10, so the upper limit must not be
    // worked out as -1 and sent.
    player.seek(0);
    player.seek(10);
    player.onDurationChanged();
    player.postProducerOpened();
    QCOMPARE(seeked.count(), 0);
    QCOMPARE(ended.count(), 0);
}

void TestPlayer::opensAClip()
{
    openClip();
    Player& player = *m_player;
    QCOMPARE(player.duration(), 100);
    QVERIFY(player.isSeekable());
    // 100 frames at 25 per second make 4 seconds and no frames over.
    QCOMPARE(player.durationLabel()->text(),
             QStringLiteral("<h4><font color=#7e7e7e>00:00:04:00</font></h4>"));
    QVERIFY(player.positionSpinner()->isEnabled());
    QVERIFY(player.scrubBar()->isEnabled());
    // The ruler's maximum is the number of frames, 100, while the out point is the index of the
    // last frame, 99.
    QCOMPARE(player.scrubBar()->maximum(), 100);
    QCOMPARE(player.scrubBar()->inPoint(), 0);
    QCOMPARE(player.scrubBar()->outPoint(), 99);
    // Tells MLT's seek not to confine positions to the in and out points, so the frames outside
    // the handles stay reachable in the source clip.
    QCOMPARE(engine()->producer()->get_int("ignore_points"), 1);
    QVERIFY(player.actionPlay->isEnabled());
    QVERIFY(player.actionSkipNext->isEnabled());
    QVERIFY(player.actionRewind->isEnabled());
    QVERIFY(player.actionFastForward->isEnabled());
    QVERIFY(buttonWithToolTip(player, QStringLiteral("Set In")));
    // With a clip open the two skip buttons take on the role of trimming, which shows in their
    // tool tips and texts.
    QCOMPARE(buttonWithToolTip(player, QStringLiteral("Set In"))->text(), QStringLiteral("["));
    QCOMPARE(buttonWithToolTip(player, QStringLiteral("Set Out"))->text(), QStringLiteral("]"));
    QCOMPARE(player.positionSpinner()->text(), QStringLiteral("00:00:00:00"));
}

void TestPlayer::seekIsClamped_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<QList<int>>("emitted");

    // A negative position is dropped, not raised to 0, so no signal is expected. A position past
    // the end is lowered to the last frame instead.
    QTest::newRow("before the start") << -1 << QList<int>();
    QTest::newRow("far before the start") << -50 << QList<int>();
    QTest::newRow("first frame") << 0 << QList<int>({0});
    QTest::newRow("middle") << 50 << QList<int>({50});
    QTest::newRow("last frame") << 99 << QList<int>({99});
    // Position 100 equals the duration but frames are counted from 0, so 99 is the highest that
    // may be sent.
    QTest::newRow("one past the end") << 100 << QList<int>({99});
    QTest::newRow("far past the end") << 500 << QList<int>({99});
}

void TestPlayer::seekIsClamped()
{
    QFETCH(int, position);
    QFETCH(QList<int>, emitted);

    openClip();
    Player& player = *m_player;
    // Playback is started first so that the button reads "Pause". Its return to "Play" then shows
    // that a seek pauses, even one dropped for being negative.
    player.play();
    QCOMPARE(player.actionPlay->text(), QStringLiteral("Pause"));
    QSignalSpy seeked(&player, &Player::seeked);
    player.seek(position);
    QCOMPARE(ints(seeked), emitted);
    QCOMPARE(player.actionPlay->text(), QStringLiteral("Play"));

    // The ruler's clicks and the position field go the same way.
    seeked.clear();
    player.positionSpinner()->setValue(qMax(0, position));
    // For 0 and below the field is set to the 0 it already holds, and a spin box signals only a
    // change. Only positive positions have a signal to compare.
    if (position > 0)
        QCOMPARE(ints(seeked), emitted);
}

void TestPlayer::lastFrameEndsTheStream()
{
    openClip();
    Player& player = *m_player;
    QSignalSpy ended(&player, &Player::endOfStream);
    QSignalSpy paused(&player, &Player::paused);
    // Showing a frame moves the ruler and the field from code. If those changes were taken for the
    // user's, each displayed frame would trigger a seek.
    QSignalSpy seeked(&player, &Player::seeked);

    player.onFrameDisplayed(frameAt(40));
    QCOMPARE(player.position(), 40);
    QCOMPARE(player.positionSpinner()->value(), 40);
    QCOMPARE(player.scrubBar()->position(), 40);
    QCOMPARE(ended.count(), 0);

    // 99 is the duration less one. Reaching it ends the stream and pauses, each reported once.
    player.onFrameDisplayed(frameAt(99));
    QCOMPARE(ended.count(), 1);
    QCOMPARE(paused.count(), 1);
    QCOMPARE(player.actionPlay->text(), QStringLiteral("Play"));
    // Ruler, field and position agree on the last frame.
    QCOMPARE(player.position(), 99);
    QCOMPARE(player.positionSpinner()->value(), 99);
    // Frame 99 is 3 * 25 + 24, hence 3 seconds and 24 frames.
    QCOMPARE(player.positionSpinner()->text(), QStringLiteral("00:00:03:24"));
    QCOMPARE(player.scrubBar()->position(), 99);
    // Showing a frame never asks for a seek.
    QCOMPARE(seeked.count(), 0);
}

void TestPlayer::durationChange()
{
    openClip();
    Player& player = *m_player;
    // Frame 80 is inside the 100 frames now but beyond the 50 set below, which is the situation
    // the player has to resolve.
    player.onFrameDisplayed(frameAt(80));
    QSignalSpy seeked(&player, &Player::seeked);

    // The timeline got shorter than the shown position while playing: the
    // player goes to the new last frame.
    Mlt::Producer* producer = engine()->producer();
    // The speed is set on the producer itself, so the player learns of the change only through
    // onDurationChanged().
    producer->set_speed(1.0);
    // Length is a count and out an index, so 50 frames end at 49.
    producer->set("length", 50);
    producer->set("out", 49);
    player.onDurationChanged();
    QCOMPARE(player.duration(), 50);
    QCOMPARE(player.scrubBar()->maximum(), 50);
    QCOMPARE(player.durationLabel()->text(),
             QStringLiteral("<h4><font color=#7e7e7e>00:00:02:00</font></h4>"));
    QCOMPARE(ints(seeked), QList<int>({49}));

    // Paused, the current frame is shown again.
    seeked.clear();
    // Speed 0 is MLT's way of saying paused. Position 20 lies inside the new length, so the seek
    // expected below goes to the same frame, not to the end.
    producer->set_speed(0.0);
    player.onFrameDisplayed(frameAt(20));
    player.onDurationChanged();
    QCOMPARE(ints(seeked), QList<int>({20}));
}

void TestPlayer::inOutRules_data()
{
    QTest::addColumn<int>("startIn");
    QTest::addColumn<int>("startOut");
    QTest::addColumn<QString>("call");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("in");
    QTest::addColumn<int>("out");
    QTest::addColumn<QList<int>>("inSignals");
    QTest::addColumn<QList<int>>("outSignals");

    QTest::newRow("in inside the cut") << 0 << 99 << "in" << 30 << 30 << 99 << QList<int>({30}) << QList<int>();
    // In 50 would lie behind out 40. The out point moves to the last frame, 99, to keep the range
    // valid, and both changes are reported.
    QTest::newRow("in after the out point extends the out point")
        << 0 << 40 << "in" << 50 << 50 << 99 << QList<int>({50}) << QList<int>({99});
    QTest::newRow("out inside the cut") << 10 << 99 << "out" << 60 << 10 << 60 << QList<int>() << QList<int>({60});
    // Out 10 would lie before in 20, so the in point falls back to 0 and the range becomes 0 to
    // 10.
    QTest::newRow("out before the in point resets the in point")
        << 20 << 99 << "out" << 10 << 0 << 10 << QList<int>({0}) << QList<int>({10});
    // -1 means no point is set. Clearing one end leaves the other alone.
    QTest::newRow("clearing the in point") << 20 << 60 << "in" << -1 << -1 << 60 << QList<int>({-1}) << QList<int>();
    QTest::newRow("clearing the out point") << 20 << 60 << "out" << -1 << 20 << -1 << QList<int>() << QList<int>({-1});
    QTest::newRow("same in point again says nothing") << 20 << 60 << "in" << 20 << 20 << 60 << QList<int>() << QList<int>();
    // The signal carries the value as it was passed, -7, while the ruler keeps the limited one,
    // -1. A receiver of the signal sees the raw number.
    QTest::newRow("in below -1 is stored as -1") << 20 << 60 << "in" << -7 << -1 << 60 << QList<int>({-7}) << QList<int>();
    // The ruler limits the point to its maximum of 100, the number of frames, and not to the last
    // index 99. The signal again carries the raw 150.
    QTest::newRow("out past the end is stored as the end")
        << 20 << 60 << "out" << 150 << 20 << 100 << QList<int>() << QList<int>({150});
}

void TestPlayer::inOutRules()
{
    QFETCH(int, startIn);
    QFETCH(int, startOut);
    QFETCH(QString, call);
    QFETCH(int, value);
    QFETCH(int, in);
    QFETCH(int, out);
    QFETCH(QList<int>, inSignals);
    QFETCH(QList<int>, outSignals);

    openClip();
    Player& player = *m_player;
    player.setOut(startOut);
    player.setIn(startIn);
    // Confirms the starting range before the call under test, so that a wrong result can be laid
    // to that call.
    QCOMPARE(player.scrubBar()->inPoint(), startIn);
    QCOMPARE(player.scrubBar()->outPoint(), startOut);

    // The spies are created after the starting points are set, so the signals of the setup are not
    // counted.
    QSignalSpy inSpy(&player, &Player::inChanged);
    QSignalSpy outSpy(&player, &Player::outChanged);
    if (call == QLatin1String("in"))
        player.setIn(value);
    else
        player.setOut(value);
    QCOMPARE(player.scrubBar()->inPoint(), in);
    QCOMPARE(player.scrubBar()->outPoint(), out);
    QCOMPARE(ints(inSpy), inSignals);
    QCOMPARE(ints(outSpy), outSignals);
}

void TestPlayer::skipButtonsTrimAClip()
{
    openClip();
    Player& player = *m_player;
    QSignalSpy trimIn(&player, &Player::oneActionTrimIn);
    QSignalSpy trimOut(&player, &Player::oneActionTrimOut);
    // previousSought has one form without arguments and one with a position. QOverload names the
    // form to spy on.
    QSignalSpy previous(&player, QOverload<>::of(&Player::previousSought));
    QSignalSpy messages(&player, &Player::showStatusMessage);

    // The buttons act at the position last displayed, so a frame is shown before each press.
    player.onFrameDisplayed(frameAt(30));
    buttonWithToolTip(player, QStringLiteral("Set In"))->click();
    player.onFrameDisplayed(frameAt(70));
    // The action is triggered where the in point used the button; both routes have to trim while a
    // clip is open.
    player.actionSkipNext->trigger();

    QCOMPARE(player.scrubBar()->inPoint(), 30);
    QCOMPARE(player.scrubBar()->outPoint(), 70);
    QCOMPARE(ints(trimIn), QList<int>({30}));
    QCOMPARE(ints(trimOut), QList<int>({70}));
    // Trimming takes the place of skipping here: no jump is requested and no status message is
    // sent.
    QCOMPARE(previous.count(), 0);
    QCOMPARE(messages.count(), 0);
}

void TestPlayer::skipButtonsSeekOnAPlaylist()
{
    Mlt::Profile& profile = engine()->profile();
    Mlt::Playlist playlist(profile);
    Mlt::Producer clip(profile, "color:#00ff00");
    clip.set("length", 200);
    // The entries are 100 and 50 frames long, 150 together. Frame 120 shown below is therefore
    // frame 20 of the second one.
    playlist.append(clip, 0, 99);
    playlist.append(clip, 0, 49);
    QCOMPARE(engine()->setProducer(new Mlt::Producer(playlist)), 0);
    QVERIFY(engine()->isPlaylist());

    Player& player = *m_player;
    player.onProducerOpened(false);
    QVERIFY(!buttonWithToolTip(player, QStringLiteral("Set In")));
    QVERIFY(buttonWithToolTip(player, QStringLiteral("Skip Next")));
    player.onFrameDisplayed(frameAt(120));

    // One press emits both forms of the signal: the one with the position and the one without.
    // Each gets its own spy.
    QSignalSpy previousAt(&player, QOverload<int>::of(&Player::previousSought));
    QSignalSpy previous(&player, QOverload<>::of(&Player::previousSought));
    QSignalSpy nextAt(&player, QOverload<int>::of(&Player::nextSought));
    QSignalSpy messages(&player, &Player::showStatusMessage);
    QSignalSpy trimIn(&player, &Player::oneActionTrimIn);
    player.actionSkipPrevious->trigger();
    player.actionSkipNext->trigger();
    QCOMPARE(ints(previousAt), QList<int>({120}));
    QCOMPARE(previous.count(), 1);
    QCOMPARE(ints(nextAt), QList<int>({120}));
    // Each of the two presses also announces itself in the status line with the tool tip of its
    // action.
    QCOMPARE(messages.count(), 2);
    QCOMPARE(messages.at(0).at(0).toString(), player.actionSkipPrevious->toolTip());
    QCOMPARE(trimIn.count(), 0);
}

void TestPlayer::colourClipHasNoHandles()
{
    // A clip comes first so that the ruler has handles at 0 and 99. Without them there would be
    // nothing to hide.
    openClip();
    Player& player = *m_player;
    QSignalSpy inSpy(&player, &Player::inChanged);
    QSignalSpy outSpy(&player, &Player::outChanged);

    auto* colour = new Mlt::Producer(engine()->profile(), "color:#0000ff");
    colour->set("length", 50);
    colour->set("out", 49);
    QCOMPARE(engine()->setProducer(colour), 0);
    player.onProducerOpened(false);
    // -1 is the ruler's value for no handle.
    QCOMPARE(player.scrubBar()->inPoint(), -1);
    QCOMPARE(player.scrubBar()->outPoint(), -1);
    // Hiding the handles is no edit: nothing is reported, and the colour
    // keeps its own cut.
    QCOMPARE(ints(inSpy), QList<int>());
    QCOMPARE(ints(outSpy), QList<int>());
    // Clearing the handles through the normal setters could write -1 into the producer, so its own
    // range is read back here.
    QCOMPARE(colour->get_int("in"), 0);
    QCOMPARE(colour->get_int("out"), 49);
}

// The total duration reads a time code a person can use, whole: a live
// source has no end to show, and a long timeline's time code gets the room
// it needs.
void TestPlayer::durationReadsWhole_data()
{
    QTest::addColumn<bool>("live");
    // In seconds; 0 for the engine's largest length, what a screen capture
    // reports.
    QTest::addColumn<int>("seconds");
    QTest::addColumn<QString>("text");
    QTest::newRow("live capture") << true << 0 << "--:--:--:--";
    QTest::newRow("four seconds") << false << 4 << "00:00:04:00";
    // The hours need three digits, one character more than a usual time code. A label of fixed
    // width would cut it.
    QTest::newRow("a hundred and twenty hours") << false << 120 * 3600 << "120:00:00:00";
}

void TestPlayer::durationReadsWhole()
{
    QFETCH(bool, live);
    QFETCH(int, seconds);
    QFETCH(QString, text);
    // The length is derived from the profile's frame rate, which need not be a whole number, hence
    // the rounding. INT_MAX stands in for the endless live length.
    const int length = seconds ? qRound(seconds * engine()->profile().fps()) : INT_MAX;
    Player& player = *m_player;
    player.resize(480, 360);
    player.show();
    // The label gets its real width only when the window is laid out, so the player must be on
    // screen before widths are compared.
    QVERIFY(QTest::qWaitForWindowExposed(&player));
    auto* producer = new Mlt::Producer(engine()->profile(), "color:#2060c0");
    producer->set("length", length);
    producer->set("out", length - 1);
    // Makes the engine treat a generated colour as a source that cannot seek, which tests live
    // behaviour without a capture device.
    if (live)
        producer->set("force_seekable", 0);
    QCOMPARE(engine()->setProducer(producer), 0);
    player.onProducerOpened(false);
    QCOMPARE(player.durationLabel()->text(),
             QStringLiteral("<h4><font color=#7e7e7e>%1</font></h4>").arg(text));
    QLabel* label = player.durationLabel();
    // A new text asks for a new layout that runs later in the event loop, so the check is repeated
    // until the label is as wide as its size hint.
    QTRY_VERIFY2(label->width() >= label->sizeHint().width(),
                 qPrintable(QStringLiteral("%1 wide for %2").arg(label->width()).arg(
                     label->sizeHint().width())));
    // A frame shown reports the same.
    player.onShowFrame(0, 25.0, 0, length - 1, length, false);
    QCOMPARE(player.durationLabel()->text(),
             QStringLiteral("<h4><font color=#7e7e7e>%1</font></h4>").arg(text));
}

void TestPlayer::liveSourceCannotSeekOrPause()
{
    auto* live = new Mlt::Producer(engine()->profile(), "color:#ffffff");
    live->set("force_seekable", 0);
    QCOMPARE(engine()->setProducer(live), 0);
    Player& player = *m_player;
    player.onProducerOpened(false);
    QVERIFY(!player.isSeekable());
    QVERIFY(!player.positionSpinner()->isEnabled());
    QVERIFY(!player.scrubBar()->isEnabled());
    // A live source can still be played, though seeking, skipping and rewinding are off.
    QVERIFY(player.actionPlay->isEnabled());
    QVERIFY(!player.actionSkipNext->isEnabled());
    QVERIFY(!player.actionRewind->isEnabled());

    QSignalSpy seeked(&player, &Player::seeked);
    QSignalSpy played(&player, &Player::played);
    QSignalSpy stopped(&player, &Player::stopped);
    QSignalSpy rewound(&player, &Player::rewound);
    QSignalSpy fastForwarded(&player, &Player::fastForwarded);

    player.play();
    // The button offers "Stop" instead of "Pause", since a live source cannot be resumed at the
    // place where it was left.
    QCOMPARE(player.actionPlay->text(), QStringLiteral("Stop"));
    player.seek(3);
    QCOMPARE(seeked.count(), 0);
    // The seek sends no signal for the transport, but the button still goes back to "Play".
    QCOMPARE(player.actionPlay->text(), QStringLiteral("Play"));
    player.play();
    player.togglePlayPaused();
    QCOMPARE(stopped.count(), 1);
    QCOMPARE(player.actionPlay->text(), QStringLiteral("Play"));
    player.rewind();
    player.fastForward();
    QCOMPARE(rewound.count(), 0);
    QCOMPARE(fastForwarded.count(), 0);
    // Two of the three come from the play() calls above. The third, also at speed 1, comes from
    // the rewind and fast forward requests, which emit none of their own signals here.
    QCOMPARE(played.count(), 3);
    QCOMPARE(played.last().at(0).toDouble(), 1.0);
}

void TestPlayer::playPauseToggle()
{
    openClip();
    Player& player = *m_player;
    QSignalSpy played(&player, &Player::played);
    QSignalSpy paused(&player, &Player::paused);

    player.togglePlayPaused();
    QCOMPARE(played.count(), 1);
    QCOMPARE(player.actionPlay->text(), QStringLiteral("Pause"));
    player.togglePlayPaused();
    QCOMPARE(paused.count(), 1);
    QCOMPARE(player.actionPlay->text(), QStringLiteral("Play"));
    // The engine's own reports change the look only.
    player.showPlaying();
    QCOMPARE(player.actionPlay->text(), QStringLiteral("Pause"));
    player.showPaused();
    QCOMPARE(player.actionPlay->text(), QStringLiteral("Play"));
    QCOMPARE(played.count(), 1);
    QCOMPARE(paused.count(), 1);
}

void TestPlayer::connectTransportOnce()
{
    // The player is not told about the clip yet, so the fake transport is connected before the
    // engine's own.
    openClip(false);
    Player& player = *m_player;
    FakeTransport first;
    FakeTransport second;
    // Connecting the same transport twice must leave one connection for each signal. Otherwise
    // every request would be logged, and carried out, twice.
    player.connectTransport(&first);
    player.connectTransport(&first);
    player.onProducerOpened(false); // wires the engine's own transport instead
    player.connectTransport(&first);
    player.connectTransport(&first);

    player.play(2.0);
    player.seek(10);
    player.setIn(5);
    player.rewind();
    player.fastForward();
    // Exactly one entry per request shows that neither the repeated connection nor the engine's
    // transport in between left anything doubled.
    QCOMPARE(first.calls, QStringList({QStringLiteral("play 2"), QStringLiteral("seek 10"),
                                       QStringLiteral("in 5"), QStringLiteral("rewind"),
                                       QStringLiteral("fastForward")}));

    // Connecting another transport has to release the first, which the empty list below confirms.
    player.connectTransport(&second);
    first.calls.clear();
    player.pause();
    QCOMPARE(first.calls, QStringList());
    QCOMPARE(second.calls, QStringList({QStringLiteral("pause")}));
}

void TestPlayer::volumeLevels_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("message");

    // Slider value 88 is gain 1, so 0 dB. The other levels fit a scale in sections: 99 / 88 is
    // 1.125, and 0.125 above unity at 0.025 per dB gives 5 dB.
    QTest::newRow("unity") << 88 << "C" << "0 dB";
    QTest::newRow("maximum") << 99 << "C" << "5 dB";
    QTest::newRow("half") << 44 << "C" << "-20 dB";
    // 35 / 88 is 0.3977, which is 0.1023 below the half point at -20 dB. At 0.02 per dB that is
    // 5.1136 dB lower.
    QTest::newRow("default") << 35 << "C" << "-25.1136 dB";
    // 1 / 88 is 0.01136. At 0.0025 per dB, the step at the bottom of the scale, that is 4.5455 dB
    // above -70.
    QTest::newRow("quietest step") << 1 << "C" << "-65.4545 dB";
    QTest::newRow("silence") << 0 << "C" << "-70 dB";
    QTest::newRow("decimal comma") << 35 << "de_DE" << "-25,1136 dB";
}

void TestPlayer::volumeLevels()
{
    QFETCH(int, value);
    QFETCH(QString, locale);
    QFETCH(QString, message);

    QLocale::setDefault(QLocale(locale));
    openClip();
    Player& player = *m_player;
    QSignalSpy messages(&player, &Player::showStatusMessage);
    // A slider signals only a change, and it starts at 35. Moving it to another value first makes
    // sure that each row, the one for 35 included, produces a message.
    player.volumeSlider()->setValue(value == 35 ? 36 : 35);
    messages.clear();

    player.volumeSlider()->setValue(value);
    QCOMPARE(messages.count(), 1);
    QCOMPARE(messages.at(0).at(0).toString(), message);
    QCOMPARE(TamselSettings::singleton().playerVolume(), value);
    QCOMPARE(engine()->volume(), value / 88.0);
    // Zero is treated as mute: the setting, the checked button and its image all follow the
    // slider.
    QCOMPARE(TamselSettings::singleton().playerMuted(), value == 0);
    QCOMPARE(player.volumeButton()->isChecked(), value == 0);
    QCOMPARE(player.volumeButton()->styleSheet().contains(QLatin1String("player-mute")), value == 0);
}

void TestPlayer::muteAndUnmute()
{
    openClip();
    Player& player = *m_player;
    player.volumeSlider()->setValue(60);
    QCOMPARE(engine()->volume(), 60 / 88.0);

    // Reopening while not muted leaves the slider where it was.
    player.onProducerOpened(false);
    // The slider was moved off the 35 set in init(), so 60 shows that opening a producer does not
    // go back to a starting value.
    QCOMPARE(player.volumeSlider()->value(), 60);
    QCOMPARE(engine()->volume(), 60 / 88.0);

    // Muted by the setting: silence, slider at 0, the setting kept.
    TamselSettings::singleton().setPlayerMuted(true);
    player.onProducerOpened(false);
    QCOMPARE(engine()->volume(), 0.0);
    QCOMPARE(player.volumeSlider()->value(), 0);
    QVERIFY(player.volumeButton()->styleSheet().contains(QLatin1String("player-mute")));
    // Muting moves the slider to 0, and slider moves write this setting. It must still read as
    // muted afterwards.
    QVERIFY(TamselSettings::singleton().playerMuted());

    // Moving the slider unmutes.
    player.volumeSlider()->setValue(44);
    QVERIFY(!TamselSettings::singleton().playerMuted());
    QCOMPARE(engine()->volume(), 0.5);

    // A stored volume of 0 starts with the mute image.
    TamselSettings::singleton().setPlayerVolume(0);
    // The constructor reads the stored volume, so a new player is needed to see how it starts.
    Player silent;
    QVERIFY(silent.volumeButton()->styleSheet().contains(QLatin1String("player-mute")));
    QCOMPARE(silent.volumeSlider()->value(), 0);
}

void TestPlayer::zoomStartsAtFit()
{
    // The player from init() has already read a zoom of 0. It is replaced so that a constructor
    // sees the 0.5 stored here.
    m_player.reset();
    TamselSettings::singleton().setPlayerZoom(0.5f);
    m_player.reset(new Player);
    Player& player = *m_player;
    // The stored factor is not applied at the start. It becomes the factor to toggle to, and the
    // setting goes to 0, which means fit.
    QCOMPARE(TamselSettings::singleton().playerZoom(), 0.0f);
    QCOMPARE(player.zoomToggleFactor(), 0.5f);

    QSignalSpy zoom(&player, &Player::zoomChanged);
    // Calls the slot by its name through the meta-object, so the name and its bool parameter have
    // to stay as written.
    QVERIFY(QMetaObject::invokeMethod(&player, "toggleZoom", Q_ARG(bool, true)));
    QCOMPARE(zoom.count(), 1);
    QCOMPARE(zoom.at(0).at(0).toFloat(), 0.5f);
    QCOMPARE(TamselSettings::singleton().playerZoom(), 0.5f);

    // Fit keeps the factor to return to.
    QVERIFY(QMetaObject::invokeMethod(&player, "onFitButtonClicked"));
    QCOMPARE(zoom.last().at(0).toFloat(), 0.0f);
    QCOMPARE(TamselSettings::singleton().playerZoom(), 0.0f);
    QCOMPARE(player.zoomToggleFactor(), 0.5f);
}

void TestPlayer::zoomActions_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<float>("factor");

    QTest::newRow("10%") << "actionZoom_0" << 0.1f;
    QTest::newRow("25%") << "actionZoom_1" << 0.25f;
    QTest::newRow("50%") << "actionZoom_2" << 0.5f;
    QTest::newRow("100%") << "actionZoom_3" << 1.0f;
    QTest::newRow("200%") << "actionZoom_4" << 2.0f;
    // The number after the underscore picks the factor. The menu has five, 0 to 4, and a number
    // outside them gives 0, which means fit.
    QTest::newRow("number out of range fits") << "actionZoom_7" << 0.0f;
    QTest::newRow("negative number fits") << "actionZoom_-1" << 0.0f;
    // Text that is no number converts to 0 with QString::toInt(), and 0 is the index of the first
    // factor, 10%.
    QTest::newRow("not a number is the first") << "actionZoom_x" << 0.1f;
}

void TestPlayer::zoomActions()
{
    QFETCH(QString, name);
    QFETCH(float, factor);

    Player& player = *m_player;
    QSignalSpy zoom(&player, &Player::zoomChanged);
    QAction* action = player.zoomMenu()->findChild<QAction*>(name);
    // The menu holds only the real zoom steps. For the odd names an action is made here, since the
    // slot reads the name of the action that triggered it.
    if (!action) {
        action = new QAction(&player);
        action->setObjectName(name);
        connect(action, SIGNAL(triggered()), &player, SLOT(onZoomActionTriggered()));
    }
    action->trigger();
    QCOMPARE(zoom.count(), 1);
    QCOMPARE(zoom.at(0).at(0).toFloat(), factor);
    QCOMPARE(TamselSettings::singleton().playerZoom(), factor);
}

void TestPlayer::scrollBarsFollowZoom()
{
    openClip();
    Player& player = *m_player;
    player.resize(800, 600);
    player.show();
    QVERIFY(QTest::qWaitForWindowExposed(&player));
    const QSize video = player.videoSize();
    QVERIFY(video.width() >= 480);
    const int profileWidth = engine()->profile().width();
    const int profileHeight = engine()->profile().height();
    // The profile took the clip's width, on which the sizes below are based.
    QCOMPARE(profileWidth, 320);

    // 400% of 320 x 240 is larger than the video widget both ways; the
    // page is the widget's size when the zoom was chosen.
    const QSize shown = player.videoSize();
    QVERIFY(QMetaObject::invokeMethod(&player, "setZoom", Q_ARG(float, 4.0f)));
    QScrollBar* horizontal = player.horizontalScrollBar();
    QScrollBar* vertical = player.verticalScrollBar();
    QVERIFY(horizontal->isVisible());
    QVERIFY(vertical->isVisible());
    QCOMPARE(horizontal->pageStep(), shown.width());
    // The bar covers what does not fit. If the widget were 800 wide, the range would be 4 * 320 -
    // 800 = 480.
    QCOMPARE(horizontal->maximum(), profileWidth * 4 - shown.width());
    // A new zoom starts in the middle of the picture: 240 in a range of 480.
    QCOMPARE(horizontal->value(), qRound(horizontal->maximum() * 0.5));
    QCOMPARE(vertical->maximum(), profileHeight * 4 - shown.height());

    // A resize keeps the scroll position instead of jumping to an edge.
    horizontal->setValue(horizontal->maximum() / 4);
    const double fraction = double(horizontal->value()) / horizontal->maximum();
    player.resize(900, 650);
    // The new size arrives through the event loop, hence the wait before the position is compared.
    QTRY_VERIFY(player.videoSize().width() > shown.width());
    // The range shrinks as the widget grows, so the relative position is compared and not the
    // value. Whole-number scroll values need the small tolerance.
    QVERIFY(qAbs(double(horizontal->value()) / horizontal->maximum() - fraction) < 0.02);

    // 10%: the picture is smaller; centred through the offset, bars hidden.
    QSignalSpy offsets(horizontal, &QScrollBar::valueChanged);
    QVERIFY(QMetaObject::invokeMethod(&player, "setZoom", Q_ARG(float, 0.1f)));
    QVERIFY(!horizontal->isVisible());
    QVERIFY(!vertical->isVisible());
    QCOMPARE(offsets.count(), 1);
    // The hidden bar still carries the offset, which is negative here. With a widget 800 wide, a
    // picture of 32 would give (32 - 800) / 2 = -384.
    QCOMPARE(offsets.at(0).at(0).toInt(),
             qRound((int(profileWidth * 0.1f) - player.videoSize().width()) * 0.5));
}

void TestPlayer::statusMessageShowsAndTimesOut()
{
    Player& player = *m_player;
    // Timeouts are counted in this unit, in milliseconds. With 100 instead of full seconds, 60
    // lasts 6 s and 1 lasts 0.1 s, which keeps the test short.
    player.setStatusTimeUnit(100);
    player.resize(800, 600);
    player.show();
    QVERIFY(QTest::qWaitForWindowExposed(&player));
    QCOMPARE(statusOpacity(player), 0.0);

    // A message with a long timeout fades in and stays.
    player.setStatusLabel(QStringLiteral("Saved the project"), 60, nullptr);
    QPushButton* status = player.statusButton();
    // On screen, inside the player.
    QVERIFY(status->isVisible());
    // The button's position is mapped into the player's coordinates, because it need not be a
    // direct child.
    QVERIFY(player.rect().contains(QRect(status->mapTo(&player, QPoint(0, 0)), status->size())));
    // The text is padded with two spaces on both sides, while the tool tip holds the message
    // alone.
    QCOMPARE(status->text(), QStringLiteral("  Saved the project  "));
    QCOMPARE(status->toolTip(), QStringLiteral("Saved the project"));
    QTRY_COMPARE(statusOpacity(player), 1.0);

    // An empty message hides it at once.
    player.setStatusLabel(QString(), 60, nullptr);
    QTRY_COMPARE(statusOpacity(player), 0.0);
    QTRY_COMPARE(status->toolTip(), QString());

    // A short timeout: the timer fires, the message fades out, and the
    // fade-out's end clears the tool tip (no empty message was sent).
    player.setStatusLabel(QStringLiteral("Opened"), 1, nullptr);
    QCOMPARE(status->toolTip(), QStringLiteral("Opened"));
    // The cleared tool tip marks the end of the fade-out, so waiting for it also waits for the
    // timer.
    QTRY_COMPARE(status->toolTip(), QString());
    QTRY_COMPARE(statusOpacity(player), 0.0);
    // The text stays behind the transparent button.
    QCOMPARE(status->text(), QStringLiteral("  Opened  "));

    // A long message is cut to the row; the tool tip has it whole.
    const QString longText(400, QLatin1Char('x'));
    player.setStatusLabel(longText, 1, nullptr);
    // Compared with the bare text even though the button adds four spaces, so the cut has to
    // remove more than the padding.
    QVERIFY(status->text().size() < longText.size());
    QCOMPARE(status->toolTip(), longText);
    QTRY_COMPARE(status->toolTip(), QString());
    QTRY_COMPARE(statusOpacity(player), 0.0);
}

void TestPlayer::statusMessagesOverlap()
{
    Player& player = *m_player;
    player.setStatusTimeUnit(100);
    player.show();
    QVERIFY(QTest::qWaitForWindowExposed(&player));

    // The second message replaces the first at once and goes with the first
    // message's timer (0.1 s), long before its own 6 s.
    player.setStatusLabel(QStringLiteral("first"), 1, nullptr);
    player.setStatusLabel(QStringLiteral("second"), 60, nullptr);
    QCOMPARE(player.statusButton()->text(), QStringLiteral("  second  "));
    QCOMPARE(player.statusButton()->toolTip(), QStringLiteral("second"));
    // The limit of 3 s is well under the second message's own 6 s. Success therefore shows that
    // the first timer ended it.
    QTRY_COMPARE_WITH_TIMEOUT(player.statusButton()->toolTip(), QString(), 3000);
    QTRY_COMPARE(statusOpacity(player), 0.0);

    // A timeout of 0 ends even a fade-in still running: the message does not
    // stay on screen.
    player.setStatusLabel(QStringLiteral("third"), 0, nullptr);
    QTRY_COMPARE(player.statusButton()->toolTip(), QString());
    // Once every fade of the message has run its course, it is gone.
    QTRY_VERIFY(statusFadesStopped(player));
    QCOMPARE(statusOpacity(player), 0.0);
}

void TestPlayer::statusMessageRunsItsAction()
{
    Player& player = *m_player;
    player.setStatusTimeUnit(100);
    player.show();
    QVERIFY(QTest::qWaitForWindowExposed(&player));
    // Triggered by the button alone; the action sits in no menu, so the spy counts nothing but
    // clicks on the message.
    QAction action(nullptr);
    QSignalSpy triggered(&action, &QAction::triggered);

    player.setStatusLabel(QStringLiteral("Failed to open"), 60, &action);
    player.statusButton()->click();
    QCOMPARE(triggered.count(), 1);

    // A message without an action leaves nothing to run.
    player.setStatusLabel(QStringLiteral("plain"), 60, nullptr);
    // The action of the earlier message has to be dropped when the new one is set. A leftover
    // connection would raise the count to 2.
    player.statusButton()->click();
    QCOMPARE(triggered.count(), 1);
}

void TestPlayer::escapeIsConsumed()
{
    KeyRecorder parent;
    auto* layout = new QVBoxLayout(&parent);
    m_player->setParent(&parent);
    layout->addWidget(m_player.get());
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));
    m_player->setFocus();

    QTest::keyClick(m_player.get(), Qt::Key_Escape);
    // The second key is the proof that keys do reach the parent. Without it, an empty list could
    // also mean that none get through.
    QTest::keyClick(m_player.get(), Qt::Key_A);
    QCOMPARE(parent.keys, QList<int>({Qt::Key_A}));
    QVERIFY(!m_player->isFullScreen());
    // The parent lives on the stack and would delete the player as its child, while m_player owns
    // it too. Detaching it first leaves one owner.
    m_player->setParent(nullptr);
}

void TestPlayer::fullScreenReturnsThroughHost()
{
    FakeHost host;
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    Player& player = *m_player;
    player.setParent(&window);
    layout->addWidget(&player);
    player.setHost(&host);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    player.toggleFullScreen();
    // In full screen the player is a window of its own, taken out of the layout it was in.
    QVERIFY(player.isWindow());
    QVERIFY(player.isFullScreen());
    // Escape in full screen returns, and the window takes the player back.
    QTest::keyClick(&player, Qt::Key_Escape);
    QVERIFY(!player.isFullScreen());
    // The player does not put itself back into the layout. It asks its host once through
    // addPlayer().
    QCOMPARE(host.calls, QStringList({QStringLiteral("addPlayer")}));
    // Detached before the local window is destroyed, which would otherwise delete the player that
    // m_player still owns.
    player.setParent(nullptr);
}

void TestPlayer::moveVideoWithOneScreen()
{
    Player& player = *m_player;
    QCOMPARE(player.monitorScreen(), -1);
    // -1 stands for no separate screen, and a request for -2 leaves it at that.
    player.moveVideoToScreen(-2);
    QCOMPARE(player.monitorScreen(), -1);
    // The number is remembered, but the video area is expected to stay a child of the player and
    // not go full screen.
    player.moveVideoToScreen(1);
    QCOMPARE(player.monitorScreen(), 1);
    QCOMPARE(player.videoArea()->parentWidget(), &player);
    QVERIFY(!player.videoArea()->isFullScreen());
}

void TestPlayer::tabs()
{
    openClip();
    FakeHost host;
    Player& player = *m_player;
    player.setHost(&host);
    QSignalSpy tabChanged(&player, &Player::tabIndexChanged);

    QCOMPARE(player.tabIndex(), Player::SourceTab);
    player.enableTab(Player::ProjectTab);
    QVERIFY(player.tabBar()->isTabEnabled(Player::ProjectTab));
    player.switchToTab(Player::ProjectTab);
    QCOMPARE(player.tabIndex(), Player::ProjectTab);
    // The signal carries the tab's index, and the project tab is 1.
    QCOMPARE(ints(tabChanged), QList<int>({1}));

    // Project: the timeline is shown at its own position.
    Mlt::Producer timeline(engine()->profile(), "color:#000000");
    timeline.set("length", 500);
    // The position is set on the timeline itself. The player has to read it from there and pass it
    // to the host.
    timeline.seek(42);
    host.timeline = &timeline;
    player.onTabBarClicked(Player::ProjectTab);
    QCOMPARE(host.calls, QStringList({QStringLiteral("seekTimeline 42")}));

    // Source: the saved clip opens again, paused at its own position.
    host.calls.clear();
    player.onTabBarClicked(Player::SourceTab);
    // No saved clip exists yet, so a click on the source tab has nothing to open and leaves the
    // host alone.
    QCOMPARE(host.calls, QStringList());
    Mlt::Producer saved(engine()->profile(), "color:#ff00ff");
    engine()->setSavedProducer(&saved);
    player.onTabBarClicked(Player::SourceTab);
    QCOMPARE(host.calls, QStringList({QStringLiteral("open")}));
    QVERIFY(host.opened && host.opened->is_valid());
    // The host receives a wrapper of its own, so the comparison goes down to the MLT producer
    // inside. Equal pointers mean that the saved clip itself was opened, not a copy.
    QCOMPARE(host.opened->get_producer(), engine()->savedProducer()->get_producer());
}

ORVANTA_TEST_MAIN(TestPlayer)

#include "tst_player.moc"
