/*
 * Runs a comparison of two signals in the background and paints its result. The constructor ties
 * compute() to the session's signals; compute() hands copies of its inputs to the job, whose
 * result lands in m_result and triggers a repaint. draw() reads only that result and the window's
 * width, so it can paint on any canvas while a newer run is under way.
 */
#include "CompareWithModelWindow.h"

#include "analysis/AnalysisSignal.h"
#include "plot/SpectrogramImage.h"
#include "ui/document/DocumentSession.h"
#include "ui/qtcanvas/QtCanvas.h"

#include <QPainter>
#include <algorithm>
#include <cstdio>
#include <string>

namespace {

constexpr SpectrogramSize kSpectrogramSize{600, 120};
constexpr int kMargin = 10;
constexpr int kLabelHeight = 16;
constexpr int kDistanceHeight = 100;
constexpr int kTotalsLines = 4;
constexpr int kLineHeight = 16;

const RGBAColor kVoicedColor{0.0, 0.0, 1.0, 1.0};
const RGBAColor kOtherColor{0.6, 0.6, 0.6, 1.0};

// Takes the edges in the order top, left, bottom, right and narrows them to the 16 bits that Rect
// stores.
Rect rectOf(int top, int left, int bottom, int right) {
  return {static_cast<std::int16_t>(top), static_cast<std::int16_t>(left),
          static_cast<std::int16_t>(bottom), static_cast<std::int16_t>(right)};
}

// snprintf() is given the buffer's size, so a longer number is cut at 31 characters.
std::string fixed(double value, int decimals) {
  char text[32];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

} // namespace

CompareWithModelWindow* CompareWithModelWindow::open(DocumentSession& session) {
  // The window deletes itself when closed, so the returned pointer is not the caller's to delete.
  auto* window = new CompareWithModelWindow(session.shared_from_this());
  window->show();
  window->raise();
  window->activateWindow();
  return window;
}

CompareWithModelWindow::CompareWithModelWindow(std::shared_ptr<DocumentSession> session)
    : m_session(std::move(session)) {
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QStringLiteral("Compare with Model: ") + m_session->displayName());
  m_session->addWindow(this);
  // The height adds up what draw() stacks: 2 * (120 + 16) + 100 + 16 + 4 * 16 + 3 * 10 = 482
  // pixels, by 620 wide. A change to the layout there needs the same change here.
  resize(kSpectrogramSize.columns + 2 * kMargin, 2 * (kSpectrogramSize.rows + kLabelHeight) +
                                                     kDistanceHeight + kLabelHeight +
                                                     kTotalsLines * kLineHeight + 3 * kMargin);
  connect(m_session.get(), &DocumentSession::channelChanged, this, [this](int channel) {
    if (channel == kCurrentChannel) compute();
  });
  // The callback may come after the window was closed and deleted; the QPointer is null by then
  // and the call does nothing.
  m_session->makeCurrentSignal([window = QPointer(this)] {
    if (window) window->compute();
  });
}

void CompareWithModelWindow::compute() {
  const MyDocument& document = m_session->document();
  // Sources and settings are gathered here and captured by value, so the run does not go back to
  // the session's document.
  const AnalysisSource model = analysisSource(document, kModelChannel);
  const AnalysisSource synthesis = analysisSource(document, kCurrentChannel);
  const AnalysisSettings settings = document.m_analysis;
  m_job.start(
      [model, synthesis, settings](std::stop_token stop) {
        const SharedSignal original = model.signal();
        const SharedSignal copy = synthesis.signal();
        Result result;
        // The range travels with the result, so a repaint after a settings change still uses the
        // range this run was given.
        result.dynamicRange = settings.m_nSpecDynamicRange;
        result.model = computeSpectrogram(original.span(), original.sampleRate, settings,
                                          kSpectrogramSize, 1, stop);
        result.synthesis =
            computeSpectrogram(copy.span(), copy.sampleRate, settings, kSpectrogramSize, 1, stop);
        result.comparison =
            compareCopy(original.span(), original.sampleRate, copy.span(), copy.sampleRate);
        return result;
      },
      [this](Result result) {
        // The earlier result stays on screen until this replaces it.
        m_result = std::move(result);
        update();
      },
      [this](const VeltranoError& error) { m_session->alert(error, QStringLiteral("OK")); });
}

void CompareWithModelWindow::draw(TextCanvas& canvas) const {
  const int left = kMargin;
  // At least one pixel wide, so that a very narrow window gives no empty or reversed boxes.
  const int right = std::max(width() - kMargin, left + 1);
  int top = kMargin;
  canvas.setFillColor(RGBAColor::black());
  canvas.setStrokeColor(RGBAColor::black());
  if (!m_result) {
    canvas.drawText("Comparing the synthesis with the model...", left, top);
    return;
  }
  const Result& r = *m_result;
  // The pairs hold pointers, so the loop copies no spectrogram.
  for (const auto& [label, spectrogram] :
       {std::pair{"model", &r.model}, std::pair{"synthesis", &r.synthesis}}) {
    canvas.setFillColor(RGBAColor::black());
    canvas.drawText(label, left, top);
    top += kLabelHeight;
    const Rect box = rectOf(top, left, top + kSpectrogramSize.rows, right);
    if (spectrogram->m_bHaveSpectrogram)
      DrawSpectrogramBMP(canvas, spectrogram->m_phdDataFile, box,
                         spectrogram->m_nDisplayVerticalRange, spectrogram->m_nDisplayRange,
                         r.dynamicRange);
    // Advances even when no spectrogram was drawn, so everything below keeps its place.
    top += kSpectrogramSize.rows;
  }
  top += kMargin;
  canvas.setFillColor(RGBAColor::black());
  canvas.drawText("spectral distance per frame, 0-" + fixed(kDistanceTopDb, 0) + " dB", left, top);
  top += kLabelHeight;
  const int bottom = top + kDistanceHeight;
  canvas.setStrokeColor(RGBAColor::black());
  canvas.frameRect(rectOf(top, left, bottom, right));
  const std::vector<double>& d = r.comparison.frameDistanceDb;
  // Spreads the frames over the width: 300 frames across 600 pixels put frame 150 at left + 300.
  // With no frames it is not called, so nothing is divided by zero.
  const auto x = [&](std::size_t f) {
    return left + static_cast<double>(f) * (right - left) / static_cast<double>(d.size());
  };
  // Measures up from the bottom: 10 dB lies 25 pixels above it, and 55 dB is drawn at 40 dB, on
  // the top edge.
  const auto y = [&](double db) {
    return bottom - std::clamp(db, 0.0, kDistanceTopDb) / kDistanceTopDb * kDistanceHeight;
  };
  // Frames voiced in both, which the total counts, in blue; the others in grey.
  for (std::size_t f = 1; f < d.size(); ++f) {
    // A segment takes the colour of its right-hand frame. voicedInBoth is read with the distances'
    // index, so it must be at least as long.
    canvas.setStrokeColor(r.comparison.voicedInBoth[f] ? kVoicedColor : kOtherColor);
    canvas.strokeLine(x(f - 1), y(d[f - 1]), x(f), y(d[f]));
  }
  top = bottom + kMargin;
  const CopyComparison& c = r.comparison;
  canvas.setFillColor(RGBAColor::black());
  // kTotalsLines sizes this array and also the window's height, so a further line needs the
  // constant raised.
  const std::string totals[kTotalsLines] = {
      "spectral distance " + fixed(c.spectralDistanceDb, 2) + " dB (0-5000 Hz), " +
          fixed(c.spectralDistance3800Db, 2) + " dB (0-3800 Hz)",
      "mel-cepstral distortion " + fixed(c.melCepstralDistortionDb, 2) + " dB",
      "voicing agreement " + fixed(c.voicingAgreementPercent, 1) + " %, gross pitch errors " +
          fixed(c.grossPitchErrorPercent, 1) + " %, fine pitch error " +
          fixed(c.finePitchErrorCents, 1) + " cents",
      "energy correlation " + fixed(c.energyCorrelation, 3) + ", lag " + fixed(c.lagMs, 0) +
          " ms, clipped samples " + std::to_string(c.clippedSamples)};
  for (const std::string& line : totals) {
    canvas.drawText(line, left, top);
    top += kLineHeight;
  }
}

void CompareWithModelWindow::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), Qt::white);
  QtCanvas canvas(painter);
  draw(canvas);
}
