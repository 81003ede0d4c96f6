/*
 * Holds off a view's analysis while its size keeps changing, by restarting one single-shot timer
 * at each resize, and draws the note for a running analysis. Ending the resize by hand stops the
 * timer, so that way sends no signal.
 */
#include "AnalysisViewProgress.h"

#include "plot/Canvas.h"

#include <string>

AnalysisViewProgress::AnalysisViewProgress(std::function<bool()> computing, QObject* parent)
    : QObject(parent), m_computing(std::move(computing)) {
  m_settle.setSingleShot(true);
  m_settle.setInterval(kSettleMS);
  connect(&m_settle, &QTimer::timeout, this, [this] {
    // Cleared before the signal, so that a slot asking inLiveResize() already gets false.
    m_inLiveResize = false;
    emit settled();
  });
}

void AnalysisViewProgress::resized() {
  m_inLiveResize = true;
  m_settle.start();
}

void AnalysisViewProgress::endLiveResize() {
  m_settle.stop();
  m_inLiveResize = false;
}

void AnalysisViewProgress::drawComputingNote(TextCanvas& canvas, int width, int height) const {
  if (!isComputing()) return;
  static const std::string kComputing = "computing...";
  const TextSize size = canvas.measureText(kComputing);
  canvas.setFillColor(RGBAColor::black());
  canvas.drawText(kComputing, (width - size.width) / 2, (height - size.height) / 2);
}
