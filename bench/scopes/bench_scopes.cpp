// The analysis time of each scope for one frame, against the 40 ms a frame
// lasts at 25 fps: a scope keeps up with playback while its ratio stays well
// below 1. Audio scopes analyse a stereo 48 kHz frame of a 1 kHz tone; the
// video waveform a 1920 x 1080 picture of colour bars. Every refresh is a
// full one, so the waveforms draw for each frame (the worst case: playback
// draws them at most every 90 ms).

#include "audioloudnessscopewidget.h"
#include "audiopeakmeterscopewidget.h"
#include "audiospectrumscopewidget.h"
#include "audiowaveformscopewidget.h"
#include "benchsupport.h"
#include "mltcontroller.h"
#include "videowaveformscopewidget.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <memory>
#include <vector>

namespace {

const double kFramePeriodMs = 40.0;

template<class Scope>
class Direct : public Scope
{
public:
    void feed(const SharedFrame& frame) { this->m_queue.push(frame); }
    void refresh(const QSize& size, bool full) { this->refreshScope(size, full); }
};

std::vector<SharedFrame> toneFrames(Mlt::Profile& profile)
{
    std::vector<SharedFrame> frames;
    Mlt::Producer tone(profile, "tone");
    tone.set("frequency", 1000);
    tone.set("level", -12);
    for (int position = 0; position < 25; ++position) {
        tone.seek(position);
        std::unique_ptr<Mlt::Frame> frame(tone.get_frame());
        mlt_audio_format format = mlt_audio_s16;
        int frequency = 48000;
        int channels = 2;
        int samples = mlt_audio_calculate_frame_samples(25.0, frequency, position);
        frame->get_audio(format, frequency, channels, samples);
        frames.push_back(SharedFrame(*frame));
    }
    return frames;
}

std::vector<SharedFrame> barFrames(Mlt::Profile& profile)
{
    std::vector<SharedFrame> frames;
    Mlt::Producer bars(profile, "frei0r.test_pat_B:");
    std::unique_ptr<Mlt::Frame> frame(bars.get_frame());
    mlt_image_format format = mlt_image_yuv420p;
    int width = 1920;
    int height = 1080;
    frame->get_image(format, width, height);
    frames.push_back(SharedFrame(*frame));
    return frames;
}

Mlt::Profile& profile()
{
    static Mlt::Profile* p = [] {
        auto made = new Mlt::Profile("atsc_1080p_25");
        return made;
    }();
    return *p;
}

template<class Scope>
void runScope(benchmark::State& state, const std::vector<SharedFrame>& frames, const QSize& size)
{
    Direct<Scope> scope;
    size_t next = 0;
    double totalMs = 0;
    int64_t count = 0;
    QElapsedTimer timer;
    for (auto _ : state) {
        scope.feed(frames[next]);
        next = (next + 1) % frames.size();
        timer.start();
        scope.refresh(size, true);
        const double ms = timer.nsecsElapsed() / 1e6;
        state.SetIterationTime(ms / 1000.0);
        totalMs += ms;
        ++count;
        // The meters' queued updates, outside the measured time.
        QCoreApplication::processEvents();
    }
    const double perFrame = count ? totalMs / count : 0.0;
    state.counters["ms_per_frame"] = perFrame;
    state.counters["ratio_to_40ms"] = perFrame / kFramePeriodMs;
}

void BM_AudioLoudness(benchmark::State& state)
{
    runScope<AudioLoudnessScopeWidget>(state, toneFrames(profile()), QSize(300, 300));
}
void BM_AudioPeakMeter(benchmark::State& state)
{
    runScope<AudioPeakMeterScopeWidget>(state, toneFrames(profile()), QSize(60, 300));
}
void BM_AudioSpectrum(benchmark::State& state)
{
    runScope<AudioSpectrumScopeWidget>(state, toneFrames(profile()), QSize(400, 300));
}
void BM_AudioWaveform(benchmark::State& state)
{
    runScope<AudioWaveformScopeWidget>(state, toneFrames(profile()), QSize(600, 300));
}
void BM_VideoWaveform(benchmark::State& state)
{
    runScope<VideoWaveformScopeWidget>(state, barFrames(profile()), QSize(600, 300));
}

BENCHMARK(BM_AudioLoudness)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(BenchSupport::iterations(100));
BENCHMARK(BM_AudioPeakMeter)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(BenchSupport::iterations(100));
BENCHMARK(BM_AudioSpectrum)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(BenchSupport::iterations(100));
BENCHMARK(BM_AudioWaveform)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(BenchSupport::iterations(100));
BENCHMARK(BM_VideoWaveform)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(BenchSupport::iterations(50));

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir home;
    if (!BenchSupport::useHome(home))
        return 1;
    BenchSupport::useOffscreenDisplay();
    BenchSupport::useBuildTreeEngine();
    QApplication app(argc, argv);
    BenchSupport::nameApplication();
    BenchSupport::quietEngine();
    // The loudness and peak meters make their filters on the engine's
    // profile.
    Mlt::Controller::singleton();
    if (!BenchSupport::readOptions(argc, argv))
        return 1;
    return BenchSupport::runBenchmarks();
}
