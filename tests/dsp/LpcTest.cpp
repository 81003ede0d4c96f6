/*
 * Checks the linear prediction in CMathFunc against results obtained independently: a plain
 * recursion, signals made with known coefficients or formants, and marker values around the
 * output. autolpc returns the predictor and its error. DoLPC works in place, replacing the start
 * of the frame with levels, so a test that needs its input again passes a copy. With its last two
 * flags both set it only finds roots and leaves the array alone.
 */
#include "TestSignals.h"
#include "dsp/CMathFunc.h"

#include <cmath>
#include <gtest/gtest.h>
#include <random>
#include <stdexcept>
#include <vector>

namespace {

// A value far outside the test signals and exact in binary, so an untouched element can be
// compared for equality.
constexpr double kSentinel = -777.25;

// x[t] = 1.3 x[t-1] - 0.8 x[t-2] + e[t], fixed seed.
std::vector<double> ar2Signal(int length) {
  std::mt19937 random(2024);
  std::normal_distribution<double> noise(0.0, 0.1);
  std::vector<double> x(length, 0.0);
  // The recursion looks two samples back, so the first two stay 0 and the noise alone sets it
  // going.
  for (int t = 2; t < length; ++t)
    x[t] = 1.3 * x[t - 1] - 0.8 * x[t - 2] + noise(random);
  return x;
}

struct Predictor {
  std::vector<double> a;
  double error;
};

// The textbook Levinson-Durbin recursion on the autocorrelation.
Predictor levinsonDurbin(const std::vector<double>& x, int order) {
  std::vector<double> r(order + 1, 0.0);
  for (int i = 0; i <= order; ++i)
    for (std::size_t j = 0; j + i < x.size(); ++j)
      r[i] += x[j] * x[j + i];
  // With a[0] fixed at 1, the other coefficients carry the signs of A(z), not of the prediction:
  // x[t] = 1.3 x[t-1] - ... gives a[1] near -1.3.
  std::vector<double> a(order + 1, 0.0);
  a[0] = 1.0;
  double error = r[0];
  for (int i = 1; i <= order; ++i) {
    double acc = r[i];
    for (int j = 1; j < i; ++j)
      acc += a[j] * r[i - j];
    // Divides by the error left so far, so the signal must not be silent or perfectly predicted by
    // a lower order.
    const double k = -acc / error;
    // The update pairs coefficients from both ends, so it must read the old ones. At i = 3,
    // next[1] = a[1] + k a[2] and next[2] = a[2] + k a[1]; done in place, the second would use a
    // changed a[1].
    std::vector<double> next = a;
    for (int j = 1; j < i; ++j)
      next[j] = a[j] + k * a[i - j];
    next[i] = k;
    a = next;
    // Each order keeps 1 - k^2 of the error: k = 0.5 leaves three quarters of it.
    error *= 1.0 - k * k;
  }
  return {a, error};
}

class AutolpcOrder : public testing::TestWithParam<int> {};

TEST_P(AutolpcOrder, EqualsTheLevinsonDurbinSolution) {
  const int order = GetParam();
  const std::vector<double> x = ar2Signal(2000);
  CMathFunc math;
  const LpcOutput& lpc = math.autolpc(x.data(), static_cast<int>(x.size()), order);
  const Predictor expected = levinsonDurbin(x, order);
  ASSERT_EQ(lpc.order, order);
  for (int j = 0; j <= order; ++j)
    EXPECT_NEAR(lpc.predictor[j], expected.a[j], 1e-9) << j;
  // Compared as a ratio, since the error's size follows the energy of the signal.
  EXPECT_NEAR(lpc.error / expected.error, 1.0, 1e-9);
  // The generating coefficients are only estimated from 2000 noisy samples, hence a far wider
  // tolerance than between the two solvers.
  if (order == 2) {
    // The AR(2) process itself: A(z) = 1 - 1.3 z^-1 + 0.8 z^-2.
    EXPECT_NEAR(lpc.predictor[1], -1.3, 0.05);
    EXPECT_NEAR(lpc.predictor[2], 0.8, 0.05);
  }
}

INSTANTIATE_TEST_SUITE_P(Orders, AutolpcOrder, testing::Values(1, 2, 3, 10, 14));

TEST(DoLPC, WritesExactly128LevelsOrNothingWithRootsOnly) {
  const std::vector<double> x = ar2Signal(300);
  CMathFunc math;
  std::vector<double> data(300, kSentinel);
  // 201 values for a frame of 200: with the fifth argument 1, DoLPC needs one value beyond the
  // frame. Elements 128 to 200 must then still hold the input, and those after them the marker.
  std::copy(x.begin(), x.begin() + 201, data.begin());
  math.DoLPC(data, 10, 200, 0.98, 1, false, 0, 0, 11025.0, false, false);
  for (int i = 128; i < 201; ++i)
    ASSERT_EQ(data[i], x[i]) << i;
  for (int i = 201; i < 300; ++i)
    ASSERT_EQ(data[i], kSentinel) << i;

  std::vector<double> untouched(x.begin(), x.begin() + 201);
  const std::vector<double> before = untouched;
  EXPECT_NE(math.DoLPC(untouched, 10, 200, 0.98, 1, false, 0, 0, 11025.0, true, true), nullptr);
  EXPECT_EQ(untouched, before);
}

TEST(DoLPC, LevelsAreTheInverseFilterAndResampleLikeTheSpectrum) {
  // An exact AR(2) frame: the inverse filter's level dips where the resonance is.
  const std::vector<double> x = ar2Signal(512);
  CMathFunc math;
  std::vector<double> levels = x;
  math.DoLPC(levels, 2, 512, 0.0, 0, false, 0, 0, 8000.0, false, false);
  // The search ends at 128 because the values after that are still samples of the frame, not
  // levels.
  const auto lowest = std::min_element(levels.begin(), levels.begin() + 128) - levels.begin();
  // Poles of z^2 - 1.3 z + 0.8 lie at angle acos(1.3 / (2 sqrt 0.8)): bin 256 * angle / 2 pi.
  const double angle = std::acos(1.3 / (2.0 * std::sqrt(0.8)));
  // The angle is about 0.757 rad, which puts the dip near bin 30.9, or roughly 964 Hz at this
  // sample rate.
  EXPECT_NEAR(lowest, 256.0 * angle / (2.0 * M_PI), 2.0);

  std::vector<double> resampled = x;
  math.DoLPC(resampled, 2, 512, 0.0, 0, true, 256, 4000, 8000.0, false, false);
  // 256 points up to 4000 Hz lie 15.625 Hz apart and the levels 31.25 Hz, so every second point
  // falls on a level and must equal it.
  for (int k = 0; k < 128; ++k)
    EXPECT_NEAR(resampled[2 * k], levels[k], 1e-9) << k;
}

TEST(DoLPC, RefusesADataArrayThatCannotHoldTheFrameOrTheLevels) {
  CMathFunc math;
  std::vector<double> frame(155, 0.5);
  // 155 values hold a frame of 154 plus the extra one, but not a frame of 155.
  EXPECT_THROW(math.DoLPC(frame, 14, 155, 0.98, 1, false, 0, 0, 11025.0, true, true),
               std::length_error);
  // Roots only write nothing; the levels need 128 values, or `points` when resampled.
  EXPECT_NO_THROW(math.DoLPC(frame, 14, 154, 0.98, 1, false, 0, 0, 11025.0, true, true));
  EXPECT_NO_THROW(math.DoLPC(frame, 14, 154, 0.98, 1, false, 0, 0, 11025.0, true, false));
  // The frame fits, but the 200 resampled points asked for would run past the 155 values.
  EXPECT_THROW(math.DoLPC(frame, 14, 154, 0.98, 1, true, 200, 5000, 11025.0, true, false),
               std::length_error);
}

TEST(DoLPC, ASilentFrameHasFlatLevelsAndNoFormants) {
  for (const bool resample : {false, true}) {
    CMathFunc math;
    std::vector<double> data(200, 0.0);
    // The autocorrelation of zeros is zero, so the recursion has no error to divide by. The
    // predictor must then stay at 1 rather than turn into NaN, with and without resampling.
    const RootRecord* roots =
        math.DoLPC(data, 14, 154, 0.98, 1, resample, 200, 5000, 11025.0, true, false);
    ASSERT_NE(roots, nullptr);
    EXPECT_EQ(roots->pairs, 0);
    EXPECT_EQ(roots->formant_count, 0);
    // The inverse filter of a frame with nothing to predict is 1: 0 dB at every frequency.
    for (int k = 0; k < (resample ? 200 : 128); ++k)
      ASSERT_EQ(data[k], 0.0) << resample << ' ' << k;
  }
}

TEST(Autolpc, StopsAtTheOrderWhoseErrorIsSpent) {
  // A smooth bump is predicted to rounding by a low order: the recursion's error runs out
  // part-way, and the predictor reached is kept.
  std::vector<double> bump(200);
  for (int i = 0; i < 200; ++i)
    bump[i] = std::exp(-std::pow((i - 100) / 25.0, 2.0));
  CMathFunc math;
  const LpcOutput& lpc = math.autolpc(bump.data(), 200, 40);
  // The reported order is the one reached, not the one asked for; above 1 shows that the recursion
  // did not give up at once.
  ASSERT_GT(lpc.order, 1);
  ASSERT_LT(lpc.order, 40);
  EXPECT_EQ(lpc.error, 0.0);
  for (int j = 0; j <= lpc.order; ++j)
    EXPECT_TRUE(std::isfinite(lpc.predictor[j])) << j;
  // Coefficients beyond the reached order are zero, so code that runs up to the requested 40 still
  // gets a valid filter.
  for (int j = lpc.order + 1; j <= 40; ++j)
    EXPECT_EQ(lpc.predictor[j], 0.0) << j;

  std::vector<double> levels = bump;
  math.DoLPC(levels, 40, 200, 0.0, 0, false, 0, 0, 11025.0, true, false);
  for (int k = 0; k < 128; ++k)
    ASSERT_TRUE(std::isfinite(levels[k])) << k;
}

TEST(DoLPC, FindsTheFormantsOfASustainedVowel) {
  const std::vector<Resonance> formants = {{700, 80}, {1200, 90}, {2600, 120}};
  const std::vector<float> samples = vowel(2000, 100, 11025.0, formants);
  // Starts 1000 samples in, past the onset of the vowel, and takes 155 values for a frame of 154.
  std::vector<double> frame(samples.begin() + 1000, samples.begin() + 1000 + 155);
  CMathFunc math;
  const RootRecord* roots = math.DoLPC(frame, 14, 154, 0.98, 1, false, 0, 0, 11025.0, true, true);
  ASSERT_NE(roots, nullptr);
  for (const Resonance& f : formants) {
    bool found = false;
    // Other roots may be reported too, so each formant is looked for anywhere in the list, within
    // 6 percent: 42 Hz at 700 Hz, 156 Hz at 2600 Hz.
    for (int i = 0; i < roots->formant_count; ++i)
      found = found || std::fabs(roots->formant_freq[i] - f.frequency) < 0.06 * f.frequency;
    EXPECT_TRUE(found) << f.frequency;
  }
}

} // namespace
