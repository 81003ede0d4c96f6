#include "FrameGrid.h"

#include <limits>

std::vector<const Frame*> framesAfterHeader(const FrameTable& table) {
  std::vector<const Frame*> frames;
  frames.reserve(table.size());
  for (const auto& [key, frame] : table)
    if (key != "0") frames.push_back(&frame);
  return frames;
}

Frame headerFrameOf(const FrameTable& table, const ParameterSet& definitions) {
  const auto header = table.find(std::string_view("0"));
  return header != table.end() ? header->second : newHeaderFrame(definitions);
}

Frame* latestFrameAtOrBefore(FrameTable& table, std::int64_t timeMs) {
  auto it = table.upper_bound(frameKey(timeMs));
  if (it == table.begin()) return nullptr;
  --it;
  const std::optional<std::int64_t> time = frameTime(it->first);
  return time && *time >= 1 ? &it->second : nullptr;
}

void checkGridFits(std::int64_t frames, std::int32_t intervalMS) {
  constexpr std::int64_t kLimit = std::numeric_limits<std::int32_t>::max();
  if (frames < 0 || intervalMS < 1 || frames > kLimit / intervalMS)
    throw VeltranoError("Memory Error", "Unable to allocate memory");
}

FrameTable gridTable(const Frame& header, std::vector<Frame> frames, std::int32_t intervalMS) {
  FrameTable table;
  table.emplace("0", header);
  std::int64_t time = 0;
  for (Frame& frame : frames) {
    time += intervalMS;
    table.emplace_hint(table.end(), frameKey(time), std::move(frame));
  }
  return table;
}
