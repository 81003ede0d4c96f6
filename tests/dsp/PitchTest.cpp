/*
 * Checks the pitch analysis from its transforms up to the finished track. Pulse trains have a
 * known period, so the estimate of a single frame can be compared with the sample rate over that
 * period. The steps that clean a track are tested alone on short lists, then the whole run with
 * several thread counts and with stops before and during it. At the end the real-input transform
 * and the power levels are held against plainer calculations of the same values.
 */
#include "TestSignals.h"
#include "dsp/CMathFunc.h"
#include "dsp/DspMath.h"
#include "dsp/PitchTrack.h"
#include "dsp/PowerLevels.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <span>
#include <stop_token>
#include <thread>
#include <vector>

namespace {

struct PulseCase {
  double sampleRate;
  int period;
  double lowHz;
  double highHz;
  double expected; // Hz, 0 for none
};

class PitchOfAPulseTrain : public testing::TestWithParam<PulseCase> {};

TEST_P(PitchOfAPulseTrain, IsTheSampleRateOverTheWholePeriod) {
  const PulseCase c = GetParam();
  const std::vector<float> x = pulseTrain(4000, c.period);
  // A window of 35 ms, 385 samples at 11025 Hz. At 48000 Hz it would be 1680, more than the
  // transform's 1024 points, hence the limit in the call.
  const int nwin = static_cast<int>(c.sampleRate * 0.035);
  CMathFunc math;
  const double f = math.DoPitchCepstrumNewFloat(x, 100.0, c.sampleRate, c.lowHz, c.highHz, 1024,
                                                std::min(nwin, 1024));
  EXPECT_DOUBLE_EQ(f, c.expected);
}

// The search runs over whole lags, but the frequency is tested against the limits afterwards:
// 11025 / 500 = 22.05 lets lag 22 be tried, yet 11025 / 22 = 501.1 Hz is above 500 and gives 0.
// With 502 Hz as the upper limit the same lag counts.
INSTANTIATE_TEST_SUITE_P(
    Cases, PitchOfAPulseTrain,
    testing::Values(PulseCase{11025.0, 90, 50, 500, 11025.0 / 90}, // 122.5 Hz
                    PulseCase{11025.0, 50, 50, 500, 11025.0 / 50}, // 220.5 Hz
                    PulseCase{22050.0, 147, 50, 500, 150.0},       // 150 Hz
                    PulseCase{11025.0, 22, 50, 500, 0.0},          // 501.1 Hz: just above
                    PulseCase{11025.0, 22, 50, 502, 11025.0 / 22}, // inside once widened
                    PulseCase{48000.0, 400, 50, 500, 120.0}));     // qHigh limited to 512

TEST(DoPitchCepstrumNewFloat, RejectsUnsupportedTransformSizes) {
  const std::vector<float> x = pulseTrain(4000, 90);
  CMathFunc math;
  // Too small, no power of two, and too large. The answer -1 keeps a refused size apart from 0,
  // which means no pitch.
  for (const int nfft : {64, 1000, 8192})
    EXPECT_EQ(math.DoPitchCepstrumNewFloat(x, 0, 11025.0, 50, 500, nfft, 385), -1.0) << nfft;
  for (const int nfft : {128, 256, 512, 2048, 4096})
    EXPECT_GE(math.DoPitchCepstrumNewFloat(x, 0, 11025.0, 50, 500, nfft, 100), 0.0) << nfft;
}

TEST(DoPitchCepstrumNewFloat, AFrameAtTheEndReadsOnlyTheSamples) {
  // The samples lie inside a larger buffer of NaN: any read past the end would poison the
  // result; zero padding gives the same answer as explicit zeros.
  std::vector<float> buffer(3000, std::numeric_limits<float>::quiet_NaN());
  const std::vector<float> x = pulseTrain(2000, 90);
  std::copy(x.begin(), x.end(), buffer.begin());
  std::vector<float> padded = x;
  padded.resize(3000, 0.0f);
  CMathFunc math;
  // In turn: a window wholly inside the samples, one starting between two samples and running past
  // the end, one on the last sample, and one that starts beyond them.
  for (const double start : {1500.0, 1800.5, 1999.0, 2500.0}) {
    const double inside = math.DoPitchCepstrumNewFloat(std::span(buffer).first(2000), start,
                                                       11025.0, 50, 500, 1024, 385);
    const double zeros = math.DoPitchCepstrumNewFloat(padded, start, 11025.0, 50, 500, 1024, 385);
    EXPECT_EQ(inside, zeros) << start;
  }
}

TEST(PitchWindow, IsCutToFit1024Samples) {
  EXPECT_EQ(pitchWindowSamples(22050.0, 40.0), 882);
  // 50 ms would be 1102 samples. 46 ms is the longest whole number of milliseconds that fits:
  // 22050 * 0.046 = 1014.3, while 47 ms would give 1036.
  EXPECT_EQ(pitchWindowSamples(22050.0, 50.0), 1014); // 46 ms
  EXPECT_EQ(pitchWindowSamples(11025.0, 35.0), 385);
  EXPECT_EQ(pitchWindowSamples(44100.0, 35.0), 1014); // 23 ms
}

TEST(PitchTrackSteps, RejectIsolatedValues) {
  const std::vector<double> raw = {120, 120, 200, 121, 122, 0, 30, 40, 0};
  // Filled with -1 so that a frame the function fails to write shows up, the first and last
  // included.
  std::vector<double> track(raw.size(), -1.0);
  rejectIsolatedValues(raw, 50, track);
  // 200 is 80 away; its neighbours are too. Next to an unvoiced frame only values below the
  // deviation survive.
  EXPECT_EQ(track, (std::vector<double>{0, 0, 0, 0, 0, 0, 30, 40, 0}));
  std::vector<double> strict(5);
  rejectIsolatedValues(std::vector<double>{120, 120, 170, 120, 120}, 50, strict);
  EXPECT_EQ(strict[2], 0.0); // exactly the deviation is too far
  rejectIsolatedValues(std::vector<double>{120, 120, 169.5, 120, 120}, 50, strict);
  EXPECT_EQ(strict[2], 169.5); // 49.5 truncates to 49
}

TEST(PitchTrackSteps, SmoothingAveragesForwardWithUnsmoothedNeighbours) {
  // Frame 0 becomes (100 + 110 + 120) / 3 = 110. Frames 2 and 3 have the unvoiced 0 among their
  // three values and stay as they are. Frame 5 would average to 150, but the loop ends before it.
  std::vector<double> track = {100, 110, 120, 130, 0, 140, 150, 160};
  smoothPitchTrack(track);
  // i = 0 ... 4; frame 1 averages the unsmoothed 110, 120, 130.
  EXPECT_EQ(track, (std::vector<double>{110, 120, 120, 130, 0, 140, 150, 160}));
}

TEST(PitchTrackSteps, EnergyGateAtZeroAndHundredPercent) {
  std::vector<float> samples(40, 0.0f);
  for (int i = 10; i < 20; ++i)
    samples[i] = 0.5f;
  for (int i = 20; i < 30; ++i)
    samples[i] = 0.1f;
  std::vector<double> energy(4);
  std::vector<double> track = {100, 100, 100, 100};
  // Frames of ten samples have the mean squares 0, 0.25, 0.01 and 0. A frame must lie strictly
  // above the gate: at 0 percent the silent ones still fall, and at 100 percent even the loudest
  // does.
  gatePitchTrackByEnergy(samples, 10.0, 0.0, energy, track);
  EXPECT_EQ(track, (std::vector<double>{0, 100, 100, 0}));
  EXPECT_NEAR(energy[1], 0.25, 1e-12);
  // The gate overwrites the track in place, so it has to be filled again.
  track = {100, 100, 100, 100};
  gatePitchTrackByEnergy(samples, 10.0, 100.0, energy, track);
  EXPECT_EQ(track, (std::vector<double>{0, 0, 0, 0}));
}

TEST(PitchTrack, ShortSignalsAndAZeroStepGiveAnEmptyTrack) {
  AnalysisSettings settings = AnalysisSettings::forSampleRate(11025.0);
  const std::vector<float> x = pulseTrain(220, 90); // two 10 ms steps
  const PitchTrack shortTrack = computePitchTrack(x, 11025.0, settings);
  EXPECT_EQ(shortTrack.m_nFrameCount, 0);
  EXPECT_TRUE(shortTrack.m_hdPitchFile.empty());
  // An empty track is still a finished result; the flag is false only for a run that was stopped.
  EXPECT_TRUE(shortTrack.m_bHavePitch);
  settings.m_dPitchStepSize = 0.0;
  EXPECT_EQ(computePitchTrack(pulseTrain(11025, 90), 11025.0, settings).m_nFrameCount, 0);
  settings.m_dPitchStepSize = -5.0;
  EXPECT_EQ(computePitchTrack(pulseTrain(11025, 90), 11025.0, settings).m_nFrameCount, 0);
  // A step shorter than one sample (0.55 here) steps no frame forward: no track either.
  settings.m_dPitchStepSize = 0.05;
  EXPECT_EQ(computePitchTrack(pulseTrain(11025, 90), 11025.0, settings).m_nFrameCount, 0);
  EXPECT_EQ(computePitchTrack({}, 11025.0, AnalysisSettings{}).m_nFrameCount, 0);
}

// One second of 122.5 Hz and half a second of silence.
std::vector<float> voicedThenSilent() {
  std::vector<float> x = pulseTrain(11025, 90);
  x.resize(11025 + 5512, 0.0f);
  return x;
}

TEST(PitchTrack, FollowsAPulseTrainAndIsTheSameOnAnyNumberOfThreads) {
  const std::vector<float> x = voicedThenSilent();
  const AnalysisSettings settings = AnalysisSettings::forSampleRate(11025.0);
  const PitchTrack track = computePitchTrack(x, 11025.0, settings, 1);
  // 16537 samples over 110.25 per step are 149.99, cut to 149, and one less makes 148 frames.
  ASSERT_EQ(track.m_nFrameCount, static_cast<int>(x.size() / 110.25) - 1);
  EXPECT_EQ(track.m_hdPitchFile[0], 0.0);
  // The voice ends at frame 100, but a window covers about 3.5 steps, so the frames just before it
  // already reach into the silence. Frames 95 to 100 are therefore left unchecked.
  for (int i = 1; i < 95; ++i)
    EXPECT_DOUBLE_EQ(track.m_hdPitchFile[i], 11025.0 / 90) << i;
  for (int i = 101; i < track.m_nFrameCount; ++i)
    EXPECT_EQ(track.m_hdPitchFile[i], 0.0) << i;
  // Compared for equality: sharing the frames among threads must not change a single bit.
  for (const int threads : {2, 3, 8})
    EXPECT_EQ(computePitchTrack(x, 11025.0, settings, threads).m_hdPitchFile, track.m_hdPitchFile);
}

TEST(PitchTrack, AStopBeforeTheRunLeavesItIncompleteWithNoFrameEstimated) {
  const std::vector<float> x = voicedThenSilent();
  std::stop_source source;
  source.request_stop();
  PitchWorkspace workspace;
  PitchTrack track;
  computePitchTrackInto(x, 11025.0, AnalysisSettings::forSampleRate(11025.0), workspace, track, 4,
                        source.get_token());
  EXPECT_FALSE(track.m_bHavePitch);
  // The raw estimates still hold their zeros, so no thread took up a frame before looking at the
  // token.
  EXPECT_EQ(std::count(workspace.raw.begin(), workspace.raw.end(), 0.0),
            static_cast<long>(workspace.raw.size()));
}

TEST(PitchTrack, ATokenThatNeverFiresGivesTheSameTrack) {
  const std::vector<float> x = voicedThenSilent();
  const AnalysisSettings settings = AnalysisSettings::forSampleRate(11025.0);
  std::stop_source idle;
  const PitchTrack watched = computePitchTrack(x, 11025.0, settings, 4, idle.get_token());
  EXPECT_TRUE(watched.m_bHavePitch);
  EXPECT_EQ(watched.m_hdPitchFile, computePitchTrack(x, 11025.0, settings).m_hdPitchFile);
}

TEST(PitchTrack, AStopFromAnotherThreadLeavesAnIncompleteOrTheWholeTrack) {
  const std::vector<float> x = voicedThenSilent();
  const AnalysisSettings settings = AnalysisSettings::forSampleRate(11025.0);
  // Shared by the runs on purpose: what a stopped run leaves behind must not show in the next one.
  PitchWorkspace workspace;
  for (int run = 0; run < 8; ++run) {
    std::stop_source source;
    PitchTrack stopped;
    PitchTrack whole;
    {
      // The jthread joins at the closing brace, so stopped is read only once the analysis has
      // ended. The source lives outside the block because the thread uses it by reference.
      std::jthread analysis([&] {
        computePitchTrackInto(x, 11025.0, settings, workspace, stopped, 4, source.get_token());
      });
      // Computing the whole track meanwhile lets the stop land anywhere in the run.
      whole = computePitchTrack(x, 11025.0, settings, 1 + run % 4);
      source.request_stop();
    }
    if (stopped.m_bHavePitch) {
      EXPECT_EQ(stopped.m_hdPitchFile, whole.m_hdPitchFile) << run;
    }
  }
}

} // namespace

namespace {

// The estimate as it was made with two complex transforms of all N points and the levels of
// every bin, against which the real-input transforms are held.
double complexTransformEstimate(std::span<const float> data, std::size_t s0, double sampleRate,
                                int nwin) {
  constexpr int kN = 1024;
  constexpr int kLog2 = 10;
  std::vector<double> re(kN, 0.0);
  std::vector<double> im(kN, 0.0);
  // A Hamming window; past the end of the data the points keep their zeros.
  for (int i = 0; i < nwin && s0 + i < data.size(); ++i)
    re[i] = (0.54 - 0.46 * std::cos(dTWOPI / nwin * i)) * data[s0 + i];
  CMathFunc::FFT_CODE_REAL(re.data(), im.data(), kLog2);
  // The levels become the real input of the second transform, so the imaginary parts must be
  // cleared.
  for (int k = 0; k < kN; ++k) {
    re[k] = levelOf(re[k] * re[k] + im[k] * im[k]);
    im[k] = 0.0;
  }
  CMathFunc::FFT_CODE_REAL(re.data(), im.data(), kLog2);
  const int qLow = static_cast<int>(sampleRate / 500.0);
  // At most 441 for the rates used here, which stays inside the 512 entries of level. A rate above
  // 25600 Hz would run past them.
  const int qHigh = static_cast<int>(sampleRate / 50.0);
  std::vector<double> level(kN / 2, 0.0);
  double maximum = 0.0;
  for (int q = qLow; q < qHigh; ++q) {
    level[q] = levelOf(re[q] * re[q] + im[q] * im[q]);
    maximum = std::max(maximum, level[q]);
  }
  int peak = -1;
  double best = 0.0;
  for (int q = qLow; q < qHigh; ++q)
    if (const double v = std::max(0.0, level[q] - maximum + 20.0); v > best) {
      best = v;
      peak = q;
    }
  if (peak <= 0) return 0.0;
  const double f = sampleRate / peak;
  return 50.0 <= f && f <= 500.0 ? f : 0.0;
}

// Vowels of many periods with breath noise, and noise alone: frames voiced, unvoiced and
// between.
std::vector<float> mixedVoicing(double sampleRate) {
  std::vector<float> x;
  // A fixed seed and unsigned arithmetic, which wraps by definition, give the same noise on each
  // run.
  unsigned noise = 12345u;
  for (int period = 40; period < 200; period += 7) {
    std::vector<float> part = vowel(2000, period, sampleRate, {{600, 80}, {1300, 100}});
    // Every third period, starting with 54, gets the strong breath.
    const float breath = period % 3 == 0 ? 0.3f : 0.02f;
    for (float& v : part) {
      noise = noise * 1664525u + 1013904223u;
      // The upper 24 bits give a value from 0 to just below 1, so the noise reaches 0.15 or 0.01
      // to either side.
      v += breath * (static_cast<float>(noise >> 8) / 16777216.0f - 0.5f);
    }
    x.insert(x.end(), part.begin(), part.end());
  }
  return x;
}

} // namespace

TEST(DoPitchCepstrumNewFloat, RealInputTransformsGiveTheComplexTransformsEstimates) {
  for (const double sampleRate : {11025.0, 22050.0}) {
    const std::vector<float> x = mixedVoicing(sampleRate);
    const int nwin = static_cast<int>(sampleRate * 0.035);
    CMathFunc math;
    int frames = 0;
    int within = 0;
    int voiced = 0;
    // Stops 100 samples before the end, so the last windows run past the data and are padded.
    for (std::size_t s0 = 0; s0 + 100 < x.size(); s0 += 55, ++frames) {
      const double expected = complexTransformEstimate(x, s0, sampleRate, nwin);
      const double f = math.DoPitchCepstrumNewFloat(x, static_cast<double>(s0), sampleRate, 50.0,
                                                    500.0, 1024, nwin);
      // Whether a frame is voiced must agree each time. The frequency may differ in one frame of a
      // hundred, since rounding can tip the choice between two nearly equal lags.
      ASSERT_EQ(f > 0.0, expected > 0.0) << "frame at " << s0 << ", " << sampleRate << " Hz";
      within += std::fabs(f - expected) <= 0.01 ? 1 : 0;
      voiced += f > 0.0 ? 1 : 0;
    }
    EXPECT_GE(within, 0.99 * frames) << sampleRate << " Hz";
    // Both kinds of frame were compared.
    EXPECT_GT(voiced, frames / 4) << sampleRate << " Hz";
    EXPECT_LT(voiced, frames) << sampleRate << " Hz";
  }
}

TEST(RealFFT, GivesTheComplexTransformsLowerBins) {
  for (const int m : {2, 6, 10, 12}) {
    const int n = 1 << m;
    std::vector<double> x(n);
    for (int i = 0; i < n; ++i)
      x[i] = std::sin(0.37 * i) + 0.25 * std::cos(1.9 * i * i / n) - 0.1;
    // FFT_CODE_REAL works in place, so it gets a copy and x stays intact for realFFT.
    std::vector<double> re = x;
    std::vector<double> im(n, 0.0);
    CMathFunc::FFT_CODE_REAL(re.data(), im.data(), m);
    // For real input the bins above n / 2 mirror the lower ones, so n / 2 + 1 of them say
    // everything.
    std::vector<double> realRe(n / 2 + 1);
    std::vector<double> realIm(n / 2 + 1);
    CMathFunc math;
    math.realFFT(x.data(), m, realRe.data(), realIm.data());
    for (int k = 0; k <= n / 2; ++k) {
      // Rounding errors grow with the transform, so the tolerance grows with n.
      EXPECT_NEAR(realRe[k], re[k], 1e-12 * n) << m << " bin " << k;
      EXPECT_NEAR(realIm[k], im[k], 1e-12 * n) << m << " bin " << k;
    }
  }
}

TEST(PowerLevels, AreTheScalarLevelsToFarBelowAHundredthOfADecibel) {
  std::vector<double> re;
  std::vector<double> im;
  // 203 is no multiple of 2, 4 or 8, so code that takes several values at a time also has a
  // remainder to handle.
  for (int i = 0; i < 203; ++i) {
    // Exponents run from -200 to 199, so the squares span about 2^-400 to 2^400. Every 17th value
    // is 0 in both parts, which gives a power of exactly 0.
    re.push_back(i % 17 == 0 ? 0.0 : std::ldexp(1.0 + i / 203.0, i * 7 % 400 - 200));
    im.push_back(i % 5 == 0 ? 0.0 : 0.3 * re.back());
  }
  std::vector<double> levels(re.size());
  powerLevels(re.data(), im.data(), levels.data(), static_cast<int>(re.size()));
  for (std::size_t k = 0; k < re.size(); ++k) {
    const double expected = levelOf(re[k] * re[k] + im[k] * im[k]);
    // A level of exactly 0 must be met exactly. The others get a relative tolerance, with a small
    // fixed part for levels close to 0.
    if (expected == 0.0)
      EXPECT_EQ(levels[k], 0.0) << k;
    else
      EXPECT_NEAR(levels[k], expected, 1e-12 * std::fabs(expected) + 1e-13) << k;
  }
}
