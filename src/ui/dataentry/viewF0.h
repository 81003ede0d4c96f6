#pragma once

#include "ParameterDrawingView.h"

// The F0 view, lowest of the three: f0 from 0 to 300 Hz (3000 in the table's tenths of a
// hertz) in the document's first tracing colour, shown only where the frame is voiced (AV of
// at least 11). It carries the time labels of the window.
class viewF0 : public ParameterDrawingView {
  Q_OBJECT

public:
  viewF0(std::shared_ptr<DocumentSession> session, QWidget* parent = nullptr);

  // The f0 track's colour: the document's tracing colour 0.
  void setColor(const RGBAColor& color);

private:
  ValueGrid valueGrid(const AnalysisSettings& settings) const override;
  // f0 on the pitch display band, as the grid and the model's pitch track.
  ValueAxis valueAxis() const override;
  RGBAColor traceColor(const MyDocument& document) const override;
};
