/*
 * Configures the general drawing view for f0, with its axis and grid both taken from the
 * document's pitch display band.
 */
#include "viewF0.h"

#include "ui/document/DocumentSession.h"

namespace {

constexpr int kColorEntry = 0;

} // namespace

// The table holds tenths of a hertz, so a value of 1200 is read out as 120 Hz.
viewF0::viewF0(std::shared_ptr<DocumentSession> session, QWidget* parent)
    : ParameterDrawingView(std::move(session), {{kF0, "f0", "", kAV, kColorEntry}},
                           {.labelsTime = true, .unit = "Hz", .unitsPerReadout = 10}, parent) {}

void viewF0::setColor(const RGBAColor& color) {
  setTracingColor(kColorEntry, color);
}

// Reads the settings at every call, so a changed band or view height needs no update here.
ValueAxis viewF0::valueAxis() const {
  const AnalysisSettings& settings = session().document().m_analysis;
  return pitchBandValues(height(), settings.m_nPitchDisplayLow, settings.m_nPitchDisplayHigh);
}

ParameterDrawingView::ValueGrid viewF0::valueGrid(const AnalysisSettings& settings) const {
  return {settings.m_nPitchDisplayLow, settings.m_nPitchDisplayHigh, settings.m_nPitchFreqGrid,
          "Hz"};
}

RGBAColor viewF0::traceColor(const MyDocument& document) const {
  return document.m_ColorTracing[kColorEntry];
}
