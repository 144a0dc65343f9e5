#ifndef VIDEOWAVEFORMSCOPEWIDGET_H
#define VIDEOWAVEFORMSCOPEWIDGET_H

#include "scopewidget.h"

#include <QElapsedTimer>
#include <QImage>
#include <QMutex>

// The luma waveform of the newest video frame: each column of the picture
// lights, for each of its pixels, the point at the height of its luma; points
// hit often grow brighter.
class VideoWaveformScopeWidget : public ScopeWidget
{
    Q_OBJECT

public:
    VideoWaveformScopeWidget();
    ~VideoWaveformScopeWidget() override;

    QString getTitle() override;

    // A copy of what paintEvent shows.
    QImage displayImage();

protected:
    void refreshScope(const QSize& size, bool full) override;
    void paintEvent(QPaintEvent* event) override;

private:
    SharedFrame m_frame;
    QImage m_renderImg;
    QElapsedTimer m_refreshTime;
    QMutex m_mutex;
    QImage m_displayImg;
};

#endif // VIDEOWAVEFORMSCOPEWIDGET_H
