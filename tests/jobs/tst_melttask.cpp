// In-process render tasks: the renderer's callback protocol on real
// renders, the task's reading of it (including a stop that arrives between
// the render's last two reports), and the task queue running tasks one at a
// time, stopping, removing and deleting them while their threads run.

#include "abstracttask.h"
#include "encodetaskqueue.h"
#include "jobtestutil.h"
#include "meltmain.h"
#include "melttask.h"
#include "testsupport.h"

#include <Mlt.h>

#include <QDir>
#include <QFile>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest/QtTest>

#include <atomic>
#include <clocale>

namespace {

// Long enough that it never ends by itself while a test stops it.
const int kLongFrames = 2000000;
const int kRenderTimeoutMs = 120000;

struct Call
{
    int end;
    int renderDone;
    int percent;
};

struct Recording
{
    QList<Call> calls;
    // The callback asks for a stop at this progress report (1 = the first);
    // 0: never.
    int stopAt = 0;
    int reports = 0;
};

int recordingCallback(int end, int renderDone, int percent, void* data)
{
    auto recording = static_cast<Recording*>(data);
    recording->calls.append({end, renderDone, percent});
    if (!end && !renderDone && ++recording->reports == recording->stopAt)
        return 1;
    return 0;
}

bool writeText(const QString& path, const QString& text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text.toUtf8()) >= 0;
}

bool ended(const QString& status)
{
    return status == "done" || status == "failed" || status == "stopped";
}

} // namespace

class TestMeltTask : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    int m_files = 0;

    QString file(const QString& suffix)
    {
        return m_dir.filePath(QStringLiteral("f%1%2").arg(m_files++).arg(suffix));
    }
    static QString status(const EncodeTaskQueue& queue, int row)
    {
        return queue.index(row, 1).data().toString();
    }
    static bool waitForStatus(const EncodeTaskQueue& queue, int row,
                              std::function<bool(const QString&)> condition)
    {
        return QTest::qWaitFor([&] { return condition(status(queue, row)); }, kRenderTimeoutMs);
    }

private slots:
    void initTestCase()
    {
        setlocale(LC_NUMERIC, "C");
        QVERIFY(m_dir.isValid());
        Mlt::Factory::init();
    }

    // What the renderer reports, render by render.
    void protocol_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("stopAt");
        QTest::addColumn<bool>("rendered"); // (0, 1, 100) came
        QTest::addColumn<bool>("progress"); // progress reports may come (a short render
                                            // can end before the first look)
        QTest::addColumn<int>("result");
        QTest::newRow("goes through") << "xml" << 0 << true << true << 0;
        QTest::newRow("stopped at the first report") << "long" << 1 << true << true << 0;
        QTest::newRow("media missing") << "missing" << 0 << false << false << 1;
        QTest::newRow("no document") << "nothing" << 0 << false << false << 1;
        QTest::newRow("target cannot be written") << "unwritable" << 0 << false << false << 3;
    }

    void protocol()
    {
        QFETCH(QString, kind);
        QFETCH(int, stopAt);
        QFETCH(bool, rendered);
        QFETCH(bool, progress);
        QFETCH(int, result);
        const QString document = file(".mlt");
        const QString target = file(".out");
        if (kind == "xml")
            QVERIFY(writeText(document, JobTest::xmlDocument(target, 50)));
        else if (kind == "long")
            QVERIFY(writeText(document, JobTest::xmlDocument(target, kLongFrames)));
        else if (kind == "missing")
            QVERIFY(writeText(document, JobTest::xmlDocument(target, 50, file(".gone"), "avformat")));
        else if (kind == "unwritable")
            QVERIFY(writeText(document, JobTest::renderDocument(m_dir.filePath("none/x.mp4"), 50)));

        Recording recording;
        recording.stopAt = stopAt;
        QByteArray program("melt"), option("-progress2"), name = QFile::encodeName(document);
        char* argv[] = {program.data(), option.data(), name.data(), nullptr};
        QCOMPARE(melt_main(3, argv, &recordingCallback, &recording), result);

        const QList<Call>& calls = recording.calls;
        QVERIFY(!calls.isEmpty());
        // The end comes last, once.
        QCOMPARE(calls.last().end, 1);
        QCOMPARE(calls.last().percent, 100);
        for (int i = 0; i < calls.size() - 1; ++i)
            QCOMPARE(calls.at(i).end, 0);
        const bool renderDone = calls.size() >= 2 && calls.at(calls.size() - 2).renderDone == 1;
        QCOMPARE(renderDone, rendered);
        // Progress rises: position 0 is never reported, none twice.
        int last = -1;
        int reports = 0;
        for (const Call& call : calls) {
            if (call.end || call.renderDone)
                continue;
            QVERIFY(call.percent > last);
            last = call.percent;
            ++reports;
        }
        if (!progress)
            QCOMPARE(reports, 0);
        if (stopAt)
            QCOMPARE(reports, stopAt);
        if (kind == "xml")
            QVERIFY(QFile::exists(target));
    }

    // How a task reads the renderer's calls. Letters: p a progress report,
    // d the render's end (0, 1, 100), e the last call (1, 0, 100), S a stop
    // of the task. The returns are those of the calls, in order.
    void callbackReading_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("returns");
        QTest::addColumn<bool>("success");
        QTest::newRow("goes through") << "ppde" << "0000" << true;
        QTest::newRow("stopped while rendering") << "pSpde" << "0100" << false;
        QTest::newRow("stopped after the last report") << "pSde" << "010" << false;
        // The render had already gone through; the stop must not swallow
        // the end, or the task would never end and the queue would wait
        // for it for ever.
        QTest::newRow("stopped between the last two calls") << "pdSe" << "000" << true;
    }

    void callbackReading()
    {
        QFETCH(QString, script);
        QFETCH(QString, returns);
        QFETCH(bool, success);
        MeltTask task("reading", JobTest::xmlDocument(file(".out"), 50));
        // Started as the queue sees it, without a render.
        task.AbstractTask::start();
        QSignalSpy finished(&task, &AbstractTask::finished);
        QString got;
        int percent = 0;
        for (const QChar step : script) {
            if (step == 'S') {
                task.stop();
                continue;
            }
            const int end = step == 'e';
            const int done = step == 'd';
            percent = (end || done) ? 100 : percent + 10;
            got += QString::number(MeltTask::meltCallback(end, done, percent, &task));
        }
        QCOMPARE(got, returns);
        QCOMPARE(finished.size(), 1);
        QCOMPARE(finished.first().at(1).toBool(), success);
        QVERIFY(task.stopped());
        // Nothing is left to stop the next render.
        QCOMPARE(stop_melt_thread.load(), 0);
    }

    void queueRunsOneTaskAtATime()
    {
        EncodeTaskQueue queue;
        QSignalSpy added(&queue, &EncodeTaskQueue::taskAdded);
        auto first = new MeltTask("first", JobTest::xmlDocument(file(".out"), 200));
        auto second = new MeltTask("second", JobTest::xmlDocument(file(".out"), 50));
        second->setLabel("Analyze second");
        queue.addTask(first);
        queue.addTask(second);
        QCOMPARE(added.size(), 2);
        QCOMPARE(queue.index(1, 0).data().toString(), QString("Analyze second"));
        QVERIFY(first->started());
        QVERIFY(!second->started());
        QCOMPARE(status(queue, 1), QString("pending"));
        QVERIFY(waitForStatus(queue, 0, ended));
        QCOMPARE(status(queue, 0), QString("done"));
        QVERIFY(waitForStatus(queue, 1, ended));
        QCOMPARE(status(queue, 1), QString("done"));
        QVERIFY(!queue.hasIncomplete());
    }

    // A stop of the running task ends it at its next report; the task
    // queued behind it then runs. A stop of a pending task keeps it pending
    // and passed over.
    void stoppingTasks_data()
    {
        QTest::addColumn<bool>("stopPendingToo");
        QTest::newRow("the running task") << false;
        QTest::newRow("the running and the pending task") << true;
    }

    void stoppingTasks()
    {
        QFETCH(bool, stopPendingToo);
        EncodeTaskQueue queue;
        auto running = new MeltTask("running", JobTest::xmlDocument(file(".out"), kLongFrames));
        auto pending = new MeltTask("pending", JobTest::xmlDocument(file(".out"), 50));
        queue.addTask(running);
        queue.addTask(pending);
        QVERIFY(waitForStatus(queue, 0, [](const QString& s) { return s.endsWith('%'); }));
        if (stopPendingToo) {
            pending->stop();
            QVERIFY(!running->stopRequested());
        }
        running->stop();
        QVERIFY(waitForStatus(queue, 0, ended));
        QCOMPARE(status(queue, 0), QString("stopped"));
        if (stopPendingToo) {
            // The end of the running task has been handled: nothing started.
            QVERIFY(!pending->started());
            QCOMPARE(status(queue, 1), QString("pending"));
            QVERIFY(queue.hasIncomplete());
        } else {
            QVERIFY(waitForStatus(queue, 1, ended));
            QCOMPARE(status(queue, 1), QString("done"));
        }
    }

    void failedRenderEndsFailed()
    {
        EncodeTaskQueue queue;
        auto task = new MeltTask("missing", JobTest::xmlDocument(file(".out"), 50, file(".gone"), "avformat"));
        QSignalSpy finished(task, &AbstractTask::finished);
        queue.addTask(task);
        QVERIFY(finished.wait(kRenderTimeoutMs));
        QCOMPARE(finished.first().at(1).toBool(), false);
        QTRY_COMPARE(status(queue, 0), QString("failed"));
    }

    // Removing a task that has ended deletes its document, and waits for
    // the rest of its thread: the end is sent from the thread before the
    // thread itself has ended.
    void removingAnEndedTask()
    {
        EncodeTaskQueue queue;
        auto task = new MeltTask("ended", JobTest::xmlDocument(file(".out"), 50));
        const QString document = task->xmlPath();
        QVERIFY(QFile::exists(document));
        QVERIFY(document.contains("/Orvanta-"));
        QVERIFY(document.endsWith(".ovp"));

        // The render's thread holds on in its end until the test lets go.
        QSemaphore hold;
        std::atomic<bool> inEnd{false};
        std::atomic<bool> threadEnded{false};
        connect(
            task, &AbstractTask::finished, task,
            [&](AbstractTask*, bool) {
                connect(QThread::currentThread(), &QThread::finished, task,
                        [&] { threadEnded = true; }, Qt::DirectConnection);
                inEnd = true;
                hold.acquire();
            },
            Qt::DirectConnection);
        queue.addTask(task);
        QVERIFY(QTest::qWaitFor([&] { return inEnd.load(); }, kRenderTimeoutMs));
        hold.release();
        queue.remove(queue.index(0, 0));
        QVERIFY(threadEnded);
        QCOMPARE(queue.rowCount(), 0);
        QVERIFY(!QFile::exists(document));
    }

    // The queue's end (the tasks window goes, the program quits) while a
    // task renders: the render is stopped and waited for, nothing stays.
    void cleanupWhileRendering()
    {
        EncodeTaskQueue queue;
        auto task = new MeltTask("long", JobTest::xmlDocument(file(".out"), kLongFrames));
        queue.addTask(task);
        queue.addTask(new MeltTask("next", JobTest::xmlDocument(file(".out"), 50)));
        QVERIFY(waitForStatus(queue, 0, [](const QString& s) { return s.endsWith('%'); }));
        QPointer<AbstractTask> watch(task);
        queue.cleanup();
        QVERIFY(!watch);
        QCOMPARE(queue.count(), 0);
        QCOMPARE(queue.rowCount(), 0);
        QVERIFY(!queue.hasIncomplete());
    }
};

ORVANTA_TEST_GUI_MAIN(TestMeltTask)

#include "tst_melttask.moc"
