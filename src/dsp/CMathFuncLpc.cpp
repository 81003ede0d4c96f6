/*
 * Fits an all-pole model to a frame of samples and turns it into formant candidates, a spectrum in
 * dB, or both. DoLPC prepares the frame in m_frame, autolpc derives the predictor from its
 * autocorrelation into m_lpcout, and the root search and the transform both start from that
 * predictor. Results live in members, so the next call on the same object overwrites what an
 * earlier reference or pointer shows.
 */
#include "CMathFunc.h"
#include "DspMath.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace {

constexpr int kLpcSpectrumPoints = 256;
constexpr double kFormantBandwidthLimit = 600.0;

} // namespace

const LpcOutput& CMathFunc::autolpc(const double* x, int n, int order) {
  int p = std::max(order, 0);
  if (p > kMaxLpcOrder) {
    std::fputs("Requested LPC order too large\n", stderr);
    p = kMaxLpcOrder;
  }
  m_lpcout = LpcOutput{};
  m_lpcout.order = p;

  m_r.assign(p + 1, 0.0);
  for (int i = 0; i <= p; ++i) {
    double sum = 0.0;
    for (int j = 0; j < n - i; ++j)
      sum += x[j] * x[j + i];
    m_r[i] = sum;
  }
  auto& k = m_lpcout.reflection;
  auto& a = m_lpcout.predictor;
  a[0] = 1.0;
  // A frame without energy has nothing to predict: the predictor stays A(z) = 1 (order 0),
  // whose inverse filter is flat and has no roots, instead of dividing 0 by 0.
  if (!(m_r[0] > 0.0)) {
    m_lpcout.order = 0;
    return m_lpcout;
  }
  if (p == 0) {
    m_lpcout.error = m_r[0];
    return m_lpcout;
  }

  // Schur recursion for the reflection coefficients.
  m_ep.assign(p, 0.0);
  m_en.assign(p, 0.0);
  for (int i = 0; i < p; ++i) {
    m_ep[i] = m_r[i + 1];
    m_en[i] = m_r[i];
  }
  // Worked case: r = {1, 0.5} gives k = -0.5 and an error of 1 - 0.25 = 0.75, the energy left
  // after one stage.
  double kk = -m_ep[0] / m_en[0];
  double error = m_en[0] + kk * m_ep[0];
  k[0] = kk;
  int reached = 1;
  // Once the error is spent the predictor so far is exact (up to rounding), and the next
  // stage would divide by it: the order actually used is the one reached.
  for (int m = 0; m <= p - 2 && error > 0.0; ++m) {
    m_en[0] = error;
    // The last entry of m_ep is updated alone: its partner in m_en is not read by a later stage.
    m_ep[p - 1] += kk * m_en[p - 1 - m];
    for (int j = 0; j <= p - 3 - m; ++j) {
      const double e = m_ep[m + 1 + j];
      const double f = m_en[j + 1];
      m_en[j + 1] = f + kk * e;
      m_ep[m + 1 + j] = e + kk * f;
    }
    kk = -m_ep[m + 1] / error;
    k[m + 1] = kk;
    error += kk * m_ep[m + 1];
    reached = m + 2;
  }
  m_lpcout.order = reached;
  m_lpcout.error = std::max(error, 0.0);

  // Step-up from the reflection coefficients to the predictor.
  a[1] = k[0];
  m_b.assign(reached + 1, 0.0);
  for (int i = 1; i < reached; ++i) {
    // The copy in m_b is needed because a[j] and a[i + 1 - j] feed each other. With k = {-0.5,
    // 0.2}, a[1] = -0.5 + 0.2 * -0.5 = -0.6 and a[2] = 0.2.
    std::copy(a.begin(), a.begin() + i + 1, m_b.begin());
    for (int j = 1; j <= i; ++j)
      a[j] = m_b[j] + k[i] * m_b[i + 1 - j];
    a[i + 1] = k[i];
  }
  return m_lpcout;
}

const RootRecord* CMathFunc::DoLPC(std::span<double> data, int order, int n, double preemphasis,
                                   int window, bool resample, int points, int rangeHz,
                                   double sampleRate, bool roots, bool rootsOnly) {
  n = std::max(n, 0);
  const bool emphasise = preemphasis > 0.0;
  // Pre-emphasis reads data[i + 1], hence one sample more. The spectrum is written back over the
  // input, so the array must also hold 128 levels and, when resampled, `points` of them.
  std::size_t needed = n + (emphasise ? 1 : 0);
  if (!rootsOnly)
    needed = std::max(
        {needed, std::size_t{128}, resample ? static_cast<std::size_t>(std::max(points, 0)) : 0});
  if (data.size() < needed) throw std::length_error("DoLPC: data array too short");

  m_frame.resize(n);
  const std::span<const double> w = window == 1 ? hammingWindow(n) : std::span<const double>{};
  for (int i = 0; i < n; ++i) {
    const double x = emphasise ? data[i + 1] - preemphasis * data[i] : data[i];
    m_frame[i] = w.empty() ? x : x * w[i];
  }
  const LpcOutput& lpc = autolpc(m_frame.data(), n, order);

  const RootRecord* found = nullptr;
  if (roots) {
    // rootsub overwrites its coefficients as it divides factors out, so it gets a copy and
    // lpc.predictor stays intact for the transform below.
    m_dPoleCoeff.assign(kMaxLpcOrder + 1, 0.0);
    std::copy(lpc.predictor.begin(), lpc.predictor.begin() + lpc.order + 1, m_dPoleCoeff.begin());
    found = rootsub(lpc.order, kFormantBandwidthLimit, m_dPoleCoeff.data(), sampleRate);
  }
  if (rootsOnly) return found;

  m_real.assign(kLpcSpectrumPoints, 0.0);
  m_imag.assign(kLpcSpectrumPoints, 0.0);
  const int taps = std::min(lpc.order + 1, kLpcSpectrumPoints);
  std::copy(lpc.predictor.begin(), lpc.predictor.begin() + taps, m_real.begin());
  FFT_CODE_REAL(m_real.data(), m_imag.data(), 8);
  constexpr int levels = kLpcSpectrumPoints / 2;
  for (int k = 0; k < levels; ++k)
    data[k] = levelOf(m_real[k] * m_real[k] + m_imag[k] * m_imag[k]);
  // The step is in bins per output point: 4000 Hz at a sampleRate of 16000 over 256 points gives
  // 0.5 * 128 / 256 = 0.25.
  if (resample)
    resampleLevels(data, levels, (rangeHz / (sampleRate * 0.5)) * levels / points, points);
  return found;
}
