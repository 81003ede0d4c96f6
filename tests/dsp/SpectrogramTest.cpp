/*
 * Runs computeSpectrogram on synthetic noise, sines and vowels and checks the storage it sizes,
 * the scale of its levels and the formants it tracks. Most tests compare two runs that differ in
 * one respect, such as thread count, a click or a setting beyond the limits, and demand exactly
 * equal results. The view given as {columns, rows} fixes the size of the result, and
 * m_bHaveSpectrogram tells whether a run was completed. computeSpectrogramInto does the same work
 * in a workspace that the caller keeps between runs, which the threading and stopping tests reuse
 * on purpose.
 */
#include "dsp/Spectrogram.h"

#include "TestSignals.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <numbers>
#include <random>
#include <stdexcept>
#include <stop_token>
#include <thread>
#include <vector>

namespace {

constexpr double kRate = 11025.0;

AnalysisSettings settingsAt11025() {
  return AnalysisSettings::forSampleRate(kRate);
}

// The seed is fixed by the caller, so a signal is the same on each run and two calls with equal
// arguments give equal samples.
std::vector<float> noise(int length, float amplitude, unsigned seed) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<float> uniform(-amplitude, amplitude);
  std::vector<float> x(length);
  for (float& v : x)
    v = uniform(random);
  return x;
}

std::vector<float> sine(int length, double hz, float amplitude) {
  std::vector<float> x(length);
  for (int i = 0; i < length; ++i)
    x[i] = amplitude * static_cast<float>(std::sin(2.0 * std::numbers::pi * hz * i / kRate));
  return x;
}

TEST(Spectrogram, SizesItsStorageFromTheView) {
  const AnalysisSettings settings = settingsAt11025(); // N 64, P 14
  const Spectrogram s = computeSpectrogram(noise(5000, 0.1f, 1), kRate, settings, {100, 50});
  EXPECT_EQ(s.m_nDisplayRange, 100);
  EXPECT_EQ(s.m_nDisplayVerticalRange, 50);
  // 11 whole samples per ms times order 14 is an LPC frame of 154 samples, longer than the
  // 64-sample window, so it decides the length; 20 more are added.
  EXPECT_EQ(s.m_nDataStorageLength, 11 * 14 + 20);
  // The rectangle has the rows before the columns, the reverse of the view argument.
  EXPECT_EQ(s.m_rSpectrogram, (Rect{0, 0, 50, 100}));
  EXPECT_EQ(s.m_phdDataFile.size(), 5000u);
  EXPECT_EQ(s.m_nFormantsFrames, 100);
  EXPECT_EQ(s.m_phsnFormants.size(), 100u);
  EXPECT_TRUE(s.m_bHaveSpectrogram);
}

TEST(Spectrogram, TwentyColumnsOrFewerHaveNoValidMaximum) {
  const std::vector<float> x = noise(4000, 0.1f, 2);
  const AnalysisSettings settings = settingsAt11025();
  const Spectrogram narrow = computeSpectrogram(x, kRate, settings, {20, 30});
  // No column counts towards the maximum here, so it stays at -1e7. Levels are placed relative to
  // the maximum, which lifts them all to the dynamic range or above.
  EXPECT_EQ(narrow.m_dMaximum, -1e7);
  for (const double v : narrow.m_phdDataFile)
    ASSERT_GE(v, settings.m_nSpecDynamicRange);
  // With 21 columns, column 10 has ten others on either side and counts. Its highest level is the
  // maximum itself and so lands exactly on the dynamic range.
  const Spectrogram wide = computeSpectrogram(x, kRate, settings, {21, 30});
  EXPECT_GT(wide.m_dMaximum, 0.0);
  EXPECT_EQ(*std::max_element(wide.column(10).begin(), wide.column(10).end()),
            settings.m_nSpecDynamicRange);
}

TEST(Spectrogram, AClickInTheFirstTenColumnsDoesNotSetTheScale) {
  const AnalysisSettings settings = settingsAt11025();
  std::vector<float> x = noise(20000, 0.05f, 3);
  // 20000 samples over 200 columns put column 1 at sample 100; its 64-sample window ends at 163,
  // so samples 120 to 144 lie well inside it.
  const Spectrogram quiet = computeSpectrogram(x, kRate, settings, {200, 40});
  // A full-scale burst in the middle of column 1's frame (columns are 100 samples apart).
  for (int i = 120; i < 145; ++i)
    x[i] = i % 2 ? 1.0f : -1.0f;
  const Spectrogram clicked = computeSpectrogram(x, kRate, settings, {200, 40});
  EXPECT_EQ(clicked.m_dMaximum, quiet.m_dMaximum);
  const auto column1 = clicked.column(1);
  // The loud column is not clipped to the scale: its levels may exceed the dynamic range, and code
  // that draws them has to expect that.
  EXPECT_GT(*std::max_element(column1.begin(), column1.end()), settings.m_nSpecDynamicRange);
}

TEST(Spectrogram, LevelILiesAtITimesRangeOverRowsHz) {
  AnalysisSettings settings = settingsAt11025();
  settings.m_nSpecWindowLength = 1024;
  settings.m_nSpecfrequencyRange = 5000;
  settings.m_bSpecDrawFormantTracking = 0;
  // Bin 232 of 1024 at 11025 Hz: 2497.8 Hz, row 99.9 at 25 Hz a row.
  const Spectrogram s =
      computeSpectrogram(sine(40000, 232 * kRate / 1024, 0.5f), kRate, settings, {40, 200});
  const auto col = s.column(20);
  // Row 99.9 is nearest to 100. If levels lay at the middle of their rows instead, row 99 would
  // stand for 99.5 and row 100 for 100.5, and the peak would move to 99.
  EXPECT_EQ(std::max_element(col.begin(), col.end()) - col.begin(), 100);
}

TEST(Spectrogram, TrackingOffAllocatesNoFormantFrames) {
  AnalysisSettings settings = settingsAt11025();
  settings.m_bSpecDrawFormantTracking = 0;
  const Spectrogram s = computeSpectrogram(vowel(11025, 90, kRate, {{700, 80}, {1200, 90}}), kRate,
                                           settings, {100, 50});
  EXPECT_TRUE(s.m_phsnFormants.empty());
  EXPECT_FALSE(s.m_bHaveFormants);
  EXPECT_TRUE(s.m_bHaveSpectrogram);
}

TEST(Spectrogram, NoSamplesNoSpectrogram) {
  // Empty input is a normal result with both flags false, not an exception.
  const Spectrogram s = computeSpectrogram({}, kRate, settingsAt11025(), {100, 50});
  EXPECT_FALSE(s.m_bHaveSpectrogram);
  EXPECT_FALSE(s.m_bHaveFormants);
}

TEST(Spectrogram, FormantsOfASustainedVowelAndSilence) {
  // Half a second of a vowel with formants 700, 1200 and 2600 Hz, then half a second of
  // silence, whose columns lose their formants to the loudness rule.
  const std::vector<Resonance> formants = {{700, 80}, {1200, 90}, {2600, 120}};
  std::vector<float> x = vowel(5512, 90, kRate, formants);
  // 11025 samples over 200 columns are about 55 a column, so the vowel ends at column 100. The
  // ranges checked below, 10 to 89 and 110 to 199, keep ten columns away from that edge and from
  // the start.
  x.resize(11025, 0.0f);
  const Spectrogram s = computeSpectrogram(x, kRate, settingsAt11025(), {200, 100});
  ASSERT_TRUE(s.m_bHaveFormants);
  int voicedColumns = 0;
  for (int c = 10; c < 90; ++c) {
    const FormantFrame& f = s.m_phsnFormants[c];
    int matched = 0;
    // A formant may sit in any of the five slots, since a spurious root can push it along. The
    // break counts it once, so matched == 3 means that three different formants were found, each
    // within 6 %, or 42 Hz at 700 Hz.
    for (const Resonance& r : formants)
      for (int i = 0; i < 5; ++i)
        if (f[i] > 0 && std::fabs(f[i] - r.frequency) < 0.06 * r.frequency) {
          ++matched;
          break;
        }
    voicedColumns += matched == 3;
    EXPECT_EQ(f[5], 0);
  }
  // 75 of the 80 columns must show the three formants; a few may miss one where the frame falls
  // badly on the pitch pulses.
  EXPECT_GE(voicedColumns, 75);
  for (int c = 110; c < 200; ++c)
    EXPECT_EQ(s.m_phsnFormants[c], (FormantFrame{-1, -1, -1, -1, -1, 0})) << c;
}

TEST(Spectrogram, ASilentStretchHasNoFormantsWhereTheLoudnessRuleKeepsThem) {
  // A vowel so quiet that the silence after it lies within 70 % of the dynamic range of the
  // maximum: the loudness rule keeps its columns, and only their LPC decides.
  const std::vector<Resonance> formants = {{700, 80}, {1200, 90}, {2600, 120}};
  std::vector<float> x = vowel(5512, 90, kRate, formants);
  // A factor of 1e-4 lowers the vowel by 80 dB, which brings its maximum close to the level of
  // silence.
  for (float& v : x)
    v *= 1e-4f;
  x.resize(11025, 0.0f);
  const AnalysisSettings settings = settingsAt11025();
  const Spectrogram s = computeSpectrogram(x, kRate, settings, {200, 100});
  ASSERT_TRUE(s.m_bHaveFormants);
  // Silence has no power to take a logarithm of; its levels must still be finite numbers.
  for (const double v : s.m_phdDataFile)
    ASSERT_TRUE(std::isfinite(v));
  int voicedWithFormants = 0;
  for (int c = 10; c < 90; ++c)
    voicedWithFormants += s.m_phsnFormants[c][0] > 0;
  EXPECT_GE(voicedWithFormants, 75);
  for (int c = 105; c < 200; ++c) {
    const auto column = s.column(c);
    // Proves the premise before the result: a peak of at least 0.3 of the range is what the
    // loudness rule keeps, so the missing formants checked next must come from the LPC of a silent
    // frame.
    ASSERT_GE(*std::max_element(column.begin(), column.end()), 0.3 * settings.m_nSpecDynamicRange)
        << c;
    EXPECT_EQ(s.m_phsnFormants[c], (FormantFrame{-1, -1, -1, -1, -1, 0})) << c;
  }
}

TEST(Spectrogram, TheResultDoesNotDependOnTheNumberOfThreads) {
  std::vector<float> x = vowel(30000, 84, kRate, {{500, 60}, {1500, 100}, {2500, 150}});
  const std::vector<float> n = noise(30000, 0.02f, 4);
  for (std::size_t i = 0; i < x.size(); ++i)
    x[i] += n[i];
  const AnalysisSettings settings = settingsAt11025();
  const Spectrogram one = computeSpectrogram(x, kRate, settings, {790, 280}, 1);
  // One workspace serves the runs with 2, 3 and 8 threads in turn, so whatever a run leaves in it
  // must not reach the next result.
  SpectrogramWorkspace reused;
  for (const int threads : {2, 3, 8}) {
    Spectrogram many;
    computeSpectrogramInto(x, kRate, settings, {790, 280}, reused, many, threads);
    // Compared bit for bit, not within a tolerance: the split into threads must not change even
    // the order of floating-point operations within a column.
    EXPECT_EQ(many.m_phdDataFile, one.m_phdDataFile) << threads;
    EXPECT_EQ(many.m_phsnFormants, one.m_phsnFormants) << threads;
    EXPECT_EQ(many.m_dMaximum, one.m_dMaximum) << threads;
  }
}

TEST(Spectrogram, AStopBeforeTheRunLeavesItIncompleteWithNoColumnComputed) {
  const std::vector<float> x = vowel(30000, 84, kRate, {{500, 60}, {1500, 100}});
  std::stop_source source;
  source.request_stop();
  const Spectrogram s =
      computeSpectrogram(x, kRate, settingsAt11025(), {790, 280}, 4, source.get_token());
  EXPECT_FALSE(s.m_bHaveSpectrogram);
  EXPECT_FALSE(s.m_bHaveFormants);
  // The level storage holds nothing but zeros, so an incomplete result shows no leftover values.
  EXPECT_EQ(std::count(s.m_phdDataFile.begin(), s.m_phdDataFile.end(), 0.0),
            static_cast<long>(s.m_phdDataFile.size()));
}

TEST(Spectrogram, ATokenThatNeverFiresGivesTheSameResult) {
  const std::vector<float> x = vowel(30000, 84, kRate, {{500, 60}, {1500, 100}, {2500, 150}});
  const AnalysisSettings settings = settingsAt11025();
  const Spectrogram plain = computeSpectrogram(x, kRate, settings, {790, 280});
  // The source outlives the run and is never asked to stop, so the token is live but stays silent,
  // unlike a default token that has no source.
  std::stop_source idle;
  const Spectrogram watched =
      computeSpectrogram(x, kRate, settings, {790, 280}, 4, idle.get_token());
  EXPECT_TRUE(watched.m_bHaveSpectrogram);
  EXPECT_EQ(watched.m_phdDataFile, plain.m_phdDataFile);
  EXPECT_EQ(watched.m_phsnFormants, plain.m_phsnFormants);
  EXPECT_EQ(watched.m_dMaximum, plain.m_dMaximum);
}

TEST(Spectrogram, AStopFromAnotherThreadLeavesAnIncompleteOrTheWholeResult) {
  const std::vector<float> x = vowel(30000, 84, kRate, {{500, 60}, {1500, 100}, {2500, 150}});
  const AnalysisSettings settings = settingsAt11025();
  // Kept over the eight runs, so a run that was stopped halfway must leave the workspace fit for
  // the next one.
  SpectrogramWorkspace workspace;
  for (int run = 0; run < 8; ++run) {
    std::stop_source source;
    Spectrogram stopped;
    Spectrogram whole;
    {
      // The lambda writes to `stopped` by reference. The jthread joins at the end of this inner
      // block, so the result is read only after the analysis has ended.
      std::jthread analysis([&] {
        computeSpectrogramInto(x, kRate, settings, {790, 280}, workspace, stopped, 4,
                               source.get_token());
      });
      // Computing the whole result meanwhile lets the stop land anywhere in the run.
      whole = computeSpectrogram(x, kRate, settings, {790, 280}, 1 + run % 4);
      // The stop goes through `source`, because the lambda does not take the jthread's own token.
      // With 1 to 4 threads for the whole result, the moment at which it arrives varies from run
      // to run.
      source.request_stop();
    }
    // Either outcome is valid; the flag decides whether the contents may be compared. A stopped
    // run must never claim to be whole.
    if (stopped.m_bHaveSpectrogram) {
      EXPECT_EQ(stopped.m_phdDataFile, whole.m_phdDataFile) << run;
      EXPECT_EQ(stopped.m_phsnFormants, whole.m_phsnFormants) << run;
    } else {
      EXPECT_FALSE(stopped.m_bHaveFormants) << run;
    }
  }
}

TEST(AcceptedFormants, FrequencyMustBeTwiceTheBandwidth) {
  RootRecord ro;
  const std::vector<std::pair<double, double>> found = {{300, 160},     {500, 200}, {1500.4, 100},
                                                        {2000, 999.75}, {3000, 50}, {3500, 10}};
  // The pairs are appended at formant_count, which the next line raises after using it as the
  // index.
  for (const auto& [f, b] : found) {
    ro.formant_freq[ro.formant_count] = f;
    ro.formant_bw[ro.formant_count++] = b;
  }
  // 300.5 < 2 x 160.5 dropped; 500.5 >= 401 kept; 2000.5 = 2 x 1000.25 kept; only five looked at.
  EXPECT_EQ(acceptedFormants(&ro), (FormantFrame{500, 1500, 2000, 3000, -1, 0}));
  // A null record, from a frame without roots, is accepted and counts as no formants.
  EXPECT_EQ(acceptedFormants(nullptr), (FormantFrame{-1, -1, -1, -1, -1, 0}));
}

} // namespace

TEST(Spectrogram, OddSettingsAndSizesComputeWithoutFault) {
  struct Case {
    int window, order, columns, rows;
  };
  const std::vector<float> x = vowel(3000, 90, kRate, {{700, 80}});
  // Covers windows that are no power of two or hold one or two samples, orders 0 and 1, a view
  // without columns or without rows, a window longer than the 3000 samples, and more columns than
  // samples.
  for (const Case c :
       {Case{100, 14, 50, 40}, Case{1, 14, 50, 40}, Case{2, 0, 50, 40}, Case{64, 1, 50, 40},
        Case{64, 14, 0, 40}, Case{64, 14, 50, 0}, Case{8192, 14, 3, 500}, Case{64, 14, 5000, 3}}) {
    AnalysisSettings settings = settingsAt11025();
    settings.m_nSpecWindowLength = c.window;
    settings.m_nSpecLPCNumberofCoefficients = c.order;
    const Spectrogram s = computeSpectrogram(x, kRate, settings, {c.columns, c.rows});
    // The cast applies to the first factor, so the product is formed in size_t. An empty view
    // gives empty storage, not an error.
    EXPECT_EQ(s.m_phdDataFile.size(), static_cast<std::size_t>(c.columns) * c.rows);
    for (const double v : s.m_phdDataFile)
      ASSERT_TRUE(std::isfinite(v)) << c.window;
  }
  // A view of 40000 columns is refused with an exception, unlike odd settings, which are adjusted.
  EXPECT_THROW(computeSpectrogram(x, kRate, settingsAt11025(), {40000, 10}), std::invalid_argument);
}

TEST(Spectrogram, FramesBeyondTheAnalysisLimitsAreAnalysedAtTheLimits) {
  // A settings file may hold any window length and order: a transform longer than 8192 points
  // is taken as 8192, an order above 400 as 400 for the LPC frame too (400 ms, not P ms).
  const std::vector<float> x = vowel(30000, 90, kRate, {{700, 80}, {1200, 90}});
  AnalysisSettings settings = settingsAt11025();
  settings.m_nSpecWindowLength = 8192;
  settings.m_nSpecLPCNumberofCoefficients = 400;
  const Spectrogram limit = computeSpectrogram(x, kRate, settings, {24, 30});
  // Here the window decides: order 400 gives an LPC frame of about 4400 samples, shorter than
  // 8192.
  EXPECT_EQ(limit.m_nDataStorageLength, 8192 + 20);
  settings.m_nSpecWindowLength = 1 << 15;
  settings.m_nSpecLPCNumberofCoefficients = 1000;
  const Spectrogram beyond = computeSpectrogram(x, kRate, settings, {24, 30});
  ASSERT_EQ(beyond.m_phdDataFile, limit.m_phdDataFile);
  ASSERT_EQ(beyond.m_phsnFormants, limit.m_phsnFormants);
  // An order of 1000 taken as it stands would need 11 * 1000 = 11000 samples and outgrow the
  // window, so an equal length shows that the LPC frame is limited along with the order.
  ASSERT_EQ(beyond.m_nDataStorageLength, limit.m_nDataStorageLength);
  // At the largest int, rounding up to a power of two or multiplying by the samples per ms would
  // overflow unless the limit is applied first.
  settings.m_nSpecWindowLength = std::numeric_limits<int>::max();
  settings.m_nSpecLPCNumberofCoefficients = std::numeric_limits<int>::max();
  const Spectrogram extreme = computeSpectrogram(x, kRate, settings, {24, 30});
  EXPECT_EQ(extreme.m_phdDataFile, limit.m_phdDataFile);
  EXPECT_EQ(extreme.m_phsnFormants, limit.m_phsnFormants);
}
