/*
 * Checks the FFT and LPC curves computed for one stretch of a signal. Most tests go through
 * analysed(), which runs PerformFFTLPCChan on plain samples; the last ones call computeFFTLPC,
 * which takes a synthesis and a model signal in one request. Which samples a curve depends on is
 * found by changing one sample and comparing the levels before and after. Other tests cover the
 * lengths and starts of stretches, the normalised levels, and silent, short, non-finite or
 * oversized input.
 */
#include "dsp/SpectrumAnalysis.h"

#include "TestSignals.h"
#include "document/VeltranoError.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <memory>
#include <random>
#include <stop_token>
#include <vector>

namespace {

constexpr double kRate = 11025.0;

// The settings a document at 11025 Hz starts with: N = 256, a 23 ms window, 5000 Hz, order 14.
AnalysisSettings settingsAt11025() {
  return AnalysisSettings::forSampleRate(kRate);
}

// The fixed seed makes each call with the same arguments return the same samples, which the
// before-and-after comparisons rely on.
std::vector<float> noise(std::size_t length, unsigned seed = 3) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<float> uniform(-0.5f, 0.5f);
  std::vector<float> x(length);
  for (float& v : x)
    v = uniform(random);
  return x;
}

SharedSignal signalOf(const std::vector<float>& samples, double rate) {
  auto block = std::make_shared<MemoryBlock>(samples.size() * sizeof(float));
  std::copy(samples.begin(), samples.end(), block->as<float>().begin());
  return {block, samples.size(), rate};
}

// Each call has its own CMathFunc, so no state passes from one analysis to the next through it.
// Tests that index the curves up to 790 rely on the default number of points.
ChannelSpectrum analysed(const std::vector<float>& samples, std::int64_t start,
                         const AnalysisSettings& settings = settingsAt11025(), int points = 790) {
  CMathFunc math;
  return PerformFFTLPCChan(samples, kRate, start, settings, points, math);
}

TEST(SpectrumAnalysis, At11025HzTheWindowIs254SamplesAndTheLpcFrame154) {
  const AnalysisSettings s = settingsAt11025();
  // The expected lengths follow from these three settings; if the defaults change, the test stops
  // here and shows the cause.
  ASSERT_EQ(s.m_nFFTWindowLength, 256);
  ASSERT_EQ(s.m_nFFTAppliedWindowLength, 23);
  ASSERT_EQ(s.m_nLPCNumberofCoefficients, 14);
  const ChannelSpectrum channel = analysed(noise(2000), 500, s);
  EXPECT_EQ(channel.analysedSamples, 254); // trunc(253.575 + 0.5)
  EXPECT_EQ(channel.lpcFrameSamples, 154); // trunc(11.025 * 14)
  EXPECT_EQ(channel.start, 500);
}

struct StretchCase {
  int appliedMS;
  int order;
  double rate;
  int n;
  int nL;
};

class StretchLengths : public testing::TestWithParam<StretchCase> {};

// The two lengths round differently: 11 ms at 22050 Hz is 242.55 samples and gives 243, while
// order 26 is 573.3 and gives 573. Negative settings give 0, not a negative length.
TEST_P(StretchLengths, RoundTheWindowAndTruncateTheLpcFrame) {
  const StretchCase c = GetParam();
  EXPECT_EQ(analysedStretch(c.appliedMS, c.rate), c.n);
  EXPECT_EQ(lpcFrameLength(c.order, c.rate), c.nL);
}

INSTANTIATE_TEST_SUITE_P(Rates, StretchLengths,
                         testing::Values(StretchCase{23, 14, 11025.0, 254, 154},
                                         StretchCase{11, 26, 22050.0, 243, 573},
                                         StretchCase{5, 48, 44100.0, 221, 2116},
                                         StretchCase{0, 0, 11025.0, 0, 0},
                                         StretchCase{-5, -3, 11025.0, 0, 0}));

// Changing one sample at `offset` from the start of the stretch: does the curve change?
bool changesFFT(int offset, const AnalysisSettings& settings = settingsAt11025()) {
  std::vector<float> samples = noise(3000);
  const ChannelSpectrum before = analysed(samples, 1000, settings);
  // The stretch starts at 1000, so an offset of -1 is still a valid sample, the one just before
  // it.
  samples[1000 + offset] += 0.4f;
  // Exact comparison is intended: a sample that is not read leaves every level identical, and a
  // tolerance could hide a small influence.
  return analysed(samples, 1000, settings).fft.levels != before.fft.levels;
}
bool changesLPC(int offset, const AnalysisSettings& settings = settingsAt11025()) {
  std::vector<float> samples = noise(3000);
  const ChannelSpectrum before = analysed(samples, 1000, settings);
  samples[1000 + offset] += 0.4f;
  // As above, but for the envelope, whose frame has a different length from the window.
  return analysed(samples, 1000, settings).lpc.levels != before.lpc.levels;
}

TEST(SpectrumAnalysis, TheSpectrumSeesTheAppliedWindowOfTheFrameAndNotTheTwoPaddingZeros) {
  // 254 analysed samples of the 256 transformed: the last two are zero, whatever the signal.
  EXPECT_FALSE(changesFFT(-1));
  EXPECT_TRUE(changesFFT(0));
  EXPECT_TRUE(changesFFT(253));
  EXPECT_FALSE(changesFFT(254));
  EXPECT_FALSE(changesFFT(255));
  EXPECT_FALSE(changesFFT(256));
}

TEST(SpectrumAnalysis, AnAppliedWindowLongerThanTheTransformIsCutToIt) {
  AnalysisSettings s = settingsAt11025();
  s.m_nFFTAppliedWindowLength = 50; // 551 samples, of which the first 256 are transformed
  EXPECT_TRUE(changesFFT(255, s));
  EXPECT_FALSE(changesFFT(256, s));
}

TEST(SpectrumAnalysis, TheEnvelopeSeesThe154SampleFrameAndThePreEmphasisOneMore) {
  EXPECT_TRUE(changesLPC(0));
  EXPECT_TRUE(changesLPC(153));
  EXPECT_TRUE(changesLPC(154)); // the pre-emphasis of sample 153 reads sample 154
  EXPECT_FALSE(changesLPC(155));
  AnalysisSettings plain = settingsAt11025();
  // Without pre-emphasis no sample after the frame is needed, so the last one that counts moves
  // from 154 to 153.
  plain.m_dPreEmphasis = 0.0;
  EXPECT_TRUE(changesLPC(153, plain));
  EXPECT_FALSE(changesLPC(154, plain));
}

TEST(SpectrumAnalysis, AnLpcFrameLongerThanTheWindowTakesZerosPastIt) {
  AnalysisSettings s = settingsAt11025();
  s.m_nLPCNumberofCoefficients = 40; // 441 samples, of the 254 the window holds
  EXPECT_TRUE(changesLPC(253, s));
  // Offset 254 lies inside the 441-sample frame but past the window's last sample, 253, so a zero
  // stands there whatever the signal holds.
  EXPECT_FALSE(changesLPC(254, s));
}

TEST(SpectrumAnalysis, LevelsAreNormalisedToTheirLowestAndTheEnvelopeIsTurnedOver) {
  const std::vector<float> samples = noise(2000);
  const ChannelSpectrum channel = analysed(samples, 700);
  for (const SpectrumCurve* curve : {&channel.fft, &channel.lpc}) {
    ASSERT_EQ(curve->levels.size(), 790u);
    EXPECT_EQ(curve->minimum, 0.0);
    // The lowest level minus itself is exactly 0, so no tolerance is needed.
    EXPECT_EQ(*std::min_element(curve->levels.begin(), curve->levels.end()), 0.0);
    EXPECT_DOUBLE_EQ(*std::max_element(curve->levels.begin(), curve->levels.end()), curve->maximum);
    EXPECT_TRUE(curve->drawable());
  }

  // The envelope is the inverse filter's levels from its highest: its peaks are the filter's
  // valleys.
  const AnalysisSettings s = settingsAt11025();
  // DoLPC works in place: samples go in and 790 levels come out of the same array, which must
  // therefore be longer than the frame. The 164 samples copied cover the 154 of the frame and the
  // one more that pre-emphasis reads.
  std::vector<double> frame(1000, 0.0);
  std::copy(samples.begin() + 700, samples.begin() + 700 + 164, frame.begin());
  CMathFunc math;
  math.DoLPC(frame, 14, 154, s.m_dPreEmphasis, 1, true, 790, 5000, kRate, false, false);
  const double highest = *std::max_element(frame.begin(), frame.begin() + 790);
  // Ten points spread over the curve, 0 to 711. Subtracting from the highest level turns the curve
  // over and puts its lowest point at 0.
  for (int i = 0; i < 790; i += 79)
    EXPECT_NEAR(channel.lpc.levels[i], highest - frame[i], 1e-9) << i;
}

TEST(SpectrumAnalysis, TheEnvelopePeaksAtTheFormantsOfAVowel) {
  const std::vector<float> samples =
      vowel(3000, 100, kRate, {{700.0, 80.0}, {1200.0, 90.0}, {2600.0, 120.0}});
  const ChannelSpectrum channel = analysed(samples, 1105);
  const std::vector<double>& lpc = channel.lpc.levels;
  std::vector<double> peaks; // Hz
  // Points are 5000 / 790 = 6.3 Hz apart. The strict test on the left and the loose one on the
  // right count a flat top once, at its left end; the two end points lack a neighbour and are left
  // out.
  for (int i = 1; i + 1 < 790; ++i)
    if (lpc[i] > lpc[i - 1] && lpc[i] >= lpc[i + 1]) peaks.push_back(i * 5000.0 / 790);
  // Each formant needs a peak within 8 percent, so 700 Hz accepts 644 to 756 Hz. Additional peaks
  // elsewhere do not fail the test.
  for (const double formant : {700.0, 1200.0, 2600.0})
    EXPECT_TRUE(std::any_of(peaks.begin(), peaks.end(), [&](double hz) {
      return std::fabs(hz - formant) < 0.08 * formant;
    })) << formant;
}

TEST(SpectrumAnalysis, ASilentFrameHasNothingToDraw) {
  const ChannelSpectrum channel = analysed(std::vector<float>(3000, 0.0f), 1000);
  EXPECT_EQ(channel.fft.maximum, 0.0); // m_dFFTMAX
  EXPECT_EQ(channel.lpc.maximum, 0.0);
  EXPECT_FALSE(channel.fft.drawable());
  EXPECT_FALSE(channel.lpc.drawable());
}

TEST(SpectrumAnalysis, AStretchPastTheEndOfTheSignalIsZeroThere) {
  // From 1000 on there are only 100 samples, so the other 154 of the 254 have to be supplied as
  // zeros.
  const std::vector<float> samples = noise(1100);
  std::vector<float> extended = samples;
  extended.resize(3000, 0.0f);
  const ChannelSpectrum cut = analysed(samples, 1000);
  const ChannelSpectrum padded = analysed(extended, 1000);
  EXPECT_EQ(cut.fft.levels, padded.fft.levels);
  EXPECT_EQ(cut.lpc.levels, padded.lpc.levels);
  // This start lies past the last sample, so the whole stretch is zero and behaves like silence.
  EXPECT_FALSE(analysed(samples, 5000).fft.drawable());
}

TEST(SpectrumAnalysis, SamplesThatAreNotFiniteGiveNothingToDraw) {
  std::vector<float> samples = noise(2000);
  // Offset 100 of the stretch lies in both the 254-sample window and the 154-sample LPC frame, so
  // the value reaches both curves.
  samples[1100] = std::numeric_limits<float>::quiet_NaN();
  const ChannelSpectrum channel = analysed(samples, 1000);
  EXPECT_FALSE(channel.fft.drawable());
  EXPECT_FALSE(channel.lpc.drawable());
  samples[1100] = std::numeric_limits<float>::infinity();
  EXPECT_FALSE(analysed(samples, 1000).fft.drawable());
}

TEST(SpectrumAnalysis, AnLpcFrameTooLongToAnalyseIsRefusedWithWhatToDo) {
  AnalysisSettings s = settingsAt11025();
  // At 11.025 samples per coefficient this asks for a frame of 11025000 samples.
  s.m_nLPCNumberofCoefficients = 1'000'000;
  try {
    analysed(noise(2000), 0, s);
    FAIL() << "no error";
  } catch (const VeltranoError& error) {
    EXPECT_NE(error.reason.find("lower the number of LPC coefficients"), std::string::npos);
  }
}

struct FrameStartCase {
  int column;
  int intervalMS;
  double rate;
  std::int64_t start;
};

class FrameStarts : public testing::TestWithParam<FrameStartCase> {};

TEST_P(FrameStarts, AreWholeFramesOfTheSynthesisRun) {
  const FrameStartCase c = GetParam();
  EXPECT_EQ(synthesisFrameStart(c.column, c.intervalMS, c.rate), c.start);
}

// 10 ms at 11025 Hz is 110 samples a frame, not 110.25: frame 1000 of a 10-s table starts
// 249 samples before (column - 1) * length / N would put it.
INSTANTIATE_TEST_SUITE_P(Grids, FrameStarts,
                         testing::Values(FrameStartCase{1, 10, 11025.0, 0},
                                         FrameStartCase{2, 10, 11025.0, 110},
                                         FrameStartCase{1000, 10, 11025.0, 109890},
                                         FrameStartCase{3, 10, 22050.0, 440},
                                         FrameStartCase{5, 7, 11025.0, 308}));

TEST(SpectrumAnalysis, TheModelIsAnalysedAtTheSameMomentInItsOwnSamples) {
  EXPECT_EQ(sameMoment(3300, 11025.0, 44100.0), 13200);
  EXPECT_EQ(sameMoment(3300, 11025.0, 8000.0), 2394); // trunc(2394.55...)
  EXPECT_EQ(sameMoment(3300, 11025.0, 11025.0), 3300);

  FFTLPCRequest request;
  request.synthesis = signalOf(noise(20000), 11025.0);
  // 80000 samples at 44100 Hz last as long as 20000 at 11025 Hz, about 1.8 s, so the moment lies
  // inside both signals.
  request.model = signalOf(noise(80000, 5), 44100.0);
  request.synthesisStart = 3300;
  request.settings = settingsAt11025();
  request.points = 400;
  const FFTLPCSpectra spectra = computeFFTLPC(request);
  // Both results are optional; the assertion keeps the test from dereferencing an empty one.
  ASSERT_TRUE(spectra.synthesis && spectra.model);
  EXPECT_EQ(spectra.points, 400);
  EXPECT_EQ(spectra.synthesis->start, 3300);
  EXPECT_EQ(spectra.model->start, 13200);
  EXPECT_EQ(spectra.model->analysedSamples, 1014); // 23 ms at 44100 Hz
  EXPECT_EQ(spectra.model->fft.levels.size(), 400u);
}

TEST(SpectrumAnalysis, AChannelWithoutSamplesIsNotAnalysed) {
  FFTLPCRequest request;
  request.synthesis = signalOf(noise(5000), kRate);
  request.settings = settingsAt11025();
  request.points = 100;
  const FFTLPCSpectra spectra = computeFFTLPC(request);
  EXPECT_TRUE(spectra.synthesis.has_value());
  EXPECT_FALSE(spectra.model.has_value());

  std::stop_source stop;
  // The model now has samples, so only the stop can explain its absence. Requesting the stop
  // before the call keeps the outcome independent of timing.
  request.model = signalOf(noise(5000), kRate);
  stop.request_stop();
  EXPECT_FALSE(computeFFTLPC(request, stop.get_token()).model.has_value())
      << "a stopped run ends before the model";
}

} // namespace
