#include "SessionChanges.h"
#include "document/DocumentOpen.h"
#include "ui/dataentry/dataentryTraceContoller.h"
#include "ui/dataentry/viewPitch.h"
#include "ui/dataentry/viewSpectrogram.h"
#include "ui/document/DocumentSession.h"

#include <QApplication>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

// Windows that resize and close while their analyses run on workers: for the thread and
// address sanitizers as much as for the assertions.

namespace {

// Long enough for a run under the sanitizers on a busy machine.
constexpr int kResultWaitMS = 30000;

std::shared_ptr<DocumentSession> sessionOfTheRecording() {
  const auto path = std::filesystem::path(VELTRANO_TEST_DATA_DIR) / "front-center-11025.wav";
  return std::make_shared<DocumentSession>(openDocumentFile(path, DocumentConfiguration{}),
                                           QStringLiteral("Untitled"));
}

void closeAllWindowsNow() {
  QApplication::closeAllWindows();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST(TraceWindowLifetime, ClosingWhileBothAnalysesAreUnderWayStopsThemCleanly) {
  std::shared_ptr<DocumentSession> session = sessionOfTheRecording();
  std::weak_ptr<DocumentSession> watched = session;
  for (int opening = 0; opening < 5; ++opening) {
    QPointer<dataentryTraceContoller> window = dataentryTraceContoller::open(*session);
    ASSERT_TRUE(window);
    ASSERT_TRUE(window->pitch().isComputing());
    ASSERT_TRUE(window->spectrogram().isComputing());
    window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
  }
  // The last window keeps the document; it goes with the window, its runs joined first.
  dataentryTraceContoller::open(*session);
  session.reset();
  EXPECT_FALSE(watched.expired());
  closeAllWindowsNow();
  EXPECT_TRUE(watched.expired());
}

TEST(TraceWindowLifetime, ResizingRepeatedlyEndsWithTheSpectrogramOfTheLastSize) {
  const std::shared_ptr<DocumentSession> session = sessionOfTheRecording();
  dataentryTraceContoller* window = dataentryTraceContoller::open(*session);
  ASSERT_NE(window, nullptr);
  for (int step = 0; step < 20; ++step) {
    window->resize(700 + 10 * step, 380 + 5 * step);
    // Some steps settle long enough for a run to start, and the next step cancels it.
    QTest::qWait(step % 4 == 0 ? dataentryTraceContoller::kLiveResizeSettleMS + 20 : 5);
  }
  const viewSpectrogram& spectrogram = window->spectrogram();
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        return !spectrogram.isComputing() && !spectrogram.inLiveResize() &&
               spectrogram.completedRun() &&
               spectrogram.completedRun()->image.size() == spectrogram.size();
      },
      kResultWaitMS));

  // A resize that ends starts a run, and the window closes under it; so does an undo's pitch
  // track.
  window->resize(900, 500);
  ASSERT_TRUE(QTest::qWaitFor([&] { return spectrogram.isComputing(); }, 5000));
  changeDocument(*session, [](MyDocument& document) { document.saveUndo(); });
  session->undo();
  EXPECT_TRUE(window->pitch().isComputing());
  window->close();
  closeAllWindowsNow();
}

} // namespace
