#pragma once

#include "CMathFunc.h"
#include "document/AnalysisSettings.h"
#include "document/ChannelSignal.h"

#include <cstdint>
#include <optional>
#include <span>
#include <stop_token>
#include <vector>

// The short-time spectrum and LPC envelope of one frame of the table, for the synthesis and the
// model at the same moment, as the FFT/LPC window draws them and the command line prints them.

// One analysed curve: a level per display point, display point i at i * rangeHz / W Hz,
// normalised so that its lowest level is 0 (m_dFFTMIN, m_dLPCMIN) and its range is the maximum.
struct SpectrumCurve {
  std::vector<double> levels;
  double minimum = 0.0;
  double maximum = 0.0;

  // Whether it has anything to draw: a range above 0 and every level finite. A silent frame
  // and an all-zero LPC frame have a range of 0; samples that were not finite give levels that
  // are not.
  bool drawable() const;
};

// One channel's analysis of the frame.
struct ChannelSpectrum {
  std::int64_t start = 0;  // the first sample analysed
  int analysedSamples = 0; // n: the applied window's samples, zero where the signal ends
  int lpcFrameSamples = 0; // nL: the LPC frame, as many milliseconds long as the order
  SpectrumCurve fft;       // m_hdFFTfileSmoothed with m_dFFTMIN, m_dFFTMAX
  SpectrumCurve lpc;       // m_hdLPCfileSmoothed with m_dLPCMIN, m_dLPCMAX: the envelope
};

// The analysis of one frame at W display points; a channel without samples has none.
struct FFTLPCSpectra {
  int points = 0; // W
  std::optional<ChannelSpectrum> synthesis;
  std::optional<ChannelSpectrum> model;
};

// What an analysis of one frame takes along to a worker: the two signals, shared immutably, and
// the settings by value.
struct FFTLPCRequest {
  SharedSignal synthesis;
  SharedSignal model;
  std::int64_t synthesisStart = 0; // _nStartFile
  AnalysisSettings settings;
  int points = 0;
};

// The first sample that frame `column` (1 ... N) produced in a synthesis run at `sampleRate`:
// (column - 1) frames of trunc(interval * rate / 1000) samples each, the run's frame_samples.
std::int64_t synthesisFrameStart(int column, int updateIntervalMS, double sampleRate);

// The sample of a signal at `rate` that lies at the same moment as sample `start` of one at
// `startRate`: trunc(start * rate / startRate).
std::int64_t sameMoment(std::int64_t start, double startRate, double rate);

// n = trunc(appliedMS * fs / 1000 + 0.5): the samples of the applied window.
int analysedStretch(int appliedWindowMS, double sampleRate);
// nL = trunc(fs / 1000 * order): the LPC frame is as many milliseconds long as the order.
int lpcFrameLength(int order, double sampleRate);

// PerformFFT: the Hamming-windowed spectrum of the first N input samples (zero-padded to N),
// splined onto the W display points up to the frequency range, less its lowest level.
SpectrumCurve PerformFFT(std::span<const double> input, double sampleRate,
                         const AnalysisSettings& settings, int points, CMathFunc& math);
// PerformLPC: the LPC envelope of the first nL input samples (pre-emphasised), the inverse
// filter's levels turned over so that formants are peaks, less its lowest level.
SpectrumCurve PerformLPC(std::span<const double> input, double sampleRate,
                         const AnalysisSettings& settings, int points, CMathFunc& math);
// PerformFFTLPCChan: both curves of the signal's stretch that begins at sample `start`.
// Throws VeltranoError when the settings ask for a frame too long to analyse.
ChannelSpectrum PerformFFTLPCChan(std::span<const float> samples, double sampleRate,
                                  std::int64_t start, const AnalysisSettings& settings, int points,
                                  CMathFunc& math);

// The analysis of a request: the synthesis, then the model, each only when its signal has
// samples. A stop requested through `stop` ends it between the channels.
FFTLPCSpectra computeFFTLPC(const FFTLPCRequest& request, std::stop_token stop = {});
