#pragma once

#include "AnalysisSheet.h"

class QComboBox;
class QLabel;

// The spectrogram's settings: window length, dynamic and frequency range, pre-emphasis, formant
// tracking and its LPC order, the grids and the print size.
class optionSpectrogram : public AnalysisSheet {
  Q_OBJECT

public:
  explicit optionSpectrogram(QWidget* parent = nullptr);

  QComboBox* _popupWindowLength;
  QLabel* _note;

private:
  void putDefaults(AnalysisSettings& settings) const override;
  void prepareControls() override;
};
