/*
 * Runs the comparison of a recording with the synthesis of its table through the real application
 * objects. The fixture opens a recording in a main window, triggers the menu command, and waits in
 * the event loop until the comparison window has a result. The tests then draw that window onto a
 * RecordingCanvas and inspect the recorded texts, pixels and lines, so no screen image is
 * compared. The second test also edits the table and waits for the same window to catch up.
 */
#include "TempDir.h"
#include "plot/RecordingCanvas.h"
#include "ui/analysis/CompareWithModelWindow.h"
#include "ui/app/VeltranoApplication.h"
#include "ui/app/mainWindowController.h"
#include "ui/document/DocumentSession.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QPointer>
#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

// An upper bound only: qWaitFor returns as soon as its condition holds.
constexpr int kAnalysisWaitMS = 30000;

// "Front center" (11025 Hz, 142 frames of 10 ms) opened as the workstation opens it.
class CompareWithModel : public ::testing::Test {
protected:
  // The variable is redirected before the document is opened, so a configuration lookup made while
  // opening meets the temporary directory. A failed ASSERT here skips the test body but not
  // TearDown, which therefore checks main for null.
  void SetUp() override {
    previousConfigHome = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME",
            QFile::encodeName(QString::fromStdString(configHome.path().string())));
    main =
        app.openDocument(std::filesystem::path(VELTRANO_TEST_DATA_DIR) / "front-center-11025.wav");
    ASSERT_NE(main, nullptr);
  }
  // Edits are dropped before the windows are closed. Deletions that closing has posted wait for an
  // event loop, so they are delivered by hand while the application object still exists.
  void TearDown() override {
    if (main) main->session().discardChanges();
    QApplication::closeAllWindows();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    qputenv("XDG_CONFIG_HOME", previousConfigHome);
  }

  // Validation comes first because it updates the command's enabled state, and triggering a
  // disabled QAction does nothing. The window is then looked up among the session's windows, since
  // trigger() returns nothing. Returns null if none was opened; a timeout is recorded as a failure
  // but still returns the window.
  CompareWithModelWindow* openAndWait() {
    QAction* command = main->command(QStringLiteral("_analysisCompareWithModel:"));
    main->validateCommands();
    EXPECT_TRUE(command->isEnabled());
    command->trigger();
    CompareWithModelWindow* window = nullptr;
    for (QWidget* w : main->session().windows())
      if (auto* found = qobject_cast<CompareWithModelWindow*>(w)) window = found;
    if (!window) return nullptr;
    EXPECT_TRUE(QTest::qWaitFor([&] { return window->hasResult() && !window->isComputing(); },
                                kAnalysisWaitMS));
    return window;
  }

  // Members are destroyed in reverse order, so the directory outlives the application that may use
  // it.
  TempDir configHome;
  QByteArray previousConfigHome;
  VeltranoApplication app;
  // Becomes null by itself when the window is deleted.
  QPointer<mainWindowController> main;
};

bool hasTextStarting(const RecordingCanvas& canvas, const std::string& start) {
  // rfind with position 0 can match only at the very start, which makes it a prefix test.
  return std::any_of(canvas.texts.begin(), canvas.texts.end(),
                     [&](const RecordingCanvas::Text& t) { return t.text.rfind(start, 0) == 0; });
}

TEST_F(CompareWithModel, DrawsBothSpectrogramsTheDistanceOfEveryFrameAndTheTotals) {
  CompareWithModelWindow* window = openAndWait();
  ASSERT_NE(window, nullptr);
  RecordingCanvas canvas;
  window->draw(canvas);
  EXPECT_TRUE(hasTextStarting(canvas, "model"));
  EXPECT_TRUE(hasTextStarting(canvas, "synthesis"));
  EXPECT_TRUE(hasTextStarting(canvas, "spectral distance "));
  EXPECT_TRUE(hasTextStarting(canvas, "voicing agreement "));
  // Two spectrograms of grey pixels.
  EXPECT_GT(canvas.pixels.size(), 2u * 600u * 100u);
  // One segment between each two frames of the comparison, left to right inside the plot.
  const std::size_t segments = static_cast<std::size_t>(
      std::count_if(canvas.lines.begin(), canvas.lines.end(),
                    [](const RecordingCanvas::Line& l) { return l.x1 > l.x0; }));
  // 142 frames would give 141 joins; the lower bound leaves room for a few frames less at the
  // ends. Vertical lines were left out of the count by x1 > x0.
  EXPECT_GT(segments, 130u);
  for (const RecordingCanvas::Line& l : canvas.lines) {
    EXPECT_GE(l.x0, 10.0);
    EXPECT_LE(l.x1, window->width() - 10.0);
  }
}

TEST_F(CompareWithModel, ANewSynthesisOfTheTableIsComparedAgain) {
  CompareWithModelWindow* window = openAndWait();
  ASSERT_NE(window, nullptr);
  RecordingCanvas before;
  window->draw(before);
  // The default table against the recording, then one with another f1: the totals change.
  DocumentSession& session = main->session();
  // Column 0 is the header, so the loop starts at frame 1. The lambda returns the update that the
  // session is to act on: reload the view and synthesize.
  session.edit([&](MyDocument& document) {
    const FrameColumns& columns = session.columns();
    for (int frame = 1; frame < columns.count(); ++frame)
      columns.setValue(document, {frame, kF1}, 300);
    return TableUpdate{TableUpdate::View::Reload, {}, true};
  });
  session.makeCurrentSignal();
  // Both conditions are needed: the window may not have begun recomputing when the first poll
  // runs, and texts that differ while it is computing are not yet the new totals.
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        // A new canvas for each poll, so that its texts come from one redraw and can be compared
        // with those of before.
        RecordingCanvas now;
        window->draw(now);
        return !window->isComputing() && now.texts != before.texts;
      },
      kAnalysisWaitMS));
}

} // namespace
