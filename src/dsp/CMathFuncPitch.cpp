#include "CMathFunc.h"
#include "DspMath.h"
#include "PowerLevels.h"

#include <algorithm>
#include <cmath>

namespace {

int log2OfSupportedSize(int nfft) {
  for (int m = 7; m <= 12; ++m)
    if (nfft == 1 << m) return m;
  return -1;
}

// A quefrency bound sampleRate / hz as a whole number of samples within 0 ... limit.
int quefrencyBound(double sampleRate, double hz, int limit) {
  const double q = std::trunc(sampleRate / hz);
  if (!(q >= 0.0)) return 0;
  return q >= limit ? limit : static_cast<int>(q);
}

} // namespace

double CMathFunc::DoPitchCepstrumNewFloat(std::span<const float> data, double start,
                                          double sampleRate, double lowHz, double highHz, int nfft,
                                          int nwin) {
  const int m = log2OfSupportedSize(nfft);
  if (m < 0) return -1.0;

  // The frame: the samples from trunc(start) as far as the data go, zeros after; a window
  // longer than the transform is cut to it.
  const int length = std::clamp(nwin, 0, nfft);
  m_frame.assign(nfft, 0.0);
  const double first = std::trunc(start);
  const std::size_t s0 = first > 0.0 ? static_cast<std::size_t>(first) : 0;
  const std::size_t available = s0 < data.size() ? data.size() - s0 : 0;
  const int copied = static_cast<int>(std::min<std::size_t>(length, available));
  const std::span<const double> w = hammingWindow(std::max(nwin, 0));
  for (int i = 0; i < copied; ++i)
    m_frame[i] = w[i] * data[s0 + i];

  // Both transforms have real input: the frame, then its log-power spectrum, which is even
  // (the level of bin N - k is that of bin k), so its transform is the cepstrum.
  const int half = nfft / 2;
  m_real.resize(half + 1);
  m_imag.resize(half + 1);
  realFFT(m_frame.data(), m, m_real.data(), m_imag.data());
  powerLevels(m_real.data(), m_imag.data(), m_frame.data(), half + 1);
  for (int k = half + 1; k < nfft; ++k)
    m_frame[k] = m_frame[nfft - k];
  realFFT(m_frame.data(), m, m_real.data(), m_imag.data());

  // Only the searched quefrencies need their level: the others are set to 0 before the
  // normalisation, where they can only raise the maximum to 0.
  const int qLow = quefrencyBound(sampleRate, highHz, half);
  const int qHigh = quefrencyBound(sampleRate, lowHz, half);
  double maximum = -1e-30;
  if (qLow > 0 || qHigh < half) maximum = 0.0;
  if (qLow < qHigh)
    powerLevels(m_real.data() + qLow, m_imag.data() + qLow, m_frame.data() + qLow, qHigh - qLow);
  for (int q = qLow; q < qHigh; ++q)
    maximum = std::max(maximum, m_frame[q]);
  int peak = -1;
  double best = 0.0;
  for (int q = qLow; q < qHigh; ++q) {
    const double v = std::max(0.0, m_frame[q] - maximum + 20.0);
    if (v > best) {
      best = v;
      peak = q;
    }
  }
  if (peak <= 0) return 0.0;
  const double f = sampleRate / peak;
  return lowHz <= f && f <= highHz ? f : 0.0;
}
