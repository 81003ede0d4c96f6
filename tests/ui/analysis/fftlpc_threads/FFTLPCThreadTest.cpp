#include "FFTLPCWindows.h"

#include <QPointer>

// Windows that go, or change size, while their analysis runs on the thread pool. Run under the
// sanitizers these show that no run outlives its window or writes what the drawing reads.

namespace {

using FFTLPCAnalysisThreads = FFTLPCWindows;

// Long frames keep each run busy for a while: the largest transform and the highest order.
void slowAnalyses(MyDocument& document) {
  document.m_analysis.m_nFFTWindowLength = 8192;
  document.m_analysis.m_nFFTAppliedWindowLength = 750;
  document.m_analysis.m_nLPCNumberofCoefficients = 400;
}

TEST_F(FFTLPCAnalysisThreads, ClosingTheWindowWhileItsAnalysisRunsLeavesNothingBehind) {
  openDocument(kRecording);
  changeDocument(session(), slowAnalyses);
  for (int round = 0; round < 8; ++round) {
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
  FFTLPCController* window = FFTLPCController::open(session(), 40);
  waitForAnalysis(*window);
  ASSERT_TRUE(window->view().spectra().synthesis.has_value());
  EXPECT_TRUE(window->view().spectra().model.has_value());
}

TEST_F(FFTLPCAnalysisThreads, RepeatedResizesEndInOneAnalysisAtTheLastSize) {
  openDocument(kRecording);
  changeDocument(session(), slowAnalyses);
  FFTLPCController* window = FFTLPCController::open(session(), 40);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
  const int menu = window->height() - window->centralWidget()->height();
  for (int step = 0; step < 12; ++step) {
    // The resizes after this run's start come while it is under way.
    if (step % 4 == 3) {
      window->view().DoAnalysisOperation();
    }
    window->resize(800 + 17 * step, 400 + 9 * step + menu);
    QCoreApplication::processEvents();
  }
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
