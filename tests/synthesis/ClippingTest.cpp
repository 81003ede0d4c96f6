#include "document/MyDocument.h"
#include "synthesis/SynthesisRun.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <sstream>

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
  EXPECT_EQ(Synthesize(quiet, carry, log), 0u);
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
  EXPECT_EQ(Synthesize(doc, fresh, log), result.clippedSamples) << "the same run in one step";
}

} // namespace
