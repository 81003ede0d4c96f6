/*
 * Builds a pulse train with pauses, filters it in place through three two-pole resonators in
 * series, then scales it and adds noise from a fixed seed.
 */
#include "VoiceLikeSignal.h"

#include <cmath>
#include <numbers>
#include <random>
#include <utility>

std::vector<float> voiceLikeSignal(double seconds, double rate) {
  const int length = static_cast<int>(seconds * rate);
  const int second = static_cast<int>(rate);
  std::vector<double> x(length, 0.0);
  double phase = 0.0;
  for (int i = 0; i < length; ++i) {
    const double f0 = 130.0 + 30.0 * std::sin(2.0 * std::numbers::pi * i / (3.0 * rate));
    // Phase counts pitch periods. Subtracting 1 at a pulse, instead of clearing, carries the
    // fraction over so the average period stays exact.
    phase += f0 / rate;
    if (phase >= 1.0) {
      phase -= 1.0;
      x[i] = 1.0;
    }
    // At 11025 Hz the limit is 9000, so pulses at samples 9001 to 11024 of each second are
    // removed.
    if (i % second > second * 9000 / 11025) x[i] = 0.0;
  }
  for (const auto& [hz, bw] : {std::pair{600.0, 80.0}, {1300.0, 100.0}, {2500.0, 150.0}}) {
    // The bandwidth sets the pole radius; r stays below 1, which keeps the recursion stable.
    const double r = std::exp(-std::numbers::pi * bw / rate);
    const double a1 = 2.0 * r * std::cos(2.0 * std::numbers::pi * hz / rate);
    const double a2 = -r * r;
    double y1 = 0.0, y2 = 0.0;
    for (double& v : x) {
      const double y = v + a1 * y1 + a2 * y2;
      y2 = y1;
      y1 = y;
      v = y;
    }
  }
  std::mt19937 random(11);
  std::normal_distribution<double> breath(0.0, 0.01);
  std::vector<float> out(length);
  for (int i = 0; i < length; ++i)
    out[i] = static_cast<float>(0.05 * x[i] + breath(random));
  return out;
}
