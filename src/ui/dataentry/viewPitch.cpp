#include "viewPitch.h"

#include "dsp/AnalysisSignal.h"
#include "dsp/PitchTrack.h"
#include "plot/PlotPrimitives.h"
#include "table/EnterAllData.h"
#include "ui/document/DocumentSession.h"

namespace {

constexpr int kColorEntry = 0;

} // namespace

viewPitch::viewPitch(std::shared_ptr<DocumentSession> session, std::shared_ptr<TracedCells> traced,
                     QWidget* parent)
    : ModelTracingView(std::move(session), {{kF0, "f0", "", std::nullopt, kColorEntry}},
                       {.labelsTime = true, .timeChannel = kModelChannel}, std::move(traced),
                       parent) {}

void viewPitch::setup() {
  DoPitchCepstral();
  ModelTracingView::setup();
}

void viewPitch::DoPitchCepstral() {
  const MyDocument& document = session().document();
  m_job.start(
      // A model above the synthesis rate is converted on the worker, not here.
      [source = analysisSource(document, kModelChannel),
       settings = document.m_analysis](std::stop_token stop) {
        const SharedSignal signal = source.signal();
        return computePitchTrack(signal.span(), signal.sampleRate, settings, 0, stop);
      },
      [this](PitchTrack track) {
        installTrack(std::make_shared<const PitchTrack>(std::move(track)));
      },
      // Without a track there is nothing to show or enter.
      [this](const VeltranoError&) { installTrack(std::make_shared<const PitchTrack>()); });
}

void viewPitch::installTrack(std::shared_ptr<const PitchTrack> track) {
  m_track = std::move(track);
  update();
  emit trackArrived();
}

void viewPitch::setColor(const RGBAColor& color) {
  setTracingColor(kColorEntry, color);
}

void viewPitch::enterValues(const PitchTrack& track) {
  markEntered(kF0, enterPitchTrack(session().document(), track));
}

ValueAxis viewPitch::valueAxis() const {
  const AnalysisSettings& settings = session().document().m_analysis;
  return pitchBandValues(height(), settings.m_nPitchDisplayLow, settings.m_nPitchDisplayHigh);
}

ParameterDrawingView::ValueGrid viewPitch::valueGrid(const AnalysisSettings& settings) const {
  return {settings.m_nPitchDisplayLow, settings.m_nPitchDisplayHigh, settings.m_nPitchFreqGrid};
}

RGBAColor viewPitch::traceColor(const MyDocument& document) const {
  return document.m_ColorTracing[kColorEntry];
}

// A click takes its snapshots even while f0 is not chosen; the release limits the f0 the stroke
// drew.
std::optional<ParameterDrawingView::StrokeRows> viewPitch::strokeAtPress() const {
  return StrokeRows{activeParameters(), {kF0}};
}

void viewPitch::drawUnderValues(TextCanvas& canvas) const {
  if (!m_track || !m_track->m_bHavePitch) return;
  const AnalysisSettings& settings = session().document().m_analysis;
  canvas.setStrokeColor(kTraceBlue);
  DrawPitchTrack(canvas, m_track->m_hdPitchFile, 0.0, m_track->m_nFrameCount, 0, height(), height(),
                 width(), settings.m_nPitchDisplayHigh, settings.m_nPitchDisplayLow, 1);
}
