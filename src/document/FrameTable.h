#pragma once

#include "ImageAndTextCell.h"
#include "ParameterDefinition.h"

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

// One frame: the cells of all 48 parameters at one time.
using Frame = std::array<ImageAndTextCell, kParameterCount>;

// Frame keys are the decimal texts of times in ms; they order by number ("20" before "100").
struct FrameKeyOrder {
  using is_transparent = void;
  bool operator()(std::string_view a, std::string_view b) const;
};

// The frame table: key "0" is the header frame (row names, definitions, shown flags), the keys
// k * interval for k = 1 ... N are the frames in time order.
using FrameTable = std::map<std::string, Frame, FrameKeyOrder>;

// A header cell: the row's name, definition text and shown flag, text "0".
ImageAndTextCell newHeaderCell(const ParameterDefinition& definition);

// A frame cell at the definition's value (not its default), no anchor, white background.
ImageAndTextCell newFrameCell(const ParameterDefinition& definition);

Frame newHeaderFrame(const ParameterSet& definitions);
Frame newFrame(const ParameterSet& definitions);

// The key of the frame at `timeMs` ("%d").
std::string frameKey(std::int64_t timeMs);

// The time in ms a key names when frameKey could have written it (an optional minus, then digits
// without a leading zero); empty for any other text, which then names no frame.
std::optional<std::int64_t> frameTime(std::string_view key);
