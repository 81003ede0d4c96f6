#pragma once

#include <cstdint>

// Limits on what a file or image may announce. They are checked before anything is allocated,
// so a hostile or damaged file fails its read with a message instead of exhausting memory.
//
// A frame of the table holds 48 cells (about 6 KB): 2^18 frames (43 minutes at the usual 10 ms
// interval, 4 minutes at 1 ms) keep a document near 1.6 GB.
inline constexpr std::int64_t kMaxFrames = std::int64_t{1} << 18;

// Anchors announced by a parameter text: one per cell of the largest table, so every file the
// program writes reads again. Only the anchors actually present take memory.
inline constexpr std::int64_t kMaxAnchors = 48 * kMaxFrames;
