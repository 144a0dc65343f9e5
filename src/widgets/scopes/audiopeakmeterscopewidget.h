#ifndef AUDIOPEAKMETERSCOPEWIDGET_H
#define AUDIOPEAKMETERSCOPEWIDGET_H

#include "scopewidget.h"

#include <Mlt.h>

class AudioMeterWidget;

// The peak level of each channel of the frames shown, measured by MLT's
// "audiolevel" filter, on a level meter.
class AudioPeakMeterScopeWidget : public ScopeWidget
{
    Q_OBJECT

public:
    AudioPeakMeterScopeWidget();
    ~AudioPeakMeterScopeWidget() override;

    QString getTitle() override;
    void setOrientation(Qt::Orientation orientation) override;

    // The meter's value of a channel whose sample peak is the given dB:
    // silence (minus infinity, or anything below -100) is -100 dB.
    static double peakToDb(double peak);

    AudioMeterWidget* meter() const { return m_audioMeter; }

protected:
    void refreshScope(const QSize& size, bool full) override;

private:
    Mlt::Filter* m_filter;
    AudioMeterWidget* m_audioMeter;
    int m_orientation = -1;
};

#endif // AUDIOPEAKMETERSCOPEWIDGET_H
