// The main table on the offscreen platform: the table model read page by page across 2^18
// frames as a scrolling view reads it (text and colour of every visible cell), and a 1200-s
// recording opened by the workstation until its main window has drawn the table.
#include "BenchRecording.h"
#include "document/MyDocument.h"
#include "ui/app/VeltranoApplication.h"
#include "ui/app/mainWindowController.h"
#include "ui/document/DocumentSession.h"
#include "ui/document/FrameTableModel.h"
#include "ui/maintable/mainTable.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

constexpr int kFrames = 1 << 18;
// What a full-screen main window shows at once: the shown rows of the built-in set by about
// fifteen frame columns.
constexpr int kVisibleColumns = 15;

const MyDocument& longDocument() {
  static const std::unique_ptr<MyDocument> document = [] {
    auto made = std::make_unique<MyDocument>();
    Channels& channel = made->getChannel(kCurrentChannel);
    channel.m_nColumnNum = kFrames;
    channel.m_dLengthMS = kFrames * 10.0;
    made->buildFrameTable();
    return made;
  }();
  return *document;
}

void ScrollTableModel2e18Frames(benchmark::State& state) {
  FrameTableModel model(longDocument());
  std::vector<int> shownRows;
  for (int row = 0; row < model.rowCount(); ++row)
    if (model.isRowShown(row)) shownRows.push_back(row);
  std::int64_t pages = 0;
  for (auto _ : state) {
    for (int first = 1; first < model.columnCount(); first += kVisibleColumns, ++pages) {
      const int last = std::min(first + kVisibleColumns, model.columnCount());
      for (const int row : shownRows)
        for (int column = first; column < last; ++column) {
          const QModelIndex index = model.index(row, column);
          benchmark::DoNotOptimize(model.data(index, Qt::DisplayRole));
          benchmark::DoNotOptimize(model.data(index, Qt::BackgroundRole));
        }
    }
  }
  state.counters["pages"] = benchmark::Counter(static_cast<double>(pages));
  state.counters["per_page"] = benchmark::Counter(
      static_cast<double>(pages), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(ScrollTableModel2e18Frames)->Unit(benchmark::kMillisecond);

void OpenRecordingToDrawnTable1200s(benchmark::State& state) {
  const BenchRecording recording(1200.0);
  VeltranoApplication application;
  for (auto _ : state) {
    QElapsedTimer clock;
    clock.start();
    mainWindowController* window = application.openDocument(recording.path());
    if (!window) {
      state.SkipWithError("the recording did not open");
      break;
    }
    window->table().viewport()->repaint();
    state.SetIterationTime(static_cast<double>(clock.nsecsElapsed()) * 1e-9);
    // A table laid out over a recording is unsaved: leave without the question.
    window->session().discardChanges();
    window->close(); // deletes itself
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}
BENCHMARK(OpenRecordingToDrawnTable1200s)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
