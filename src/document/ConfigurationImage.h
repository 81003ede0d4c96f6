#pragma once

#include "Version.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

class MyDocument;

// The configuration image: a fixed little-endian layout of 27820 bytes holding the settings a
// new document starts with (definitions, timing, interpolation switches, colours, the trace
// window's grid option and the analysis settings).
inline constexpr std::size_t kConfigurationImageSize = 27820;
// Where the image keeps the trace window's display option (_bShowGridData) as an i32, which the
// window rewrites in place.
inline constexpr std::size_t kShowGridDataAt = 284;

// The image of `doc`'s current settings (channel 0's definitions and timing).
std::vector<std::uint8_t> buildConfigurationImage(const MyDocument& doc);

// Long enough and tagged with the program's version (the load command's test).
bool hasProgramVersion(std::span<const std::uint8_t> image);

// Why the image fails the test at document creation, as a report gives it ("it is empty", "it
// is not a configuration of version 1406", ...); empty when it passes: the program's version, a
// non-zero parameter count, length and interval, an interval of at most kMaxFrameIntervalMS and
// a frame count (length / interval) between 0 and kMaxFrames.
std::string configurationImageProblem(std::span<const std::uint8_t> image);
bool isValidConfigurationImage(std::span<const std::uint8_t> image);

// Puts the image into channels 0, 1 and 2 and the document's settings; channel 3 keeps the
// factory definitions, and a channel holding a recording (the model) its own length and
// interval. Names have TAB, CR and LF replaced by blanks. Throws VeltranoError when the image is
// shorter than the layout or its timing is out of range (interval, frame count), leaving the
// document as it was.
void applyConfigurationImage(MyDocument& doc, std::span<const std::uint8_t> image);
