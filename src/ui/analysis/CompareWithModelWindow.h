#pragma once

#include "copysynthesis/CopyComparison.h"
#include "dsp/Spectrogram.h"
#include "plot/Canvas.h"
#include "ui/common/AnalysisJob.h"

#include <QWidget>
#include <memory>
#include <optional>

class DocumentSession;

// Analysis > Compare with Model: how close the synthesis of the table is to the model. The
// model's spectrogram above the synthesis', the per-frame spectral distance (0-5000 Hz, in dB)
// under them on one time axis, and the comparison's totals below. Computed in the background
// when the window opens (after the synthesis is made current) and again when the table's
// synthesis changes.
class CompareWithModelWindow : public QWidget {
  Q_OBJECT

public:
  // The document's window, shown in front; the document must have a model.
  static CompareWithModelWindow* open(DocumentSession& session);

  explicit CompareWithModelWindow(std::shared_ptr<DocumentSession> session);

  // What the window draws at its present size.
  void draw(TextCanvas& canvas) const;
  bool hasResult() const { return m_result.has_value(); }
  bool isComputing() const { return m_job.isRunning(); }

  // The distance axis ends here: a larger distance is drawn at the top, dB.
  static constexpr double kDistanceTopDb = 40.0;

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  struct Result {
    Spectrogram model;
    Spectrogram synthesis;
    CopyComparison comparison;
    int dynamicRange = 0; // dB
  };
  void compute();

  std::shared_ptr<DocumentSession> m_session;
  std::optional<Result> m_result;
  // Last, so that its run is stopped and joined before the rest goes.
  AnalysisJob<Result> m_job;
};
