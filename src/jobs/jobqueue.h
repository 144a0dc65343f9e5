#ifndef JOBQUEUE_H
#define JOBQUEUE_H

#include <QList>
#include <QMutex>
#include <QStandardItemModel>

class AbstractJob;

// The one queue of child-process jobs (exports, integrity checks), and the
// model the jobs window shows: one row per job, its label and its status
// ("pending", "N%", "done", "stopped" or "failed", with the reason in child
// rows). It runs one job at a time, in the order the jobs were added, and
// starts the next pending one whenever a job ends.
//
// GUI thread only. The mutex guards the job list; it is held while a job
// starts, so a job's start() must not call back into the queue (jobs report
// even a failed start from the event loop).
class JobQueue : public QStandardItemModel
{
    Q_OBJECT

public:
    // A failed job's row has child rows that say why: the failure, the
    // last error lines of its program and where its whole log is. Their
    // kind is the item data of this role.
    enum { LineKindRole = Qt::UserRole + 1 };
    enum LineKind { FailureLine = 1, ErrorLine = 2, LogFileLine = 3 };

    // The program's queue, made on the first call with that call's parent.
    // Without a parent it ends its jobs when the application is about to
    // quit, so no render outlives the program.
    static JobQueue& singleton(QObject* parent = nullptr);

    // The program uses singleton(); tests make queues of their own.
    explicit JobQueue(QObject* parent = nullptr);
    // Ends and deletes every job (see cleanup()).
    ~JobQueue() override;

    // Appends the job with the status "pending", takes ownership of it and
    // starts it when no other job runs.
    AbstractJob* add(AbstractJob* job);
    // Starts the first pending job unless a job runs or the queue is paused.
    // A job stopped before it ran is passed over.
    void startNextJob();
    // The job of the index's row (any column); null for an index that names
    // no row of this queue.
    AbstractJob* jobFromIndex(const QModelIndex& index) const;

    // While paused, nothing new starts; a running job goes on.
    void pause();
    void resume();
    bool isPaused() const;

    // Whether some job has not run yet or its program still runs.
    bool hasIncomplete() const;
    // Removes the row and deletes its job; a program that still runs is
    // ended, and the next pending job starts.
    void remove(const QModelIndex& index);
    // Asks every job that has not run yet, or whose program runs, to stop.
    void stopJobs();
    // Deletes every job, ending the programs that still run, and empties
    // the queue. Meant for the end of the program.
    void cleanup();

    int count() const;

signals:
    // A job has been added; the main window shows the jobs window.
    void jobAdded();

public slots:
    void onProgressUpdated(QModelIndex index, uint percent);
    void onFinished(AbstractJob* job, bool isSuccess);

private:
    QStandardItem* statusItem(const QModelIndex& index) const;
    // Replaces the child rows under the job's row by the failure of job
    // (none for a null job or one without a failure to tell).
    void setFailure(int row, const AbstractJob* job);
    QList<AbstractJob*> jobs() const;

    QList<AbstractJob*> m_jobs;
    mutable QMutex m_mutex;
    bool m_paused = false;
};

#endif // JOBQUEUE_H
