// The analyses of a 10-second model at 11025 Hz, as the spectrogram-and-pitch window runs
// them (790 columns by 280 rows).
#include "dsp/PitchTrack.h"
#include "dsp/Spectrogram.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cmath>
#include <numbers>
#include <random>
#include <vector>

namespace {

constexpr double kRate = 11025.0;
constexpr SpectrogramSize kWindowView = {790, 280};

// Ten seconds of a voice-like signal: a pulse train gliding between 100 and 160 Hz through
// three resonances, with breath noise and a pause every second.
const std::vector<float>& model() {
  static const std::vector<float> samples = [] {
    const int length = static_cast<int>(10 * kRate);
    std::vector<double> x(length, 0.0);
    double phase = 0.0;
    for (int i = 0; i < length; ++i) {
      const double f0 = 130.0 + 30.0 * std::sin(2.0 * std::numbers::pi * i / (3.0 * kRate));
      phase += f0 / kRate;
      if (phase >= 1.0) {
        phase -= 1.0;
        x[i] = 1.0;
      }
      if (i % 11025 > 9000) x[i] = 0.0;
    }
    for (const auto& [hz, bw] : {std::pair{600.0, 80.0}, {1300.0, 100.0}, {2500.0, 150.0}}) {
      const double r = std::exp(-std::numbers::pi * bw / kRate);
      const double a1 = 2.0 * r * std::cos(2.0 * std::numbers::pi * hz / kRate);
      const double a2 = -r * r;
      double y1 = 0.0, y2 = 0.0;
      for (double& v : x) {
        const double y = v + a1 * y1 + a2 * y2;
        y2 = y1;
        y1 = y;
        v = y;
      }
    }
    std::mt19937 random(11);
    std::normal_distribution<double> breath(0.0, 0.01);
    std::vector<float> out(length);
    for (int i = 0; i < length; ++i)
      out[i] = static_cast<float>(0.05 * x[i] + breath(random));
    return out;
  }();
  return samples;
}

// The model with its second half digitally silent, as a recording with a muted tail.
const std::vector<float>& modelWithSilentHalf() {
  static const std::vector<float> samples = [] {
    std::vector<float> x = model();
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
  settings.m_bSpecDrawFormantTracking = tracking;
  SpectrogramWorkspace workspace;
  Spectrogram result;
  for (auto _ : state) {
    computeSpectrogramInto(samples, kRate, settings, kWindowView, workspace, result,
                           static_cast<int>(state.range(0)));
    benchmark::DoNotOptimize(result.m_phdDataFile.data());
  }
}

void SpectrogramOnly10s(benchmark::State& state) {
  Spectrogram10s(state, model(), false);
}
void SpectrogramWithFormants10s(benchmark::State& state) {
  Spectrogram10s(state, model(), true);
}
void SpectrogramWithFormantsHalfSilent10s(benchmark::State& state) {
  Spectrogram10s(state, modelWithSilentHalf(), true);
}

// Argument: the number of threads (0 = the machine's pool).
BENCHMARK(PitchTrack10s)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(SpectrogramOnly10s)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(SpectrogramWithFormants10s)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(SpectrogramWithFormantsHalfSilent10s)
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

BENCHMARK_MAIN();
