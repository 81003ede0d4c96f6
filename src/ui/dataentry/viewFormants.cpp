#include "viewFormants.h"

#include "plot/PlotPrimitives.h"
#include "ui/document/DocumentSession.h"

namespace {

constexpr int kFormants = 5;

} // namespace

viewFormants::viewFormants(std::shared_ptr<DocumentSession> session, QWidget* parent)
    : ParameterDrawingView(std::move(session),
                           {{kF1, "f1", "", kA1F, 1},
                            {kF2, "f2", "", kA2F, 2},
                            {kF3, "f3", "", kA3F, 3},
                            {kF4, "f4", "", kA4F, 4},
                            {kF5, "f5", "", kA5F, 5}},
                           {.fullScale = 5000}, parent) {}

void viewFormants::setColor(const RGBAColor& color, int formant) {
  if (formant < 0 || formant >= kFormants) return;
  session().document().m_ColorTracing[formant + 1] = color;
  update();
}

ParameterDrawingView::ValueGrid viewFormants::valueGrid(const AnalysisSettings& settings) const {
  return {0, settings.m_nSpecfrequencyRange, settings.m_nSpecFrequencyGrid};
}

// The stroke keeps the colour the grids leave.
RGBAColor viewFormants::traceColor(const MyDocument&) const {
  return kGridGrey;
}
