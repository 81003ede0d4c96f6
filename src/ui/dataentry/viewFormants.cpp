/*
 * Configures the general drawing view for the five formant tracks and maps formant numbers to the
 * document's tracing colours.
 */
#include "viewFormants.h"

#include "DrawingTracks.h"
#include "plot/PlotPrimitives.h"
#include "ui/document/DocumentSession.h"

namespace {

constexpr int kFormants = 5;

} // namespace

viewFormants::viewFormants(std::shared_ptr<DocumentSession> session, QWidget* parent)
    : ParameterDrawingView(std::move(session), formantTracks(), {.fullScale = 5000, .unit = "Hz"},
                           parent) {}

// Entry 0 belongs to f0, so the formants start at 1: `formant` 2, which is F3, sets entry 3. Other
// indices are ignored.
void viewFormants::setColor(const RGBAColor& color, int formant) {
  if (formant < 0 || formant >= kFormants) return;
  setTracingColor(formant + 1, color);
}

ParameterDrawingView::ValueGrid viewFormants::valueGrid(const AnalysisSettings& settings) const {
  return {0, settings.m_nSpecfrequencyRange, settings.m_nSpecFrequencyGrid, "Hz"};
}

// The stroke keeps the colour the grids leave.
RGBAColor viewFormants::traceColor(const MyDocument&) const {
  return kGridGrey;
}
