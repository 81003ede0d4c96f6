#include "document/WaveFile.h"

#include "TempDir.h"
#include "document/MyDocument.h"
#include "document/VeltranoError.h"

#include <bit>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <vector>

namespace {

std::vector<std::byte> fixture(const std::string& name) {
  std::ifstream in(std::string(VELTRANO_TEST_DATA_DIR) + "/" + name, std::ios::binary);
  EXPECT_TRUE(in) << name;
  const std::vector<char> chars((std::istreambuf_iterator<char>(in)), {});
  std::vector<std::byte> bytes(chars.size());
  std::memcpy(bytes.data(), chars.data(), chars.size());
  return bytes;
}

// The open operation takes the file's bytes as they were read.
std::string asText(const std::vector<std::byte>& bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

std::vector<float> modelSamples(const MyDocument& doc) {
  const Channels& model = doc.m_Channel[kModelChannel];
  if (!model.m_hData) return {};
  const std::span<const float> s = model.m_hData->as<float>();
  return {s.begin(), s.end()};
}

struct WaveCase {
  const char* file;
  double rate;
  double samples;
  std::vector<float> first;
};

void PrintTo(const WaveCase& c, std::ostream* os) {
  *os << c.file;
}

class WaveReading : public testing::TestWithParam<WaveCase> {};

} // namespace

TEST_P(WaveReading, GivesTheModelsRateLengthAndFirstSamples) {
  const WaveCase& c = GetParam();
  MyDocument doc;
  ASSERT_EQ(doc.Read_WAVE_FileType(fixture(c.file)), 0);
  const Channels& model = doc.m_Channel[kModelChannel];
  EXPECT_EQ(model.m_dSampleRate, c.rate);
  EXPECT_EQ(model.m_dwFileLength, c.samples);
  EXPECT_DOUBLE_EQ(model.m_dLengthMS, c.samples * 1000 / c.rate);
  EXPECT_EQ(model.m_nChannelType, 1);
  EXPECT_EQ(model.m_nResolutionBits, 32);
  EXPECT_EQ(model.m_nDataType, 3);
  EXPECT_EQ(doc.m_strOpenWarning, "");
  const std::vector<float> s = modelSamples(doc);
  ASSERT_EQ(s.size(), static_cast<std::size_t>(c.samples) + 25) << "100 spare zero bytes";
  for (std::size_t i = 0; i < c.first.size(); ++i)
    EXPECT_EQ(s[i], c.first[i]) << "sample " << i;
  for (std::size_t i = static_cast<std::size_t>(c.samples); i < s.size(); ++i)
    EXPECT_EQ(s[i], 0.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, WaveReading,
    testing::Values(
        WaveCase{"mono16_22050.wav", 22050, 22050, {0, 0.5f, -1, 32767 / 32768.0f, 100 / 32768.0f}},
        WaveCase{"list_chunks.wav", 11025, 64, {0, 0.5f, -1, 32767 / 32768.0f, 100 / 32768.0f}},
        WaveCase{"odd_chunk.wav", 11025, 64, {0, 0.5f, -1, 32767 / 32768.0f, 100 / 32768.0f}},
        WaveCase{"truncated.wav", 11025, 49, {0, 0.5f, -1, 32767 / 32768.0f, 100 / 32768.0f}},
        // The third sample's bits as the fixture holds them (near 0.1), copied bit for bit.
        WaveCase{"float32.wav",
                 11025,
                 8,
                 {0.5f, -0.25f, std::bit_cast<float>(0x3DCCCCD0u), -1.0f, 0.75f}},
        WaveCase{"pcm24.wav", 16000, 8, {0.5f, -1.0f, 1.0f / 8388608, -1.0f / 8388608}},
        WaveCase{"pcm32.wav", 8000, 8, {0.5f, -1.0f, 1.0f / 2147483648.0f, -1.0f / 2147483648.0f}},
        WaveCase{"pcm8.wav", 8000, 8, {0, 127 / 128.0f, -1, 0.5f, -0.5f}},
        WaveCase{"mulaw.wav", 8000, 8, {0, 0, 32124 / 32768.0f, -32124 / 32768.0f}},
        WaveCase{"stereo16.wav", 44100, 6, {1000 / 32768.0f, 2000 / 32768.0f, 3000 / 32768.0f}}));

TEST(WaveOpen, ARecordingOpensAsATableOfDefaultsOfItsLength) {
  MyDocument doc;
  doc.m_Channel[kCurrentChannel].m_Parameters[kF0].nDefaultValue = 1234;
  doc.fileURL = "/recordings/vowel.wav";
  ASSERT_EQ(doc.readFromData(asText(fixture("mono16_22050.wav")), "wav", nullptr), 1);
  const Channels& current = doc.m_Channel[kCurrentChannel];
  EXPECT_EQ(current.m_dLengthMS, 1000.0);
  EXPECT_EQ(current.m_nUpdateIntervalMS, 10);
  EXPECT_EQ(current.m_nColumnNum, 100);
  EXPECT_EQ(doc.m_bReadFile, 1);
  EXPECT_EQ(doc.fileURL, "/recordings/vowel.stk");
  EXPECT_EQ(doc._fileTypeName, "wav");
  EXPECT_EQ(doc._fileData.size(), 44144u);
  EXPECT_TRUE(doc.isDocumentEdited());

  doc.buildFrameTable();
  ASSERT_EQ(doc._dataTableDictionary.size(), 101u);
  const Frame& last = doc._dataTableDictionary.at("1000");
  EXPECT_EQ(last[kF0]._nValue, 1234);
  for (int p = 1; p < kParameterCount; ++p)
    EXPECT_EQ(last[p]._nValue, builtInParameters()[p].nDefaultValue);
}

TEST(WaveOpen, RefusesBytesThatAreNotAnAcceptedWaveFile) {
  const std::vector<std::byte> good = fixture("mono16_short.wav");
  auto edited = [&](std::size_t at, std::vector<std::uint8_t> bytes) {
    std::vector<std::byte> copy = good;
    for (std::size_t i = 0; i < bytes.size(); ++i)
      copy[at + i] = std::byte{bytes[i]};
    return copy;
  };
  const std::vector<std::vector<std::byte>> refused = {
      {},
      std::vector<std::byte>(good.begin(), good.begin() + 36), // no data chunk
      edited(0, {'R', 'I', 'F', 'X'}),
      edited(8, {'W', 'A', 'V', 'X'}),
      edited(20, {2, 0}),       // ADPCM
      edited(20, {0xFE, 0xFF}), // extensible without its sub-format
      edited(32, {0, 0}),       // block align 0
      edited(24, {0, 0, 0, 0}),       // sample rate 0
      edited(24, {0xE7, 0x03, 0, 0}), // 999 Hz: a few bytes would announce an hour of table
      edited(12, {'f', 'm', 't', 'X'}),
  };
  for (std::size_t i = 0; i < refused.size(); ++i) {
    MyDocument doc;
    EXPECT_EQ(doc.Read_WAVE_FileType(refused[i]), -1) << "case " << i;
    EXPECT_EQ(doc.readFromData(asText(refused[i]), "wav", nullptr), 0) << "case " << i;
    EXPECT_EQ(doc.m_bReadFile, 0);
  }
}

TEST(WaveOpen, SurvivesEveryCutAndEveryFlippedHeaderByte) {
  for (const char* name : {"list_chunks.wav", "pcm24.wav", "float32.wav"}) {
    const std::vector<std::byte> good = fixture(name);
    for (std::size_t n = 0; n <= good.size(); ++n) {
      MyDocument doc;
      const std::vector<std::byte> cut(good.begin(), good.begin() + n);
      if (doc.Read_WAVE_FileType(cut) == 0) {
        EXPECT_LE(doc.m_Channel[kModelChannel].m_dwFileLength, static_cast<double>(n));
      }
    }
    for (std::size_t at = 0; at < 80 && at < good.size(); ++at)
      for (std::uint8_t value : {0x00, 0x01, 0x7F, 0x80, 0xFF}) {
        std::vector<std::byte> bent = good;
        bent[at] = std::byte{value};
        MyDocument doc;
        if (doc.Read_WAVE_FileType(bent) == 0) {
          EXPECT_LE(doc.m_Channel[kModelChannel].m_dwFileLength, static_cast<double>(good.size()));
        }
      }
  }
}

TEST(WaveOpen, AFormatThatAnnouncesWiderSamplesThanItsBlocksHoldOpensSilentWithTheAlert) {
  std::vector<std::byte> bytes = fixture("mono16_short.wav");
  bytes[34] = std::byte{24}; // 24-bit samples in 2-byte blocks
  MyDocument doc;
  ASSERT_EQ(doc.Read_WAVE_FileType(bytes), 0);
  EXPECT_EQ(doc.m_Channel[kModelChannel].m_dwFileLength, 64.0);
  EXPECT_NE(doc.m_strOpenWarning, "");
  for (float s : modelSamples(doc))
    EXPECT_EQ(s, 0.0f);
}

TEST(WaveWriting, WritesTheHeaderAsLaidOutAndSixteenBitSamples) {
  const std::vector<float> samples = {-1.0f, 0.5f, 32767 / 32768.0f, -0.25f, 1.5f, -1.5f};
  const std::vector<std::byte> bytes = waveFileBytes(samples, 11025);
  const std::vector<std::uint8_t> expected = {
      'R', 'I', 'F', 'F',  52,   0,    0,    0,    'W',  'A',  'V',  'E',  'f',  'm',  't',
      ' ', 20,  0,   0,    0,    1,    0,    1,    0,    0x11, 0x2B, 0,    0,    0x22, 0x56,
      0,   0,   2,   0,    16,   0,    0,    0,    0,    0,    'd',  'a',  't',  'a',  12,
      0,   0,   0,   0x00, 0x80, 0x00, 0x40, 0xFF, 0x7F, 0x00, 0xE0, 0xFF, 0x7F, 0x00, 0x80};
  ASSERT_EQ(bytes.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i)
    EXPECT_EQ(std::to_integer<std::uint8_t>(bytes[i]), expected[i]) << "byte " << i;
}

TEST(WaveWriting, TheBuiltInSignalRoundTripsThroughOurReaderAndSox) {
  MyDocument doc;
  Channels& current = doc.m_Channel[kCurrentChannel];
  auto block = std::make_shared<MemoryBlock>(2205 * sizeof(float));
  for (std::size_t i = 0; i < 2205; ++i)
    block->as<float>()[i] = static_cast<float>(static_cast<int>(i * 97 % 65536) - 32768) / 32768;
  current.m_hData = block;
  current.m_dwFileLength = 2205.0;
  const std::vector<std::byte> bytes = doc.save_Wave_FileType();
  ASSERT_EQ(bytes.size(), 48u + 4410u);
  EXPECT_EQ(std::to_integer<int>(bytes[4]) | std::to_integer<int>(bytes[5]) << 8, 4450);

  MyDocument reader;
  ASSERT_EQ(reader.Read_WAVE_FileType(bytes), 0);
  const std::vector<float> back = modelSamples(reader);
  ASSERT_EQ(reader.m_Channel[kModelChannel].m_dwFileLength, 2205.0);
  EXPECT_EQ(std::vector<float>(back.begin(), back.begin() + 2205),
            std::vector<float>(block->as<float>().begin(), block->as<float>().end()));

  if (std::system("sox --version > /dev/null 2>&1") != 0) GTEST_SKIP() << "sox is not installed";
  TempDir dir;
  const std::filesystem::path path = dir / "built-in.wav";
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
  auto soxInfo = [&](const std::string& option) {
    FILE* pipe = popen(("sox --i " + option + " '" + path.string() + "'").c_str(), "r");
    char answer[64] = {};
    const std::size_t n = pipe ? fread(answer, 1, sizeof answer - 1, pipe) : 0;
    EXPECT_EQ(pipe ? pclose(pipe) : -1, 0);
    return std::string(answer, n);
  };
  EXPECT_EQ(soxInfo("-r"), "11025\n");
  EXPECT_EQ(soxInfo("-s"), "2205\n");
  EXPECT_EQ(soxInfo("-b"), "16\n");
}

TEST(WaveOpen, ARecordingTooLongForATableIsRefusedWithAReason) {
  // 45 minutes at 1000 Hz: more frames of 10 ms than a table may hold.
  const std::uint32_t samples = 1000 * 60 * 45;
  std::vector<std::byte> bytes = fixture("mono16_22050.wav");
  bytes.resize(44);
  auto put32 = [&](std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
      bytes[at + i] = std::byte{static_cast<std::uint8_t>(v >> (8 * i))};
  };
  put32(24, 1000);
  put32(28, 2000);
  put32(40, 2 * samples);
  bytes.resize(44 + 2 * std::size_t{samples});
  MyDocument doc;
  std::string reason;
  EXPECT_EQ(doc.readFromData(asText(bytes), "wav", &reason), 0);
  EXPECT_NE(reason.find("too long for a parameter table"), std::string::npos) << reason;
  EXPECT_EQ(doc.m_bReadFile, 0);
}
