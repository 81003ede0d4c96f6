/*
 * Supplies the amplitude view's tracks, scale and colours, and writes the amplitudes that arrive
 * from the spectrogram view into the table as part of the current stroke.
 */
#include "viewAmplitudes.h"

#include "DrawingTracks.h"
#include "table/EnterAllData.h"
#include "ui/document/DocumentSession.h"

namespace {

constexpr int kFormants = 5;

} // namespace

viewAmplitudes::viewAmplitudes(std::shared_ptr<DocumentSession> session,
                               std::shared_ptr<TracedCells> traced, QWidget* parent)
    : ModelTracingView(std::move(session), amplitudeTracks(true),
                       {.fullScale = 90, .showsActiveOnly = true, .unit = "dB"}, std::move(traced),
                       parent) {}

void viewAmplitudes::setColor(const RGBAColor& color, int formant) {
  if (formant < 0 || formant >= kFormants) return;
  setTracingColor(formant + 1, color);
}

// Columns count from 0 and frames from 1, and the amplitude rows run downwards from A1F: column 9
// with index 2 is frame 10, row kA1F - 2. An index outside 0 ... 4 is ignored.
void viewAmplitudes::remoteTraceValue(std::int32_t value, std::int32_t column, int index) {
  if (index < 0 || index >= kFormants) return;
  const CellAddress address{column + 1, kA1F - index};
  // A cell the session did not draw is neither marked as traced nor repainted.
  if (!session().drawStrokeCell(address, value)) return;
  tracedCells().mark(address.frame, address.parameter);
  update();
}

void viewAmplitudes::showEntered(const std::vector<std::int32_t>& frames) {
  for (int formant = 0; formant < kFormants; ++formant)
    markEntered(kA1F - formant, frames);
}

// The grid is labelled up to 80 dB although the scale reaches 90.
ParameterDrawingView::ValueGrid viewAmplitudes::valueGrid(const AnalysisSettings&) const {
  return {0, 80, 20, "dB"};
}

RGBAColor viewAmplitudes::traceColor(const MyDocument&) const {
  return RGBAColor::black();
}
