#pragma once

#include "CMathFunc.h"
#include "document/AnalysisSettings.h"
#include "document/PitchTrack.h"

#include <span>
#include <stop_token>
#include <string>
#include <vector>

// The buffers of a tracking run, kept between runs.
struct PitchWorkspace {
  std::vector<CMathFunc> workers;
  std::vector<double> raw;
  std::vector<double> energy;
};

// Why the pitch settings give no track at `sampleRate`: a calculation low of 0 Hz or less, a
// high not above the low, a window shorter than one sample. Empty when they give one.
std::string pitchSettingsProblem(double sampleRate, const AnalysisSettings& settings);

// The cepstral tracking run (DoPitchCepstral) over the samples at sampleRate with the pitch
// settings: the single-frame estimate of each frame, then isolated-value rejection, three-point
// smoothing and the energy gate. `threads` bounds the workers (0 = the machine's cores); the
// track does not depend on it. A stop requested through `stop` ends the run after the frames
// under way, with m_bHavePitch false. Settings that give no track (pitchSettingsProblem) give
// no frames and m_bHavePitch false.
PitchTrack computePitchTrack(std::span<const float> samples, double sampleRate,
                             AnalysisSettings settings, int threads = 0, std::stop_token stop = {});
void computePitchTrackInto(std::span<const float> samples, double sampleRate,
                           AnalysisSettings settings, PitchWorkspace& workspace, PitchTrack& track,
                           int threads = 0, std::stop_token stop = {});

// The analysis window in samples: the settings' window, cut to fit 1024 samples.
int pitchWindowSamples(double sampleRate, double windowMS);

// The steps of the run after the single-frame estimates, on their own for callers and tests.
// Isolated-value rejection: interior frame i keeps raw[i] when it lies less than `deviation` Hz
// (truncated) from both neighbours, else 0; the first and last frames become 0.
void rejectIsolatedValues(std::span<const double> raw, int deviation, std::span<double> track);
// Three-point smoothing in place, in rising order, of frames whose next two are voiced too.
void smoothPitchTrack(std::span<double> track);
// Sets to 0 every frame whose mean energy over its step of samples is not above
// thresholdPercent of the loudest frame's; `energy` receives the energies.
void gatePitchTrackByEnergy(std::span<const float> samples, double step, double thresholdPercent,
                            std::span<double> energy, std::span<double> track);
