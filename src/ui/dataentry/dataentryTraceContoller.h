#pragma once

#include "DataEntryWindowBase.h"
#include "ui/common/AnalysisViewProgress.h"

#include <memory>

class QCheckBox;
class QPushButton;
class TracedCells;
class viewAmplitudes;
class viewPitch;
class viewSpectrogram;

// The trace-over-model window of one document, opened while the document has a model: the
// model's pitch track under f0, its spectrogram with formant tracks under f1 ... f5 and the
// amplitudes above, on the table's time axis. The user traces a parameter over the model with
// the mouse, or enters the model's pitch, formants and their amplitudes at once with the
// enter-all-data button (one undoable edit). The check box "Old Data" chooses whether the views
// show all of the table's values or only those traced or entered here. A document has at most
// one such window.
class dataentryTraceContoller : public DataEntryWindowBase {
  Q_OBJECT

public:
  // Opens the document's window in front, closing the one the document had.
  static dataentryTraceContoller* open(DocumentSession& session);

  explicit dataentryTraceContoller(std::shared_ptr<DocumentSession> session,
                                   QWidget* parent = nullptr);
  ~dataentryTraceContoller() override;

  // Switches the chooser's buttons on and the others off, and tells each view what it now
  // traces: formant k lights Fk and AkF, traced over the spectrogram with its amplitude read
  // from it and drawable in the amplitude view; F0 the pitch view; an amplitude only the
  // amplitude view.
  void choose(Chooser chooser) override;
  void chooseColor(int entry, const RGBAColor& color) override;

  // One undo step: enters the model's pitch track as f0, its formant tracks as
  // f1 ... f5 and the spectrogram's levels at them as a1f ... a5f, from the last finished
  // analyses. Nothing changes, and a sheet says why, while they have no formant tracks.
  void actionEnterAllData();
  // The display mode: `viewOldData` shows the table's values, else only those traced or
  // entered from now on. The document keeps it, and so does the configuration file for the
  // windows of later documents.
  void actionViewOldData(bool viewOldData);

  viewPitch& pitch() const { return *_viewPitch; }
  viewSpectrogram& spectrogram() const { return *_viewSpectrogram; }
  viewAmplitudes& amplitudes() const { return *_viewAmplitudes; }

  // A resize counts as ended when the size has stayed put this long.
  static constexpr int kLiveResizeSettleMS = AnalysisViewProgress::kSettleMS;

private:
  void placeViews(int width, int frameHeight) override;
  int signalChannel() const override { return kModelChannel; }
  // The table was replaced (undo, redo, revert): the pitch track is computed again, the
  // spectrogram kept, and every view shows the table as it is now.
  void setupViews();
  void showEnterRefusal();

  std::shared_ptr<TracedCells> m_traced;
  viewPitch* _viewPitch;
  viewSpectrogram* _viewSpectrogram;
  viewAmplitudes* _viewAmplitudes;
  QPushButton* _EnterAllData;
  QCheckBox* _ViewOldData;
};
