#pragma once

#include <cmath>

// One second-order section, on one value or on lanes of values side by side:
// y = a*x + b*p1 + c*p2, the products and sums in that order. A resonator remembers its past
// outputs in p1, p2; the antiresonator (the nasal zero) remembers its past inputs.
template <class Value> struct SecondOrderSection {
  Value a, b, c, p1, p2;

  Value resonate(Value x) {
    const Value y = output(x);
    remember(y);
    return y;
  }

  Value antiresonate(Value x) {
    const Value y = output(x);
    remember(x);
    return y;
  }

protected:
  Value output(Value x) const { return a * x + b * p1 + c * p2; }

  void remember(Value newest) {
    p2 = p1;
    p1 = newest;
  }
};

using klatt_resonator_t = SecondOrderSection<double>;

// Two doubles side by side: one register of the processor's basic vector set, where it has one.
using DoublePair = double __attribute__((vector_size(16)));

// Two resonators at once, one in each lane, each by the same products and sums in the same order
// as one alone.
struct ResonatorPair : SecondOrderSection<DoublePair> {
  ResonatorPair() = default;
  ResonatorPair(const klatt_resonator_t& first, const klatt_resonator_t& second)
      : SecondOrderSection<DoublePair>{{first.a, second.a},
                                       {first.b, second.b},
                                       {first.c, second.c},
                                       {first.p1, second.p1},
                                       {first.p2, second.p2}} {}

  // An antiresonator in the first lane (it remembers its inputs), a resonator in the second.
  DoublePair antiresonateFirst(DoublePair x) {
    const DoublePair y = output(x);
    remember(DoublePair{x[0], y[1]});
    return y;
  }

  // One lane alone, for a step where the other has nothing to do.
  double resonateLane(int lane, double x) { return stepLane(lane, x, false); }
  double antiresonateLane(int lane, double x) { return stepLane(lane, x, true); }

  // Hands the memories back to the two resonators.
  void storeMemories(klatt_resonator_t& first, klatt_resonator_t& second) const {
    first.p1 = p1[0];
    first.p2 = p2[0];
    second.p1 = p1[1];
    second.p2 = p2[1];
  }

private:
  double stepLane(int lane, double x, bool remembersInput) {
    const double y = a[lane] * x + b[lane] * p1[lane] + c[lane] * p2[lane];
    p2[lane] = p1[lane];
    p1[lane] = remembersInput ? x : y;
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
