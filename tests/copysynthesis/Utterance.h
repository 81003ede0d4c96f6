#pragma once

#include "TestSignals.h"

#include <cstdint>
#include <random>
#include <vector>

// Test utterances at 11025 Hz: vowels (pulse trains through formants), fricative noise and
// pauses, laid end to end.
inline constexpr double kRate = 11025.0;

inline int samplesOf(double ms) {
  return static_cast<int>(ms * kRate / 1000.0);
}

inline void appendVowel(std::vector<float>& out, double ms, int period, double peak) {
  const std::vector<float> v =
      vowel(samplesOf(ms), period, kRate,
            {{600, 80}, {1400, 100}, {2500, 150}, {3400, 200}, {4300, 250}});
  for (const float s : v)
    out.push_back(static_cast<float>(s * peak / 0.5));
}

inline void appendPause(std::vector<float>& out, double ms) {
  out.insert(out.end(), samplesOf(ms), 0.0f);
}

// White noise differenced twice: most of its power lies above 2.5 kHz, as in /s/.
inline void appendFricative(std::vector<float>& out, double ms, double rms, std::uint32_t seed) {
  std::mt19937 random(seed);
  std::normal_distribution<double> noise(0.0, 1.0);
  double x1 = 0.0, x2 = 0.0;
  for (int i = 0; i < samplesOf(ms); ++i) {
    const double x = noise(random);
    out.push_back(static_cast<float>(rms * 0.4 * (x - 2.0 * x1 + x2)));
    x2 = x1;
    x1 = x;
  }
}

// Syllables of `syllableMs` vowel and `pauseMs` pause for `totalMs`.
inline std::vector<float> syllables(double totalMs, double syllableMs, double pauseMs,
                                    double peak = 0.3) {
  std::vector<float> out;
  for (int k = 0; out.size() < static_cast<std::size_t>(samplesOf(totalMs)); ++k) {
    appendVowel(out, syllableMs, 80 + (k % 5) * 6, peak);
    appendPause(out, pauseMs);
  }
  out.resize(samplesOf(totalMs));
  return out;
}
