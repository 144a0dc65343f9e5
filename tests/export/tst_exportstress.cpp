// Export File pressed at random while the player shows a screen capture,
// switches between its Source and Project tabs, opens clips and projects
// and closes the project, as fast as a person clicks, while the exports it
// queued render and end. It runs in the real main window with the real
// OpenGL display, shown. The faults it finds are crashes and, in the
// AddressSanitizer build, memory errors.
//
// ORVANTA_STRESS_STEPS sets the number of steps (2 000 by default),
// ORVANTA_STRESS_SEED the seed of the random choices, ORVANTA_STRESS_TRACE
// prints each step.

#include "encodedock.h"
#include "hurrieddialogservice.h"
#include "jobqueue.h"
#include "mainwindow.h"
#include "mltcontroller.h"
#include "multitrackmodel.h"
#include "player.h"
#include "shownmainwindow.h"
#include "randomwalk.h"
#include "testsupport.h"
#include "timelinedock.h"
#include "trackchangewatch.h"
#include "x11grabwidget.h"

#include <Mlt.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest/QtTest>

namespace {

bool ended(const QString& status)
{
    return status == QLatin1String("done") || status == QLatin1String("failed")
           || status == QLatin1String("stopped");
}

const int kWidth = 320;
const int kHeight = 240;

} // namespace

class TestExportStress : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    HurriedDialogService* m_dialogs = nullptr;
    MainWindow* m_window = nullptr;
    QStringList m_clips;
    QStringList m_projects;
    OrvantaTest::RandomWalk m_walk;
    TrackChangeWatch m_watch;
    // The test's X display, as the screen capture form names it; empty
    // where MLT cannot capture it, and the stand-in is used alone.
    QString m_display;
    int m_exports = 0;
    int m_captures = 0;

    Mlt::Controller& engine() { return *Mlt::Controller::singleton(); }
    MultitrackModel& model() { return m_window->timelineDock()->model(); }
    JobQueue& queue() { return JobQueue::singleton(); }
    QAction* action(const char* name) { return m_window->findChild<QAction*>(QLatin1String(name)); }
    QTabBar* tabBar() { return m_window->player()->findChild<QTabBar*>(); }

    int below(int bound) { return m_walk.below(bound); }

    // Lets the engine's threads and the renders run for a moment, as the
    // time between two clicks does.
    void breathe() { QTest::qWait(below(40)); }

    void press(int key)
    {
        QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(m_window, &down);
        QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier);
        QCoreApplication::sendEvent(m_window, &up);
    }

    QString status(int row) { return queue().index(row, 1).data().toString(); }

    int endedJobs()
    {
        int count = 0;
        for (int row = 0; row < queue().rowCount(); ++row)
            count += ended(status(row)) ? 1 : 0;
        return count;
    }

    // A project of two clips, saved through the window.
    QString makeProject(const QString& name)
    {
        action("actionClose")->trigger();
        for (int i = 0; i < 2; ++i) {
            m_window->open(m_clips.at(i));
            press(Qt::Key_A);
        }
        const QString path = m_dir.filePath(name);
        m_dialogs->answerNextFileDialog({path});
        action("actionSave_As")->trigger();
        return QFile::exists(path) ? path : QString();
    }

    // What the screen capture form makes, opened as Open Other opens it:
    // one time in four the capture of the test's own display (it takes a
    // while to open), otherwise a live source marked not seekable as the
    // capture forms mark theirs.
    void openCapture() { openCaptureOf(!m_display.isEmpty() && below(4) == 0); }
    void openCaptureOf(bool screen)
    {
        Mlt::Producer* capture = nullptr;
        if (screen) {
            X11grabWidget form;
            form.findChild<QLineEdit*>(QStringLiteral("lineEdit"))->setText(m_display);
            form.findChild<QSpinBox*>(QStringLiteral("widthSpinBox"))->setValue(kWidth);
            form.findChild<QSpinBox*>(QStringLiteral("heightSpinBox"))->setValue(kHeight);
            capture = form.producer(engine().profile());
        } else {
            capture = new Mlt::Producer(engine().profile(), "color:black");
            capture->set("force_seekable", 0);
        }
        ++m_captures;
        m_window->open(capture);
    }

    // Export File in the Export window, to a new file each time.
    void exportFile()
    {
        EncodeDock* dock = m_window->encodeDock();
        dock->show();
        m_dialogs->clear();
        m_dialogs->answerNextFileDialog({m_dir.filePath(QStringLiteral("export%1").arg(m_exports))});
        const int rows = queue().rowCount();
        dock->findChild<QPushButton*>(QStringLiteral("encodeButton"))->click();
        if (queue().rowCount() > rows)
            ++m_exports;
        else
            dock->hide();
    }

    // A click on one of the player's tabs, where a person clicks it.
    void clickTab(int index)
    {
        QTabBar* tabs = tabBar();
        QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(index).center());
    }
    void switchToProject() { clickTab(Player::ProjectTab); }
    void switchToSource() { clickTab(Player::SourceTab); }

    void closeProject() { action("actionClose")->trigger(); }

    // A clip opened in the player, and now and then put on the timeline,
    // which gives the exports something to render.
    void openClip()
    {
        m_window->open(m_clips.at(below(m_clips.size())));
        if (below(2))
            press(Qt::Key_A);
    }

    void openProject() { m_window->open(m_projects.at(below(m_projects.size()))); }


private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        for (int i = 0; i < 3; ++i) {
            const QString made = OrvantaTest::Media::colourBarsVideo(
                m_dir.path(), QStringLiteral("clip%1.avi").arg(i), 1.0 + 0.5 * i, 25, kWidth, kHeight);
            QVERIFY2(!made.isEmpty(), "ffmpeg could not make the media");
            m_clips << made;
        }
        m_dialogs = new HurriedDialogService;
        m_window = startShownMainWindow();
        QVERIFY(m_window);
        QVERIFY(tabBar() && tabBar()->isVisible());
        // The exports render with the first video preset.
        EncodeDock* dock = m_window->encodeDock();
        dock->show();
        dock->findChild<QPushButton*>(QStringLiteral("videoFormat"))->click();
        QVERIFY2(dock->currentPreset(), "the Export window chose no preset");
        dock->hide();

        for (const char* name : {"first.ovp", "second.ovp"}) {
            const QString project = makeProject(QLatin1String(name));
            QVERIFY2(!project.isEmpty(), name);
            m_projects << project;
        }
        action("actionClose")->trigger();

        // The screen capture reads the test's own X server.
        QString display = qEnvironmentVariable("DISPLAY");
        if (!display.isEmpty() && QGuiApplication::platformName() == QLatin1String("xcb")) {
            if (!display.section(QLatin1Char(':'), 1).contains(QLatin1Char('.')))
                display += QStringLiteral(".0");
            X11grabWidget form;
            form.findChild<QLineEdit*>(QStringLiteral("lineEdit"))->setText(display);
            form.findChild<QSpinBox*>(QStringLiteral("widthSpinBox"))->setValue(kWidth);
            form.findChild<QSpinBox*>(QStringLiteral("heightSpinBox"))->setValue(kHeight);
            QScopedPointer<Mlt::Producer> trial(form.producer(engine().profile()));
            if (trial->is_valid() && !trial->get_int("error"))
                m_display = display;
        }
        if (m_display.isEmpty())
            qInfo("MLT cannot capture the screen here: the walk uses the stand-in capture alone");
    }

    void cleanupTestCase()
    {
        queue().cleanup();
        delete m_window;
        m_window = nullptr;
        delete m_dialogs;
    }

    void exportTwiceThenTheProjectTab_data()
    {
        QTest::addColumn<bool>("screen");
        QTest::newRow("stand-in capture") << false;
        QTest::newRow("screen capture") << true;
    }

    // The clicks of a person seen to crash the program: a capture in the
    // player, Export File twice, the Project tab, Export File again. Each
    // export renders the timeline to its end.
    void exportTwiceThenTheProjectTab()
    {
        QFETCH(bool, screen);
        if (screen && m_display.isEmpty())
            QSKIP("MLT cannot capture the screen here");
        closeProject();
        m_window->open(m_clips.first());
        press(Qt::Key_A);
        QVERIFY(model().rowCount() > 0);
        openCaptureOf(screen);
        QVERIFY(!engine().isSeekable());
        const int rows = queue().rowCount();
        exportFile();
        breathe();
        exportFile();
        breathe();
        switchToProject();
        QVERIFY(engine().isMultitrack());
        breathe();
        exportFile();
        QCOMPARE(queue().rowCount(), rows + 3);
        for (int row = rows; row < rows + 3; ++row) {
            QVERIFY2(QTest::qWaitFor([this, row] { return ended(status(row)); }, 120000),
                     qPrintable(QStringLiteral("export %1 still %2").arg(row).arg(status(row))));
            QCOMPARE(status(row), QString("done"));
        }
        queue().cleanup();
    }

    void randomSteps()
    {
        const QVector<OrvantaTest::RandomWalk::Step> steps {
            {"capture", [this] { openCapture(); }, 4},
            {"export", [this] { exportFile(); }, 4},
            {"project tab", [this] { switchToProject(); }, 4},
            {"source tab", [this] { switchToSource(); }, 2},
            {"open clip", [this] { openClip(); }, 4},
            {"open project", [this] { openProject(); }, 1},
            {"close project", [this] { closeProject(); }, 1},
        };
        m_walk.run(steps, 2000, [this] { m_watch.watch(model().tractor()); }, [this] { breathe(); });
        const int endedDuringTheWalk = endedJobs();
        qInfo("%d captures opened, %d exports queued, %d of them ended during the walk", m_captures,
              m_exports, endedDuringTheWalk);
        m_watch.watch(nullptr);

        // The renders still queued are not waited for.
        queue().cleanup();
        action("actionClose")->trigger();
        QVERIFY(model().tractor());
        QCOMPARE(m_watch.violations(), 0);
        // The walk did what it is for: exports were queued, and some ended
        // while the steps went on.
        QVERIFY(m_exports > 0);
        QVERIFY(endedDuringTheWalk > 0);
    }
};

ORVANTA_TEST_MAIN(TestExportStress)

#include "tst_exportstress.moc"
