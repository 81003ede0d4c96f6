#include "TestSignals.h"
#include "dsp/CMathFunc.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <complex>
#include <gtest/gtest.h>
#include <numbers>
#include <random>
#include <stdexcept>
#include <vector>

namespace {

constexpr double kSentinel = 12345.678;

TEST(FFT_CODE_REAL, MatchesTheDirectTransform) {
  constexpr int m = 6;
  constexpr int n = 1 << m;
  std::mt19937 random(7);
  std::uniform_real_distribution<double> uniform(-1.0, 1.0);
  std::vector<double> re(n), im(n);
  for (int i = 0; i < n; ++i) {
    re[i] = uniform(random);
    im[i] = uniform(random);
  }
  const std::vector<double> re0 = re, im0 = im;
  CMathFunc::FFT_CODE_REAL(re.data(), im.data(), m);
  for (int k = 0; k < n; ++k) {
    std::complex<double> sum;
    for (int t = 0; t < n; ++t)
      sum += std::complex<double>(re0[t], im0[t]) *
             std::polar(1.0, -2.0 * std::numbers::pi * k * t / n);
    EXPECT_NEAR(re[k], sum.real(), 1e-9) << k;
    EXPECT_NEAR(im[k], sum.imag(), 1e-9) << k;
  }
}

TEST(DoFFT_Real, SilenceIsLevelZeroEverywhere) {
  CMathFunc math;
  std::vector<double> data(257, 0.0);
  math.DoFFT_Real(data, 256, 0.98, 1, false, 0, 0, 11025.0);
  for (int k = 0; k < 128; ++k)
    EXPECT_EQ(data[k], 0.0) << k;
}

class SineOnBin : public testing::TestWithParam<int> {};

TEST_P(SineOnBin, GivesTheUnnormalisedPowerOfHalfTheFrame) {
  const int bin = GetParam();
  std::vector<double> data = sineOnBin(256, bin);
  CMathFunc math;
  math.DoFFT_Real(data, 256, 0.0, 0, false, 0, 0, 11025.0);
  EXPECT_NEAR(data[bin], 10.0 * std::log10(128.0 * 128.0), 1e-9); // about 42.1
  for (int k = 0; k < 128; ++k) {
    if (k == bin) continue;
    EXPECT_LT(data[k], -150.0) << k;
  }
}

INSTANTIATE_TEST_SUITE_P(Bins, SineOnBin, testing::Values(1, 17, 64, 127));

TEST(DoFFT_Real, TouchesOnlyTheLevelsItProduces) {
  struct Case {
    bool resample;
    int points;
    int changed;
  };
  for (const Case c : {Case{false, 0, 32}, Case{true, 20, 32}, Case{true, 50, 50}}) {
    std::vector<double> data(100, kSentinel);
    const std::vector<double> sine = sineOnBin(64, 5);
    std::copy(sine.begin(), sine.end(), data.begin());
    CMathFunc math;
    math.DoFFT_Real(data, 64, 0.0, 1, c.resample, c.points, 5000, 11025.0);
    for (int i = c.changed; i < 100; ++i)
      ASSERT_EQ(data[i], i < 64 ? sine[i] : kSentinel) << c.points << ' ' << i;
  }
}

TEST(DoFFT_Real, ResamplingOnWholeBinsReproducesTheBins) {
  // rangeHz = fs / 2 with n / 2 points gives a step of one bin; n points, half a bin.
  const std::vector<double> sine = sineOnBin(128, 9);
  std::vector<double> bins = sine;
  CMathFunc math;
  math.DoFFT_Real(bins, 128, 0.0, 1, false, 0, 0, 8000.0);
  for (const int points : {64, 128}) {
    std::vector<double> data = sine;
    math.DoFFT_Real(data, 128, 0.0, 1, true, points, 4000, 8000.0);
    const int stride = points / 64;
    for (int k = 0; k < 64; ++k)
      EXPECT_NEAR(data[k * stride], bins[k], 1e-9) << points;
    // Between bins the spline stays between neighbouring levels' range.
    EXPECT_LT(data[1], std::max(bins[0], bins[1]) + 10.0);
  }
}

struct PaddedSine {
  int n;   // frame length; the transform has the next power of two, N, points
  int bin; // the sine lies on this bin of the N-point transform
};

class SineOnAPaddedBin : public testing::TestWithParam<PaddedSine> {};

TEST_P(SineOnAPaddedBin, PeaksAtItsOwnFrequencyAfterResampling) {
  const auto [n, bin] = GetParam();
  const int size = std::bit_ceil(static_cast<unsigned>(n));
  constexpr double rate = 10000.0;
  std::vector<double> sine(n);
  for (int i = 0; i < n; ++i)
    sine[i] = std::sin(2.0 * std::numbers::pi * bin * i / size);
  CMathFunc math;
  std::vector<double> bins = sine;
  math.DoFFT_Real(bins, n, 0.0, 1, false, 0, 0, rate);
  EXPECT_EQ(std::max_element(bins.begin(), bins.begin() + size / 2) - bins.begin(), bin);

  // N points up to half the rate lie half a bin apart: point 2k is bin k, so the sine's peak
  // among the points on bins is point 2 * bin, at its own frequency bin * rate / N.
  std::vector<double> halfBins = sine;
  halfBins.resize(size);
  math.DoFFT_Real(halfBins, n, 0.0, 1, true, size, 5000, rate);
  int peak = 0;
  for (int k = 0; k < size / 2; ++k) {
    ASSERT_NEAR(halfBins[2 * k], bins[k], 1e-9) << k;
    if (halfBins[2 * k] > halfBins[peak]) peak = 2 * k;
  }
  EXPECT_EQ(peak, 2 * bin);
}

INSTANTIATE_TEST_SUITE_P(Frames, SineOnAPaddedBin,
                         testing::Values(PaddedSine{254, 100}, PaddedSine{254, 37},
                                         PaddedSine{256, 100}, PaddedSine{1000, 350},
                                         PaddedSine{100, 50}));

TEST(DoFFT_Real, PointsAboveTheNyquistFrequencyTakeTheLastBin) {
  std::vector<double> data = sineOnBin(64, 3);
  data.resize(64, 0.0);
  std::vector<double> bins = data;
  CMathFunc math;
  math.DoFFT_Real(bins, 64, 0.0, 1, false, 0, 0, 8000.0);
  // 8 kHz at 8000 Hz sampling: the upper half of the points lies above 4 kHz.
  math.DoFFT_Real(data, 64, 0.0, 1, true, 64, 8000, 8000.0);
  for (int i = 33; i < 64; ++i)
    EXPECT_EQ(data[i], bins[31]) << i;
  EXPECT_LT(std::fabs(data[32] - bins[31]), 20.0);
}

TEST(DoFFT_Real, ATransformOfTwoPointsResamplesToAFlatSpectrum) {
  // Frames of one or two samples have the single bin 0, which every point takes.
  for (const int n : {1, 2}) {
    std::vector<double> bins = {1.0, 1.0};
    CMathFunc math;
    math.DoFFT_Real(bins, n, 0.0, 0, false, 0, 0, 8000.0);
    std::vector<double> data(10, kSentinel);
    data[0] = data[1] = 1.0;
    math.DoFFT_Real(data, n, 0.0, 0, true, 10, 4000, 8000.0);
    EXPECT_EQ(data, std::vector<double>(10, bins[0])) << n;
  }
}

TEST(DoFFT_Real, AnEmptyFrameLeavesTheDataAndAShortArrayIsRefused) {
  std::vector<double> data(8, kSentinel);
  CMathFunc math;
  math.DoFFT_Real(data, 0, 0.98, 1, true, 8, 4000, 8000.0);
  EXPECT_EQ(data, std::vector<double>(8, kSentinel));
  // The frame, its pre-emphasis sample and the points must all fit.
  EXPECT_THROW(math.DoFFT_Real(data, 8, 0.98, 1, false, 0, 0, 8000.0), std::length_error);
  EXPECT_THROW(math.DoFFT_Real(data, 8, 0.0, 1, true, 9, 4000, 8000.0), std::length_error);
  EXPECT_NO_THROW(math.DoFFT_Real(data, 8, 0.0, 1, true, 8, 4000, 8000.0));
}

TEST(DoFFT_Real, PreEmphasisReadsTheSampleAfterTheFrame) {
  std::vector<double> data(33, 0.0);
  data[32] = 10.0;
  CMathFunc math;
  math.DoFFT_Real(data, 32, 0.98, 0, false, 0, 0, 8000.0);
  // The one nonzero difference x[32] - 0.98 x[31] = 10 lands on the last frame sample: a flat
  // spectrum of power 100.
  for (int k = 0; k < 16; ++k)
    EXPECT_NEAR(data[k], 20.0, 1e-9);
}

TEST(Spline, InterpolatesACubicAndRejectsAZeroWidthInterval) {
  std::vector<double> x = {0, 1, 2, 3, 4, 5}, y(6), y2(6);
  for (int i = 0; i < 6; ++i)
    y[i] = 2.0 * x[i] - 1.0;
  CMathFunc math;
  math.spline(x.data(), y.data(), 6, 1e30, 1e30, y2.data());
  double result = 0.0;
  EXPECT_EQ(CMathFunc::splint(x.data(), y.data(), y2.data(), 6, 2.25, &result), 0);
  EXPECT_NEAR(result, 3.5, 1e-12); // a natural spline reproduces a straight line
  // Clamped end slopes of y = x^2 give x^2 exactly.
  for (int i = 0; i < 6; ++i)
    y[i] = x[i] * x[i];
  math.spline(x.data(), y.data(), 6, 0.0, 10.0, y2.data());
  EXPECT_EQ(CMathFunc::splint(x.data(), y.data(), y2.data(), 6, 3.5, &result), 0);
  EXPECT_NEAR(result, 12.25, 1e-12);

  std::vector<double> same = {1, 1};
  result = kSentinel;
  EXPECT_EQ(CMathFunc::splint(same.data(), y.data(), y2.data(), 2, 1.0, &result), 1);
  EXPECT_EQ(result, kSentinel);
}

} // namespace
