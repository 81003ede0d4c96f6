#include "FFTLPCWindows.h"

#include <QPointer>
#include <QThreadPool>

// Windows that go, or change size, while their analysis runs on the thread pool. Run under the
// sanitizers these show that no run outlives its window or writes what the drawing reads.

namespace {

// Qt's pool hands a run to a thread that already waits for work through locks the thread
// sanitizer cannot see, and it reports the run's first reads as races. Each run here starts on
// a thread of its own instead, a hand-off it does see, and every access after that is checked:
// the pool's threads end as soon as they are idle, and are all gone before the runs that are
// to overlap are started.
class FFTLPCAnalysisThreads : public FFTLPCWindows {
protected:
  void SetUp() override { QThreadPool::globalInstance()->setExpiryTimeout(0); }

  static void withoutIdleThreads() { QThreadPool::globalInstance()->waitForDone(); }
};

// Long frames keep each run busy for a while: the largest transform and the highest order.
void slowAnalyses(MyDocument& document) {
  document.m_analysis.m_nFFTWindowLength = 8192;
  document.m_analysis.m_nFFTAppliedWindowLength = 750;
  document.m_analysis.m_nLPCNumberofCoefficients = 400;
}

TEST_F(FFTLPCAnalysisThreads, ClosingTheWindowWhileItsAnalysisRunsLeavesNothingBehind) {
  openDocument(kRecording);
  slowAnalyses(document());
  for (int round = 0; round < 8; ++round) {
    withoutIdleThreads();
    QPointer<FFTLPCController> window = FFTLPCController::open(session(), 2 + round);
    ASSERT_TRUE(window->view().isRecalculating());
    // A second run supersedes the first while both may still be under way.
    window->view().DoAnalysisOperation();
    window->close();
    // Every other window first handles the events pending by then, a result perhaps among them.
    if (round % 2 == 0) QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
  }
  EXPECT_TRUE(fftlpcWindows().isEmpty());

  // The document is untouched and a new window analyses as before.
  withoutIdleThreads();
  FFTLPCController* window = FFTLPCController::open(session(), 40);
  waitForAnalysis(*window);
  ASSERT_TRUE(window->view().spectra().synthesis.has_value());
  EXPECT_TRUE(window->view().spectra().model.has_value());
}

TEST_F(FFTLPCAnalysisThreads, RepeatedResizesEndInOneAnalysisAtTheLastSize) {
  openDocument(kRecording);
  slowAnalyses(document());
  withoutIdleThreads();
  FFTLPCController* window = FFTLPCController::open(session(), 40);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
  const int menu = window->height() - window->centralWidget()->height();
  for (int step = 0; step < 12; ++step) {
    // The resizes after this run's start come while it is under way.
    if (step % 4 == 3) {
      withoutIdleThreads();
      window->view().DoAnalysisOperation();
    }
    window->resize(800 + 17 * step, 400 + 9 * step + menu);
    QCoreApplication::processEvents();
  }
  withoutIdleThreads(); // before the resize settles and its run starts
  const int lastWidth = 800 + 17 * 11 - 10;
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        return !window->view().isRecalculating() && window->view().spectra().points == lastWidth;
      },
      10000));
  EXPECT_EQ(window->view().layout().m_nDisplayRange, lastWidth);
  EXPECT_EQ(window->view().spectra().synthesis->fft.levels.size(),
            static_cast<std::size_t>(lastWidth));
  window->close();
}

} // namespace
