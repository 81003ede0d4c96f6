#pragma once

#include "KlattCarryState.h"
#include "KlattTypes.h"

#include <cstdint>

// dB to linear: amptable[level] / 1000 for 0 ... 87 dB, 0 for any other level.
double DBtoLIN(std::int32_t level);

// The output stage's conversion of a scaled sample to 16 bits: values past the range are
// clipped, the rest truncated toward zero (a value that is not a number gives silence).
inline std::int32_t klattOutputSample(double s) {
  if (s > 32767.0) return 32767;
  if (s > -32768.0) return static_cast<std::int32_t>(s);
  return s <= -32768.0 ? -32768 : 0;
}

// The cascade/parallel formant synthesizer. It turns one frame at a time into samples; its
// running state lives in the caller's klatt_global_t and in the carry state it is given.
class CKlattEngine {
public:
  explicit CKlattEngine(KlattCarryState& carry) : m_carry(carry) {}

  // Derives the voicing low-pass and the rate constants from g->sample_rate and clears the
  // period counters and every resonator's memory. The other settings are the caller's.
  void parwave_init(klatt_global_t* g);

  // Writes g->frame_samples samples of `frame` (each -32768 ... 32767) to `output`. Changes the
  // frame: av and gain hold the reduced levels, f0 the flutter, skew the truncated skew.
  void parwave(klatt_global_t* g, klatt_frame_t* frame, std::int32_t* output);

private:
  KlattCarryState& m_carry;
};
