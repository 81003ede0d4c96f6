/*
 * Checks how a channel's samples are copied, shared and converted. Duplicate gives a channel
 * samples of its own, sharedSignalOf hands out a reference to the existing block, and readData
 * turns raw bytes into a channel's floats. floats can build blocks with spare bytes behind the
 * samples, so the tests can tell a channel's stated length from the size of its block.
 */
#include "document/ChannelSignal.h"

#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

// spare counts bytes, not samples: 100 adds room for 25 floats.
std::shared_ptr<MemoryBlock> floats(std::vector<float> values, std::size_t spare = 0) {
  auto block = std::make_shared<MemoryBlock>(values.size() * sizeof(float) + spare);
  std::memcpy(block->as<float>().data(), values.data(), values.size() * sizeof(float));
  return block;
}

std::vector<float> samplesOf(const Channels& channel) {
  const std::span<const float> s = channel.m_hData->as<float>();
  return {s.begin(), s.end()};
}

std::vector<std::byte> bytes(std::vector<std::uint8_t> values) {
  std::vector<std::byte> out;
  for (std::uint8_t v : values)
    out.push_back(std::byte{v});
  return out;
}

} // namespace

TEST(Duplicate, CopiesTheSignalAndItsPitchTrackButNotTheTiming) {
  Channels source;
  source.m_nChannelType = 1;
  // This handle stays so that the samples can be changed in place later. The 100 spare bytes must
  // not reach the copy, whose block is expected to hold exactly three floats.
  const std::shared_ptr<MemoryBlock> sourceSamples = floats({0.5f, -0.5f, 0.25f}, 100);
  source.m_hData = sourceSamples;
  source.m_dwFileLength = 3.0;
  source.m_dLengthMS = 0.272;
  source.m_dSampleRate = 11025.0;
  auto track = std::make_shared<PitchTrack>();
  track->m_hdPitchFile = {100.0, 110.0};
  track->m_nFrameCount = 2;
  track->m_dPitchStepSize = 10.0;
  track->m_bHavePitch = true;
  source.m_pPitchTrack = track;
  source.m_nUpdateIntervalMS = 5;

  Channels copy;
  copy.m_nColumnNum = 7;
  Duplicate(copy, source);
  EXPECT_EQ(samplesOf(copy), (std::vector<float>{0.5f, -0.5f, 0.25f}));
  EXPECT_EQ(copy.m_nChannelType, 1);
  EXPECT_EQ(copy.m_dwFileLength, 3.0);
  EXPECT_EQ(copy.m_dLengthMS, 0.272);
  ASSERT_TRUE(copy.m_pPitchTrack);
  EXPECT_EQ(copy.m_pPitchTrack->m_hdPitchFile, (std::vector<double>{100.0, 110.0}));
  EXPECT_EQ(copy.m_pPitchTrack->m_nFrameCount, 2);
  EXPECT_TRUE(copy.m_pPitchTrack->m_bHavePitch);
  // The copy keeps the track of the signal it copied when the source gets a new one.
  source.m_pPitchTrack = std::make_shared<const PitchTrack>();
  EXPECT_EQ(copy.m_pPitchTrack->m_hdPitchFile, (std::vector<double>{100.0, 110.0}));
  // The source has 5 here: the update interval is not taken over, and neither is the column
  // number.
  EXPECT_EQ(copy.m_nUpdateIntervalMS, 10);
  EXPECT_EQ(copy.m_nColumnNum, 7);

  // The copy is the signal as it was: changing the source's samples in place, or replacing
  // them, leaves it alone.
  sourceSamples->as<float>()[0] = 0.75f;
  EXPECT_EQ(samplesOf(copy), (std::vector<float>{0.5f, -0.5f, 0.25f}));
  source.m_hData = floats({1.0f, 1.0f, 1.0f, 1.0f});
  source.m_dwFileLength = 4.0;
  EXPECT_EQ(samplesOf(copy), (std::vector<float>{0.5f, -0.5f, 0.25f}));

  // A source without a pitch track leaves none behind.
  Channels plain;
  plain.m_hData = floats({1.0f});
  plain.m_dwFileLength = 1.0;
  Duplicate(copy, plain);
  EXPECT_FALSE(copy.m_pPitchTrack);
  EXPECT_EQ(samplesOf(copy), (std::vector<float>{1.0f}));
}

TEST(SharedSignal, TakesTheChannelsSamplesUpToItsLengthAndOutlivesAReplacement) {
  Channels channel;
  channel.m_hData = floats({0.5f, -0.5f, 0.25f, 1.0f}, 100);
  channel.m_dwFileLength = 3.0;
  channel.m_dSampleRate = 22050.0;
  const SharedSignal signal = sharedSignalOf(channel);
  // The block is shared, not copied; this reference keeps the samples alive when the channel gets
  // a new block below.
  EXPECT_EQ(signal.samples, channel.m_hData);
  EXPECT_EQ(signal.sampleRate, 22050.0);
  channel.m_hData = floats({9.0f});
  const std::span<const float> samples = signal.span();
  EXPECT_EQ(std::vector<float>(samples.begin(), samples.end()),
            (std::vector<float>{0.5f, -0.5f, 0.25f}));
}

TEST(SharedSignal, ALengthBeyondTheBlockOrNoneTakesWhatIsThere) {
  struct Case {
    double length;
    bool block;
    std::size_t expected;
  };
  // 100 spare bytes are 25 floats, so a length of 1e12 is cut to 2 + 25 = 27. 2.9 drops its
  // fraction; a negative length, NaN and a missing block give 0.
  for (const Case c : {Case{1e12, true, 2 + 25}, Case{2.9, true, 2}, Case{-4.0, true, 0},
                       Case{std::nan(""), true, 0}, Case{3.0, false, 0}}) {
    Channels channel;
    if (c.block) channel.m_hData = floats({0.5f, -0.5f}, 100);
    channel.m_dwFileLength = c.length;
    const SharedSignal signal = sharedSignalOf(channel);
    EXPECT_EQ(signal.count, c.expected) << c.length;
    EXPECT_EQ(signal.span().size(), c.expected) << c.length;
  }
  // A count of 50 over a one-sample block: span() limits itself to the block even when the count
  // did not come from sharedSignalOf.
  SharedSignal handMade{floats({1.0f}), 50, 8000.0};
  EXPECT_EQ(handMade.span().size(), 1u);
}

// Full scale is 32768 for 16 bits and 2048 for 12: the bytes 00 40 are 0x4000 = 16384, or 0.5, and
// the 12-bit 04 00, high byte first, is 1024 / 2048 = 0.5. In the fourth case the layout's 4 is
// the step in bytes between samples, so 11 11 and 22 22 are skipped. A width of 20 bits gives the
// result 0 and silent samples.
TEST(ReadData, ConvertsByTheSampleLayout) {
  struct Case {
    SampleLayout layout;
    bool swap;
    std::vector<std::uint8_t> input;
    std::vector<float> expected;
    std::uint8_t result;
  };
  const std::vector<Case> cases = {
      {{SampleEncoding::Integer, 16, 0}, false, {0x00, 0x40, 0x00, 0x80}, {0.5f, -1.0f}, 1},
      {{SampleEncoding::Integer, 16, 0}, true, {0x40, 0x00, 0x80, 0x00}, {0.5f, -1.0f}, 1},
      // 12-bit samples are stored with their bytes exchanged, whatever the flag.
      {{SampleEncoding::Integer, 12, 0}, false, {0x04, 0x00, 0xF8, 0x00}, {0.5f, -1.0f}, 1},
      {{SampleEncoding::Integer, 16, 4},
       false,
       {0x00, 0x40, 0x11, 0x11, 0x00, 0xC0, 0x22, 0x22},
       {0.5f, -0.5f},
       1},
      {{SampleEncoding::Float, 64, 0}, false, {0, 0, 0, 0, 0, 0, 0xE0, 0x3F}, {0.5f}, 1},
      {{SampleEncoding::Integer, 20, 0}, false, {1, 2, 3, 4, 5, 6}, {0.0f, 0.0f}, 0},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    Channels channel;
    const std::vector<std::byte> input = bytes(c.input);
    EXPECT_EQ(
        readData(channel, input, static_cast<double>(c.expected.size()), 0.0, c.layout, c.swap),
        c.result)
        << "case " << i;
    std::vector<float> s = samplesOf(channel);
    ASSERT_EQ(s.size(), c.expected.size() + 25) << "case " << i;
    s.resize(c.expected.size());
    EXPECT_EQ(s, c.expected) << "case " << i;
  }
}

TEST(ReadData, BytesEndingBeforeTheLastSampleLeaveASilentBufferAndAnAlert) {
  Channels channel;
  std::string alert;
  // Reading starts at byte 2, so 4 bytes are left: enough for two 16-bit samples, not for three.
  const std::vector<std::byte> input = bytes({0, 0, 0x00, 0x40, 0x00, 0x40});
  EXPECT_EQ(readData(channel, input, 3.0, 2.0, {}, false, &alert), 0);
  EXPECT_NE(alert, "");
  const std::vector<float> s = samplesOf(channel);
  EXPECT_EQ(s.size(), 3u + 25u);
  for (float v : s)
    EXPECT_EQ(v, 0.0f);
  EXPECT_EQ(readData(channel, input, 2.0, 2.0, {}, false, &alert), 1);
  // A negative offset or count is refused with 0, also without an alert string to fill.
  EXPECT_EQ(readData(channel, input, 1.0, -1.0, {}, false), 0);
  EXPECT_EQ(readData(channel, input, -5.0, 0.0, {}, false), 0);
}

TEST(HandleToHandleFloat, CopiesOnlyWhatLiesInsideBothBlocks) {
  const SharedBlock source = floats({1, 2, 3, 4, 5});
  MemoryBlock destination(3 * sizeof(float));
  // Starting at sample 3 leaves two of the five, so the third place keeps its 0. The next call,
  // from sample 0, is cut to the three floats of the destination.
  HandleToHandleFloat(source.get(), &destination, 10, 3);
  EXPECT_EQ(destination.as<float>()[0], 4.0f);
  EXPECT_EQ(destination.as<float>()[1], 5.0f);
  EXPECT_EQ(destination.as<float>()[2], 0.0f);
  HandleToHandleFloat(source.get(), &destination, 10, 0);
  EXPECT_EQ(destination.as<float>()[2], 3.0f);
  // A null block or a start beyond the source copies nothing, so the first sample is still 1
  // afterwards.
  HandleToHandleFloat(nullptr, &destination, 2, 0);
  HandleToHandleFloat(source.get(), nullptr, 2, 0);
  HandleToHandleFloat(source.get(), &destination, 2, 99);
  EXPECT_EQ(destination.as<float>()[0], 1.0f);
}

TEST(Swapw, ExchangesTheTwoBytes) {
  // The compiler checks these, so swapw has to stay constexpr.
  static_assert(swapw(0x1234) == 0x3412);
  static_assert(swapw(0x00FF) == 0xFF00);
}
