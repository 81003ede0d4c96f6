#include "CMathFunc.h"

#include "DspMath.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <utility>

namespace {

int log2Ceiling(int n) {
  int m = 1;
  if (n >= 3)
    while ((1 << m) < n)
      ++m;
  return m;
}

// The twiddle factors of every stage of a 2^m-point transform, made once per size by the
// recurrence the transform has always stepped them with (so the results stay bit for bit the
// same) instead of once per butterfly group of every call, and the swaps of its bit-reversed
// reordering.
class FftTables {
public:
  // The tables of 2^m points, made on first use and kept for the process.
  static const FftTables& of(int m) {
    static std::array<std::once_flag, kCachedSizes> made;
    static std::array<std::unique_ptr<FftTables>, kCachedSizes> tables;
    std::call_once(made.at(m), [m] { tables[m] = std::make_unique<FftTables>(m); });
    return *tables[m];
  }

  explicit FftTables(int m) : m_real(std::size_t{1} << m), m_imaginary(m_real.size()) {
    const int n = 1 << m;
    int j = 0;
    for (int i = 0; i < n - 1; ++i) {
      if (i < j) m_swaps.push_back({i, j});
      int k = n / 2;
      while (k <= j) {
        j -= k;
        k /= 2;
      }
      j += k;
    }
    for (int stage = 1; stage <= m; ++stage) {
      const int half = 1 << (stage - 1);
      const double wr = std::cos(PI / half);
      const double wi = -std::sin(PI / half);
      double ur = 1.0;
      double ui = 0.0;
      for (int jj = 0; jj < half; ++jj) {
        m_real[half - 1 + jj] = ur;
        m_imaginary[half - 1 + jj] = ui;
        const double t = ur;
        ur = t * wr - ui * wi;
        ui = t * wi + ui * wr;
      }
    }
  }

  // The stage's 2^(stage - 1) factors, stored one stage after the other.
  const double* real(int stage) const { return m_real.data() + (1 << (stage - 1)) - 1; }
  const double* imaginary(int stage) const { return m_imaginary.data() + (1 << (stage - 1)) - 1; }
  // The pairs of points the reordering exchanges, in the order it always exchanged them.
  std::span<const std::pair<int, int>> swaps() const { return m_swaps; }

private:
  // Up to the 2^16 points of the largest transform (kMaxFftLength, or a longer frame padded).
  static constexpr int kCachedSizes = 17;

  std::vector<double> m_real;
  std::vector<double> m_imaginary;
  std::vector<std::pair<int, int>> m_swaps;
};

// The butterflies of one block of a stage: its low half against its high half. The halves never
// overlap, which the compiler is told so that the loop vectorises.
void butterflies(double* __restrict lowRe, double* __restrict lowIm, double* __restrict highRe,
                 double* __restrict highIm, const double* __restrict wr,
                 const double* __restrict wi, int half) {
  for (int jj = 0; jj < half; ++jj) {
    const double tr = highRe[jj] * wr[jj] - highIm[jj] * wi[jj];
    const double ti = highRe[jj] * wi[jj] + highIm[jj] * wr[jj];
    highRe[jj] = lowRe[jj] - tr;
    highIm[jj] = lowIm[jj] - ti;
    lowRe[jj] += tr;
    lowIm[jj] += ti;
  }
}

// The butterflies of a stage of short blocks, twiddle by twiddle across the blocks: the same
// operations on every pair as block by block, without a call for every block of one or two.
void shortBlockButterflies(double* re, double* im, int n, int le, const double* wr,
                           const double* wi) {
  const int half = le / 2;
  for (int jj = 0; jj < half; ++jj) {
    const double r = wr[jj];
    const double i = wi[jj];
    for (int low = jj; low < n; low += le) {
      const int high = low + half;
      const double tr = re[high] * r - im[high] * i;
      const double ti = re[high] * i + im[high] * r;
      re[high] = re[low] - tr;
      im[high] = im[low] - ti;
      re[low] += tr;
      im[low] += ti;
    }
  }
}

// The cubic spline's value at `at` on the interval [x[klo], x[klo + 1]], of nonzero width.
double splineBetween(const double* x, const double* y, const double* y2, int klo, double at) {
  const int khi = klo + 1;
  const double h = x[khi] - x[klo];
  const double a = (x[khi] - at) / h;
  const double b = (at - x[klo]) / h;
  return a * y[klo] + b * y[khi] +
         ((a * a * a - a) * y2[klo] + (b * b * b - b) * y2[khi]) * (h * h) / 6.0;
}

// Below this many butterflies a block is not worth a vectorised loop of its own.
constexpr int kShortBlockHalf = 4;

} // namespace

void CMathFunc::FFT_CODE_REAL(double* re, double* im, int m) {
  const int n = 1 << m;
  const FftTables& tables = FftTables::of(m);
  for (const auto& [i, j] : tables.swaps()) {
    std::swap(re[i], re[j]);
    std::swap(im[i], im[j]);
  }
  for (int stage = 1; stage <= m; ++stage) {
    const int le = 1 << stage;
    const int half = le / 2;
    const double* wr = tables.real(stage);
    const double* wi = tables.imaginary(stage);
    // Every butterfly of a stage touches its own pair of points, so they may go in any order:
    // block by block, the points of a block in a row.
    if (half < kShortBlockHalf) {
      shortBlockButterflies(re, im, n, le, wr, wi);
      continue;
    }
    for (int block = 0; block < n; block += le)
      butterflies(re + block, im + block, re + block + half, im + block + half, wr, wi, half);
  }
}

void CMathFunc::realFFT(const double* x, int m, double* re, double* im) {
  const int n = 1 << m;
  const int half = n / 2;
  if (m_splitLog2 != m) {
    m_splitCos.resize(half + 1);
    m_splitSin.resize(half + 1);
    for (int k = 0; k <= half; ++k) {
      m_splitCos[k] = std::cos(dTWOPI * k / n);
      m_splitSin[k] = std::sin(dTWOPI * k / n);
    }
    m_splitLog2 = m;
  }
  // The even samples as the real parts, the odd ones as the imaginary parts.
  m_halfReal.resize(half);
  m_halfImag.resize(half);
  for (int i = 0; i < half; ++i) {
    m_halfReal[i] = x[2 * i];
    m_halfImag[i] = x[2 * i + 1];
  }
  FFT_CODE_REAL(m_halfReal.data(), m_halfImag.data(), m - 1);
  // X[k] = E[k] + W^k O[k]: E and O, the transforms of the even and odd samples, are the
  // conjugate-symmetric and antisymmetric parts of the half transform Z at k and N/2 - k.
  const double* zr = m_halfReal.data();
  const double* zi = m_halfImag.data();
  for (int k = 0; k <= half; ++k) {
    const int a = k == half ? 0 : k;
    const int b = k == 0 ? 0 : half - k;
    const double evenRe = 0.5 * (zr[a] + zr[b]);
    const double evenIm = 0.5 * (zi[a] - zi[b]);
    const double oddRe = 0.5 * (zi[a] + zi[b]);
    const double oddIm = -0.5 * (zr[a] - zr[b]);
    const double c = m_splitCos[k];
    const double s = m_splitSin[k];
    re[k] = evenRe + c * oddRe + s * oddIm;
    im[k] = evenIm + c * oddIm - s * oddRe;
  }
}

std::span<const double> CMathFunc::hammingWindow(int n) {
  if (m_hammingLength != n) {
    m_hamming.resize(n);
    for (int i = 0; i < n; ++i)
      m_hamming[i] = 0.54 - 0.46 * std::cos(dTWOPI / n * i);
    m_hammingLength = n;
  }
  return {m_hamming.data(), static_cast<std::size_t>(n)};
}

void CMathFunc::DoFFT_Real(std::span<double> data, int n, double preemphasis, int window,
                           bool resample, int points, int rangeHz, double sampleRate) {
  if (n < 1) return;
  const bool emphasise = preemphasis > 0.0;
  const std::size_t needed =
      std::max<std::size_t>(n + (emphasise ? 1 : 0), resample ? std::max(points, 0) : 0);
  if (data.size() < needed) throw std::length_error("DoFFT_Real: data array too short");

  const int m = log2Ceiling(n);
  const int size = 1 << m;
  m_real.assign(size, 0.0);
  m_imag.assign(size, 0.0);
  const std::span<const double> w = window == 1 ? hammingWindow(n) : std::span<const double>{};
  for (int i = 0; i < n; ++i) {
    const double x = emphasise ? data[i + 1] - preemphasis * data[i] : data[i];
    m_real[i] = w.empty() ? x : x * w[i];
  }
  FFT_CODE_REAL(m_real.data(), m_imag.data(), m);

  // The bins are those of the padded transform: N/2 of them, bin k at k * sampleRate / N.
  const int count = size / 2;
  for (int k = 0; k < count; ++k)
    data[k] = levelOf(m_real[k] * m_real[k] + m_imag[k] * m_imag[k]);
  if (resample)
    resampleLevels(data, count, (rangeHz / (sampleRate * 0.5)) * (size * 0.5) / points, points);
}

void CMathFunc::resampleLevels(std::span<double> data, int count, double step, int points) {
  // One bin (a transform of two points) is a flat spectrum: there is no interval to spline.
  if (count < 2) {
    std::fill_n(data.begin(), points, data[0]);
    return;
  }
  m_splineX.resize(count);
  m_splineY.resize(count);
  m_splineY2.resize(count);
  for (int k = 0; k < count; ++k) {
    m_splineX[k] = k;
    m_splineY[k] = data[k];
  }
  spline(m_splineX.data(), m_splineY.data(), count, 1e30, 1e30, m_splineY2.data());
  // The points rise, so each one's bracket is found by walking on from the last one's: the
  // bracket splint's search would find (the bins are at 0, 1, ... count - 1), without the
  // search.
  int klo = 0;
  for (int i = 0; i < points; ++i) {
    const double at = i * step;
    // Past the Nyquist frequency the spline would extrapolate without bound.
    if (at > count) {
      data[i] = m_splineY[count - 1];
      continue;
    }
    while (klo + 2 < count && m_splineX[klo + 1] <= at)
      ++klo;
    data[i] = splineBetween(m_splineX.data(), m_splineY.data(), m_splineY2.data(), klo, at);
  }
}

void CMathFunc::spline(const double* x, const double* y, int count, double slope1, double slopeN,
                       double* y2) {
  if (count < 2) {
    for (int i = 0; i < count; ++i)
      y2[i] = 0.0;
    return;
  }
  m_splineU.resize(count);
  double* u = m_splineU.data();
  if (slope1 > 9.9e29) {
    y2[0] = u[0] = 0.0;
  } else {
    y2[0] = -0.5;
    u[0] = (3.0 / (x[1] - x[0])) * ((y[1] - y[0]) / (x[1] - x[0]) - slope1);
  }
  for (int i = 1; i < count - 1; ++i) {
    const double sig = (x[i] - x[i - 1]) / (x[i + 1] - x[i - 1]);
    const double p = sig * y2[i - 1] + 2.0;
    y2[i] = (sig - 1.0) / p;
    u[i] = (6.0 * ((y[i + 1] - y[i]) / (x[i + 1] - x[i]) - (y[i] - y[i - 1]) / (x[i] - x[i - 1])) /
                (x[i + 1] - x[i - 1]) -
            sig * u[i - 1]) /
           p;
  }
  const int last = count - 1;
  double qn = 0.0;
  double un = 0.0;
  if (slopeN <= 9.9e29) {
    qn = 0.5;
    un = (3.0 / (x[last] - x[last - 1])) *
         (slopeN - (y[last] - y[last - 1]) / (x[last] - x[last - 1]));
  }
  y2[last] = (un - qn * u[last - 1]) / (qn * y2[last - 1] + 1.0);
  for (int k = last - 1; k >= 0; --k)
    y2[k] = y2[k] * y2[k + 1] + u[k];
}

int CMathFunc::splint(const double* x, const double* y, const double* y2, int count, double at,
                      double* result) {
  if (count < 2) return 1;
  int klo = 0;
  int khi = count - 1;
  while (khi - klo > 1) {
    const int k = (khi + klo) / 2;
    if (x[k] > at)
      khi = k;
    else
      klo = k;
  }
  if (x[khi] - x[klo] == 0.0) return 1;
  *result = splineBetween(x, y, y2, klo, at);
  return 0;
}
