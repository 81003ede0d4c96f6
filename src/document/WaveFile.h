#pragma once

#include "ChannelSignal.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

// The "fmt " facts of a RIFF/WAVE file that its reading uses; for an extensible file the tag is
// its sub-format's. The channel count is not among them: one sample is taken from each block.
struct WaveFormat {
  std::uint16_t formatTag = 0; // 1 integer PCM, 3 floating point, 7 mu-law
  std::uint32_t sampleRate = 0;
  std::uint16_t blockAlign = 0;
  std::uint16_t bitsPerSample = 0;
};

// Where the samples of an accepted WAV file are.
struct WaveChunks {
  WaveFormat format;
  std::size_t dataOffset = 0;     // the first sample byte
  std::size_t dataBytes = 0;      // the data chunk's size, cut to the bytes the file holds
  std::size_t announcedBytes = 0; // the data chunk's size as its header gives it
  bool streamed = false;          // the header gives no size: the data run to the end of the file
};

// Walks the chunks of `bytes`. Nothing when they are not RIFF/WAVE, or (with `refusal` saying
// why) have no data chunk after a format chunk, store samples that cannot be converted, or
// announce a sample rate outside kLowestSampleRate ... kHighestSampleRate. A data chunk that
// runs past the end of the bytes is cut to them.
std::optional<WaveChunks> parseWaveChunks(std::span<const std::byte> bytes,
                                          std::string* refusal = nullptr);

// Whether the bytes start as a RIFF/WAVE file: only those are read as recordings.
bool isRiffWave(std::span<const std::byte> bytes);

// Reads the recording in `data` into `model` (samples, rate, length, data type) when the bytes
// are an accepted WAV file; false, with `model` untouched and the reason in `refusal`, when
// they are not. What went wrong on the way (samples that could not be converted, a file cut
// short) is added to `warnings`.
bool readWaveModel(Channels& model, std::span<const std::byte> data,
                   std::vector<std::string>& warnings, std::string* refusal = nullptr);

// How the samples of a file in `format` are stored, one sample frame per block align.
SampleLayout sampleLayout(const WaveFormat& format);

// A mono 16-bit PCM WAV file of `samples` (full scale -1 ... 1, clipped) at `sampleRate`: a
// 48-byte header (with a 20-byte format body) and the data. Throws VeltranoError when the
// samples do not fit a RIFF file.
std::vector<std::byte> waveFileBytes(std::span<const float> samples, std::uint32_t sampleRate);
