#pragma once

#include "AnalysisSheet.h"

class QComboBox;
class QLineEdit;

// The FFT/LPC window's settings: window length and applied window, frequency range, LPC order,
// the scale, colours and grids of the drawing, and the print size.
class optionFFTLPC : public AnalysisSheet {
  Q_OBJECT

public:
  explicit optionFFTLPC(QWidget* parent = nullptr);

  // The pop-up's action: the applied window becomes as long as the chosen item's frame.
  void actionPtsSelector(int item);

  QComboBox* _popupWindowLength;
  QLineEdit* m_nFFTAppliedWindowLength;

private:
  void putDefaults(AnalysisSettings& settings) const override;
  void prepareControls() override;
};
