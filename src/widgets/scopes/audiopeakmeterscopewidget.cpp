/*
 * Finds the loudest sample of each channel in the queued frames and sends the levels to a meter.
 * refreshScope() gets a frame's audio as 16-bit samples, peakLevels() scans it and has levelToDb()
 * convert each peak, and a queued call passes the list to the meter. No level is kept from one
 * frame to the next.
 */
#include "audiopeakmeterscopewidget.h"

#include "audiometerwidget.h"

#include <logger.h>

#include <QVBoxLayout>

#include <cmath>
#include <cstdlib>


AudioPeakMeterScopeWidget::AudioPeakMeterScopeWidget()
    : ScopeWidget(QStringLiteral("AudioPeakMeter"))
    , m_audioMeter(nullptr)
{
    LOG_DEBUG() << "begin";
    // A queued call has to copy its arguments by their registered type, so this precedes the first
    // refreshScope().
    qRegisterMetaType<QVector<double>>("QVector<double>");
    setAutoFillBackground(true);
    auto layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    m_audioMeter = new AudioMeterWidget(this);
    m_audioMeter->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    m_audioMeter->setDbLabels({-50, -40, -35, -30, -25, -20, -15, -10, -5, 0, 3});
    layout->addWidget(m_audioMeter);
    LOG_DEBUG() << "end";
}

AudioPeakMeterScopeWidget::~AudioPeakMeterScopeWidget()
{
    waitForRefresh();
}

QString AudioPeakMeterScopeWidget::getTitle()
{
    return tr("Audio Peak Meter");
}

double AudioPeakMeterScopeWidget::levelToDb(double level)
{
    // The logarithm of 0 is minus infinity, so silence gets a finite floor. The smallest 16-bit
    // peak, 1 / 32768, is about -90.3 dB and stays above it.
    if (level == 0.0)
        return -100.0;
    return 20.0 * std::log10(level);
}

QVector<double> AudioPeakMeterScopeWidget::peakLevels(const int16_t* samples, int count,
                                                      int channels)
{
    QVector<double> levels;
    levels.reserve(channels);
    for (int c = 0; c < channels; ++c) {
        int peak = 0;
        // With 2 channels, sample 3 of channel 1 is at 3 * 2 + 1 = 7; the 64-bit product keeps
        // long audio from overflowing the index. Widening to int lets -32768 become 32768, which
        // is 0 dB. Null audio leaves each channel at -100 dB.
        for (int s = 0; samples && s < count; ++s)
            peak = qMax(peak, std::abs(int(samples[qint64(s) * channels + c])));
        levels << levelToDb(peak / 32768.0);
    }
    return levels;
}

void AudioPeakMeterScopeWidget::setOrientation(Qt::Orientation orientation)
{
    if (int(orientation) == m_orientation)
        return;
    if (orientation == Qt::Vertical) {
        // The scope is 8 larger than the meter both ways, for the layout's margins of 4 on each
        // side: 41 + 8 = 49 and 250 + 8 = 258.
        m_audioMeter->setMinimumSize(41, 250);
        setMinimumSize(49, 258);
        setMaximumSize(49, 508);
    } else {
        m_audioMeter->setMinimumSize(250, 41);
        setMinimumSize(258, 49);
        setMaximumSize(508, 49);
    }
    updateGeometry();
    m_orientation = orientation;
    m_audioMeter->setOrientation(orientation);
}

void AudioPeakMeterScopeWidget::refreshScope(const QSize&, bool)
{
    // MLT's "audiolevel" filter measures only the first 200 samples of a
    // frame (a tenth of a frame at 48 kHz and 25 fps), so a peak later in
    // the frame would never show; the scope reads every sample itself.
    SharedFrame sharedFrame;
    while (m_queue.tryPop(&sharedFrame)) {
        int samples = sharedFrame.get_audio_samples();
        int channels = sharedFrame.get_audio_channels();
        if (!sharedFrame.is_valid() || samples <= 0 || channels <= 0)
            continue;
        Mlt::Frame frame = sharedFrame.clone(true, false, false);
        mlt_audio_format format = mlt_audio_s16;
        int frequency = sharedFrame.get_audio_frequency();
        const auto audio = static_cast<const int16_t*>(
            frame.get_audio(format, frequency, channels, samples));
        // get_audio() takes the format by reference and may change it; samples of another type
        // must not be read as int16_t.
        if (!audio || format != mlt_audio_s16)
            continue;
        const QVector<double> levels = peakLevels(audio, samples, channels);
        QMetaObject::invokeMethod(m_audioMeter, "showAudio", Qt::QueuedConnection,
                                  Q_ARG(const QVector<double>&, levels));
    }
}
