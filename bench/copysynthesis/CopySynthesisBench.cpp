// Copy synthesis of a 3-s and a 60-s voice-like recording at 11025 Hz, analysis and level
// matching together (and with the refinement pass), as the command and the workstation run it (one
// document per run).
#include "VoiceLikeSignal.h"
#include "copysynthesis/CopyComparison.h"
#include "copysynthesis/CopySynthesis.h"
#include "document/WaveFile.h"
#include "table/FrameColumns.h"

#include <benchmark/benchmark.h>
#include <string>

namespace {

constexpr double kRate = 11025.0;

MyDocument documentOf(const std::vector<float>& samples) {
  MyDocument doc;
  const std::vector<std::byte> bytes = waveFileBytes(samples, static_cast<std::uint32_t>(kRate));
  doc.readFromData(std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size()), "wav",
                   nullptr);
  doc.buildFrameTable();
  return doc;
}

void copySynthesis(benchmark::State& state) {
  const std::vector<float> samples = voiceLikeSignal(static_cast<double>(state.range(0)), kRate);
  MyDocument doc = documentOf(samples);
  CopyAnalysisRequest request;
  request.samples = samples;
  request.sampleRate = kRate;
  request.settings = doc.m_analysis;
  request.frames = FrameColumns(doc).count() - 1;
  request.intervalMs = doc.m_Channel[kCurrentChannel].updateIntervalMS();
  for (auto _ : state)
    benchmark::DoNotOptimize(copySynthesize(doc, request, state.range(1) != 0));
}
// Seconds of recording, and whether the refinement pass runs.
BENCHMARK(copySynthesis)
    ->ArgsProduct({{3, 60}, {0, 1}})
    ->ArgNames({"seconds", "refine"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void comparison(benchmark::State& state) {
  const std::vector<float> samples = voiceLikeSignal(static_cast<double>(state.range(0)), kRate);
  for (auto _ : state)
    benchmark::DoNotOptimize(compareCopy(samples, kRate, samples, kRate));
}
BENCHMARK(comparison)->Arg(3)->Arg(60)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
