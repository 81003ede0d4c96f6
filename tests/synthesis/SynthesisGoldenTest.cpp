// Pins the exact samples of varied tables and engine settings, so that work on the engine's speed
// cannot change a single sample unnoticed. The expected samples were recorded from the engine as
// it was before any of that work; they live in tests/data/synthesis-golden as 16-bit
// little-endian values, one file per case.
// Re-record them after a deliberate change of the engine: VELTRANO_RECORD_GOLDEN=1 synthesis_tests
#include "FrameReadout.h"
#include "document/MyDocument.h"
#include "synthesis/CKlattEngine.h"
#include "synthesis/KlattTables.h"
#include "synthesis/SynthesisRun.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <numeric>
#include <sstream>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Samples in 16-bit steps: the engine's integers, or a synthesized signal times 32768.
using Samples = std::vector<double>;

fs::path goldenPath(const std::string& suite, const std::string& name) {
  return fs::path(VELTRANO_TEST_DATA_DIR) / "synthesis-golden" / (suite + "-" + name + ".s16");
}

// Writes the low byte first whatever the machine's own byte order: -2 is 0xFFFE and becomes FE FF.
// Samples must lie within the 16-bit range, since converting a larger double is undefined.
std::vector<char> sixteenBitBytes(const Samples& samples) {
  std::vector<char> bytes;
  for (const double s : samples) {
    const auto v = static_cast<std::uint16_t>(static_cast<std::int16_t>(s));
    bytes.push_back(static_cast<char>(v & 0xFF));
    bytes.push_back(static_cast<char>(v >> 8));
  }
  return bytes;
}

// The inverse of sixteenBitBytes. Each char goes through an unsigned byte first, because a signed
// char of 0x80 or more would spread its sign over the other byte. An odd byte at the end is
// ignored.
Samples samplesOf(const std::vector<char>& bytes) {
  Samples samples;
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2)
    samples.push_back(static_cast<std::int16_t>(static_cast<std::uint8_t>(bytes[i]) |
                                                static_cast<std::uint8_t>(bytes[i + 1]) << 8));
  return samples;
}

// Compares `actual` with the recorded samples of the case, naming the first sample that differs;
// records them instead when VELTRANO_RECORD_GOLDEN is set.
void expectRecordedSamples(const std::string& suite, const std::string& name,
                           const Samples& actual) {
  const fs::path path = goldenPath(suite, name);
  // Only the presence of the variable counts, so even an empty value or 0 records.
  if (std::getenv("VELTRANO_RECORD_GOLDEN")) {
    fs::create_directories(path.parent_path());
    const std::vector<char> bytes = sixteenBitBytes(actual);
    std::ofstream(path, std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Reports a recording run as skipped, so that it cannot pass for a comparison. This macro and
    // ASSERT_TRUE return from the function, which must therefore stay void and be the last step of
    // its test.
    GTEST_SKIP() << "recorded " << path;
  }
  std::ifstream in(path, std::ios::binary);
  ASSERT_TRUE(in) << path << " is missing: record it with VELTRANO_RECORD_GOLDEN=1";
  const Samples expected = samplesOf({std::istreambuf_iterator<char>(in), {}});
  // Limits the search to the part both have, since mismatch is given no end for `actual`. A
  // difference in length is reported separately at the end.
  const std::size_t common = std::min(expected.size(), actual.size());
  const auto [e, a] = std::mismatch(expected.begin(), expected.begin() + common, actual.begin());
  const auto first = static_cast<std::size_t>(e - expected.begin());
  if (first < common) {
    // Counts the unequal pairs by summing the results of not_equal_to. Starting at the first
    // mismatch loses nothing, as the pairs before it are equal.
    const std::size_t differing = static_cast<std::size_t>(std::inner_product(
        e, expected.begin() + common, a, std::ptrdiff_t{0}, std::plus<>(), std::not_equal_to<>()));
    ADD_FAILURE() << suite << " " << name << ": sample " << first << " of " << actual.size()
                  << " is " << *a << ", expected " << *e << " (in 16-bit steps; " << differing
                  << " samples differ)";
  }
  EXPECT_EQ(actual.size(), expected.size()) << suite << " " << name << ": sample count";
}

using FrameEdit = std::function<void(FrameValues&, int column)>;

// One table to synthesize. The name is also part of the recorded file's name, so renaming a case
// parts it from its recording. `edit` is called for each entry of the table, number 0 included.
struct TableCase {
  const char* name;
  bool highRate;
  bool cascadeParallel;
  FrameEdit edit;
  const char* missingKey; // a frame taken out of the table, or null
};

// Lays out 60 frames of 10 ms, edits them and runs the synthesis on them. Length, frame count and
// shown parameters are set before the table is built. Showing B7F is what selects 22050 Hz.
Samples synthesizedTable(const TableCase& c) {
  MyDocument doc;
  Channels& current = doc.m_Channel[kCurrentChannel];
  current.m_dLengthMS = 600.0;
  current.m_nColumnNum = 60;
  current.m_Parameters[kB7F].bSelected = c.highRate ? 1 : 0;
  current.m_bCascade_Parallel = c.cascadeParallel ? 1 : 0;
  doc.buildFrameTable();
  FrameTable& table = doc._dataTableDictionary;
  for (std::int32_t frame = 0; frame < table.size(); ++frame) {
    FrameValues values = table.values(frame);
    c.edit(values, frame);
    for (int p = 0; p < kParameterCount; ++p)
      table.setValue({frame, p}, values[p]);
  }
  // Taken out only after the edits, so that they run over the whole table with its column numbers
  // undisturbed.
  if (c.missingKey) eraseFrame(doc, c.missingKey);

  KlattCarryState carry;
  std::ostringstream log;
  Synthesize(doc, carry, log);
  Samples samples;
  // Scaling by a power of two is exact in floating point, so the engine's whole numbers come back
  // without rounding.
  for (float s : current.m_hData->as<float>())
    samples.push_back(static_cast<double>(s) * 32768.0);
  return samples;
}

void set(FrameValues& frame, int p, std::int32_t value) {
  frame[p] = value;
}

// Steps each value by a fixed amount and wraps it, which gives slow rises and sudden drops without
// random numbers. F0 goes from 1688 in column 24 to 825 in column 25, because 25 * 37 = 925 wraps
// to 25.
void movePitchAndFormants(FrameValues& f, int c) {
  set(f, kF0, 800 + (c * 37) % 900);
  set(f, kF1, 300 + (c * 53) % 700);
  set(f, kF2, 900 + (c * 71) % 1500);
}

// Names must be unique and made of letters and digits, since they also become test names. Changing
// an edit changes the samples, so its case then has to be recorded again.
const TableCase kTables[] = {
    {"BuiltIn11025", false, true, [](FrameValues&, int) {}, nullptr},
    {"BuiltIn22050", true, true, [](FrameValues&, int) {}, nullptr},
    {"MovingPitchAndFormants11025", false, true, movePitchAndFormants, nullptr},
    {"MovingPitchAndFormants22050", true, true, movePitchAndFormants, nullptr},
    {"ParallelOnly22050", true, false,
     [](FrameValues& f, int c) {
       movePitchAndFormants(f, c);
       set(f, kAPV, 40 + c % 20);
       set(f, kA1F, 60);
       set(f, kA2F, 55 - c % 10);
       set(f, kA3F, 50);
       set(f, kA4F, 45);
       set(f, kA5F, 40 + c % 7);
       set(f, kA6F, 35);
       set(f, kANV, 30);
       set(f, kAB, 25);
     },
     nullptr},
    {"ParallelOnly11025", false, false,
     [](FrameValues& f, int c) {
       movePitchAndFormants(f, c);
       set(f, kAPV, 50);
       set(f, kA1F, 55 + c % 5);
       set(f, kA2F, 50);
     },
     nullptr},
    {"SkewBreathinessOpenQuotient22050", true, true,
     [](FrameValues& f, int c) {
       movePitchAndFormants(f, c);
       set(f, kSKEW, (c * 3) % 41);
       set(f, kATU, 45 + c % 25);
       set(f, kOQ, 10 + (c * 11) % 56);
     },
     nullptr},
    {"NoiseAndTilt11025", false, true,
     [](FrameValues& f, int c) {
       movePitchAndFormants(f, c);
       set(f, kAH, 40 + c % 30);
       set(f, kAF, 30 + (c * 7) % 40);
       set(f, kTL, c % 25);
     },
     nullptr},
    {"NoiseAndTilt22050", true, true,
     [](FrameValues& f, int c) {
       set(f, kAH, 55);
       set(f, kAF, 60);
       set(f, kTL, (c * 5) % 25);
       set(f, kAV, c % 3 == 0 ? 5 : 60);
     },
     nullptr},
    {"UnvoicedFramesAndAGap11025", false, true,
     [](FrameValues& f, int c) {
       movePitchAndFormants(f, c);
       // Has to follow movePitchAndFormants, which would overwrite the 0. The missing frame 250 is
       // column 25, so the unvoiced column 26 comes straight after the gap.
       if (c % 6 == 2) set(f, kF0, 0);
       set(f, kAH, c % 6 == 2 ? 50 : 0);
     },
     "250"},
    {"UnvoicedFramesAndAGap22050", true, true,
     [](FrameValues& f, int c) {
       movePitchAndFormants(f, c);
       if (c % 5 == 1) set(f, kF0, 0);
       set(f, kSKEW, 20);
     },
     "300"},
    {"ClippedLoudFrames11025", false, true,
     [](FrameValues& f, int c) {
       // The engine takes 3 off the gain, leaving 72 to 81. That is loud but still inside the
       // level table; past its end at 87 the output would be silent.
       movePitchAndFormants(f, c);
       set(f, kGAIN, 75 + c % 10);
       set(f, kAV, 70);
     },
     nullptr},
};

// Googletest finds this by the type's namespace. Without it a failure would print the raw bytes of
// the struct.
void PrintTo(const TableCase& c, std::ostream* os) {
  *os << c.name;
}

class SynthesisGoldenTable : public testing::TestWithParam<TableCase> {};

TEST_P(SynthesisGoldenTable, SamplesAreUnchanged) {
  expectRecordedSamples("table", GetParam().name, synthesizedTable(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(Tables, SynthesisGoldenTable, testing::ValuesIn(kTables),
                         [](const auto& info) { return std::string(info.param.name); });

// Engine settings the synthesis run does not choose: the other sources, the taps, flutter and
// every cascade length.
struct EngineCase {
  const char* name;
  KlattSource source;
  std::uint8_t tap;
  std::int32_t flutter;
  std::int32_t cascade;
};

// Drives the engine directly for 30 frames of 150 samples, 4500 in all, with one carry state
// throughout. The frame is filled anew each round because parwave writes into it.
Samples engineRun(const EngineCase& c) {
  klatt_global_t g{};
  g.model = 1;
  g.output_tap = c.tap;
  g.sample_rate = 16000;
  g.cascade_count = c.cascade;
  g.source_kind = c.source;
  g.flutter_percent = c.flutter;
  g.quiet = 1;
  g.frame_samples = 150;
  g.sample_table = natural_samples.data();
  g.sample_count = static_cast<std::int32_t>(natural_samples.size());
  g.sample_scale = 0.00001;
  KlattCarryState carry;
  CKlattEngine engine(carry);
  engine.parwave_init(&g);

  Samples samples;
  std::vector<std::int32_t> block(static_cast<std::size_t>(g.frame_samples));
  for (int i = 0; i < 30; ++i) {
    klatt_frame_t frame{};
    for (int p = 0; p < kKlattFrameFields; ++p)
      frame.*kKlattFrameField[p] = builtInParameters()[p].nValue;
    // Frames 3, 10, 17 and 24 are unvoiced, so the run passes in and out of voicing several times.
    // The others move between 90 and 160 Hz.
    frame.f0 = i % 7 == 3 ? 0 : 900 + (i * 41) % 700;
    frame.f1 = 350 + (i * 29) % 600;
    frame.ah = 45;
    frame.af = 40;
    frame.tl = i % 12;
    frame.skew = 10;
    frame.apv = 40;
    engine.parwave(&g, &frame, block.data());
    samples.insert(samples.end(), block.begin(), block.end());
  }
  return samples;
}

// The tap cases differ from Natural in the tap alone, so a change seen in them but not in Natural
// points to the tapped signal.
const EngineCase kEngineRuns[] = {
    {"Impulsive", kImpulsiveSource, 0, 0, 5},
    {"Natural", kNaturalSource, 0, 0, 5},
    {"Sampled", kSampledSource, 0, 0, 5},
    {"Flutter", kNaturalSource, 0, 25, 6},
    {"OneCascadeFormant", kNaturalSource, 0, 0, 1},
    {"SevenCascadeFormants", kImpulsiveSource, 0, 0, 7},
    {"EightCascadeFormants", kSampledSource, 0, 0, 8},
    {"Tap1", kNaturalSource, 1, 0, 5},
    {"Tap2", kNaturalSource, 2, 0, 5},
    {"Tap3", kNaturalSource, 3, 0, 5},
    {"Tap4", kNaturalSource, 4, 0, 5},
    {"Tap5", kNaturalSource, 5, 0, 5},
    {"Tap6", kNaturalSource, 6, 0, 5},
    {"Tap7", kNaturalSource, 7, 0, 5},
};

void PrintTo(const EngineCase& c, std::ostream* os) {
  *os << c.name;
}

class SynthesisGoldenEngine : public testing::TestWithParam<EngineCase> {};

TEST_P(SynthesisGoldenEngine, SamplesAreUnchanged) {
  expectRecordedSamples("engine", GetParam().name, engineRun(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(Settings, SynthesisGoldenEngine, testing::ValuesIn(kEngineRuns),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
