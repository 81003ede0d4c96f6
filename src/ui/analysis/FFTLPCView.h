#pragma once

#include "dsp/SpectrumAnalysis.h"
#include "plot/FFTLPCGraph.h"
#include "ui/common/AnalysisJob.h"
#include "ui/common/AnalysisViewProgress.h"

#include <QWidget>
#include <memory>

class DocumentSession;
class TextCanvas;

// The FFT/LPC window's view: the spectra and LPC envelopes of the synthesis and the model at
// one frame. The analysis runs as a background job from copies of the two signals and the
// settings; its result arrives by value and replaces the curves at once, so that the drawing
// never reads storage a run is filling. A newer run (a change of display mode, the end of a
// resize, a new synthesis or model signal, new analysis settings) supersedes the one under way;
// closing the view cancels the run and waits for it.
class FFTLPCView : public QWidget {
  Q_OBJECT

public:
  // A resize starts the analysis once no other resize came for this long: the end of a live
  // resize, as in every analysis view.
  static constexpr int kResizeSettleMS = AnalysisViewProgress::kSettleMS;

  FFTLPCView(std::shared_ptr<DocumentSession> session, int column, QWidget* parent = nullptr);

  // The display type (kSideBySide, else overlaid) and a new analysis.
  void setup(int type);
  // Lays the view out in a window whose content is `frame`: 5 pixels in, 10 narrower and
  // 76 lower than it, leaving room for the display choice below.
  void setPosition(const QSize& frame);
  // Starts an analysis of the frame at the view's present size.
  void DoAnalysisOperation();

  // What paintEvent draws, on any canvas.
  void drawRect(TextCanvas& canvas) const;

  int displayType() const { return m_nDisplayType; }
  int column() const { return m_column; }
  // The last analysis' curves, and the rectangles of the last run started.
  const FFTLPCSpectra& spectra() const { return m_spectra; }
  const FFTLPCLayout& layout() const { return m_layout; }
  // True while an analysis whose result is still wanted runs.
  bool isRecalculating() const { return m_analysis.isRunning(); }

signals:
  // A run's curves (or, after a failure, none) are in place.
  void analysed();

protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

private:
  void installResult(FFTLPCSpectra spectra);
  void analysisFailed(const VeltranoError& error);

  std::shared_ptr<DocumentSession> m_session;
  int m_column;
  int m_nDisplayType = kSideBySide;
  FFTLPCLayout m_layout;
  FFTLPCSpectra m_spectra;
  AnalysisViewProgress m_resizeSettled;
  AnalysisJob<FFTLPCSpectra> m_analysis; // last: cancelled and joined before the rest goes
};
