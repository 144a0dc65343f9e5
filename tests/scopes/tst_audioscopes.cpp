// The scopes on real MLT frames: a 1 kHz tone of a known level through the
// peak meter, the spectrum, the loudness meter and the audio waveform;
// colour frames through the video waveform; the scope controller's docks
// and menu on a test window. Setting ORVANTA_PANEL_SCREENSHOTS to a folder
// saves a picture of each dock there.

#include "audioloudnessscopewidget.h"
#include "audiometerwidget.h"
#include "audiopeakmeterscopewidget.h"
#include "audioscale.h"
#include "audiospectrumscopewidget.h"
#include "audiowaveformscopewidget.h"
#include "scopecontroller.h"
#include "scopedock.h"
#include "videowaveformscopewidget.h"

#include <mltcontroller.h>
#include <tamselsettings.h>
#include <testsupport.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QQuickItem>
#include <QRegularExpression>
#include <QQuickWidget>
#include <QScrollArea>
#include <QThreadPool>
#include <QToolButton>
#include <QtTest>

#include <Mlt.h>

#include <algorithm>
#include <cmath>
#include <memory>

// Expected band values: band index and dB.
using BandValues = QVector<QPair<int, double>>;

namespace {

// In milliseconds. It is an upper limit for the waits on worker threads and on conditions, which
// end as soon as they are met, so a large value costs time only when a test fails.
const int Timeout = 20000;

// A scope whose refresh the test calls itself, on its own thread.
template<class Scope>
class Direct : public Scope
{
public:
    // Puts the frame straight into the scope's queue without going through onNewFrame, so nothing
    // is drawn until the test asks. The "this->" is required because the member comes from a base
    // class that depends on the template parameter.
    void feed(const SharedFrame& frame) { this->m_queue.push(frame); }
    // Runs the refresh to its end before returning, so images can be read straight afterwards.
    // Passing true for full forces a drawing that a scope might otherwise put off.
    void refresh(const QSize& size, bool full) { this->refreshScope(size, full); }
};

// An audio frame of a "tone" producer, fetched as interleaved 16-bit
// samples, as the display hands them on.
SharedFrame toneFrame(Mlt::Profile& profile, int position, double level, int channels,
                      int frequency = 1000)
{
    Mlt::Producer tone(profile, "tone");
    tone.set("frequency", frequency);
    tone.set("level", level);
    // Seeking first gives each frame its place in the tone, so frames fetched for rising positions
    // follow one another as in playback.
    tone.seek(position);
    // get_frame hands over a new object that the caller must delete, which the unique_ptr does.
    std::unique_ptr<Mlt::Frame> frame(tone.get_frame());
    mlt_audio_format format = mlt_audio_s16;
    int sampleRate = 48000;
    int count = channels;
    // At 25 frames a second and 48000 Hz this is 1920 samples per channel. The rate must agree
    // with the one initTestCase sets on the profile.
    int samples = mlt_audio_calculate_frame_samples(25.0, sampleRate, position);
    // The arguments are passed by reference and can come back changed, which is why the requested
    // channel count is copied into a local first. The call also renders the audio into the frame,
    // so the scope finds samples already there.
    frame->get_audio(format, sampleRate, count, samples);
    return SharedFrame(*frame);
}

// A picture of a "color" producer in the given layout and size.
SharedFrame colourFrame(Mlt::Profile& profile, const char* colour, mlt_image_format format,
                        int width, int height)
{
    Mlt::Producer producer(profile, "color", colour);
    std::unique_ptr<Mlt::Frame> frame(producer.get_frame());
    int w = width;
    int h = height;
    // Renders the picture now, in the layout the test wants to present. Width, height and format
    // go in as requests and can be altered by the call, so the locals protect the caller's values.
    frame->get_image(format, w, h);
    return SharedFrame(*frame);
}

void saveScreenshot(QWidget* widget, const QString& name)
{
    // Without the variable nothing is written, so an ordinary test run leaves no files behind.
    const QString folder = qEnvironmentVariable("ORVANTA_PANEL_SCREENSHOTS");
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    widget->grab().save(QDir(folder).filePath(name + ".png"));
}

int maximumIndex(const QVector<double>& values)
{
    // Equal maxima give the first index. An empty list would give 0, which looks like a valid
    // band, so callers make sure there are 31 levels before they ask.
    return int(std::max_element(values.begin(), values.end()) - values.begin());
}

// The rows of an image column that are not transparent, as runs.
int runsInColumn(const QImage& image, int x)
{
    // A run begins where a lit pixel follows an unlit one or the top edge. Lit rows 0, 1 and 5
    // make two runs, so a line counts once however thick it is. A null image has no rows and gives
    // 0.
    int runs = 0;
    bool inside = false;
    for (int y = 0; y < image.height(); ++y) {
        const bool lit = qAlpha(image.pixel(x, y)) > 0;
        if (lit && !inside)
            ++runs;
        inside = lit;
    }
    return runs;
}

} // namespace

// Takes the scopes from their static calculations up to docks in a window. Two ways of feeding are
// used: Direct queues frames and refreshes on the test's thread, while the other tests go through
// onNewFrame or the controller's newFrame signal, where work is done in the global thread pool. On
// that second way a test waits for the pool and then processes events before it trusts a result,
// because values reach the widgets through the event loop.
class TestAudioScopes : public QObject
{
    Q_OBJECT

private:
    // Shared by all tests, since every producer needs a profile. It is created in initTestCase and
    // deleted in cleanupTestCase after the workers have finished.
    Mlt::Profile* m_profile = nullptr;

private slots:
    void initTestCase()
    {
        QVERIFY(Mlt::Controller::singleton());
        m_profile = new Mlt::Profile();
        m_profile->set_frame_rate(25, 1);
        m_profile->set_width(320);
        m_profile->set_height(240);
        // Qt must know the type by name before it can carry a SharedFrame through a queued signal
        // between threads.
        qRegisterMetaType<SharedFrame>("SharedFrame");
    }
    void cleanupTestCase()
    {
        // Tasks still in the pool may hold frames made with the profile, so they have to end
        // before it is deleted.
        QVERIFY(QThreadPool::globalInstance()->waitForDone(Timeout));
        delete m_profile;
    }

    void peakLevelToDb_data()
    {
        // The conversion is 20 x log10(level): 0.5 gives -6.0206 and 0.1 gives -20. The logarithm
        // of 0 is minus infinity, so silence needs the fixed value -100.
        QTest::addColumn<double>("level");
        QTest::addColumn<double>("dB");
        QTest::newRow("silence") << 0.0 << -100.0;
        QTest::newRow("full scale") << 1.0 << 0.0;
        QTest::newRow("half") << 0.5 << -6.0206;
        QTest::newRow("a tenth") << 0.1 << -20.0;
    }
    void peakLevelToDb()
    {
        QFETCH(double, level);
        QFETCH(double, dB);
        QVERIFY(std::fabs(AudioPeakMeterScopeWidget::levelToDb(level) - dB) < 1e-4);
    }

    void peakLevels_data()
    {
        QTest::addColumn<QVector<qint16>>("samples");
        QTest::addColumn<int>("channels");
        QTest::addColumn<QVector<double>>("levels");
        QTest::newRow("silence") << QVector<qint16>({0, 0, 0, 0}) << 2
                                 << QVector<double>({-100.0, -100.0});
        // Samples are interleaved, so the left channel holds 16384 and 0 and the right one 0 and
        // -3277. 16384 / 32768 = 0.5 gives -6.02 dB, and 3277 / 32768, about 0.1, gives -20 dB.
        // The negative sample counts by its size.
        QTest::newRow("channels apart") << QVector<qint16>({16384, 0, 0, -3277}) << 2
                                        << QVector<double>({-6.0206, -20.0});
        // The positive counterpart of -32768 does not fit in 16 bits. Its magnitude has to be
        // taken in a wider type to come out as full scale, 0 dB.
        QTest::newRow("negative full scale") << QVector<qint16>({-32768, 100}) << 1
                                             << QVector<double>({0.0});
        QTest::newRow("last sample counts") << QVector<qint16>({0, 0, 0, 0, 0, 16384}) << 3
                                            << QVector<double>({-100.0, -100.0, -6.0206});
    }
    void peakLevels()
    {
        QFETCH(QVector<qint16>, samples);
        QFETCH(int, channels);
        QFETCH(QVector<double>, levels);
        // The second argument is the number of samples per channel, not the length of the array:
        // six values in three channels are two samples each.
        const QVector<double> result = AudioPeakMeterScopeWidget::peakLevels(
            reinterpret_cast<const int16_t*>(samples.constData()), samples.size() / channels,
            channels);
        QCOMPARE(result.size(), levels.size());
        for (int i = 0; i < levels.size(); ++i)
            QVERIFY2(std::fabs(result.at(i) - levels.at(i)) < 1e-3, qPrintable(QString::number(result.at(i))));
    }

    void spectrumBands_data()
    {
        QTest::addColumn<double>("binWidth");
        QTest::addColumn<QVector<float>>("bins");
        QTest::addColumn<BandValues>("expected");
        // Bin i lies at i x the bin width.
        QVector<float> at18(4, 0.f);
        // A band that receives no bin reads -1000 dB, far below any real level, which is what band
        // 1 is expected to show here.
        at18[3] = 0.5f; // 18 Hz with 6 Hz bins
        QTest::newRow("a bin exactly at 18 Hz starts band 0")
            << 6.0 << at18 << BandValues({{0, 20 * std::log10(0.5)}, {1, -1000.0}});
        QVector<float> below(3, 1.f); // 0, 6 and 12 Hz
        QTest::newRow("bins below 18 Hz are ignored")
            << 6.0 << below << BandValues({{0, -1000.0}});
        // 1 Hz bins: 22 Hz is band 0's high edge.
        QVector<float> edge(24, 0.f);
        edge[18] = 0.1f;
        // The full-scale bin at 22 Hz outweighs the 0.1 at 18 Hz, so band 0 reads 0 dB: a band
        // takes its strongest bin and not a sum. If 22 Hz went to band 1 instead, both expected
        // values would be wrong.
        edge[22] = 1.0f;
        edge[23] = 0.01f;
        QTest::newRow("a bin at a band's high edge stays in the band")
            << 1.0 << edge
            << BandValues({{0, 0.0}, {1, 20 * std::log10(0.01)}, {2, -1000.0}});
        // 100 Hz bins: bin 1 (100 Hz) is past band 0, yet goes to band 1 only.
        // 100 Hz bins: bin 1 (100 Hz) starts band 0, and each bin after it,
        // however far past the next band's edge, moves on by one band only.
        QTest::newRow("the band advances by one however far the bin lies")
            << 100.0 << QVector<float>({0.9f, 0.5f, 0.25f, 0.125f})
            << BandValues({{0, 20 * std::log10(0.5)},
                           {1, 20 * std::log10(0.25)},
                           {2, 20 * std::log10(0.125)},
                           {3, -1000.0}});
        // 1 Hz bins: band 30 ends at 22421 Hz; what lies above is ignored.
        QVector<float> top(22500, 0.f);
        top[20000] = 0.25f;
        // This bin lies exactly on the last edge and still counts, giving about -6 dB. The
        // full-scale bins above it would raise the band to 0 dB if they were let in.
        top[22421] = 0.5f;
        top[22422] = 1.0f;
        top[22499] = 1.0f;
        QTest::newRow("bins after the last band are ignored")
            << 1.0 << top << BandValues({{30, 20 * std::log10(0.5)}});
        // With nothing to read the function must still return all its bands, each at the empty
        // value; band 17 stands for the rest.
        QTest::newRow("no bins") << 6.0 << QVector<float>() << BandValues({{17, -1000.0}});
    }
    void spectrumBands()
    {
        QFETCH(double, binWidth);
        QFETCH(QVector<float>, bins);
        QFETCH(BandValues, expected);
        const QVector<double> bands
            = AudioSpectrumScopeWidget::bandLevels(bins.constData(), bins.size(), binWidth);
        // The number of bands does not depend on the number of bins. It is checked before the loop
        // because the expected entries index into the result.
        QCOMPARE(bands.size(), 31);
        for (const auto& band : expected)
            QVERIFY2(std::fabs(bands.at(band.first) - band.second) < 1e-4,
                     qPrintable(QString("band %1: %2").arg(band.first).arg(bands.at(band.first))));
    }

    void bandTable()
    {
        const QStringList labels = AudioSpectrumScopeWidget::bandLabels();
        QCOMPARE(labels.size(), 31);
        QCOMPARE(labels.first(), QString("20"));
        // The tone tests rely on this index: a 1 kHz tone is expected to make band 17 the loudest.
        QCOMPARE(labels.at(17), QString("1k"));
        QCOMPARE(labels.last(), QString("20k"));
        // Every band starts where the one before ends.
        for (int b = 1; b < 31; ++b)
            QCOMPARE(AudioSpectrumScopeWidget::bandLow(b), AudioSpectrumScopeWidget::bandHigh(b - 1));
        // With no gaps between neighbours, these two ends fix the whole covered range, from 18 to
        // 22421 Hz, on which the edge cases in spectrumBands_data depend.
        QCOMPARE(AudioSpectrumScopeWidget::bandLow(0), 18.f);
        QCOMPARE(AudioSpectrumScopeWidget::bandHigh(30), 22421.f);
    }

    // The tone's level in dB, read back by the peak meter through MLT's
    // "audiolevel" filter, and the spectrum's loudest band.
    void toneThroughPeakMeterAndSpectrum_data()
    {
        QTest::addColumn<double>("level");
        QTest::addColumn<int>("channels");
        QTest::newRow("-6 dB stereo") << -6.0 << 2;
        QTest::newRow("-20 dB mono") << -20.0 << 1;
        QTest::newRow("0 dB six channels") << 0.0 << 6;
    }
    void toneThroughPeakMeterAndSpectrum()
    {
        QFETCH(double, level);
        QFETCH(int, channels);
        AudioPeakMeterScopeWidget peak;
        AudioSpectrumScopeWidget spectrum;
        peak.resize(60, 300);
        spectrum.resize(400, 300);
        peak.show();
        spectrum.show();
        for (int position = 0; position < 5; ++position) {
            const SharedFrame frame = toneFrame(*m_profile, position, level, channels);
            // Confirms that the tone really came back with the requested channels, as get_audio
            // could have changed the count.
            QCOMPARE(frame.get_audio_channels(), channels);
            peak.onNewFrame(frame);
            spectrum.onNewFrame(frame);
            // Each frame's analysis reaches its meter before the next comes,
            // so no frame is dropped from the queues.
            QTRY_COMPARE_WITH_TIMEOUT(peak.meter()->levels().size(), channels, Timeout);
            // From the second frame on the meter already has the right number of levels and the
            // check above passes at once. Waiting for the pool and then processing events is what
            // makes sure this frame's result has arrived.
            QVERIFY(QThreadPool::globalInstance()->waitForDone(Timeout));
            QCoreApplication::processEvents();
        }
        const QVector<double> levels = peak.meter()->levels();
        // Half a dB of tolerance allows for where the samples fall on the wave. Each channel is
        // checked, since the tone is the same in all of them.
        for (double measured : levels)
            QVERIFY2(std::fabs(measured - level) < 0.5, qPrintable(QString::number(measured)));
        QTRY_COMPARE_WITH_TIMEOUT(spectrum.meter()->levels().size(), 31, Timeout);
        QCOMPARE(maximumIndex(spectrum.meter()->levels()), 17);
    }

    // A click anywhere in a frame is that frame's peak.
    void peakAnywhereInTheFrame_data()
    {
        QTest::addColumn<int>("sample");
        QTest::newRow("first sample") << 0;
        QTest::newRow("inside the first 200") << 150;
        QTest::newRow("middle") << 1000;
        QTest::newRow("last sample") << 1919;
    }
    void peakAnywhereInTheFrame()
    {
        QFETCH(int, sample);
        const int samples = 1920;
        const int channels = 2;
        // The frame is built with MLT's C functions so that a single sample can be set, which the
        // tone producer cannot do.
        mlt_frame raw = mlt_frame_init(nullptr);
        const int size = samples * channels * int(sizeof(int16_t));
        // The memory comes from MLT's pool because the frame will own it and give it back with
        // mlt_pool_release, the matching function passed below.
        auto buffer = static_cast<int16_t*>(mlt_pool_alloc(size));
        std::fill(buffer, buffer + samples * channels, int16_t(0));
        // Interleaved stereo puts the left sample of pair n at index 2n, so sample 1919 is at 3838
        // and the right channel stays silent throughout.
        buffer[sample * channels] = 16384; // -6.02 dB on the left channel
        mlt_frame_set_audio(raw, buffer, mlt_audio_s16, size, mlt_pool_release);
        mlt_properties properties = MLT_FRAME_PROPERTIES(raw);
        // The buffer alone does not say how it is laid out. These properties give whoever reads
        // the frame the rate, channel count and sample count.
        mlt_properties_set_int(properties, "audio_frequency", 48000);
        mlt_properties_set_int(properties, "audio_channels", channels);
        mlt_properties_set_int(properties, "audio_samples", samples);
        Mlt::Frame frame(raw);
        // The wrapper took its own reference, so this gives up the one from mlt_frame_init. The
        // frame lives on until the wrapper and any other holders let go.
        mlt_frame_close(raw);

        Direct<AudioPeakMeterScopeWidget> peak;
        peak.feed(SharedFrame(frame));
        peak.refresh(QSize(60, 300), false);
        QTRY_COMPARE_WITH_TIMEOUT(peak.meter()->levels().size(), 2, Timeout);
        QVERIFY2(std::fabs(peak.meter()->levels().at(0) + 6.02) < 0.1,
                 qPrintable(QString::number(peak.meter()->levels().at(0))));
        // The silent channel can be compared exactly because silence is a fixed value and not the
        // result of a logarithm.
        QCOMPARE(peak.meter()->levels().at(1), -100.0);
    }

    void silenceReadsMinus100()
    {
        Direct<AudioPeakMeterScopeWidget> peak;
        // A tone at -1000 dB is so faint that its 16-bit samples round to 0, which makes it a
        // silent frame with proper audio properties.
        peak.feed(toneFrame(*m_profile, 0, -1000.0, 2));
        peak.refresh(QSize(60, 300), false);
        QTRY_COMPARE_WITH_TIMEOUT(peak.meter()->levels(), QVector<double>({-100.0, -100.0}), Timeout);
    }

    void spectrumFollowsTheTone_data()
    {
        // There are ten bands to each factor of ten in frequency, so 100 Hz is band 7 and 1 kHz
        // band 17. Low, middle and high tones together would show a wrong bin width, which a
        // single frequency might hide.
        QTest::addColumn<int>("frequency");
        QTest::addColumn<int>("band");
        QTest::newRow("100 Hz") << 100 << 7;
        QTest::newRow("1 kHz") << 1000 << 17;
        QTest::newRow("5 kHz") << 5000 << 24;
    }
    void spectrumFollowsTheTone()
    {
        QFETCH(int, frequency);
        QFETCH(int, band);
        Direct<AudioSpectrumScopeWidget> spectrum;
        for (int position = 0; position < 5; ++position)
            spectrum.feed(toneFrame(*m_profile, position, -10.0, 2, frequency));
        // All five frames are queued before this one refresh, so 5 x 1920 = 9600 consecutive
        // samples are at hand for the analysis.
        spectrum.refresh(QSize(400, 300), false);
        QTRY_COMPARE_WITH_TIMEOUT(spectrum.meter()->levels().size(), 31, Timeout);
        QCOMPARE(maximumIndex(spectrum.meter()->levels()), band);
    }

    void loudnessGraphsAndReset()
    {
        // Has to come before the scope is created, because the checks below expect the view and
        // the menu to start with the peak meter on.
        TamselSettings::singleton().setLoudnessScopeShowMeter("peak", true);
        auto scope = new AudioLoudnessScopeWidget;
        QMainWindow window;
        window.setCentralWidget(scope);
        window.resize(320, 320);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The root object does not exist until the view has loaded its QML, so the pointer is
        // fetched only after this wait.
        QTRY_VERIFY_WITH_TIMEOUT(scope->view()->rootObject(), Timeout);
        QQuickItem* root = scope->view()->rootObject();
        QCOMPARE(root->property("enablePeak").toBool(), true);
        auto configure = scope->findChild<QToolButton*>("configureGraphsButton");
        QVERIFY(configure);
        QVERIFY(!configure->icon().pixmap(16, 16).isNull());

        // Switching "Peak" off: the filter stops computing it, the view hides
        // it, the setting remembers it, and the value is no longer sent.
        QAction* peakAction = nullptr;
        for (QAction* action : scope->findChild<QMenu*>()->actions())
            if (action->text() == "Peak")
                peakAction = action;
        QVERIFY(peakAction);
        QVERIFY(peakAction->isChecked());
        peakAction->trigger();
        QCOMPARE(TamselSettings::singleton().loudnessScopeShowMeter("peak"), false);
        QCOMPARE(scope->filterValue("calc_peak"), 0.0);
        // The root is fetched again after the switch and not reused, so the test does not depend
        // on the view keeping the same object.
        root = scope->view()->rootObject();
        QVERIFY(root);
        QCOMPARE(root->property("enablePeak").toBool(), false);
        // Remembered so that the frames below can be shown to leave it alone. A hidden meter must
        // not go on receiving values.
        const QVariant peakBefore = root->property("peak");

        // Ten frames at 25 a second are 400 ms, the length of the window over which momentary
        // loudness is measured.
        for (int position = 0; position < 10; ++position)
            scope->onNewFrame(toneFrame(*m_profile, position, -10.0, 2));
        QTRY_VERIFY_WITH_TIMEOUT(root->property("momentary").toDouble() > -60.0, Timeout);
        // The true peak of a -10 dB tone does arrive, which shows that the unchanged peak further
        // down is due to the switch and not to missing values.
        QVERIFY(root->property("truePeak").toDouble() > -12.0);
        QCOMPARE(root->property("peak"), peakBefore);
        QTRY_VERIFY_WITH_TIMEOUT(scope->timeLabel()->text() != "00:00:00:00", Timeout);
        saveScreenshot(&window, "audio-loudness");

        // A result still on its way would write an old time into the label after the reset, so the
        // workers are drained and their results delivered first.
        QVERIFY(QThreadPool::globalInstance()->waitForDone(Timeout));
        QCoreApplication::processEvents();
        QPushButton* reset = nullptr;
        for (QPushButton* button : scope->findChildren<QPushButton*>())
            if (button->text() == "Reset")
                reset = button;
        QVERIFY(reset);
        reset->click();
        QCOMPARE(scope->timeLabel()->text(), QString("00:00:00:00"));
        scope->onNewFrame(toneFrame(*m_profile, 0, -10.0, 2));
        // One frame after the reset the time reads one frame, not eleven: the measurement starts
        // anew and the label is not merely blanked.
        QTRY_COMPARE_WITH_TIMEOUT(scope->timeLabel()->text(), QString("00:00:00:01"), Timeout);

        // Switches the peak meter on again, which also leaves the stored setting as it was at the
        // start of the test.
        peakAction->trigger();
        QCOMPARE(TamselSettings::singleton().loudnessScopeShowMeter("peak"), true);
    }

    void waveformGridFollowsChannels()
    {
        Direct<AudioWaveformScopeWidget> scope;
        const QSize size(300, 200);
        scope.feed(toneFrame(*m_profile, 0, -6.0, 2));
        scope.refresh(size, false);
        // A column near the right edge crosses only the horizontal grid lines. Each channel's
        // strip contributes three of them, so stereo gives 6 runs and mono 3.
        const int x = size.width() - 3;
        QCOMPARE(runsInColumn(scope.gridImage(), x), 6);
        // Checks the waveform in its own image, apart from the grid, so the grid lines cannot be
        // mistaken for a drawn tone.
        QVERIFY(runsInColumn(scope.waveformImage(), size.width() / 2) > 0);
        // A mono frame after stereo ones redraws the grid with one strip,
        // however soon it comes.
        scope.feed(toneFrame(*m_profile, 1, -6.0, 1));
        scope.refresh(size, false);
        QCOMPARE(runsInColumn(scope.gridImage(), x), 3);
    }

    void waveformRedrawsAtMostEvery90ms()
    {
        Direct<AudioWaveformScopeWidget> scope;
        const QSize size(300, 200);
        scope.feed(toneFrame(*m_profile, 0, -6.0, 2));
        scope.refresh(size, false);
        const QImage first = scope.waveformImage();
        QElapsedTimer clock;
        // The clock starts after the first drawing is complete, so it reads slightly less than the
        // picture's true age. Comparing with 80 and not 90 leaves a margin for that.
        clock.start();
        scope.feed(toneFrame(*m_profile, 0, -40.0, 2));
        scope.refresh(size, false);
        // Only a refresh within 90 ms of the drawing keeps the picture; a
        // machine that stalled longer has rightly drawn again.
        if (clock.elapsed() < 80)
            QCOMPARE(scope.waveformImage(), first);
        // A forced refresh draws the quieter frame at once.
        scope.feed(toneFrame(*m_profile, 0, -40.0, 2));
        scope.refresh(size, true);
        // This holds even on a stalled machine where the refresh before had already drawn: either
        // way the picture now shows the -40 dB frame.
        QVERIFY(scope.waveformImage() != first);
    }

    void videoWaveformLuma_data()
    {
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("format");
        QTest::addColumn<uint>("pixel");
        // Every pixel of a plain picture has the same luma, so each column collects as many hits
        // on one row as the picture is high. A hit adds 15 to all four bytes: 10 hits make 150, or
        // 0x96, 17 make exactly 255, and 48 are held at 255.
        QTest::newRow("10 hits") << 10 << int(mlt_image_yuv420p) << 0x96969696u;
        QTest::newRow("17 hits are opaque white") << 17 << int(mlt_image_yuv420p) << 0xFFFFFFFFu;
        QTest::newRow("more stay white") << 48 << int(mlt_image_yuv420p) << 0xFFFFFFFFu;
    }
    void videoWaveformLuma()
    {
        QFETCH(int, height);
        QFETCH(int, format);
        QFETCH(uint, pixel);
        Direct<VideoWaveformScopeWidget> scope;
        scope.feed(colourFrame(*m_profile, "black", mlt_image_format(format), 64, height));
        scope.refresh(QSize(10, 10), true);
        const QImage image = scope.displayImage();
        // The picture has one column per image column and one row per luma value. It does not
        // depend on the 10 x 10 size passed to the refresh.
        QCOMPARE(image.size(), QSize(64, 256));
        for (int x = 0; x < 64; ++x) {
            // Black has luma 16 in this format and brighter values lie higher, so its trace is on
            // row 255 - 16 = 239. Row 200 stands for luma 55, which does not occur, and must stay
            // transparent.
            QCOMPARE(uint(image.pixel(x, 239)), pixel);
            QCOMPARE(uint(image.pixel(x, 200)), 0u);
        }
    }

    // A packed RGB picture holds no luma plane: its bytes are not read as
    // one, and a frame that cannot be converted draws nothing.
    void videoWaveformSkipsPackedPictures()
    {
        Direct<VideoWaveformScopeWidget> scope;
        scope.feed(colourFrame(*m_profile, "white", mlt_image_rgba, 64, 48));
        scope.refresh(QSize(10, 10), true);
        QVERIFY(scope.displayImage().isNull());
        // The same scope then draws a planar frame, so the null image before came from the packed
        // layout and not from a scope that never draws.
        scope.feed(colourFrame(*m_profile, "black", mlt_image_yuv420p, 64, 48));
        scope.refresh(QSize(10, 10), true);
        QCOMPARE(uint(scope.displayImage().pixel(0, 239)), 0xFFFFFFFFu);
    }

    void videoWaveformWidthChangeAndInvalidFrame()
    {
        Direct<VideoWaveformScopeWidget> scope;
        scope.feed(colourFrame(*m_profile, "white", mlt_image_yuv420p, 64, 32));
        scope.refresh(QSize(10, 10), true);
        QCOMPARE(scope.displayImage().width(), 64);
        scope.feed(colourFrame(*m_profile, "black", mlt_image_yuv420p, 32, 32));
        scope.refresh(QSize(10, 10), true);
        QCOMPARE(scope.displayImage().width(), 32);
        QCOMPARE(uint(scope.displayImage().pixel(0, 239)), 0xFFFFFFFFu);
        // An invalid frame draws nothing; the swap shows the picture drawn
        // before.
        scope.feed(SharedFrame());
        scope.refresh(QSize(10, 10), true);
        QCOMPARE(scope.displayImage().width(), 64);
        // The picture that returns is the first one, which was white. Luma 235 puts its trace on
        // row 20, so row 239 is empty, unlike in the black picture shown just before.
        QCOMPARE(uint(scope.displayImage().pixel(0, 239)), 0u);
    }

    void controllerDocksAndMenu()
    {
        QMainWindow window;
        QMenu* viewMenu = window.menuBar()->addMenu("View");
        auto controller = new ScopeController(&window, viewMenu);
        window.resize(900, 700);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        QMenu* scopes = viewMenu->findChild<QMenu*>();
        QVERIFY(scopes);
        QCOMPARE(scopes->title(), QString("Scopes"));
        QStringList entries;
        for (QAction* action : scopes->actions()) {
            entries << action->text();
            QVERIFY(action->isCheckable());
            QVERIFY(!action->isChecked());
        }
        // The menu order is part of the check. There is no entry for the video waveform, which the
        // controller does not create.
        QCOMPARE(entries, QStringList({"Audio Loudness", "Audio Peak Meter", "Audio Spectrum",
                                       "Audio Waveform"}));
        const QList<ScopeDock*> docks = window.findChildren<ScopeDock*>();
        QCOMPARE(docks.size(), 4);
        QStringList names;
        for (ScopeDock* dock : docks) {
            names << dock->objectName();
            QVERIFY(dock->isHidden());
            QCOMPARE(window.dockWidgetArea(dock), Qt::RightDockWidgetArea);
        }
        // Sorted because the test cares which docks exist and not in what order findChildren lists
        // them.
        names.sort();
        QCOMPARE(names, QStringList({"AudioLoudnessMeterDock", "AudioPeakMeterDock",
                                     "AudioSpectrumDock", "AudioWaveformDock"}));

        auto peakDock = window.findChild<ScopeDock*>("AudioPeakMeterDock");
        // The cast has no run-time check. It relies on the dock of this name holding the peak
        // meter scope.
        auto peak = static_cast<AudioPeakMeterScopeWidget*>(peakDock->scope());
        // A hidden dock's scope gets no frames.
        emit controller->newFrame(toneFrame(*m_profile, 0, -6.0, 2));
        // Empty levels prove something only once all work has ended and its results have been
        // delivered. Checked right after the signal, they would be empty in any case.
        QVERIFY(QThreadPool::globalInstance()->waitForDone(Timeout));
        QCoreApplication::processEvents();
        QVERIFY(peak->meter()->levels().isEmpty());

        for (QAction* action : scopes->actions())
            action->trigger();
        for (ScopeDock* dock : docks)
            QVERIFY(dock->isVisible());
        // Checking again makes no second connection.
        peakDock->toggleViewAction()->toggled(true);
        for (int position = 0; position < 8; ++position) {
            emit controller->newFrame(toneFrame(*m_profile, position, -6.0, 2));
            // Draining the pool and the events after each frame lets every open scope finish with
            // it before the next arrives.
            QVERIFY(QThreadPool::globalInstance()->waitForDone(Timeout));
            QCoreApplication::processEvents();
        }
        QTRY_COMPARE_WITH_TIMEOUT(peak->meter()->levels().size(), 2, Timeout);
        auto spectrumDock = window.findChild<ScopeDock*>("AudioSpectrumDock");
        auto spectrum = static_cast<AudioSpectrumScopeWidget*>(spectrumDock->scope());
        QTRY_COMPARE_WITH_TIMEOUT(spectrum->meter()->levels().size(), 31, Timeout);
        QCOMPARE(maximumIndex(spectrum->meter()->levels()), 17);
        QTest::qWait(0);
        saveScreenshot(&window, "scope-window");
        for (ScopeDock* dock : docks)
            saveScreenshot(dock, dock->objectName());

        // Unchecking hides the dock and must also cut off its frames. The frame sent afterwards is
        // at -30 dB against -6 before, so the meter would visibly change if it still got through.
        peakDock->toggleViewAction()->trigger();
        QVERIFY(!peakDock->isVisible());
        const QVector<double> before = peak->meter()->levels();
        emit controller->newFrame(toneFrame(*m_profile, 9, -30.0, 2));
        QVERIFY(QThreadPool::globalInstance()->waitForDone(Timeout));
        QCoreApplication::processEvents();
        QCOMPARE(peak->meter()->levels(), before);
    }

    // Each scope in a dock of its own size, fed with the tone (or colour
    // frames), as a user would float it.
    void dockPictures_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QSize>("size");
        // The peak meter appears twice because its layout turns with the dock's shape; the other
        // scopes need one size each.
        QTest::newRow("loudness") << "AudioLoudnessMeterDock" << QSize(320, 340);
        QTest::newRow("peak meter, lying") << "AudioPeakMeterDock" << QSize(480, 80);
        QTest::newRow("peak meter, upright") << "AudioPeakMeterDock" << QSize(90, 420);
        QTest::newRow("spectrum") << "AudioSpectrumDock" << QSize(480, 280);
        QTest::newRow("waveform") << "AudioWaveformDock" << QSize(480, 280);
    }
    void dockPictures()
    {
        QFETCH(QString, name);
        QFETCH(QSize, size);
        QMainWindow window;
        QMenu menu;
        auto controller = new ScopeController(&window, &menu);
        window.resize(200, 200);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto dock = window.findChild<ScopeDock*>(name);
        QVERIFY(dock);
        dock->setFloating(true);
        // Triggering the action is what shows the dock and starts its frames, as from the menu.
        // The size is set afterwards so that it applies to the floating, visible window.
        dock->toggleViewAction()->trigger();
        dock->resize(size);
        QVERIFY(QTest::qWaitForWindowExposed(dock));
        for (int position = 0; position < 6; ++position) {
            // The level steps from -12 to -9 dB halfway through, so the pictures show a change and
            // not one constant tone.
            emit controller->newFrame(toneFrame(*m_profile, position, position < 3 ? -12.0 : -9.0, 2));
            QVERIFY(QThreadPool::globalInstance()->waitForDone(Timeout));
            QCoreApplication::processEvents();
        }
        QEvent change(QEvent::PaletteChange);
        // A palette change makes the scope refresh by force. sendEvent delivers it at once, so
        // waiting for the pool just below covers the work it starts.
        QCoreApplication::sendEvent(dock->scope(), &change);
        QVERIFY(QThreadPool::globalInstance()->waitForDone(Timeout));
        QCoreApplication::processEvents();
        // The forced refresh had no frame left and drew an empty waveform;
        // the next drawing comes with a frame once its clock allows.
        if (auto waveform = qobject_cast<AudioWaveformScopeWidget*>(dock->scope())) {
            // Continues after the six frames already sent. The condition is evaluated anew on each
            // try, so every try sends one more frame until the waveform has something in its
            // middle column.
            int position = 6;
            QTRY_VERIFY_WITH_TIMEOUT(
                [&] {
                    emit controller->newFrame(toneFrame(*m_profile, position++, -9.0, 2));
                    QThreadPool::globalInstance()->waitForDone(Timeout);
                    QCoreApplication::processEvents();
                    const QImage image = waveform->waveformImage();
                    return !image.isNull() && runsInColumn(image, image.width() / 2) > 0;
                }(),
                Timeout);
        }
        // The view takes the values at a drawing, and a frame that comes
        // within the scope's refresh interval of the last one may wait for
        // the next: frames keep coming until the view shows the level.
        if (auto loudness = qobject_cast<AudioLoudnessScopeWidget*>(dock->scope())) {
            int position = 6;
            QTRY_VERIFY_WITH_TIMEOUT(
                [&] {
                    // Delivers the results of the previous try before the view is read. The root
                    // is looked up each time, as it may be null while the view is loading.
                    QCoreApplication::processEvents();
                    QQuickItem* root = loudness->view()->rootObject();
                    if (root && root->property("momentary").toDouble() > -60)
                        return true;
                    emit controller->newFrame(toneFrame(*m_profile, position++, -9.0, 2));
                    QThreadPool::globalInstance()->waitForDone(Timeout);
                    return false;
                }(),
                Timeout);
        }
        QTest::qWait(0);
        // The row's name becomes a file name with each stretch of other characters turned into one
        // hyphen: "peak meter, lying" is saved as dock-peak-meter-lying.png.
        saveScreenshot(dock, "dock-" + QString(QTest::currentDataTag()).replace(QRegularExpression("[^a-z]+"), "-"));
    }

    void dockSetsOrientation_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("orientation");
        QTest::newRow("wider than tall") << QSize(500, 120) << int(Qt::Horizontal);
        // A square dock counts as upright here, because only a dock wider than tall turns the
        // meter. AudioScale treats a square the other way, as lying.
        QTest::newRow("square") << QSize(300, 300) << int(Qt::Vertical);
        QTest::newRow("taller than wide") << QSize(120, 500) << int(Qt::Vertical);
    }
    void dockSetsOrientation()
    {
        QFETCH(QSize, size);
        QFETCH(int, orientation);
        QMainWindow window;
        QMenu menu;
        auto controller = new ScopeController(&window, &menu);
        auto peak = new AudioPeakMeterScopeWidget;
        // The dock is declared after the window and the controller, so it is destroyed before them
        // at the end of the test.
        ScopeDock dock(controller, peak);
        dock.resize(size);
        dock.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dock));
        QCOMPARE(int(peak->meter()->orientation()), orientation);
        // The minimum size turns with the meter: the long side needs 258 pixels and the short side
        // 49, in whichever direction the scale runs.
        const QSize minimum = orientation == Qt::Horizontal ? QSize(258, 49) : QSize(49, 258);
        QCOMPARE(peak->minimumSize(), minimum);
    }

    // The pieces nothing in the window makes: the video waveform in a dock,
    // fed with colour bars, and the scale strip.
    void videoWaveformAndScalePictures()
    {
        QMainWindow window;
        QMenu menu;
        auto controller = new ScopeController(&window, &menu);
        auto video = new VideoWaveformScopeWidget;
        auto dock = new ScopeDock(controller, video);
        // The name and the title both come with the scope the dock is given, as the test sets
        // neither.
        QCOMPARE(dock->objectName(), QString("VideoZoomDock"));
        QCOMPARE(dock->windowTitle(), QString("Video Waveform"));
        window.addDockWidget(Qt::LeftDockWidgetArea, dock);
        auto scale = new AudioScale;
        window.setCentralWidget(scale);
        window.resize(300, 420);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        dock->setFloating(true);
        dock->resize(480, 300);
        dock->show();
        QVERIFY(QTest::qWaitForWindowExposed(dock));
        // Emits the action's signal directly because the dock was shown without its menu action.
        // The controller's frames reach the scope after this.
        dock->toggleViewAction()->toggled(true);

        // Through MLT's loader, which adds the picture converters a
        // playing producer has.
        Mlt::Producer bars(*m_profile, "frei0r.test_pat_B:");
        // The test picture comes from a plugin, so a missing one is reported here and not as a
        // failure further on.
        QVERIFY(bars.is_valid());
        std::unique_ptr<Mlt::Frame> frame(bars.get_frame());
        mlt_image_format format = mlt_image_yuv420p;
        int width = 320;
        int height = 240;
        frame->get_image(format, width, height);
        // get_image can return another layout than the one asked for, and the scope draws nothing
        // for a picture without a luma plane.
        QCOMPARE(int(format), int(mlt_image_yuv420p));
        emit controller->newFrame(SharedFrame(*frame));
        QEvent change(QEvent::PaletteChange);
        QCoreApplication::sendEvent(video, &change);
        QVERIFY(QThreadPool::globalInstance()->waitForDone(Timeout));
        QTRY_VERIFY_WITH_TIMEOUT(!video->displayImage().isNull(), Timeout);
        // One column per image column again, now for a picture of 320 pixels, whatever the size of
        // the dock.
        QCOMPARE(video->displayImage().width(), 320);
        QTest::qWait(0);
        saveScreenshot(dock, "VideoZoomDock");
        saveScreenshot(scale, "audio-scale-upright");
        // Takes the strip out of the window and makes it a window of its own, so that it can be
        // given a lying shape. The main window no longer owns it after this, which is why the test
        // deletes it at the end.
        scale->setParent(nullptr);
        scale->resize(420, 24);
        scale->show();
        QVERIFY(QTest::qWaitForWindowExposed(scale));
        saveScreenshot(scale, "audio-scale-lying");
        delete scale;
    }
};

ORVANTA_TEST_MAIN(TestAudioScopes)

#include "tst_audioscopes.moc"
