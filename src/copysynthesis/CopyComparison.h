#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

// How close a copy (a resynthesis) is to its original recording, both taken at 11025 Hz:
//   - the copy is first shifted by the one lag (within +-40 ms, 1-ms steps) that maximises the
//     Pearson correlation of the two 5-ms log-energy envelopes, each floored 60 dB below its
//     maximum; a positive lag means the copy is late;
//   - frames are 25-ms Hann windows every 10 ms over the part both signals cover; voicing and
//     f0 come from the pitch tracker (its settings for 11025 Hz) run on both signals;
//   - the log-spectral distance compares order-14 LPC envelopes (pre-emphasis 0.97, each
//     signal floored 90 dB below its loudest frame's peak) at 512 points over 0-5000 Hz (and
//     the same points up to 3800 Hz), as the RMS dB difference per frame after one gain for
//     the whole file, averaged over the frames voiced in both;
//   - the mel-cepstral distortion takes 40 triangular mel filters over 0-5000 Hz on a 512-point
//     power spectrum, the cepstrum of their log amplitudes,
//     c_n = 1/40 sum_m ln sqrt(E_m) cos(pi n (m + 1/2) / 40), n = 1 ... 24, and gives
//     10 / ln 10 * sqrt(2 * sum of squared differences), averaged over frames voiced in the
//     original;
//   - the energy correlation is the Pearson correlation of the frames' RMS levels in dB, each
//     floored 60 dB below its maximum.
struct CopyComparison {
  double lagMs = 0.0;
  std::size_t frames = 0;
  double voicingAgreementPercent = 0.0; // frames with the same voicing decision
  double grossPitchErrorPercent = 0.0;  // of frames voiced in both, f0 more than 20 % off
  double finePitchErrorCents = 0.0;     // RMS over the other frames voiced in both
  double spectralDistanceDb = 0.0;      // 0-5000 Hz
  double spectralDistance3800Db = 0.0;  // 0-3800 Hz
  double melCepstralDistortionDb = 0.0;
  double energyCorrelation = 0.0;
  std::size_t clippedSamples = 0; // of the copy as given, at or beyond full scale
  std::size_t copySamples = 0;
  // Per frame (frame f at f x 10 ms): its log-spectral distance over 0-5000 Hz after the file's
  // gain, and whether it was voiced in both (only those count in spectralDistanceDb).
  std::vector<double> frameDistanceDb;
  std::vector<std::uint8_t> voicedInBoth;
};

// The rate both signals are compared at.
inline constexpr double kComparisonRate = 11025.0;

// Compares the copy with the original; each is converted to kComparisonRate first when it is at
// another rate. Signals too short for one frame give zero frames and zero measures.
CopyComparison compareCopy(std::span<const float> original, double originalRate,
                           std::span<const float> copy, double copyRate);

// The lag in whole ms (within +-40 ms) that best aligns the copy's 5-ms log-energy envelope with
// the original's, both at kComparisonRate; of equal correlations the smallest lag wins.
int alignmentLagMs(std::span<const float> original, std::span<const float> copy);
