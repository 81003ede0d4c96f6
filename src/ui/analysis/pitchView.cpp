/*
 * Fetches the pitch track of one channel and draws it as a strip. setup stores the channel and
 * starts a wait, and takeTrack looks in the document's analysis cache and installs the entry once
 * there is one. Painting computes no track: it draws the stored one with the current display
 * settings.
 */
#include "pitchView.h"

#include "SpectrogramPitchLayout.h"
#include "plot/PlotPrimitives.h"
#include "ui/document/DocumentSession.h"
#include "ui/qtcanvas/QtCanvas.h"

#include <QPainter>
#include <cmath>

pitchView::pitchView(std::shared_ptr<DocumentSession> session, QWidget* parent)
    : QWidget(parent), m_session(std::move(session)),
      m_wait(m_session->analyses(), [this] { return takeTrack(); }) {}

// The channel must be stored before the wait starts, because takeTrack reads it to find its cache
// entry.
void pitchView::setup(std::int32_t channel) {
  _nChannel = channel;
  m_dLengthMS = m_session->document().getChannel(channel).m_dLengthMS;
  m_wait.wait(channel);
}

bool pitchView::takeTrack() {
  const CachedAnalysis<PitchTrack>* cached = m_session->analyses().pitchTrack(_nChannel);
  // No entry means no answer yet. An entry with a null result is a failed run, which is installed
  // like any other and ends the wait.
  if (!cached) return false;
  // A failed track leaves the strip without dots.
  installTrack(cached->result);
  return true;
}

void pitchView::installTrack(std::shared_ptr<const PitchTrack> track) {
  m_track = std::move(track);
  update();
  emit trackArrived();
}

void pitchView::setPosition(QSizeF frame) {
  const ViewFrame placed = pitchViewFrame(frame.width(), frame.height());
  setGeometry(placed.x, placed.top(parentWidget()->height()), placed.width, placed.height);
}

void pitchView::draw(TextCanvas& canvas) const {
  const AnalysisSettings& settings = m_session->document().m_analysis;
  const Rect r = viewBounds(width(), height());
  canvas.setFillColor(RGBAColor::white());
  canvas.fillRect(r);
  canvas.setStrokeColor(RGBAColor::black());
  canvas.frameRect(r);
  TimeGrids(canvas, r, 0, true, 0.0, std::trunc(m_dLengthMS), settings.m_nSpecTimeGrid, true, "ms");
  DrawAnyGrid(canvas, r, settings.m_nPitchDisplayLow, settings.m_nPitchDisplayHigh,
              settings.m_nPitchFreqGrid, 1, true, "Hz");
  if (!m_track || !m_track->m_bHavePitch) return;
  DrawPitchTrack(canvas, m_track->m_hdPitchFile, 0.0, m_track->m_nFrameCount, r.left, r.bottom,
                 r.bottom - r.top, r.right - r.left, settings.m_nPitchDisplayHigh,
                 settings.m_nPitchDisplayLow, 1);
}

void pitchView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  QtCanvas canvas(painter);
  draw(canvas);
}
