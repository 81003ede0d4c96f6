/*
 * Times synthesis of a 60-second table at two rates, once as the whole path from document to sound
 * and once as the engine on frames prepared beforehand. The difference between the two is the cost
 * of everything around the engine.
 */
#include "BenchDocuments.h"
#include "synthesis/SynthesisRun.h"

#include <benchmark/benchmark.h>
#include <sstream>

namespace {

constexpr double kSeconds = 60.0;

void BM_Synthesize60Seconds(benchmark::State& state) {
  MyDocument doc = movingVowelDocument(kSeconds, state.range(0) == 22050);
  std::ostringstream log;
  for (auto _ : state) {
    // A fresh carry state makes each iteration start alike instead of continuing from the end of
    // the previous one.
    KlattCarryState carry;
    Synthesize(doc, carry, log);
    // Emptied each time so that the log does not grow with the iteration count.
    log.str({});
  }
  const double samples = doc.m_Channel[kCurrentChannel].m_dwFileLength;
  state.SetItemsProcessed(static_cast<std::int64_t>(samples) * state.iterations());
  // Seconds of sound per second of work.
  state.counters["realtime_factor"] = benchmark::Counter(
      kSeconds * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// The engine alone: the frames are taken from the table once, outside the timing.
void BM_Engine60Seconds(benchmark::State& state) {
  MyDocument doc = movingVowelDocument(kSeconds, state.range(0) == 22050);
  // Both the table and this input are reused unchanged, so the loop times runSynthesis without the
  // preparation.
  const SynthesisInput input = prepareSynthesis(doc);
  std::ostringstream log;
  for (auto _ : state) {
    KlattCarryState carry;
    const SynthesisResult result = runSynthesis(input, carry, log);
    benchmark::DoNotOptimize(result.samples.get());
    log.str({});
  }
}

} // namespace

BENCHMARK(BM_Synthesize60Seconds)->Arg(11025)->Arg(22050)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Engine60Seconds)->Arg(11025)->Arg(22050)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
