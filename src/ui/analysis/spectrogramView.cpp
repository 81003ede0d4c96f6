#include "spectrogramView.h"

#include "SpectrogramPitchLayout.h"
#include "dsp/AnalysisSignal.h"
#include "plot/PlotPrimitives.h"
#include "plot/TintedCanvas.h"
#include "ui/document/DocumentSession.h"
#include "ui/qtcanvas/QtCanvas.h"

#include <QPaintEvent>
#include <QPainter>
#include <cmath>
#include <string>

namespace {

const std::string kComputing = "computing...";

} // namespace

spectrogramView::spectrogramView(std::shared_ptr<DocumentSession> session, QWidget* parent)
    : QWidget(parent), m_session(std::move(session)) {}

void spectrogramView::setup(std::int32_t channel) {
  _nChannel = channel;
  DoSpectrogramOperation();
}

void spectrogramView::setPosition(QSizeF frame) {
  const ViewFrame placed = spectrogramViewFrame(frame.width(), frame.height());
  setGeometry(placed.x, placed.top(parentWidget()->height()), placed.width, placed.height);
}

void spectrogramView::viewWillStartLiveResize() {
  m_bInLiveResize = true;
  // A run for the old size would only be replaced.
  m_job.cancel();
  update();
}

void spectrogramView::viewDidEndLiveResize() {
  m_bInLiveResize = false;
  DoSpectrogramOperation();
}

void spectrogramView::DoSpectrogramOperation() {
  const MyDocument& document = m_session->document();
  m_rSpectrogram = viewBounds(width(), height());
  m_dLengthMS = document.getChannel(_nChannel).m_dLengthMS;
  const SpectrogramSize size{m_rSpectrogram.right, m_rSpectrogram.bottom};
  m_job.start(
      // A model above the synthesis rate is converted on the worker, not here.
      [source = analysisSource(document, _nChannel),
       settings = analysisSettings(document, _nChannel), size](std::stop_token stop) {
        return computeSpectrogramPicture(source.signal(), settings, size, stop);
      },
      [this](SpectrogramPicture picture) { installPicture(std::move(picture)); },
      [this](const VeltranoError&) { installPicture({}); });
  update();
}

void spectrogramView::installPicture(SpectrogramPicture picture) {
  m_picture = std::move(picture);
  update();
  emit pictureArrived();
}

void spectrogramView::setPitchTrack(std::shared_ptr<const PitchTrack> track) {
  m_pitchTrack = std::move(track);
  if (m_bDrawPitch) update();
}

void spectrogramView::setDrawsPitch(bool drawsPitch) {
  m_bDrawPitch = drawsPitch;
  update();
}

void spectrogramView::draw(TextCanvas& canvas, const ImageDrawer& drawImage) const {
  const Rect bounds = viewBounds(width(), height());
  canvas.setFillColor(RGBAColor::white());
  canvas.fillRect(bounds);
  canvas.setStrokeColor(RGBAColor::black());
  canvas.frameRect(bounds);
  if (m_bInLiveResize) return;

  if (m_picture.hasImage()) drawImage(m_picture.m_bmpImage);
  DrawFormantTrack(canvas, m_picture.m_phsnFormants, m_picture.m_rSpectrogram,
                   m_picture.m_nFrequencyRangeHz, m_picture.m_nFormantsFrames, 1);
  const AnalysisSettings settings = analysisSettings(m_session->document(), _nChannel);
  TimeGrids(canvas, m_rSpectrogram, 0, true, 0.0, std::trunc(m_dLengthMS), settings.m_nSpecTimeGrid,
            false);
  DrawAnyGrid(canvas, m_rSpectrogram, 0, settings.m_nSpecfrequencyRange,
              settings.m_nSpecFrequencyGrid, 1, true);
  if (m_bDrawPitch && m_pitchTrack && m_pitchTrack->m_bHavePitch && m_picture.hasImage()) {
    // On the image's own axis: the frequency range its run had.
    const Rect& r = m_picture.m_rSpectrogram;
    TintedCanvas tinted(canvas, kPitchOverSpectrogram);
    DrawPitchTrack(tinted, m_pitchTrack->m_hdPitchFile, 0.0, m_pitchTrack->m_nFrameCount, r.left,
                   r.bottom, r.bottom - r.top, r.right - r.left, m_picture.m_nFrequencyRangeHz, 0,
                   1);
  }
  if (isComputing()) {
    const TextSize size = canvas.measureText(kComputing);
    canvas.setFillColor(RGBAColor::black());
    canvas.drawText(kComputing, (bounds.right - size.width) / 2, (bounds.bottom - size.height) / 2);
  }
}

void spectrogramView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  QtCanvas canvas(painter);
  draw(canvas, [&](const QImage& image) { painter.drawImage(QPoint(0, 0), image); });
}
