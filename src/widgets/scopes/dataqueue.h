#ifndef DATAQUEUE_H
#define DATAQUEUE_H

#include <QList>
#include <QMutex>
#include <QMutexLocker>
#include <QWaitCondition>

// A small bounded queue between the thread that produces values and one that
// consumes them. What a push into a full queue does is the queue's overflow
// mode: drop the oldest value, drop the new one, or wait for space.
template<class T>
class DataQueue
{
public:
    enum OverflowMode { DropOldest = 0, DropNewest = 1, WaitForSpace = 2 };

    DataQueue(int capacity, OverflowMode mode)
        : m_capacity(capacity)
        , m_mode(mode)
    {}
    virtual ~DataQueue() = default;

    void push(const T& value)
    {
        QMutexLocker locker(&m_mutex);
        if (m_queue.size() >= m_capacity) {
            switch (m_mode) {
            case DropOldest:
                m_queue.removeFirst();
                m_queue.append(value);
                break;
            case DropNewest:
                return;
            case WaitForSpace:
                while (m_queue.size() >= m_capacity)
                    m_notFull.wait(&m_mutex);
                m_queue.append(value);
                break;
            }
        } else {
            m_queue.append(value);
        }
        if (m_queue.size() == 1)
            m_notEmpty.wakeOne();
    }

    // Waits for a value when the queue is empty.
    T pop()
    {
        QMutexLocker locker(&m_mutex);
        while (m_queue.isEmpty())
            m_notEmpty.wait(&m_mutex);
        return takeFirst();
    }

    // Takes the oldest value when there is one; never waits. The scopes'
    // workers drain the queue with it, so a worker never blocks on a queue
    // that another pop emptied after the count was read.
    bool tryPop(T* value)
    {
        QMutexLocker locker(&m_mutex);
        if (m_queue.isEmpty())
            return false;
        *value = takeFirst();
        return true;
    }

    int count() const
    {
        QMutexLocker locker(&m_mutex);
        return m_queue.size();
    }

private:
    T takeFirst()
    {
        const bool wasFull = m_queue.size() >= m_capacity;
        T value = m_queue.takeFirst();
        if (m_mode == WaitForSpace && wasFull)
            m_notFull.wakeOne();
        return value;
    }

    QList<T> m_queue;
    int m_capacity;
    OverflowMode m_mode;
    mutable QMutex m_mutex;
    QWaitCondition m_notEmpty;
    QWaitCondition m_notFull;
};

#endif // DATAQUEUE_H
