#pragma once

#include "Channels.h"
#include "Colors.h"
#include "ParameterDefinition.h"

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The parameter text ("stk"): CR LF lines of tab-terminated fields. Files carry version 50
// (anchors as "name,frame"), older files versions 40 and 30 (anchors as positions counted over
// the shown cells).

// What a parameter text holds, read but not yet put into a document.
struct ParameterText {
  double lengthMS = 0.0;
  double sampleRate = 0.0;
  std::int32_t intervalMS = 10; // below 1 already replaced by 10
  std::int32_t frames = 0;      // length / interval, at most kMaxFrames
  std::uint8_t cascadeParallel = 1;
  std::int32_t announcedAnchors = 0;
  std::string version;
  std::array<RGBAColor, 10> groupColours{};
  std::array<std::uint8_t, kParameterCount> shown{};
  std::int32_t shownCount = 0;
  std::vector<std::int32_t> anchorPositions;                   // versions other than 50
  std::map<std::string, std::vector<std::string>> anchorNames; // version 50 files
  std::int32_t namedColumns = 0;                               // names the definitions accept
  // The frame lines read (at most `frames`), laid out by parameter; parameters the text does not
  // carry hold their configured default. Values beyond 16 bits are saturated.
  std::vector<StagingRow> rows;
  // What the reader had to make good: saturated values (the first one's line and field), frames
  // the text announces but lacks.
  std::vector<std::string> warnings;
};

// Reads `text`; throws VeltranoError("Error in reading the file", reason naming the line and
// field) when a required line or field is missing or a count or the frame interval is out of
// range. `definitions`
// give the accepted names and the configured defaults.
ParameterText parseParameterText(std::string_view text, const ParameterSet& definitions);

// The version field of a parameter text (line 1, field 9), when the text has one.
std::optional<std::string> parameterTextVersion(std::string_view text);

bool isValidUtf8(std::string_view bytes);

// A real field read leniently, as integerValueOf reads integer fields: leading blanks skipped,
// then as much of a number as there is; 0 when there is none or it is not finite.
double lenientDouble(std::string_view field);

// Truncation toward zero that saturates at the 32-bit range and maps NaN to 0.
std::int32_t truncateToInt32(double value);
