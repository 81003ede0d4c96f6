#pragma once

#include "document/PitchTrack.h"
#include "ui/document/AnalysisWait.h"

#include <QWidget>
#include <cstdint>
#include <memory>

class DocumentSession;
class TextCanvas;

// The pitch strip of the spectrogram-and-pitch window: the pitch track of one channel as blue
// dots over the pitch band, with a time grid along the channel's length. The track comes from
// the document's analysis cache when the view is set up, and only then: a resize redraws the
// same track.
class pitchView : public QWidget {
  Q_OBJECT

public:
  pitchView(std::shared_ptr<DocumentSession> session, QWidget* parent);

  // Tracks the pitch of `channel` as it is now; the dots appear once the track has arrived. A
  // run that fails leaves the strip without dots.
  void setup(std::int32_t channel);
  // Places the view in its window's content from the window's frame size.
  void setPosition(QSizeF frame);

  // The strip as it is now over the view's bounds, in the document's present display settings.
  void draw(TextCanvas& canvas) const;

  // The last track that arrived; null before one arrives and after a failed run.
  const std::shared_ptr<const PitchTrack>& track() const { return m_track; }
  bool isComputing() const { return m_wait.isWaiting(); }

  std::int32_t _nChannel = 0;

signals:
  // A run ended: its track is in place, or none after a failure.
  void trackArrived();

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  bool takeTrack();
  void installTrack(std::shared_ptr<const PitchTrack> track);

  std::shared_ptr<DocumentSession> m_session;
  std::shared_ptr<const PitchTrack> m_track;
  double m_dLengthMS = 0.0; // of the signal the track was computed from
  AnalysisWait m_wait;
};
