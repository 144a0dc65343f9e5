#ifndef AUDIOSPECTRUMSCOPEWIDGET_H
#define AUDIOSPECTRUMSCOPEWIDGET_H

#include "scopewidget.h"

#include <Mlt.h>

#include <QStringList>
#include <QVector>

class AudioMeterWidget;

// The audio of the frames shown in 31 third-octave bands from 20 Hz to
// 20 kHz, from the magnitudes of MLT's "fft" filter, on a level meter.
class AudioSpectrumScopeWidget : public ScopeWidget
{
    Q_OBJECT

public:
    static const int BandCount = 31;

    AudioSpectrumScopeWidget();
    ~AudioSpectrumScopeWidget() override;

    QString getTitle() override;

    // The label of each band, its centre frequency in Hz.
    static QStringList bandLabels();
    // The band edges in Hz.
    static float bandLow(int band);
    static float bandHigh(int band);
    // The loudest bin of each band in dB; a band that got no bin is -1000 dB.
    // Bins below the first band are ignored, and so are those after the
    // last band.
    static QVector<double> bandLevels(const float* bins, int binCount, double binWidth);

    AudioMeterWidget* meter() const { return m_audioMeter; }

protected:
    void refreshScope(const QSize& size, bool full) override;

private:
    void processSpectrum();

    // The filter is made on a profile of its own, which it needs for as long
    // as it lives: the analysis is of audio only.
    Mlt::Profile m_profile;
    Mlt::Filter* m_filter;
    AudioMeterWidget* m_audioMeter;
};

#endif // AUDIOSPECTRUMSCOPEWIDGET_H
