/*
 * Shows the model's pitch track beneath the table's f0. Set-up waits for the analysis; once the
 * cache has an entry, the track is installed, repainted and announced, and it stays available for
 * entering all data.
 */
#include "viewPitch.h"

#include "plot/PlotPrimitives.h"
#include "plot/VisibleRange.h"
#include "table/EnterAllData.h"
#include "ui/document/DocumentSession.h"

namespace {

constexpr int kColorEntry = 0;

} // namespace

// Unlike viewF0, the track names no amplitude row, so f0 is not tied to AV here.
viewPitch::viewPitch(std::shared_ptr<DocumentSession> session, std::shared_ptr<TracedCells> traced,
                     QWidget* parent)
    : ModelTracingView(
          std::move(session), {{kF0, "f0", "", std::nullopt, kColorEntry}},
          {.labelsTime = true, .timeChannel = kModelChannel, .unit = "Hz", .unitsPerReadout = 10},
          std::move(traced), parent),
      m_wait(this->session().analyses(), [this] { return takeTrack(); }) {}

void viewPitch::setup() {
  m_wait.wait(kModelChannel);
  ModelTracingView::setup();
}

// False means the cache has no entry yet. A failed analysis does have one, without a result, and
// ends the wait with an empty track in place of any earlier one.
bool viewPitch::takeTrack() {
  const CachedAnalysis<PitchTrack>* cached = session().analyses().pitchTrack(kModelChannel);
  if (!cached) return false;
  // Without a track there is nothing to show or enter.
  installTrack(cached->result ? cached->result : std::make_shared<const PitchTrack>());
  return true;
}

// The signal comes last, so that a receiver calling `track()` gets the new one.
void viewPitch::installTrack(std::shared_ptr<const PitchTrack> track) {
  m_track = std::move(track);
  update();
  emit trackArrived();
}

void viewPitch::setColor(const RGBAColor& color) {
  setTracingColor(kColorEntry, color);
}

void viewPitch::showEntered(const std::vector<std::int32_t>& frames) {
  markEntered(kF0, frames);
}

ValueAxis viewPitch::valueAxis() const {
  const AnalysisSettings& settings = session().document().m_analysis;
  return pitchBandValues(height(), settings.m_nPitchDisplayLow, settings.m_nPitchDisplayHigh);
}

ParameterDrawingView::ValueGrid viewPitch::valueGrid(const AnalysisSettings& settings) const {
  return {settings.m_nPitchDisplayLow, settings.m_nPitchDisplayHigh, settings.m_nPitchFreqGrid,
          "Hz"};
}

RGBAColor viewPitch::traceColor(const MyDocument& document) const {
  return document.m_ColorTracing[kColorEntry];
}

// A click is an undo step even while f0 is not chosen; the release limits the f0 the stroke
// drew.
std::optional<ParameterDrawingView::StrokeRows> viewPitch::strokeAtPress() const {
  // The first rows are drawn, the second limited at release. With f0 not chosen the first list is
  // empty, yet f0 is still limited.
  return StrokeRows{activeParameters(), {kF0}};
}

void viewPitch::drawUnderValues(TextCanvas& canvas) const {
  if (!m_track || !m_track->m_bHavePitch) return;
  const AnalysisSettings& settings = session().document().m_analysis;
  canvas.setStrokeColor(kTraceBlue);
  const auto [first, last] = visibleShare(m_track->m_nFrameCount, visibleRange());
  // The band's upper limit comes first here, the reverse of `pitchBandValues`; both use the same
  // band, so the dots line up with the table's f0.
  DrawPitchTrack(canvas, m_track->m_hdPitchFile, first, last, 0, height(), height(), width(),
                 settings.m_nPitchDisplayHigh, settings.m_nPitchDisplayLow, 1);
}
