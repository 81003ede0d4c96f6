// The analyses of a model at 11025 Hz: 10 s as the spectrogram-and-pitch window runs them
// (790 columns by 280 rows), spectrograms at Praat's resolution and a zoomed view.
#include "VoiceLikeSignal.h"
#include "dsp/PitchTrack.h"
#include "dsp/Spectrogram.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <span>
#include <vector>

namespace {

// Two signals, each built on first use and then shared, feed the pitch and spectrogram analyses.
// Settings, workspaces and results are created before the timing loop, so iterations after the
// first can reuse the storage these objects hold. The registered argument goes straight through as
// the thread count, which lets the same analysis be compared on one thread and on the pool.
constexpr double kRate = 11025.0;
constexpr SpectrogramSize kWindowView = {790, 280};

const std::vector<float>& model() {
  static const std::vector<float> samples = voiceLikeSignal(10.0, kRate);
  return samples;
}

// The model with its second half digitally silent, as a recording with a muted tail.
const std::vector<float>& modelWithSilentHalf() {
  static const std::vector<float> samples = [] {
    std::vector<float> x = model();
    // Works on a copy, so model() stays intact. Of 110250 samples, those from index 55125 on
    // become zero, which is everything after the fifth second.
    std::fill(x.begin() + x.size() / 2, x.end(), 0.0f);
    return x;
  }();
  return samples;
}

void PitchTrack10s(benchmark::State& state) {
  const AnalysisSettings settings = AnalysisSettings::forSampleRate(kRate);
  PitchWorkspace workspace;
  PitchTrack track;
  for (auto _ : state) {
    computePitchTrackInto(model(), kRate, settings, workspace, track,
                          static_cast<int>(state.range(0)));
    benchmark::DoNotOptimize(track.m_hdPitchFile.data());
  }
}

void Spectrogram10s(benchmark::State& state, const std::vector<float>& samples, bool tracking) {
  AnalysisSettings settings = AnalysisSettings::forSampleRate(kRate);
  // This flag is the sole difference between the runs with and without formants over the same
  // signal, so the gap between their times is the cost of tracking.
  settings.m_bSpecDrawFormantTracking = tracking;
  SpectrogramWorkspace workspace;
  Spectrogram result;
  for (auto _ : state) {
    computeSpectrogramInto(samples, kRate, settings, kWindowView, workspace, result,
                           static_cast<int>(state.range(0)));
    benchmark::DoNotOptimize(result.m_phdDataFile.data());
  }
}

// The formant frames of the command line's default view (the model window's opening size).
void FormantFrames10s(benchmark::State& state) {
  AnalysisSettings settings = AnalysisSettings::forSampleRate(kRate);
  settings.m_bSpecDrawFormantTracking = 1;
  SpectrogramWorkspace workspace;
  Spectrogram result;
  for (auto _ : state) {
    computeSpectrogramInto(model(), kRate, settings, SpectrogramSize{}, workspace, result,
                           static_cast<int>(state.range(0)));
    // The formant frames are the result of interest here, so it is their storage, not the
    // picture's, that is kept observable.
    benchmark::DoNotOptimize(result.m_phsnFormants.data());
  }
}

// BENCHMARK registers functions that take just the state, so these wrappers fix the signal and the
// tracking flag.
void SpectrogramOnly10s(benchmark::State& state) {
  Spectrogram10s(state, model(), false);
}
void SpectrogramWithFormants10s(benchmark::State& state) {
  Spectrogram10s(state, model(), true);
}
// Same settings and length as the fully voiced run, so a difference in time comes from the
// silence.
void SpectrogramWithFormantsHalfSilent10s(benchmark::State& state) {
  Spectrogram10s(state, modelWithSilentHalf(), true);
}

// Praat's broad-band resolution (one column per 2 ms, 116 rows, no formants) over `seconds`
// of the model.
void SpectrogramAtPraatResolution(benchmark::State& state, double seconds) {
  static const std::vector<float> samples = voiceLikeSignal(30.0, kRate);
  const std::span<const float> part(samples.data(), static_cast<std::size_t>(seconds * kRate));
  AnalysisSettings settings = AnalysisSettings::forSampleRate(kRate);
  settings.m_bSpecDrawFormantTracking = 0;
  const SpectrogramSize size = {static_cast<int>(seconds * 500.0), 116};
  SpectrogramWorkspace workspace;
  Spectrogram result;
  for (auto _ : state) {
    computeSpectrogramInto(part, kRate, settings, size, workspace, result,
                           static_cast<int>(state.range(0)));
    benchmark::DoNotOptimize(result.m_phdDataFile.data());
  }
}
void SpectrogramAtPraatResolution10800ms(benchmark::State& state) {
  SpectrogramAtPraatResolution(state, 10.8);
}
void SpectrogramAtPraatResolution30s(benchmark::State& state) {
  SpectrogramAtPraatResolution(state, 30.0);
}

// A zoomed view: 790 x 280 pixels of 500 ms in the middle of a 60-s recording, with formants,
// computed afresh as a view of a new range is.
void SpectrogramViewOf500msIn60s(benchmark::State& state) {
  static const std::vector<float> samples = voiceLikeSignal(60.0, kRate);
  const auto first = static_cast<std::size_t>(31.25 * kRate);
  const std::span<const float> range(samples.data() + first, static_cast<std::size_t>(0.5 * kRate));
  const AnalysisSettings settings = AnalysisSettings::forSampleRate(kRate);
  for (auto _ : state) {
    const Spectrogram result =
        computeSpectrogram(range, kRate, settings, kWindowView, static_cast<int>(state.range(0)));
    benchmark::DoNotOptimize(result.m_phdDataFile.data());
  }
}

// Argument: the number of threads (0 = the machine's pool).
BENCHMARK(PitchTrack10s)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
// With a pool, the calling thread's CPU time would miss the work of the other threads, hence
// wall-clock time.
BENCHMARK(FormantFrames10s)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(SpectrogramOnly10s)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(SpectrogramWithFormants10s)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(SpectrogramWithFormantsHalfSilent10s)
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

BENCHMARK(SpectrogramAtPraatResolution10800ms)
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(SpectrogramAtPraatResolution30s)
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(SpectrogramViewOf500msIn60s)
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

BENCHMARK_MAIN();
