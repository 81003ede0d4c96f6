#pragma once

#include "SpectrogramPicture.h"
#include "document/PitchTrack.h"
#include "ui/common/AnalysisViewProgress.h"
#include "ui/document/AnalysisWait.h"

#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>

class DocumentSession;
class QImage;
class TextCanvas;

// The spectrogram of the spectrogram-and-pitch window: one channel's grey-scale spectrogram,
// one analysis frame per pixel column and one level per pixel row, with its formant dots, a
// time grid and a frequency grid. The spectrogram of the view's size comes from the document's
// analysis cache and is rendered into a picture once; the grids are drawn over it on every
// redraw. During a live resize the view shows white only, and asks for the spectrogram of its
// new size when the resize has settled.
class spectrogramView : public QWidget {
  Q_OBJECT

public:
  spectrogramView(std::shared_ptr<DocumentSession> session, QWidget* parent);

  // Stores the channel and starts a run on its signal as it is now.
  void setup(std::int32_t channel);
  // Places the view in its window's content from the window's frame size.
  void setPosition(QSizeF frame);
  // A resize step: the view shows white only until the resize has settled.
  void viewWillStartLiveResize();
  // Asks for the spectrogram of the size the resize left.
  void viewDidEndLiveResize();
  bool inLiveResize() const { return m_progress.inLiveResize(); }

  // The pitch track drawn over the spectrogram, on its frequency axis, when `drawsPitch`.
  void setPitchTrack(std::shared_ptr<const PitchTrack> track);
  void setDrawsPitch(bool drawsPitch);
  bool drawsPitch() const { return m_bDrawPitch; }

  // Draws the view over its bounds: white with its outline, then (unless in a live resize)
  // the picture through `drawImage`, the formant dots, the grids, the pitch track when asked
  // and, while a run computes, the word "computing...".
  using ImageDrawer = std::function<void(const QImage& image)>;
  void draw(TextCanvas& canvas, const ImageDrawer& drawImage) const;

  const SpectrogramPicture& picture() const { return m_picture; }
  bool isComputing() const { return m_wait.isWaiting(); }

  std::int32_t _nChannel = 0;

  static constexpr RGBAColor kPitchOverSpectrogram = {0.9, 0.3, 0.0, 1.0};

signals:
  // A run ended: its picture is in place, or an empty one after a failure.
  void pictureArrived();

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  void DoSpectrogramOperation();
  bool takePicture();
  void installPicture(SpectrogramPicture picture);

  std::shared_ptr<DocumentSession> m_session;
  SpectrogramPicture m_picture;
  Rect m_rSpectrogram{}; // the size asked for last, over which the grids are drawn
  double m_dLengthMS = 0.0;
  std::shared_ptr<const PitchTrack> m_pitchTrack;
  bool m_bDrawPitch = false;
  AnalysisWait m_wait;
  AnalysisViewProgress m_progress;
};
