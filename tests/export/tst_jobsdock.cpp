// The jobs window over the program's job queue, with jobs whose programs are
// small shell scripts the test ends at will.

#include "jobqueue.h"
#include "jobsdock.h"
#include "jobtestutil.h"
#include "scripteddialogservice.h"
#include "testsupport.h"
#include "textviewerdialog.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QFile>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeView>
#include <QtTest/QtTest>

#include <memory>

namespace {

// A job with the action the jobs window opens on a double click.
class OpenableJob : public JobTest::ShellJob
{
    Q_OBJECT

public:
    // The action is handed over in the constructor, so it is in place before the job enters the
    // queue. Its parent is the job, and it goes when the job does.
    explicit OpenableJob(const QString& name)
        : ShellJob(name)
    {
        auto open = new QAction(QStringLiteral("Open"), this);
        connect(open, &QAction::triggered, this, [this] { ++opened; });
        m_successActions.append(open);
    }

    // Counts how often the action was triggered, so a test can tell one opening from none or two.
    int opened = 0;
};

// The entries in menu order. No menu at all gives an empty list, so callers can compare without
// checking for null.
QStringList texts(QMenu* menu)
{
    QStringList result;
    if (!menu)
        return result;
    for (QAction* action : menu->actions())
        result << action->text();
    return result;
}

} // namespace

// Each test gets a new jobs window over the one queue the program shares. Deleting the window in
// cleanup() empties the queue, so the first job a test adds is at row 0. Pointers to jobs are not
// to be used after that. The queue runs one job at a time, and the others wait as pending.
class TestJobsDock : public QObject
{
    Q_OBJECT

private:
    ScriptedDialogService* m_dialogs = nullptr;
    JobsDock* m_dock = nullptr;

    JobQueue& queue() { return JobQueue::singleton(); }
    QString status(int row) { return JobTest::status(queue(), row); }

    // The queue hands back the job it was given as an AbstractJob. Its real type is known here, so
    // the cast needs no check.
    OpenableJob* add(const QString& name)
    {
        return static_cast<OpenableJob*>(queue().add(new OpenableJob(name)));
    }
    bool running(AbstractJob* job)
    {
        // Processes report their state through the event loop, so this runs it while waiting. It
        // returns as soon as the job runs and gives false after ten seconds.
        return QTest::qWaitFor([job] { return job->state() == QProcess::Running; }, 10000);
    }
    bool statusBecomes(int row, const QString& text)
    {
        // Waits for the text in the queue and not for the process alone, since the row may change
        // a little after the program has ended.
        return QTest::qWaitFor([this, row, text] { return status(row) == text; }, 15000);
    }
    // The menu is made for the highlighted row, so that is set first and stays set afterwards.
    // Tests rely on this when they trigger an action next. The menu belongs to the caller and is
    // deleted once its texts are copied.
    QStringList menuFor(int row)
    {
        m_dock->highlightCurrentJobs(row);
        std::unique_ptr<QMenu> menu(m_dock->createContextMenu());
        return texts(menu.get());
    }
    QAction* action(const char* name) { return m_dock->findChild<QAction*>(name); }
    QTreeView* view() { return m_dock->findChild<QTreeView*>("treeView"); }

private slots:
    void initTestCase() { m_dialogs = new ScriptedDialogService; }
    void cleanupTestCase() { delete m_dialogs; }

    void init()
    {
        m_dialogs->clear();
        m_dock = new JobsDock;
    }

    void cleanup()
    {
        // Some tests pause the queue, and the queue outlives the window, so without this the jobs
        // of the next test would never start.
        queue().resume();
        // The window ends the queue's jobs when it goes.
        delete m_dock;
        m_dock = nullptr;
        // Checked after each test, because a job left over would shift the rows the next test
        // counts on.
        QCOMPARE(queue().rowCount(), 0);
    }

    void form()
    {
        QCOMPARE(m_dock->windowTitle(), QString("List of Exported Files"));
        QCOMPARE(m_dock->features(), QDockWidget::NoDockWidgetFeatures);
        QCOMPARE(view()->model(), static_cast<QAbstractItemModel*>(&queue()));
        // The window is not shown here, so isVisible would be false for each button. isHidden
        // tells whether the button itself was hidden.
        QVERIFY(m_dock->findChild<QPushButton*>("pauseButton")->isHidden());
        QVERIFY(m_dock->findChild<QPushButton*>("cleanButton")->isHidden());
        QVERIFY(!m_dock->findChild<QPushButton*>("stopButton")->isHidden());
        QCOMPARE(action("actionStopJob")->toolTip(), QString("Stop the currently selected job"));
        QVERIFY(!m_dock->windowIcon().pixmap(32).isNull());
    }

    void noCurrentRowShowsNoMenu()
    {
        QCOMPARE(m_dock->createContextMenu(), static_cast<QMenu*>(nullptr));
        add("only");
        // A row number of -1 takes the highlight away, so there is no menu although the queue has
        // a job.
        m_dock->highlightCurrentJobs(-1);
        QCOMPARE(m_dock->createContextMenu(), static_cast<QMenu*>(nullptr));
    }

    void contextMenu_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<QStringList>("entries");
        QTest::newRow("running") << "running" << QStringList {"Stop This Job"};
        // The job's own success actions come before the general entries.
        QTest::newRow("done") << "done" << QStringList {"Open", "Run", "Remove"};
        // A failed job has nothing worth opening, whatever its exit status.
        QTest::newRow("failed with a normal exit") << "failed" << QStringList {"Run", "Remove"};
        QTest::newRow("stopped while running") << "stopped" << QStringList {"Run", "Remove"};
        QTest::newRow("waiting in a paused queue") << "paused" << QStringList {"Run", "Remove"};
        // Stopped once, it keeps that mark while it runs again.
        QTest::newRow("running again after a stop") << "rerun" << QStringList {"Stop This Job"};
    }

    void contextMenu()
    {
        QFETCH(QString, state);
        QFETCH(QStringList, entries);
        // The queue is paused before the job is added, since otherwise the job would start at
        // once.
        if (state == "paused")
            queue().pause();
        OpenableJob* job = add("job");
        if (state != "paused")
            QVERIFY(running(job));
        if (state == "done") {
            job->end(0);
            QVERIFY(statusBecomes(0, "done"));
        } else if (state == "failed") {
            // The script ends by itself with code 3, which the process reports as a normal exit.
            // The failure therefore has to be told from the exit code and not from the exit
            // status.
            job->end(3);
            QVERIFY(statusBecomes(0, "failed"));
            QCOMPARE(job->exitStatus(), QProcess::NormalExit);
        } else if (state == "stopped" || state == "rerun") {
            job->stop();
            QVERIFY(statusBecomes(0, "stopped"));
        }
        // This case has gone through the stop above first, so the job runs here with its stopped
        // mark still set.
        if (state == "rerun") {
            m_dock->highlightCurrentJobs(0);
            action("actionRun")->trigger();
            QVERIFY(running(job));
        }
        QCOMPARE(menuFor(0), entries);
        // menuFor() has also updated the action, which must be enabled exactly when the menu
        // offers it.
        QCOMPARE(action("actionRun")->isEnabled(), entries.contains("Run"));
    }

    void runOnARunningJobStartsNothing_data()
    {
        QTest::addColumn<bool>("stoppedBefore");
        QTest::newRow("first run") << false;
        QTest::newRow("run again after a stop") << true;
    }

    // Run is offered for no running job, and asked anyway it starts no
    // second program of it.
    void runOnARunningJobStartsNothing()
    {
        QFETCH(bool, stoppedBefore);
        OpenableJob* job = add("job");
        QVERIFY(running(job));
        if (stoppedBefore) {
            job->stop();
            QVERIFY(statusBecomes(0, "stopped"));
            m_dock->highlightCurrentJobs(0);
            action("actionRun")->trigger();
            QVERIFY(running(job));
        }
        // The number of starts and the process number are both noted: a second start would change
        // the first, and a new program would change the second.
        const int starts = job->starts();
        const qint64 pid = job->processId();

        QVERIFY(!menuFor(0).contains("Run"));
        QVERIFY(!action("actionRun")->isEnabled());
        // A menu made earlier may still hold the action, and a key may
        // trigger it: it must change nothing either.
        action("actionRun")->trigger();
        QCOMPARE(job->starts(), starts);
        QCOMPARE(job->processId(), pid);
        QVERIFY(JobTest::processAlive(pid));
        int runningJobs = 0;
        for (int row = 0; row < queue().rowCount(); ++row) {
            AbstractJob* listed = queue().jobFromIndex(queue().index(row, 0));
            // Counts anything but NotRunning, so that a program just being started is noticed as
            // well.
            if (listed && listed->state() != QProcess::NotRunning)
                ++runningJobs;
        }
        QCOMPARE(runningJobs, 1);

        job->end(0);
        QVERIFY(statusBecomes(0, "done"));
        // Compared again after the job has ended, in case the refused run had been kept for later.
        QCOMPARE(job->starts(), starts);
    }

    // A job that ended, well or not, can be run again.
    void runStartsAnEndedJobAgain_data()
    {
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("ended");
        QTest::newRow("done") << 0 << "done";
        QTest::newRow("failed") << 4 << "failed";
    }

    void runStartsAnEndedJobAgain()
    {
        QFETCH(int, exitCode);
        QFETCH(QString, ended);
        OpenableJob* job = add("job");
        QVERIFY(running(job));
        job->end(exitCode);
        QVERIFY(statusBecomes(0, ended));
        // Also highlights the row, which is the job the Run action then works on.
        QVERIFY(menuFor(0).contains("Run"));
        action("actionRun")->trigger();
        QVERIFY(running(job));
        QCOMPARE(job->starts(), 2);
        job->end(0);
        QVERIFY(statusBecomes(0, "done"));
    }

    // "Stop This Job" stops the selected job; the Stop button stops all.
    void stopThisJobStopsTheSelectedJobOnly()
    {
        // Only the first of the three starts now. That gives one running and two waiting jobs to
        // tell apart when one is stopped.
        OpenableJob* first = add("first");
        OpenableJob* second = add("second");
        OpenableJob* third = add("third");
        QVERIFY(running(first));
        m_dock->highlightCurrentJobs(0);
        action("actionStopJob")->trigger();
        QVERIFY(statusBecomes(0, "stopped"));
        // The next job starts; the others were not asked to stop.
        QVERIFY(running(second));
        QVERIFY(!second->stopped());
        QVERIFY(!third->stopped());
        // The second job has taken the free place, so the third still waits.
        QCOMPARE(status(2), QString("pending"));

        m_dock->findChild<QPushButton*>("stopButton")->click();
        QVERIFY(statusBecomes(1, "stopped"));
        QVERIFY(third->stopped());
        // The Stop button marks waiting jobs too: the third is stopped without ever having been
        // started.
        QCOMPARE(third->starts(), 0);
    }

    void runStartsAStoppedJobAgain()
    {
        OpenableJob* job = add("job");
        QVERIFY(running(job));
        job->stop();
        QVERIFY(statusBecomes(0, "stopped"));
        m_dock->highlightCurrentJobs(0);
        action("actionRun")->trigger();
        QVERIFY(running(job));
        QCOMPARE(job->starts(), 2);
        job->end(0);
        // The earlier stop does not stick to the result: a second run that ends with code 0 reads
        // as done.
        QVERIFY(statusBecomes(0, "done"));
    }

    void removeTakesTheRowAway()
    {
        OpenableJob* first = add("first");
        add("second");
        QVERIFY(running(first));
        first->end(0);
        QVERIFY(statusBecomes(0, "done"));
        m_dock->highlightCurrentJobs(0);
        action("actionRemove")->trigger();
        QCOMPARE(queue().rowCount(), 1);
        // The remaining job has moved up to row 0, so its name shows that the right row was
        // removed.
        QCOMPARE(queue().index(0, 0).data().toString(), QString("second"));
    }

    void doubleClickOpens_data()
    {
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<int>("opened");
        QTest::newRow("done") << 0 << 1;
        QTest::newRow("failed") << 2 << 0;
        // An exit code of -1 means that the test does not end the job before the double click.
        QTest::newRow("still running") << -1 << 0;
    }

    void doubleClickOpens()
    {
        QFETCH(int, exitCode);
        QFETCH(int, opened);
        OpenableJob* job = add("job");
        QVERIFY(running(job));
        if (exitCode >= 0) {
            job->end(exitCode);
            QVERIFY(QTest::qWaitFor([job] { return job->state() == QProcess::NotRunning; }, 10000));
            QVERIFY(statusBecomes(0, exitCode == 0 ? "done" : "failed"));
        }
        // The index is in the second column, so opening must go by the row and not by the cell
        // that was clicked.
        emit view()->doubleClicked(queue().index(0, 1));
        QCOMPARE(job->opened, opened);
    }

    void close_data()
    {
        QTest::addColumn<bool>("incomplete");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("hidden");
        // With no unfinished job nothing is asked, so the answer in this row goes unused.
        QTest::newRow("finished jobs only") << false << int(QMessageBox::Yes) << true;
        QTest::newRow("pending job, no") << true << int(QMessageBox::No) << false;
        QTest::newRow("pending job, yes") << true << int(QMessageBox::Yes) << true;
    }

    void close()
    {
        QFETCH(bool, incomplete);
        QFETCH(int, answer);
        QFETCH(bool, hidden);
        OpenableJob* job = add("job");
        QVERIFY(running(job));
        if (!incomplete) {
            job->end(0);
            QVERIFY(statusBecomes(0, "done"));
        }
        m_dock->show();
        m_dialogs->answerNextMessage(QMessageBox::StandardButton(answer));
        m_dock->findChild<QPushButton*>("closeButton")->click();
        QCOMPARE(m_dock->isHidden(), hidden);
        // One question at most, and none when the queue holds only finished jobs.
        QCOMPARE(m_dialogs->messages().size(), incomplete ? 1 : 0);
        if (incomplete) {
            const MessageBoxRequest question = m_dialogs->messages().first();
            QCOMPARE(question.title, QString("Tips"));
            QCOMPARE(question.text, QString("The jobs will be stop, continue to close?"));
            QCOMPARE(question.defaultButton, QMessageBox::Yes);
            QCOMPARE(question.escapeButton, QMessageBox::No);
            // Answering No must leave the running job alone as well as keep the window open.
            QCOMPARE(job->stopped(), answer == QMessageBox::Yes);
        }
    }

    void highlightCurrentJobs_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("row");
        QTest::newRow("first") << 0 << 0;
        QTest::newRow("last") << 2 << 2;
        QTest::newRow("before the first") << -1 << -1;
        // Three jobs have the rows 0 to 2, so 3 is the first number past the end.
        QTest::newRow("past the last") << 3 << -1;
    }

    void highlightCurrentJobs()
    {
        QFETCH(int, index);
        QFETCH(int, row);
        // The test needs only the rows, and a paused queue starts none of the three jobs.
        queue().pause();
        add("a");
        add("b");
        add("c");
        // Highlights a valid row first, so a result of -1 shows that a bad number clears the
        // highlight and does not just leave it as it was.
        m_dock->highlightCurrentJobs(1);
        m_dock->highlightCurrentJobs(index);
        QCOMPARE(m_dock->highlightedRow(), row);
    }

    // The viewer of a job's text saves it where the user says.
    void textViewerSavesItsText()
    {
        QTemporaryDir folder;
        TextViewerDialog viewer;
        viewer.setWindowTitle("FFmpeg Log");
        viewer.setText("line one\nline two");
        QCOMPARE(viewer.text(), QString("line one\nline two"));
        QCOMPARE(viewer.windowModality(), Qt::WindowModal);
        const QString target = folder.filePath("log.txt");
        // One answer for one dialog. The second click on Save below finds none left, which counts
        // as cancelling.
        m_dialogs->answerNextFileDialog({target});
        auto buttons = viewer.findChild<QDialogButtonBox*>("buttonBox");
        buttons->button(QDialogButtonBox::Save)->click();
        QFile saved(target);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QCOMPARE(saved.readAll(), QByteArray("line one\nline two"));
        // Cancelled: nothing is written.
        buttons->button(QDialogButtonBox::Save)->click();
        // Cancelling is not an error, so no message may appear.
        QVERIFY(m_dialogs->messages().isEmpty());
    }

    // Nothing renders on after the jobs window has gone.
    void closingTheWindowEndsRunningJobs()
    {
        OpenableJob* job = add("job");
        QVERIFY(running(job));
        // Noted before the window is deleted, because the job goes with it and could not be asked
        // afterwards.
        const qint64 pid = job->processId();
        QVERIFY(JobTest::processAlive(pid));
        delete m_dock;
        // Cleared at once: if a check below fails, cleanup() still runs and must not delete the
        // window a second time.
        m_dock = nullptr;
        QCOMPARE(queue().rowCount(), 0);
        // Checked without waiting, so the program must already have ended when the window's
        // destructor returns.
        QVERIFY(!JobTest::processAlive(pid));
        m_dock = new JobsDock;
    }
};

// Supplies main for this test program. The moc file follows because both classes with Q_OBJECT are
// declared in this source file.
ORVANTA_TEST_MAIN(TestJobsDock)

#include "tst_jobsdock.moc"
