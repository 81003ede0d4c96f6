#pragma once

#include <array>
#include <vector>

// Continuous formant tracks chosen among each frame's LPC pole candidates by dynamic
// programming (Viterbi): every frame maps its candidates, rising, onto as many of the five
// formant slots as it can fill; a mapping costs its distance from the slots' nominal frequencies
// and its bandwidths, a move from one frame's mapping to the next costs the relative frequency
// jumps. Slots a frame cannot fill, and frames given no candidates (silence), are interpolated
// from their neighbours in time, and the result is put in rising order inside the
// synthesizer's ranges.

inline constexpr int kTrackedFormants = 5;

struct FormantCandidate {
  double frequency = 0.0; // Hz
  double bandwidth = 0.0; // Hz
};

struct FormantFrameTracks {
  std::array<double, kTrackedFormants> frequency{}; // Hz, f1 < f2 < ... < f5
  std::array<double, kTrackedFormants> bandwidth{}; // Hz
};

struct FormantTrackerSettings {
  // Nominal frequencies the slots are drawn to (a neutral vocal tract), Hz.
  std::array<double, kTrackedFormants> nominal{500.0, 1500.0, 2500.0, 3500.0, 4500.0};
  // The synthesizer's ranges of f1 ... f5, Hz.
  std::array<double, kTrackedFormants> lowest{200.0, 550.0, 1200.0, 1200.0, 1200.0};
  std::array<double, kTrackedFormants> highest{1300.0, 3000.0, 4999.0, 4999.0, 4999.0};
  double minimumSpacing = 150.0; // Hz between neighbouring formants
  double referenceWeight = 1.0;
  double bandwidthWeight = 1.0;
  double continuityWeight = 4.0;
  double missingCost = 1.0; // per slot left empty
  // How many of the lowest slots are tracked: a recording with a narrow band (8 kHz) has no
  // upper formants: those slots sit at the top of their range with untrackedBandwidth, where
  // they add least above the recording's band.
  int tracked = kTrackedFormants;
  double untrackedBandwidth = 1000.0;
};

// The tracks of every frame. `candidates[t]` are frame t's poles (any order).
std::vector<FormantFrameTracks>
trackFormants(const std::vector<std::vector<FormantCandidate>>& candidates,
              const FormantTrackerSettings& settings = {});
