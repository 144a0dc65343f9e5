#include "jobqueue.h"

#include "abstractjob.h"

#include <logger.h>

#include <QCoreApplication>
#include <QDir>
#include <QMutexLocker>

JobQueue& JobQueue::singleton(QObject* parent)
{
    static JobQueue* instance = nullptr;
    if (!instance) {
        instance = new JobQueue(parent);
        // Made without a parent, the queue is never deleted; its renders
        // would go on after the program has quit.
        if (!parent && QCoreApplication::instance())
            connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, instance,
                    &JobQueue::cleanup);
    }
    return *instance;
}

JobQueue::JobQueue(QObject* parent)
    : QStandardItemModel(0, 2, parent)
{
}

JobQueue::~JobQueue()
{
    cleanup();
}

AbstractJob* JobQueue::add(AbstractJob* job)
{
    if (!job)
        return nullptr;
    const int row = rowCount();
    QStandardItem* label = new QStandardItem(job->label());
    QStandardItem* status = new QStandardItem(tr("pending"));
    label->setEditable(false);
    status->setEditable(false);
    appendRow({label, status});
    job->setParent(this);
    job->setModelIndex(index(row, 1));
    connect(job, &AbstractJob::progressUpdated, this, &JobQueue::onProgressUpdated);
    connect(job, &AbstractJob::finished, this, &JobQueue::onFinished);
    {
        QMutexLocker lock(&m_mutex);
        m_jobs.append(job);
    }
    emit jobAdded();
    startNextJob();
    return job;
}

void JobQueue::startNextJob()
{
    if (m_paused)
        return;
    QMutexLocker lock(&m_mutex);
    for (AbstractJob* job : qAsConst(m_jobs)) {
        if (job->ran()) {
            if (job->state() != QProcess::NotRunning)
                return; // one job at a time
            continue;
        }
        // Stopped before it ran: it waits for the jobs window's Run.
        if (job->stopped())
            continue;
        job->start();
        return;
    }
}

AbstractJob* JobQueue::jobFromIndex(const QModelIndex& index) const
{
    if (!index.isValid() || index.model() != this || index.parent().isValid())
        return nullptr;
    QMutexLocker lock(&m_mutex);
    return m_jobs.value(index.row(), nullptr);
}

void JobQueue::pause()
{
    m_paused = true;
}

void JobQueue::resume()
{
    m_paused = false;
    startNextJob();
}

bool JobQueue::isPaused() const
{
    return m_paused;
}

bool JobQueue::hasIncomplete() const
{
    const QList<AbstractJob*> all = jobs();
    for (AbstractJob* job : all) {
        if (!job->ran() || job->state() != QProcess::NotRunning)
            return true;
    }
    return false;
}

void JobQueue::remove(const QModelIndex& index)
{
    if (!index.isValid() || index.model() != this || index.parent().isValid())
        return;
    const int row = index.row();
    if (row >= rowCount())
        return;
    // The list first, so a view that asks for the jobs of the rows while the
    // row goes finds each row's own job.
    AbstractJob* job = nullptr;
    {
        QMutexLocker lock(&m_mutex);
        if (row < m_jobs.size())
            job = m_jobs.takeAt(row);
    }
    removeRow(row);
    {
        QMutexLocker lock(&m_mutex);
        for (int i = row; i < m_jobs.size(); ++i)
            m_jobs[i]->setModelIndex(this->index(i, 1));
    }
    if (!job)
        return;
    // Deleted outside the lock: a running program is killed and waited for
    // there, and the job no longer reports to the queue.
    const bool wasRunning = job->state() != QProcess::NotRunning;
    disconnect(job, nullptr, this, nullptr);
    delete job;
    // A removed running job ends without finished(); the next one must not
    // wait for it.
    if (wasRunning)
        startNextJob();
}

void JobQueue::stopJobs()
{
    const QList<AbstractJob*> all = jobs();
    for (AbstractJob* job : all) {
        if (!job->ran() || job->state() != QProcess::NotRunning)
            job->stop();
    }
}

void JobQueue::cleanup()
{
    QList<AbstractJob*> all;
    {
        QMutexLocker lock(&m_mutex);
        all.swap(m_jobs);
    }
    for (AbstractJob* job : qAsConst(all)) {
        if (job->state() != QProcess::NotRunning)
            LOG_INFO() << "stopping the unfinished job" << job->label();
        disconnect(job, nullptr, this, nullptr);
        delete job;
    }
    // No row stays without its job.
    if (rowCount() > 0)
        removeRows(0, rowCount());
}

int JobQueue::count() const
{
    QMutexLocker lock(&m_mutex);
    return m_jobs.size();
}

void JobQueue::onProgressUpdated(QModelIndex index, uint percent)
{
    if (QStandardItem* item = statusItem(index)) {
        item->setText(QStringLiteral("%1%").arg(percent));
        // A job run again: why it failed before is no longer news.
        setFailure(index.row(), nullptr);
    }
}

void JobQueue::onFinished(AbstractJob* job, bool isSuccess)
{
    if (QStandardItem* item = job ? statusItem(job->modelIndex()) : nullptr) {
        if (isSuccess)
            item->setText(tr("done"));
        else if (job->stopRequested())
            item->setText(tr("stopped"));
        else
            item->setText(tr("failed"));
        setFailure(item->row(), isSuccess || job->stopRequested() ? nullptr : job);
    }
    startNextJob();
}

void JobQueue::setFailure(int row, const AbstractJob* job)
{
    QStandardItem* label = item(row, 0);
    QStandardItem* status = item(row, 1);
    if (!label || !status)
        return;
    if (label->rowCount() > 0)
        label->removeRows(0, label->rowCount());
    QList<QPair<LineKind, QString>> lines;
    if (job) {
        if (!job->failure().isEmpty())
            lines.append({FailureLine, job->failure()});
        const QStringList errors = job->failureLines();
        for (const QString& line : errors) {
            // A failed start's sentence is its log's last line too.
            if (line != job->failure())
                lines.append({ErrorLine, line});
        }
        if (!job->failureLogFile().isEmpty())
            lines.append({LogFileLine, tr("The whole log: %1")
                                           .arg(QDir::toNativeSeparators(job->failureLogFile()))});
    }
    QStringList texts;
    for (const auto& line : qAsConst(lines)) {
        auto child = new QStandardItem(line.second);
        child->setEditable(false);
        child->setSelectable(false);
        child->setToolTip(line.second);
        child->setData(line.first, LineKindRole);
        label->appendRow(child);
        texts << line.second;
    }
    status->setToolTip(texts.join(QLatin1Char('\n')));
}

QStandardItem* JobQueue::statusItem(const QModelIndex& index) const
{
    // itemFromIndex() would make an item, and rows, for an index past the
    // end; a stale index must change nothing.
    if (!index.isValid() || index.model() != this || index.parent().isValid())
        return nullptr;
    if (index.row() >= rowCount() || index.column() >= columnCount())
        return nullptr;
    return item(index.row(), index.column());
}

QList<AbstractJob*> JobQueue::jobs() const
{
    QMutexLocker lock(&m_mutex);
    return m_jobs;
}
