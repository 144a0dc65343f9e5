/*
 * Schedules the analysis that the derived scopes do in refreshScope. A new frame, a resize or a
 * change event ends in requestRefresh, which starts a pool task or, if one is running, marks a
 * follow-up. The task takes the size and the force flag under m_mutex, calls refreshScope and
 * queues onRefreshThreadComplete back to the GUI thread, which repaints and starts the follow-up.
 */
#include "scopewidget.h"

#include <logger.h>

#include <QMutexLocker>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrent>

// With DropOldest, a push into the full queue of three discards the oldest frame and never blocks
// the GUI thread.
ScopeWidget::ScopeWidget(const QString& name)
    : QWidget()
    , m_queue(3, DataQueue<SharedFrame>::DropOldest)
{
    LOG_DEBUG() << "begin" << m_future.isFinished();
    setObjectName(name);
    LOG_DEBUG() << "end";
}

ScopeWidget::~ScopeWidget()
{
    waitForRefresh();
}

void ScopeWidget::waitForRefresh()
{
    m_future.waitForFinished();
}

Mlt::Frame ScopeWidget::processAudio(const SharedFrame& frame, Mlt::Filter& filter,
                                     mlt_audio_format format)
{
    if (!frame.is_valid() || frame.get_audio_samples() <= 0)
        return Mlt::Frame();
    int channels = frame.get_audio_channels();
    int frequency = frame.get_audio_frequency();
    int samples = frame.get_audio_samples();
    Mlt::Frame copy = frame.clone(true, false, false);
    filter.process(copy);
    copy.get_audio(format, frequency, channels, samples);
    return copy;
}

void ScopeWidget::setOrientation(Qt::Orientation)
{
}

void ScopeWidget::onNewFrame(const SharedFrame& frame)
{
    m_queue.push(frame);
    requestRefresh();
}

void ScopeWidget::requestRefresh()
{
    if (m_future.isFinished())
        m_future = QtConcurrent::run(QThreadPool::globalInstance(), this,
                                     &ScopeWidget::refreshInThread);
    else
        m_refreshPending = true;
}

void ScopeWidget::refreshInThread()
{
    QSize size;
    bool full = false;
    {
        QMutexLocker locker(&m_mutex);
        // Without an area nothing is drained; queued frames wait for a refresh after a resize.
        if (m_size.width() <= 0 || m_size.height() <= 0)
            return;
        size = m_size;
        full = m_forceRefresh;
        m_forceRefresh = false;
    }
    // Cleared before the work starts, so a request that comes during refreshScope is still seen on
    // completion.
    m_refreshPending = false;
    refreshScope(size, full);
    QMetaObject::invokeMethod(this, "onRefreshThreadComplete", Qt::QueuedConnection);
}

void ScopeWidget::onRefreshThreadComplete()
{
    update();
    if (m_refreshPending) {
        // The worker queues this call as its last step, so its task may not
        // have ended yet; the follow-up would otherwise only set the pending
        // flag again and be lost until the next frame came.
        m_future.waitForFinished();
        requestRefresh();
    }
}

void ScopeWidget::resizeEvent(QResizeEvent*)
{
    {
        QMutexLocker locker(&m_mutex);
        m_size = size();
    }
    requestRefresh();
}

void ScopeWidget::changeEvent(QEvent*)
{
    {
        QMutexLocker locker(&m_mutex);
        m_forceRefresh = true;
    }
    requestRefresh();
}
