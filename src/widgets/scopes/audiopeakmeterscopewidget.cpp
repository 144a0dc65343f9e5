#include "audiopeakmeterscopewidget.h"

#include "audiometerwidget.h"

#include <logger.h>
#include <mltcontroller.h>

#include <QVBoxLayout>


AudioPeakMeterScopeWidget::AudioPeakMeterScopeWidget()
    : ScopeWidget(QStringLiteral("AudioPeakMeter"))
    , m_filter(nullptr)
    , m_audioMeter(nullptr)
{
    LOG_DEBUG() << "begin";
    m_filter = new Mlt::Filter(Mlt::Controller::singleton()->profile(), "audiolevel");
    // The filter's plain levels are a scaled mean of the first samples'
    // magnitudes, which reads a sine about 1.6 dB above its peak; asked for
    // peaks, it reports each channel's sample peak in dB.
    m_filter->set("iec_scale", 0);
    m_filter->set("dbpeak", 1);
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
    delete m_filter;
}

QString AudioPeakMeterScopeWidget::getTitle()
{
    return tr("Audio Peak Meter");
}

double AudioPeakMeterScopeWidget::peakToDb(double peak)
{
    if (!(peak > -100.0))
        return -100.0;
    return peak;
}

void AudioPeakMeterScopeWidget::setOrientation(Qt::Orientation orientation)
{
    if (int(orientation) == m_orientation)
        return;
    if (orientation == Qt::Vertical) {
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
    SharedFrame sharedFrame;
    while (m_queue.tryPop(&sharedFrame)) {
        Mlt::Frame frame = processAudio(sharedFrame, *m_filter, mlt_audio_s16);
        if (!frame.is_valid())
            continue;
        const int channels = sharedFrame.get_audio_channels();
        QVector<double> levels;
        levels.reserve(channels);
        for (int i = 0; i < channels; ++i) {
            const QString name = QStringLiteral("meta.media.audio_level.%1").arg(i);
            levels << peakToDb(frame.get_double(name.toUtf8().constData()));
        }
        QMetaObject::invokeMethod(m_audioMeter, "showAudio", Qt::QueuedConnection,
                                  Q_ARG(const QVector<double>&, levels));
    }
}
