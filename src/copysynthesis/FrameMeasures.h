#pragma once

#include "dsp/CMathFunc.h"

#include <span>
#include <vector>

// Short-time measures of one analysis frame that both the comparison and the copy-synthesis
// take, so that the copy is made with the yardstick it is judged by. Samples at full scale +-1.

// The periodic Hann window of n points.
std::vector<double> hannWindow(int n);

// The levels in dB (10 log10 of the power, floored at -200 dB) of the all-pole envelope
// gain / |A(f)|^2 of `frame` at the frequencies `hz`: pre-emphasis `preemphasis` (0 = none),
// the window `window` (as long as the frame), the autocorrelation method at `order`. A silent
// frame gives -200 dB everywhere.
void lpcEnvelopeInto(CMathFunc& math, std::span<const float> frame, std::span<const double> window,
                     double preemphasis, int order, double sampleRate, std::span<const double> hz,
                     std::span<double> levels);

// The power spectrum |X(k)|^2, k = 0 ... N/2, of the windowed frame zero-padded to N = 2^m
// points (N >= the frame's length, at most 2^16).
void powerSpectrumInto(std::span<const float> frame, std::span<const double> window, int m,
                       std::vector<double>& re, std::vector<double>& im,
                       std::vector<double>& power);

// The RMS of the samples in dB re full scale; -200 dB for silence.
double rmsLevel(std::span<const float> samples);
