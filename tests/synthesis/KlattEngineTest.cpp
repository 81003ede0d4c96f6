/*
 * Runs the Klatt synthesizer on small hand-made frames and checks its filters, level table, output
 * clipping, pitch periods and parameter use. Most engine tests take a built-in frame, change a few
 * fields, and pass it through an EngineRun, which holds the settings, carry state and engine
 * together. The engine writes its working values back into the settings and the frame, so tests
 * read run.g and run.last after synthesis as well as the samples. Runs of one sample per frame
 * expose that state right after a period starts.
 */
#include "document/ParameterDefinition.h"
#include "synthesis/CKlattEngine.h"
#include "synthesis/KlattTables.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

namespace {

klatt_frame_t builtInFrame() {
  klatt_frame_t frame{};
  // The field table and the built-in parameters are read with the same index, so the two must keep
  // the same order.
  for (int p = 0; p < kKlattFrameFields; ++p)
    frame.*kKlattFrameField[p] = builtInParameters()[p].nValue;
  return frame;
}

// Voicing through the cascade branch only: every parallel and noise level off.
klatt_frame_t cascadeOnlyFrame(std::int32_t av) {
  klatt_frame_t frame = builtInFrame();
  frame.av = av;
  frame.ah = frame.af = frame.atu = frame.ab = frame.apv = frame.anv = 0;
  frame.a1f = frame.a2f = frame.a3f = frame.a4f = frame.a5f = frame.a6f = 0;
  return frame;
}

klatt_global_t settings(std::int32_t rate, std::int32_t frameSamples, std::int32_t cascade = 5) {
  klatt_global_t g{};
  g.model = 1;
  g.sample_rate = rate;
  g.cascade_count = cascade;
  g.source_kind = kNaturalSource;
  g.quiet = 1;
  g.frame_samples = frameSamples;
  // The settings only point into natural_samples, so copies of them share the one table.
  g.sample_table = natural_samples.data();
  g.sample_count = static_cast<std::int32_t>(natural_samples.size());
  g.sample_scale = 0.00001;
  return g;
}

// One engine run: `frames` copies of `frame`, `g.frame_samples` samples each.
struct EngineRun {
  explicit EngineRun(klatt_global_t settings) : g(settings), engine(carry) {
    engine.parwave_init(&g);
  }

  // Engine state and g carry on from one call to the next, so repeated calls continue the same
  // signal; periods() relies on this.
  std::vector<std::int32_t> synthesize(const klatt_frame_t& frame, int frames = 1) {
    std::vector<std::int32_t> out;
    std::vector<std::int32_t> block(static_cast<std::size_t>(g.frame_samples));
    for (int i = 0; i < frames; ++i) {
      // parwave changes the frame it is given, so each block starts from a fresh copy. Without it
      // an av of 60 would drop to 53 in the first block and to 46 in the second.
      last = frame;
      engine.parwave(&g, &last, block.data());
      out.insert(out.end(), block.begin(), block.end());
    }
    return out;
  }

  // The period lengths that follow one another, sample by sample.
  std::vector<std::int32_t> periods(const klatt_frame_t& frame, int count) {
    // Needs g.frame_samples to be 1. period_pos counts quarter samples, four to a sample, so a
    // value of 4 or less after a call means that a period began within that sample, and T0 is its
    // length. Longer blocks would skip over period starts.
    std::vector<std::int32_t> seen;
    while (static_cast<int>(seen.size()) < count) {
      synthesize(frame);
      if (g.period_pos <= 4) seen.push_back(g.T0);
    }
    return seen;
  }

  klatt_global_t g;
  // Must stay declared before engine, which is constructed from it: members are initialised in
  // declaration order.
  KlattCarryState carry;
  CKlattEngine engine;
  klatt_frame_t last{};
};

bool silent(const std::vector<std::int32_t>& samples) {
  for (std::int32_t s : samples)
    if (s != 0) return false;
  return true;
}

} // namespace

TEST(KlattResonator, ZeroBandwidthAtAQuarterOfTheRateRingsForever) {
  klatt_resonator_t r{};
  const double negPi = -3.1415927 / 10000, twoPi = 2 * 3.1415927 / 10000;
  // A quarter of the rate makes the cosine term 0 and zero bandwidth gives no decay, so each
  // output is 2x minus the output two samples back: 2, 0, -2, 0 and so on. The tolerance absorbs
  // the rounded pi.
  set_resonator(r, 2500, 0, negPi, twoPi);
  const std::vector<double> expected = {2, 0, -2, 0, 2, 0, -2};
  for (std::size_t n = 0; n < expected.size(); ++n)
    EXPECT_NEAR(r.resonate(n == 0 ? 1.0 : 0.0), expected[n], 1e-6) << "sample " << n;
}

TEST(KlattResonator, TheAntiresonatorUndoesTheResonatorAtTheSamePlace) {
  klatt_resonator_t pole{}, zero{};
  const double negPi = -3.1415927 / 11025, twoPi = 2 * 3.1415927 / 11025;
  set_resonator(pole, 500, 80, negPi, twoPi);
  // The antiresonator takes the frequency negated to cancel a resonator at +500 Hz. Both filters
  // start from zeroed memory, so the input must come back from the very first sample, including
  // the spike of 5 at sample 3.
  set_antiresonator(zero, -500, 80, negPi, twoPi);
  for (int n = 0; n < 200; ++n) {
    const double x = std::sin(n * 0.37) + (n == 3 ? 5.0 : 0.0);
    EXPECT_NEAR(zero.antiresonate(pole.resonate(x)), x, 1e-9) << "sample " << n;
  }
}

TEST(KlattLevels, DecibelsBecomeTheTablesLinearGain) {
  // The levels straddle both ends of the sounding range: 12 still gives 0 and 13 the first gain,
  // while 87 gives the largest and 88 falls back to 0.
  const std::vector<std::pair<std::int32_t, double>> cases = {
      {-1, 0.0},   {0, 0.0},    {12, 0.0},    {13, 0.006},
      {57, 1.024}, {60, 1.438}, {87, 32.767}, {88, 0.0}};
  for (const auto& [level, linear] : cases)
    EXPECT_DOUBLE_EQ(DBtoLIN(level), linear) << level;
}

TEST(KlattOutput, ClipsAndTruncatesTowardZero) {
  const std::vector<std::pair<double, std::int32_t>> cases = {
      {40000.0, 32767}, {-40000.0, -32768}, {-1.7, -1},         {1.7, 1},
      {32767.9, 32767}, {-32768.5, -32768}, {-32767.5, -32767}, {0.0, 0}};
  for (const auto& [scaled, sample] : cases)
    EXPECT_EQ(klattOutputSample(scaled), sample) << scaled;
  // NaN compares false with both clipping limits, and converting it to an integer is undefined in
  // C++, so it needs a result of its own.
  EXPECT_EQ(klattOutputSample(std::numeric_limits<double>::quiet_NaN()), 0);
}

TEST(KlattEngine, InitDerivesTheVoicingLowpassFromTheRate) {
  for (const auto& [rate, freq, bw] :
       {std::tuple{11025, 1047, 694}, std::tuple{22050, 2094, 1389}}) {
    // The constructor's parwave_init alone sets these values; no sample is synthesized.
    EngineRun run(settings(rate, 1));
    EXPECT_EQ(run.g.lowpass_freq, freq);
    EXPECT_EQ(run.g.lowpass_bw, bw);
    EXPECT_DOUBLE_EQ(run.g.two_pi_per_rate, 2 * 3.1415927 / rate);
  }
}

// The engine takes 3 off the gain and writes the result back: 60 becomes 57, and 91 becomes 88,
// which the level table maps to 0. A result of 0 or less is replaced by 57, so gains of 0 to 3
// sound as loud as 60, whereas 4 becomes 1 and is silent.
TEST(KlattEngine, GainOfThreeOrLessMeans57dBAndFourIsSilence) {
  struct Case {
    std::int32_t gain, written;
    double linear;
  };
  for (const Case& c : {Case{0, 57, 1.024}, Case{1, 57, 1.024}, Case{3, 57, 1.024},
                        Case{60, 57, 1.024}, Case{4, 1, 0.0}, Case{91, 88, 0.0}}) {
    EngineRun run(settings(11025, 110));
    klatt_frame_t frame = builtInFrame();
    frame.gain = c.gain;
    const std::vector<std::int32_t> out = run.synthesize(frame, 3);
    EXPECT_EQ(run.last.gain, c.written) << c.gain;
    EXPECT_DOUBLE_EQ(run.g.gain_output, c.linear) << c.gain;
    EXPECT_EQ(silent(out), c.linear == 0.0) << c.gain;
  }
}

TEST(KlattEngine, VoicingOfSevenDecibelsOrLessIsSilentInTheCascade) {
  for (std::int32_t av : {0, 5, 7, 60}) {
    EngineRun run(settings(11025, 110));
    const std::vector<std::int32_t> out = run.synthesize(cascadeOnlyFrame(av), 4);
    // 7 dB come off the voicing level, with a floor of 0: 5 and 7 both end at 0, and 60 ends at
    // 53.
    EXPECT_EQ(run.last.av, std::max(av - 7, 0));
    EXPECT_EQ(silent(out), av <= 7) << av;
  }
}

TEST(KlattEngine, AllParallelModelSilencesTheCascade) {
  EngineRun cascade(settings(11025, 110)), parallel(settings(11025, 110));
  // The model is changed after parwave_init has run, so this also relies on parwave reading it
  // from g.
  parallel.g.model = 2;
  EXPECT_FALSE(silent(cascade.synthesize(cascadeOnlyFrame(60), 4)));
  EXPECT_TRUE(silent(parallel.synthesize(cascadeOnlyFrame(60), 4)));
  // Parallel voicing still sounds in the all-parallel model.
  klatt_frame_t frame = cascadeOnlyFrame(60);
  frame.apv = 60;
  frame.a1f = 60;
  EngineRun parallelVoiced(settings(11025, 110));
  parallelVoiced.g.model = 2;
  EXPECT_FALSE(silent(parallelVoiced.synthesize(frame, 4)));
}

TEST(KlattEngine, HundredHertzGivesA441QuarterSamplePeriodAt11025) {
  EngineRun run(settings(11025, 1));
  klatt_frame_t frame = builtInFrame();
  frame.f0 = 1000;
  frame.skew = 0;
  run.synthesize(frame);
  // f0 is in tenths of a hertz and T0 in quarter samples: 4 x 11025 / 100 = 441. Half of that, cut
  // to a whole number, is 220.
  EXPECT_EQ(run.g.T0, 441);
  EXPECT_EQ(run.g.noise_mod_start, 220);
  EXPECT_EQ(run.last.f0, 1000); // no flutter in a quiet run with flutter 0
}

TEST(KlattEngine, OpenPeriodAndPulseShapeFollowOq) {
  struct Case {
    std::int32_t f0, oq, nopen;
    double pulse_b;
  };
  // The open phase is 4 x oq quarter samples, but at least 40 (oq 5 would give 20) and short of
  // the period: at f0 4410 the period is 100, so oq 30 gives 98 instead of 120. Each pulse_b here
  // equals 1920000 / nopen squared with the fraction cut, as in 1920000 / 9604 = 199.
  for (const Case& c : {Case{1000, 10, 40, 1200}, Case{1000, 40, 160, 75}, Case{1000, 65, 260, 28},
                        Case{4410, 30, 98, 199}, Case{1000, 5, 40, 1200}}) {
    EngineRun run(settings(11025, 1));
    klatt_frame_t frame = builtInFrame();
    frame.f0 = c.f0;
    frame.oq = c.oq;
    frame.skew = 0;
    run.synthesize(frame);
    EXPECT_EQ(run.g.nopen, c.nopen) << "oq " << c.oq;
    EXPECT_EQ(run.g.pulse_b, c.pulse_b) << "oq " << c.oq;
    // Three quarter-samples of the open phase have already run down the slope.
    double slope = c.pulse_b * c.nopen * 0.333;
    // Subtracting one step at a time repeats the engine's rounding; the exact comparison below
    // could fail with a single subtraction of three steps.
    for (int quarter = 0; quarter < 3; ++quarter)
      slope -= c.pulse_b;
    EXPECT_EQ(run.g.pulse_a, slope) << "oq " << c.oq;
  }
}

TEST(KlattEngine, SkewLengthensAndShortensAlternatePeriodsLongerFirst) {
  EngineRun run(settings(11025, 1));
  klatt_frame_t frame = builtInFrame();
  frame.f0 = 1000;
  frame.oq = 50;
  frame.skew = 40;
  // The plain period is 441, and the skew is added and subtracted in turn: 441 + 40, then 441 -
  // 40. The closed phase, 441 - 200 = 241, is longer than the skew, so 40 is not cut.
  EXPECT_EQ(run.periods(frame, 5), (std::vector<std::int32_t>{481, 401, 481, 401, 481}));
  EXPECT_EQ(run.last.skew, 40);

  // The sign carries over to the next run that shares the state: it starts short.
  klatt_global_t next = settings(11025, 1);
  // The new engine shares run.carry. Five periods, an odd number, leave a short one due next;
  // after an even number this run would start long.
  CKlattEngine engine(run.carry);
  engine.parwave_init(&next);
  std::vector<std::int32_t> block(1);
  klatt_frame_t copy = frame;
  engine.parwave(&next, &copy, block.data());
  EXPECT_EQ(next.T0, 401);
}

TEST(KlattEngine, SkewIsCutToTheClosedPhase) {
  EngineRun run(settings(11025, 1));
  klatt_frame_t frame = builtInFrame();
  frame.f0 = 4410;
  frame.oq = 20;
  frame.skew = 40;
  // The period is 100 and the open phase 4 x 20 = 80, which leaves 20 closed. The skew of 40 is
  // cut to that, giving 100 + 20 and 100 - 20, and the cut value is written back to the frame.
  EXPECT_EQ(run.periods(frame, 4), (std::vector<std::int32_t>{120, 80, 120, 80}));
  EXPECT_EQ(run.last.skew, 20);
}

TEST(KlattEngine, WarningsGoToStandardErrorNeverToStandardOutput) {
  klatt_global_t g = settings(11025, 1);
  g.quiet = 0;
  EngineRun run(g);
  klatt_frame_t frame = builtInFrame();
  frame.f0 = 4410;
  frame.oq = 20;
  frame.skew = 40;
  // Capture starts after the constructor, so only what parwave prints is checked. The frame is one
  // whose skew has to be cut, which sets off the warning.
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  run.periods(frame, 2);
  const std::string out = testing::internal::GetCapturedStdout();
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(out, "");
  EXPECT_NE(err.find("Kskew duration"), std::string::npos);
}

TEST(KlattEngine, ZeroF0IsUnvoicedWithAResetEverySample) {
  EngineRun run(settings(11025, 110));
  klatt_frame_t frame = builtInFrame();
  frame.f0 = 0;
  // Voicing and breath levels are set on purpose: the silence then comes from f0 being 0, not from
  // missing sources.
  frame.av = 60;
  frame.atu = 40;
  frame.ah = frame.af = 0;
  EXPECT_TRUE(silent(run.synthesize(frame, 3)));
  // A period of 4 quarter samples is one sample long, so a new one starts at every sample and
  // period_pos ends at 4.
  EXPECT_EQ(run.g.T0, 4);
  EXPECT_EQ(run.g.period_pos, 4);
  EXPECT_EQ(run.g.gain_voice, 0.0);
  EXPECT_EQ(run.g.gain_breath, 0.0);

  frame.ah = 60; // aspiration noise still sounds
  EXPECT_FALSE(silent(run.synthesize(frame, 3)));
}

// The tuple holds the parameter index, the number of cascade formants, and whether changing the
// parameter should alter the sound.
class ParameterEffect : public testing::TestWithParam<std::tuple<int, std::int32_t, bool>> {};

TEST_P(ParameterEffect, ChangesTheSoundOnlyWhereTheNetworkReadsIt) {
  const auto [parameter, cascade, heard] = GetParam();
  // At 11025 the band ends at 5512.5 Hz, barely above f8 at 5500, so the eight-formant cascade
  // runs at 22050.
  const std::int32_t rate = cascade == 8 ? 22050 : 11025;
  klatt_frame_t frame = builtInFrame();
  frame.f6 = 3500;
  frame.f7 = 4500;
  frame.f8 = 5500;
  frame.a6f = frame.a7f = frame.a8f = 60;
  frame.ah = frame.af = 50; // noise reaches the parallel formants through the difference
  klatt_frame_t changed = frame;
  changed.*kKlattFrameField[parameter] += 300;
  EngineRun a(settings(rate, 220, cascade)), b(settings(rate, 220, cascade));
  // Both runs start from their own fresh state with equal settings, so any differing sample comes
  // from the changed parameter. Where heard is false, the outputs must match sample for sample.
  EXPECT_EQ(a.synthesize(frame, 5) != b.synthesize(changed, 5), heard)
      << builtInParameters()[parameter].strName;
}

// F6 is heard even with five cascade formants because the parallel branch uses it, with B6F as its
// bandwidth, while B6 belongs to the cascade and is not read there. F7 counts only once the
// cascade has eight formants, and the parallel settings of formants 7 and 8 are not read even
// then.
INSTANTIATE_TEST_SUITE_P(KlattEngine, ParameterEffect,
                         testing::Values(std::tuple{kA7F, 8, false}, std::tuple{kA8F, 8, false},
                                         std::tuple{kB7F, 8, false}, std::tuple{kB8F, 8, false},
                                         std::tuple{kF7, 5, false}, std::tuple{kB6, 5, false},
                                         std::tuple{kF6, 5, true}, std::tuple{kF7, 8, true},
                                         std::tuple{kB8, 8, true}, std::tuple{kB6F, 5, true}));
