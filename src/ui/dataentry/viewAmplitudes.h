#pragma once

#include "ModelTracingView.h"

struct ModelSpectrogram;

// The amplitude view of the trace-over-model window, at the top: A1F ... A5F in the colours of
// F1 ... F5, AV and APV in black, from 0 to 90 dB, showing only the track being traced with
// its name. Its strokes, and the amplitudes the spectrogram view traces into it, are kept
// within their ranges when they end.
class viewAmplitudes : public ModelTracingView {
  Q_OBJECT

public:
  viewAmplitudes(std::shared_ptr<DocumentSession> session, std::shared_ptr<TracedCells> traced,
                 QWidget* parent = nullptr);

  // The colour of A(formant + 1)F (0 ... 4): the document's tracing colour formant + 1.
  void setColor(const RGBAColor& color, int formant);
  // Amplitude `index` + 1 (0 ... 4) of frame column `column` (0 ... N - 1) becomes `value`:
  // what the spectrogram shows under a formant being traced.
  void remoteTraceValue(std::int32_t value, std::int32_t column, int index);
  // Marks a1f ... a5f of `frames` (1 ... N), which enter-all-data wrote, as entered here.
  void showEntered(const std::vector<std::int32_t>& frames);

private:
  ValueGrid valueGrid(const AnalysisSettings& settings) const override;
  RGBAColor traceColor(const MyDocument& document) const override;
};
