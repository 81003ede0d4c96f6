/*
 * Runs the speech synthesis on small documents and checks the samples, rates and lengths it leaves
 * in the channels. A run can be made in one call, Synthesize, or in three steps: prepareSynthesis
 * copies what is needed out of the document, runSynthesis makes the samples, and installSynthesis
 * puts them into the current channel and the earlier signal into the previous one. The
 * KlattCarryState passed to a run is changed by it, so tests that compare samples must decide
 * whether to start from a fresh state or go on with a used one.
 */
#include "synthesis/SynthesisRun.h"

#include "FrameReadout.h"
#include "document/MyDocument.h"
#include "document/VeltranoError.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <sstream>
#include <stop_token>
#include <vector>

namespace {

// Copies the samples out, so a result kept from one run can still be compared after the next run
// has replaced the channel's block. A channel without a block gives an empty vector.
std::vector<float> samplesOf(const Channels& channel) {
  if (!channel.m_hData) return {};
  const std::span<const float> s = channel.m_hData->as<float>();
  return {s.begin(), s.end()};
}

// Each call starts from a default carry state and drops it afterwards, so two calls can differ
// only through the document.
std::vector<float> synthesizeFresh(MyDocument& doc) {
  KlattCarryState carry;
  std::ostringstream log;
  Synthesize(doc, carry, log);
  return samplesOf(doc.m_Channel[kCurrentChannel]);
}

MyDocument newDocument() {
  MyDocument doc;
  doc.buildFrameTable();
  return doc;
}

// The range is half open and must lie inside the vector; nothing here checks it. The comparison is
// exact, so even the smallest nonzero sample fails it.
bool allZero(const std::vector<float>& s, std::size_t from, std::size_t to) {
  return std::all_of(s.begin() + from, s.begin() + to, [](float v) { return v == 0.0f; });
}

// Largest absolute value in the half-open range, 0 when the range is empty.
float peak(const std::vector<float>& s, std::size_t from, std::size_t to) {
  float m = 0.0f;
  for (std::size_t i = from; i < to; ++i)
    m = std::max(m, std::fabs(s[i]));
  return m;
}

} // namespace

TEST(SynthesisConfiguration, AnyShownSixthToEighthFormantParameterSelects22050Hz) {
  for (int p = 0; p < kParameterCount; ++p) {
    Channels channel;
    channel.m_Parameters = builtInParameters();
    // Overwrites the built-in selection too, so that parameter p is the one shown parameter and
    // alone decides the rate.
    for (int q = 0; q < kParameterCount; ++q)
      channel.m_Parameters[q].bSelected = q == p;
    const klatt_global_t g = configureSynthesis(channel);
    const bool high = isHighRateParameter(p);
    EXPECT_EQ(g.sample_rate, high ? 22050 : 11025) << channel.m_Parameters[p].strName;
    EXPECT_EQ(g.cascade_count, high ? 8 : 5);
    // A frame of 10 ms is 220.5 samples at 22050 Hz and 110.25 at 11025 Hz; the fraction is cut
    // off.
    EXPECT_EQ(g.frame_samples, high ? 220 : 110);
    // The chosen rate is also written back into the channel, not just returned.
    EXPECT_EQ(channel.m_dSampleRate, high ? 22050.0 : 11025.0);
    EXPECT_EQ(channel.m_bIncraseSampleRate, high ? 1 : 0);
  }
  Channels builtIn;
  builtIn.m_Parameters = builtInParameters();
  builtIn.m_dSampleRate = 22050.0; // whatever the channel held before
  EXPECT_EQ(configureSynthesis(builtIn).sample_rate, 11025);
}

TEST(SynthesisConfiguration, SettingsOfEveryRun) {
  Channels channel;
  channel.m_Parameters = builtInParameters();
  // An interval of 0 is replaced by 10 ms, and the replacement is stored in the channel as well as
  // used for the frame size.
  channel.m_nUpdateIntervalMS = 0;
  channel.m_bCascade_Parallel = 0;
  const klatt_global_t g = configureSynthesis(channel);
  EXPECT_EQ(channel.m_nUpdateIntervalMS, 10);
  EXPECT_EQ(g.frame_samples, 110);
  EXPECT_EQ(g.model, 2);
  EXPECT_EQ(g.quiet, 1);
  EXPECT_EQ(g.source_kind, kNaturalSource);
  EXPECT_EQ(g.flutter_percent, 0);
  EXPECT_EQ(g.output_tap, 0);
  EXPECT_EQ(g.sample_count, 100);
  EXPECT_EQ(g.sample_scale, 0.00001);
  channel.m_nUpdateIntervalMS = 7; // the fractional sample is dropped
  // 11025 * 7 / 1000 is 77.175, which becomes 77.
  EXPECT_EQ(configureSynthesis(channel).frame_samples, 77);
}

TEST(SynthesisRun, FillsA2205SampleBlockWithEveryFrameOfTheNewDocument) {
  MyDocument doc = newDocument();
  KlattCarryState carry;
  std::ostringstream log;
  Synthesize(doc, carry, log);
  EXPECT_EQ(log.str(), "strat synthesize\nend synthesize\ndone synthesize\n");

  const Channels& current = doc.m_Channel[kCurrentChannel];
  const std::vector<float> s = samplesOf(current);
  // The new document lasts 200 ms, which is 11025 * 200 / 1000 = 2205 samples. Its 20 frames of
  // 110 samples fill 2200 of them, so the last frame is 2090 to 2199 and the five samples after it
  // stay zero.
  ASSERT_EQ(s.size(), 2205u);
  EXPECT_EQ(current.m_dwFileLength, 2205.0);
  EXPECT_EQ(current.m_dSampleRate, 11025.0);
  EXPECT_GT(peak(s, 2090, 2200), 0.0f) << "the last frame is heard";
  EXPECT_TRUE(allZero(s, 2200, 2205));
  // Samples are 16-bit integers divided by 32768, hence the uneven limits. Multiplying by a power
  // of two is exact in a float, so any fraction found would come from the signal itself.
  for (float v : s) {
    EXPECT_GE(v, -1.0f);
    EXPECT_LE(v, 32767.0f / 32768.0f);
    EXPECT_EQ(v * 32768.0f, std::trunc(v * 32768.0f)) << "whole engine samples";
  }
}

TEST(SynthesisRun, PreviousChannelHoldsTheSignalFromBeforeTheRun) {
  MyDocument doc = newDocument();
  KlattCarryState carry;
  std::ostringstream log;
  Synthesize(doc, carry, log);
  const std::vector<float> first = samplesOf(doc.m_Channel[kCurrentChannel]);
  // Before the first run there is no earlier signal to keep, and the previous channel then gets
  // the new one.
  EXPECT_EQ(samplesOf(doc.m_Channel[kPreviousChannel]), first);

  // Index 0 is the header column, so the loop sets its F0 along with that of the sounding frames.
  for (std::int32_t frame = 0; frame < doc._dataTableDictionary.size(); ++frame)
    doc._dataTableDictionary.setValue({frame, kF0}, 1500);
  Synthesize(doc, carry, log);
  const std::vector<float> second = samplesOf(doc.m_Channel[kCurrentChannel]);
  EXPECT_NE(second, first);
  EXPECT_EQ(samplesOf(doc.m_Channel[kPreviousChannel]), first);
  EXPECT_EQ(doc.m_Channel[kPreviousChannel].m_dwFileLength, 2205.0);
}

TEST(SynthesisRun, FreshStateRepeatsTheSamplesAndSharedStateRunsOn) {
  MyDocument doc = newDocument();
  const std::vector<float> first = synthesizeFresh(doc);
  EXPECT_EQ(synthesizeFresh(doc), first);

  KlattCarryState shared;
  std::ostringstream log;
  // The first of these two runs starts just as a fresh one does; the second starts from the state
  // the first left behind, and that alone makes its samples differ.
  Synthesize(doc, shared, log);
  Synthesize(doc, shared, log);
  EXPECT_NE(samplesOf(doc.m_Channel[kCurrentChannel]), first);
}

TEST(SynthesisRun, AMissingFrameIsSilenceAndTheNextFrameSoundsNormally) {
  MyDocument doc = newDocument();
  const std::vector<float> whole = synthesizeFresh(doc);
  eraseFrame(doc, "100");
  const std::vector<float> gap = synthesizeFresh(doc);
  ASSERT_EQ(gap.size(), 2205u);
  // Keys are frame times in ms and the first frame is "10", so "100" is the tenth frame: samples 9
  // * 110 = 990 up to 1100.
  EXPECT_TRUE(allZero(gap, 990, 1100));
  EXPECT_EQ(std::vector<float>(gap.begin(), gap.begin() + 990),
            std::vector<float>(whole.begin(), whole.begin() + 990));
  // Past the gap the samples need not equal those of the whole document, so they are held to a
  // peak bound only.
  const float after = peak(gap, 1100, 2200);
  EXPECT_GT(after, 0.0f);
  EXPECT_LT(after, 2 * peak(whole, 1100, 2200)) << "no blow-up after the gap";
}

TEST(SynthesisRun, ShownHighFormantRaisesTheRateAndTheBlock) {
  MyDocument doc = newDocument();
  doc.m_Channel[kCurrentChannel].m_Parameters[kB7F].bSelected = 1;
  // The same 200 ms at 22050 Hz are 4410 samples, and 20 frames of 220 end at 4400, so the last
  // frame begins at 4180.
  const std::vector<float> s = synthesizeFresh(doc);
  EXPECT_EQ(s.size(), 4410u);
  EXPECT_EQ(doc.m_Channel[kCurrentChannel].m_dSampleRate, 22050.0);
  EXPECT_GT(peak(s, 4180, 4400), 0.0f);

  // The rate is chosen anew for each run from what is shown, so hiding the parameter brings the
  // short block back.
  doc.m_Channel[kCurrentChannel].m_Parameters[kB7F].bSelected = 0;
  EXPECT_EQ(synthesizeFresh(doc).size(), 2205u);
}

TEST(SynthesisRun, StopsAtTheEndOfTheSignalWhenTheTableIsLonger) {
  MyDocument doc = newDocument();
  doc.m_Channel[kCurrentChannel].m_dLengthMS = 55.0; // 606.375 samples, frames of 110
  const std::vector<float> s = synthesizeFresh(doc);
  ASSERT_EQ(s.size(), 606u);
  // Five whole frames end at 550; the sixth is cut to the 56 samples that still fit.
  EXPECT_GT(peak(s, 550, 606), 0.0f);
}

TEST(SynthesisRun, TheWorkstationsRunsCarryTheirStateOver) {
  MyDocument doc = newDocument();
  std::ostringstream log;
  SynthesisCarry carry;
  // Each run works on a local state, and the commit comes after the signal is installed. Without
  // the commit the second run would start like the first and give the same samples.
  const auto runAndCommit = [&] {
    KlattCarryState state = carry.startOfRun();
    installSynthesis(doc, runSynthesis(prepareSynthesis(doc), state, log), log);
    carry.commit(state);
  };
  runAndCommit();
  const std::vector<float> first = samplesOf(doc.m_Channel[kCurrentChannel]);
  runAndCommit();
  EXPECT_NE(samplesOf(doc.m_Channel[kCurrentChannel]), first);
  EXPECT_EQ(samplesOf(doc.m_Channel[kPreviousChannel]), first);
}

TEST(SynthesisRun, TheDocumentChangesOnlyWhenTheSignalIsInstalled) {
  MyDocument doc = newDocument();
  const std::vector<float> before = synthesizeFresh(doc);
  doc.m_Channel[kCurrentChannel].m_Parameters[kF7].bSelected = 1; // the next run is at 22050 Hz
  const SynthesisInput input = prepareSynthesis(doc);
  // Edits while the run goes on are not heard in it.
  for (std::int32_t frame = 0; frame < doc._dataTableDictionary.size(); ++frame)
    doc._dataTableDictionary.setValue({frame, kAV}, 0);
  KlattCarryState carry;
  std::ostringstream log;
  SynthesisResult result = runSynthesis(input, carry, log);
  // A reference, so the checks after installSynthesis see the new values through it.
  const Channels& current = doc.m_Channel[kCurrentChannel];
  EXPECT_EQ(samplesOf(current), before);
  EXPECT_EQ(current.m_dSampleRate, 11025.0);
  EXPECT_EQ(current.m_bIncraseSampleRate, 0);

  installSynthesis(doc, std::move(result), log);
  EXPECT_EQ(current.m_dSampleRate, 22050.0);
  EXPECT_EQ(current.m_bIncraseSampleRate, 1);
  EXPECT_EQ(current.m_dwFileLength, 4410.0);
  EXPECT_GT(peak(samplesOf(current), 0, 4410), 0.0f) << "the frames as they were when copied";
  EXPECT_EQ(samplesOf(doc.m_Channel[kPreviousChannel]), before);
}

TEST(SynthesisRun, AStoppedRunSynthesizesNoFurtherFrameAndLeavesTheCarryStateToTheNext) {
  MyDocument doc = newDocument();
  const SynthesisInput input = prepareSynthesis(doc);
  std::ostringstream log;
  std::stop_source stop;
  // The stop is requested before the run begins, so not one frame is made. The result still has a
  // block, all zeros.
  stop.request_stop();
  KlattCarryState carry;
  const SynthesisResult stopped = runSynthesis(input, carry, log, stop.get_token());
  const std::span<const float> silent = stopped.samples->as<float>();
  EXPECT_TRUE(std::all_of(silent.begin(), silent.end(), [](float v) { return v == 0.0f; }));

  KlattCarryState fresh;
  // Uses the state the stopped run was given; equality with the run from a fresh state shows that
  // the stopped run did not advance it.
  const SynthesisResult afterStop = runSynthesis(input, carry, log);
  const SynthesisResult first = runSynthesis(input, fresh, log);
  EXPECT_TRUE(std::ranges::equal(afterStop.samples->as<float>(), first.samples->as<float>()))
      << "the next run starts from the state the stopped one was given";
}

TEST(SynthesisRun, ARunThatCannotHaveItsMemoryLeavesBothSignalsAsTheyWere) {
  MyDocument doc = newDocument();
  synthesizeFresh(doc);
  synthesizeFresh(doc);
  // These are shared pointers, so the later comparison is by address. Both runs gave equal
  // samples, and comparing those could not show that a block had been replaced.
  const SharedBlock current = doc.m_Channel[kCurrentChannel].m_hData;
  const SharedBlock previous = doc.m_Channel[kPreviousChannel].m_hData;
  doc.m_Channel[kCurrentChannel].m_dLengthMS = 1e300; // no block of that size exists
  KlattCarryState carry;
  std::ostringstream log;
  EXPECT_THROW(Synthesize(doc, carry, log), VeltranoError);
  EXPECT_EQ(doc.m_Channel[kCurrentChannel].m_hData, current);
  EXPECT_EQ(doc.m_Channel[kPreviousChannel].m_hData, previous);
  EXPECT_EQ(doc.m_Channel[kCurrentChannel].m_dwFileLength, 2205.0);
}

namespace {

// A document of two frames of `intervalMS`, at 22050 Hz when `highRate`.
MyDocument twoFrameDocument(std::int32_t intervalMS, bool highRate) {
  MyDocument doc;
  Channels& current = doc.m_Channel[kCurrentChannel];
  // Length, interval and column count must describe the same two frames, and are set before the
  // table is built: 2000 ms gives a length of 4000 ms.
  current.m_dLengthMS = 2.0 * intervalMS;
  current.m_nUpdateIntervalMS = intervalMS;
  current.m_nColumnNum = 2;
  current.m_Parameters[kB7F].bSelected = highRate ? 1 : 0;
  doc.buildFrameTable();
  return doc;
}

class LongestFrames : public testing::TestWithParam<bool> {};

} // namespace

TEST_P(LongestFrames, SoundToTheirEndAtEitherRateAndLongerOnesAreRefused) {
  const bool highRate = GetParam();
  MyDocument doc = twoFrameDocument(2000, highRate);
  const std::vector<float> s = synthesizeFresh(doc);
  const std::size_t frame = highRate ? 44100 : 22050; // 2000 ms of samples
  ASSERT_EQ(s.size(), 2 * frame);
  // Looking at just the last 300 samples of each frame shows that the sound does not die out
  // before a frame of the greatest length ends.
  EXPECT_GT(peak(s, frame - 300, frame), 0.0f);
  EXPECT_GT(peak(s, 2 * frame - 300, 2 * frame), 0.0f);

  MyDocument longer = twoFrameDocument(2001, highRate);
  KlattCarryState carry;
  std::ostringstream log;
  // A try block instead of EXPECT_THROW, because the error's name and reason are checked as well.
  try {
    Synthesize(longer, carry, log);
    ADD_FAILURE() << "a frame of 2001 ms was synthesized";
  } catch (const VeltranoError& e) {
    EXPECT_EQ(e.name, "Error in synthesis");
    EXPECT_EQ(e.reason,
              "The frame interval of 2001 ms is longer than the 2000 ms a frame may last.");
  }
  EXPECT_EQ(longer.m_Channel[kCurrentChannel].m_hData, nullptr);
  // Even the line that opens a run's log is absent, so the refusal comes before the run starts.
  EXPECT_EQ(log.str(), "");
}

INSTANTIATE_TEST_SUITE_P(SynthesisRun, LongestFrames, testing::Values(false, true),
                         [](const auto& info) { return info.param ? "At22050Hz" : "At11025Hz"; });
