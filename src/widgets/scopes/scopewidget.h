#ifndef SCOPEWIDGET_H
#define SCOPEWIDGET_H

#include "dataqueue.h"

#include <sharedframe.h>

#include <QFuture>
#include <QMutex>
#include <QSize>
#include <QWidget>

#include <atomic>

// The base of every scope. Frames to analyse are queued on the GUI thread
// and analysed on a thread of Qt's global pool, one refresh at a time, so the
// GUI thread never waits for the analysis. Requests that come while a
// refresh runs collapse into one follow-up refresh.
class ScopeWidget : public QWidget
{
    Q_OBJECT

public:
    explicit ScopeWidget(const QString& name);
    ~ScopeWidget() override;

    virtual QString getTitle() = 0;
    virtual void setOrientation(Qt::Orientation orientation);

public slots:
    virtual void onNewFrame(const SharedFrame& frame);

protected:
    // Runs on a pool thread: drain the frame queue and render for the size.
    virtual void refreshScope(const QSize& size, bool full) = 0;
    virtual void requestRefresh();
    Q_INVOKABLE virtual void onRefreshThreadComplete();
    virtual void refreshInThread();

    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

    // The frame's audio passed through an audio-only copy of the frame and
    // the filter, fetched in the given format, which makes the filter do its
    // analysis. An invalid frame when the frame has no audio.
    static Mlt::Frame processAudio(const SharedFrame& frame, Mlt::Filter& filter,
                                   mlt_audio_format format);

    // Every scope's destructor calls this first: a running refresh calls
    // the scope's own refreshScope, which must not outlive the scope's
    // fields.
    void waitForRefresh();

    DataQueue<SharedFrame> m_queue;

private:
    QFuture<void> m_future;
    std::atomic<bool> m_refreshPending {false};
    QMutex m_mutex;
    bool m_forceRefresh = false;
    QSize m_size {0, 0};
};

#endif // SCOPEWIDGET_H
