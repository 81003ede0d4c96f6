/*
 * Runs the copy synthesis on generated recordings and checks the frame table it fills: formants,
 * pitch, voicing, frication and level. copied() takes samples through a WAV image into a document,
 * builds the frame table, derives the model signal and has copySynthesize write the parameters,
 * which the tests read back by frame and parameter. Two tests then run Synthesize on that
 * document, which needs the filled table, and look at its warnings and at the levels or the
 * resulting channel.
 */
#include "copysynthesis/CopySynthesis.h"

#include "Utterance.h"
#include "analysis/AnalysisSignal.h"
#include "copysynthesis/CopyComparison.h"
#include "document/WaveFile.h"
#include "synthesis/SynthesisRun.h"
#include "table/FrameColumns.h"

#include <gtest/gtest.h>
#include <memory>
#include <sstream>
#include <string>

namespace {

// A document opened from the recording as the workstation opens a WAV file.
std::unique_ptr<MyDocument> documentOf(const std::vector<float>& samples) {
  auto doc = std::make_unique<MyDocument>();
  const std::vector<std::byte> bytes = waveFileBytes(samples, static_cast<std::uint32_t>(kRate));
  std::string error;
  // The ASSERT forms need a void function, so a failed read is reported here and the helper
  // carries on.
  EXPECT_EQ(
      doc->readFromData(std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                        "wav", &error),
      1)
      << error;
  doc->buildFrameTable();
  return doc;
}

struct Copied {
  std::unique_ptr<MyDocument> doc;
  std::size_t clipped = 0;
  std::int32_t frames = 0;

  // A missing value reads as -1, which fails both the > 0 and the == 0 checks of the tests.
  std::int32_t value(std::int32_t frame, int parameter) const {
    return FrameColumns(*doc).value(*doc, {frame, parameter}).value_or(-1);
  }
};

Copied copied(const std::vector<float>& samples, bool refine = false) {
  Copied c{documentOf(samples)};
  // The request holds a span into this signal, so model has to stay alive until copySynthesize
  // returns.
  const SharedSignal model = analysisSignal(*c.doc, kModelChannel);
  CopyAnalysisRequest request;
  request.samples = model.span();
  request.sampleRate = model.sampleRate;
  request.settings = c.doc->m_analysis;
  // The tests number frames from 1, so the last index is one less than the table's count: 6001
  // entries for a minute give 6000 frames.
  c.frames = FrameColumns(*c.doc).count() - 1;
  request.frames = c.frames;
  request.intervalMs = c.doc->m_Channel[kCurrentChannel].updateIntervalMS();
  c.clipped = copySynthesize(*c.doc, request, refine);
  return c;
}

constexpr std::array<int, 5> kFormants = {kF1, kF2, kF3, kF4, kF5};

// The frame (1 ...) whose stretch holds `ms`.
std::int32_t frameAt(double ms) {
  // Assumes 10 ms frames: 110 ms gives 11 + 1 = frame 12.
  return static_cast<std::int32_t>(ms / 10.0) + 1;
}

TEST(CopySynthesis, ALongRecordingHasEveryFrameFilledWithRisingFormants) {
  const std::vector<float> samples = syllables(60000.0, 220.0, 60.0);
  const Copied c = copied(samples);
  ASSERT_EQ(c.frames, 6000);
  const ParameterSet& defaults = builtInParameters();
  std::int32_t voiced = 0;
  for (std::int32_t frame = 1; frame <= c.frames; ++frame) {
    bool allDefault = true;
    for (int k = 0; k < 5; ++k) {
      allDefault =
          allDefault && c.value(frame, kFormants[k]) == defaults[kFormants[k]].nDefaultValue;
      if (k > 0) {
        ASSERT_LT(c.value(frame, kFormants[k - 1]), c.value(frame, kFormants[k])) << frame;
      }
    }
    ASSERT_FALSE(allDefault) << "frame " << frame;
    voiced += c.value(frame, kAV) > 0;
  }
  // The syllables fill 220 of every 280 ms.
  EXPECT_GT(voiced, c.frames * 60 / 100);
  // 220 / 280 is 79 percent, about 4714 of the 6000 frames; the limits are 3600 and 5100.
  EXPECT_LT(voiced, c.frames * 85 / 100);
  // The vowel's formants are found in the middle of a syllable (f1 drawn towards a harmonic).
  const std::int32_t middle = frameAt(280.0 * 100 + 110.0);
  EXPECT_NEAR(c.value(middle, kF1), 600, 90);
  EXPECT_NEAR(c.value(middle, kF2), 1400, 100);
  EXPECT_NEAR(c.value(middle, kF3), 2500, 125);
}

// A pulse period of 100 samples is 11025 / 100 = 110.25 Hz, entered as about 1102; the tolerance
// of 3 is 0.3 Hz. The pitch changes at 500 ms, so the frames at 480 and 520 ms lie on either side
// of it.
TEST(CopySynthesis, F0IsEnteredInTenthsOfAHertzAtTheFramesOwnTime) {
  std::vector<float> samples;
  appendPause(samples, 100.0);
  appendVowel(samples, 400.0, 100, 0.3); // 110.25 Hz
  appendVowel(samples, 400.0, 70, 0.3);  // 157.5 Hz
  appendPause(samples, 100.0);
  const Copied c = copied(samples);
  for (const auto& [ms, hz] : {std::pair{300.0, 110.25}, std::pair{700.0, 157.5}}) {
    EXPECT_NEAR(c.value(frameAt(ms), kF0), hz * 10.0, 3.0) << ms;
    EXPECT_GT(c.value(frameAt(ms), kAV), 0);
  }
  // The frames that straddle the change take the pitch of the time they sound at.
  EXPECT_NEAR(c.value(frameAt(480.0), kF0), 1102.5, 3.0);
  EXPECT_NEAR(c.value(frameAt(520.0), kF0), 1575.0, 3.0);
  EXPECT_EQ(c.value(frameAt(30.0), kAV), 0);
}

TEST(CopySynthesis, UnvoicedFricativesGetFricationAndNoVoicing) {
  std::vector<float> samples;
  appendVowel(samples, 300.0, 90, 0.3);
  appendFricative(samples, 250.0, 0.05, 7);
  appendVowel(samples, 300.0, 90, 0.3);
  const Copied c = copied(samples);
  // The noise lasts from 300 to 550 ms; the loop stays about 40 ms clear of both vowels, where an
  // analysis window could still catch voicing.
  for (double ms = 340.0; ms < 510.0; ms += 10.0) {
    EXPECT_GT(c.value(frameAt(ms), kAF), 0) << ms;
    EXPECT_EQ(c.value(frameAt(ms), kAV), 0) << ms;
  }
  EXPECT_EQ(c.value(frameAt(150.0), kAF), 0);
  EXPECT_GT(c.value(frameAt(150.0), kAV), 0);
}

TEST(CopySynthesis, ASilentRecordingGivesASilentTable) {
  const Copied c = copied(std::vector<float>(samplesOf(500.0), 0.0f));
  // Keeps the loop below from passing on an empty table.
  ASSERT_GT(c.frames, 40);
  for (std::int32_t frame = 1; frame <= c.frames; ++frame)
    for (const int p : {kAV, kAF, kAH})
      ASSERT_EQ(c.value(frame, p), 0) << "frame " << frame;
}

class LevelOfRecording : public testing::TestWithParam<double> {};

TEST_P(LevelOfRecording, TheCopyFollowsTheLevelWithoutClipping) {
  // Syllables at full scale, one of them 20 dB quieter.
  std::vector<float> samples;
  appendVowel(samples, 300.0, 90, GetParam());
  appendPause(samples, 100.0);
  // A tenth of the amplitude is 20 dB down, so the voicing values at 150 and 550 ms, the middles
  // of the first two syllables, should differ by about 20.
  appendVowel(samples, 300.0, 90, GetParam() * 0.1);
  appendPause(samples, 100.0);
  appendVowel(samples, 300.0, 90, GetParam());
  Copied c = copied(samples);
  EXPECT_EQ(c.clipped, 0u);
  KlattCarryState carry;
  std::ostringstream log;
  EXPECT_TRUE(Synthesize(*c.doc, carry, log).empty()) << "no warning: nothing clipped";
  // The quiet syllable is quieter in the copy by about as much.
  const double loud = c.value(frameAt(150.0), kAV), quiet = c.value(frameAt(550.0), kAV);
  EXPECT_NEAR(loud - quiet, 20.0, 4.0);
}

TEST(CopySynthesis, TheRefinementBringsTheCopysSpectrumNearerTheRecordings) {
  std::vector<float> samples;
  appendVowel(samples, 400.0, 90, 0.3);
  appendPause(samples, 80.0);
  appendVowel(samples, 400.0, 75, 0.3);
  double distance[2] = {};
  for (const bool refine : {false, true}) {
    Copied c = copied(samples, refine);
    KlattCarryState carry;
    std::ostringstream log;
    EXPECT_TRUE(Synthesize(*c.doc, carry, log).empty()) << "no warning: nothing clipped";
    // Synthesize leaves its output in the current channel, so the channel is read after it has
    // run.
    const SharedSignal copy = sharedSignalOf(c.doc->m_Channel[kCurrentChannel]);
    const CopyComparison compared = compareCopy(samples, kRate, copy.span(), copy.sampleRate);
    EXPECT_GT(compared.voicingAgreementPercent, 90.0);
    // false and true index the array as 0 and 1: the plain copy first, the refined one second.
    distance[refine] = compared.spectralDistanceDb;
  }
  EXPECT_LT(distance[1], distance[0] - 0.2);
}

INSTANTIATE_TEST_SUITE_P(Peaks, LevelOfRecording, testing::Values(1.0, 0.05));

} // namespace
