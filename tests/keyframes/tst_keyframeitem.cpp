/*
 * Checks that keyframe items and lists of them behave as values: names in order, copies
 * independent, contents intact through QVariant and between threads. Each test builds its list
 * with sampleKeyframes(), where index 0 is frame 48 and index 1 is frame 0. For the thread test,
 * Sender's signal is queued to a Receiver living in a worker thread, and the results are read
 * after that thread has ended.
 */
#include "testsupport.h"

#include "key_frame_item.h"

#include <QThread>
#include <QVariant>
#include <QVector>
#include <QtTest>

namespace {

QVector<key_frame_item> sampleKeyframes()
{
    key_frame_item first;
    first.frame = 0;
    first.values.insert("size", "10");
    first.values.insert("opacity", "0.5");
    key_frame_item second;
    second.frame = 48;
    second.values.insert("rect", "0 0 1920 1080 1");
    // Added out of frame order: lists keep the order of adding.
    return {second, first};
}

// Sends keyframe lists the way the filter controller's relays receive them.
class Sender : public QObject
{
    Q_OBJECT
signals:
    void keyframes(const QVector<key_frame_item>& items);
};

class Receiver : public QObject
{
    Q_OBJECT
public:
    QVector<key_frame_item> received;
    QThread* thread = nullptr;
public slots:
    void take(const QVector<key_frame_item>& items)
    {
        received = items;
        thread = QThread::currentThread();
    }
};

} // namespace

class TestKeyFrameItem : public QObject
{
    Q_OBJECT

private slots:
    void valuesAreOrderedByName();
    void copiesAreIndependent();
    void travelsInVariant();
    void travelsThroughQueuedSignal();
};

void TestKeyFrameItem::valuesAreOrderedByName()
{
    // Index 1 is the frame 0 item, whose "size" went in before "opacity"; the keys must still come
    // back alphabetically.
    const key_frame_item item = sampleKeyframes().at(1);
    QCOMPARE(item.values.keys(), QStringList({"opacity", "size"}));
}

void TestKeyFrameItem::copiesAreIndependent()
{
    const QVector<key_frame_item> original = sampleKeyframes();
    QVector<key_frame_item> copy = original;
    // The vectors share their data until this non-const access detaches the copy; the original
    // must keep frame 48.
    copy[0].frame = 7;
    copy[0].values["rect"] = "changed";
    QCOMPARE(original.at(0).frame, 48);
    QCOMPARE(original.at(0).values.value("rect"), QString("0 0 1920 1080 1"));

    key_frame_item assigned;
    assigned = original.at(1);
    QCOMPARE(assigned, original.at(1));
    QVERIFY(assigned != original.at(0));
}

void TestKeyFrameItem::travelsInVariant()
{
    const QVector<key_frame_item> items = sampleKeyframes();
    const QVariant variant = QVariant::fromValue(items);
    QVERIFY(variant.canConvert<QVector<key_frame_item>>());
    QCOMPARE(variant.value<QVector<key_frame_item>>(), items);

    const QVariant single = QVariant::fromValue(items.at(0));
    QCOMPARE(single.value<key_frame_item>(), items.at(0));
}

void TestKeyFrameItem::travelsThroughQueuedSignal()
{
    Sender sender;
    Receiver receiver;
    QThread worker;
    receiver.moveToThread(&worker);
    // A queued connection stores a copy of the list through its metatype and runs take() from the
    // worker's event loop.
    connect(&sender, &Sender::keyframes, &receiver, &Receiver::take, Qt::QueuedConnection);
    worker.start();

    const QVector<key_frame_item> items = sampleKeyframes();
    emit sender.keyframes(items);
    // Queued after the delivery, so the worker stops only once it has the list.
    QMetaObject::invokeMethod(&receiver, [&worker] { worker.quit(); }, Qt::QueuedConnection);
    // Waiting for the thread to end makes it safe to read the receiver's fields here without a
    // lock.
    QVERIFY(worker.wait(10000));
    QCOMPARE(receiver.thread, &worker);
    QCOMPARE(receiver.received, items);
}

ORVANTA_TEST_CORE_MAIN(TestKeyFrameItem)
#include "tst_keyframeitem.moc"
