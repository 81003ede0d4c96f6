#pragma once

#include "SpectrogramPicture.h"
#include "document/PitchTrack.h"
#include "ui/common/AnalysisJob.h"

#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>

class DocumentSession;
class QImage;
class TextCanvas;

// The spectrogram of the spectrogram-and-pitch window: one channel's grey-scale spectrogram,
// one analysis frame per pixel column and one level per pixel row, with its formant dots, a
// time grid and a frequency grid. Each run computes in the background for the view's size and
// hands over a picture rendered once; the grids are drawn over it on every redraw. During a
// live resize the view shows white only, and a new run starts when the resize ends.
class spectrogramView : public QWidget {
  Q_OBJECT

public:
  spectrogramView(std::shared_ptr<DocumentSession> session, QWidget* parent);

  // Stores the channel and starts a run on its signal as it is now.
  void setup(std::int32_t channel);
  // Places the view in its window's content from the window's frame size.
  void setPosition(QSizeF frame);
  void viewWillStartLiveResize();
  // Starts a run for the size the resize left.
  void viewDidEndLiveResize();
  bool inLiveResize() const { return m_bInLiveResize; }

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
  bool isComputing() const { return m_job.isRunning(); }

  std::int32_t _nChannel = 0;

  static constexpr RGBAColor kPitchOverSpectrogram = {0.9, 0.3, 0.0, 1.0};

signals:
  // A run ended: its picture is in place, or an empty one after a failure.
  void pictureArrived();

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  void DoSpectrogramOperation();
  void installPicture(SpectrogramPicture picture);

  std::shared_ptr<DocumentSession> m_session;
  SpectrogramPicture m_picture;
  Rect m_rSpectrogram{}; // the size of the latest run, over which the grids are drawn
  double m_dLengthMS = 0.0;
  bool m_bInLiveResize = false;
  std::shared_ptr<const PitchTrack> m_pitchTrack;
  bool m_bDrawPitch = false;
  AnalysisJob<SpectrogramPicture> m_job;
};
