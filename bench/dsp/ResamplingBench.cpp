// The cost of analysing a model recorded above the synthesis rate: its one conversion to the
// synthesis rate, and every later analysis's look-up of the converted copy.
#include "analysis/AnalysisSignal.h"
#include "document/MyDocument.h"
#include "document/WaveFile.h"
#include "dsp/Resampling.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <memory>
#include <random>
#include <vector>

namespace {

constexpr double kSeconds = 10.0;

// Ten seconds of noise at `rate`: the converter's work does not depend on what it converts.
SharedSignal tenSecondsAt(double rate) {
  std::vector<float> x(static_cast<std::size_t>(kSeconds * rate));
  std::mt19937 random(7);
  std::uniform_real_distribution<float> noise(-0.5f, 0.5f);
  for (float& v : x)
    v = noise(random);
  auto block = std::make_shared<MemoryBlock>(x.size() * sizeof(float));
  std::copy(x.begin(), x.end(), block->as<float>().begin());
  return {std::move(block), x.size(), rate};
}

// Arguments: the model's rate and the synthesis rate.
void ResampleModel10s(benchmark::State& state) {
  const SharedSignal model = tenSecondsAt(static_cast<double>(state.range(0)));
  const double rate = static_cast<double>(state.range(1));
  for (auto _ : state)
    benchmark::DoNotOptimize(resampledSignal(model, rate).samples);
  // Seconds of model converted per second of work.
  state.counters["realtime_factor"] = benchmark::Counter(
      kSeconds * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// A 48-kHz model whose copy at 11025 Hz is already made, as every analysis after the first
// finds it.
void AnalysisSignalOfAConvertedModel(benchmark::State& state) {
  MyDocument doc;
  const SharedSignal model = tenSecondsAt(48000.0);
  doc.Read_WAVE_FileType(waveFileBytes(model.span(), 48000));
  analysisSignal(doc, kModelChannel);
  for (auto _ : state)
    benchmark::DoNotOptimize(analysisSignal(doc, kModelChannel).samples);
}

BENCHMARK(ResampleModel10s)
    ->Args({48000, 11025})
    ->Args({44100, 11025})
    ->Args({48000, 22050})
    ->Args({96000, 22050})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(AnalysisSignalOfAConvertedModel)->Unit(benchmark::kMicrosecond);

} // namespace
