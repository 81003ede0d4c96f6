#include "CopySynthesis.h"

#include "FormantTracker.h"
#include "FrameMeasures.h"
#include "dsp/CMathFunc.h"
#include "dsp/PitchTrack.h"
#include "dsp/Resampling.h"
#include "synthesis/SynthesisRun.h"
#include "table/FrameColumns.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <ostream>

namespace {

constexpr double kWindowMs = 25.0;      // the formant and level analysis window
constexpr double kPitchWindowMs = 40.0; // the window of the period refinement
constexpr double kPreemphasis = 0.97;
constexpr double kMaxPoleBandwidth = 1000.0; // Hz; wider poles are no formants
constexpr double kSilenceRangeDb = 50.0;     // frames this far below the loudest are silent
constexpr double kSilenceFloorDb = -90.0;    // and frames below this RMS level (re full scale)
constexpr double kFricationSplitHz = 2500.0;
constexpr double kBalanceSplitHz = 1000.0; // the spectral balance of the level matching
constexpr double kBalanceTopHz = 5000.0;
constexpr double kFricativeShare = 0.3; // of an unvoiced frame's power above the split
constexpr double kMixedShare = 0.5;     // of a voiced frame's power above the split
constexpr int kLoudestSource = 75;      // dB of av, af and ah the matching keeps under
constexpr double kLargestPeak = 0.89;   // of full scale, the synthesis' peak
constexpr int kMatchingRuns = 4;
constexpr int kRefinementRounds = 2;
constexpr int kRefinementPoints = 64;
constexpr double kRefinementTopHz = 5000.0;
constexpr int kRefinementOrder = 14;
constexpr double kOpenQuotient = 0.45;        // of the period, the glottis open
constexpr double kVoicedCorrelation = 0.7;    // of a period, for a frame the track left out
constexpr double kRepeatingCorrelation = 0.3; // of a period, for a frame the track voiced
constexpr int kAmplitudeTop = 60;             // dB of a1f ... a5f at the envelope's peak
// What a2f ... a5f gain less than a1f in the parallel branch, in dB, made up so that equal
// envelope levels give equal formant peaks.
constexpr std::array<int, kTrackedFormants> kParallelMakeUp = {0, 0, 8, 11, 17};
constexpr std::array<int, kTrackedFormants> kFormantRows = {kF1, kF2, kF3, kF4, kF5};
constexpr std::array<int, kTrackedFormants> kBandwidthRows = {kB1, kB2, kB3, kB4, kB5};
constexpr std::array<int, kTrackedFormants> kAmplitudeRows = {kA1F, kA2F, kA3F, kA4F, kA5F};

// `length` samples centred on `centre`, silence outside the recording.
std::vector<float> windowAt(std::span<const float> samples, double centre, int length) {
  std::vector<float> out(static_cast<std::size_t>(length), 0.0f);
  const long first = std::lround(centre) - length / 2;
  for (int i = 0; i < length; ++i) {
    const long at = first + i;
    if (at >= 0 && at < static_cast<long>(samples.size())) out[i] = samples[at];
  }
  return out;
}

// The normalised autocorrelation of the frame at `lag`.
double autocorrelation(std::span<const float> frame, int lag) {
  double xy = 0.0, xx = 0.0, yy = 0.0;
  for (std::size_t i = 0; i + lag < frame.size(); ++i) {
    xy += frame[i] * frame[i + lag];
    xx += frame[i] * frame[i];
    yy += frame[i + lag] * frame[i + lag];
  }
  return xx > 0.0 && yy > 0.0 ? xy / std::sqrt(xx * yy) : 0.0;
}

struct PeriodPeak {
  double f0 = 0.0;          // Hz
  double correlation = 0.0; // at the peak
};

// The autocorrelation's highest peak between the lags lo and hi, refined to a fraction of a
// sample by a parabola through it and its neighbours. Of peaks within 10 % of the highest the
// shortest lag wins, so that a multiple of the period is not taken for it.
PeriodPeak periodPeak(std::span<const float> frame, double sampleRate, int lo, int hi) {
  lo = std::max(lo, 2);
  hi = std::min(hi, static_cast<int>(frame.size()) / 2);
  if (hi - lo < 2) return {};
  std::vector<double> r(hi - lo + 3);
  for (int lag = lo - 1; lag <= hi + 1; ++lag)
    r[lag - lo + 1] = autocorrelation(frame, lag);
  double top = -1.0;
  for (int lag = lo; lag <= hi; ++lag)
    top = std::max(top, r[lag - lo + 1]);
  int best = lo;
  for (int lag = lo; lag <= hi; ++lag) {
    const double v = r[lag - lo + 1];
    if (v >= 0.9 * top && v >= r[lag - lo] && v >= r[lag - lo + 2]) {
      best = lag;
      break;
    }
  }
  const double a = r[best - lo], b = r[best - lo + 1], c = r[best - lo + 2];
  const double curvature = a - 2.0 * b + c;
  const double shift = curvature < 0.0 ? std::clamp(0.5 * (a - c) / curvature, -0.5, 0.5) : 0.0;
  return {sampleRate / (best + shift), b};
}

// The period near `estimate` (Hz) to a fraction of a sample: the peak within 15 % of it.
PeriodPeak refinedPeriod(std::span<const float> frame, double sampleRate, double estimate) {
  const double period = sampleRate / estimate;
  return periodPeak(frame, sampleRate, static_cast<int>(std::floor(period * 0.85)),
                    static_cast<int>(std::ceil(period * 1.15)));
}

// The pitch track's f0 at `timeMs`, the centre of a table frame; none where it is unvoiced.
// Frame j of the track analyses the window that starts at j x step.
std::optional<double> trackF0At(const PitchTrack& track, const AnalysisSettings& settings,
                                double timeMs) {
  if (track.m_hdPitchFile.empty() || track.m_dPitchStepSize <= 0.0) return std::nullopt;
  const double position = (timeMs - settings.m_dPitchWindowLength / 2.0) / track.m_dPitchStepSize;
  const long nearest =
      std::clamp<long>(std::lround(position), 0, static_cast<long>(track.m_hdPitchFile.size()) - 1);
  const double f0 = track.m_hdPitchFile[nearest];
  // A value at a search limit is the search giving up, not a pitch.
  if (f0 <= settings.m_dCalculationLow * 1.02 || f0 >= settings.m_dCalculationHigh * 0.98)
    return std::nullopt;
  const long other = position > nearest ? nearest + 1 : nearest - 1;
  if (other < 0 || other >= static_cast<long>(track.m_hdPitchFile.size())) return f0;
  const double f1 = track.m_hdPitchFile[other];
  if (f1 <= 0.0 || std::fabs(f1 - f0) > 0.2 * f0) return f0;
  const double w = std::fabs(position - nearest);
  return f0 + w * (f1 - f0);
}

struct FrameAnalysis {
  double levelDb = -200.0;
  double highShare = 0.0; // of the power above kFricationSplitHz
  std::optional<double> f0;
  std::vector<FormantCandidate> poles;
  std::vector<double> envelopeAtFormants; // dB, filled once the formants are known
};

int lpcOrderFor(double sampleRate) {
  return sampleRate >= 10000.0 ? 12 : 10;
}

std::vector<FormantCandidate> polesOf(CMathFunc& math, std::span<const float> frame,
                                      std::span<const double> window, double sampleRate) {
  std::vector<double> x(frame.size());
  for (std::size_t i = 0; i < frame.size(); ++i)
    x[i] = (frame[i] - kPreemphasis * (i > 0 ? frame[i - 1] : 0.0f)) * window[i];
  const LpcOutput& lpc =
      math.autolpc(x.data(), static_cast<int>(x.size()), lpcOrderFor(sampleRate));
  std::vector<FormantCandidate> out;
  if (lpc.order < 2) return out;
  std::vector<double> coeff(lpc.predictor.begin(), lpc.predictor.begin() + lpc.order + 1);
  const RootRecord* roots = math.rootsub(lpc.order, kMaxPoleBandwidth, coeff.data(), sampleRate);
  if (!roots) return out;
  for (int k = 0; k < roots->formant_count; ++k) {
    const double f = roots->formant_freq[k];
    if (f > 150.0 && f < sampleRate / 2.0 - 150.0) out.push_back({f, roots->formant_bw[k]});
  }
  return out;
}

bool isSilent(double levelDb, double loudestDb) {
  return levelDb <= loudestDb - kSilenceRangeDb || levelDb <= kSilenceFloorDb;
}

int clampTo(const MyDocument& document, int parameter, double value) {
  const ParameterDefinition& d = document.m_Channel[kCurrentChannel].m_Parameters[parameter];
  return static_cast<int>(std::clamp<long>(std::lround(value), d.nMinValue, d.nMaxValue));
}

double centreMs(std::size_t frame, double intervalMs) {
  return (static_cast<double>(frame) + 0.5) * intervalMs;
}

// What the level matching compares in each frame of the recording and of its synthesis.
struct FrameLevel {
  double levelDb = -200.0; // RMS over the analysis window
  double balanceDb = 0.0;  // power between kBalanceSplitHz and kBalanceTopHz over that below
};

std::vector<FrameLevel> frameLevels(std::span<const float> samples, double sampleRate,
                                    std::size_t frames, double intervalMs) {
  const int length = static_cast<int>(std::lround(sampleRate * kWindowMs / 1000.0));
  const std::vector<double> window = hannWindow(length);
  int order = 1;
  while ((1 << order) < length)
    ++order;
  const double binHz = sampleRate / (1 << order);
  const double top = std::min(kBalanceTopHz, sampleRate / 2.0 - 200.0);
  std::vector<double> re, im, power;
  std::vector<FrameLevel> levels(frames);
  for (std::size_t i = 0; i < frames; ++i) {
    const std::vector<float> frame =
        windowAt(samples, centreMs(i, intervalMs) * sampleRate / 1000.0, length);
    levels[i].levelDb = rmsLevel(frame);
    powerSpectrumInto(frame, window, order, re, im, power);
    double low = 1e-20, high = 1e-20;
    for (std::size_t k = 1; k < power.size(); ++k) {
      const double hz = k * binHz;
      if (hz < kBalanceSplitHz)
        low += power[k];
      else if (hz < top)
        high += power[k];
    }
    levels[i].balanceDb = 10.0 * std::log10(high / low);
  }
  return levels;
}

// The recording as the synthesis' rate hears it: a narrow-band one has nothing above its band,
// and its copy should have little there.
std::vector<float> recordingAt(const CopyAnalysisRequest& request, double rate) {
  if (request.sampleRate == rate || request.samples.empty())
    return {request.samples.begin(), request.samples.end()};
  auto block = std::make_shared<MemoryBlock>(request.samples.size_bytes());
  std::copy(request.samples.begin(), request.samples.end(), block->as<float>().begin());
  const SharedSignal converted =
      resampledSignal({block, request.samples.size(), request.sampleRate}, rate);
  return {converted.span().begin(), converted.span().end()};
}

// Runs the synthesis of `input` with `fields` of every heard frame taken from `frames`.
SynthesisResult synthesizeFrames(SynthesisInput& input, const MyDocument& document,
                                 const std::vector<CopyFrame>& frames,
                                 std::span<const int> fields) {
  const std::size_t heard = std::min(frames.size(), input.frames.size());
  for (std::size_t i = 0; i < heard; ++i)
    if (input.frames[i])
      for (const int p : fields)
        (*input.frames[i]).*kKlattFrameField[p] = clampTo(document, p, frames[i][p]);
  KlattCarryState carry;
  std::ostream quiet(nullptr);
  return runSynthesis(input, carry, quiet);
}

std::span<const float> samplesOf(const SynthesisResult& result) {
  return result.samples ? result.samples->as<float>() : std::span<const float>{};
}

// The LPC envelope of every frame at the refinement's points, in dB.
std::vector<std::vector<double>> frameEnvelopes(std::span<const float> samples, double sampleRate,
                                                std::size_t frames, double intervalMs,
                                                std::span<const double> hz) {
  const int length = static_cast<int>(std::lround(sampleRate * kWindowMs / 1000.0));
  const std::vector<double> window = hannWindow(length);
  CMathFunc math;
  std::vector<std::vector<double>> out(frames, std::vector<double>(hz.size()));
  for (std::size_t i = 0; i < frames; ++i)
    lpcEnvelopeInto(math, windowAt(samples, centreMs(i, intervalMs) * sampleRate / 1000.0, length),
                    window, kPreemphasis, kRefinementOrder, sampleRate, hz, out[i]);
  return out;
}

// The RMS difference in dB of two envelopes once their mean difference is taken out.
double shapeDistance(std::span<const double> a, std::span<const double> b) {
  double mean = 0.0;
  for (std::size_t k = 0; k < a.size(); ++k)
    mean += a[k] - b[k];
  mean /= static_cast<double>(a.size());
  double squares = 0.0;
  for (std::size_t k = 0; k < a.size(); ++k)
    squares += (a[k] - b[k] - mean) * (a[k] - b[k] - mean);
  return std::sqrt(squares / static_cast<double>(a.size()));
}

} // namespace

std::vector<CopyFrame> analyseForCopy(const CopyAnalysisRequest& request, std::stop_token stop,
                                      const CopyProgress& progress) {
  const double rate = request.sampleRate;
  const std::size_t frames = static_cast<std::size_t>(std::max(request.frames, 0));
  const PitchTrack track =
      computePitchTrack(request.samples, rate, request.settings, request.threads, stop);
  const int length = static_cast<int>(std::lround(rate * kWindowMs / 1000.0));
  const int pitchLength = static_cast<int>(std::lround(rate * kPitchWindowMs / 1000.0));
  const std::vector<double> window = hannWindow(length);
  int fftOrder = 1;
  while ((1 << fftOrder) < length)
    ++fftOrder;

  CMathFunc math;
  std::vector<double> re, im, power;
  std::vector<FrameAnalysis> analysis(frames);
  double loudest = -200.0;
  for (std::size_t i = 0; i < frames && !stop.stop_requested(); ++i) {
    if (progress && i % 256 == 0) progress(static_cast<int>(100 * i / frames));
    FrameAnalysis& a = analysis[i];
    const double centre = centreMs(i, request.intervalMs) * rate / 1000.0;
    const std::vector<float> frame = windowAt(request.samples, centre, length);
    a.levelDb = rmsLevel(frame);
    loudest = std::max(loudest, a.levelDb);
    powerSpectrumInto(frame, window, fftOrder, re, im, power);
    double total = 0.0, high = 0.0;
    for (std::size_t k = 0; k < power.size(); ++k) {
      total += power[k];
      if (k * rate / (1 << fftOrder) >= kFricationSplitHz) high += power[k];
    }
    a.highShare = total > 0.0 ? high / total : 0.0;
    a.poles = polesOf(math, frame, window, rate);
    const std::vector<float> periods = windowAt(request.samples, centre, pitchLength);
    if (const auto f0 = trackF0At(track, request.settings, centreMs(i, request.intervalMs))) {
      // The cepstral track calls some noise voiced: a frame that does not repeat is not.
      const PeriodPeak peak = refinedPeriod(periods, rate, *f0);
      if (peak.correlation > kRepeatingCorrelation) a.f0 = peak.f0;
    } else if (a.highShare < kMixedShare) {
      // Frames the cepstral track leaves out but that repeat clearly are voiced too.
      const PeriodPeak peak =
          periodPeak(periods, rate, static_cast<int>(rate / request.settings.m_dCalculationHigh),
                     static_cast<int>(rate / request.settings.m_dCalculationLow));
      if (peak.correlation > kVoicedCorrelation) a.f0 = peak.f0;
    }
  }

  // Silent frames give the tracker nothing: their formants come from their neighbours.
  std::vector<std::vector<FormantCandidate>> candidates(frames);
  for (std::size_t i = 0; i < frames; ++i)
    if (!isSilent(analysis[i].levelDb, loudest)) candidates[i] = analysis[i].poles;
  FormantTrackerSettings trackerSettings;
  trackerSettings.tracked = 0;
  for (int k = 0; k < kTrackedFormants; ++k)
    trackerSettings.tracked += trackerSettings.nominal[k] < rate / 2.0 - 200.0;
  const std::vector<FormantFrameTracks> tracks = trackFormants(candidates, trackerSettings);

  // f0 where unvoiced: interpolated from the voiced frames around, so that the source runs on
  // smoothly (it is not heard there).
  std::vector<double> f0(frames, 100.0);
  {
    std::optional<std::size_t> last;
    for (std::size_t i = 0; i < frames; ++i) {
      if (!analysis[i].f0) continue;
      f0[i] = *analysis[i].f0;
      for (std::size_t g = last ? *last + 1 : 0; g < i; ++g)
        f0[g] =
            last ? f0[*last] + (f0[i] - f0[*last]) * double(g - *last) / double(i - *last) : f0[i];
      last = i;
    }
    if (last)
      for (std::size_t g = *last + 1; g < frames; ++g)
        f0[g] = f0[*last];
  }

  double loudestVoiced = -200.0;
  for (const FrameAnalysis& a : analysis)
    if (a.f0) loudestVoiced = std::max(loudestVoiced, a.levelDb);
  if (loudestVoiced <= -200.0) loudestVoiced = loudest;

  std::vector<double> hz(kTrackedFormants), levels(kTrackedFormants);
  std::vector<CopyFrame> out(frames);
  for (std::size_t i = 0; i < frames; ++i) {
    const FrameAnalysis& a = analysis[i];
    CopyFrame& v = out[i];
    v.fill(0);
    v[kF0] = static_cast<int>(std::lround(f0[i] * 10.0));
    for (int k = 0; k < kTrackedFormants; ++k) {
      v[kFormantRows[k]] = static_cast<int>(std::lround(tracks[i].frequency[k]));
      v[kBandwidthRows[k]] = static_cast<int>(std::lround(
          std::clamp(tracks[i].bandwidth[k], 40.0, k < trackerSettings.tracked ? 500.0 : 1000.0)));
      hz[k] = tracks[i].frequency[k];
    }
    const double centre = centreMs(i, request.intervalMs) * rate / 1000.0;
    lpcEnvelopeInto(math, windowAt(request.samples, centre, length), window, kPreemphasis,
                    lpcOrderFor(rate), rate, hz, levels);
    const double peak = *std::max_element(levels.begin(), levels.end());
    for (int k = 0; k < kTrackedFormants; ++k)
      v[kAmplitudeRows[k]] = std::clamp(
          static_cast<int>(std::lround(kAmplitudeTop + levels[k] - peak)) + kParallelMakeUp[k], 0,
          80);
    const bool silent = isSilent(a.levelDb, loudest);
    // Levels relative to the loudest voiced frame; matched to the recording later.
    const double source = 60.0 + a.levelDb - loudestVoiced;
    const int sourceDb = std::clamp(static_cast<int>(std::lround(source)), 0, kLoudestSource);
    if (!silent && a.f0) {
      v[kAV] = std::max(sourceDb, 20);
      if (a.highShare > kMixedShare) v[kAF] = std::max(sourceDb - 6, 0);
    } else if (!silent) {
      v[a.highShare > kFricativeShare ? kAF : kAH] = std::max(sourceDb, 20);
    }
    v[kAB] = 0;
    v[kGAIN] = 60;
  }
  return out;
}

void writeCopyFrames(MyDocument& document, const std::vector<CopyFrame>& frames) {
  const FrameColumns columns(document);
  for (std::size_t i = 0; i < frames.size(); ++i)
    for (const int p : kCopiedParameters)
      columns.setValue(document, {static_cast<std::int32_t>(i + 1), p},
                       clampTo(document, p, frames[i][p]));
}

CopySynthesisResult matchCopyLevels(MyDocument& scratch, std::vector<CopyFrame> frames,
                                    const CopyAnalysisRequest& request, std::stop_token stop,
                                    const CopyProgress& progress) {
  MyDocument& document = scratch;
  writeCopyFrames(document, frames);

  // The recording's frame levels are the targets of the synthesis' levels.
  std::size_t clipped = 0;
  SynthesisInput input = prepareSynthesis(document);
  const double rate = input.settings.sample_rate;
  const std::vector<FrameLevel> targets =
      frameLevels(recordingAt(request, rate), rate, frames.size(), request.intervalMs);
  double loudest = -200.0;
  for (const FrameLevel& t : targets)
    loudest = std::max(loudest, t.levelDb);
  const std::size_t heard = std::min(frames.size(), input.frames.size());
  // The open phase as a share of each period, counted in samples of the synthesis.
  for (CopyFrame& f : frames)
    f[kOQ] = static_cast<int>(
        std::lround(kOpenQuotient * input.settings.sample_rate / std::max(f[kF0] / 10.0, 1.0)));
  constexpr std::array<int, 6> kMatched = {kAV, kAF, kAH, kTL, kOQ, kGAIN};
  const auto synthesize = [&] { return synthesizeFrames(input, document, frames, kMatched); };

  for (int run = 0; run < kMatchingRuns && !stop.stop_requested(); ++run) {
    if (progress) progress(100 * run / (kMatchingRuns + 1));
    const SynthesisResult result = synthesize();
    const std::vector<FrameLevel> levels =
        frameLevels(samplesOf(result), result.sampleRate, heard, request.intervalMs);
    // The common offset goes into the gain; each frame's own difference into its sources.
    const auto matched = [&](std::size_t i) {
      return !isSilent(targets[i].levelDb, loudest) && levels[i].levelDb > -150.0;
    };
    std::vector<double> differences;
    for (std::size_t i = 0; i < heard; ++i)
      if (matched(i)) differences.push_back(targets[i].levelDb - levels[i].levelDb);
    if (differences.empty()) break;
    std::nth_element(differences.begin(), differences.begin() + differences.size() / 2,
                     differences.end());
    const double common = differences[differences.size() / 2];
    int highest = 0;
    for (std::size_t i = 0; i < heard; ++i) {
      if (!matched(i)) continue;
      const double own = std::clamp(targets[i].levelDb - levels[i].levelDb - common, -20.0, 20.0);
      // A voiced frame brighter than the recording is darkened by the source's tilt, which
      // takes about its value in dB off at 3 kHz.
      if (frames[i][kAV] > 0) {
        const double brighter = levels[i].balanceDb - targets[i].balanceDb;
        frames[i][kTL] =
            std::clamp(static_cast<int>(std::lround(frames[i][kTL] + 0.7 * brighter)), 0, 24);
      }
      for (const int p : {kAV, kAF, kAH})
        if (frames[i][p] > 0)
          frames[i][p] = std::clamp(static_cast<int>(std::lround(frames[i][p] + own)), 1, 87);
      highest = std::max({highest, frames[i][kAV], frames[i][kAF], frames[i][kAH]});
    }
    const int shift = highest - kLoudestSource;
    for (CopyFrame& f : frames) {
      for (const int p : {kAV, kAF, kAH})
        if (f[p] > 0) f[p] = std::max(f[p] - shift, 1);
      f[kGAIN] = std::clamp(static_cast<int>(std::lround(f[kGAIN] + common + shift)), 4, 87);
    }
  }
  // One gain for the whole table, lowered until the peak stays below full scale.
  for (int run = 0; run < 8 && !stop.stop_requested(); ++run) {
    const SynthesisResult result = synthesize();
    clipped = result.clippedSamples;
    float peak = 0.0f;
    if (result.samples)
      for (const float s : result.samples->as<float>())
        peak = std::max(peak, std::fabs(s));
    if (clipped == 0 && peak <= kLargestPeak) break;
    const int lower =
        std::max(1, static_cast<int>(std::ceil(20.0 * std::log10(peak / kLargestPeak))));
    const int step = clipped > 0 ? std::max(lower, 6) : lower;
    for (CopyFrame& f : frames)
      f[kGAIN] = std::max(f[kGAIN] - step, 4);
  }
  if (progress) progress(100);
  return {std::move(frames), clipped};
}

CopySynthesisResult refineCopy(MyDocument& scratch, std::vector<CopyFrame> frames,
                               const CopyAnalysisRequest& request, std::stop_token stop,
                               const CopyProgress& progress) {
  writeCopyFrames(scratch, frames);
  SynthesisInput input = prepareSynthesis(scratch);
  const std::size_t heard = std::min(frames.size(), input.frames.size());
  const double rate = input.settings.sample_rate;
  const std::vector<float> heardRecording = recordingAt(request, rate);
  std::vector<double> hz(kRefinementPoints);
  const double top = std::min(kRefinementTopHz, rate / 2.0 - 200.0);
  for (int k = 0; k < kRefinementPoints; ++k)
    hz[k] = top * (k + 0.5) / kRefinementPoints;
  const auto targets = frameEnvelopes(heardRecording, rate, heard, request.intervalMs, hz);
  const auto distances = [&](const std::vector<CopyFrame>& trial) {
    const SynthesisResult result = synthesizeFrames(input, scratch, trial, kCopiedParameters);
    const auto envelopes =
        frameEnvelopes(samplesOf(result), result.sampleRate, heard, request.intervalMs, hz);
    std::vector<double> d(heard);
    for (std::size_t i = 0; i < heard; ++i)
      d[i] = shapeDistance(targets[i], envelopes[i]);
    return d;
  };
  // Each trial changes one parameter of every voiced frame by one step; a frame keeps the
  // change where its own distance falls.
  struct Step {
    int parameter;
    double factor;
    int offset;
  };
  constexpr std::array<Step, 12> kSteps = {{{kB1, 0.6, 0},
                                            {kB1, 1.6, 0},
                                            {kB2, 0.6, 0},
                                            {kB2, 1.6, 0},
                                            {kB3, 0.6, 0},
                                            {kB3, 1.6, 0},
                                            {kB4, 0.6, 0},
                                            {kB4, 1.6, 0},
                                            {kB5, 0.6, 0},
                                            {kB5, 1.6, 0},
                                            {kTL, 1.0, 4},
                                            {kTL, 1.0, -4}}};
  std::vector<double> best = distances(frames);
  const int trials = kRefinementRounds * static_cast<int>(kSteps.size());
  for (int t = 0; t < trials && !stop.stop_requested(); ++t) {
    if (progress) progress(100 * t / trials);
    const Step& step = kSteps[t % kSteps.size()];
    std::vector<CopyFrame> trial = frames;
    for (std::size_t i = 0; i < heard; ++i)
      if (trial[i][kAV] > 0)
        trial[i][step.parameter] =
            clampTo(scratch, step.parameter, trial[i][step.parameter] * step.factor + step.offset);
    const std::vector<double> d = distances(trial);
    for (std::size_t i = 0; i < heard; ++i)
      if (d[i] < best[i]) {
        best[i] = d[i];
        frames[i][step.parameter] = trial[i][step.parameter];
      }
  }
  return matchCopyLevels(scratch, std::move(frames), request, stop);
}

std::size_t copySynthesize(MyDocument& document, const CopyAnalysisRequest& request, bool refine) {
  CopySynthesisResult result = matchCopyLevels(document, analyseForCopy(request), request);
  if (refine) result = refineCopy(document, std::move(result.frames), request);
  writeCopyFrames(document, result.frames);
  return result.clippedSamples;
}
