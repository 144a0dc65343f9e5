#include "enginecriticalsection.h"
#include "hurrieddialogservice.h"
#include "mainwindow.h"
#include "mltcontroller.h"
#include "multitrackmodel.h"
#include "player.h"
#include "shownmainwindow.h"
#include "randomwalk.h"
#include "testsupport.h"
#include "timelinedock.h"
#include "trackchangewatch.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest/QtTest>

// The player switched at random between what a person plays in it, as
// fast as they could click: media clips playing, the timeline, seeks,
// other files, projects opened and closed, and media files deleted under
// a timeline that plays them. It runs in the real main window with the
// real OpenGL display and the real timeline view, shown, so that every
// engine thread the program has is at work. Nothing is checked but that
// the process lives through it: the faults it finds are crashes and, in
// the AddressSanitizer build, memory errors on the engine's threads.
//
// ORVANTA_STRESS_STEPS sets the number of steps (2 000 by default),
// ORVANTA_STRESS_SEED the first seed of the random choices.
class TestPlayerSwitch : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    HurriedDialogService* m_dialogs = nullptr;
    MainWindow* m_window = nullptr;
    // Media the steps open: pristine copies stay in "originals" and are
    // copied back when a step has deleted one.
    QStringList m_clips;
    QStringList m_projects;
    OrvantaTest::RandomWalk m_walk;
    TrackChangeWatch m_watch;

    Mlt::Controller& engine() { return *Mlt::Controller::singleton(); }
    MultitrackModel& model() { return m_window->timelineDock()->model(); }
    QAction* action(const char* name) { return m_window->findChild<QAction*>(QLatin1String(name)); }

    int below(int bound) { return m_walk.below(bound); }

    // Lets the engine's threads run for a moment, as the time between two
    // clicks does.
    void breathe() { QTest::qWait(below(40)); }

    void press(int key)
    {
        QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(m_window, &down);
        QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier);
        QCoreApplication::sendEvent(m_window, &up);
    }

    void restoreMedia()
    {
        const QDir originals(m_dir.filePath(QStringLiteral("originals")));
        for (const QString& clip : qAsConst(m_clips)) {
            if (!QFile::exists(clip))
                QFile::copy(originals.filePath(QFileInfo(clip).fileName()), clip);
        }
    }

    // A project of two tracks of media clips, saved through the window.
    QString makeProject(const QString& name)
    {
        action("actionClose")->trigger();
        for (int i = 0; i < 3; ++i) {
            m_window->open(m_clips.at(i % m_clips.size()));
            press(Qt::Key_A);
        }
        const QString path = m_dir.filePath(name);
        m_dialogs->answerNextFileDialog({path});
        action("actionSave_As")->trigger();
        return QFile::exists(path) ? path : QString();
    }

    void playClip()
    {
        m_window->open(m_clips.at(below(m_clips.size())));
        m_window->player()->play(below(4) == 0 ? -1.0 : 1.0);
    }
    void switchToTimeline()
    {
        m_window->player()->onTabBarClicked(Player::ProjectTab);
        if (below(2))
            m_window->player()->play();
    }
    void switchToSource() { m_window->player()->onTabBarClicked(Player::SourceTab); }
    void seek()
    {
        const int duration = m_window->player()->duration();
        m_window->player()->seek(below(qMax(1, duration)));
    }
    void togglePlay() { m_window->player()->togglePlayPaused(); }
    void openProject()
    {
        // A project is opened with its media in place; a missing one asks
        // for a replacement, which this test does not give.
        restoreMedia();
        m_window->open(m_projects.at(below(m_projects.size())));
        m_window->player()->play();
    }
    void closeProject() { action("actionClose")->trigger(); }
    void appendToTimeline() { press(Qt::Key_A); }
    void deleteMedia()
    {
        // Most often the media of what plays now.
        QString victim = engine().resource();
        if (!m_clips.contains(victim) || below(3) == 0)
            victim = m_clips.at(below(m_clips.size()));
        // MLT 7.12's media producer opens a file several times over while
        // it opens it and reads its first frame, and crashes when the file
        // is gone between two of those opens (a later one is not checked).
        // A file that vanishes in those microseconds is beyond the
        // program's reach; the walk deletes between two of the player's
        // pulls, when the engine's threads open nothing.
        Mlt::EngineCriticalSection::Hold hold;
        QFile::remove(victim);
    }


private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("originals")));
        const QString originals = m_dir.filePath(QStringLiteral("originals"));
        for (int i = 0; i < 3; ++i) {
            const QString name = QStringLiteral("clip%1.avi").arg(i);
            const QString made =
                OrvantaTest::Media::colourBarsVideo(originals, name, 4.0 + i, 25, 320, 240);
            QVERIFY2(!made.isEmpty(), "ffmpeg could not make the media");
            QVERIFY(QFile::copy(made, m_dir.filePath(name)));
            m_clips << m_dir.filePath(name);
        }

        m_dialogs = new HurriedDialogService;
        m_window = startShownMainWindow();
        QVERIFY(m_window);

        for (const char* name : {"first.ovp", "second.ovp"}) {
            const QString project = makeProject(QLatin1String(name));
            QVERIFY2(!project.isEmpty(), name);
            m_projects << project;
        }
        action("actionClose")->trigger();
    }

    void cleanupTestCase()
    {
        delete m_window;
        m_window = nullptr;
        delete m_dialogs;
    }

    // The media of a playing timeline goes away: clips whose decoder the
    // engine closed meanwhile (it keeps only a few open) must be opened
    // again, and cannot be.
    void deletingMediaWhileTheTimelinePlays()
    {
        const QString folder = m_dir.filePath(QStringLiteral("doomed"));
        QVERIFY(QDir().mkpath(folder));
        action("actionClose")->trigger();
        QStringList files;
        // More files than the engine keeps decoders open for.
        for (int i = 0; i < 24; ++i) {
            const QString file = QDir(folder).filePath(QStringLiteral("c%1.avi").arg(i));
            QVERIFY(QFile::copy(m_clips.at(i % m_clips.size()), file));
            m_window->open(file);
            press(Qt::Key_A);
            files << file;
        }
        QCOMPARE(model().rowCount() > 0, true);
        m_window->player()->onTabBarClicked(Player::ProjectTab);
        m_window->player()->play();
        QTest::qWait(300);
        for (const QString& file : qAsConst(files))
            QVERIFY(QFile::remove(file));
        const int duration = m_window->player()->duration();
        for (int i = 0; i < 60; ++i) {
            m_window->player()->seek(below(qMax(1, duration)));
            if (i % 3 == 0)
                m_window->player()->play();
            QTest::qWait(below(80));
        }
        m_window->player()->pause();
        action("actionClose")->trigger();
    }

    void randomSwitches()
    {
        const QVector<OrvantaTest::RandomWalk::Step> steps {
            {"play clip", [this] { playClip(); }, 6},
            {"timeline", [this] { switchToTimeline(); }, 6},
            {"source", [this] { switchToSource(); }, 2},
            {"seek", [this] { seek(); }, 5},
            {"play/pause", [this] { togglePlay(); }, 3},
            {"append", [this] { appendToTimeline(); }, 3},
            {"open project", [this] { openProject(); }, 2},
            {"close project", [this] { closeProject(); }, 2},
            {"delete media", [this] { deleteMedia(); }, 1},
        };
        m_walk.run(steps, 2000, [this] { m_watch.watch(model().tractor()); }, [this] { breathe(); });
        restoreMedia();
        m_watch.watch(nullptr);
        action("actionClose")->trigger();
        QVERIFY(model().tractor());
        QCOMPARE(m_watch.violations(), 0);
    }
};

ORVANTA_TEST_MAIN(TestPlayerSwitch)
#include "tst_playerswitch.moc"
