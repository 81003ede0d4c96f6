/*
 * Estimates frames in parallel into workspace.raw, then runs three serial passes. Rejection reads
 * raw and writes the track; smoothing and the energy gate edit the track in place, so their order
 * decides the result. A track value of 0 means no pitch, which smoothing relies on to pass over
 * rejected frames. The run sizes raw, energy and track alike beforehand, since the passes index
 * them together.
 */
#include "PitchTrack.h"

#include "ParallelColumns.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace {

// Also the longest window, to which pitchWindowSamples cuts. The estimator accepts 1024, so raw
// never receives its -1.
constexpr int kPitchFft = 1024;
constexpr int kFramesPerChunk = 32;

// A step shorter than one sample steps no frame forward: like a zero step, it gives no frames
// (rather than more frames than samples, which a settings file could ask for without bound).
int frameCountOf(std::size_t length, double step) {
  if (!(step >= 1.0)) return 0;
  // The subtraction leaves the last whole step without a frame: 1000 samples at step 160 give
  // trunc(6.25) - 1 = 5 frames. The cap keeps the cast within int.
  const double frames = std::trunc(static_cast<double>(length) / step) - 1.0;
  return frames > 0.0 ? static_cast<int>(std::min(frames, 2.0e9)) : 0;
}

// The single-frame estimates into workspace.raw; false when a stop ended them early.
bool estimateFrames(std::span<const float> samples, double sampleRate, double step, int nwin,
                    const AnalysisSettings& settings, PitchWorkspace& workspace, int threads,
                    std::stop_token stop) {
  const int frames = static_cast<int>(workspace.raw.size());
  const int workers = workersFor(frames, threads);
  if (static_cast<int>(workspace.workers.size()) < workers) workspace.workers.resize(workers);
  return parallelColumns(
      frames, workers, kFramesPerChunk,
      [&](int begin, int end, int worker) {
        // One thread at a time holds a worker index and each frame writes its own element of raw,
        // so no lock is needed.
        CMathFunc& math = workspace.workers[worker];
        for (int i = begin; i < end; ++i)
          workspace.raw[i] = math.DoPitchCepstrumNewFloat(
              samples, i * step, sampleRate, settings.m_dCalculationLow,
              settings.m_dCalculationHigh, kPitchFft, nwin);
      },
      stop);
}

} // namespace

void rejectIsolatedValues(std::span<const double> raw, int deviation, std::span<double> track) {
  const int frames = static_cast<int>(raw.size());
  if (frames > 0) track[0] = track[frames - 1] = 0.0;
  for (int i = 1; i + 1 < frames; ++i) {
    // An unvoiced neighbour counts as 0 Hz: with a deviation of 10, 120 Hz beside 0 is dropped, so
    // a voiced run loses its end frames. Comparing raw values keeps one rejection from causing the
    // next.
    const double d1 = std::trunc(std::fabs(raw[i - 1] - raw[i]));
    const double d2 = std::trunc(std::fabs(raw[i + 1] - raw[i]));
    track[i] = d1 < deviation && d2 < deviation ? raw[i] : 0.0;
  }
}

void smoothPitchTrack(std::span<double> track) {
  const int frames = static_cast<int>(track.size());
  // Going upwards, the two frames ahead are still unsmoothed when read. The last three frames stay
  // as they are; after rejection the final one is 0, so the third from last could not be averaged
  // anyway.
  for (int i = 0; i + 3 < frames; ++i)
    if (track[i] != 0.0 && track[i + 1] != 0.0 && track[i + 2] != 0.0)
      track[i] = (track[i] + track[i + 1] + track[i + 2]) / 3.0;
}

void gatePitchTrackByEnergy(std::span<const float> samples, double step, double thresholdPercent,
                            std::span<double> energy, std::span<double> track) {
  const int frames = static_cast<int>(track.size());
  double loudest = -1e9;
  for (int i = 0; i < frames; ++i) {
    // Both bounds are truncated, so a fractional step varies the sample count: step 160.5 gives
    // 160 samples, then 161, both divided by 160.5.
    const std::size_t from = static_cast<std::size_t>(std::trunc(i * step));
    const std::size_t to =
        std::min(static_cast<std::size_t>(std::trunc(i * step + step)), samples.size());
    double sum = 0.0;
    for (std::size_t j = from; j < to; ++j)
      sum += static_cast<double>(samples[j]) * samples[j];
    energy[i] = sum / step;
    loudest = std::max(loudest, energy[i]);
  }
  const double threshold = loudest * thresholdPercent / 100.0;
  // Equality clears too, so a silent recording, with threshold and energies 0, loses every frame.
  for (int i = 0; i < frames; ++i)
    if (energy[i] - threshold <= 0.0) track[i] = 0.0;
}

int pitchWindowSamples(double sampleRate, double windowMS) {
  const double nwin = std::trunc(sampleRate / 1000.0 * windowMS);
  if (nwin <= kPitchFft) return nwin > 0.0 ? static_cast<int>(nwin) : 0;
  // Cut to whole milliseconds: 30 ms at 44100 Hz is 1323 samples, so 1000 / 44100 * 1024 = 23.2
  // becomes 23 ms, or 1014 samples.
  const double cutMS = std::trunc(1000.0 / sampleRate * kPitchFft);
  return static_cast<int>(std::trunc(sampleRate / 1000.0 * cutMS));
}

std::string pitchSettingsProblem(double sampleRate, const AnalysisSettings& settings) {
  const std::int32_t low = settings.m_dCalculationLow;
  const std::int32_t high = settings.m_dCalculationHigh;
  if (low <= 0) return "the calculation low of " + std::to_string(low) + " Hz is not above 0 Hz";
  if (high <= low)
    return "the calculation high of " + std::to_string(high) + " Hz is not above the low of " +
           std::to_string(low) + " Hz";
  if (!(sampleRate / 1000.0 * settings.m_dPitchWindowLength >= 1.0)) {
    std::ostringstream problem;
    problem << "the window of " << settings.m_dPitchWindowLength
            << " ms is shorter than one sample";
    return problem.str();
  }
  return {};
}

void computePitchTrackInto(std::span<const float> samples, double sampleRate,
                           AnalysisSettings settings, PitchWorkspace& workspace, PitchTrack& track,
                           int threads, std::stop_token stop) {
  // Cleared first so that a stopped run, which returns early, leaves it false beside a track of
  // zeros.
  track.m_bHavePitch = false;
  const int nwin = pitchWindowSamples(sampleRate, settings.m_dPitchWindowLength);
  const double step = sampleRate / 1000.0 * settings.m_dPitchStepSize;
  const bool usable = pitchSettingsProblem(sampleRate, settings).empty();
  const int frames = usable ? frameCountOf(samples.size(), step) : 0;
  track.m_nFrameCount = frames;
  track.m_dPitchStepSize = settings.m_dPitchStepSize;
  track.m_hdPitchFile.assign(frames, 0.0);
  workspace.raw.assign(frames, 0.0);
  workspace.energy.assign(frames, 0.0);
  if (!samples.empty()) {
    if (!estimateFrames(samples, sampleRate, step, nwin, settings, workspace, threads, stop))
      return;
    rejectIsolatedValues(workspace.raw, settings.m_dFreqDeviation, track.m_hdPitchFile);
    smoothPitchTrack(track.m_hdPitchFile);
    gatePitchTrackByEnergy(samples, step, settings.m_dPitchTrackingThreshHold, workspace.energy,
                           track.m_hdPitchFile);
  }
  track.m_bHavePitch = usable;
}

PitchTrack computePitchTrack(std::span<const float> samples, double sampleRate,
                             AnalysisSettings settings, int threads, std::stop_token stop) {
  PitchWorkspace workspace;
  PitchTrack track;
  computePitchTrackInto(samples, sampleRate, settings, workspace, track, threads, stop);
  return track;
}
