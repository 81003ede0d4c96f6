#pragma once

#include "dsp/SpectrumAnalysis.h"

class MyDocument;

// What the FFT/LPC window and the command line take from a document for the analysis of one
// frame.

// Whether the document has a model (channel 2 holds a sample buffer) to show with the synthesis.
bool modelLoaded(const MyDocument& document);

// The request for frame `column` of the document at W = `points`: its current synthesis
// (channel 0) from the frame's first sample, the model (channel 2) from the same moment in its
// own samples, and the document's analysis settings.
FFTLPCRequest fftlpcRequest(const MyDocument& document, int column, int points);
