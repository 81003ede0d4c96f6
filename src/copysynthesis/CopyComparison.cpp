/*
 * Scores how closely a copy follows its original. compareCopy brings both signals to one rate,
 * finds the copy's delay with alignmentLagMs, then shifts the copy and cuts both to one common
 * length. From there every measure uses the same frame grid, frame f starting at sample f * hop,
 * so index f means the same stretch of time in both signals. The pitch step has to come before the
 * spectral ones, because its voicing decisions choose the frames they average. The helpers keep no
 * state between calls; they share only the constants below.
 */
#include "CopyComparison.h"

#include "FrameMeasures.h"
#include "document/AnalysisSettings.h"
#include "dsp/DspMath.h"
#include "dsp/PitchTrack.h"
#include "dsp/Resampling.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

namespace {

constexpr double kEnvelopeBlockMs = 5.0;
constexpr double kEnvelopeRangeDb = 60.0;
constexpr double kMaxLagMs = 40.0;
constexpr double kFrameStepMs = 10.0;
constexpr double kFrameWindowMs = 25.0;
constexpr int kLpcOrder = 14;
constexpr double kPreemphasis = 0.97;
constexpr double kLpcRangeDb = 90.0;
constexpr int kEnvelopePoints = 512;
// Serves both the LPC envelope points and the mel filters, and has to stay below half of
// kComparisonRate, 5512.5 Hz.
constexpr double kTopHz = 5000.0;
constexpr double kNarrowTopHz = 3800.0;
constexpr int kMelFilters = 40;
constexpr int kCepstra = 24;
// The transform has to be at least as long as the frame window, which is 276 samples at 11025 Hz;
// a window above about 46 ms would no longer fit.
constexpr int kFftOrder = 9; // 512 points
constexpr double kGrossErrorRatio = 0.2;

// Returns a copy of its own in either case. The samples go into a shared block first because the
// resampler takes a SharedSignal and not a span; an empty input skips that path.
std::vector<float> atComparisonRate(std::span<const float> samples, double rate) {
  if (rate == kComparisonRate || samples.empty()) return {samples.begin(), samples.end()};
  auto block = std::make_shared<MemoryBlock>(samples.size_bytes());
  std::copy(samples.begin(), samples.end(), block->as<float>().begin());
  const SharedSignal converted = resampledSignal({block, samples.size(), rate}, kComparisonRate);
  const std::span<const float> out = converted.span();
  return {out.begin(), out.end()};
}

// The levels floored `range` dB below their maximum.
void floorBelowMaximum(std::vector<double>& levels, double range) {
  // Without this return the maximum of an empty vector would be read through its end iterator.
  if (levels.empty()) return;
  const double top = *std::max_element(levels.begin(), levels.end());
  for (double& v : levels)
    v = std::max(v, top - range);
}

// Correlates over the shorter of the two lengths. Subtracting the means and dividing by the
// spreads makes the result independent of a constant offset, so for levels in dB an overall gain
// between the signals does not matter.
double pearson(std::span<const double> a, std::span<const double> b) {
  const std::size_t n = std::min(a.size(), b.size());
  if (n < 2) return 0.0;
  const double ma = std::accumulate(a.begin(), a.begin() + n, 0.0) / n;
  const double mb = std::accumulate(b.begin(), b.begin() + n, 0.0) / n;
  double sab = 0.0, saa = 0.0, sbb = 0.0;
  for (std::size_t i = 0; i < n; ++i) {
    sab += (a[i] - ma) * (b[i] - mb);
    saa += (a[i] - ma) * (a[i] - ma);
    sbb += (b[i] - mb) * (b[i] - mb);
  }
  // Two flat contours are the same contour.
  if (saa == 0.0 && sbb == 0.0) return 1.0;
  // With just one contour flat the quotient would divide by zero; it counts as no correlation.
  if (saa == 0.0 || sbb == 0.0) return 0.0;
  return sab / std::sqrt(saa * sbb);
}

// Log energies of consecutive blocks of `block` samples starting at sample `start` (samples
// before 0 or past the end count as silence), floored below their maximum.
std::vector<double> energyEnvelope(std::span<const float> samples, long start, int block,
                                   std::size_t blocks) {
  std::vector<double> levels(blocks);
  for (std::size_t b = 0; b < blocks; ++b) {
    double energy = 0.0;
    for (int i = 0; i < block; ++i) {
      const long at = start + static_cast<long>(b) * block + i;
      if (at >= 0 && at < static_cast<long>(samples.size())) energy += samples[at] * samples[at];
    }
    // The small constant keeps the logarithm finite: a silent block gives -200 dB, which the floor
    // then lifts to 60 dB below the loudest block.
    levels[b] = 10.0 * std::log10(energy / block + 1e-20);
  }
  floorBelowMaximum(levels, kEnvelopeRangeDb);
  return levels;
}

// The copy shifted left by `lag` samples (a late copy moved back), silence where it has none.
std::vector<float> shifted(std::span<const float> copy, int lag, std::size_t length) {
  std::vector<float> out(length, 0.0f);
  for (std::size_t i = 0; i < length; ++i) {
    // A copy late by 33 samples has the original's sample 0 at its own index 33, hence the plus.
    // With a negative lag the first samples of the result stay silent.
    const long at = static_cast<long>(i) + lag;
    if (at >= 0 && at < static_cast<long>(copy.size())) out[i] = copy[at];
  }
  return out;
}

// Entry i of the track is taken for frame i without any conversion, so the tracker's step has to
// agree with the 10-ms hop. Frames past the end of the track keep 0, which callers read as
// unvoiced.
std::vector<double> voicedF0(std::span<const float> samples, std::size_t frames) {
  const AnalysisSettings settings = AnalysisSettings::forSampleRate(kComparisonRate);
  const PitchTrack track = computePitchTrack(samples, kComparisonRate, settings);
  std::vector<double> f0(frames, 0.0);
  for (std::size_t i = 0; i < frames && i < track.m_hdPitchFile.size(); ++i)
    f0[i] = std::max(track.m_hdPitchFile[i], 0.0);
  return f0;
}

// Per-frame LPC envelopes of one signal at the points, floored below its loudest level.
std::vector<std::vector<double>> lpcEnvelopes(std::span<const float> samples, std::size_t frames,
                                              int hop, int length, std::span<const double> hz) {
  CMathFunc math;
  const std::vector<double> window = hannWindow(length);
  std::vector<std::vector<double>> out(frames, std::vector<double>(hz.size()));
  double top = -1e300;
  for (std::size_t f = 0; f < frames; ++f) {
    lpcEnvelopeInto(math, samples.subspan(f * hop, length), window, kPreemphasis, kLpcOrder,
                    kComparisonRate, hz, out[f]);
    // The maximum runs over the whole signal, so flooring has to wait for a second pass. `frames`
    // must be such that the last window still ends inside `samples`.
    top = std::max(top, *std::max_element(out[f].begin(), out[f].end()));
  }
  for (auto& frame : out)
    for (double& v : frame)
      v = std::max(v, top - kLpcRangeDb);
  return out;
}

// Mean over the chosen frames of the RMS envelope difference after one gain (taken over the
// chosen frames), over the first `points` envelope points; every frame's own in `perFrame`.
double logSpectralDistance(const std::vector<std::vector<double>>& a,
                           const std::vector<std::vector<double>>& b,
                           const std::vector<bool>& chosen, std::size_t points,
                           std::vector<double>* perFrame = nullptr) {
  double sum = 0.0;
  std::size_t count = 0;
  for (std::size_t f = 0; f < a.size(); ++f)
    if (chosen[f])
      for (std::size_t k = 0; k < points; ++k, ++count)
        sum += a[f][k] - b[f][k];
  // A copy 6 dB quieter throughout gives a gain of 6 and a distance of 0. With no frame chosen the
  // gain is 0, and `perFrame` then holds the raw differences.
  const double gain = count > 0 ? sum / count : 0.0;
  double total = 0.0;
  std::size_t frames = 0;
  if (perFrame) perFrame->assign(a.size(), 0.0);
  for (std::size_t f = 0; f < a.size(); ++f) {
    double squares = 0.0;
    for (std::size_t k = 0; k < points; ++k) {
      const double d = a[f][k] - b[f][k] - gain;
      squares += d * d;
    }
    const double distance = std::sqrt(squares / points);
    if (perFrame) (*perFrame)[f] = distance;
    // Frames not chosen still get their own distance in `perFrame`, but stay out of the mean.
    if (!chosen[f]) continue;
    total += distance;
    ++frames;
  }
  return frames > 0 ? total / frames : 0.0;
}

// The mel scale, on which 1000 Hz is about 1000 mel; hzOfMel is its inverse.
double melOf(double hz) {
  return 2595.0 * std::log10(1.0 + hz / 700.0);
}
double hzOfMel(double mel) {
  return 700.0 * (std::pow(10.0, mel / 2595.0) - 1.0);
}

// c1 ... c24 of each frame.
std::vector<std::vector<double>> melCepstra(std::span<const float> samples, std::size_t frames,
                                            int hop, int length) {
  const int bins = (1 << kFftOrder) / 2 + 1;
  const double binHz = kComparisonRate / (1 << kFftOrder);
  // Filter m rises from edge m to a peak at m + 1 and falls to zero at m + 2, so 40 filters need
  // 42 edges. They are evenly spaced in mel, about 57.6 apart, which puts the first three at 0, 37
  // and 75 Hz.
  std::vector<double> edges(kMelFilters + 2);
  for (int m = 0; m < kMelFilters + 2; ++m)
    edges[m] = hzOfMel(melOf(kTopHz) * m / (kMelFilters + 1));
  const std::vector<double> window = hannWindow(length);
  std::vector<double> re, im, power, logs(kMelFilters);
  std::vector<std::vector<double>> out(frames, std::vector<double>(kCepstra));
  for (std::size_t f = 0; f < frames; ++f) {
    powerSpectrumInto(samples.subspan(f * hop, length), window, kFftOrder, re, im, power);
    for (int m = 0; m < kMelFilters; ++m) {
      double energy = 0.0;
      for (int k = 0; k < bins; ++k) {
        const double hz = k * binHz;
        double weight = 0.0;
        if (hz > edges[m] && hz <= edges[m + 1])
          weight = (hz - edges[m]) / (edges[m + 1] - edges[m]);
        else if (hz > edges[m + 1] && hz < edges[m + 2])
          weight = (edges[m + 2] - hz) / (edges[m + 2] - edges[m + 1]);
        energy += weight * power[k];
      }
      // Half the log of a power is the log of its amplitude. The constant holds an empty filter at
      // about -13.8 instead of minus infinity.
      logs[m] = 0.5 * std::log(energy + 1e-12); // log amplitude
    }
    // Starting at 1 leaves out c0, the mean log level. A plain gain adds the same amount to all
    // filters, and that sums to zero against each of these cosines.
    for (int n = 1; n <= kCepstra; ++n) {
      double c = 0.0;
      for (int m = 0; m < kMelFilters; ++m)
        c += logs[m] * std::cos(PI * n * (m + 0.5) / kMelFilters);
      out[f][n - 1] = c / kMelFilters;
    }
  }
  return out;
}

double frameLevelCorrelation(std::span<const float> a, std::span<const float> b, std::size_t frames,
                             int hop, int length) {
  std::vector<double> la(frames), lb(frames);
  for (std::size_t f = 0; f < frames; ++f) {
    la[f] = rmsLevel(a.subspan(f * hop, length));
    lb[f] = rmsLevel(b.subspan(f * hop, length));
  }
  floorBelowMaximum(la, kEnvelopeRangeDb);
  floorBelowMaximum(lb, kEnvelopeRangeDb);
  return pearson(la, lb);
}

} // namespace

// Cuts the copy's envelope anew for each lag, since the 1-ms steps are finer than the 5-ms blocks.
// The original's envelope stays fixed; samples past its last whole block are ignored.
int alignmentLagMs(std::span<const float> original, std::span<const float> copy) {
  const double samplesPerMs = kComparisonRate / 1000.0;
  const int block = static_cast<int>(std::lround(kEnvelopeBlockMs * samplesPerMs));
  const std::size_t blocks = original.size() / block;
  const std::vector<double> reference = energyEnvelope(original, 0, block, blocks);
  int best = 0;
  // Below the lowest possible correlation, so lag 0 is accepted first and stands as the answer
  // when nothing beats it.
  double bestCorrelation = -2.0;
  for (int magnitude = 0; magnitude <= static_cast<int>(kMaxLagMs); ++magnitude)
    for (const int ms : {magnitude, -magnitude}) {
      const int lag = static_cast<int>(std::lround(ms * samplesPerMs));
      const double r = pearson(reference, energyEnvelope(copy, lag, block, blocks));
      // The margin stops rounding noise from replacing a smaller lag by a larger one. Since +n is
      // tried before -n, a tie between them goes to the positive lag.
      if (r > bestCorrelation + 1e-12) {
        bestCorrelation = r;
        best = ms;
      }
      // Both entries of the list are 0 here, so the second is skipped.
      if (magnitude == 0) break;
    }
  return best;
}

CopyComparison compareCopy(std::span<const float> originalIn, double originalRate,
                           std::span<const float> copyIn, double copyRate) {
  CopyComparison result;
  result.copySamples = copyIn.size();
  // Counted before resampling, which can change the peaks.
  result.clippedSamples = static_cast<std::size_t>(std::count_if(
      copyIn.begin(), copyIn.end(), [](float v) { return std::fabs(v) >= 32767.0f / 32768.0f; }));

  const std::vector<float> original = atComparisonRate(originalIn, originalRate);
  const std::vector<float> copyAtRate = atComparisonRate(copyIn, copyRate);

  const double samplesPerMs = kComparisonRate / 1000.0;
  const int bestMs = alignmentLagMs(original, copyAtRate);
  result.lagMs = bestMs;
  const int lag = static_cast<int>(std::lround(bestMs * samplesPerMs));
  // With 11025 samples each, a lag of 33 leaves 10992, while a lag of -33 leaves all 11025. The
  // clamp at 0 keeps a copy shorter than its lag from wrapping to a huge unsigned size.
  const std::size_t common = std::min(
      original.size(),
      static_cast<std::size_t>(std::max<long>(0, static_cast<long>(copyAtRate.size()) - lag)));
  const std::vector<float> copy = shifted(copyAtRate, lag, common);
  const std::span<const float> orig(original.data(), common);

  const int hop = static_cast<int>(std::lround(kComparisonRate * kFrameStepMs / 1000.0));
  const int length = static_cast<int>(std::lround(kComparisonRate * kFrameWindowMs / 1000.0));
  // Only whole windows count: 10992 samples give (10992 - 276) / 110 + 1 = 98 frames. The test
  // comes first because the unsigned subtraction would wrap.
  const std::size_t frames =
      common >= static_cast<std::size_t>(length) ? (common - length) / hop + 1 : 0;
  result.frames = frames;
  // The lag and the sample counts are already filled in at this point; the per-frame vectors stay
  // empty.
  if (frames == 0) return result;

  const std::vector<double> f0o = voicedF0(orig, frames);
  const std::vector<double> f0c = voicedF0(copy, frames);
  std::vector<bool> bothVoiced(frames), originalVoiced(frames);
  std::size_t agree = 0, both = 0, gross = 0;
  double fineSquares = 0.0;
  for (std::size_t f = 0; f < frames; ++f) {
    originalVoiced[f] = f0o[f] > 0.0;
    bothVoiced[f] = f0o[f] > 0.0 && f0c[f] > 0.0;
    // Frames unvoiced in both signals count as agreement too.
    agree += (f0o[f] > 0.0) == (f0c[f] > 0.0);
    if (!bothVoiced[f]) continue;
    ++both;
    // Against an original at 100 Hz, 125 Hz is a gross error, while 102 Hz goes into the fine
    // error as about 34 cents.
    if (std::fabs(f0c[f] - f0o[f]) > kGrossErrorRatio * f0o[f]) {
      ++gross;
    } else {
      const double cents = 1200.0 * std::log2(f0c[f] / f0o[f]);
      fineSquares += cents * cents;
    }
  }
  result.voicingAgreementPercent = 100.0 * agree / frames;
  result.grossPitchErrorPercent = both ? 100.0 * gross / both : 0.0;
  result.finePitchErrorCents = both > gross ? std::sqrt(fineSquares / (both - gross)) : 0.0;

  std::vector<double> hz(kEnvelopePoints);
  for (int k = 0; k < kEnvelopePoints; ++k)
    hz[k] = kTopHz * k / (kEnvelopePoints - 1);
  // The points are about 9.8 Hz apart, so this gives 389, the points 0 to 388.
  const auto narrowPoints =
      static_cast<std::size_t>(std::upper_bound(hz.begin(), hz.end(), kNarrowTopHz) - hz.begin());
  const auto envO = lpcEnvelopes(orig, frames, hop, length, hz);
  const auto envC = lpcEnvelopes(copy, frames, hop, length, hz);
  result.spectralDistanceDb =
      logSpectralDistance(envO, envC, bothVoiced, hz.size(), &result.frameDistanceDb);
  result.voicedInBoth.assign(bothVoiced.begin(), bothVoiced.end());
  // Takes its gain anew from the narrower band and leaves the per-frame distances of the call
  // above untouched.
  result.spectralDistance3800Db = logSpectralDistance(envO, envC, bothVoiced, narrowPoints);

  const auto ccO = melCepstra(orig, frames, hop, length);
  const auto ccC = melCepstra(copy, frames, hop, length);
  double mcd = 0.0;
  std::size_t voiced = 0;
  for (std::size_t f = 0; f < frames; ++f) {
    // A frame where only the copy lost its voicing still counts here, unlike in the spectral
    // distance.
    if (!originalVoiced[f]) continue;
    double squares = 0.0;
    for (int n = 0; n < kCepstra; ++n)
      squares += (ccO[f][n] - ccC[f][n]) * (ccO[f][n] - ccC[f][n]);
    // Squared differences summing to 0.5 give 10 / ln 10 * 1, about 4.34 dB.
    mcd += 10.0 / std::log(10.0) * std::sqrt(2.0 * squares);
    ++voiced;
  }
  result.melCepstralDistortionDb = voiced ? mcd / voiced : 0.0;
  result.energyCorrelation = frameLevelCorrelation(orig, copy, frames, hop, length);
  return result;
}
