#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

// The longest LPC order and FFT frame the analyses support.
inline constexpr int kMaxLpcOrder = 400;
inline constexpr int kMaxFftLength = 8192;

// Result of autolpc: the predictor of the autocorrelation method.
struct LpcOutput {
  std::int32_t order = 0;               // the order actually used
  std::array<double, 401> reflection{}; // k[0 ... order - 1]
  std::array<double, 401> predictor{};  // a[0 ... order], a[0] = 1; A(z) = sum a[j] z^-j
  double error = 0.0;                   // final prediction error energy
};

// Result of rootsub: how many quadratic factors the predictor had, and the formants among them.
struct RootRecord {
  std::int32_t pairs = 0;
  std::int32_t formant_count = 0;
  std::array<double, 200> formant_freq{}; // Hz, rising; entries past formant_count are 0
  std::array<double, 200> formant_bw{};
};

// Sorts the formants of a record by rising frequency; equal frequencies keep their order.
void sortFormantsByFrequency(RootRecord& ro);

// Frequency and bandwidth of one factor z^2 + p z + q, with its dominant root (cmpfb2).
struct PoleFrequency {
  double zreal = 0.0;
  double zimag = 0.0;
  double tfreq = 0.0;  // Hz
  double tbandw = 0.0; // Hz
};

// The signal-analysis routines: radix-2 FFT, windowed log-power spectrum, cubic spline, LPC with
// formant roots and the single-frame cepstral pitch estimator. Samples are full scale at +-1.
//
// An object is the work space of one analysis: its buffers grow to the largest frame it has
// seen and are reused by later calls, so a loop over frames allocates once. Objects share
// nothing, so analyses on different threads each use their own and never meet.
class CMathFunc {
public:
  // In-place forward complex FFT of 2^m points (m at most 16), unscaled:
  // X[k] = sum x[n] e^(-2 pi i k n / N).
  static void FFT_CODE_REAL(double* re, double* im, int m);

  // Bins 0 ... N/2 of the forward transform of the N = 2^m real values x (m from 2 to 16), by
  // one complex transform of N/2 points: re and im receive N/2 + 1 values each. The bins above
  // N/2 are the conjugates of these. Agrees with FFT_CODE_REAL to rounding.
  void realFFT(const double* x, int m, double* re, double* im);

  // Log-power spectrum of the n samples in data (n + 1 read when preemphasis > 0); window 1 is
  // Hamming, any other value rectangular. The frame is zero-padded to N = 2^m >= n points, and
  // the levels, 10 log10(power) or 0 for zero power, are those of bins 0 ... N/2 - 1 (bin k
  // at k * sampleRate / N Hz). With resample the spectrum is splined onto `points` frequencies
  // i * rangeHz / points; points above the Nyquist frequency take the last bin's level. data
  // must hold max(n + 1, points) values.
  void DoFFT_Real(std::span<double> data, int n, double preemphasis, int window, bool resample,
                  int points, int rangeHz, double sampleRate);

  // Second derivatives y2 of the cubic spline through (x[i], y[i]), i < count; an end slope
  // above 9.9e29 gives a natural end.
  void spline(const double* x, const double* y, int count, double slope1, double slopeN,
              double* y2);
  // The spline's value at `at` into result; returns 1 (result untouched) when the bracketing
  // interval has zero width, else 0.
  static int splint(const double* x, const double* y, const double* y2, int count, double at,
                    double* result);

  // The predictor of order `order` (at most 400) of the n samples x by the autocorrelation
  // method (Schur recursion). A frame without energy gets order 0, A(z) = 1; a recursion whose
  // error is spent part-way stops at the order reached, with error 0. Valid until the next
  // call on this object.
  const LpcOutput& autolpc(const double* x, int n, int order);

  // LPC analysis of the n samples in data (n + 1 read when preemphasis > 0). With roots, the
  // formant search runs; its record is returned, or nullptr when it failed or was not asked
  // for. Unless rootsOnly, data receives the log power of the inverse filter on 128 points
  // (k * sampleRate / 256 Hz) or, with resample, on `points` frequencies up to rangeHz.
  // A silent frame has flat levels of 0 dB and a record without formants, found without a
  // search. data must hold max(n + 1, 128, points) values.
  const RootRecord* DoLPC(std::span<double> data, int order, int n, double preemphasis, int window,
                          bool resample, int points, int rangeHz, double sampleRate, bool roots,
                          bool rootsOnly);

  // Factors the monic polynomial coeff[0 ... order] (consumed) into quadratics and keeps those
  // of bandwidth at most maxBandwidth as formants, sorted by frequency. nullptr on failure.
  const RootRecord* rootsub(int order, double maxBandwidth, double* coeff, double sampleRate);

  // One step of the factorisation of a[0 ... n] (highest power first): 1 = a real root was
  // removed (quot has degree n - 1), 2 = a factor x^2 - r x - s was found (quot has degree
  // n - 2), 0 = failure.
  int factor(int n, const double* a, double* quot, double* r, double* s);
  // A real root by scanning [-1.2, 1.2] (then the reversed polynomial) and bisection.
  int rfactr(int n, const double* a, double* quot, double* root, double tol);
  // Bairstow iteration for a factor x^2 - r x - s.
  int barstw(int n, const double* a, double* quot, double tol, int maxIter, double* r, double* s);
  // Bairstow-like iteration restarted on the polynomial shifted by 0, 0.5, ... 2.
  int frwbkw(int n, const double* a, double* quot, double* r, double* s, int maxIter, double tol);
  // Frequency and bandwidth of z^2 + p z + q at sampleRate.
  static PoleFrequency cmpfb2(double p, double q, double sampleRate);

  // F0 in Hz of the nwin samples that begin at sample `start` of data, by the peak of the
  // cepstrum between sampleRate / highHz and sampleRate / lowHz; 0 when no acceptable pitch
  // is found, -1 when nfft is not one of 128, 256, ... 4096.
  double DoPitchCepstrumNewFloat(std::span<const float> data, double start, double sampleRate,
                                 double lowHz, double highHz, int nfft, int nwin);

private:
  std::span<const double> hammingWindow(int n);
  void resampleLevels(std::span<double> data, int count, double step, int points);
  void divideQuadratic(int n, const double* a, double r, double s, double* b) const;

  std::vector<double> m_real;
  std::vector<double> m_imag;
  // realFFT's half-length transform and the twiddles e^(-2 pi i k / N) that split it.
  std::vector<double> m_halfReal;
  std::vector<double> m_halfImag;
  std::vector<double> m_splitCos;
  std::vector<double> m_splitSin;
  int m_splitLog2 = -1;
  std::vector<double> m_hamming;
  int m_hammingLength = -1;
  std::vector<double> m_frame;
  std::vector<double> m_splineX;
  std::vector<double> m_splineY;
  std::vector<double> m_splineY2;
  std::vector<double> m_splineU;
  std::vector<double> m_r;
  std::vector<double> m_ep;
  std::vector<double> m_en;
  std::vector<double> m_b;
  std::vector<double> m_dPoleCoeff;
  std::vector<double> m_quocoe;
  std::vector<double> m_poly;
  std::vector<double> m_work;
  LpcOutput m_lpcout;
  RootRecord m_ro;
};
