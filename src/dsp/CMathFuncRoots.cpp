/*
 * Finds the roots of a predictor polynomial by splitting off one real root or one quadratic at a
 * time, and turns the quadratics into frequencies and bandwidths. rootsub drives the loop: factor
 * leaves the quotient in m_quocoe, which is copied back over the coefficients for the next round.
 * Polynomials are stored highest power first, n + 1 coefficients for degree n, and the searches
 * write a quadratic as x^2 - r x - s. The leading coefficient must be 1 on entry, and the
 * divisions keep it so.
 */
#include "CMathFunc.h"
#include "DspMath.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kRootTolerance = 0.0001;
constexpr int kRootIterations = 100;

double evaluate(const double* c, int n, double x) {
  double v = c[0];
  for (int i = 1; i <= n; ++i)
    v = v * x + c[i];
  return v;
}

// A strict sign change; a non-finite value never counts as one.
bool signsDiffer(double a, double b) {
  return (a < 0.0 && b > 0.0) || (a > 0.0 && b < 0.0);
}

double relativeChange(double from, double to) {
  return std::fabs(to - from) / std::max(std::fabs(from), std::fabs(to));
}

// Halves a bracket whose ends differ in sign until its width is below tol relative to the larger
// end: with tol 0.0001, a root near 0.5 is found to about 0.00005. f0 stays the value at x0, so
// the one at x1 is not needed.
double bisect(const double* c, int n, double x0, double f0, double x1, double tol) {
  double mid = x1;
  while (std::fabs(x1 - x0) / std::max(std::fabs(x0), std::fabs(x1)) >= tol) {
    mid = 0.5 * (x0 + x1);
    if (mid == x0 || mid == x1) break;
    const double fm = evaluate(c, n, mid);
    if (fm == 0.0) break;
    if (signsDiffer(f0, fm)) {
      x1 = mid;
    } else {
      x0 = mid;
      f0 = fm;
    }
  }
  return mid;
}

// Scans [-1.2, 1.2) in steps of 1/n for an exact zero or a sign change.
bool scanForRealRoot(const double* c, int n, double tol, double* root) {
  // For n = 10 the step is 0.1. Two roots within one step leave the sign unchanged and go
  // unnoticed here; the quadratic searches can still find them as a pair.
  const double step = 1.0 / n;
  double x0 = -1.2;
  double f0 = evaluate(c, n, x0);
  if (f0 == 0.0) {
    *root = x0;
    return true;
  }
  for (double x1 = x0 + step; x1 < 1.2; x1 += step) {
    const double f1 = evaluate(c, n, x1);
    if (f1 == 0.0) {
      *root = x1;
      return true;
    }
    if (signsDiffer(f0, f1)) {
      *root = bisect(c, n, x0, f0, x1, tol);
      return true;
    }
    x0 = x1;
    f0 = f1;
  }
  return false;
}

// Synthetic division of c[0 ... n] by (x - root): quot[0 ... n - 1].
void deflate(const double* c, int n, double root, double* quot) {
  quot[0] = c[0];
  for (int i = 1; i < n; ++i)
    quot[i] = quot[i - 1] * root + c[i];
}

} // namespace

void sortFormantsByFrequency(RootRecord& ro) {
  // Insertion sort: a later entry moves before an earlier one only when strictly lower.
  for (int i = 1; i < ro.formant_count; ++i) {
    const double f = ro.formant_freq[i];
    const double b = ro.formant_bw[i];
    int j = i;
    for (; j > 0 && ro.formant_freq[j - 1] > f; --j) {
      ro.formant_freq[j] = ro.formant_freq[j - 1];
      ro.formant_bw[j] = ro.formant_bw[j - 1];
    }
    ro.formant_freq[j] = f;
    ro.formant_bw[j] = b;
  }
}

// Takes the quadratic z^2 + p z + q. A root's angle times sampleRate / two pi is its frequency,
// and its radius gives the bandwidth -(sampleRate / pi) ln|z|, negative for a radius above 1. For
// p = 0 and q = 0.81 at 8000 Hz the roots are +/-0.9i: 2000 Hz with a bandwidth of about 268 Hz.
PoleFrequency CMathFunc::cmpfb2(double p, double q, double sampleRate) {
  const double h = 0.5 * p;
  const double d = h * h - q;
  const double c = sampleRate / dTWOPI;
  PoleFrequency out;
  double radiusSquared = 0.0;
  if (d < 0.0) {
    out.zreal = -h;
    out.zimag = std::sqrt(-d);
    const double angle = h == 0.0 ? PI / 2.0 : std::atan2(out.zimag, -h);
    out.tfreq = angle * c;
    radiusSquared = q;
  } else {
    // The dominant root of a real pair: -g at half the sample rate when p >= 0, +g at 0 Hz.
    const double g = std::fabs(h) + std::sqrt(d);
    if (p >= 0.0) {
      out.tfreq = sampleRate / 2.0;
      out.zreal = -g;
    } else {
      out.tfreq = 0.0;
      out.zreal = g;
    }
    out.zimag = 0.0;
    radiusSquared = g * g;
  }
  out.tbandw = -c * std::log(radiusSquared);
  return out;
}

const RootRecord* CMathFunc::rootsub(int order, double maxBandwidth, double* coeff,
                                     double sampleRate) {
  m_ro = RootRecord{};
  // Too few roots for a pair give an empty record, not null: null reports a failed factorisation.
  if (order < 2) return &m_ro;
  m_quocoe.assign(order + 1, 0.0);
  int n = order;
  while (n > 1) {
    double p = 0.0;
    double q = 0.0;
    if (n == 2) {
      p = coeff[1];
      q = coeff[2];
    } else {
      double r = 0.0;
      double s = 0.0;
      const int found = factor(n, coeff, m_quocoe.data(), &r, &s);
      if (found == 0) return nullptr;
      if (found == 1) {
        // A single real root is dropped without a record, as is one left over at degree 1 when the
        // loop ends.
        --n;
        std::copy(m_quocoe.begin(), m_quocoe.begin() + n + 1, coeff);
        continue;
      }
      p = -r;
      q = -s;
    }
    const PoleFrequency pole = cmpfb2(p, q, sampleRate);
    ++m_ro.pairs;
    if (pole.tbandw <= maxBandwidth) {
      m_ro.formant_freq[m_ro.formant_count] = pole.tfreq;
      m_ro.formant_bw[m_ro.formant_count] = pole.tbandw;
      ++m_ro.formant_count;
    }
    n -= 2;
    if (n > 0) std::copy(m_quocoe.begin(), m_quocoe.begin() + n + 1, coeff);
  }
  sortFormantsByFrequency(m_ro);
  return &m_ro;
}

// Returns how many roots were split off, 0 for failure; r and s are set only when it returns 2.
int CMathFunc::factor(int n, const double* a, double* quot, double* r, double* s) {
  double root = 0.0;
  if (rfactr(n, a, quot, &root, kRootTolerance)) return 1;
  if (barstw(n, a, quot, kRootTolerance, kRootIterations, r, s)) return 2;
  return frwbkw(n, a, quot, r, s, kRootIterations, kRootTolerance) ? 2 : 0;
}

int CMathFunc::rfactr(int n, const double* a, double* quot, double* root, double tol) {
  if (scanForRealRoot(a, n, tol, root)) {
    deflate(a, n, *root, quot);
    return 1;
  }
  // x^n P(1/x) has the reciprocal roots: those outside the scanned band come inside it.
  m_poly.resize(n + 1);
  std::reverse_copy(a, a + n + 1, m_poly.begin());
  double y = 0.0;
  if (!scanForRealRoot(m_poly.data(), n, tol, &y)) return 0;
  m_work.resize(n);
  deflate(m_poly.data(), n, y, m_work.data());
  // Reversed back, the quotient is right up to a factor. For x^3 - 2x^2 + x - 2, y = 0.5 leaves
  // {-2, 0, -2}, scaled to {1, 0, 1}, and the root is 1 / 0.5 = 2.
  std::reverse_copy(m_work.begin(), m_work.end(), quot);
  const double lead = quot[0];
  for (int i = 0; i < n; ++i)
    quot[i] /= lead;
  *root = 1.0 / y;
  return 1;
}

// Divides by x^2 - r x - s: b[0 ... n - 2] is the quotient and b[n - 1] x + b[n] the remainder,
// which is why the last term leaves out r * b[n - 1]. b needs n + 1 places.
void CMathFunc::divideQuadratic(int n, const double* a, double r, double s, double* b) const {
  b[0] = a[0];
  b[1] = r * b[0] + a[1];
  for (int k = 2; k < n; ++k)
    b[k] = s * b[k - 2] + r * b[k - 1] + a[k];
  b[n] = s * b[n - 2] + a[n];
}

int CMathFunc::barstw(int n, const double* a, double* quot, double tol, int maxIter, double* r,
                      double* s) {
  double rr = 2.0;
  double ss = -1.0;
  m_work.resize(std::max(n - 2, 1));
  double* c = m_work.data();
  bool converged = false;
  for (int iteration = 1; iteration <= maxIter; ++iteration) {
    divideQuadratic(n, a, rr, ss, quot);
    const double* b = quot;
    // Tested after the division so that quot belongs to the corrected rr and ss, not to the pair
    // before the last correction.
    if (iteration >= 2 && converged) {
      *r = rr;
      *s = ss;
      return 1;
    }
    for (int k = 0; k <= n - 3; ++k)
      c[k] = (k >= 2 ? ss * c[k - 2] : 0.0) + (k >= 1 ? rr * c[k - 1] : 0.0) + b[k];
    const double c3 = c[n - 3];
    const double c4 = n >= 4 ? c[n - 4] : 0.0;
    const double ct = b[n - 2] + ss * c4;
    const double d = rr * ct * c3 + ct * ct - ss * c3 * c3;
    const double dr = -(ct * b[n - 1] - c3 * b[n]) / d;
    const double ds = -((c3 * rr + ct) * b[n] - c3 * ss * b[n - 1]) / d;
    const double rOld = rr;
    const double sOld = ss;
    rr += dr;
    ss += ds;
    converged = std::fabs(dr) / std::max(1.0, std::fabs(rOld)) < tol &&
                std::fabs(ds) / std::max(std::fabs(sOld), std::fabs(ss)) < tol;
  }
  return 0;
}

int CMathFunc::frwbkw(int n, const double* a, double* quot, double* r, double* s, int maxIter,
                      double tol) {
  m_work.resize(n);
  double* c = m_work.data();
  // Each shift restarts the search on moved roots. It adds 2h to the sum r of a pair, which takes
  // a sum near 0 away from where the relative test is hard to meet.
  for (const double h : {0.0, 0.5, 1.0, 1.5, 2.0}) {
    // Taylor shift: quot(x) = P(x - h), whose roots are those of P moved by +h.
    std::copy(a, a + n + 1, quot);
    for (int i = 0; i < n; ++i)
      for (int j = 1; j <= n - i; ++j)
        quot[j] -= quot[j - 1] * h;
    const double* q = quot;
    double rr = 2.0;
    double ss = -1.0;
    for (int iteration = 0; iteration < maxIter; ++iteration) {
      for (int k = 0; k <= n - 2; ++k)
        c[k] = (k >= 2 ? ss * c[k - 2] : 0.0) + (k >= 1 ? rr * c[k - 1] : 0.0) + q[k];
      const double c2 = c[n - 2];
      const double c3 = c[n - 3];
      const double c4 = n >= 4 ? c[n - 4] : 0.0;
      // The forward division gave the cofactor c; dividing by it from the constant term upwards
      // gives u x^2 + t x + q[n], the next quadratic once scaled by u.
      const double t = q[n - 1] - (c3 / c2) * q[n];
      const double u = (q[n - 2] - (c3 / c2) * t) - (c4 / c2) * q[n];
      const double rNew = -t / u;
      const double sNew = -q[n] / u;
      const bool converged = relativeChange(rr, rNew) < tol && relativeChange(ss, sNew) < tol;
      rr = rNew;
      ss = sNew;
      // Moves the roots back by h: with h = 0.5, r = 3 and s = -2 (roots 1 and 2) become 2 and
      // -0.75 (roots 0.5 and 1.5).
      if (converged) {
        *r = rNew - 2.0 * h;
        *s = rNew * h + sNew - h * h;
        // quot still holds the shifted polynomial, so the quotient is taken afresh from a.
        divideQuadratic(n, a, *r, *s, quot);
        return 1;
      }
    }
  }
  return 0;
}
