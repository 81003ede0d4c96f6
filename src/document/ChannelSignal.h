#pragma once

#include "Channels.h"
#include "MemoryBlock.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <mutex>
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

// Copies of one signal at other rates, each made once and shared by every caller: a caller
// that asks for a copy another thread is making waits for that one. A signal with other
// samples, length or rate replaces the copies of the one before.
class RateCopies {
public:
  using Convert = std::function<SharedSignal(const SharedSignal& signal, double rate)>;

  // `signal` at `rate`, made by `convert` unless a copy is there. When `convert` throws, every
  // caller waiting for that copy gets the exception, and the next call tries again.
  SharedSignal at(const SharedSignal& signal, double rate, const Convert& convert);

private:
  using Copy = std::shared_ptr<const std::shared_future<SharedSignal>>;
  void forget(double rate, const Copy& copy);

  std::mutex m_lock;
  std::weak_ptr<const MemoryBlock> m_samples; // of the signal the copies were made from
  std::size_t m_count = 0;
  double m_sampleRate = 0.0;
  std::map<double, Copy> m_copies;
};

// The signal of `channel`: its m_hData, the whole samples of m_dwFileLength that the block
// holds (none for a negative or missing length) and m_dSampleRate.
SharedSignal sharedSignalOf(const Channels& channel);

// The two rates a synthesis runs at.
inline constexpr double kSynthesisRate = 11025.0;
inline constexpr double kHighSynthesisRate = 22050.0; // with eight cascade formants

// The rate the next synthesis of channel 0's table runs at: kHighSynthesisRate when any
// sixth-to-eighth formant parameter is shown, kSynthesisRate otherwise, whatever the channel's
// signal was synthesized at before.
double synthesisSampleRate(const Channels& current);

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
// wider samples big-endian; a floating-point sample that is no finite number is read as 0, and
// `alertReason` says how many were. Returns 1 on success. Returns 0 with the buffer left silent
// for a sample size it cannot convert, and with `alertReason` set when the bytes end before the
// last sample. Throws VeltranoError(kMemoryError) giving the length when the memory cannot be had.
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
