#include "encodetaskqueue.h"

#include "abstracttask.h"

#include <logger.h>

#include <QCoreApplication>
#include <QMutexLocker>

EncodeTaskQueue& EncodeTaskQueue::singleton(QObject* parent)
{
    static EncodeTaskQueue* instance = nullptr;
    if (!instance) {
        instance = new EncodeTaskQueue(parent);
        // Made without a parent, the queue is never deleted; a render
        // thread must not run on while the program ends.
        if (!parent && QCoreApplication::instance())
            connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, instance,
                    &EncodeTaskQueue::cleanup);
    }
    return *instance;
}

EncodeTaskQueue::EncodeTaskQueue(QObject* parent)
    : QStandardItemModel(0, 2, parent)
{
}

EncodeTaskQueue::~EncodeTaskQueue()
{
    cleanup();
}

void EncodeTaskQueue::addTask(AbstractTask* task)
{
    if (!task)
        return;
    const int row = rowCount();
    auto label = new QStandardItem(task->label());
    auto status = new QStandardItem(tr("pending"));
    label->setEditable(false);
    status->setEditable(false);
    appendRow({label, status});
    task->setParent(this);
    task->setModelIndex(index(row, 1));
    connect(task, &AbstractTask::progressUpdated, this, &EncodeTaskQueue::onProgressUpdated);
    connect(task, &AbstractTask::finished, this, &EncodeTaskQueue::onFinished);
    {
        QMutexLocker lock(&m_mutex);
        m_tasks.append(task);
    }
    emit taskAdded();
    startNextTask();
}

void EncodeTaskQueue::startNextTask()
{
    QMutexLocker lock(&m_mutex);
    for (AbstractTask* task : qAsConst(m_tasks)) {
        if (!task->started()) {
            // Stopped before it started: it stays "pending".
            if (task->stopRequested())
                continue;
            task->start();
            return;
        }
        if (!task->stopped())
            return; // one render at a time
    }
}

AbstractTask* EncodeTaskQueue::taskFromIndex(const QModelIndex& index) const
{
    if (!index.isValid() || index.model() != this || index.parent().isValid())
        return nullptr;
    QMutexLocker lock(&m_mutex);
    return m_tasks.value(index.row(), nullptr);
}

bool EncodeTaskQueue::hasIncomplete() const
{
    const QList<AbstractTask*> all = tasks();
    for (AbstractTask* task : all) {
        if (!task->stopped())
            return true;
    }
    return false;
}

void EncodeTaskQueue::remove(const QModelIndex& index)
{
    if (!index.isValid() || index.model() != this || index.parent().isValid()
        || index.row() >= rowCount())
        return;
    const int row = index.row();
    AbstractTask* task = nullptr;
    {
        QMutexLocker lock(&m_mutex);
        if (row < m_tasks.size())
            task = m_tasks.takeAt(row);
    }
    removeRow(row);
    {
        QMutexLocker lock(&m_mutex);
        for (int i = row; i < m_tasks.size(); ++i)
            m_tasks[i]->setModelIndex(this->index(i, 1));
    }
    if (!task)
        return;
    const bool wasRunning = task->started() && !task->stopped();
    disconnect(task, nullptr, this, nullptr);
    // Outside the lock: deleting a task waits for its thread.
    delete task;
    // A removed render ends without a word to the queue; the next task
    // must not wait for it.
    if (wasRunning)
        startNextTask();
}

void EncodeTaskQueue::stopTasks()
{
    const QList<AbstractTask*> all = tasks();
    for (AbstractTask* task : all) {
        if (!task->stopped())
            task->stop();
    }
}

void EncodeTaskQueue::cleanup()
{
    QList<AbstractTask*> all;
    {
        QMutexLocker lock(&m_mutex);
        all.swap(m_tasks);
    }
    for (AbstractTask* task : qAsConst(all)) {
        if (task->started() && !task->stopped())
            LOG_INFO() << "stopping the unfinished task" << task->label();
        disconnect(task, nullptr, this, nullptr);
        delete task;
    }
    // No row stays without its task.
    if (rowCount() > 0)
        removeRows(0, rowCount());
}

int EncodeTaskQueue::count() const
{
    QMutexLocker lock(&m_mutex);
    return m_tasks.size();
}

void EncodeTaskQueue::onProgressUpdated(QModelIndex index, uint percent)
{
    if (QStandardItem* item = statusItem(index))
        item->setText(QStringLiteral("%1%").arg(percent));
}

void EncodeTaskQueue::onFinished(AbstractTask* task, bool isSuccess)
{
    // The end of a task removed since it was sent names a deleted task.
    {
        QMutexLocker lock(&m_mutex);
        if (!m_tasks.contains(task))
            return;
    }
    if (QStandardItem* item = statusItem(task->modelIndex())) {
        if (isSuccess)
            item->setText(tr("done"));
        else if (task->stopRequested())
            item->setText(tr("stopped"));
        else
            item->setText(tr("failed"));
    }
    startNextTask();
}

QStandardItem* EncodeTaskQueue::statusItem(const QModelIndex& index) const
{
    // itemFromIndex() would make rows for an index past the end; a stale
    // index must change nothing.
    if (!index.isValid() || index.model() != this || index.parent().isValid()
        || index.row() >= rowCount() || index.column() >= columnCount())
        return nullptr;
    return item(index.row(), index.column());
}

QList<AbstractTask*> EncodeTaskQueue::tasks() const
{
    QMutexLocker lock(&m_mutex);
    return m_tasks;
}
