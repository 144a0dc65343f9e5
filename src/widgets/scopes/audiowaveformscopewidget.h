#ifndef AUDIOWAVEFORMSCOPEWIDGET_H
#define AUDIOWAVEFORMSCOPEWIDGET_H

#include "scopewidget.h"

#include <QElapsedTimer>
#include <QImage>
#include <QMutex>

// The waveform of the newest frame's audio, one strip per channel over a
// grid with "0" and "-inf" marks.
class AudioWaveformScopeWidget : public ScopeWidget
{
    Q_OBJECT

public:
    AudioWaveformScopeWidget();
    ~AudioWaveformScopeWidget() override;

    QString getTitle() override;

    // Copies of what paintEvent shows.
    QImage waveformImage();
    QImage gridImage();

protected:
    void refreshScope(const QSize& size, bool full) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void createGrid(const QSize& size);

    QImage m_renderWave;
    QElapsedTimer m_refreshTime;
    int m_graphTopPad = 0;
    int m_graphLeftPad = 0;
    int m_channels = 0;
    QMutex m_mutex;
    QImage m_displayWave;
    QImage m_displayGrid;
};

#endif // AUDIOWAVEFORMSCOPEWIDGET_H
