#pragma once

#include "KlattResonator.h"

#include <array>
#include <cstdint>

// One frame of the 48 synthesizer parameters, in table order, in the units the engine applies
// (f0 in 0.1 Hz, levels in dB, frequencies and bandwidths in Hz, oq in samples). a8f, a7f, b8f
// and b7f are carried along but never read: the parallel branch has six formants.
struct klatt_frame_t {
  std::int32_t f0, av, ah, af, tl;
  std::int32_t f8, f7, f6, f5, f4, f3, f2, f1;
  std::int32_t b8, b7, b6, b5, b4, b3, b2, b1;
  std::int32_t ab;
  std::int32_t a8f, a7f, a6f, a5f, a4f, a3f, a2f, a1f;
  std::int32_t b8f, b7f, b6f, b5f, b4f, b3f, b2f, b1f;
  std::int32_t fnz, bnz, fnp, bnp;
  std::int32_t oq, anv, apv, atu, skew, gain;
};

inline constexpr int kKlattFrameFields = 48;

// The frame's fields by parameter index, so a caller fills a frame from a table column by index.
inline constexpr std::array<std::int32_t klatt_frame_t::*, kKlattFrameFields> kKlattFrameField = {
    &klatt_frame_t::f0,  &klatt_frame_t::av,  &klatt_frame_t::ah,   &klatt_frame_t::af,
    &klatt_frame_t::tl,  &klatt_frame_t::f8,  &klatt_frame_t::f7,   &klatt_frame_t::f6,
    &klatt_frame_t::f5,  &klatt_frame_t::f4,  &klatt_frame_t::f3,   &klatt_frame_t::f2,
    &klatt_frame_t::f1,  &klatt_frame_t::b8,  &klatt_frame_t::b7,   &klatt_frame_t::b6,
    &klatt_frame_t::b5,  &klatt_frame_t::b4,  &klatt_frame_t::b3,   &klatt_frame_t::b2,
    &klatt_frame_t::b1,  &klatt_frame_t::ab,  &klatt_frame_t::a8f,  &klatt_frame_t::a7f,
    &klatt_frame_t::a6f, &klatt_frame_t::a5f, &klatt_frame_t::a4f,  &klatt_frame_t::a3f,
    &klatt_frame_t::a2f, &klatt_frame_t::a1f, &klatt_frame_t::b8f,  &klatt_frame_t::b7f,
    &klatt_frame_t::b6f, &klatt_frame_t::b5f, &klatt_frame_t::b4f,  &klatt_frame_t::b3f,
    &klatt_frame_t::b2f, &klatt_frame_t::b1f, &klatt_frame_t::fnz,  &klatt_frame_t::bnz,
    &klatt_frame_t::fnp, &klatt_frame_t::bnp, &klatt_frame_t::oq,   &klatt_frame_t::anv,
    &klatt_frame_t::apv, &klatt_frame_t::atu, &klatt_frame_t::skew, &klatt_frame_t::gain,
};

// The glottal sources.
enum KlattSource : std::uint8_t { kImpulsiveSource = 1, kNaturalSource = 2, kSampledSource = 3 };

// The engine's settings and running state; the caller owns it, zero-fills it, sets the settings
// and calls parwave_init once per run. Times in the period are counted in quarter-samples.
struct klatt_global_t {
  std::uint8_t model;       // 1 cascade-parallel, 2 all-parallel (cascade branch silent)
  std::uint8_t output_tap;  // 0 normal output, 1 ... 7 an internal signal instead
  std::int32_t sample_rate; // output samples per second
  std::int32_t lowpass_freq;
  std::int32_t lowpass_bw;
  std::int32_t cascade_count; // formant resonators in the cascade branch, 1 ... 8
  std::uint8_t source_kind;   // a KlattSource
  std::int32_t flutter_percent;
  std::uint8_t quiet; // nonzero: no warnings on standard error
  std::int32_t frame_samples;
  std::int32_t period_pos;
  std::int32_t sample_pos;
  std::int32_t T0;
  std::int32_t nopen;
  std::int32_t noise_mod_start;
  std::int32_t noise_rand;
  double pulse_a;
  double pulse_b;
  double neg_pi_per_rate;
  double two_pi_per_rate;
  double tilt_keep;
  double tilt_decay;
  double gain_bypass;
  double gain_voice;
  double gain_voice_par;
  double gain_aspiration;
  double gain_frication;
  double gain_breath;
  double gain_output;
  std::int32_t sample_count;
  double sample_scale;
  const std::int32_t* sample_table;
  std::int32_t base_f0;
  klatt_resonator_t nasal_pole_par, par1, par2, par3, par4, par5, par6;
  klatt_resonator_t casc1, casc2, casc3, casc4, casc5, casc6, casc7, casc8;
  klatt_resonator_t nasal_pole_casc, nasal_zero, glottal_res, voicing_lowpass, output_lowpass;
};
