#pragma once

#include "document/ChannelSignal.h"

class MyDocument;

// The signal of one of the document's channels as every analysis of it takes it (pitch track,
// spectrogram and formant tracks, spectra, tracing): shared immutably, so that a background run
// may keep it while the channel is replaced.
SharedSignal analysisSignal(const MyDocument& document, int channel);
