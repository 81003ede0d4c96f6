#pragma once

#include <cmath>

// One second-order section: y = a*x + b*p1 + c*p2. A resonator remembers its past outputs in
// p1, p2; the antiresonator (the nasal zero) remembers its past inputs.
struct klatt_resonator_t {
  double a, b, c, p1, p2;

  double resonate(double x) {
    const double y = a * x + b * p1 + c * p2;
    p2 = p1;
    p1 = y;
    return y;
  }

  double antiresonate(double x) {
    const double y = a * x + b * p1 + c * p2;
    p2 = p1;
    p1 = x;
    return y;
  }
};

// Coefficients of a resonator at `frequency` Hz with `bandwidth` Hz, for a sample rate given as
// -pi/rate and 2*pi/rate; `gain` scales a (parallel formants), leaving the memories alone.
inline void set_resonator(klatt_resonator_t& r, int frequency, int bandwidth, double negPiPerRate,
                          double twoPiPerRate, double gain = 1.0) {
  const double radius = std::exp(bandwidth * negPiPerRate);
  r.c = -(radius * radius);
  r.b = 2 * radius * std::cos(frequency * twoPiPerRate);
  r.a = 1 - r.b - r.c;
  r.a *= gain;
}

// The inverse of the resonator at the same place: a zero pair instead of a pole pair.
inline void set_antiresonator(klatt_resonator_t& r, int frequency, int bandwidth,
                              double negPiPerRate, double twoPiPerRate) {
  set_resonator(r, frequency, bandwidth, negPiPerRate, twoPiPerRate);
  const double a = 1 / r.a;
  r.a = a;
  r.b = -r.b * a;
  r.c = -r.c * a;
}
