/*
 * Stores the frames as records sorted by time, each pointing by index at a set of rows that other
 * frames can share. Lookups by time are binary searches, so frames have to be appended in rising
 * time order. New rows go through rowSetOf, which reuses an equal set before storing another.
 * Copies from another table get their index translated, since it means something only within its
 * own table.
 */
#include "FrameTable.h"

#include <algorithm>

std::string FrameTable::key(std::int32_t frame) const {
  return frameKey(time(frame));
}

std::optional<std::int32_t> FrameTable::find(std::int64_t timeMs) const {
  const std::optional<std::int32_t> found = atOrBefore(timeMs);
  // An earlier frame does not count: 15 between frames at 10 and 20 finds nothing.
  return found && time(*found) == timeMs ? found : std::nullopt;
}

std::optional<std::int32_t> FrameTable::atOrBefore(std::int64_t timeMs) const {
  // The search stops at the first frame later than timeMs, and the one before it is the answer:
  // with times 0, 10, 20 and timeMs 15 it stops at index 2 and gives 1.
  const auto after =
      std::upper_bound(m_frames.begin(), m_frames.end(), timeMs,
                       [](std::int64_t t, const FrameRecord& frame) { return t < frame.time; });
  if (after == m_frames.begin()) return std::nullopt;
  return static_cast<std::int32_t>(after - m_frames.begin() - 1);
}

bool FrameTable::contains(CellAddress address) const {
  return address.frame >= 0 && address.frame < size() && address.parameter >= 0 &&
         address.parameter < kParameterCount;
}

void FrameTable::setAnchor(CellAddress address, std::uint8_t anchor) {
  // The 1 is widened first because parameters go up to 47, past the width of a 32-bit shift.
  const std::uint64_t bit = std::uint64_t{1} << address.parameter;
  std::uint64_t& anchors = m_frames[address.frame].anchors;
  // Only 1 sets the flag; any other value clears it.
  anchors = anchor == 1 ? anchors | bit : anchors & ~bit;
}

ImageAndTextCell FrameTable::cell(CellAddress address) const {
  ImageAndTextCell cell;
  static_cast<CellRow&>(cell) = row(address);
  cell._nValue = value(address);
  cell._bAnchor = anchor(address);
  cell.text = std::to_string(cell._nValue);
  return cell;
}

std::uint32_t FrameTable::rowSetOf(const CellRows& rows) {
  const auto found = std::find(m_rowSets.begin(), m_rowSets.end(), rows);
  if (found != m_rowSets.end()) return static_cast<std::uint32_t>(found - m_rowSets.begin());
  // Sets are only ever added at the end, so the indices held by earlier frames stay valid.
  m_rowSets.push_back(rows);
  return static_cast<std::uint32_t>(m_rowSets.size() - 1);
}

void FrameTable::append(std::int64_t timeMs, const CellRows& rows, const FrameValues& values) {
  m_frames.push_back({.time = timeMs, .anchors = 0, .rows = rowSetOf(rows), .values = values});
}

void FrameTable::appendLike(std::int64_t timeMs, const FrameValues& values) {
  m_frames.push_back(
      {.time = timeMs, .anchors = 0, .rows = m_frames.back().rows, .values = values});
}

FrameTable::FrameRecord FrameTable::copyOf(const FrameTable& source, std::int32_t frame,
                                           std::vector<std::optional<std::uint32_t>>& sets) {
  FrameRecord copy = source.m_frames[frame];
  // The vector remembers which index each source set got here, so the full comparison of rows runs
  // once per set and not once per frame.
  std::optional<std::uint32_t>& set = sets[copy.rows];
  if (!set) set = rowSetOf(source.m_rowSets[copy.rows]);
  copy.rows = *set;
  return copy;
}

void FrameTable::appendCopies(const FrameTable& source, std::int32_t first, std::int32_t last,
                              std::int64_t timeMs, std::int32_t intervalMS) {
  std::vector<std::optional<std::uint32_t>> sets(source.m_rowSets.size());
  for (std::int32_t frame = first; frame < last; ++frame, timeMs += intervalMS) {
    m_frames.push_back(copyOf(source, frame, sets));
    m_frames.back().time = timeMs;
  }
}

void FrameTable::assignCopies(const FrameTable& source,
                              const std::vector<std::optional<std::int32_t>>& from) {
  std::vector<std::optional<std::uint32_t>> sets(source.m_rowSets.size());
  for (std::size_t i = 0; i < from.size() && i < m_frames.size(); ++i)
    if (from[i]) {
      // The copied record brings the source's time with it, so this frame's own is kept aside;
      // otherwise the time order could break.
      const std::int64_t time = m_frames[i].time;
      m_frames[i] = copyOf(source, *from[i], sets);
      m_frames[i].time = time;
    }
}

void FrameTable::setRows(std::int32_t frame, const CellRows& rows) {
  // Other frames that shared the old set keep it.
  m_frames[frame].rows = rowSetOf(rows);
}

CellRows headerRows(const ParameterSet& definitions) {
  CellRows rows;
  for (int p = 0; p < kParameterCount; ++p) {
    rows[p]._strName = SharedText(definitions[p].strName);
    rows[p]._strDefinition = SharedText(definitions[p].strDefinition);
    rows[p]._bSelected = definitions[p].bSelected;
  }
  return rows;
}

CellRows frameRows(const ParameterSet& definitions) {
  // The background stays at CellRow's white; buildFrameTable colours the groups afterwards.
  CellRows rows = headerRows(definitions);
  for (int p = 0; p < kParameterCount; ++p) {
    const ParameterDefinition& d = definitions[p];
    rows[p]._nDefaultValue = d.nDefaultValue;
    rows[p]._nMinValue = d.nMinValue;
    rows[p]._nMaxValue = d.nMaxValue;
    rows[p]._mColor = d.mColor;
  }
  return rows;
}

FrameValues definitionValues(const ParameterSet& definitions) {
  FrameValues values{};
  for (int p = 0; p < kParameterCount; ++p)
    values[p] = definitions[p].nValue;
  return values;
}

std::string frameKey(std::int64_t timeMs) {
  return std::to_string(timeMs);
}
