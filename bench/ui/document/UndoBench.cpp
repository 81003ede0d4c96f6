// Edits of a 120,000-frame document (20 minutes at 10 ms) on the GUI thread, made as the
// windows make them, through the document's session: a typed value, one stroke of 100 frames,
// undo and redo of a typed value. history_MB is what the undo history of ten typed values or
// ten strokes keeps resident (the growth of the process's resident size while they are made,
// from trimmed free memory).
#include "BenchDocuments.h"
#include "ProcessMemory.h"
#include "table/DrawingStroke.h"
#include "table/TypedEdit.h"
#include "ui/document/DocumentSession.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <memory>
#include <string>

namespace {

constexpr double kMiB = 1024.0 * 1024.0;
constexpr double kSeconds = 1200.0;
constexpr int kStrokeFrames = 100;
constexpr int kHistorySteps = 10;

// A session of the long document, its first synthesis over, so that no worker competes.
std::unique_ptr<DocumentSession> longSession() {
  auto session = std::make_unique<DocumentSession>(
      std::make_unique<MyDocument>(movingVowelDocument(kSeconds, false)));
  while (session->isSynthesizing())
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
  return session;
}

// Numbers the edits of the whole run, so that no typed value is the one its cell holds already.
int nextEdit() {
  static int edits = 0;
  return ++edits;
}

DocumentSession& sharedSession() {
  static const std::unique_ptr<DocumentSession> session = longSession();
  return *session;
}

// A typed f0 in a frame near the middle of the table, another value each time.
void typeValue(DocumentSession& session, int n) {
  const int frame = 60000 + n % 1000;
  const std::string text = std::to_string(1000 + n % 499);
  session.edit([&](MyDocument& document) {
    return TypedEdit(document).setObjectValue(text, {.frame = frame, .parameter = kF0});
  });
}

// A stroke over the f0 view: the press, one pointer sample per frame, the release.
void drawStroke(DocumentSession& session, int n) {
  const int first = 30000 + (n % 100) * kStrokeFrames;
  session.beginStroke({kF0}, {kF0});
  for (int k = 0; k < kStrokeFrames; ++k)
    session.drawStroke(first + k, 1100 + (n + k) % 300);
  session.endStroke();
}

template <void (*Edit)(DocumentSession&, int)> void EachEdit(benchmark::State& state) {
  DocumentSession& session = sharedSession();
  for (auto _ : state)
    Edit(session, nextEdit());
}
BENCHMARK(EachEdit<typeValue>)
    ->Name("TypedValue120000Frames")
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3);
BENCHMARK(EachEdit<drawStroke>)
    ->Name("Stroke120000Frames")
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3);

// The undo of a typed value, or (Redo) the redo after that undo; only that call is timed.
template <bool Redo> void UndoOrRedoTypedValue(benchmark::State& state) {
  DocumentSession& session = sharedSession();
  for (auto _ : state) {
    state.PauseTiming();
    typeValue(session, nextEdit());
    if (Redo) session.undo();
    state.ResumeTiming();
    if (Redo)
      session.redo();
    else
      session.undo();
  }
}
BENCHMARK(UndoOrRedoTypedValue<false>)
    ->Name("UndoTypedValue120000Frames")
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3);
BENCHMARK(UndoOrRedoTypedValue<true>)
    ->Name("RedoTypedValue120000Frames")
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3);

// A fresh session each time, so that its history starts empty.
template <void (*Edit)(DocumentSession&, int)> void HistoryOfTenEdits(benchmark::State& state) {
  double grown = 0.0;
  for (auto _ : state) {
    state.PauseTiming();
    std::unique_ptr<DocumentSession> session = longSession();
    malloc_trim(0);
    const std::int64_t before = ProcessMemory::residentBytes();
    state.ResumeTiming();
    for (int n = 0; n < kHistorySteps; ++n)
      Edit(*session, nextEdit());
    state.PauseTiming();
    grown = static_cast<double>(ProcessMemory::residentBytes() - before);
    session.reset();
    state.ResumeTiming();
  }
  state.counters["history_MB"] = grown / kMiB;
}
BENCHMARK(HistoryOfTenEdits<typeValue>)
    ->Name("HistoryOfTenTypedValues120000Frames")
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(HistoryOfTenEdits<drawStroke>)
    ->Name("HistoryOfTenStrokes120000Frames")
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace
