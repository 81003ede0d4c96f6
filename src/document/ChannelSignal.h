#pragma once

#include "Channels.h"
#include "MemoryBlock.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

// A channel's signal as a background job takes it along: the channel's shared immutable sample
// block, which stays alive for as long as the job holds it even when the channel gets new
// samples, the number of samples to use and their rate.
struct SharedSignal {
  SharedBlock samples;
  std::size_t count = 0;
  double sampleRate = 0.0;

  // The first `count` samples of the block (as many as it holds), none without a block.
  std::span<const float> span() const;
};

// The signal of `channel`: its m_hData, the whole samples of m_dwFileLength that the block
// holds (none for a negative or missing length) and m_dSampleRate.
SharedSignal sharedSignalOf(const Channels& channel);

// Makes `channel` a copy of the source's signal: samples, length, rate, resolution, data type
// and pitch track. Its parameter definitions, frame timing and synthesis switches stay.
void Duplicate(Channels& channel, const Channels& source);

// How the samples of a sound file are stored.
enum class SampleEncoding { Integer, Float, MuLaw };

struct SampleLayout {
  SampleEncoding encoding = SampleEncoding::Integer;
  int bits = 16;              // bits per stored sample
  std::size_t frameBytes = 0; // bytes from one sample frame to the next; 0: one sample's bytes
};

// Whether readData converts samples stored this way.
bool canConvert(const SampleLayout& layout);

// Replaces the channel's samples by a zeroed buffer of `length` samples (plus 100 spare zero
// bytes) and converts `length` samples into it from `bytes`, starting at byte `location` and
// taking the first sample of every frame. Integer samples are scaled to -1 ... 1; 12-bit
// samples are stored byte-swapped; 32-bit floats are taken bit for bit; `swap` reads 16-bit and
// wider samples big-endian. Returns 1 on success. Returns 0 with the buffer left silent for a
// sample size it cannot convert, and with `alertReason` set when the bytes end before the last
// sample; returns 0 with no buffer when the memory cannot be had.
std::uint8_t readData(Channels& channel, std::span<const std::byte> bytes, double length,
                      double location, const SampleLayout& layout, bool swap,
                      std::string* alertReason = nullptr);

// Copies `count` floats from `source`, beginning at float `start`, to the beginning of
// `destination`; only the part that lies inside both blocks. Nothing when either is missing.
void HandleToHandleFloat(const MemoryBlock* source, MemoryBlock* destination, std::int64_t count,
                         std::int64_t start);

// Exchanges the two bytes.
constexpr std::uint16_t swapw(std::uint16_t w) {
  return static_cast<std::uint16_t>((w << 8) | (w >> 8));
}
