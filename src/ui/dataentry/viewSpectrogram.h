#pragma once

#include "ModelTracingView.h"
#include "document/VeltranoError.h"
#include "table/EnterAllData.h"
#include "ui/common/AnalysisViewProgress.h"
#include "ui/document/AnalysisWait.h"

#include <QImage>
#include <QSize>
#include <memory>
#include <optional>

// One finished spectrogram run of the model as the spectrogram view keeps it: the levels and
// formant frames with the settings they depend on, and the picture rendered from them once.
struct TraceSpectrogram {
  ModelSpectrogram model;
  QImage image; // the grey levels with the formant dots; null without a complete spectrogram
};

// The spectrogram view of the trace-over-model window, in the middle: the model's spectrogram
// with its automatic formant tracks (blue dots), the table's f1 ... f5 over it (0 ... 5000 Hz)
// in their tracing colours where their amplitudes are heard. The spectrogram of the view's size
// comes from the document's analysis cache (computed there in the background when it has none)
// and replaces the last finished run's when it arrives; until then the view keeps showing and
// using the last finished one. Tracing a
// formant also sets its amplitude from the level under the pointer; the release keeps both
// within their ranges.
class viewSpectrogram : public ModelTracingView {
  Q_OBJECT

public:
  viewSpectrogram(std::shared_ptr<DocumentSession> session, std::shared_ptr<TracedCells> traced,
                  QWidget* parent = nullptr);

  // Starts a run for the view's present size and shows the table as it is now.
  void setup() override;
  // The display mode or the table changed: the table is shown again, the spectrogram kept.
  void changeViewMode();
  void setupAfterUndo();
  // The colour of formant `formant` + 1 (0 ... 4): the document's tracing colour formant + 1.
  void setColor(const RGBAColor& color, int formant);

  // While the view is being resized it shows only its outline, and no run is wanted; once the
  // resize has settled the view asks for the spectrogram of its new size.
  void viewWillStartLiveResize();
  void viewDidEndLiveResize();
  bool inLiveResize() const { return m_progress.inLiveResize(); }

  // The size of the latest run started; none before the first.
  const std::optional<QSize>& runSize() const { return m_runSize; }
  // The last run that finished; null before the first.
  const TraceSpectrogram* completedRun() const { return m_run.get(); }
  bool isComputing() const { return m_wait.isWaiting(); }
  // Why the latest run ended without a result; none after one that finished.
  const std::optional<VeltranoError>& failure() const { return m_failure; }

  // Marks f1 ... f5 of `frames` (1 ... N), which enter-all-data wrote, as entered here.
  void showEntered(const std::vector<std::int32_t>& frames);

  // The amplitude a pointer at `at` reads: the level under it of the last finished run,
  // rescaled to 0 ... 90; 0 outside the spectrogram or without one.
  int amplitudeUnder(QPointF at) const;

  static constexpr int kFormantTrackRangeHz = 5000;

signals:
  // A run ended, with its result or a failure.
  void runArrived();
  // Tracing formant `index` + 1 over the spectrogram read amplitude `value` in frame column
  // `column` (0 ... N - 1).
  void amplitudeTraced(std::int32_t value, std::int32_t column, int index);

private:
  void DoSpectrogramOperation();
  bool takeRun();
  ValueGrid valueGrid(const AnalysisSettings& settings) const override;
  RGBAColor traceColor(const MyDocument& document) const override;
  std::optional<StrokeRows> strokeAtPress() const override;
  void traced(std::int32_t frame, std::int32_t value, QPointF at) override;
  QString readoutBeyond(QPointF at) const override;
  bool showsOnlyOutline() const override { return inLiveResize(); }
  void drawBehindGrids(TextCanvas& canvas, const ImageDrawer& drawImage) const override;
  void drawOverValues(TextCanvas& canvas) const override;

  std::shared_ptr<const TraceSpectrogram> m_run;
  std::optional<VeltranoError> m_failure;
  std::optional<QSize> m_runSize;
  AnalysisWait m_wait;
  AnalysisViewProgress m_progress;
};
