#ifndef ENCODETASKQUEUE_H
#define ENCODETASKQUEUE_H

#include <QObject>

// The queue of in-process render tasks.
//
// For now it holds no tasks; they come with the export's own work.
class EncodeTaskQueue : public QObject
{
    Q_OBJECT

public:
    // The one queue, made on the first call with the given parent.
    static EncodeTaskQueue& singleton(QObject* parent = nullptr);

signals:
    void taskAdded();

private:
    explicit EncodeTaskQueue(QObject* parent);
};

#endif // ENCODETASKQUEUE_H
