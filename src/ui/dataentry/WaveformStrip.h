#pragma once

#include <QWidget>
#include <memory>

class DocumentSession;
class SharedTimeRange;
class TextCanvas;

// The waveform of one of the document's signals as a strip under a data-entry window's views,
// over the time range they share. It draws again when the signal or the range changes.
class WaveformStrip : public QWidget {
  Q_OBJECT

public:
  WaveformStrip(std::shared_ptr<DocumentSession> session, int channel,
                std::shared_ptr<SharedTimeRange> range, QWidget* parent);

  // The strip's picture: white with an outline, then the waveform; nothing more without
  // samples.
  void drawStrip(TextCanvas& canvas) const;

  static constexpr int kHeight = 40;

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  std::shared_ptr<DocumentSession> m_session;
  int m_channel;
  std::shared_ptr<SharedTimeRange> m_range;
};
