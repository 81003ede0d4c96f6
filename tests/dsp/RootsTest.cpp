/*
 * Checks how CMathFunc turns a polynomial into formants: factor splits off real roots or
 * quadratics, cmpfb2 turns a quadratic into frequency and bandwidth, and rootsub combines these
 * into a RootRecord sorted by frequency. The polynomials are multiplied together from chosen
 * poles, so the right answers are known beforehand. Coefficients run from the highest power down,
 * and a quadratic is x^2 + p x + q.
 */
#include "TestSignals.h"
#include "dsp/CMathFunc.h"

#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace {

constexpr double kRate = 10000.0;

std::vector<double> polynomialOf(const std::vector<Quadratic>& pairs,
                                 const std::vector<double>& realRoots = {}) {
  // Starts from the constant 1, so the product keeps a leading coefficient of 1 and its degree is
  // the size less one.
  std::vector<double> c = {1.0};
  for (const Quadratic& q : pairs)
    c = multiply(c, {1.0, q.p, q.q});
  for (const double r : realRoots)
    c = multiply(c, {1.0, -r});
  return c;
}

TEST(Rootsub, FindsTwoResonancesAndSkipsRealRoots) {
  struct Case {
    std::vector<double> realRoots;
  };
  // None, one and two real roots give orders 4, 5 and 6. None of these roots may appear as a
  // formant.
  for (const Case& c : {Case{{}}, Case{{0.5}}, Case{{-0.3, 0.9}}}) {
    std::vector<double> coeff =
        polynomialOf({polePair(1500, 150, kRate), polePair(500, 80, kRate)}, c.realRoots);
    const int order = static_cast<int>(coeff.size()) - 1;
    CMathFunc math;
    const RootRecord* ro = math.rootsub(order, 600.0, coeff.data(), kRate);
    ASSERT_NE(ro, nullptr) << order;
    // The 1500 Hz pair is put in first but must be reported second, since the record is sorted.
    ASSERT_EQ(ro->formant_count, 2) << order;
    EXPECT_NEAR(ro->formant_freq[0], 500.0, 0.5);
    EXPECT_NEAR(ro->formant_bw[0], 80.0, 0.5);
    EXPECT_NEAR(ro->formant_freq[1], 1500.0, 0.5);
    EXPECT_NEAR(ro->formant_bw[1], 150.0, 0.5);
    EXPECT_EQ(ro->formant_freq[2], 0.0);
  }
}

TEST(Rootsub, OrdersBelowTwoGiveAnEmptyRecord) {
  for (const int order : {0, 1}) {
    std::vector<double> coeff = {1.0, -0.5};
    CMathFunc math;
    const RootRecord* ro = math.rootsub(order, 600.0, coeff.data(), kRate);
    ASSERT_NE(ro, nullptr);
    EXPECT_EQ(ro->pairs, 0);
    EXPECT_EQ(ro->formant_count, 0);
  }
}

// The squared radius whose bandwidth comes out as the largest value not above `bandwidth`.
double radiusSquaredFor(double bandwidth) {
  // Inverts bandwidth = -rate / (2 pi) * ln q; 600 Hz gives q of about 0.686. A larger q means a
  // narrower bandwidth.
  double q = std::exp(-bandwidth * 2.0 * M_PI / kRate);
  // Rounding in exp and log may land on either side of the limit, so q moves one double at a time:
  // first up until the bandwidth is not above it, then down as far as that still holds.
  while (CMathFunc::cmpfb2(-1.0, q, kRate).tbandw > bandwidth)
    q = std::nextafter(q, 1.0);
  while (CMathFunc::cmpfb2(-1.0, std::nextafter(q, 0.0), kRate).tbandw <= bandwidth)
    q = std::nextafter(q, 0.0);
  return q;
}

TEST(Rootsub, KeepsBandwidthsUpTo600Hz) {
  struct Case {
    double bandwidth;
    int kept;
  };
  for (const Case c : {Case{600.0, 1}, Case{600.001, 0}, Case{599.0, 1}}) {
    const double q = radiusSquaredFor(c.bandwidth);
    // The roots are complex because 4q is about 2.7 and exceeds 1, so this is a resonance and not
    // two real roots.
    std::vector<double> coeff = {1.0, -1.0, q};
    CMathFunc math;
    const RootRecord* ro = math.rootsub(2, 600.0, coeff.data(), kRate);
    ASSERT_NE(ro, nullptr);
    // A pair that is too wide is still counted as a pair; only the formant list leaves it out.
    EXPECT_EQ(ro->pairs, 1);
    EXPECT_EQ(ro->formant_count, c.kept) << c.bandwidth;
  }
}

TEST(Rootsub, EqualFrequenciesKeepTheirOrderOfDiscovery) {
  RootRecord ro;
  // The three entries at 1000 Hz have bandwidths 50, 300 and 20, in neither rising nor falling
  // order, so sorting on bandwidth as well would be noticed.
  const std::vector<std::pair<double, double>> found = {
      {1000, 50}, {500, 10}, {1000, 300}, {250, 40}, {1000, 20}};
  for (const auto& [f, b] : found) {
    ro.formant_freq[ro.formant_count] = f;
    // The count rises only here, after the frequency is stored, so both values share one index.
    ro.formant_bw[ro.formant_count++] = b;
  }
  sortFormantsByFrequency(ro);
  const std::vector<std::pair<double, double>> expected = {
      {250, 40}, {500, 10}, {1000, 50}, {1000, 300}, {1000, 20}};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(ro.formant_freq[i], expected[i].first) << i;
    EXPECT_EQ(ro.formant_bw[i], expected[i].second) << i;
  }
}

TEST(Cmpfb2, ComplexAndRealPairs) {
  // The radius is 0.9, the root of 0.81, and the angle a quarter turn.
  const PoleFrequency complex = CMathFunc::cmpfb2(0.0, 0.81, 8000.0);
  EXPECT_NEAR(complex.tfreq, 2000.0, 1e-6); // h = 0: a quarter of the sample rate
  EXPECT_NEAR(complex.tbandw, -8000.0 / (2.0 * M_PI) * std::log(0.81), 1e-9);
  EXPECT_EQ(complex.zreal, 0.0);
  EXPECT_NEAR(complex.zimag, 0.9, 1e-12);

  // z^2 + 1.2 z + 0.35 = (z + 0.5)(z + 0.7): the dominant root -0.7 lies at fs/2.
  const PoleFrequency negative = CMathFunc::cmpfb2(1.2, 0.35, 8000.0);
  EXPECT_NEAR(negative.zreal, -0.7, 1e-12);
  EXPECT_EQ(negative.tfreq, 4000.0);
  // For real roots the bandwidth comes from the square of the dominant one, 0.49, and not from the
  // product 0.35.
  EXPECT_NEAR(negative.tbandw, -8000.0 / (2.0 * M_PI) * std::log(0.49), 1e-9);
  // z^2 - 1.2 z + 0.35 = (z - 0.5)(z - 0.7): the dominant root +0.7 lies at 0 Hz.
  const PoleFrequency positive = CMathFunc::cmpfb2(-1.2, 0.35, 8000.0);
  EXPECT_NEAR(positive.zreal, 0.7, 1e-12);
  EXPECT_EQ(positive.tfreq, 0.0);
  EXPECT_EQ(positive.zimag, 0.0);
}

TEST(Factor, RemovesARealRootOrAQuadratic) {
  CMathFunc math;
  std::vector<double> quot(8, 0.0);
  double r = 0.0, s = 0.0;
  // (x - 0.25)(x^2 - x + 0.5): the real root is found by the scan.
  std::vector<double> cubic = polynomialOf({{-1.0, 0.5}}, {0.25});
  // The return value is the degree removed: 1 for a real root, 2 for a quadratic. The remaining
  // factor is left in `quot`.
  EXPECT_EQ(math.factor(3, cubic.data(), quot.data(), &r, &s), 1);
  EXPECT_NEAR(quot[0], 1.0, 1e-12);
  EXPECT_NEAR(quot[1], -1.0, 1e-4);
  EXPECT_NEAR(quot[2], 0.5, 1e-4);
  // A root beyond the scanned band, 3.0, is found through the reversed polynomial.
  std::vector<double> outside = polynomialOf({{-1.0, 0.5}}, {3.0});
  double root = 0.0;
  // Reversing the coefficients turns each root into its reciprocal, so 3.0 becomes 1/3 and falls
  // inside the scanned band.
  EXPECT_EQ(math.rfactr(3, outside.data(), quot.data(), &root, 0.0001), 1);
  EXPECT_NEAR(root, 3.0, 1e-3);
  EXPECT_NEAR(quot[0], 1.0, 1e-12);
  // No real root: a quadratic factor x^2 - r x - s.
  std::vector<double> quartic = polynomialOf({{-1.0, 0.5}, {0.6, 0.7}});
  EXPECT_EQ(math.factor(4, quartic.data(), quot.data(), &r, &s), 2);
  // Either quadratic may come out first. The signs are turned because the factor is x^2 - r x - s:
  // r = 1 and s = -0.5 stand for x^2 - x + 0.5.
  const bool first = std::fabs(-r - -1.0) < 1e-3 && std::fabs(-s - 0.5) < 1e-3;
  const bool second = std::fabs(-r - 0.6) < 1e-3 && std::fabs(-s - 0.7) < 1e-3;
  EXPECT_TRUE(first || second) << r << ' ' << s;
  EXPECT_NEAR(quot[0], 1.0, 1e-12);
}

TEST(Factor, FrwbkwConvergesOnItsOwn) {
  CMathFunc math;
  std::vector<double> quot(8, 0.0);
  double r = 0.0, s = 0.0;
  std::vector<double> quartic =
      polynomialOf({polePair(800, 60, kRate), polePair(3000, 200, kRate)});
  // Fatal on failure, since r and s describe a factor only after the iteration has converged.
  ASSERT_EQ(math.frwbkw(4, quartic.data(), quot.data(), &r, &s, 100, 0.0001), 1);
  // cmpfb2 expects x^2 + p x + q, so both values are negated.
  const PoleFrequency pole = CMathFunc::cmpfb2(-r, -s, kRate);
  const bool near800 = std::fabs(pole.tfreq - 800.0) < 1.0;
  const bool near3000 = std::fabs(pole.tfreq - 3000.0) < 1.0;
  EXPECT_TRUE(near800 || near3000) << pole.tfreq;
}

} // namespace
