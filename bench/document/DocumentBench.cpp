// Opening documents as the workstation does: a parameter file of 6000 frames read and built
// into its frame table, and recordings of 60 s and 1200 s opened as models with their tables.
// Peak memory is the process's highest resident size during one open (VmHWM, reset before it);
// table_bytes_per_frame is what a built table keeps resident per frame.
#include "BenchRecording.h"
#include "ProcessMemory.h"
#include "document/DocumentOpen.h"
#include "document/MyDocument.h"

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <memory>
#include <string>

namespace {

constexpr double kMiB = 1024.0 * 1024.0;

// A version-50 text of `frames` frames at the built-in values.
std::string parameterText(std::int32_t frames) {
  MyDocument source;
  Channels& channel = source.getChannel(kCurrentChannel);
  channel.m_nColumnNum = frames;
  channel.m_dLengthMS = frames * 10.0;
  source.buildFrameTable();
  return source.Save_STK_FileType50(1);
}

void BuildTableFromParameterFile6000(benchmark::State& state) {
  const std::string text = parameterText(6000);
  for (auto _ : state) {
    MyDocument document;
    std::string reason;
    if (!document.readFromData(text, "stk", &reason)) state.SkipWithError(reason.c_str());
    document.buildFrameTable();
    benchmark::DoNotOptimize(document);
  }
}
BENCHMARK(BuildTableFromParameterFile6000)->Unit(benchmark::kMillisecond);

void OpenRecording(benchmark::State& state) {
  const BenchRecording recording(static_cast<double>(state.range(0)));
  std::int64_t peak = 0;
  for (auto _ : state) {
    ProcessMemory::resetPeak();
    std::unique_ptr<MyDocument> document = openDocumentFile(recording.path(), {});
    benchmark::DoNotOptimize(document);
    peak = std::max(peak, ProcessMemory::peakBytes());
  }
  state.counters["peak_MB"] = static_cast<double>(peak) / kMiB;
}
BENCHMARK(OpenRecording)->Arg(60)->Arg(1200)->Unit(benchmark::kMillisecond);

// One build from trimmed free memory, so that the growth of the resident size is the table's.
void TableResidentPerFrame(benchmark::State& state) {
  const auto frames = static_cast<std::int32_t>(state.range(0));
  double perFrame = 0.0;
  for (auto _ : state) {
    MyDocument document;
    Channels& channel = document.getChannel(kCurrentChannel);
    channel.m_nColumnNum = frames;
    channel.m_dLengthMS = frames * 10.0;
    malloc_trim(0); // what earlier benchmarks freed must not be counted as reused
    const std::int64_t before = ProcessMemory::residentBytes();
    document.buildFrameTable();
    perFrame = static_cast<double>(ProcessMemory::residentBytes() - before) / frames;
    benchmark::DoNotOptimize(document);
  }
  state.counters["table_bytes_per_frame"] = perFrame;
}
BENCHMARK(TableResidentPerFrame)->Arg(120000)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
