/*
 * Shows the model's spectrogram behind the formant tracks and reads amplitudes from it. An
 * analysis belongs to one view size: starting it records the size, the wait takes the result from
 * the cache, and the result becomes a run holding both the levels and the picture made from them.
 * A resize stops the wait, and a new analysis starts once the size has settled. While a formant is
 * traced, the level under the mouse is sent out as that formant's amplitude.
 */
#include "viewSpectrogram.h"

#include "DrawingTracks.h"
#include "analysis/AnalysisSignal.h"
#include "dsp/PixelMath.h"
#include "dsp/SpectrogramLevels.h"
#include "plot/PlotPrimitives.h"
#include "plot/VisibleRange.h"
#include "ui/common/Alerts.h"
#include "ui/document/DocumentSession.h"
#include "ui/qtcanvas/SpectrogramQImage.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

namespace {

constexpr int kFormants = 5;
// Amplitudes read from the spectrogram are on the amplitude view's scale.
constexpr int kAmplitudeFullScale = 90;

// The formant (0 ... 4) a formant row stands for, and the row of its parallel amplitude.
int formantOfRow(std::int32_t row) {
  // Formant rows run downwards from F1, so row kF1 - 2 gives 2, which is F3.
  return kF1 - row;
}
std::int32_t amplitudeRowOf(int formant) {
  return kA1F - formant;
}

// Saturates instead of wrapping: 40000 becomes 32767, so a position far outside the picture stays
// on its own side of it.
std::int16_t toInt16(int v) {
  return static_cast<std::int16_t>(std::clamp<int>(v, std::numeric_limits<std::int16_t>::min(),
                                                   std::numeric_limits<std::int16_t>::max()));
}

} // namespace

viewSpectrogram::viewSpectrogram(std::shared_ptr<DocumentSession> session,
                                 std::shared_ptr<TracedCells> traced, QWidget* parent)
    : ModelTracingView(std::move(session), formantTracks(),
                       {.fullScale = 5000, .timeChannel = kModelChannel, .unit = "Hz"},
                       std::move(traced), parent),
      m_wait(this->session().analyses(), [this] { return takeRun(); }),
      m_progress([this] { return isComputing(); }) {
  connect(&m_progress, &AnalysisViewProgress::settled, this,
          &viewSpectrogram::viewDidEndLiveResize);
}

void viewSpectrogram::setup() {
  DoSpectrogramOperation();
  ModelTracingView::setup();
}

// Which table values are shown has no bearing on the run, so a repaint is enough.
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

// The previous run stays in place and can still be drawn and read until the new one arrives. The
// recorded run size also stays the old one, until the resize ends.
void viewSpectrogram::viewWillStartLiveResize() {
  // The spectrogram of the old size would only be replaced.
  m_wait.stop();
  m_progress.resized();
  update();
}

void viewSpectrogram::viewDidEndLiveResize() {
  DoSpectrogramOperation();
  update();
}

// The size must be recorded before the wait starts, because `takeRun` dereferences it to look up
// the analysis.
void viewSpectrogram::DoSpectrogramOperation() {
  m_runSize = size();
  m_wait.wait(kModelChannel);
}

// Returns false while the cache has no entry for the recorded size, which keeps the wait going. A
// success replaces the run and clears an earlier failure; a failure is recorded and leaves the
// last run as it was.
bool viewSpectrogram::takeRun() {
  const CachedAnalysis<Spectrogram>* cached =
      session().analyses().spectrogram(kModelChannel, {m_runSize->width(), m_runSize->height()});
  if (!cached) return false;
  if (cached->result) {
    // The frequency and dynamic range are stored with the run, so its levels go on being read with
    // the range its picture was drawn with, even if the settings change later.
    const AnalysisSettings settings = analysisSettings(session().document(), kModelChannel);
    const ModelSpectrogram model{*cached->result, settings.m_nSpecfrequencyRange,
                                 settings.m_nSpecDynamicRange};
    m_run = std::make_shared<const TraceSpectrogram>(TraceSpectrogram{
        model, spectrogramQImage(model.spectrogram, model.dynamicRange, kFormantTrackRangeHz,
                                 settings.m_bSpecDrawFormantTracking != 0)});
    m_failure.reset();
  } else {
    m_failure = cached->failure;
  }
  update();
  emit runArrived();
  // The failed spectrogram says so when it fails.
  if (m_failure)
    showAlertSheet(window(), QStringLiteral("Error in drawing BMP"),
                   QString::fromStdString(m_failure->reason), QStringLiteral("Close"));
  return true;
}

void viewSpectrogram::showEntered(const std::vector<std::int32_t>& frames) {
  for (int formant = 0; formant < kFormants; ++formant)
    markEntered(kF1 - formant, frames);
}

// Gives 0 when there is no spectrogram to read. The position is in view coordinates and is turned
// into a column and row of the stored levels.
int viewSpectrogram::amplitudeUnder(QPointF at) const {
  if (!m_run) return 0;
  const Spectrogram& s = m_run->model.spectrogram;
  if (!s.m_bHaveSpectrogram) return 0;
  // The storage's rows count up from the bottom of the picture, drawn at the view's origin
  // over the whole length; a zoomed view shows a stretch of its columns across its width.
  const VisibleRange visible = visibleRange();
  // Suppose picture and view are both 600 wide and the view shows 1000 of 3000 ms, starting at
  // column 200. Then x = 300 lies 300 * 1000 / 3000 = 100 columns further on, at column 300. The
  // last factor matters when the picture was made for another view width.
  const double column = visible.showsAll() ? at.x()
                                           : visibleShare(m_run->image.width(), visible).first +
                                                 at.x() * visible.spanMS() / visible.lengthMS() *
                                                     m_run->image.width() / width();
  // Turns the vertical axis over: in a picture 400 high, y = 100 is row 300.
  const Point p{toInt16(truncToInt(s.m_nDisplayVerticalRange - at.y())),
                toInt16(truncToInt(column))};
  return GetSpectrogramAmplitue(s.m_phdDataFile, s.m_rSpectrogram, s.m_nDisplayVerticalRange,
                                s.m_nDisplayRange, m_run->model.dynamicRange, kAmplitudeFullScale,
                                p);
}

ParameterDrawingView::ValueGrid viewSpectrogram::valueGrid(const AnalysisSettings& settings) const {
  return {0, settings.m_nSpecfrequencyRange, settings.m_nSpecFrequencyGrid, "Hz"};
}

RGBAColor viewSpectrogram::traceColor(const MyDocument&) const {
  return RGBAColor::black();
}

// A traced amplitude is kept within its range like the formant, so that it never reaches the
// levels above the synthesizer's limit.
std::optional<ParameterDrawingView::StrokeRows> viewSpectrogram::strokeAtPress() const {
  // With no formant chosen, a press starts no stroke.
  if (!hasActiveParameter()) return std::nullopt;
  StrokeRows rows{activeParameters(), activeParameters()};
  // The amplitude rows are added only to the limited ones, since the amplitude view writes them:
  // tracing F2 draws F2 but limits both F2 and A2F.
  for (const std::int32_t formant : activeParameters())
    rows.limited.push_back(amplitudeRowOf(formantOfRow(formant)));
  return rows;
}

// The formant is entered first, then the level at the mouse position goes to the amplitude view,
// whose columns count from 0. Tracing F2 in frame 10 emits column 9 and index 1, which ends up as
// A2F of frame 10.
void viewSpectrogram::traced(std::int32_t frame, std::int32_t value, QPointF at) {
  ModelTracingView::traced(frame, value, at);
  const int amplitude = amplitudeUnder(at);
  for (const std::int32_t formant : activeParameters())
    emit amplitudeTraced(amplitude, frame - 1, formantOfRow(formant));
}

QString viewSpectrogram::readoutBeyond(QPointF at) const {
  // Without this test the readout would show a level of 0 dB where there is no spectrogram.
  if (!m_run || !m_run->model.spectrogram.m_bHaveSpectrogram) return {};
  return QStringLiteral("   level %1 dB").arg(amplitudeUnder(at));
}

void viewSpectrogram::drawBehindGrids(TextCanvas&, const ImageDrawer& drawImage) const {
  if (!m_run || m_run->image.isNull() || !drawImage) return;
  const VisibleRange visible = visibleRange();
  if (visible.showsAll()) {
    drawImage(m_run->image);
    return;
  }
  // The whole length's picture, its visible columns stretched over the view.
  const QImage& image = m_run->image;
  const auto [first, last] = visibleShare(image.width(), visible);
  const int left = static_cast<int>(std::floor(first));
  // Columns cut by the edge are included whole: 199.6 to 201.2 gives 199 up to but not including
  // 202. The maximum keeps at least one column, so the copy is never of zero width at extreme
  // zoom.
  const int right = std::max(left + 1, static_cast<int>(std::ceil(last)));
  // Only the width is stretched. The fast transformation repeats columns without blending
  // neighbouring levels.
  drawImage(image.copy(left, 0, right - left, image.height())
                .scaled(width(), image.height(), Qt::IgnoreAspectRatio, Qt::FastTransformation));
}

void viewSpectrogram::drawOverValues(TextCanvas& canvas) const {
  m_progress.drawComputingNote(canvas, width(), height());
}
