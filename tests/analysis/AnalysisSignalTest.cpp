/*
 * Tests at which rate a channel is analysed and how converted copies are shared. Documents are
 * built from generated tones; analysisSignal() must bring a model down to the synthesis rate when
 * it is faster, and otherwise hand out the recorded block itself. Comparing block pointers tells a
 * reused copy from a new conversion. The later tests take an AnalysisSource to another thread
 * while its document changes, and drive RateCopies directly with counting and failing converters.
 */
#include "analysis/AnalysisSignal.h"

#include "document/MyDocument.h"
#include "document/VeltranoError.h"
#include "document/WaveFile.h"
#include "dsp/Resampling.h"

#include <atomic>
#include <cmath>
#include <gtest/gtest.h>
#include <latch>
#include <numbers>
#include <thread>
#include <vector>

namespace {

// `seconds` of a 300 Hz tone recorded at `rate`, as a WAV file.
std::vector<std::byte> toneFile(double rate, double seconds) {
  // The count is cut to whole samples: half a second at 11025 Hz is 5512.5, so 5512 are written.
  std::vector<float> tone(static_cast<std::size_t>(rate * seconds));
  for (std::size_t i = 0; i < tone.size(); ++i)
    tone[i] = static_cast<float>(0.5 * std::sin(2.0 * std::numbers::pi * 300.0 * i / rate));
  return waveFileBytes(tone, static_cast<std::uint32_t>(rate));
}

// A document whose model is half a second of the tone at `rate`, opened as the workstation
// opens a recording; `highFormantShown` shows b7f.
MyDocument documentWithModel(double rate, bool highFormantShown) {
  MyDocument doc;
  // EXPECT and not ASSERT, because a fatal assertion can stand only in a function that returns
  // void.
  EXPECT_EQ(doc.Read_WAVE_FileType(toneFile(rate, 0.5)), 0);
  // The flag is set on the current channel, not on the model: the parameters shown there decide
  // the synthesis rate, and with it the rate at which the model is analysed.
  doc.getChannel(kCurrentChannel).m_Parameters[kB7F].bSelected = highFormantShown ? 1 : 0;
  return doc;
}

// The expected analysedRate is the lower of the model's rate and the synthesis rate, which is
// 22050 with a high formant shown and 11025 without. A 16000 Hz model with one shown therefore
// stays at 16000.
struct RateCase {
  double modelRate;
  bool highFormantShown;
  double analysedRate;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// RateCase.
void PrintTo(const RateCase& c, std::ostream* os) {
  *os << c.modelRate << " Hz" << (c.highFormantShown ? " with f6-f8 shown" : "");
}

class ModelAnalysis : public testing::TestWithParam<RateCase> {};

TEST_P(ModelAnalysis, RunsAtTheSynthesisRateWhenTheModelIsFaster) {
  const RateCase c = GetParam();
  const MyDocument doc = documentWithModel(c.modelRate, c.highFormantShown);
  const Channels& model = doc.getChannel(kModelChannel);
  // Taken before the analysis, so that the checks below notice if the channel's block was
  // exchanged.
  const SharedBlock recorded = model.m_hData;

  const SharedSignal signal = analysisSignal(doc, kModelChannel);

  EXPECT_EQ(signal.sampleRate, c.analysedRate);
  // One sample of tolerance, since half a second need not be a whole count: 0.5 * 11025 = 5512.5.
  EXPECT_NEAR(static_cast<double>(signal.count), 0.5 * c.analysedRate, 1.0) << "half a second";
  // Checks both directions: equal rates must share the recorded block, and differing rates must
  // not.
  EXPECT_EQ(signal.samples == recorded, c.analysedRate == c.modelRate)
      << "a model at or below the synthesis rate is its own samples";
  // Playback takes the model as it was recorded.
  EXPECT_EQ(model.m_hData, recorded);
  EXPECT_EQ(model.m_dSampleRate, c.modelRate);
  EXPECT_EQ(model.m_dwFileLength, std::trunc(0.5 * c.modelRate));
}

INSTANTIATE_TEST_SUITE_P(
    Rates, ModelAnalysis,
    testing::Values(RateCase{48000.0, false, 11025.0}, RateCase{44100.0, false, 11025.0},
                    RateCase{22050.0, false, 11025.0}, RateCase{48000.0, true, 22050.0},
                    RateCase{22050.0, true, 22050.0}, RateCase{16000.0, true, 16000.0},
                    RateCase{11025.0, false, 11025.0}, RateCase{8000.0, false, 8000.0}));

TEST(ModelAnalysis, ConvertsOncePerModelAndRateAndANewModelGetsItsOwn) {
  MyDocument doc = documentWithModel(48000.0, false);
  const SharedSignal low = analysisSignal(doc, kModelChannel);
  EXPECT_EQ(analysisSignal(doc, kModelChannel).samples, low.samples);

  ParameterSet& shown = doc.getChannel(kCurrentChannel).m_Parameters;
  shown[kF6].bSelected = 1;
  const SharedSignal high = analysisSignal(doc, kModelChannel);
  EXPECT_EQ(high.sampleRate, 22050.0);
  shown[kF6].bSelected = 0;
  // The copy at 11025 has to survive the conversion to 22050 made in between.
  EXPECT_EQ(analysisSignal(doc, kModelChannel).samples, low.samples) << "kept for each rate";

  ASSERT_EQ(doc.Read_WAVE_FileType(toneFile(48000.0, 0.25)), 0);
  const SharedSignal replaced = analysisSignal(doc, kModelChannel);
  // `low` still holds the old block, so its address cannot have been reused and the pointers
  // differ only if the new model got a copy of its own.
  EXPECT_NE(replaced.samples, low.samples);
  EXPECT_NEAR(static_cast<double>(replaced.count), 0.25 * 11025.0, 1.0);
}

TEST(ModelAnalysis, OtherChannelsAreAnalysedAsTheyAre) {
  MyDocument doc = documentWithModel(48000.0, false);
  Channels& previous = doc.getChannel(kPreviousChannel);
  previous.m_hData = doc.getChannel(kModelChannel).m_hData;
  // 24000 samples at 48000 Hz are the half second that the borrowed block holds. The rate is above
  // the synthesis rate, yet no conversion may follow, as this is not the model channel.
  previous.m_dwFileLength = 24000.0;
  previous.m_dSampleRate = 48000.0;
  const SharedSignal signal = analysisSignal(doc, kPreviousChannel);
  EXPECT_EQ(signal.samples, previous.m_hData);
  EXPECT_EQ(signal.sampleRate, 48000.0);
}

TEST(ModelAnalysis, AModelTooFastToConvertIsRefused) {
  // No recording that opens is this fast; a channel filled some other way could be.
  MyDocument doc;
  Channels& model = doc.getChannel(kModelChannel);
  // The block's size and the file length agree, so that the rate is the one unusual thing about
  // this channel.
  model.m_hData = std::make_shared<MemoryBlock>(40000 * sizeof(float));
  model.m_dwFileLength = 40000;
  model.m_dSampleRate = 4000000.0;
  EXPECT_THROW(analysisSignal(doc, kModelChannel), VeltranoError);
}

TEST(ModelAnalysis, ASourceConvertsOnAnyThreadTheModelAndRateItWasTakenWith) {
  MyDocument doc = documentWithModel(48000.0, false);
  const AnalysisSource source = analysisSource(doc, kModelChannel);
  // Shares the first model's block, which keeps its samples available for the comparison after the
  // document has read another recording.
  const SharedSignal recorded = sharedSignalOf(doc.getChannel(kModelChannel));
  EXPECT_EQ(source.recorded.samples, recorded.samples) << "nothing converted yet";

  // The document goes on: another model, another rate.
  ASSERT_EQ(doc.Read_WAVE_FileType(toneFile(48000.0, 0.25)), 0);
  doc.getChannel(kCurrentChannel).m_Parameters[kF6].bSelected = 1;

  SharedSignal converted;
  // Joined before `converted` is read, so the write on the other thread is finished by then.
  std::jthread([&] { converted = source.signal(); }).join();
  EXPECT_EQ(converted.sampleRate, 11025.0);
  EXPECT_NEAR(static_cast<double>(converted.count), 0.5 * 11025.0, 1.0);
  // Sample 1000 lies well inside the roughly 5512 converted ones. Exact equality is meant: both
  // sides come from the same conversion of the same samples.
  EXPECT_EQ(converted.span()[1000], resampledSignal(recorded, 11025.0).span()[1000]);

  // The document itself answers with its new state, while the source above kept the old model and
  // rate.
  const SharedSignal now = analysisSignal(doc, kModelChannel);
  EXPECT_EQ(now.sampleRate, 22050.0);
  EXPECT_NEAR(static_cast<double>(now.count), 0.25 * 22050.0, 1.0);
}

// The document is static and thus built once, even when several threads call this first at the
// same time, so all callers pass the same model.
SharedSignal fastModel() {
  static const MyDocument doc = documentWithModel(48000.0, false);
  return sharedSignalOf(doc.getChannel(kModelChannel));
}

TEST(RateCopies, CallersOnManyThreadsShareOneConversion) {
  RateCopies copies;
  // Atomic because the converter runs on the callers' threads, and on several at once if sharing
  // fails.
  std::atomic<int> conversions = 0;
  const RateCopies::Convert counted = [&](const SharedSignal& signal, double rate) {
    ++conversions;
    return resampledSignal(signal, rate);
  };
  constexpr int kCallers = 8;
  // Holds each thread back until the eighth has arrived, so that their requests overlap instead of
  // finding a finished copy.
  std::latch start(kCallers);
  // Sized beforehand: each thread writes its own element, and the vector never grows under them.
  std::vector<SharedSignal> results(kCallers);
  {
    // The inner scope ends with the jthreads' destructors, which join; the count and the results
    // are final before they are checked.
    std::vector<std::jthread> callers;
    for (int i = 0; i < kCallers; ++i)
      callers.emplace_back([&, i] {
        start.arrive_and_wait();
        results[i] = copies.at(fastModel(), 11025.0, counted);
      });
  }
  EXPECT_EQ(conversions, 1);
  for (const SharedSignal& r : results) {
    EXPECT_EQ(r.samples, results[0].samples);
    EXPECT_EQ(r.sampleRate, 11025.0);
  }
}

TEST(RateCopies, AFailedConversionIsTriedAgainByTheNextCaller) {
  RateCopies copies;
  int calls = 0;
  const RateCopies::Convert failingOnce = [&](const SharedSignal& signal, double rate) {
    if (++calls == 1) throw VeltranoError("Memory Error", "Unable to allocate memory");
    return resampledSignal(signal, rate);
  };
  EXPECT_THROW(copies.at(fastModel(), 11025.0, failingOnce), VeltranoError);
  const SharedSignal second = copies.at(fastModel(), 11025.0, failingOnce);
  EXPECT_EQ(second.sampleRate, 11025.0);
  // Two calls show that the failure was not kept as the answer for this signal and rate.
  EXPECT_EQ(calls, 2);
}

} // namespace
