#pragma once

#include "document/ChannelSignal.h"

// `signal` converted to `rate` Hz with libsamplerate's best sinc converter, into a block of its
// own: about count × rate ÷ sampleRate samples, the same sound below the lower of the two
// Nyquist frequencies and nothing above it. libsamplerate converts by a factor of at most 256
// either way; a larger factor throws VeltranoError("Analysis Error", ...) saying what to do.
// A long recording is converted in pieces on the cores the process may use, each with enough of
// its neighbours' input that the result is the whole conversion's to rounding.
SharedSignal resampledSignal(const SharedSignal& signal, double rate);
