/*
 * Steers a JobQueue through ShellJobs, whose programs by default run until the test calls end()
 * with an exit code, so the checks need no guessed waiting times. The tests read the queue as a
 * model: a row leads to its job, column 0 gives the label, and the job's own modelIndex() names
 * column 1. A free queue starts a job inside add(), so a pause has to come first. Process ids are
 * noted while a program runs and looked up afterwards; the quit case runs in a process of its own,
 * registered below the class.
 */
#include "jobqueue.h"
#include "jobtestutil.h"
#include "testsupport.h"

#include <QAbstractItemModelTester>
#include <QCoreApplication>
#include <QPointer>
#include <QSignalSpy>
#include <QtTest/QtTest>

using namespace JobTest;

// The queue's rules with jobs whose programs are small shell scripts the
// test ends at will: one job at a time in order, status texts, pausing,
// stopping, removing, and that no program outlives the queue.
class TestJobQueue : public QObject
{
    Q_OBJECT

private:
    // The cast is unchecked: it holds because the queues here take ShellJobs only. The row is
    // looked up anew at each call, so after a removal the same number names another job.
    static ShellJob* job(JobQueue& queue, int row)
    {
        return static_cast<ShellJob*>(queue.jobFromIndex(queue.index(row, 0)));
    }
    static bool running(AbstractJob* job)
    {
        return job->state() != QProcess::NotRunning;
    }

private slots:
    void emptyQueueStartsNothing()
    {
        JobQueue queue;
        // The tester follows the model's signals for as long as it lives and fails the test on an
        // inconsistent change.
        QAbstractItemModelTester tester(&queue);
        queue.startNextJob();
        QCOMPARE(queue.rowCount(), 0);
        QCOMPARE(queue.columnCount(), 2);
        QVERIFY(!queue.hasIncomplete());
        QCOMPARE(queue.jobFromIndex(QModelIndex()), nullptr);
    }

    void jobsRunOneAfterAnother_data()
    {
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("endText");
        QTest::newRow("done") << 0 << "done";
        QTest::newRow("failed") << 3 << "failed";
    }
    void jobsRunOneAfterAnother()
    {
        // Whatever the first job's outcome, the second starts only then, and
        // the third only after the second.
        QFETCH(int, exitCode);
        QFETCH(QString, endText);
        JobQueue queue;
        QAbstractItemModelTester tester(&queue);
        QSignalSpy added(&queue, &JobQueue::jobAdded);
        for (int i = 0; i < 3; ++i) {
            AbstractJob* made = queue.add(new ShellJob(QStringLiteral("job %1").arg(i)));
            // Either column leads to the job: this asks column 1, job() asks column 0.
            QCOMPARE(queue.jobFromIndex(queue.index(i, 1)), made);
        }
        QCOMPARE(added.count(), 3);
        QCOMPARE(queue.index(1, 0).data().toString(), QString("job 1"));
        ShellJob* first = job(queue, 0);
        QCOMPARE(first->parent(), &queue);
        QCOMPARE(first->modelIndex(), queue.index(0, 1));
        QVERIFY(first->ran());
        QVERIFY(first->waitForStarted());
        QVERIFY(!job(queue, 1)->ran());
        QVERIFY(!job(queue, 2)->ran());
        // A running job reads "pending" too, until its first progress report.
        QCOMPARE(status(queue, 0), QString("pending"));

        first->end(exitCode);
        QVERIFY(waitForEnd(first));
        QCOMPARE(status(queue, 0), endText);
        QVERIFY(job(queue, 1)->ran());
        QVERIFY(!job(queue, 2)->ran());

        job(queue, 1)->end(0);
        QVERIFY(waitForEnd(job(queue, 1)));
        QCOMPARE(status(queue, 1), QString("done"));
        QVERIFY(job(queue, 2)->ran());
        job(queue, 2)->end(0);
        QVERIFY(waitForEnd(job(queue, 2)));
        QVERIFY(!queue.hasIncomplete());
        // A job that ended is never started again by the queue.
        queue.startNextJob();
        // Still one start, though startNextJob() was called when no other job was left.
        QCOMPARE(first->starts(), 1);
        QCOMPARE(status(queue, 0), endText);
    }

    void pausedQueueKeepsJobsPending()
    {
        JobQueue queue;
        queue.pause();
        QVERIFY(queue.isPaused());
        queue.add(new ShellJob("a"));
        QVERIFY(!job(queue, 0)->ran());
        QCOMPARE(status(queue, 0), QString("pending"));
        QVERIFY(queue.hasIncomplete());
        // resume() starts the waiting job itself; no startNextJob() is needed.
        queue.resume();
        QVERIFY(!queue.isPaused());
        QVERIFY(job(queue, 0)->ran());
        job(queue, 0)->end(0);
        QVERIFY(waitForEnd(job(queue, 0)));
    }

    void progressLandsInItsRow()
    {
        JobQueue queue;
        queue.add(new ShellJob("a"));
        queue.add(new ShellJob("b"));
        job(queue, 0)->report(37);
        QCOMPARE(status(queue, 0), QString("37%"));
        // This job has not been started: a report finds its row through the job's index, whichever
        // job is running.
        job(queue, 1)->report(5);
        QCOMPARE(status(queue, 1), QString("5%"));

        // Indexes that name no cell of the queue change nothing, and make no
        // rows either.
        JobQueue other;
        // Five rows make index (4, 1) valid in the other model, while this queue has two rows.
        other.insertRows(0, 5);
        queue.onProgressUpdated(other.index(4, 1), 50);
        queue.onProgressUpdated(queue.index(7, 1), 50);
        queue.onProgressUpdated(QModelIndex(), 50);
        QCOMPARE(queue.rowCount(), 2);
        QCOMPARE(status(queue, 0), QString("37%"));
        QCOMPARE(status(queue, 1), QString("5%"));

        // A report for a row that has gone since.
        const QModelIndex stale = queue.index(1, 1);
        // A plain QModelIndex is not adjusted when rows go, so stale still says row 1 where only
        // row 0 is left.
        queue.remove(queue.index(1, 0));
        queue.onProgressUpdated(stale, 50);
        QCOMPARE(queue.rowCount(), 1);
        QCOMPARE(status(queue, 0), QString("37%"));

        job(queue, 0)->end(0);
        QVERIFY(waitForEnd(job(queue, 0)));
        QCOMPARE(status(queue, 0), QString("done"));
    }

    void stopJobsStopsRunningAndHoldsPending()
    {
        JobQueue queue;
        for (const char* name : {"a", "b", "c"})
            queue.add(new ShellJob(name));
        QVERIFY(job(queue, 0)->waitForStarted());
        queue.stopJobs();
        QVERIFY(waitForEnd(job(queue, 0)));
        QCOMPARE(status(queue, 0), QString("stopped"));
        // The waiting jobs are marked as stopped, which makes the queue pass over them, but their
        // text does not change.
        for (int row : {1, 2}) {
            QCOMPARE(status(queue, row), QString("pending"));
            QVERIFY(job(queue, row)->stopped());
            QVERIFY(!job(queue, row)->ran());
        }
        queue.startNextJob();
        QVERIFY(!job(queue, 1)->ran());
        // Jobs stopped before they ran wait for a Run, so they still count.
        QVERIFY(queue.hasIncomplete());

        // Run (a direct start, as the jobs window does) brings a stopped
        // job back; its new end is its own, not the old stop.
        job(queue, 1)->start();
        job(queue, 1)->end(4);
        QVERIFY(waitForEnd(job(queue, 1)));
        QCOMPARE(status(queue, 1), QString("failed"));
        // The mark outlives the restart, so the end text cannot rest on stopped() alone.
        QVERIFY(job(queue, 1)->stopped());
    }

    void removingRowsKeepsReportsInPlace()
    {
        JobQueue queue;
        for (const char* name : {"a", "b", "c"})
            queue.add(new ShellJob(name));
        ShellJob* first = job(queue, 0);
        first->end(0);
        QVERIFY(waitForEnd(first));
        QPointer<ShellJob> removed(first);
        // Held by pointer, since rows shift below: b moves from row 1 to 0, c from 2 to 1.
        QPointer<ShellJob> b(job(queue, 1));
        QPointer<ShellJob> c(job(queue, 2));

        queue.remove(queue.index(0, 0));
        // remove() deletes the job before it returns, with no event loop in between.
        QVERIFY(removed.isNull());
        QCOMPARE(queue.rowCount(), 2);
        QCOMPARE(queue.index(0, 0).data().toString(), QString("b"));
        QCOMPARE(b->modelIndex(), queue.index(0, 1));
        QCOMPARE(c->modelIndex(), queue.index(1, 1));
        c->report(12);
        QCOMPARE(status(queue, 1), QString("12%"));
        QCOMPARE(status(queue, 0), QString("pending"));
        b->end(0);
        QVERIFY(waitForEnd(b));
        QCOMPARE(status(queue, 0), QString("done"));
        c->end(2);
        QVERIFY(waitForEnd(c));
        QCOMPARE(status(queue, 1), QString("failed"));
    }

    void removingTheRunningJobEndsItAndStartsTheNext()
    {
        JobQueue queue;
        queue.add(new ShellJob("a"));
        queue.add(new ShellJob("b"));
        QVERIFY(job(queue, 0)->waitForStarted());
        // Noted before the removal, which deletes the job that could be asked for it.
        const qint64 pid = job(queue, 0)->processId();
        QVERIFY(processAlive(pid));
        queue.remove(queue.index(0, 1));
        // The program is already gone when remove() returns, and the next job has moved to row 0
        // and started.
        QVERIFY(!processAlive(pid));
        QCOMPARE(queue.rowCount(), 1);
        QVERIFY(job(queue, 0)->ran());
        job(queue, 0)->end(0);
        QVERIFY(waitForEnd(job(queue, 0)));
        QCOMPARE(status(queue, 0), QString("done"));
    }

    void programThatCannotStartFails()
    {
        // Without an end of its own, the job would stay "pending" and hold
        // up nothing, but tell the user nothing either.
        JobQueue queue;
        // QProcess emits no finished() for a program that fails to start, so the job has to report
        // this end itself.
        queue.add(new ShellJob("missing", "exit 0", "/nonexistent/program"));
        queue.add(new ShellJob("next"));
        QVERIFY(waitForEnd(job(queue, 0)));
        QCOMPARE(status(queue, 0), QString("failed"));
        QVERIFY(job(queue, 0)->log().contains("could not be started"));
        QVERIFY(job(queue, 1)->ran());
        job(queue, 1)->end(0);
        QVERIFY(waitForEnd(job(queue, 1)));
    }

    void cleanupEndsRunningPrograms_data()
    {
        QTest::addColumn<bool>("byDestructor");
        QTest::newRow("cleanup") << false;
        QTest::newRow("destructor") << true;
    }
    void cleanupEndsRunningPrograms()
    {
        QFETCH(bool, byDestructor);
        auto* queue = new JobQueue;
        queue->add(new ShellJob("a"));
        queue->add(new ShellJob("b"));
        QVERIFY(job(*queue, 0)->waitForStarted());
        const qint64 pid = job(*queue, 0)->processId();
        // This job has no process; it must simply be deleted together with the queue's rows.
        QPointer<ShellJob> pending(job(*queue, 1));
        if (byDestructor) {
            delete queue;
        } else {
            queue->cleanup();
            QCOMPARE(queue->rowCount(), 0);
            QCOMPARE(queue->count(), 0);
            QVERIFY(!queue->hasIncomplete());
            delete queue;
        }
        QVERIFY(!processAlive(pid));
        QVERIFY(pending.isNull());
    }

    void singletonEndsItsJobsAtQuit()
    {
        // The program's queue has no parent and is never deleted; at quit it
        // must still end the render it runs.
        const OrvantaTest::ChildResult child = OrvantaTest::runChild("singleton-at-quit");
        QVERIFY(child.finished);
        QCOMPARE(child.exitCode, 0);
        bool ok = false;
        const qint64 pid = child.standardOutput.trimmed().toLongLong(&ok);
        QVERIFY2(ok, child.standardOutput.constData());
        // The child's program would sleep for 30 s, while the child quits at once, so a leftover
        // would still be alive here.
        QVERIFY(!processAlive(pid));
    }
};

// Registered during static initialisation, so the name is known before main() runs. Exit codes 2
// and 3 tell which step failed; the parent expects the 0 that exec() returns after quit().
static const bool registered = OrvantaTest::registerChild("singleton-at-quit", [](int, char**) {
    JobQueue& queue = JobQueue::singleton();
    if (&queue != &JobQueue::singleton())
        return 2;
    queue.add(new ShellJob("long", "exec sleep 30"));
    ShellJob* job = static_cast<ShellJob*>(queue.jobFromIndex(queue.index(0, 0)));
    if (!job->waitForStarted())
        return 3;
    printf("%lld\n", job->processId());
    // stdout is a pipe here and buffered, so the id is pushed out at once for the parent.
    fflush(stdout);
    // quit() has no effect before exec() runs, so the call is queued for the loop to make.
    QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit,
                              Qt::QueuedConnection);
    return QCoreApplication::exec();
});

ORVANTA_TEST_CORE_MAIN(TestJobQueue)
#include "tst_jobqueue.moc"
