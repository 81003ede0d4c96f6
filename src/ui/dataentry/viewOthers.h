#pragma once

#include "ParameterDrawingView.h"

// The amplitude view, at the top: A1F ... A5F, AV and APV from 0 to 90 dB, in black. It shows
// only the track being drawn, with its name.
class viewOthers : public ParameterDrawingView {
  Q_OBJECT

public:
  viewOthers(std::shared_ptr<DocumentSession> session, QWidget* parent = nullptr);

private:
  ValueGrid valueGrid(const AnalysisSettings& settings) const override;
  RGBAColor traceColor(const MyDocument& document) const override;
};
