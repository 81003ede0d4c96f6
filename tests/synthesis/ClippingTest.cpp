#include "document/MyDocument.h"
#include "synthesis/SynthesisRun.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace {

// 600 ms whose frames from `loudFrom` ms on are far too loud for 16 bits, with two frames
// more than the signal holds, so that the last one is cut at the end of the signal.
MyDocument tableLoudFrom(int loudFrom) {
  MyDocument doc;
  Channels& current = doc.m_Channel[kCurrentChannel];
  current.m_dLengthMS = 600.0;
  current.m_nColumnNum = 62;
  doc.buildFrameTable();
  FrameTable& table = doc._dataTableDictionary;
  for (std::int32_t frame = 0; frame < table.size(); ++frame) {
    const bool loud = table.time(frame) >= loudFrom;
    table.setValue({frame, kGAIN}, loud ? 85 : 50);
    table.setValue({frame, kAV}, 70);
  }
  return doc;
}

bool fullScale(float s) {
  return s * 32768.0f == 32767.0f || s * 32768.0f == -32768.0f;
}

std::size_t fullScaleSamples(std::span<const float> s) {
  return static_cast<std::size_t>(std::count_if(s.begin(), s.end(), fullScale));
}

TEST(ClippedSamples, AQuietTableClipsNothing) {
  MyDocument builtIn;
  builtIn.buildFrameTable();
  KlattCarryState carry;
  std::ostringstream log;
  EXPECT_EQ(runSynthesis(prepareSynthesis(builtIn), carry, log).clippedSamples, 0u);
  MyDocument quiet = tableLoudFrom(1000);
  EXPECT_TRUE(Synthesize(quiet, carry, log).empty());
}

TEST(ClippedSamples, AreTheSamplesAtFullScaleOfTheLoudFramesOnly) {
  MyDocument doc = tableLoudFrom(300);
  KlattCarryState carry;
  std::ostringstream log;
  const SynthesisResult result = runSynthesis(prepareSynthesis(doc), carry, log);
  const std::span<const float> s = result.samples->as<float>();
  // Frame 300 ms is the 30th: it starts at sample 29 x 110.
  const std::span<const float> quietPart = s.first(29 * 110);
  EXPECT_EQ(fullScaleSamples(quietPart), 0u);
  EXPECT_GT(result.clippedSamples, 1000u);
  // The last frame is cut at the end of the signal: what the engine gave past it is not heard.
  EXPECT_EQ(result.clippedSamples, fullScaleSamples(s));

  KlattCarryState fresh;
  EXPECT_EQ(Synthesize(doc, fresh, log),
            std::vector<std::string>{clippingNote(result.clippedSamples, result.fileLength)})
      << "the same run in one step";
}

TEST(GainLimit, AGainAboveWhatTheEngineRendersIsSynthesizedAtItsLoudestAndSaidSo) {
  // Gains of 91 dB and more made the output stage silent: they sound as 90 dB does, and the run
  // says how many frames it limited.
  MyDocument loudest = tableLoudFrom(0);
  MyDocument beyond = tableLoudFrom(0);
  for (std::int32_t frame = 0; frame < loudest._dataTableDictionary.size(); ++frame) {
    loudest._dataTableDictionary.setValue({frame, kGAIN}, kLoudestGainDB);
    beyond._dataTableDictionary.setValue({frame, kGAIN}, frame % 2 ? 200 : kLoudestGainDB);
  }
  std::ostringstream log;
  KlattCarryState first, second;
  const SynthesisResult atLoudest = runSynthesis(prepareSynthesis(loudest), first, log);
  const SynthesisResult limited = runSynthesis(prepareSynthesis(beyond), second, log);
  const std::span<const float> a = atLoudest.samples->as<float>();
  const std::span<const float> b = limited.samples->as<float>();
  EXPECT_TRUE(std::equal(a.begin(), a.end(), b.begin(), b.end()));
  EXPECT_GT(fullScaleSamples(b), 0u) << "loud, not silent";
  EXPECT_EQ(atLoudest.gainLimitedFrames, 0u);
  EXPECT_EQ(limited.gainLimitedFrames, 31u); // every second of the 61 frames heard
  const std::vector<std::string> warnings = synthesisWarnings(limited);
  ASSERT_EQ(warnings.size(), 2u);
  EXPECT_EQ(warnings[0], "the gain of 31 frames lay above 90 dB, where the synthesizer is silent, "
                         "and was synthesized at 90 dB: lower the gain");
}

} // namespace
