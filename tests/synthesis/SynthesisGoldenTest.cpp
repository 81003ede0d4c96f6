// Pins the exact samples of varied tables and engine settings, so that work on the engine's speed
// cannot change a single sample unnoticed. The constants were recorded from the engine as it was
// before any of that work.
#include "document/MyDocument.h"
#include "synthesis/CKlattEngine.h"
#include "synthesis/KlattTables.h"
#include "synthesis/SynthesisRun.h"

#include <bit>
#include <cstdint>
#include <functional>
#include <gtest/gtest.h>
#include <sstream>
#include <vector>

namespace {

// FNV-1a over the bytes of 32-bit values, lowest byte first.
std::uint64_t fnv1a(const std::vector<std::uint32_t>& words) {
  std::uint64_t hash = 14695981039346656037ull;
  for (std::uint32_t w : words)
    for (int shift = 0; shift < 32; shift += 8) {
      hash ^= (w >> shift) & 0xffu;
      hash *= 1099511628211ull;
    }
  return hash;
}

using FrameEdit = std::function<void(Frame&, int column)>;

struct TableCase {
  const char* name;
  bool highRate;
  bool cascadeParallel;
  FrameEdit edit;
  const char* missingKey; // a frame taken out of the table, or null
  std::uint64_t hash;
};

std::uint64_t hashOfTable(const TableCase& c) {
  MyDocument doc;
  Channels& current = doc.m_Channel[kCurrentChannel];
  current.m_dLengthMS = 600.0;
  current.m_nColumnNum = 60;
  current.m_Parameters[kB7F].bSelected = c.highRate ? 1 : 0;
  current.m_bCascade_Parallel = c.cascadeParallel ? 1 : 0;
  doc.buildFrameTable();
  int column = 0;
  for (auto& [key, frame] : doc._dataTableDictionary)
    c.edit(frame, column++);
  if (c.missingKey) doc._dataTableDictionary.erase(c.missingKey);

  KlattCarryState carry;
  std::ostringstream log;
  Synthesize(doc, carry, log);
  std::vector<std::uint32_t> bits;
  for (float s : current.m_hData->as<float>())
    bits.push_back(std::bit_cast<std::uint32_t>(s));
  return fnv1a(bits);
}

void set(Frame& frame, int p, std::int32_t value) {
  frame[p]._nValue = value;
}

void movePitchAndFormants(Frame& f, int c) {
  set(f, kF0, 800 + (c * 37) % 900);
  set(f, kF1, 300 + (c * 53) % 700);
  set(f, kF2, 900 + (c * 71) % 1500);
}

const TableCase kTables[] = {
    {"BuiltIn11025", false, true, [](Frame&, int) {}, nullptr, 15354070011908334770ull},
    {"BuiltIn22050", true, true, [](Frame&, int) {}, nullptr, 5522105648830376717ull},
    {"MovingPitchAndFormants11025", false, true, movePitchAndFormants, nullptr,
     11199164682830658069ull},
    {"MovingPitchAndFormants22050", true, true, movePitchAndFormants, nullptr,
     3420237585535050824ull},
    {"ParallelOnly22050", true, false,
     [](Frame& f, int c) {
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
     nullptr, 8117074558731826934ull},
    {"ParallelOnly11025", false, false,
     [](Frame& f, int c) {
       movePitchAndFormants(f, c);
       set(f, kAPV, 50);
       set(f, kA1F, 55 + c % 5);
       set(f, kA2F, 50);
     },
     nullptr, 2627891450992619813ull},
    {"SkewBreathinessOpenQuotient22050", true, true,
     [](Frame& f, int c) {
       movePitchAndFormants(f, c);
       set(f, kSKEW, (c * 3) % 41);
       set(f, kATU, 45 + c % 25);
       set(f, kOQ, 10 + (c * 11) % 56);
     },
     nullptr, 16344218683538840277ull},
    {"NoiseAndTilt11025", false, true,
     [](Frame& f, int c) {
       movePitchAndFormants(f, c);
       set(f, kAH, 40 + c % 30);
       set(f, kAF, 30 + (c * 7) % 40);
       set(f, kTL, c % 25);
     },
     nullptr, 7999655684729431705ull},
    {"NoiseAndTilt22050", true, true,
     [](Frame& f, int c) {
       set(f, kAH, 55);
       set(f, kAF, 60);
       set(f, kTL, (c * 5) % 25);
       set(f, kAV, c % 3 == 0 ? 5 : 60);
     },
     nullptr, 18031171034808304313ull},
    {"UnvoicedFramesAndAGap11025", false, true,
     [](Frame& f, int c) {
       movePitchAndFormants(f, c);
       if (c % 6 == 2) set(f, kF0, 0);
       set(f, kAH, c % 6 == 2 ? 50 : 0);
     },
     "250", 13738700116610480430ull},
    {"UnvoicedFramesAndAGap22050", true, true,
     [](Frame& f, int c) {
       movePitchAndFormants(f, c);
       if (c % 5 == 1) set(f, kF0, 0);
       set(f, kSKEW, 20);
     },
     "300", 3233392531962796445ull},
    {"ClippedLoudFrames11025", false, true,
     [](Frame& f, int c) {
       movePitchAndFormants(f, c);
       set(f, kGAIN, 75 + c % 10);
       set(f, kAV, 70);
     },
     nullptr, 915423453102929447ull},
};

void PrintTo(const TableCase& c, std::ostream* os) {
  *os << c.name;
}

class SynthesisGoldenTable : public testing::TestWithParam<TableCase> {};

TEST_P(SynthesisGoldenTable, SamplesAreUnchanged) {
  EXPECT_EQ(hashOfTable(GetParam()), GetParam().hash);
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
  std::uint64_t hash;
};

std::uint64_t hashOfEngineRun(const EngineCase& c) {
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

  std::vector<std::uint32_t> bits;
  std::vector<std::int32_t> block(static_cast<std::size_t>(g.frame_samples));
  for (int i = 0; i < 30; ++i) {
    klatt_frame_t frame{};
    for (int p = 0; p < kKlattFrameFields; ++p)
      frame.*kKlattFrameField[p] = builtInParameters()[p].nValue;
    frame.f0 = i % 7 == 3 ? 0 : 900 + (i * 41) % 700;
    frame.f1 = 350 + (i * 29) % 600;
    frame.ah = 45;
    frame.af = 40;
    frame.tl = i % 12;
    frame.skew = 10;
    frame.apv = 40;
    engine.parwave(&g, &frame, block.data());
    for (std::int32_t s : block)
      bits.push_back(static_cast<std::uint32_t>(s));
  }
  return fnv1a(bits);
}

const EngineCase kEngineRuns[] = {
    {"Impulsive", kImpulsiveSource, 0, 0, 5, 8192747475710208721ull},
    {"Natural", kNaturalSource, 0, 0, 5, 10458558712312729803ull},
    {"Sampled", kSampledSource, 0, 0, 5, 10095681598144114818ull},
    {"Flutter", kNaturalSource, 0, 25, 6, 1737124068834225789ull},
    {"OneCascadeFormant", kNaturalSource, 0, 0, 1, 3244122505966484477ull},
    {"SevenCascadeFormants", kImpulsiveSource, 0, 0, 7, 7419583427035405778ull},
    {"EightCascadeFormants", kSampledSource, 0, 0, 8, 481110827413829746ull},
    {"Tap1", kNaturalSource, 1, 0, 5, 17974810755860436407ull},
    {"Tap2", kNaturalSource, 2, 0, 5, 16403207661450623209ull},
    {"Tap3", kNaturalSource, 3, 0, 5, 11302363536303500724ull},
    {"Tap4", kNaturalSource, 4, 0, 5, 1783110654426877554ull},
    {"Tap5", kNaturalSource, 5, 0, 5, 5418307409827269900ull},
    {"Tap6", kNaturalSource, 6, 0, 5, 15395743653455462757ull},
    {"Tap7", kNaturalSource, 7, 0, 5, 2629855427909770809ull},
};

void PrintTo(const EngineCase& c, std::ostream* os) {
  *os << c.name;
}

class SynthesisGoldenEngine : public testing::TestWithParam<EngineCase> {};

TEST_P(SynthesisGoldenEngine, SamplesAreUnchanged) {
  EXPECT_EQ(hashOfEngineRun(GetParam()), GetParam().hash);
}

INSTANTIATE_TEST_SUITE_P(Settings, SynthesisGoldenEngine, testing::ValuesIn(kEngineRuns),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
