/*
 * Runs the audio of the queued frames through an FFT filter, folds the filter's bins into the
 * bands of one table and hands the levels to a meter widget. The base class calls refreshScope on
 * a pool thread; it drains the queue, then calls processSpectrum once for the whole batch. The
 * filter carries the result between the two as properties, so the order matters: process first,
 * read the bins after.
 */
#include "audiospectrumscopewidget.h"

#include "audiometerwidget.h"

#include <logger.h>

#include <QVBoxLayout>

#include <cmath>

namespace {

struct Band
{
    float low;
    float high;
    const char* label;
};

// The bands must stay in ascending order with each high equal to the next low, because bandLevels
// walks them once alongside the bins. A bin exactly on a shared edge, such as 22 Hz, counts for
// the lower band.
const Band BAND_TAB[AudioSpectrumScopeWidget::BandCount] = {
    {18, 22, "20"},        {22, 28, "25"},        {28, 35, "31"},        {35, 45, "40"},
    {45, 56, "50"},        {56, 71, "63"},        {71, 90, "80"},        {90, 112, "100"},
    {112, 140, "125"},     {140, 179, "160"},     {179, 224, "200"},     {224, 282, "250"},
    {282, 353, "315"},     {353, 484, "400"},     {484, 560, "500"},     {560, 706, "630"},
    {706, 897, "800"},     {897, 1121, "1k"},     {1121, 1401, "1.3k"},  {1401, 1794, "1.6k"},
    {1794, 2242, "2k"},    {2242, 2803, "2.5k"},  {2803, 3531, "3.2k"},  {3531, 4484, "4k"},
    {4484, 5605, "5k"},    {5605, 7062, "6.3k"},  {7062, 8908, "8k"},    {8908, 11210, "10k"},
    {11210, 14012, "13k"}, {14012, 17936, "16k"}, {17936, 22421, "20k"},
};

} // namespace

AudioSpectrumScopeWidget::AudioSpectrumScopeWidget()
    : ScopeWidget(QStringLiteral("AudioSpectrum"))
    , m_filter(nullptr)
    , m_audioMeter(nullptr)
{
    LOG_DEBUG() << "begin";
    // The levels cross threads in a queued call, which can only copy argument types known to the
    // meta-type system.
    qRegisterMetaType<QVector<double>>("QVector<double>");
    m_filter = new Mlt::Filter(m_profile, "fft");
    m_filter->set("window_size", 8000);
    auto layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    m_audioMeter = new AudioMeterWidget(this);
    m_audioMeter->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    m_audioMeter->setDbLabels({-50, -40, -35, -30, -25, -20, -15, -10, -5, 0});
    m_audioMeter->setChannelLabels(bandLabels());
    m_audioMeter->setChannelLabelUnits(tr("Hz"));
    layout->addWidget(m_audioMeter);
    m_audioMeter->setOrientation(Qt::Vertical);
    m_audioMeter->setMinimumSize(200, 80);
    m_audioMeter->setMaximumSize(600, 600);
    setMinimumSize(204, 84);
    setMaximumSize(604, 604);
    LOG_DEBUG() << "end";
}

AudioSpectrumScopeWidget::~AudioSpectrumScopeWidget()
{
    // The worker uses m_filter, so it must have ended before the delete; the wait in the base
    // destructor would come too late for that.
    waitForRefresh();
    delete m_filter;
}

QString AudioSpectrumScopeWidget::getTitle()
{
    return tr("Audio Spectrum");
}

QStringList AudioSpectrumScopeWidget::bandLabels()
{
    QStringList labels;
    for (const Band& band : BAND_TAB)
        labels << QString::fromLatin1(band.label);
    return labels;
}

float AudioSpectrumScopeWidget::bandLow(int band)
{
    return BAND_TAB[band].low;
}

float AudioSpectrumScopeWidget::bandHigh(int band)
{
    return BAND_TAB[band].high;
}

// With a binWidth of 6, the bins at 0, 6 and 12 Hz are skipped, 18 Hz opens band 0, 24 Hz lies
// past its high edge of 22 and opens band 1, and 30 Hz opens band 2. Null bins skip the loop and
// leave each band at -1000 dB.
QVector<double> AudioSpectrumScopeWidget::bandLevels(const float* bins, int binCount,
                                                      double binWidth)
{
    QVector<double> bands(BandCount, 0.0);
    int b = 0;
    bool started = false;
    for (int i = 0; bins && i < binCount; ++i) {
        const double f = i * binWidth;
        if (!started) {
            if (f >= BAND_TAB[0].low) {
                bands[0] = bins[i];
                started = true;
            }
        } else if (f <= BAND_TAB[b].high) {
            if (bins[i] > bands[b])
                bands[b] = bins[i];
        } else {
            if (b == BandCount - 1)
                break;
            ++b;
            bands[b] = bins[i];
        }
    }
    // A magnitude of 1.0 gives 0 dB and 0.1 gives -20 dB; zero has no logarithm, hence the fixed
    // floor.
    for (double& v : bands)
        v = v > 0.0 ? 20.0 * std::log10(v) : -1000.0;
    return bands;
}

void AudioSpectrumScopeWidget::refreshScope(const QSize&, bool)
{
    bool processed = false;
    SharedFrame sharedFrame;
    while (m_queue.tryPop(&sharedFrame)) {
        Mlt::Frame frame = processAudio(sharedFrame, *m_filter, mlt_audio_s16);
        if (frame.is_valid())
            processed = true;
    }
    // When no queued frame had audio, the meter keeps the levels it shows.
    if (processed)
        processSpectrum();
}

void AudioSpectrumScopeWidget::processSpectrum()
{
    int size = 0;
    const auto bins = static_cast<const float*>(m_filter->get_data("bins", size));
    const int binCount = m_filter->get_int("bin_count");
    const double binWidth = m_filter->get_double("bin_width");
    // The filter keeps its bins as one array; never read past what it holds.
    const int available = size > 0 ? qMin(binCount, int(size / sizeof(float))) : binCount;
    const QVector<double> levels = bandLevels(bins, available, binWidth);
    // This runs on the pool thread while the meter belongs to the GUI thread, so the call is
    // queued with a copy of the levels.
    QMetaObject::invokeMethod(m_audioMeter, "showAudio", Qt::QueuedConnection,
                              Q_ARG(const QVector<double>&, levels));
}
