/*
 * Turns one windowed frame into an LPC envelope in dB or a linear power spectrum, and plain
 * samples into an RMS level, with both dB results sharing one floor.
 */
#include "FrameMeasures.h"

#include "dsp/DspMath.h"

#include <algorithm>
#include <cmath>
#include <complex>

namespace {
constexpr double kFloorDb = -200.0;

double decibels(double power) {
  // Zero power never reaches the logarithm, and 1e-30, which would be -300 dB, gives -200.
  return power > 0.0 ? std::max(10.0 * std::log10(power), kFloorDb) : kFloorDb;
}
} // namespace

std::vector<double> hannWindow(int n) {
  std::vector<double> w(static_cast<std::size_t>(std::max(n, 0)));
  // Dividing by n, not n - 1, makes the window periodic: n = 4 gives 0, 0.5, 1, 0.5.
  for (int i = 0; i < n; ++i)
    w[i] = 0.5 - 0.5 * std::cos(dTWOPI * i / n);
  return w;
}

void lpcEnvelopeInto(CMathFunc& math, std::span<const float> frame, std::span<const double> window,
                     double preemphasis, int order, double sampleRate, std::span<const double> hz,
                     std::span<double> levels) {
  const int n = static_cast<int>(frame.size());
  std::vector<double> x(frame.size());
  for (int i = 0; i < n; ++i) {
    const double previous = i > 0 ? frame[i - 1] : 0.0;
    x[i] = (frame[i] - preemphasis * previous) * window[i];
  }
  const LpcOutput& lpc = math.autolpc(x.data(), n, order);
  // Without a usable predictor every frequency gets the windowed frame's mean power.
  if (lpc.order == 0 || lpc.error <= 0.0) {
    double energy = 0.0;
    for (const double v : x)
      energy += v * v;
    std::fill(levels.begin(), levels.end(), decibels(energy / std::max(n, 1)));
    return;
  }
  // Dividing by n puts the envelope on the same mean-power scale as the fallback above.
  const double gain = lpc.error / n;
  for (std::size_t k = 0; k < hz.size(); ++k) {
    const double w = dTWOPI * hz[k] / sampleRate;
    std::complex<double> a = 0.0;
    for (int j = 0; j <= lpc.order; ++j)
      a += lpc.predictor[j] * std::polar(1.0, -w * j);
    // The lower bound keeps the quotient finite where A(f) vanishes.
    levels[k] = decibels(gain / std::max(std::norm(a), 1e-30));
  }
}

void powerSpectrumInto(std::span<const float> frame, std::span<const double> window, int m,
                       std::vector<double>& re, std::vector<double>& im,
                       std::vector<double>& power) {
  const std::size_t n = std::size_t{1} << m;
  re.assign(n, 0.0);
  im.assign(n, 0.0);
  for (std::size_t i = 0; i < std::min(frame.size(), n); ++i)
    re[i] = frame[i] * window[i];
  CMathFunc::FFT_CODE_REAL(re.data(), im.data(), m);
  // Real input has a symmetric spectrum, so m = 9 needs 257 of 512 bins.
  power.resize(n / 2 + 1);
  for (std::size_t k = 0; k <= n / 2; ++k)
    power[k] = re[k] * re[k] + im[k] * im[k];
}

double rmsLevel(std::span<const float> samples) {
  double energy = 0.0;
  for (const float v : samples)
    energy += static_cast<double>(v) * v;
  // A constant 0.5 gives power 0.25, about -6 dB.
  return samples.empty() ? kFloorDb : decibels(energy / static_cast<double>(samples.size()));
}
