#pragma once

#include <vector>

// Synthetic signals with known answers for the analysis tests.

// A full-scale sine of `cycles` periods over `length` samples.
std::vector<double> sineOnBin(int length, int cycles);

// Unit impulses every `period` samples, `length` samples long.
std::vector<float> pulseTrain(int length, int period);

// A pulse train of `period` samples through a cascade of two-pole resonators (frequency and
// bandwidth in Hz), scaled to a peak of 0.5: a sustained vowel with known formants.
struct Resonance {
  double frequency;
  double bandwidth;
};
std::vector<float> vowel(int length, int period, double sampleRate,
                         const std::vector<Resonance>& formants);

// z^2 + p z + q for a pole pair at `frequency` with `bandwidth` (Hz) at sampleRate.
struct Quadratic {
  double p;
  double q;
};
Quadratic polePair(double frequency, double bandwidth, double sampleRate);

// The product of monic polynomials, highest power first.
std::vector<double> multiply(const std::vector<double>& a, const std::vector<double>& b);
