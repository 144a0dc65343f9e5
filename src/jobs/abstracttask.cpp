/*
 * Keeps a task's label and index behind one mutex and hands out copies, while the flags are
 * atomics that need no lock.
 */
#include "abstracttask.h"

#include <QMutexLocker>

AbstractTask::AbstractTask(const QString& name)
    : QObject(nullptr)
    , m_label(name)
{
    setObjectName(name);
}

AbstractTask::~AbstractTask() = default;

void AbstractTask::setModelIndex(const QModelIndex& index)
{
    QMutexLocker lock(&m_mutex);
    m_modelIndex = index;
}

QModelIndex AbstractTask::modelIndex() const
{
    QMutexLocker lock(&m_mutex);
    return m_modelIndex;
}

void AbstractTask::setLabel(const QString& label)
{
    QMutexLocker lock(&m_mutex);
    m_label = label;
}

QString AbstractTask::label() const
{
    QMutexLocker lock(&m_mutex);
    return m_label;
}

void AbstractTask::setStopped(bool stopped)
{
    // False is ignored, so an ended task can't look unfinished again to the queue.
    if (stopped)
        m_stopped = true;
}

void AbstractTask::setFinishedNormally(bool finishedNormally)
{
    if (finishedNormally)
        m_finishedNormally = true;
}

void AbstractTask::start()
{
    m_started = true;
}

void AbstractTask::stop()
{
    // Only records the request; a task not yet started is then passed over by the queue.
    m_stopRequested = true;
}
