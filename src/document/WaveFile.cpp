/*
 * Reads WAV bytes into a model channel and writes a channel back as WAV. On reading, walkChunks
 * finds the format chunk, then the first data chunk, and checks that its samples can be converted;
 * readWaveModel turns the resulting offsets into a frame count and passes the bytes to readData.
 * Refusals travel back as text, while lesser troubles become warnings that do not stop the
 * reading. On writing, save_Wave_FileType bounds the count and the rate, and waveFileBytes lays
 * out the header and the clipped 16-bit samples.
 */
#include "WaveFile.h"

#include "DocumentLimits.h"
#include "MyDocument.h"
#include "VeltranoError.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>

namespace {

constexpr std::uint16_t kPcm = 1;
constexpr std::uint16_t kFloat = 3;
constexpr std::uint16_t kMuLaw = 7;
constexpr std::uint16_t kExtensible = 0xFFFE;
constexpr std::size_t kChunkHeader = 8;
// The data size of a file written to a pipe, which could not go back to fill it in: the data
// run to the end of the file.
constexpr std::uint32_t kStreamedDataSize = 0xFFFFFFFF;
// The sub-format code lies at byte 24 and the 14-byte tail at 26, so the body must reach byte 40
// before either is read.
constexpr std::size_t kExtensibleBody = 40;
// The sub-format GUID after its two-byte format code: 0000-0010-8000-00AA00389B71.
constexpr std::array<std::uint8_t, 14> kSubFormatTail = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                                         0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

// Built byte by byte, low byte first, so that neither the machine's byte order nor the alignment
// of p matters. The caller makes sure that both bytes exist.
std::uint16_t read16(const std::byte* p) {
  return static_cast<std::uint16_t>(std::to_integer<std::uint16_t>(p[0]) |
                                    std::to_integer<std::uint16_t>(p[1]) << 8);
}

// The low half comes first: the bytes 44 AC 00 00 give 0x0000AC44, which is 44100.
std::uint32_t read32(const std::byte* p) {
  return static_cast<std::uint32_t>(read16(p)) | static_cast<std::uint32_t>(read16(p + 2)) << 16;
}

// The length test comes first, so an id cut off by the end of the bytes is simply not a match.
// `id` must hold at least four characters.
bool hasId(std::span<const std::byte> bytes, std::size_t at, std::string_view id) {
  return bytes.size() >= at + 4 && std::memcmp(bytes.data() + at, id.data(), 4) == 0;
}

// What a format tag is called in a refusal.
std::string formatName(std::uint16_t tag) {
  switch (tag) {
  case kPcm:
    return "PCM";
  case kFloat:
    return "floating point";
  case kMuLaw:
    return "mu-law";
  case 2:
    return "format 2 (ADPCM)";
  case 6:
    return "format 6 (A-law)";
  case 0x11:
    return "format 17 (IMA ADPCM)";
  case 0x31:
    return "format 49 (GSM 6.10)";
  case 0x55:
    return "format 85 (MP3)";
  default:
    return "format " + std::to_string(tag);
  }
}

// The format chunk's body (as much of it as the file holds); nothing, with the reason, for a
// format that is not read.
std::optional<WaveFormat> parseFormat(std::span<const std::byte> body, std::string& refusal) {
  // A zeroed copy lets a short format chunk be read without running past its end: fields it does
  // not reach become 0.
  std::array<std::byte, 16> head{};
  std::copy_n(body.begin(), std::min(body.size(), head.size()), head.begin());
  WaveFormat format;
  format.formatTag = read16(&head[0]);
  format.sampleRate = read32(&head[4]);
  format.blockAlign = read16(&head[12]);
  format.bitsPerSample = read16(&head[14]);
  if (format.formatTag == kExtensible) {
    if (body.size() < kExtensibleBody ||
        std::memcmp(body.data() + 26, kSubFormatTail.data(), kSubFormatTail.size()) != 0) {
      refusal = "its extensible format chunk names no standard sub-format";
      return std::nullopt;
    }
    // From here on the sub-format's code stands for the tag, so the later checks and sampleLayout
    // treat an extensible file like a plain one. Mu-law is accepted only as a plain tag.
    format.formatTag = read16(body.data() + 24);
    if (format.formatTag != kPcm && format.formatTag != kFloat) {
      refusal = "extensible " + formatName(format.formatTag) + " is not supported";
      return std::nullopt;
    }
  }
  if (format.formatTag != kPcm && format.formatTag != kFloat && format.formatTag != kMuLaw) {
    refusal = formatName(format.formatTag) +
              " is not supported: only PCM, floating-point and mu-law recordings open";
    return std::nullopt;
  }
  return format;
}

// Why samples in `format` cannot be taken as a model; empty when they can.
std::string unreadableSamples(const WaveFormat& format) {
  const SampleLayout layout = sampleLayout(format);
  if (!canConvert(layout))
    return std::to_string(format.bitsPerSample) + "-bit " + formatName(format.formatTag) +
           " is not supported";
  // Bits are rounded up to whole bytes: 12 bits need (12 + 7) / 8 = 2 bytes, 24 bits need 3.
  const std::size_t sampleBytes = (format.bitsPerSample + 7u) / 8u;
  // For any nonzero bit depth this also turns away a block align of 0, by which readWaveModel
  // divides. A larger align is fine, as with several channels in a block.
  if (format.blockAlign < sampleBytes)
    return "its block align of " + std::to_string(format.blockAlign) + " bytes cannot hold one " +
           std::to_string(format.bitsPerSample) + "-bit sample";
  if (format.sampleRate < kLowestSampleRate)
    return "its sample rate of " + std::to_string(format.sampleRate) + " Hz is below the " +
           std::to_string(kLowestSampleRate) + " Hz a recording may have";
  if (format.sampleRate > kHighestSampleRate)
    return "its sample rate of " + std::to_string(format.sampleRate) + " Hz is above the " +
           std::to_string(kHighestSampleRate) + " Hz a recording may have";
  return {};
}

// The walk of parseWaveChunks; `reason` says why a RIFF/WAVE file is refused.
std::optional<WaveChunks> walkChunks(std::span<const std::byte> bytes, std::string& reason) {
  if (!isRiffWave(bytes)) return std::nullopt;
  std::optional<WaveFormat> format;
  // Starts after RIFF, its size and WAVE. The RIFF size is not consulted; the bytes at hand set
  // the end. 64 bits keep a chunk size near 2^32 from wrapping the position where size_t is
  // narrower.
  std::uint64_t position = 12;
  while (position + kChunkHeader <= bytes.size()) {
    const auto at = static_cast<std::size_t>(position);
    const std::uint32_t size = read32(bytes.data() + at + 4);
    const std::size_t body = at + kChunkHeader;
    // The loop condition guarantees that body is at most bytes.size(), so the subtraction cannot
    // wrap.
    const std::size_t present = std::min<std::size_t>(size, bytes.size() - body);
    if (hasId(bytes, at, "fmt ")) {
      // A later format chunk before the data replaces an earlier one, and an unsupported one ends
      // the walk.
      format = parseFormat(bytes.subspan(body, present), reason);
      if (!format) return std::nullopt;
    } else if (hasId(bytes, at, "data")) {
      if (!format) {
        reason = "its data come before any format chunk";
        return std::nullopt;
      }
      // The samples are judged only here, once the format that applies to these data is settled.
      // The walk ends at the first data chunk either way.
      reason = unreadableSamples(*format);
      if (!reason.empty()) return std::nullopt;
      // A streamed file announces just what it holds, so that readWaveModel finds no samples
      // missing.
      const std::size_t announced = size == kStreamedDataSize ? present : size;
      return WaveChunks{*format, body, present, announced, size == kStreamedDataSize};
    }
    // Chunks are padded to an even size.
    position = static_cast<std::uint64_t>(body) + size + (size & 1u);
  }
  reason = format ? "it has no data chunk" : "it has no format chunk";
  return std::nullopt;
}

void put16(std::vector<std::byte>& out, std::uint32_t v) {
  out.push_back(static_cast<std::byte>(v & 0xFF));
  out.push_back(static_cast<std::byte>((v >> 8) & 0xFF));
}

void put32(std::vector<std::byte>& out, std::uint32_t v) {
  put16(out, v & 0xFFFF);
  put16(out, v >> 16);
}

void putId(std::vector<std::byte>& out, std::string_view id) {
  for (char c : id)
    out.push_back(static_cast<std::byte>(c));
}

// Scales to 16 bits, drops the fraction toward zero and clips: 0.5 gives 16384, while 1.0 gives
// 32768 and is held at 32767.
std::int16_t sixteenBit(float sample) {
  const double v = static_cast<double>(sample) * 32768.0;
  // The negated test also catches NaN, which fails the second comparison as well and becomes 0.
  // Without it NaN would reach the cast below, whose result is then undefined.
  if (!(v > -32768.0)) return v <= -32768.0 ? std::int16_t{-32768} : std::int16_t{0};
  if (v >= 32767.0) return 32767;
  return static_cast<std::int16_t>(v);
}

} // namespace

std::optional<WaveChunks> parseWaveChunks(std::span<const std::byte> bytes, std::string* refusal) {
  std::string reason;
  std::optional<WaveChunks> chunks = walkChunks(bytes, reason);
  // Written on success too, where it clears an old text. No chunks together with an empty reason
  // means the bytes are not RIFF/WAVE at all.
  if (refusal) *refusal = reason;
  return chunks;
}

bool isRiffWave(std::span<const std::byte> bytes) {
  return hasId(bytes, 0, "RIFF") && hasId(bytes, 8, "WAVE");
}

// Every tag but floating point and mu-law counts as integer, which holds for formats that
// parseFormat has let through.
SampleLayout sampleLayout(const WaveFormat& format) {
  SampleLayout layout;
  layout.encoding = format.formatTag == kFloat   ? SampleEncoding::Float
                    : format.formatTag == kMuLaw ? SampleEncoding::MuLaw
                                                 : SampleEncoding::Integer;
  layout.bits = format.bitsPerSample;
  layout.frameBytes = format.blockAlign;
  return layout;
}

std::vector<std::byte> waveFileBytes(std::span<const float> samples, std::uint32_t sampleRate) {
  // 12 bytes up to WAVE, 8 + 20 for the format chunk and 8 for the data chunk's header.
  constexpr std::size_t kHeader = 48;
  // Ties the limit to the 32-bit RIFF size, which counts all but the first 8 bytes: (4294967295 -
  // 40) / 2 = 2147483627 samples. Within it neither dataBytes nor 40 + dataBytes overflows. The
  // data size is always even, so no padding byte follows.
  static_assert(kMaxWaveSamples == (std::numeric_limits<std::uint32_t>::max() - (kHeader - 8)) / 2);
  if (samples.size() > kMaxWaveSamples)
    throw VeltranoError("error", "The signal is too long for a WAV file.");
  const auto dataBytes = static_cast<std::uint32_t>(2 * samples.size());
  std::vector<std::byte> out;
  out.reserve(kHeader + dataBytes);
  putId(out, "RIFF");
  put32(out, 40 + dataBytes);
  putId(out, "WAVE");
  putId(out, "fmt ");
  put32(out, 20);
  put16(out, kPcm);
  put16(out, 1);
  put32(out, sampleRate);
  put32(out, 2 * sampleRate);
  // One block is one 16-bit sample of a single channel, hence 2 bytes here and 2 * sampleRate
  // bytes a second above.
  put16(out, 2);
  put16(out, 16);
  put16(out, 0); // no extra format bytes
  put16(out, 0); // pads the format body to 20 bytes
  putId(out, "data");
  put32(out, dataBytes);
  // The samples are written in place, two bytes each, little-endian.
  out.resize(kHeader + dataBytes);
  std::byte* at = out.data() + kHeader;
  for (float s : samples) {
    const auto v = static_cast<std::uint16_t>(sixteenBit(s));
    at[0] = static_cast<std::byte>(v & 0xFF);
    at[1] = static_cast<std::byte>(v >> 8);
    at += 2;
  }
  return out;
}

bool readWaveModel(Channels& model, std::span<const std::byte> data,
                   std::vector<std::string>& warnings, std::string* refusal) {
  const std::optional<WaveChunks> wave = parseWaveChunks(data, refusal);
  // Returning before the first write to `model` is what leaves it untouched on refusal.
  if (!wave) return false;
  const std::size_t blockAlign = wave->format.blockAlign;
  model.m_dSampleRate = wave->format.sampleRate;
  // The integer division drops an incomplete last block: 1001 bytes in blocks of 2 give 500
  // samples, which at 8000 Hz last 62.5 ms.
  model.m_dwFileLength = static_cast<double>(wave->dataBytes / blockAlign);
  model.m_dLengthMS = model.m_dwFileLength * 1000 / model.m_dSampleRate;
  std::string alert;
  // The span starts at the file's first byte, because the data offset is passed along with it, and
  // stops at the end of the data so that later chunks stay out.
  readData(model, data.first(wave->dataOffset + wave->dataBytes), model.m_dwFileLength,
           static_cast<double>(wave->dataOffset), sampleLayout(wave->format), false, &alert);
  if (!alert.empty()) warnings.push_back(alert);
  // A file cut short keeps the samples it holds, and says how many it lost.
  const std::size_t announced = wave->announcedBytes / blockAlign;
  // Both counts are in whole blocks: with 2-byte blocks, 2000 bytes announced and 1501 present
  // give 1000 against 750, so 250 are reported missing.
  const std::size_t held = wave->dataBytes / blockAlign;
  if (announced > held)
    warnings.push_back("the recording announces " + std::to_string(announced) +
                       " samples but holds " + std::to_string(held) + ": the last " +
                       std::to_string(announced - held) + " are missing");
  model.m_nChannelType = 1;
  return true;
}

std::int32_t MyDocument::Read_WAVE_FileType(std::span<const std::byte> data, std::string* reason) {
  std::vector<std::string> warnings;
  // A refusal leaves here before the warnings, the change count or fileURL are touched.
  if (!readWaveModel(m_Channel[kModelChannel], data, warnings, reason)) return -1;
  for (const std::string& warning : warnings)
    addOpenWarning(warning);
  updateChangeCount(Change::Done);
  // A later save writes a parameter file beside the recording, never over it.
  if (!fileURL.empty()) fileURL.replace_extension("stk");
  return 0;
}

std::vector<std::byte> MyDocument::save_Wave_FileType() const {
  const Channels& current = m_Channel[kCurrentChannel];
  std::span<const float> samples;
  // Without a buffer the span stays empty, and the result is a valid file of the header alone.
  if (current.m_hData) samples = current.m_hData->as<float>();
  const double announced = current.m_dwFileLength;
  std::size_t n = 0; // the announced samples, as far as the buffer holds them
  // The lengths are compared as doubles before the cast, so a value too large for size_t is never
  // converted. Zero, negative and NaN lengths fail the test and leave n at 0.
  if (announced > 0)
    n = announced >= static_cast<double>(samples.size()) ? samples.size()
                                                         : static_cast<std::size_t>(announced);
  const double rate = current.m_dSampleRate;
  // Bounded before the cast, since converting a double outside the 32-bit range is undefined; a
  // rate that is negative or NaN becomes 0.
  const auto R = rate > 0 ? static_cast<std::uint32_t>(std::min(rate, 4294967295.0)) : 0u;
  return waveFileBytes(samples.first(n), R);
}
