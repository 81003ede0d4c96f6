#pragma once

#include <array>
#include <cstdint>

// dB to linear (x 1000) for levels 0 ... 87.
extern const std::array<std::int32_t, 88> amptable;

// The natural pulse's decrement for open periods nopen = 40 ... 263 quarter-samples.
inline constexpr std::int32_t kB0FirstOpenPeriod = 40;
extern const std::array<std::int16_t, 224> B0;

// One glottal cycle of a sampled waveform for the sampled source.
extern const std::array<std::int32_t, 100> natural_samples;

// The impulsive source's doublet.
extern const std::array<double, 3> doublet;
