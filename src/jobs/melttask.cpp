#include "melttask.h"

#include "meltthread.h"
#include "scratchfolder.h"

#include <logger.h>

std::atomic<int> stop_melt_thread{0};

MeltTask::MeltTask(const QString& name, const QString& xml)
    : AbstractTask(name)
{
    QString error;
    if (ScratchFolder::open(m_xmlFile, QStringLiteral("Orvanta-XXXXXX.ovp"), &error)) {
        const QByteArray bytes = xml.toUtf8();
        m_written = m_xmlFile.write(bytes) == bytes.size() && m_xmlFile.flush();
        if (!m_written)
            error = m_xmlFile.errorString();
        m_xmlFile.close();
    }
    if (!m_written)
        LOG_ERROR() << "cannot write the task's document:" << error;
    // Without a document the renderer loads nothing and the task fails.
    m_thread = new MeltThread(m_written ? m_xmlFile.fileName() : QString(), &MeltTask::meltCallback,
                              this);
}

MeltTask::~MeltTask()
{
    // The thread reports to this task until it ends: a render still running
    // is stopped (at its next progress report) and waited for, and so is
    // the short rest of a render that has already sent its end.
    if (m_thread->isRunning() && !stopped())
        stop_melt_thread = 1;
    m_thread->wait();
    delete m_thread;
}

QString MeltTask::xmlPath() const
{
    return m_written ? m_xmlFile.fileName() : QString();
}

void MeltTask::start()
{
    // A stop that came too late for the render before must not stop this
    // one; stop() runs on this same thread, so none is lost here.
    stop_melt_thread = 0;
    AbstractTask::start();
    m_thread->start(QThread::InheritPriority);
}

void MeltTask::stop()
{
    if (started() && !stopped())
        stop_melt_thread = 1;
    AbstractTask::stop();
}

int MeltTask::meltCallback(int end, int renderDone, int percent, void* data)
{
    auto task = static_cast<MeltTask*>(data);
    // The end comes first: a stop asked for after the render's last report
    // has nothing left to stop, and must not swallow the task's end.
    if (end) {
        stop_melt_thread = 0;
        emit task->progressUpdated(task->modelIndex(), uint(percent));
        task->setStopped(true);
        emit task->finished(task, task->finishedNormally());
        return 0;
    }
    if (stop_melt_thread.exchange(0) != 0)
        return 1;
    emit task->progressUpdated(task->modelIndex(), uint(percent));
    if (renderDone && !task->stopRequested())
        task->setFinishedNormally(true);
    return 0;
}
