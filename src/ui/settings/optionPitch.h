#pragma once

#include "AnalysisSheet.h"

// The pitch tracking's settings: window, step, deviation and threshold, the calculation band,
// and the display band and grids of the pitch strip.
class optionPitch : public AnalysisSheet {
  Q_OBJECT

public:
  explicit optionPitch(QWidget* parent = nullptr);

private:
  void putDefaults(AnalysisSettings& settings) const override;
};
