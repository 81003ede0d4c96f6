#include "viewSpectrogram.h"

#include "DrawingTracks.h"
#include "dsp/AnalysisSignal.h"
#include "plot/ImageCanvas.h"
#include "plot/PixelMath.h"
#include "plot/PlotPrimitives.h"
#include "plot/SpectrogramImage.h"
#include "ui/document/DocumentSession.h"

#include <algorithm>
#include <limits>
#include <string>

namespace {

constexpr int kFormants = 5;
// Amplitudes read from the spectrogram are on the amplitude view's scale.
constexpr int kAmplitudeFullScale = 90;
const std::string kComputing = "computing...";

// The formant (0 ... 4) a formant row stands for, and the row of its parallel amplitude.
int formantOfRow(std::int32_t row) {
  return kF1 - row;
}
std::int32_t amplitudeRowOf(int formant) {
  return kA1F - formant;
}

std::int16_t toInt16(int v) {
  return static_cast<std::int16_t>(std::clamp<int>(v, std::numeric_limits<std::int16_t>::min(),
                                                   std::numeric_limits<std::int16_t>::max()));
}

// The run's picture: its levels in grey with the formant dots over them, up to 5000 Hz.
QImage pictureOf(const ModelSpectrogram& model, bool formantTracking) {
  const Spectrogram& s = model.spectrogram;
  if (!s.m_bHaveSpectrogram) return {};
  ImageCanvas canvas(s.m_nDisplayRange, s.m_nDisplayVerticalRange);
  drawSpectrogramImage(canvas, s, model.dynamicRange, viewSpectrogram::kFormantTrackRangeHz,
                       formantTracking);
  return QImage(reinterpret_cast<const uchar*>(canvas.pixels().data()), canvas.width(),
                canvas.height(), canvas.width() * 4, QImage::Format_RGB32)
      .copy();
}

} // namespace

viewSpectrogram::viewSpectrogram(std::shared_ptr<DocumentSession> session,
                                 std::shared_ptr<TracedCells> traced, QWidget* parent)
    : ModelTracingView(std::move(session), formantTracks(),
                       {.fullScale = 5000, .timeChannel = kModelChannel}, std::move(traced),
                       parent) {}

void viewSpectrogram::setup() {
  DoSpectrogramOperation();
  ModelTracingView::setup();
}

void viewSpectrogram::changeViewMode() {
  update();
}

void viewSpectrogram::setupAfterUndo() {
  update();
}

void viewSpectrogram::setColor(const RGBAColor& color, int formant) {
  if (formant < 0 || formant >= kFormants) return;
  setTracingColor(formant + 1, color);
}

void viewSpectrogram::viewWillStartLiveResize() {
  m_bInLiveResize = true;
  // A run for the old size would only be replaced.
  m_job.cancel();
  update();
}

void viewSpectrogram::viewDidEndLiveResize() {
  m_bInLiveResize = false;
  DoSpectrogramOperation();
  update();
}

void viewSpectrogram::DoSpectrogramOperation() {
  const MyDocument& document = session().document();
  m_runSize = size();
  const SpectrogramSize spectrogramSize{width(), height()};
  m_job.start(
      // A model above the synthesis rate is converted on the worker, not here.
      [source = analysisSource(document, kModelChannel),
       settings = analysisSettings(document, kModelChannel),
       spectrogramSize](std::stop_token stop) {
        const SharedSignal signal = source.signal();
        TraceSpectrogram run{computeModelSpectrogram(signal.span(), signal.sampleRate, settings,
                                                     spectrogramSize, 0, stop),
                             {}};
        run.image = pictureOf(run.model, settings.m_bSpecDrawFormantTracking != 0);
        return run;
      },
      [this](TraceSpectrogram run) {
        m_run = std::make_shared<const TraceSpectrogram>(std::move(run));
        m_failure.reset();
        update();
        emit runArrived();
      },
      [this](const VeltranoError& error) {
        m_failure = error;
        update();
        emit runArrived();
      });
}

void viewSpectrogram::enterValues() {
  if (!m_run) return;
  const std::vector<std::int32_t> frames = enterFormantTracks(session().document(), m_run->model);
  for (int formant = 0; formant < kFormants; ++formant)
    markEntered(kF1 - formant, frames);
}

int viewSpectrogram::amplitudeUnder(QPointF at) const {
  if (!m_run) return 0;
  const Spectrogram& s = m_run->model.spectrogram;
  if (!s.m_bHaveSpectrogram) return 0;
  // The storage's rows count up from the bottom of the picture, drawn at the view's origin.
  const Point p{toInt16(truncToInt(s.m_nDisplayVerticalRange - at.y())),
                toInt16(truncToInt(at.x()))};
  return GetSpectrogramAmplitue(s.m_phdDataFile, s.m_rSpectrogram, s.m_nDisplayVerticalRange,
                                s.m_nDisplayRange, m_run->model.dynamicRange, kAmplitudeFullScale,
                                p);
}

ParameterDrawingView::ValueGrid viewSpectrogram::valueGrid(const AnalysisSettings& settings) const {
  return {0, settings.m_nSpecfrequencyRange, settings.m_nSpecFrequencyGrid};
}

RGBAColor viewSpectrogram::traceColor(const MyDocument&) const {
  return RGBAColor::black();
}

// A traced amplitude is kept within its range like the formant, so that it never reaches the
// levels above the synthesizer's limit.
std::optional<ParameterDrawingView::StrokeRows> viewSpectrogram::strokeAtPress() const {
  if (!hasActiveParameter()) return std::nullopt;
  StrokeRows rows{activeParameters(), activeParameters()};
  for (const std::int32_t formant : activeParameters())
    rows.limited.push_back(amplitudeRowOf(formantOfRow(formant)));
  return rows;
}

void viewSpectrogram::traced(std::int32_t frame, std::int32_t value, QPointF at) {
  ModelTracingView::traced(frame, value, at);
  const int amplitude = amplitudeUnder(at);
  for (const std::int32_t formant : activeParameters())
    emit amplitudeTraced(amplitude, frame - 1, formantOfRow(formant));
}

void viewSpectrogram::drawBehindGrids(TextCanvas&, const ImageDrawer& drawImage) const {
  if (m_run && !m_run->image.isNull() && drawImage) drawImage(m_run->image);
}

void viewSpectrogram::drawOverValues(TextCanvas& canvas) const {
  if (!isComputing()) return;
  const TextSize size = canvas.measureText(kComputing);
  canvas.setFillColor(RGBAColor::black());
  canvas.drawText(kComputing, (width() - size.width) / 2, (height() - size.height) / 2);
}
