#include "SpectrumAnalysis.h"

#include "document/SettingsConversions.h"
#include "document/VeltranoError.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

namespace {

// The FFT's padding and the LPC frame's room for the pre-emphasis sample and the spline.
constexpr int kFrameMargin = 10;
// The longest LPC frame analysed: far beyond any order at any real sample rate, it keeps a
// settings or sound file with absurd values from exhausting memory.
constexpr std::int64_t kLongestLpcFrame = 1 << 22;

// The bounds the normalisations start from: levels beyond them do not move the minimum or
// maximum.
constexpr double kFFTBound = 1e8;
constexpr double kLPCBound = 1000.0;

struct LevelRange {
  double lo;
  double hi;
};

// The lowest and highest finite level, starting from -bound ... bound the wrong way round.
LevelRange rangeOf(std::span<const double> levels, double bound) {
  LevelRange range{bound, -bound};
  for (const double v : levels) {
    range.lo = std::min(range.lo, v);
    range.hi = std::max(range.hi, v);
  }
  return range;
}

// Each finite level is replaced by `change` of it; a level that is not finite stays so, which
// keeps the curve from being drawn.
template <class Change> void changeFinite(std::vector<double>& levels, Change change) {
  for (double& v : levels)
    if (std::isfinite(v)) v = change(v);
}

std::size_t frameSize(std::int64_t samples) {
  return static_cast<std::size_t>(std::max<std::int64_t>(samples, 0));
}

int fftLength(const AnalysisSettings& settings) {
  // A settings file may hold any length: it is analysed at the nearest the pop-up offers.
  return std::clamp(settings.m_nFFTWindowLength, windowLengthOfItem(0), kMaxFftLength);
}

} // namespace

bool SpectrumCurve::drawable() const {
  return maximum - minimum > 0.0 &&
         std::all_of(levels.begin(), levels.end(), [](double v) { return std::isfinite(v); });
}

std::int64_t synthesisFrameStart(int column, int updateIntervalMS, double sampleRate) {
  const std::int64_t frameSamples =
      static_cast<std::int64_t>(updateIntervalMS) * static_cast<std::int64_t>(sampleRate) / 1000;
  return (static_cast<std::int64_t>(column) - 1) * frameSamples;
}

std::int64_t sameMoment(std::int64_t start, double startRate, double rate) {
  if (!(startRate > 0.0)) return start;
  const double moment = std::trunc(static_cast<double>(start) * rate / startRate);
  constexpr double kLast = static_cast<double>(std::numeric_limits<std::int64_t>::max() / 2);
  return static_cast<std::int64_t>(std::clamp(moment, -kLast, kLast));
}

int analysedStretch(int appliedWindowMS, double sampleRate) {
  const double n = std::trunc(appliedWindowMS * sampleRate / 1000.0 + 0.5);
  return static_cast<int>(std::clamp(n, 0.0, double(std::numeric_limits<int>::max())));
}

int lpcFrameLength(int order, double sampleRate) {
  const double n = std::trunc(sampleRate / 1000.0 * order);
  return static_cast<int>(std::clamp(n, 0.0, double(std::numeric_limits<int>::max())));
}

SpectrumCurve PerformFFT(std::span<const double> input, double sampleRate,
                         const AnalysisSettings& settings, int points, CMathFunc& math) {
  const int n = fftLength(settings);
  const std::size_t count = frameSize(points);
  // N + 10: the frame and its zero padding; the W levels come back in the same array.
  std::vector<double> work(std::max(frameSize(n) + kFrameMargin, count), 0.0);
  std::copy_n(input.begin(), std::min(input.size(), frameSize(n)), work.begin());
  math.DoFFT_Real(work, n, 0.0, 1, true, points, settings.m_nFFTfrequencyRange, sampleRate);

  SpectrumCurve curve;
  curve.levels.assign(work.begin(), work.begin() + count);
  const LevelRange range = rangeOf(curve.levels, kFFTBound);
  changeFinite(curve.levels, [&](double v) { return std::max(0.0, v - range.lo); });
  curve.maximum = range.hi - range.lo;
  return curve;
}

SpectrumCurve PerformLPC(std::span<const double> input, double sampleRate,
                         const AnalysisSettings& settings, int points, CMathFunc& math) {
  const int order = settings.m_nLPCNumberofCoefficients;
  const int nL = lpcFrameLength(order, sampleRate);
  const std::size_t count = frameSize(points);
  // nL + 10 samples go in (the pre-emphasis reads one past the frame); the levels come back.
  std::vector<double> work(std::max({frameSize(nL) + kFrameMargin, std::size_t{128}, count}), 0.0);
  std::copy_n(input.begin(), std::min(input.size(), frameSize(nL) + kFrameMargin), work.begin());
  math.DoLPC(work, order, nL, settings.m_dPreEmphasis, 1, true, points,
             settings.m_nFFTfrequencyRange, sampleRate, false, false);

  SpectrumCurve curve;
  curve.levels.assign(work.begin(), work.begin() + count);
  // The inverse filter's peaks are the spectrum's valleys: turned over, the formants are peaks.
  const LevelRange filter = rangeOf(curve.levels, kLPCBound);
  changeFinite(curve.levels, [&](double v) { return filter.hi - v; });
  const LevelRange envelope = rangeOf(curve.levels, kLPCBound);
  changeFinite(curve.levels, [&](double v) { return v - envelope.lo; });
  curve.maximum = envelope.hi;
  return curve;
}

ChannelSpectrum PerformFFTLPCChan(std::span<const float> samples, double sampleRate,
                                  std::int64_t start, const AnalysisSettings& settings, int points,
                                  CMathFunc& math) {
  ChannelSpectrum channel;
  channel.start = start;
  channel.analysedSamples = analysedStretch(settings.m_nFFTAppliedWindowLength, sampleRate);
  channel.lpcFrameSamples = lpcFrameLength(settings.m_nLPCNumberofCoefficients, sampleRate);
  if (channel.lpcFrameSamples > kLongestLpcFrame)
    throw VeltranoError("FFT/LPC", "The LPC frame of " + std::to_string(channel.lpcFrameSamples) +
                                       " samples is too long to analyse: lower the number of "
                                       "LPC coefficients.");

  // The input holds what the two analyses read of the stretch: the first N samples and the
  // LPC frame with its margin. Past the end of the signal it stays zero.
  const std::size_t needed =
      std::max(frameSize(fftLength(settings)), frameSize(channel.lpcFrameSamples) + kFrameMargin);
  std::vector<double> input(needed, 0.0);
  const std::int64_t size = static_cast<std::int64_t>(samples.size());
  const std::int64_t first = std::clamp<std::int64_t>(start, 0, size);
  const std::int64_t last = std::clamp<std::int64_t>(
      start + std::min<std::int64_t>(channel.analysedSamples, needed), first, size);
  std::copy(samples.begin() + first, samples.begin() + last,
            input.begin() + static_cast<std::ptrdiff_t>(first - start));

  channel.fft = PerformFFT(input, sampleRate, settings, points, math);
  channel.lpc = PerformLPC(input, sampleRate, settings, points, math);
  return channel;
}

FFTLPCSpectra computeFFTLPC(const FFTLPCRequest& request, std::stop_token stop) {
  FFTLPCSpectra spectra;
  spectra.points = request.points;
  CMathFunc math;
  const SharedSignal& synthesis = request.synthesis;
  if (synthesis.count > 0)
    spectra.synthesis =
        PerformFFTLPCChan(synthesis.span(), synthesis.sampleRate, request.synthesisStart,
                          request.settings, request.points, math);
  if (stop.stop_requested()) return spectra;
  const SharedSignal& model = request.model;
  if (model.count > 0)
    spectra.model = PerformFFTLPCChan(
        model.span(), model.sampleRate,
        sameMoment(request.synthesisStart, synthesis.sampleRate, model.sampleRate),
        request.settings, request.points, math);
  return spectra;
}
