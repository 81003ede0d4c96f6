#pragma once

#include "document/ChannelSignal.h"

class MyDocument;

// The signal of one of the document's channels as every analysis of it takes it (pitch track,
// spectrogram and formant tracks, spectra, tracing): shared immutably, so that a background run
// may keep it while the channel is replaced.
//
// The analysis settings are made for the synthesis rate, so a model recorded at a higher rate is
// analysed at the rate the document's next synthesis runs at (synthesisSampleRate): resampled
// once per model and rate, and shared by every caller, on any thread. Positions in the result
// are counted at its own sampleRate. The model channel keeps its samples and its rate, to be
// played as recorded. A model at or below the synthesis rate, and every other channel, is
// analysed sample for sample. Throws VeltranoError("Analysis Error", ...) for a model whose
// rate is more than 256 times the synthesis rate.
SharedSignal analysisSignal(const MyDocument& document, int channel);
