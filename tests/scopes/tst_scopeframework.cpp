// The frame queue between the GUI thread and a scope's worker, and the
// scopes' refresh rules: one refresh at a time, requests collapsing into one
// follow-up, no work without a size, the full flag of a change event, and a
// destruction that waits for a running refresh.

#include "dataqueue.h"
#include "scopewidget.h"

#include <testsupport.h>

#include <QApplication>
#include <QMutex>
#include <QSemaphore>
#include <QThread>
#include <QThreadPool>
#include <QtTest>

#include <atomic>
#include <memory>

namespace {

// A scope whose refresh waits at a gate the test opens, and records what it
// was asked. The gate and the record live outside the scope, so a refresh
// still running when the scope goes never touches freed memory.
struct GateRecord
{
    QSemaphore entered;
    QSemaphore gate;
    std::atomic<int> refreshes {0};
    std::atomic<int> completions {0};
    std::atomic<bool> finished {false};
    QMutex mutex;
    QList<bool> fulls;
    QList<int> drained;
};

class GatedScope : public ScopeWidget
{
public:
    explicit GatedScope(GateRecord* record)
        : ScopeWidget(QStringLiteral("Gated"))
        , m_record(record)
    {}

    QString getTitle() override { return QStringLiteral("Gated"); }
    int queued() const { return m_queue.count(); }

protected:
    void refreshScope(const QSize&, bool full) override
    {
        GateRecord* record = m_record;
        record->finished = false;
        ++record->refreshes;
        int count = 0;
        SharedFrame frame;
        while (m_queue.tryPop(&frame))
            ++count;
        {
            QMutexLocker locker(&record->mutex);
            record->fulls << full;
            record->drained << count;
        }
        record->entered.release();
        record->gate.acquire();
        record->finished = true;
    }
    void onRefreshThreadComplete() override
    {
        ++m_record->completions;
        ScopeWidget::onRefreshThreadComplete();
    }

private:
    GateRecord* m_record;
};

const int Timeout = 10000;

} // namespace

class TestScopeFramework : public QObject
{
    Q_OBJECT

private:
    // Gives the scope its size (and so its first refresh) and lets that
    // refresh through. The scope stays hidden: a shown window gets change
    // events of its own (activation), each of which would ask for a refresh.
    static bool sizeAndSettle(GatedScope& scope, GateRecord& record)
    {
        scope.resize(120, 80);
        QResizeEvent resize(QSize(120, 80), QSize());
        QCoreApplication::sendEvent(&scope, &resize);
        if (!record.entered.tryAcquire(1, Timeout))
            return false;
        record.gate.release();
        return QTest::qWaitFor([&] { return record.completions == 1; }, Timeout);
    }

private slots:
    void overflow_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QList<int>>("contents");
        QTest::newRow("drop oldest") << int(DataQueue<int>::DropOldest) << QList<int>({2, 3, 4});
        QTest::newRow("drop newest") << int(DataQueue<int>::DropNewest) << QList<int>({1, 2, 3});
    }
    void overflow()
    {
        QFETCH(int, mode);
        QFETCH(QList<int>, contents);
        DataQueue<int> queue(3, DataQueue<int>::OverflowMode(mode));
        for (int i = 1; i <= 4; ++i)
            queue.push(i);
        QCOMPARE(queue.count(), 3);
        QList<int> popped;
        int value = 0;
        while (queue.tryPop(&value))
            popped << value;
        QCOMPARE(popped, contents);
        // An empty queue answers at once instead of waiting for a push.
        QVERIFY(!queue.tryPop(&value));
    }

    void waitForSpaceBlocksUntilPop()
    {
        DataQueue<int> queue(3, DataQueue<int>::WaitForSpace);
        for (int i = 1; i <= 3; ++i)
            queue.push(i);
        std::unique_ptr<QThread> producer(QThread::create([&queue] { queue.push(4); }));
        producer->start();
        // A push into a full queue does not end on its own.
        QVERIFY(!producer->wait(200));
        QCOMPARE(queue.count(), 3);
        QCOMPARE(queue.pop(), 1);
        QVERIFY(producer->wait(Timeout));
        QCOMPARE(queue.pop(), 2);
        QCOMPARE(queue.pop(), 3);
        QCOMPARE(queue.pop(), 4);
    }

    void consumerWakesOnPush_data()
    {
        QTest::addColumn<int>("mode");
        QTest::newRow("drop oldest") << int(DataQueue<int>::DropOldest);
        QTest::newRow("drop newest") << int(DataQueue<int>::DropNewest);
        QTest::newRow("wait for space") << int(DataQueue<int>::WaitForSpace);
    }
    void consumerWakesOnPush()
    {
        QFETCH(int, mode);
        DataQueue<int> queue(3, DataQueue<int>::OverflowMode(mode));
        std::atomic<int> result {0};
        std::unique_ptr<QThread> consumer(QThread::create([&] { result = queue.pop(); }));
        consumer->start();
        queue.push(7);
        QVERIFY(consumer->wait(Timeout));
        QCOMPARE(result.load(), 7);
        QCOMPARE(queue.count(), 0);
    }

    void requestsDuringRefreshCollapseIntoOne()
    {
        GateRecord record;
        GatedScope scope(&record);
        QVERIFY(sizeAndSettle(scope, record));

        scope.onNewFrame(SharedFrame());
        QVERIFY(record.entered.tryAcquire(1, Timeout));
        for (int i = 0; i < 10; ++i)
            scope.onNewFrame(SharedFrame());
        // The queue keeps the newest three.
        QCOMPARE(scope.queued(), 3);
        record.gate.release();

        // Exactly one follow-up, which finds the three newest frames. It
        // starts from the completion on this thread's event loop.
        QTRY_VERIFY_WITH_TIMEOUT(record.entered.available() == 1, Timeout);
        record.entered.acquire();
        record.gate.release();
        QTRY_COMPARE_WITH_TIMEOUT(record.completions.load(), 3, Timeout);
        QCoreApplication::processEvents();
        QVERIFY(QThreadPool::globalInstance()->waitForDone(Timeout));
        QCoreApplication::processEvents();
        QCOMPARE(record.refreshes.load(), 3);
        QCOMPARE(record.completions.load(), 3);
        QCOMPARE(record.drained, QList<int>({0, 1, 3}));
    }

    void noSizeNoWork()
    {
        GateRecord record;
        GatedScope scope(&record);
        for (int i = 0; i < 3; ++i)
            scope.onNewFrame(SharedFrame());
        QVERIFY(QThreadPool::globalInstance()->waitForDone(Timeout));
        QCoreApplication::processEvents();
        QCOMPARE(record.refreshes.load(), 0);
        QCOMPARE(record.completions.load(), 0);
        QCOMPARE(scope.queued(), 3);
    }

    void changeEventForcesOneFullRefresh()
    {
        GateRecord record;
        GatedScope scope(&record);
        QVERIFY(sizeAndSettle(scope, record));

        QFont font = scope.font();
        font.setPointSize(font.pointSize() + 3);
        scope.setFont(font);
        QVERIFY(record.entered.tryAcquire(1, Timeout));
        record.gate.release();
        QTRY_COMPARE_WITH_TIMEOUT(record.completions.load(), 2, Timeout);

        scope.onNewFrame(SharedFrame());
        QVERIFY(record.entered.tryAcquire(1, Timeout));
        record.gate.release();
        QTRY_COMPARE_WITH_TIMEOUT(record.completions.load(), 3, Timeout);
        QCOMPARE(record.fulls, QList<bool>({false, true, false}));
    }

    void destructionWaitsForRunningRefresh()
    {
        GateRecord record;
        auto scope = new GatedScope(&record);
        QVERIFY(sizeAndSettle(*scope, record));
        scope->onNewFrame(SharedFrame());
        QVERIFY(record.entered.tryAcquire(1, Timeout));
        QVERIFY(!record.finished);
        record.gate.release();
        delete scope;
        QVERIFY(record.finished);
        QVERIFY(QThreadPool::globalInstance()->waitForDone(Timeout));
    }
};

ORVANTA_TEST_MAIN(TestScopeFramework)

#include "tst_scopeframework.moc"
