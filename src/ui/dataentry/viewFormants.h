#pragma once

#include "ParameterDrawingView.h"

// The formant view, in the middle: F1 ... F5 from 0 to 5000 Hz, each in its own tracing colour
// (entries 1 ... 5) and shown only where its parallel amplitude (A1F ... A5F) is at least 11.
// All five are shown whichever is being drawn.
class viewFormants : public ParameterDrawingView {
  Q_OBJECT

public:
  viewFormants(std::shared_ptr<DocumentSession> session, QWidget* parent = nullptr);

  // The colour of formant `formant` + 1 (0 ... 4): the document's tracing colour formant + 1.
  void setColor(const RGBAColor& color, int formant);

private:
  ValueGrid valueGrid(const AnalysisSettings& settings) const override;
  RGBAColor traceColor(const MyDocument& document) const override;
};
