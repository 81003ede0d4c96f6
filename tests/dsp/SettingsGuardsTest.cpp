// Analysis settings arrive from files, sheets and the command line unchecked: every use guards
// them, so that no value gives a wrong size, an overflow or a track made of nonsense.
#include "TestSignals.h"
#include "dsp/PitchTrack.h"
#include "dsp/Spectrogram.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

namespace {

constexpr double kRate = 11025.0;
// Five empty formant slots and a closing 0: the frame of a column in which no formant was found.
constexpr FormantFrame kNoFormants = {-1, -1, -1, -1, -1, 0};

AnalysisSettings settingsAt11025() {
  return AnalysisSettings::forSampleRate(kRate);
}

// Half a second of a vowel with clear formants at 700 and 1200 Hz.
const std::vector<float>& vowelSamples() {
  // Built on the first call and then shared, so spectrograms compared with each other come from
  // identical samples.
  static const std::vector<float> x = vowel(5512, 90, kRate, {{700, 80}, {1200, 90}});
  return x;
}

// Window and order are the two values that vary; the 60 columns by 40 rows stay fixed, so results
// can be compared element by element.
Spectrogram spectrogramWith(int window, int order) {
  AnalysisSettings settings = settingsAt11025();
  settings.m_nSpecWindowLength = window;
  settings.m_nSpecLPCNumberofCoefficients = order;
  return computeSpectrogram(vowelSamples(), kRate, settings, {60, 40});
}

class SpectrogramLpcOrder : public testing::TestWithParam<int> {};

} // namespace

TEST_P(SpectrogramLpcOrder, BelowTwoTracksNoFormantsAndLeavesTheLevelsAsTheyAre) {
  // Order 14 on the same window is the reference: it proves that this signal does have formants to
  // lose, and supplies the levels for the last comparison.
  const Spectrogram tracked = spectrogramWith(64, 14);
  ASSERT_TRUE(tracked.m_bHaveFormants);
  const Spectrogram s = spectrogramWith(64, GetParam());
  EXPECT_TRUE(s.m_bHaveSpectrogram);
  EXPECT_FALSE(s.m_bHaveFormants);
  // Tracking is still switched on, so a frame is kept for each of the 60 columns even though none
  // holds a formant.
  ASSERT_EQ(s.m_phsnFormants.size(), 60u);
  for (const FormantFrame& frame : s.m_phsnFormants)
    EXPECT_EQ(frame, kNoFormants);
  EXPECT_EQ(s.m_phdDataFile, tracked.m_phdDataFile);
}

// The lowest int is among the orders because negating it, or multiplying it into a frame length,
// would overflow.
INSTANTIATE_TEST_SUITE_P(Orders, SpectrogramLpcOrder,
                         testing::Values(1, 0, -2, -3, std::numeric_limits<int>::min()));

TEST(SpectrogramWindow, LengthsBelowTheShortestOfTheSelectorAreTakenAsIt) {
  const Spectrogram shortest = spectrogramWith(32, 14);
  for (const int window : {31, 1, 0, -64, std::numeric_limits<int>::min()}) {
    const Spectrogram s = spectrogramWith(window, 14);
    EXPECT_EQ(s.m_phdDataFile, shortest.m_phdDataFile) << window;
    EXPECT_EQ(s.m_phsnFormants, shortest.m_phsnFormants) << window;
  }
}

namespace {

// One row of the table below; `problem` is both the expected message and the switch between the
// two outcomes.
struct PitchSettingsCase {
  const char* name;
  std::int32_t low, high;
  double windowMS;
  std::string problem; // empty: the settings give a track
};

// GoogleTest finds this by its signature and prints the case name instead of the bytes of the
// struct.
void PrintTo(const PitchSettingsCase& c, std::ostream* os) {
  *os << c.name;
}

// At 11025 Hz a sample lasts about 0.0907 ms: 0.05 ms is 0.55 of a sample and is refused, 0.1 ms
// is 1.1 samples and passes. NaN compares false with everything, so a plain "shorter than" test
// would let it through.
const PitchSettingsCase kPitchSettings[] = {
    {"LowOfZero", 0, 500, 35.0, "the calculation low of 0 Hz is not above 0 Hz"},
    {"NegativeLow", -50, 500, 35.0, "the calculation low of -50 Hz is not above 0 Hz"},
    {"HighEqualToLow", 120, 120, 35.0,
     "the calculation high of 120 Hz is not above the low of 120 Hz"},
    {"HighBelowLow", 300, 100, 35.0,
     "the calculation high of 100 Hz is not above the low of 300 Hz"},
    {"NoWindow", 50, 500, 0.0, "the window of 0 ms is shorter than one sample"},
    {"WindowOfHalfASample", 50, 500, 0.05, "the window of 0.05 ms is shorter than one sample"},
    {"WindowNotANumber", 50, 500, std::nan(""), "the window of nan ms is shorter than one sample"},
    {"NarrowestRange", 1, 2, 35.0, ""},
    {"WindowOfOneSampleAndABit", 50, 500, 0.1, ""},
};

class PitchSettings : public testing::TestWithParam<PitchSettingsCase> {};

} // namespace

TEST_P(PitchSettings, ThatGiveNoTrackGiveNoFramesAndSayWhy) {
  const PitchSettingsCase& c = GetParam();
  AnalysisSettings settings = settingsAt11025();
  settings.m_dCalculationLow = c.low;
  settings.m_dCalculationHigh = c.high;
  settings.m_dPitchWindowLength = c.windowMS;
  EXPECT_EQ(pitchSettingsProblem(kRate, settings), c.problem);
  const PitchTrack track = computePitchTrack(pulseTrain(11025, 90), kRate, settings);
  EXPECT_EQ(track.m_bHavePitch, c.problem.empty());
  // The count is 99 for the 35 ms window and the 0.1 ms one alike.
  EXPECT_EQ(track.m_nFrameCount, c.problem.empty() ? 99 : 0); // 1 s in steps of 10 ms
  EXPECT_EQ(track.m_hdPitchFile.size(), static_cast<std::size_t>(track.m_nFrameCount));
}

INSTANTIATE_TEST_SUITE_P(Guards, PitchSettings, testing::ValuesIn(kPitchSettings),
                         [](const auto& info) { return std::string(info.param.name); });
