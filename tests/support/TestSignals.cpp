/*
 * Builds signals whose spectrum or resonances are known in advance, so that an analysis can be
 * compared with exact answers. A vowel is a pulse train filtered by one resonator after another,
 * each taking its coefficients from polePair.
 */
#include "TestSignals.h"

#include <algorithm>
#include <cmath>
#include <numbers>

std::vector<double> sineOnBin(int length, int cycles) {
  std::vector<double> x(length);
  for (int i = 0; i < length; ++i)
    x[i] = std::sin(2.0 * std::numbers::pi * cycles * i / length);
  return x;
}

// The first pulse is at sample 0. The period must be positive, or the loop would not advance.
std::vector<float> pulseTrain(int length, int period) {
  std::vector<float> x(length, 0.0f);
  for (int i = 0; i < length; i += period)
    x[i] = 1.0f;
  return x;
}

Quadratic polePair(double frequency, double bandwidth, double sampleRate) {
  // A positive bandwidth keeps the radius below 1, so the resonance dies away. A wider band gives
  // a smaller radius and a faster decay.
  const double radius = std::exp(-std::numbers::pi * bandwidth / sampleRate);
  const double angle = 2.0 * std::numbers::pi * frequency / sampleRate;
  return {-2.0 * radius * std::cos(angle), radius * radius};
}

std::vector<float> vowel(int length, int period, double sampleRate,
                         const std::vector<Resonance>& formants) {
  std::vector<double> x(length, 0.0);
  for (int i = 0; i < length; i += period)
    x[i] = 1.0;
  for (const Resonance& r : formants) {
    const Quadratic pole = polePair(r.frequency, r.bandwidth, sampleRate);
    double y1 = 0.0;
    double y2 = 0.0;
    // Filters in place, so the next resonator works on this one's output. y1 and y2 are the last
    // two outputs and start at zero for each resonator.
    for (double& v : x) {
      const double y = v - pole.p * y1 - pole.q * y2;
      y2 = y1;
      y1 = y;
      v = y;
    }
  }
  double peak = 0.0;
  for (const double v : x)
    peak = std::max(peak, std::fabs(v));
  std::vector<float> out(length);
  for (int i = 0; i < length; ++i)
    out[i] = static_cast<float>(0.5 * x[i] / peak);
  return out;
}

// Convolves the coefficients: {1, 2} and {1, 3} give {1, 5, 6}.
std::vector<double> multiply(const std::vector<double>& a, const std::vector<double>& b) {
  std::vector<double> c(a.size() + b.size() - 1, 0.0);
  for (std::size_t i = 0; i < a.size(); ++i)
    for (std::size_t j = 0; j < b.size(); ++j)
      c[i + j] += a[i] * b[j];
  return c;
}
