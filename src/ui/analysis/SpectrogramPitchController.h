#pragma once

#include "ui/common/AnalysisViewProgress.h"

#include <QSize>
#include <QWidget>
#include <cstdint>
#include <memory>

class DocumentSession;
class QCheckBox;
class pitchView;
class spectrogramView;

// The spectrogram-and-pitch window: one channel of a document over its whole length, the
// spectrogram above the pitch strip on one time axis. Any number may be open, each with its own
// computations. The pitch track and the spectrogram are computed in the background when the
// window opens and again when the analysis settings change; resizing redraws the strip at once
// and recomputes the spectrogram for the new size when the resize ends.
class SpectrogramPitchController : public QWidget {
  Q_OBJECT

public:
  // The channel's window, shown in front: 0 for the synthesis of the table (made current
  // first), 2 for the model. Null when it could not be opened, the reason shown in an alert on
  // the document's window.
  static SpectrogramPitchController* open(DocumentSession& session, std::int32_t channel);

  SpectrogramPitchController(std::shared_ptr<DocumentSession> session, std::int32_t channel);

  pitchView& pitch() const { return *_pitchView; }
  spectrogramView& spectrogram() const { return *_spectrogramView; }
  // The check box "Pitch over spectrogram", off when the window opens.
  QCheckBox& pitchOverSpectrogram() const { return *m_pitchOverSpectrogram; }

  // Export Picture... (the window's context menu): asks for a file, then writes the two views'
  // drawing there.
  void exportPicture();
  // Writes the spectrogram and the pitch strip, where the window shows them, to `path` as PNG (at
  // the window's size), SVG or PDF (fitted into the print size of the spectrogram settings); a
  // failure is shown in an alert. True when written.
  bool exportPictureTo(const QString& path);

  const std::int32_t _nChannel;

  // A resize counts as ended when the size has stayed put this long.
  static constexpr int kLiveResizeSettleMS = AnalysisViewProgress::kSettleMS;

protected:
  void resizeEvent(QResizeEvent* event) override;

private:
  void windowDidLoad();
  // Computes both views for the channel as it is now (for the table, once its synthesis is).
  void computeViews();
  void setupViews();
  void placeViews();
  void specialWindowDidResize();
  void refreshTitle();

  std::shared_ptr<DocumentSession> m_session;
  pitchView* _pitchView;
  spectrogramView* _spectrogramView;
  QCheckBox* m_pitchOverSpectrogram;
  QSize m_placedSize;
};
