/*
 * Turns the sample bytes of a sound file into a channel's float samples and passes that signal on
 * to other channels, background jobs and conversions to other rates. readData picks a converter
 * for the stored layout, checks that the bytes reach the last sample and fills a new block instead
 * of writing into the channel's old one. sharedSignalOf pairs a block with a usable length and
 * rate, and RateCopies::at uses such a signal to tell whether its stored copies still apply.
 */
#include "ChannelSignal.h"

#include "MyDocument.h"
#include "VeltranoError.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <memory>
#include <new>
#include <optional>
#include <span>

namespace {

// A block of `count` floats holding the first of the source's (zero past its end).
SharedBlock copyFloats(const MemoryBlock* source, double count) {
  const std::size_t floats = count > 0 ? static_cast<std::size_t>(count) : 0;
  auto copy = std::make_shared<MemoryBlock>(floats * sizeof(float));
  if (source)
    std::copy_n(source->as<float>().begin(), std::min(floats, source->as<float>().size()),
                copy->as<float>().begin());
  return copy;
}

// A block is never written once it is shared, so one that holds just the signal's samples is
// shared instead of copied; one with more (a recording's spare bytes) is cut to them by a copy.
SharedBlock sharedOrCopiedFloats(const SharedBlock& source, double count) {
  const std::size_t floats = count > 0 ? static_cast<std::size_t>(count) : 0;
  // readData's block for 1000 samples has 4100 bytes, not 4000, so it is copied here; the copy has
  // exactly 4000 and can be shared from then on. A missing source gives a zeroed block.
  if (source && source->size() == floats * sizeof(float)) return source;
  return copyFloats(source.get(), count);
}

std::uint32_t littleEndian(const std::byte* p, int bytes, bool bigEndian) {
  std::uint32_t v = 0;
  for (int i = 0; i < bytes; ++i) {
    // Without bigEndian the bytes 12 34 (hex) give 0x3412, with it 0x1234. Bits above the bytes
    // read stay zero, so signed samples still need signExtended.
    const int shift = 8 * (bigEndian ? bytes - 1 - i : i);
    v |= static_cast<std::uint32_t>(std::to_integer<std::uint8_t>(p[i])) << shift;
  }
  return v;
}

// The sample's value as a signed integer of `bits` bits.
std::int32_t signExtended(std::uint32_t v, int bits) {
  const std::uint32_t sign = 1u << (bits - 1);
  // Flipping the sign bit and subtracting its weight maps 0xFFFF at 16 bits to 32767 - 32768 = -1.
  // The subtraction runs in 64 bits because at 32 bits the weight, 2^31, does not fit a signed
  // 32-bit integer.
  return static_cast<std::int32_t>(static_cast<std::int64_t>(v ^ sign) - sign);
}

// G.711 mu-law to 16-bit linear.
std::int32_t muLawToLinear(std::uint8_t code) {
  code = static_cast<std::uint8_t>(~code);
  const int exponent = (code >> 4) & 0x07;
  const int mantissa = code & 0x0F;
  // Code 0x00 inverts to 0xFF: exponent 7 and mantissa 15 give (120 + 132) << 7 = 32256, less 132
  // is 32124, and the set top bit makes it -32124. Code 0xFF gives 0.
  const int magnitude = (((mantissa << 3) + 0x84) << exponent) - 0x84;
  return (code & 0x80) ? -magnitude : magnitude;
}

using SampleConverter = float (*)(const std::byte*, bool swap);
// Converts out.size() samples, one every `stride` bytes from p.
using Converter = void (*)(const std::byte* p, std::size_t stride, bool swap, std::span<float> out);

template <int Bits> float integerSample(const std::byte* p, bool swap) {
  constexpr double scale = 1.0 / static_cast<double>(1u << (Bits - 1));
  // 8-bit samples are unsigned around 128: 0 becomes -1, 128 becomes 0 and 255 becomes 127/128.
  if constexpr (Bits == 8) return static_cast<float>((std::to_integer<int>(p[0]) - 128) * scale);
  return static_cast<float>(signExtended(littleEndian(p, Bits / 8, swap), Bits) * scale);
}

float twelveBitSample(const std::byte* p, bool) {
  return static_cast<float>(signExtended(littleEndian(p, 2, true), 16) / 2048.0);
}

float floatSample(const std::byte* p, bool swap) {
  return std::bit_cast<float>(littleEndian(p, 4, swap));
}

float doubleSample(const std::byte* p, bool swap) {
  // With swap the half holding the sign and exponent comes first, so the two offsets trade places
  // as well as the bytes within each half.
  const std::uint64_t low = littleEndian(p + (swap ? 4 : 0), 4, swap);
  const std::uint64_t high = littleEndian(p + (swap ? 0 : 4), 4, swap);
  return static_cast<float>(std::bit_cast<double>(high << 32 | low));
}

float muLawSample(const std::byte* p, bool) {
  return static_cast<float>(muLawToLinear(std::to_integer<std::uint8_t>(p[0])) / 32768.0);
}

// The loop over a recording's samples, with the sample's conversion inlined in it: no call per
// sample, and for packed mono samples a constant stride that the compiler vectorises.
template <SampleConverter Convert, std::size_t Bytes>
void convertSamples(const std::byte* p, std::size_t stride, bool swap, std::span<float> out) {
  if (stride == Bytes) {
    for (std::size_t i = 0; i < out.size(); ++i)
      out[i] = Convert(p + i * Bytes, swap);
    return;
  }
  for (std::size_t i = 0; i < out.size(); ++i, p += stride)
    out[i] = Convert(p, swap);
}

Converter converterFor(const SampleLayout& layout) {
  switch (layout.encoding) {
  case SampleEncoding::Integer:
    switch (layout.bits) {
    case 8:
      return convertSamples<integerSample<8>, 1>;
    case 12:
      return convertSamples<twelveBitSample, 2>;
    case 16:
      return convertSamples<integerSample<16>, 2>;
    case 24:
      return convertSamples<integerSample<24>, 3>;
    case 32:
      return convertSamples<integerSample<32>, 4>;
    default:
      return nullptr;
    }
  case SampleEncoding::Float:
    if (layout.bits == 32) return convertSamples<floatSample, 4>;
    if (layout.bits == 64) return convertSamples<doubleSample, 8>;
    return nullptr;
  case SampleEncoding::MuLaw:
    return layout.bits == 8 ? convertSamples<muLawSample, 1> : nullptr;
  }
  return nullptr;
}

} // namespace

bool canConvert(const SampleLayout& layout) {
  return converterFor(layout) != nullptr;
}

std::span<const float> SharedSignal::span() const {
  if (!samples) return {};
  const std::span<const float> all = samples->as<float>();
  return all.first(std::min(count, all.size()));
}

std::shared_ptr<RateCopies> makeRateCopies() {
  return std::make_shared<RateCopies>();
}

SharedSignal RateCopies::at(const SharedSignal& signal, double rate, const Convert& convert) {
  std::optional<std::promise<SharedSignal>> making;
  Copy copy;
  {
    const std::lock_guard lock(m_lock);
    // The store holds the block weakly, so it does not keep old samples in memory; once they are
    // freed, lock() gives null and a new block at the same address is not mistaken for them.
    if (m_samples.lock() != signal.samples || m_count != signal.count ||
        m_sampleRate != signal.sampleRate) {
      m_copies.clear();
      m_samples = signal.samples;
      m_count = signal.count;
      m_sampleRate = signal.sampleRate;
    }
    Copy& entry = m_copies[rate];
    if (!entry) {
      // The first caller for a rate finds an empty entry and becomes its maker; later ones find
      // the future and wait for it at the end.
      making.emplace();
      entry = std::make_shared<const std::shared_future<SharedSignal>>(making->get_future());
    }
    copy = entry;
  }
  // The conversion runs outside the lock: copies at other rates need not wait for it.
  if (making) {
    try {
      // convert must not ask this store for the same signal and rate, as it would wait for a
      // promise that its own thread has yet to keep.
      making->set_value(convert(signal, rate));
    } catch (...) {
      // The entry goes before the waiters wake, so one that retries at once starts a new
      // conversion instead of finding the failed one.
      forget(rate, copy);
      making->set_exception(std::current_exception());
    }
  }
  return copy->get();
}

void RateCopies::forget(double rate, const Copy& copy) {
  const std::lock_guard lock(m_lock);
  const auto it = m_copies.find(rate);
  // By now the store may hold another signal's copy at this rate; comparing the pointers leaves
  // that one in place.
  if (it != m_copies.end() && it->second == copy) m_copies.erase(it);
}

SharedSignal sharedSignalOf(const Channels& channel) {
  SharedSignal signal{channel.m_hData, 0, channel.m_dSampleRate};
  const std::size_t held = channel.m_hData ? channel.m_hData->as<float>().size() : 0;
  const double length = channel.m_dwFileLength;
  if (length > 0.0)
    signal.count = length < static_cast<double>(held) ? static_cast<std::size_t>(length) : held;
  return signal;
}

double synthesisSampleRate(const Channels& current) {
  for (int p = 0; p < kParameterCount; ++p)
    if (isHighRateParameter(p) && current.m_Parameters[p].bSelected != 0) return kHighSynthesisRate;
  return kSynthesisRate;
}

void Duplicate(Channels& channel, const Channels& source) {
  channel.m_nChannelType = source.m_nChannelType;
  // Dropping the old block first lets its memory go, if nobody else holds it, before a copy is
  // allocated. The two records must differ, or the samples to copy would be lost here.
  channel.m_hData.reset();
  channel.m_hData = sharedOrCopiedFloats(source.m_hData, source.m_dwFileLength);
  channel.m_dLengthMS = source.m_dLengthMS;
  channel.m_dSampleRate = source.m_dSampleRate;
  channel.m_dwFileLength = source.m_dwFileLength;
  // The pitch track always follows the signal, so a stale track never describes a new signal;
  // it is immutable, so sharing it is as good as a copy.
  channel.m_pPitchTrack = source.m_pPitchTrack;
}

void MyDocument::CopyCurrentToPrevious() {
  Duplicate(m_Channel[kPreviousChannel], m_Channel[kCurrentChannel]);
}

std::uint8_t readData(Channels& channel, std::span<const std::byte> bytes, double length,
                      double location, const SampleLayout& layout, bool swap,
                      std::string* alertReason) {
  channel.m_hData.reset();
  constexpr std::size_t kSpareBytes = 100;
  constexpr double kMostSamples =
      static_cast<double>((std::numeric_limits<std::size_t>::max() - kSpareBytes) / 4);
  // Written so that NaN is refused too. The upper limit keeps count * 4 + 100 from overflowing;
  // either refusal leaves the channel without a block.
  if (!(length >= 0.0) || length > kMostSamples) return 0;
  const auto count = static_cast<std::size_t>(length);
  // Memory that cannot be had is no silent empty recording: the caller reports it.
  std::shared_ptr<MemoryBlock> block;
  try {
    block = std::make_shared<MemoryBlock>(count * 4 + kSpareBytes,
                                          "Unable to allocate memory for a recording of " +
                                              std::to_string(count) + " samples");
  } catch (const std::bad_alloc&) {
    throw VeltranoError(std::string(kMemoryError), "Unable to allocate memory for a recording of " +
                                                       std::to_string(count) + " samples");
  }
  // The channel gets the zeroed block before the remaining checks, so a later failure leaves
  // silence of the full length.
  channel.m_hData = block;

  const Converter convert = converterFor(layout);
  if (!convert) return 0;
  const std::size_t sampleBytes = static_cast<std::size_t>(layout.bits + 7) / 8;
  const std::size_t stride = std::max(layout.frameBytes, sampleBytes);
  const bool inside = [&] {
    if (!(location >= 0.0) || location > static_cast<double>(bytes.size())) return false;
    if (count == 0) return true;
    const std::size_t first = static_cast<std::size_t>(location);
    const std::size_t room = bytes.size() - first;
    // Three 16-bit stereo samples have a stride of 4 and need 2 + 2 * 4 = 10 bytes: 10 give (10 -
    // 2) / 4 = 2, enough, while 9 give 1. Dividing avoids a product that could overflow, and the
    // size test comes first because the subtraction is unsigned.
    return room >= sampleBytes && (room - sampleBytes) / stride >= count - 1;
  }();
  if (!inside) {
    if (alertReason) *alertReason = "The file holds fewer sample bytes than its header announces.";
    return 0;
  }

  const std::byte* p = bytes.data() + static_cast<std::size_t>(location);
  const std::span<float> samples = block->as<float>().first(count);
  convert(p, stride, swap, samples);
  // Only floating-point samples can be no number at all; they would make every level unknown.
  if (layout.encoding == SampleEncoding::Float) {
    std::size_t notNumbers = 0;
    for (float& sample : samples)
      if (!std::isfinite(sample)) sample = 0.0f, ++notNumbers;
    // This message comes with a return of 1, so a filled alertReason alone does not mean failure.
    if (notNumbers > 0 && alertReason)
      *alertReason = std::to_string(notNumbers) + " of the " + std::to_string(count) +
                     " samples are not numbers (NaN or infinite): they were read as silence";
  }
  return 1;
}

void HandleToHandleFloat(const MemoryBlock* source, MemoryBlock* destination, std::int64_t count,
                         std::int64_t start) {
  if (!source || !destination || count <= 0 || start < 0) return;
  const std::span<const float> from = source->as<float>();
  const std::span<float> to = destination->as<float>();
  if (static_cast<std::uint64_t>(start) >= from.size()) return;
  // With 100 floats in the source, start 95, count 10 and room for 8, min(10, 5, 8) copies 5. The
  // test above keeps the subtraction from wrapping.
  const std::size_t n = std::min(
      {static_cast<std::size_t>(count), from.size() - static_cast<std::size_t>(start), to.size()});
  std::copy_n(from.begin() + start, n, to.begin());
}
