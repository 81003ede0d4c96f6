#include "../SpectrogramPitchSupport.h"
#include "ui/analysis/SpectrogramPitchController.h"
#include "ui/analysis/pitchView.h"
#include "ui/analysis/spectrogramView.h"
#include "ui/document/DocumentSession.h"

#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

// Windows that resize and close while their computations run on workers: for the thread and
// address sanitizers as much as for the assertions.

namespace {

TEST(SpectrogramPitchLifetime, ClosingWhileBothRunsAreUnderWayStopsThemCleanly) {
  std::shared_ptr<DocumentSession> session = sessionOpening(recordedVoice());
  std::weak_ptr<DocumentSession> watched = session;
  for (int opening = 0; opening < 5; ++opening) {
    QPointer<SpectrogramPitchController> window =
        SpectrogramPitchController::open(*session, kModelChannel);
    ASSERT_TRUE(window);
    ASSERT_TRUE(window->spectrogram().isComputing());
    window->close();
    closeAllWindowsNow();
    EXPECT_TRUE(window.isNull());
  }
  // The last window keeps the document; it goes with the window, its runs joined first.
  SpectrogramPitchController::open(*session, kModelChannel);
  session.reset();
  EXPECT_FALSE(watched.expired());
  closeAllWindowsNow();
  EXPECT_TRUE(watched.expired());
}

TEST(SpectrogramPitchLifetime, ResizingRepeatedlyEndsWithThePictureOfTheLastSize) {
  const std::shared_ptr<DocumentSession> session = sessionOpening(recordedVoice());
  SpectrogramPitchController* window = SpectrogramPitchController::open(*session, kModelChannel);
  ASSERT_NE(window, nullptr);
  for (int step = 0; step < 20; ++step) {
    window->resize(600 + 10 * step, 300 + 5 * step);
    // Some steps settle long enough for a run to start, and the next step cancels it.
    QTest::qWait(step % 4 == 0 ? SpectrogramPitchController::kLiveResizeSettleMS + 20 : 5);
  }
  const QSize last = window->spectrogram().size();
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        return hasAllResults(*window) && window->spectrogram().picture().m_bmpImage.size() == last;
      },
      30000));

  // A resize that ends starts a run, and the window closes under it.
  window->resize(900, 500);
  ASSERT_TRUE(QTest::qWaitFor([&] { return window->spectrogram().isComputing(); }, 5000));
  window->close();
  closeAllWindowsNow();
}

} // namespace
