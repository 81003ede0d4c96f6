/*
 * Exercises the WAVE reader and writer and the opening of a recording as a document.
 * Read_WAVE_FileType leaves float samples, rate and length in the model channel; readFromData goes
 * on to set up a parameter table of matching length. Broken headers are made by patching or
 * cutting a fixture in memory, and must be refused with a reason or, in the sweep, at least
 * announce no more samples than there are bytes. The writer is checked byte by byte, then by
 * reading its output back and, where it is installed, by asking sox.
 */
#include "document/WaveFile.h"

#include "FrameReadout.h"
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
#include <optional>
#include <string>
#include <vector>

namespace {

// A missing file is recorded as a failure, yet the caller goes on with an empty vector.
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
  // The length is passed along, so zero bytes in the samples do not end the string.
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// Copies the whole block, spare zeros at its end included, so the result is longer than
// m_dwFileLength says. Empty when the model holds no samples.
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
  // The leading samples only; they are compared exactly, without a tolerance.
  std::vector<float> first;
  std::string warning = {};
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// WaveCase; a failure then shows the file name and not the bytes of the struct.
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
  // For example 64 samples at 11025 Hz last 64000 / 11025 = 5.805 ms.
  EXPECT_DOUBLE_EQ(model.m_dLengthMS, c.samples * 1000 / c.rate);
  EXPECT_EQ(model.m_nChannelType, 1);
  EXPECT_EQ(doc.m_strOpenWarning, c.warning);
  const std::vector<float> s = modelSamples(doc);
  // The 100 bytes are 25 floats of 4 bytes each. Being fatal, the check also keeps the two loops
  // below inside s.
  ASSERT_EQ(s.size(), static_cast<std::size_t>(c.samples) + 25) << "100 spare zero bytes";
  for (std::size_t i = 0; i < c.first.size(); ++i)
    EXPECT_EQ(s[i], c.first[i]) << "sample " << i;
  for (std::size_t i = static_cast<std::size_t>(c.samples); i < s.size(); ++i)
    EXPECT_EQ(s[i], 0.0f);
}

// Integer samples are divided by half their range: 16-bit -32768 gives -1, while 32767 stays just
// below 1. 8-bit samples are unsigned around 128, so 255 gives 127 / 128. One step is 1 / 8388608
// for 24 bits and 1 / 2147483648 for 32.
INSTANTIATE_TEST_SUITE_P(
    Fixtures, WaveReading,
    testing::Values(
        WaveCase{"mono16_22050.wav", 22050, 22050, {0, 0.5f, -1, 32767 / 32768.0f, 100 / 32768.0f}},
        WaveCase{"list_chunks.wav", 11025, 64, {0, 0.5f, -1, 32767 / 32768.0f, 100 / 32768.0f}},
        WaveCase{"odd_chunk.wav", 11025, 64, {0, 0.5f, -1, 32767 / 32768.0f, 100 / 32768.0f}},
        WaveCase{"truncated.wav",
                 11025,
                 49,
                 {0, 0.5f, -1, 32767 / 32768.0f, 100 / 32768.0f},
                 "the recording announces 64 samples but holds 49: the last 15 are missing"},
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
  // Changed before opening, to show that the new table is filled from the document's own defaults
  // and not from the built-in ones.
  doc.m_Channel[kCurrentChannel].m_Parameters[kF0].nDefaultValue = 1234;
  doc.fileURL = "/recordings/vowel.wav";
  // Success is 1 here, whereas Read_WAVE_FileType answers 0 for success and -1 for a refusal.
  ASSERT_EQ(doc.readFromData(asText(fixture("mono16_22050.wav")), "wav", nullptr), 1);
  const Channels& current = doc.m_Channel[kCurrentChannel];
  EXPECT_EQ(current.m_dLengthMS, 1000.0);
  EXPECT_EQ(current.m_nUpdateIntervalMS, 10);
  // 22050 samples at 22050 Hz are 1000 ms, which makes 100 steps of 10 ms.
  EXPECT_EQ(current.m_nColumnNum, 100);
  EXPECT_EQ(doc.m_bReadFile, 1);
  // The document moves to a table's name beside the recording, so its URL no longer points at the
  // .wav file.
  EXPECT_EQ(doc.fileURL, "/recordings/vowel.stk");
  EXPECT_EQ(doc._fileTypeName, "wav");
  EXPECT_TRUE(doc._fileData.empty()) << "the samples are in the model; the bytes need no copy";
  EXPECT_TRUE(doc.isDocumentEdited());

  doc.buildFrameTable();
  // One more than the 100 steps, because there is a frame at both ends, the last at 1000 ms.
  ASSERT_EQ(doc._dataTableDictionary.size(), 101);
  const FrameCells last = frameAt(doc, "1000");
  EXPECT_EQ(last[kF0]._nValue, 1234);
  // Starts at 1 to pass over kF0, whose default was changed above.
  for (int p = 1; p < kParameterCount; ++p)
    EXPECT_EQ(last[p]._nValue, builtInParameters()[p].nDefaultValue);
}

namespace {

struct RefusedWave {
  const char* name;
  // Each pair is an offset and the bytes written from there on.
  std::vector<std::pair<std::size_t, std::vector<std::uint8_t>>> edits; // of mono16_short.wav
  std::string reason; // empty: the bytes are not RIFF/WAVE, and the text reader's reason stands
  // A cut of 0 is a real cut that leaves no bytes, which is why absence needs an optional.
  std::optional<std::size_t> cut = {}; // bytes kept; all when not given
};

void PrintTo(const RefusedWave& c, std::ostream* os) {
  *os << c.name;
}

// RIFF numbers are stored low byte first: 999 is 0x3E7 and becomes E7 03 00 00.
std::vector<std::uint8_t> le32(std::uint32_t v) {
  return {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8),
          static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 24)};
}

std::vector<std::uint8_t> le16(std::uint16_t v) {
  return {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8)};
}

// Offsets in the fixture's header: 12 the format chunk's name, 20 the format code, 24 the sample
// rate, 32 the block align, 34 the bits per sample, 36 the data chunk. Most cases bend one field
// and leave the rest sound, so the reason must name that field. TwentyBitPcm also widens the block
// to 3 bytes, leaving only the depth to refuse. WidestPcm shows that the depth is judged before
// the block align, since 65535 bits would not fit in 2 bytes either.
const RefusedWave kRefusedWaves[] = {
    {"Empty", {}, "", 0},
    {"NotRiff", {{0, {'R', 'I', 'F', 'X'}}}, ""},
    {"NotWave", {{8, {'W', 'A', 'V', 'X'}}}, ""},
    {"NoDataChunk", {}, "it has no data chunk", 36},
    {"NoFormatChunk", {{12, {'f', 'm', 't', 'X'}}}, "its data come before any format chunk"},
    {"Adpcm",
     {{20, le16(2)}},
     "format 2 (ADPCM) is not supported: only PCM, floating-point and mu-law recordings open"},
    {"ExtensibleWithoutSubFormat",
     {{20, le16(0xFFFE)}},
     "its extensible format chunk names no standard sub-format"},
    {"BlockAlignZero", {{32, le16(0)}}, "its block align of 0 bytes cannot hold one 16-bit sample"},
    {"SampleRateZero",
     {{24, le32(0)}},
     "its sample rate of 0 Hz is below the 1000 Hz a recording may have"},
    {"SampleRate999",
     {{24, le32(999)}},
     "its sample rate of 999 Hz is below the 1000 Hz a recording may have"},
    {"SampleRate768001",
     {{24, le32(768001)}},
     "its sample rate of 768001 Hz is above the 768000 Hz a recording may have"},
    {"SampleRateOfFourGigahertz",
     {{24, le32(4294967295u)}},
     "its sample rate of 4294967295 Hz is above the 768000 Hz a recording may have"},
    {"ZeroBitPcm", {{34, le16(0)}}, "0-bit PCM is not supported"},
    {"OneBitPcm", {{34, le16(1)}}, "1-bit PCM is not supported"},
    {"FourBitPcm", {{34, le16(4)}}, "4-bit PCM is not supported"},
    {"TwentyBitPcm", {{32, le16(3)}, {34, le16(20)}}, "20-bit PCM is not supported"},
    {"WidestPcm", {{34, le16(65535)}}, "65535-bit PCM is not supported"},
    {"HalfFloat", {{20, le16(3)}}, "16-bit floating point is not supported"},
    {"SixteenBitMuLaw", {{20, le16(7)}}, "16-bit mu-law is not supported"},
    {"SamplesWiderThanTheirBlocks",
     {{34, le16(24)}},
     "its block align of 2 bytes cannot hold one 24-bit sample"},
};

class RefusedWaves : public testing::TestWithParam<RefusedWave> {};

} // namespace

TEST_P(RefusedWaves, AreRefusedWithAReasonThatNamesTheProblem) {
  const RefusedWave& c = GetParam();
  std::vector<std::byte> bytes = fixture("mono16_short.wav");
  // Edits come before the cut, and their offsets are not checked, so they must lie within the
  // fixture.
  for (const auto& [at, values] : c.edits)
    for (std::size_t i = 0; i < values.size(); ++i)
      bytes[at + i] = std::byte{values[i]};
  if (c.cut) bytes.resize(*c.cut);
  MyDocument doc;
  std::string reason;
  EXPECT_EQ(doc.Read_WAVE_FileType(bytes, &reason), -1);
  EXPECT_EQ(reason, c.reason);
  std::string openReason;
  // The same bytes go through the open operation too, which must pass on the reader's reason and
  // leave the document marked as not read.
  EXPECT_EQ(doc.readFromData(asText(bytes), "wav", &openReason), 0);
  if (!c.reason.empty()) {
    EXPECT_EQ(openReason, c.reason);
  }
  EXPECT_EQ(doc.m_bReadFile, 0);
}

INSTANTIATE_TEST_SUITE_P(HeaderEdits, RefusedWaves, testing::ValuesIn(kRefusedWaves),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(WaveOpen, AnExtensibleFileNamesItsSubFormatWhenItIsNotRead) {
  std::vector<std::byte> bytes = fixture("fuzz-wave/extensible_pcm16.wav");
  // The format chunk's content starts at 20 and the sub-format lies 24 bytes into it, hence 44.
  bytes[44] = std::byte{2}; // the sub-format's code: ADPCM
  MyDocument doc;
  std::string reason;
  EXPECT_EQ(doc.Read_WAVE_FileType(bytes, &reason), -1);
  EXPECT_EQ(reason, "extensible format 2 (ADPCM) is not supported");
}

TEST(WaveOpen, AStreamedFileWhoseDataSizeWasNeverFilledInHoldsItsSamplesWithoutAWarning) {
  std::vector<std::byte> bytes = fixture("mono16_short.wav");
  // Bytes 40 to 43 are the data chunk's size. With all bits set the reader takes what the file
  // holds, 64 samples, and unlike truncated.wav reports nothing missing.
  for (std::size_t i = 40; i < 44; ++i)
    bytes[i] = std::byte{0xFF};
  MyDocument doc;
  ASSERT_EQ(doc.Read_WAVE_FileType(bytes), 0);
  EXPECT_EQ(doc.m_Channel[kModelChannel].m_dwFileLength, 64.0);
  EXPECT_EQ(doc.m_strOpenWarning, "");
}

// Either answer of the reader is accepted here; what counts is that it returns, and that an
// accepted file claims no more than it can hold.
TEST(WaveOpen, SurvivesEveryCutAndEveryFlippedHeaderByte) {
  for (const char* name : {"list_chunks.wav", "pcm24.wav", "float32.wav"}) {
    const std::vector<std::byte> good = fixture(name);
    for (std::size_t n = 0; n <= good.size(); ++n) {
      MyDocument doc;
      const std::vector<std::byte> cut(good.begin(), good.begin() + n);
      if (doc.Read_WAVE_FileType(cut) == 0) {
        // A sample takes at least one byte, so a count above n would mean samples from outside the
        // data.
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

TEST(WaveWriting, WritesTheHeaderAsLaidOutAndSixteenBitSamples) {
  // The first four are multiples of 1 / 32768 and convert exactly: 0.5 is 16384, stored as 00 40,
  // and -0.25 is -8192, stored as 00 E0. The last two lie out of range and must be clipped to
  // 32767 and -32768, not wrap round.
  const std::vector<float> samples = {-1.0f, 0.5f, 32767 / 32768.0f, -0.25f, 1.5f, -1.5f};
  const std::vector<std::byte> bytes = waveFileBytes(samples, 11025);
  // The format chunk is 20 bytes long, 16 of fields and 4 zeros, so the samples start at 48. The
  // RIFF size is the whole file less 8: 48 + 12 - 8 = 52. The rate 11025 is 0x2B11, and the byte
  // rate, twice that, is 0x5622.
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
  // A sawtooth whose values are whole multiples of 1 / 32768 from -1 up to just below 1. Sixteen
  // bits hold them without loss, so the samples read back can be compared for equality.
  for (std::size_t i = 0; i < 2205; ++i)
    block->as<float>()[i] = static_cast<float>(static_cast<int>(i * 97 % 65536) - 32768) / 32768;
  current.m_hData = block;
  current.m_dwFileLength = 2205.0;
  const std::vector<std::byte> bytes = doc.save_Wave_FileType();
  ASSERT_EQ(bytes.size(), 48u + 4410u);
  // 48 + 4410 - 8 = 4450, which fits in the low two bytes of the size field.
  EXPECT_EQ(std::to_integer<int>(bytes[4]) | std::to_integer<int>(bytes[5]) << 8, 4450);

  MyDocument reader;
  ASSERT_EQ(reader.Read_WAVE_FileType(bytes), 0);
  const std::vector<float> back = modelSamples(reader);
  ASSERT_EQ(reader.m_Channel[kModelChannel].m_dwFileLength, 2205.0);
  // Leaves out the spare zeros the reader adds at the end of its block.
  EXPECT_EQ(std::vector<float>(back.begin(), back.begin() + 2205),
            std::vector<float>(block->as<float>().begin(), block->as<float>().end()));

  // Skipping ends the test here, so the checks that need no outside program come first.
  if (std::system("sox --version > /dev/null 2>&1") != 0) GTEST_SKIP() << "sox is not installed";
  TempDir dir;
  const std::filesystem::path path = dir / "built-in.wav";
  // The temporary stream is closed at the end of this statement, so the file is complete before
  // sox reads it.
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
  // Gives sox's answer with its newline. When no pipe opens, nothing is read and the status check
  // fails with -1.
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
  // Keeps only the header; the fields that depend on rate and length are rewritten below.
  bytes.resize(44);
  auto put32 = [&](std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
      bytes[at + i] = std::byte{static_cast<std::uint8_t>(v >> (8 * i))};
  };
  // The lowest rate the reader accepts, so the refusal comes from the length: 2,700,000 samples
  // are as many milliseconds, or 270,000 frames of 10 ms.
  put32(24, 1000);
  put32(28, 2000);
  put32(40, 2 * samples);
  // Fills the announced data with zeros; otherwise the recording would count as truncated and be
  // short.
  bytes.resize(44 + 2 * std::size_t{samples});
  MyDocument doc;
  std::string reason;
  EXPECT_EQ(doc.readFromData(asText(bytes), "wav", &reason), 0);
  EXPECT_NE(reason.find("too long for a parameter table"), std::string::npos) << reason;
  EXPECT_EQ(doc.m_bReadFile, 0);
}
