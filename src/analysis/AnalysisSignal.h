#pragma once

#include "document/AnalysisSettings.h"
#include "document/ChannelSignal.h"

#include <memory>

class MyDocument;

// The signal of one of the document's channels as every analysis of it takes it (pitch track,
// spectrogram and formant tracks, spectra, tracing): shared immutably, so that a background run
// may keep it while the channel is replaced.
//
// The analysis settings are made for the synthesis rate, so a model recorded at a higher rate is
// analysed at the rate the document's next synthesis runs at (synthesisSampleRate): resampled
// once per model and rate, the copy shared by every caller. Positions in the result are counted
// at its own sampleRate. The model channel keeps its samples and its rate, to be played as
// recorded. A model at or below the synthesis rate, and every other channel, is analysed sample
// for sample. Throws VeltranoError("Analysis Error", ...) for a model whose rate is more than
// 256 times the synthesis rate. Called on the document's thread; see analysisSource() for
// converting on another.
SharedSignal analysisSignal(const MyDocument& document, int channel);

// The analysis settings of the channel: the document's, whose ranges and LPC orders follow the
// synthesis rate; but a model recorded at kSynthesisRate or less, which holds nothing above half
// that rate, takes the ranges and LPC orders of kSynthesisRate whatever the synthesis rate, so
// that showing the sixth to eighth formants does not change its analyses.
AnalysisSettings analysisSettings(const MyDocument& document, int channel);

// What analysisSignal() reads from the document, taken on the document's thread; signal() does
// the rest, on any thread, and callers on several threads share one conversion. A background
// job given the source by value converts a model on its own thread (ten seconds at 48 kHz take
// about 0.7 s), whatever the document does meanwhile.
struct AnalysisSource {
  SharedSignal recorded;              // the channel's signal
  double rate = 0.0;                  // the rate it is analysed at
  std::shared_ptr<RateCopies> copies; // the model's conversions; none when analysed as recorded

  SharedSignal signal() const;
};
AnalysisSource analysisSource(const MyDocument& document, int channel);
