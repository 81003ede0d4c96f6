#include "Spectrogram.h"

#include "ParallelColumns.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace {

// A formant is kept when its frequency is at least this multiple of its bandwidth.
constexpr double gRatioFormantBanswodth = 2.0;
// Columns at either edge that never set the maximum.
constexpr int kEdgeColumns = 10;
// Formants are dropped in columns whose peak lies below this share of the dynamic range.
constexpr double kFormantLoudnessShare = 0.3;
constexpr int kColumnsPerChunk = 8;
constexpr int kInt16Max = std::numeric_limits<std::int16_t>::max();
constexpr FormantFrame kEmptyFormants = {-1, -1, -1, -1, -1, 0};

// What a run needs besides the samples: fixed for all its columns.
struct ColumnPlan {
  int columns = 0;   // W
  int rows = 0;      // H
  int fftLength = 0; // N
  int lpcOrder = 0;  // P
  int lpcLength = 0; // Nlpc; 0: no LPC
  double step = 0.0; // samples per column
  double sampleRate = 0.0;
  double preEmphasis = 0.0;
  double dynamicRange = 0.0;
  int rangeHz = 0;
  bool tracking = false;
};

// The spectrogram's window lengths: those its settings' selector offers.
constexpr int kShortestFft = 32;
// An order below 2 has no pole pair to give a formant.
constexpr int kLowestLpcOrder = 2;
// The longest LPC frame analysed: the highest order at the highest recording rate is 307200
// samples; anything longer (a settings file may say anything) is not analysed at all.
constexpr double kLongestLpcFrame = 1 << 20;

// Nlpc: the LPC frame is as many milliseconds long as the order; 0 (no LPC) for an order below
// kLowestLpcOrder or a frame too long to analyse. Worked out in doubles, so that no product of
// the settings can overflow.
int lpcFrameLength(double sampleRate, int order) {
  if (order < kLowestLpcOrder) return 0;
  const double length = std::trunc(sampleRate / 1000.0) * order;
  return length >= 1.0 && length <= kLongestLpcFrame ? static_cast<int>(length) : 0;
}

void SetupDisplay(Spectrogram& s, SpectrogramSize size, int lpcLength, int fftLength) {
  if (size.columns > kInt16Max || size.rows > kInt16Max)
    throw std::invalid_argument("a spectrogram is at most 32767 pixels wide and high");
  const int w = std::max(size.columns, 0);
  const int h = std::max(size.rows, 0);
  s.m_rSpectrogram = {0, 0, static_cast<std::int16_t>(h), static_cast<std::int16_t>(w)};
  s.m_nDisplayRange = w;
  s.m_nDisplayVerticalRange = h;
  s.m_nDataStorageLength = std::max({lpcLength, fftLength, h}) + 20;
  s.m_nFormantsFrames = w;
}

void GetStorage(Spectrogram& s, bool tracking) {
  s.m_phdDataFile.assign(static_cast<std::size_t>(s.m_nDisplayRange) * s.m_nDisplayVerticalRange,
                         0.0);
  s.m_phsnFormants.clear();
  if (tracking) s.m_phsnFormants.assign(s.m_nFormantsFrames, kEmptyFormants);
  s.m_bHaveFormants = false;
}

// Copies the samples of [s0, end) that exist into frame and zeros the frame from there up to
// `zeroUpTo`; returns how many samples were copied.
std::size_t copyFrame(std::span<const float> samples, std::size_t s0, double end,
                      std::vector<double>& frame, std::size_t zeroUpTo) {
  const std::size_t stop = std::min(static_cast<std::size_t>(std::max(end, 0.0)), samples.size());
  std::size_t k = 0;
  for (; s0 + k < stop; ++k)
    frame[k] = samples[s0 + k];
  std::fill(frame.begin() + std::min(k, zeroUpTo), frame.begin() + zeroUpTo, 0.0);
  return k;
}

void computeColumn(int c, const ColumnPlan& plan, std::span<const float> samples,
                   SpectrogramWorkspace::Worker& worker, Spectrogram& s) {
  const double start = c * plan.step;
  const std::size_t s0 = static_cast<std::size_t>(std::trunc(start));
  const int n = plan.fftLength;
  std::vector<double>& fft = worker.fftFrame;
  fft.resize(std::max<std::size_t>(n + 11, plan.rows));
  const std::size_t copied = copyFrame(samples, s0, std::trunc(start + n + 10), fft, n + 1);
  // The input gain DR * 100 adds a constant to every level and cancels in the normalisation.
  for (std::size_t k = 0; k < copied; ++k)
    fft[k] = plan.dynamicRange * fft[k] * 100.0;
  worker.math.DoFFT_Real(fft, n, plan.preEmphasis, 1, true, plan.rows, plan.rangeHz,
                         plan.sampleRate);
  std::copy(fft.begin(), fft.begin() + plan.rows,
            s.m_phdDataFile.begin() + static_cast<std::size_t>(c) * plan.rows);

  if (!plan.tracking || plan.lpcLength == 0) return;
  std::vector<double>& lpc = worker.lpcFrame;
  const std::size_t lpcLength = plan.lpcLength;
  lpc.resize(lpcLength + 20);
  copyFrame(samples, s0, std::trunc(start + plan.lpcLength + 5), lpc, lpcLength + 1);
  const RootRecord* roots =
      worker.math.DoLPC(lpc, plan.lpcOrder, plan.lpcLength, plan.preEmphasis, 1, false,
                        plan.columns, plan.rangeHz, plan.sampleRate, true, true);
  s.m_phsnFormants[c] = acceptedFormants(roots);
}

void normalise(Spectrogram& s, double dynamicRange) {
  const int w = s.m_nDisplayRange;
  double maximum = -1e7;
  for (int c = kEdgeColumns; c < w - kEdgeColumns; ++c)
    for (const double v : s.column(c))
      maximum = std::max(maximum, v);
  s.m_dMaximum = maximum;
  for (double& v : s.m_phdDataFile)
    v = std::max(0.0, dynamicRange + (v - maximum));
}

void dropQuietFormants(Spectrogram& s, double dynamicRange) {
  for (int f = 0; f < s.m_nFormantsFrames; ++f) {
    const int c =
        static_cast<int>(static_cast<long long>(f) * s.m_nDisplayRange / s.m_nFormantsFrames);
    double peak = -100000.0;
    for (const double v : s.column(c))
      peak = std::max(peak, v);
    if (peak < kFormantLoudnessShare * dynamicRange)
      std::fill(s.m_phsnFormants[f].begin(), s.m_phsnFormants[f].begin() + 5, -1);
  }
}

} // namespace

FormantFrame acceptedFormants(const RootRecord* roots) {
  FormantFrame frame = kEmptyFormants;
  if (!roots) return frame;
  int next = 0;
  for (int i = 0; i < 5; ++i) {
    const double f = roots->formant_freq[i] + 0.5;
    const double b = roots->formant_bw[i] + 0.5;
    if (f >= b * gRatioFormantBanswodth)
      frame[next++] = static_cast<std::int16_t>(std::min(std::trunc(f), double(kInt16Max)));
  }
  return frame;
}

void computeSpectrogramInto(std::span<const float> samples, double sampleRate,
                            AnalysisSettings settings, SpectrogramSize size,
                            SpectrogramWorkspace& workspace, Spectrogram& result, int threads,
                            std::stop_token stop) {
  result.m_bHaveSpectrogram = false;
  result.m_dMaximum = -1e7;
  const bool tracking = settings.m_bSpecDrawFormantTracking != 0;
  // A settings file may hold any length and order: a window outside the selector's lengths is
  // taken at the nearest, an order above the analyses' limit at the limit.
  const int fftLength = std::clamp(settings.m_nSpecWindowLength, kShortestFft, kMaxFftLength);
  const int lpcOrder = std::min(settings.m_nSpecLPCNumberofCoefficients, kMaxLpcOrder);
  const int lpcLength = lpcFrameLength(sampleRate, lpcOrder);
  SetupDisplay(result, size, lpcLength, fftLength);
  GetStorage(result, tracking);
  if (samples.empty()) return;

  ColumnPlan plan;
  plan.columns = result.m_nDisplayRange;
  plan.rows = result.m_nDisplayVerticalRange;
  plan.fftLength = fftLength;
  plan.lpcOrder = lpcOrder;
  plan.lpcLength = lpcLength;
  plan.step = plan.columns > 0 ? static_cast<double>(samples.size()) / plan.columns : 0.0;
  plan.sampleRate = sampleRate;
  plan.preEmphasis = settings.m_dPreEmphasis;
  plan.dynamicRange = settings.m_nSpecDynamicRange;
  plan.rangeHz = settings.m_nSpecfrequencyRange;
  plan.tracking = tracking;

  const int workers = workersFor(plan.columns, threads);
  if (static_cast<int>(workspace.workers.size()) < workers) workspace.workers.resize(workers);
  const bool complete = parallelColumns(
      plan.columns, workers, kColumnsPerChunk,
      [&](int begin, int end, int worker) {
        for (int c = begin; c < end; ++c)
          computeColumn(c, plan, samples, workspace.workers[worker], result);
      },
      stop);
  if (!complete) return;

  result.m_bHaveFormants = std::any_of(result.m_phsnFormants.begin(), result.m_phsnFormants.end(),
                                       [](const FormantFrame& f) { return f[0] != -1; });
  normalise(result, plan.dynamicRange);
  if (tracking) dropQuietFormants(result, plan.dynamicRange);
  result.m_bHaveSpectrogram = true;
}

double spectrogramWork(double sampleRate, const AnalysisSettings& settings, SpectrogramSize size) {
  // The root search takes a few dozen polishing steps of an order-long polynomial per root.
  constexpr double kRootStepsPerRoot = 30;
  const int fftLength = std::clamp(settings.m_nSpecWindowLength, kShortestFft, kMaxFftLength);
  const int lpcOrder = std::min(settings.m_nSpecLPCNumberofCoefficients, kMaxLpcOrder);
  double perColumn = fftLength * std::log2(fftLength) + size.rows;
  if (settings.m_bSpecDrawFormantTracking != 0 && lpcOrder >= 2)
    perColumn += static_cast<double>(lpcOrder) * lpcFrameLength(sampleRate, lpcOrder) +
                 kRootStepsPerRoot * lpcOrder * lpcOrder;
  return perColumn * std::max(size.columns, 0);
}

Spectrogram computeSpectrogram(std::span<const float> samples, double sampleRate,
                               AnalysisSettings settings, SpectrogramSize size, int threads,
                               std::stop_token stop) {
  SpectrogramWorkspace workspace;
  Spectrogram result;
  computeSpectrogramInto(samples, sampleRate, settings, size, workspace, result, threads, stop);
  return result;
}
