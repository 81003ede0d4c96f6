#pragma once

#include <cstdint>

// Limits on what a file or image may announce. They are checked before anything is allocated,
// so a hostile or damaged file fails its read with a message instead of exhausting memory.
//
// A frame of the table is 48 cells of 128 bytes with its key and map entry, 6.3 KB as measured:
// 2^18 frames (43 minutes at the usual 10 ms interval, 4 minutes at 1 ms) keep a document's
// table near 1.7 GB.
inline constexpr std::int64_t kMaxFrames = std::int64_t{1} << 18;

// Anchors announced by a parameter text: one per cell of the largest table, so every file the
// program writes reads again. Only the anchors actually present take memory.
inline constexpr std::int64_t kMaxAnchors = 48 * kMaxFrames;

// The longest frame interval: a frame of 2000 ms is 22050 samples at 11025 Hz, the longest the
// synthesizer's frame buffer was made for.
inline constexpr std::int32_t kMaxFrameIntervalMS = 2000;

// The sample rates a recording may have. No recording of speech is sampled more slowly; a
// header announcing a slower or faster rate would make a few bytes ask for an hour of table or
// analysis frames of millions of samples.
inline constexpr std::uint32_t kLowestSampleRate = 1000;
inline constexpr std::uint32_t kHighestSampleRate = 768000;

// The largest files that are read: a recording of 2 GiB is hours of sound, a parameter file of
// 256 MiB holds more frames than a table may.
inline constexpr std::uint64_t kMaxRecordingBytes = std::uint64_t{2} << 30;
inline constexpr std::uint64_t kMaxParameterFileBytes = std::uint64_t{256} << 20;

// The most 16-bit mono samples a WAV file holds: its sizes are 32-bit byte counts that include
// the 40 bytes of header after the first chunk header (about 2^31 samples, 54 hours at 11025 Hz).
inline constexpr std::uint64_t kMaxWaveSamples = (std::uint64_t{0xFFFFFFFF} - 40) / 2;
