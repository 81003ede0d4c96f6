#include "DataEntryFixture.h"
#include "TempDir.h"
#include "TestSignals.h"
#include "TraceFixture.h"
#include "document/WaveFile.h"
#include "ui/common/SharedTimeRange.h"
#include "ui/document/DocumentSession.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>
#include <fstream>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A sustained vowel of 10 s at 11025 Hz: 1000 frames of 10 ms.
class TenSecondTrace : public TraceWindowTest {
protected:
  static constexpr int kRateHz = 11025;
  static constexpr int kFrames = 1000;

  fs::path openedRecording() override {
    const fs::path path = recordingDir.path() / "vowel-10s.wav";
    const std::vector<float> samples =
        vowel(10 * kRateHz, 100, kRateHz, {{500, 60}, {1500, 90}, {2500, 120}});
    const std::vector<std::byte> bytes = waveFileBytes(samples, kRateHz);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<long>(bytes.size()));
    return path;
  }

  void SetUp() override {
    TraceWindowTest::SetUp();
    ASSERT_NE(openTraceAndWait(), nullptr);
    sizeAndWait(kWindowWidth, kWindowHeight);
    ASSERT_EQ(frames(), kFrames);
  }

  // Every value of the table, frame by frame.
  std::vector<std::vector<int>> table() const {
    std::vector<std::vector<int>> values(kFrames + 1);
    for (int frame = 1; frame <= kFrames; ++frame)
      for (int parameter = 0; parameter < kParameterCount; ++parameter)
        values[frame].push_back(value(frame, parameter));
    return values;
  }

  TempDir recordingDir;
};

void wheel(QWidget& target, QPoint at, int degrees, Qt::KeyboardModifiers modifiers = {}) {
  QWheelEvent event(at, target.mapToGlobal(at), {}, {0, degrees}, Qt::NoButton, modifiers,
                    Qt::NoScrollPhase, false);
  QApplication::sendEvent(&target, &event);
}

// The pointer moved over `target` to `at` with no button held.
void hover(QWidget& target, QPoint at) {
  QMouseEvent event(QEvent::MouseMove, at, target.mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                    Qt::NoModifier);
  QApplication::sendEvent(&target, &event);
}

// The key sequence typed into the window, as a user types it.
void type(QWidget& window, const QKeySequence& keys) {
  QTest::keySequence(&window, keys);
}

} // namespace

TEST_F(TenSecondTrace, ZoomedToHalfASecondAStrokeOverThreeFramesChangesExactlyThose) {
  viewSpectrogram& view = trace->spectrogram();
  ASSERT_EQ(view.width(), 600);
  // 600 px over 10 s: a Shift+drag over 30 px selects 5000 ... 5500 ms.
  QTest::mousePress(&view, Qt::LeftButton, Qt::ShiftModifier, {300, 100});
  QTest::mouseMove(&view, {330, 100});
  QTest::mouseRelease(&view, Qt::LeftButton, Qt::ShiftModifier, {330, 100});
  type(*trace, QKeySequence(Qt::CTRL | Qt::Key_E));
  // 50 frames (501 ... 550) over 600 px: frame 501 + k is the strip from 12 k to 12 k + 12.

  click(button("_F1"));
  const std::vector<std::vector<int>> before = table();
  // 800 Hz lies 168 px down the 200 px of 0 ... 5000 Hz.
  stroke(view, {{12 * 10 + 6, 168}, {12 * 10 + 6, 168}, {12 * 11 + 6, 168}, {12 * 12 + 6, 168}});
  const std::vector<std::vector<int>> after = table();

  std::vector<int> changedFrames;
  for (int frame = 1; frame <= kFrames; ++frame)
    if (before[frame] != after[frame]) changedFrames.push_back(frame);
  EXPECT_EQ(changedFrames, (std::vector<int>{511, 512, 513}));
  for (const int frame : {511, 512, 513})
    EXPECT_EQ(after[frame][kF1], 800) << "frame " << frame;
}

namespace {

using ZoomedDataEntry = DataEntryTest;

// The grids, labels and value squares a view drew.
struct Drawing {
  std::vector<RecordingCanvas::Line> lines;
  std::vector<RecordingCanvas::Text> texts;
  std::vector<QPoint> squares;
  bool operator==(const Drawing&) const = default;
};

Drawing drawingOf(ParameterDrawingView& view) {
  const RecordingCanvas canvas = drawnBy(view);
  return {canvas.lines, canvas.texts, squares(canvas)};
}

} // namespace

// 20 frames of 10 ms over 600 px: one Ctrl+wheel notch at x = 300 (100 ms) shows 50 ... 150 ms,
// frames 6 ... 15, 60 px each; a wheel notch toward the user then scrolls 10 ms on.
TEST_F(ZoomedDataEntry, TheWheelZoomsAboutThePointerAndScrollsAndShowAllDrawsAsBefore) {
  ParameterDrawingView& f0 = view("_viewF0");
  ParameterDrawingView& formants = view("_viewFormants");
  const Drawing whole = drawingOf(formants);
  auto* scrollBar = entry->findChild<QScrollBar*>("_timeScrollBar");
  ASSERT_NE(scrollBar, nullptr);
  EXPECT_FALSE(scrollBar->isEnabled()) << "everything is shown";

  wheel(f0, {300, 50}, 120, Qt::ControlModifier);
  EXPECT_TRUE(scrollBar->isEnabled());
  EXPECT_EQ(scrollBar->value(), 50);
  EXPECT_EQ(scrollBar->pageStep(), 100);
  stroke(f0, {{30, 0}, {30, 0}});
  EXPECT_EQ(value(6, kF0), 3000) << "the frame under x = 30 is frame 6";
  EXPECT_EQ(value(1, kF0), 1000);
  EXPECT_NE(drawingOf(formants), whole) << "the sibling view shows the same range";

  wheel(f0, {300, 50}, -120);
  EXPECT_EQ(scrollBar->value(), 60);
  stroke(f0, {{30, 50}, {30, 50}});
  EXPECT_EQ(value(7, kF0), 1500) << "the frame under x = 30 is frame 7";

  scrollBar->setValue(100);
  stroke(f0, {{30, 50}, {30, 50}});
  EXPECT_EQ(value(11, kF0), 1500) << "the scroll bar shows 100 ... 200 ms";

  type(*entry, QKeySequence(Qt::CTRL | Qt::Key_0));
  EXPECT_FALSE(scrollBar->isEnabled());
  EXPECT_EQ(drawingOf(formants), whole);
}

TEST_F(ZoomedDataEntry, ZoomKeysAndZoomToSelectionStayWithinTheShortestSpanAndTheLength) {
  ParameterDrawingView& f0 = view("_viewF0");
  auto* scrollBar = entry->findChild<QScrollBar*>("_timeScrollBar");
  // Without the pointer over a view the keys zoom about the middle.
  type(*entry, QKeySequence::ZoomIn);
  EXPECT_EQ(scrollBar->value(), 50);
  EXPECT_EQ(scrollBar->pageStep(), 100);
  for (int step = 0; step < 5; ++step)
    type(*entry, QKeySequence::ZoomIn);
  EXPECT_EQ(scrollBar->pageStep(), 20) << "never below 20 ms";
  for (int step = 0; step < 6; ++step)
    type(*entry, QKeySequence::ZoomOut);
  EXPECT_FALSE(scrollBar->isEnabled()) << "never beyond the length";

  // A Shift+drag from 40 to 70 ms selects without drawing; Ctrl+E shows it.
  const std::vector<CellState> unchanged = cellStates(doc());
  QTest::mousePress(&f0, Qt::LeftButton, Qt::ShiftModifier, {120, 50});
  QTest::mouseMove(&f0, {210, 50});
  QTest::mouseRelease(&f0, Qt::LeftButton, Qt::ShiftModifier, {210, 50});
  EXPECT_EQ(cellStates(doc()), unchanged);
  type(*entry, QKeySequence(Qt::CTRL | Qt::Key_E));
  EXPECT_EQ(scrollBar->value(), 40);
  EXPECT_EQ(scrollBar->pageStep(), 30);
}

TEST_F(ZoomedDataEntry, TheReadoutNamesTheTimeFrameAndValueUnderThePointer) {
  auto* readout = entry->findChild<QLabel*>("_pointerReadout");
  ASSERT_NE(readout, nullptr);
  // 600 px over 200 ms: x = 75 is 25 ms, in frame 3.
  hover(view("_viewF0"), {75, 50});
  EXPECT_EQ(readout->text(), "25 ms   frame 3   150.0 Hz");
  hover(view("_viewFormants"), {75, 100});
  EXPECT_EQ(readout->text(), "25 ms   frame 3   2500 Hz");
  wheel(view("_viewOthers"), {300, 50}, 120, Qt::ControlModifier);
  hover(view("_viewOthers"), {30, 0});
  EXPECT_EQ(readout->text(), "55 ms   frame 6   90 dB") << "zoomed to 50 ... 150 ms";
}
