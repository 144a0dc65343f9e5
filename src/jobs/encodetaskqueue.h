#ifndef ENCODETASKQUEUE_H
#define ENCODETASKQUEUE_H

#include <QList>
#include <QMutex>
#include <QStandardItemModel>

class AbstractTask;

// The one queue of in-process render tasks (filter analyses), and the model
// the tasks window shows: one row per task, its label and its status
// ("pending", "N%", "done", "stopped" or "failed"). It runs one task at a
// time, in the order they were added, and owns them.
//
// GUI thread only; the tasks report from their worker threads through
// queued signals. The mutex guards the task list.
class EncodeTaskQueue : public QStandardItemModel
{
    Q_OBJECT

public:
    // The program's queue, made on the first call with that call's parent.
    // Made without one, it ends its tasks when the application is about to
    // quit.
    static EncodeTaskQueue& singleton(QObject* parent = nullptr);

    // The program uses singleton(); tests make queues of their own.
    explicit EncodeTaskQueue(QObject* parent = nullptr);
    // Deletes every task, waiting for the renders (see cleanup()).
    ~EncodeTaskQueue() override;

    // Appends the task as "pending", takes it over and starts it when no
    // other task runs.
    void addTask(AbstractTask* task);
    // Starts the first task that has not started unless one is running. A
    // task stopped before it started is passed over.
    void startNextTask();
    // The task of the index's row (any column); null for an index that
    // names no row of this queue.
    AbstractTask* taskFromIndex(const QModelIndex& index) const;
    // Whether some task has not ended yet.
    bool hasIncomplete() const;
    // Removes the row and deletes its task; a render still running is
    // stopped and waited for, and the next task starts.
    void remove(const QModelIndex& index);
    // Asks every task that has not ended to stop.
    void stopTasks();
    // Deletes every task (running renders are stopped and waited for) and
    // empties the queue.
    void cleanup();
    int count() const;

signals:
    // A task has been added; the main window shows the tasks window.
    void taskAdded();

public slots:
    void onProgressUpdated(QModelIndex index, uint percent);
    void onFinished(AbstractTask* task, bool isSuccess);

private:
    QStandardItem* statusItem(const QModelIndex& index) const;
    QList<AbstractTask*> tasks() const;

    QList<AbstractTask*> m_tasks;
    mutable QMutex m_mutex;
};

#endif // ENCODETASKQUEUE_H
