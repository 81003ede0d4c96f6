#pragma once

#include "ModelTracingView.h"
#include "document/PitchTrack.h"
#include "ui/document/AnalysisWait.h"

#include <memory>

// The pitch view of the trace-over-model window, lowest of the three: the model's cepstral
// pitch track as blue dots under the table's f0 (0 ... 300 Hz) in the first tracing colour,
// over the model's length. The track is taken from the document's analysis cache at every
// set-up (computed there in the background when it has none). Any press is a stroke: one undo
// step that draws f0 while f0 is chosen, and its release keeps
// every f0 of the table within f0's range.
class viewPitch : public ModelTracingView {
  Q_OBJECT

public:
  viewPitch(std::shared_ptr<DocumentSession> session, std::shared_ptr<TracedCells> traced,
            QWidget* parent = nullptr);

  // Computes the model's pitch track again and shows the table as it is now.
  void setup() override;
  // The f0 track's colour: the document's tracing colour 0.
  void setColor(const RGBAColor& color);
  // Marks f0 of `frames` (1 ... N), which enter-all-data wrote, as entered here.
  void showEntered(const std::vector<std::int32_t>& frames);

  // The last track that arrived (empty after a run that failed); null before the first.
  const std::shared_ptr<const PitchTrack>& track() const { return m_track; }
  bool isComputing() const { return m_wait.isWaiting(); }

signals:
  void trackArrived();

private:
  bool takeTrack();
  void installTrack(std::shared_ptr<const PitchTrack> track);
  ValueGrid valueGrid(const AnalysisSettings& settings) const override;
  // f0 on the pitch display band, as the grid and the model's pitch track.
  ValueAxis valueAxis() const override;
  RGBAColor traceColor(const MyDocument& document) const override;
  std::optional<StrokeRows> strokeAtPress() const override;
  void drawUnderValues(TextCanvas& canvas) const override;

  std::shared_ptr<const PitchTrack> m_track;
  AnalysisWait m_wait;
};
