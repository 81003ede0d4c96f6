#include "document/MyDocument.h"
#include "synthesis/SynthesisRun.h"

#include <benchmark/benchmark.h>
#include <sstream>

namespace {

constexpr double kSeconds = 60.0;

// A 60-second table of the built-in values with a moving pitch and first formant, so that
// periods and coefficients change from frame to frame; `highRate` shows b7f (22050 Hz).
MyDocument sixtySecondDocument(bool highRate) {
  MyDocument doc;
  Channels& current = doc.m_Channel[kCurrentChannel];
  current.m_dLengthMS = kSeconds * 1000.0;
  current.m_nColumnNum =
      static_cast<std::int32_t>(current.m_dLengthMS / current.updateIntervalMS());
  current.m_Parameters[kB7F].bSelected = highRate ? 1 : 0;
  doc.buildFrameTable();
  int c = 0;
  FrameTable& table = doc._dataTableDictionary;
  for (std::int32_t frame = 0; frame < table.size(); ++frame, ++c) {
    table.setValue({frame, kF0}, 900 + (c * 7) % 600);
    table.setValue({frame, kF1}, 400 + (c * 13) % 500);
  }
  return doc;
}

void BM_Synthesize60Seconds(benchmark::State& state) {
  MyDocument doc = sixtySecondDocument(state.range(0) == 22050);
  std::ostringstream log;
  for (auto _ : state) {
    KlattCarryState carry;
    Synthesize(doc, carry, log);
    log.str({});
  }
  const double samples = doc.m_Channel[kCurrentChannel].m_dwFileLength;
  state.SetItemsProcessed(static_cast<std::int64_t>(samples) * state.iterations());
  // Seconds of sound per second of work.
  state.counters["realtime_factor"] = benchmark::Counter(
      kSeconds * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

} // namespace

BENCHMARK(BM_Synthesize60Seconds)->Arg(11025)->Arg(22050)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
