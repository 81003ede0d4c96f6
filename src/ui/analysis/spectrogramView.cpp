/*
 * Shows one channel's spectrogram with its formants, grids and, when asked, the pitch track.
 * DoSpectrogramOperation fixes the size and channel length and starts a wait; takePicture then
 * turns the cached spectrogram of that size into a picture, which every repaint reuses. A live
 * resize stops the wait and blanks the view, and the settled signal of m_progress starts a new run
 * for the final size.
 */
#include "spectrogramView.h"

#include "SpectrogramPitchLayout.h"
#include "analysis/AnalysisSignal.h"
#include "plot/PlotPrimitives.h"
#include "plot/TintedCanvas.h"
#include "ui/document/DocumentSession.h"
#include "ui/qtcanvas/QtCanvas.h"

#include <QPaintEvent>
#include <QPainter>
#include <cmath>

spectrogramView::spectrogramView(std::shared_ptr<DocumentSession> session, QWidget* parent)
    : QWidget(parent), m_session(std::move(session)),
      m_wait(m_session->analyses(), [this] { return takePicture(); }),
      m_progress([this] { return isComputing(); }) {
  connect(&m_progress, &AnalysisViewProgress::settled, this,
          &spectrogramView::viewDidEndLiveResize);
}

void spectrogramView::setup(std::int32_t channel) {
  _nChannel = channel;
  DoSpectrogramOperation();
}

void spectrogramView::setPosition(QSizeF frame) {
  const ViewFrame placed = spectrogramViewFrame(frame.width(), frame.height());
  setGeometry(placed.x, placed.top(parentWidget()->height()), placed.width, placed.height);
}

void spectrogramView::viewWillStartLiveResize() {
  // The spectrogram of the old size would only be replaced.
  m_wait.stop();
  m_progress.resized();
  update();
}

void spectrogramView::viewDidEndLiveResize() {
  DoSpectrogramOperation();
}

// The rectangle is set before the wait starts because takePicture builds its cache request from
// it. The old picture stays in place until the new one is installed.
void spectrogramView::DoSpectrogramOperation() {
  m_rSpectrogram = viewBounds(width(), height());
  m_dLengthMS = m_session->document().getChannel(_nChannel).m_dLengthMS;
  m_wait.wait(_nChannel);
  update();
}

bool spectrogramView::takePicture() {
  // viewBounds puts the width in right and the height in bottom, so a view 790 wide and 280 high
  // asks for {790, 280}.
  const SpectrogramSize size{m_rSpectrogram.right, m_rSpectrogram.bottom};
  const CachedAnalysis<Spectrogram>* cached = m_session->analyses().spectrogram(_nChannel, size);
  if (!cached) return false;
  // A failed spectrogram leaves an empty picture.
  installPicture(cached->result ? pictureOf(*cached->result,
                                            analysisSettings(m_session->document(), _nChannel))
                                : SpectrogramPicture{});
  return true;
}

void spectrogramView::installPicture(SpectrogramPicture picture) {
  m_picture = std::move(picture);
  update();
  emit pictureArrived();
}

void spectrogramView::setPitchTrack(std::shared_ptr<const PitchTrack> track) {
  m_pitchTrack = std::move(track);
  // A hidden track changes nothing on screen; it is kept for when setDrawsPitch turns it on.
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
  // The old picture no longer fits the view's size, so only the white frame is drawn, without
  // grids or the computing note.
  if (inLiveResize()) return;

  if (m_picture.hasImage()) drawImage(m_picture.m_bmpImage);
  // The formants use the rectangle and range stored with the picture, to stay aligned with its
  // image. The grids below use the size asked for last and the present settings, so the two can
  // differ while a run is under way.
  DrawFormantTrack(canvas, m_picture.m_phsnFormants, m_picture.m_rSpectrogram,
                   m_picture.m_nFrequencyRangeHz, m_picture.m_nFormantsFrames, 1);
  const AnalysisSettings settings = analysisSettings(m_session->document(), _nChannel);
  TimeGrids(canvas, m_rSpectrogram, 0, true, 0.0, std::trunc(m_dLengthMS), settings.m_nSpecTimeGrid,
            false, "ms");
  DrawAnyGrid(canvas, m_rSpectrogram, 0, settings.m_nSpecfrequencyRange,
              settings.m_nSpecFrequencyGrid, 1, true, "Hz");
  // Without an image there is no frequency axis to place the pitch on. Its band here runs from 0
  // to the picture's range, not over the pitch display band that the strip uses.
  if (m_bDrawPitch && m_pitchTrack && m_pitchTrack->m_bHavePitch && m_picture.hasImage()) {
    // On the image's own axis: the frequency range its run had.
    const Rect& r = m_picture.m_rSpectrogram;
    TintedCanvas tinted(canvas, kPitchOverSpectrogram);
    DrawPitchTrack(tinted, m_pitchTrack->m_hdPitchFile, 0.0, m_pitchTrack->m_nFrameCount, r.left,
                   r.bottom, r.bottom - r.top, r.right - r.left, m_picture.m_nFrequencyRangeHz, 0,
                   1);
  }
  m_progress.drawComputingNote(canvas, bounds.right, bounds.bottom);
}

void spectrogramView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  QtCanvas canvas(painter);
  draw(canvas, [&](const QImage& image) { painter.drawImage(QPoint(0, 0), image); });
}
