#include "encodetaskqueue.h"

EncodeTaskQueue& EncodeTaskQueue::singleton(QObject* parent)
{
    static EncodeTaskQueue* instance = new EncodeTaskQueue(parent);
    return *instance;
}

EncodeTaskQueue::EncodeTaskQueue(QObject* parent)
    : QObject(parent)
{
}
