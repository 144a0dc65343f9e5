#ifndef ABSTRACTTASK_H
#define ABSTRACTTASK_H

#include <QModelIndex>
#include <QMutex>
#include <QObject>
#include <QString>

#include <atomic>

// One render that runs inside the program, on a thread of its own, and is
// listed by the render-task queue: a label, the index of its status cell in
// the queue, and four flags that only ever go from false to true.
//
// The flags and the index are read and written from the GUI thread and from
// the task's worker thread (which reports progress and the end), so they
// are atomic or locked. progressUpdated() and finished() are emitted on the
// worker thread; receivers on the GUI thread get them queued.
class AbstractTask : public QObject
{
    Q_OBJECT

public:
    // name is the task's object name and its first label.
    explicit AbstractTask(const QString& name);
    ~AbstractTask() override;

    void setModelIndex(const QModelIndex& index);
    QModelIndex modelIndex() const;
    void setLabel(const QString& label);
    QString label() const;

    // start() was called (by the queue).
    bool started() const { return m_started; }
    // The render went through to its end.
    bool finishedNormally() const { return m_finishedNormally; }
    // stop() was called.
    bool stopRequested() const { return m_stopRequested; }
    // The render has ended, however it ended; finished() has been emitted.
    bool stopped() const { return m_stopped; }

    void setStopped(bool stopped);
    void setFinishedNormally(bool finishedNormally);

public slots:
    // The base part of every task's start and stop: they set the flags.
    virtual void start();
    virtual void stop();

signals:
    void progressUpdated(QModelIndex index, uint percent);
    void finished(AbstractTask* task, bool isSuccess);

private:
    mutable QMutex m_mutex;
    QModelIndex m_modelIndex;
    QString m_label;
    std::atomic<bool> m_started{false};
    std::atomic<bool> m_finishedNormally{false};
    std::atomic<bool> m_stopRequested{false};
    std::atomic<bool> m_stopped{false};
};

#endif // ABSTRACTTASK_H
