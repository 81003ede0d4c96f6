/*
 * Checks compareCopy against copies whose right score is known beforehand: the signal itself,
 * shifted, overdriven, at another rate, and too short to hold a frame. The signals come from
 * syllables, and the scores gathered in one CopyComparison are held against exact values or
 * limits.
 */
#include "copysynthesis/CopyComparison.h"

#include "Utterance.h"

#include <gtest/gtest.h>

namespace {

TEST(CopyComparison, ARecordingComparedWithItselfIsAPerfectCopy) {
  const std::vector<float> signal = syllables(1500.0, 180.0, 90.0);
  const CopyComparison c = compareCopy(signal, kRate, signal, kRate);
  EXPECT_EQ(c.lagMs, 0.0);
  EXPECT_GT(c.frames, 140u);
  EXPECT_DOUBLE_EQ(c.voicingAgreementPercent, 100.0);
  EXPECT_DOUBLE_EQ(c.grossPitchErrorPercent, 0.0);
  EXPECT_DOUBLE_EQ(c.finePitchErrorCents, 0.0);
  EXPECT_DOUBLE_EQ(c.spectralDistanceDb, 0.0);
  EXPECT_DOUBLE_EQ(c.spectralDistance3800Db, 0.0);
  EXPECT_DOUBLE_EQ(c.melCepstralDistortionDb, 0.0);
  EXPECT_NEAR(c.energyCorrelation, 1.0, 1e-12);
  EXPECT_EQ(c.clippedSamples, 0u);
}

class DelayedCopy : public testing::TestWithParam<int> {};

TEST_P(DelayedCopy, TheLagIsFoundAndTheAlignedCopyMatches) {
  const std::vector<float> signal = syllables(1500.0, 180.0, 90.0);
  std::vector<float> copy;
  if (GetParam() >= 0) {
    appendPause(copy, GetParam());
    copy.insert(copy.end(), signal.begin(), signal.end());
  } else {
    // A negative lag drops the copy's start: -7 ms cuts samplesOf(7) = 77 samples, or 6.98 ms, yet
    // the expected lag is exactly -7.
    copy.assign(signal.begin() + samplesOf(-GetParam()), signal.end());
  }
  const CopyComparison c = compareCopy(signal, kRate, copy, kRate);
  EXPECT_EQ(c.lagMs, GetParam());
  EXPECT_GT(c.voicingAgreementPercent, 97.0);
  EXPECT_LT(c.spectralDistanceDb, 1.0);
  EXPECT_GT(c.energyCorrelation, 0.99);
}

INSTANTIATE_TEST_SUITE_P(Lags, DelayedCopy, testing::Values(12, 3, -7, 40));

TEST(CopyComparison, AnotherRateIsConvertedAndClippingCounted) {
  const std::vector<float> signal = syllables(1000.0, 180.0, 90.0);
  std::vector<float> loud = signal;
  for (float& s : loud)
    s = std::clamp(s * 8.0f, -1.0f, 1.0f);
  const CopyComparison c = compareCopy(signal, kRate, loud, kRate);
  EXPECT_GT(c.clippedSamples, 0u);
  EXPECT_EQ(c.copySamples, loud.size());

  // Repeating every sample and passing 2.0 * kRate keeps the duration, so the lag must stay 0.
  // Repetition is not band-limited resampling, so the agreement only has to exceed 95 percent.
  std::vector<float> doubled;
  for (const float s : signal) {
    doubled.push_back(s);
    doubled.push_back(s);
  }
  const CopyComparison atTwice = compareCopy(signal, kRate, doubled, 2.0 * kRate);
  EXPECT_EQ(atTwice.lagMs, 0.0);
  EXPECT_GT(atTwice.voicingAgreementPercent, 95.0);
}

TEST(CopyComparison, SignalsShorterThanAFrameGiveNoFrames) {
  // 100 samples last about 9 ms at 11025 Hz. No frame fits, and the distance must come out as 0,
  // not as NaN from averaging over nothing.
  const std::vector<float> tiny(100, 0.1f);
  const CopyComparison c = compareCopy(tiny, kRate, tiny, kRate);
  EXPECT_EQ(c.frames, 0u);
  EXPECT_EQ(c.spectralDistanceDb, 0.0);
  EXPECT_EQ(compareCopy({}, kRate, {}, kRate).frames, 0u);
}

} // namespace
