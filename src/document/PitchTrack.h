#pragma once

#include <cstdint>
#include <vector>

// The pitch-track array of a signal: entry i is the F0 in Hz of the analysis frame that starts
// at i * m_dPitchStepSize ms, or 0 for unvoiced and rejected frames. Plain data: the analysis
// computes into a track of its own, and a channel holds the finished one shared and immutable.
struct PitchTrack {
  std::vector<double> m_hdPitchFile; // m_nFrameCount values
  std::int32_t m_nFrameCount = 0;
  double m_dPitchStepSize = 0.0; // ms between frames
  bool m_bHavePitch = false;     // the run was complete
};
