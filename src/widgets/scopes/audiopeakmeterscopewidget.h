#ifndef AUDIOPEAKMETERSCOPEWIDGET_H
#define AUDIOPEAKMETERSCOPEWIDGET_H

#include "scopewidget.h"

#include <QVector>

#include <cstdint>

class AudioMeterWidget;

// The sample peak of each channel of the frames shown, on a level meter.
class AudioPeakMeterScopeWidget : public ScopeWidget
{
    Q_OBJECT

public:
    AudioPeakMeterScopeWidget();
    ~AudioPeakMeterScopeWidget() override;

    QString getTitle() override;
    void setOrientation(Qt::Orientation orientation) override;

    // A linear amplitude in dB; silence (exactly 0) is -100 dB.
    static double levelToDb(double level);
    // Each channel's largest sample magnitude over the whole of interleaved
    // 16-bit audio, in dB of full scale.
    static QVector<double> peakLevels(const int16_t* samples, int count, int channels);

    AudioMeterWidget* meter() const { return m_audioMeter; }

protected:
    void refreshScope(const QSize& size, bool full) override;

private:
    AudioMeterWidget* m_audioMeter;
    int m_orientation = -1;
};

#endif // AUDIOPEAKMETERSCOPEWIDGET_H
