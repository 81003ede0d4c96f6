/*
 * Helpers for building a frame table on an even time grid. A GridTable starts with the header at
 * time 0, then takes runs of copied or new frames in the order they are added, each one interval
 * after the frame before, so the source's old times do not carry over.
 */
#include "FrameGrid.h"

#include <limits>

FrameSpan framesAfterHeader(const FrameTable& table) {
  const std::optional<std::int32_t> header = table.find(0);
  return {header ? *header + 1 : 0, table.size()};
}

CellRows headerRowsOf(const FrameTable& table, const ParameterSet& definitions) {
  const std::optional<std::int32_t> header = table.find(0);
  return header ? table.rows(*header) : headerRows(definitions);
}

std::optional<std::int32_t> latestFrameAtOrBefore(const FrameTable& table, std::int64_t timeMs) {
  const std::optional<std::int32_t> frame = table.atOrBefore(timeMs);
  // The header sits at time 0 and would otherwise be found for any time before the first frame.
  return frame && table.time(*frame) >= 1 ? frame : std::nullopt;
}

void checkGridFits(std::int64_t frames, std::int32_t intervalMS) {
  constexpr std::int64_t kLimit = std::numeric_limits<std::int32_t>::max();
  // Dividing the limit avoids overflowing frames x interval, and the interval is tested first so
  // that the division is valid. At 10 ms, 214748364 frames pass and one more throws.
  if (frames < 0 || intervalMS < 1 || frames > kLimit / intervalMS) throw memoryError();
}

GridTable::GridTable(const CellRows& header, std::int32_t intervalMS, std::size_t frames)
    : m_interval(intervalMS) {
  m_table.reserve(frames + 1);
  m_table.append(0, header, FrameValues{});
}

void GridTable::addCopies(const FrameTable& source, std::int32_t first, std::int32_t last) {
  if (first >= last) return;
  m_table.appendCopies(source, first, last, m_time + m_interval, m_interval);
  // m_time stays at the last frame's time: from 30, four copies at 10 ms take 40 to 70 and leave
  // it at 70.
  m_time += std::int64_t{last - first} * m_interval;
}

void GridTable::addNew(const ParameterSet& definitions, std::size_t count) {
  if (count == 0) return;
  const FrameValues values = definitionValues(definitions);
  // Only the first new frame is given rows built from the definitions; the others are appended
  // with just a time and the same default values.
  m_table.append(nextTime(), frameRows(definitions), values);
  for (std::size_t i = 1; i < count; ++i)
    m_table.appendLike(nextTime(), values);
}
