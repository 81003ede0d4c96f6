#include "pitchView.h"

#include "SpectrogramPitchLayout.h"
#include "dsp/AnalysisSignal.h"
#include "dsp/PitchTrack.h"
#include "plot/PlotPrimitives.h"
#include "ui/document/DocumentSession.h"
#include "ui/qtcanvas/QtCanvas.h"

#include <QPainter>
#include <cmath>

pitchView::pitchView(std::shared_ptr<DocumentSession> session, QWidget* parent)
    : QWidget(parent), m_session(std::move(session)) {}

void pitchView::setup(std::int32_t channel) {
  _nChannel = channel;
  const MyDocument& document = m_session->document();
  m_dLengthMS = document.getChannel(channel).m_dLengthMS;
  m_job.start(
      // A model above the synthesis rate is converted on the worker, not here.
      [source = analysisSource(document, channel),
       settings = document.m_analysis](std::stop_token stop) {
        const SharedSignal signal = source.signal();
        return computePitchTrack(signal.span(), signal.sampleRate, settings, 0, stop);
      },
      [this](PitchTrack track) {
        installTrack(std::make_shared<const PitchTrack>(std::move(track)));
      },
      [this](const VeltranoError&) { installTrack(nullptr); });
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
