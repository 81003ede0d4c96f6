/*
 * Keeps the table's frames in blocks that several tables may share, cloning a shared block only
 * when one of them writes to it. A frame record holds its time, its values, one anchor bit per
 * parameter and the index of a row set, and equal row sets are stored once per table. Lookups by
 * time halve the range, so frames must be appended in ascending time; nothing here checks that.
 */
#include "FrameTable.h"

#include <algorithm>

std::string FrameTable::key(std::int32_t frame) const {
  return frameKey(time(frame));
}

// With frames at 0, 10 and 20 ms, 10 gives frame 1, while 15 gives nothing because frame 1 has
// another time.
std::optional<std::int32_t> FrameTable::find(std::int64_t timeMs) const {
  const std::optional<std::int32_t> found = atOrBefore(timeMs);
  return found && time(*found) == timeMs ? found : std::nullopt;
}

std::optional<std::int32_t> FrameTable::atOrBefore(std::int64_t timeMs) const {
  // The first frame later than timeMs, by halving [low, high).
  std::int32_t low = 0;
  std::int32_t high = m_size;
  // Frames below low are at or before timeMs, frames from high on are later. For times 0, 10, 20
  // and timeMs 15, low goes to 2, then high to 2, and the answer is 1. An empty table, or a time
  // before the first frame, leaves low at 0.
  while (low < high) {
    const std::int32_t middle = low + (high - low) / 2;
    if (timeMs < time(middle))
      high = middle;
    else
      low = middle + 1;
  }
  if (low == 0) return std::nullopt;
  return low - 1;
}

bool FrameTable::contains(CellAddress address) const {
  return address.frame >= 0 && address.frame < size() && address.parameter >= 0 &&
         address.parameter < kParameterCount;
}

// Gives a record that may be changed without another table seeing it. Changes to stored records
// must go through here, because record() may point into a shared block.
FrameTable::FrameRecord& FrameTable::writable(std::int32_t frame) {
  std::shared_ptr<Block>& block = m_blocks[static_cast<std::size_t>(frame >> kBlockShift)];
  if (block.use_count() > 1) {
    auto copy = std::make_shared<Block>();
    // Room for a full block is reserved before the copy, so later pushes into it don't reallocate.
    copy->reserve(kBlockFrames);
    copy->assign(block->begin(), block->end());
    block = std::move(copy);
  }
  return (*block)[static_cast<std::size_t>(frame & (kBlockFrames - 1))];
}

void FrameTable::push(const FrameRecord& record) {
  // A multiple of kBlockFrames means that there is no block yet or the last one is full.
  if (m_size % kBlockFrames == 0) {
    m_blocks.push_back(std::make_shared<Block>());
    m_blocks.back()->reserve(kBlockFrames);
  } else if (m_blocks.back().use_count() > 1) {
    // Called only for its side effect: it clones the shared last block, so that the new record
    // doesn't appear in the other table's block.
    writable(m_size - 1);
  }
  m_blocks.back()->push_back(record);
  ++m_size;
}

void FrameTable::setValue(CellAddress address, std::int32_t value) {
  // Writing an equal value is skipped, as it would clone a shared block for nothing.
  if (this->value(address) != value) writable(address.frame).values[address.parameter] = value;
}

void FrameTable::setAnchor(CellAddress address, std::uint8_t anchor) {
  const std::uint64_t bit = std::uint64_t{1} << address.parameter;
  const std::uint64_t anchors = record(address.frame).anchors;
  // Only 1 sets the bit; any other value clears it. Parameter 5 has the mask 32.
  const std::uint64_t changed = anchor == 1 ? anchors | bit : anchors & ~bit;
  if (changed != anchors) writable(address.frame).anchors = changed;
}

ImageAndTextCell FrameTable::cell(CellAddress address) const {
  ImageAndTextCell cell;
  // Assigns just the CellRow part of the cell; value, anchor and text follow from the record.
  static_cast<CellRow&>(cell) = row(address);
  cell._nValue = value(address);
  cell._bAnchor = anchor(address);
  cell.text = std::to_string(cell._nValue);
  return cell;
}

std::uint32_t FrameTable::rowSetOf(const CellRows& rows) {
  const auto found = std::find(m_rowSets.begin(), m_rowSets.end(), rows);
  if (found != m_rowSets.end()) return static_cast<std::uint32_t>(found - m_rowSets.begin());
  m_rowSets.push_back(rows);
  return static_cast<std::uint32_t>(m_rowSets.size() - 1);
}

void FrameTable::append(std::int64_t timeMs, const CellRows& rows, const FrameValues& values) {
  push({.time = timeMs, .anchors = 0, .rows = rowSetOf(rows), .values = values});
}

// Needs at least one frame, since it reuses the last frame's row set and so spares the search.
void FrameTable::appendLike(std::int64_t timeMs, const FrameValues& values) {
  push({.time = timeMs, .anchors = 0, .rows = record(m_size - 1).rows, .values = values});
}

// Row set indexes mean something only within their own table, so the source's index is translated.
// `sets` remembers each translation, and the search runs once per set rather than once per frame.
FrameTable::FrameRecord FrameTable::copyOf(const FrameTable& source, std::int32_t frame,
                                           std::vector<std::optional<std::uint32_t>>& sets) {
  FrameRecord copy = source.record(frame);
  std::optional<std::uint32_t>& set = sets[copy.rows];
  if (!set) set = rowSetOf(source.m_rowSets[copy.rows]);
  copy.rows = *set;
  return copy;
}

void FrameTable::appendCopies(const FrameTable& source, std::int32_t first, std::int32_t last,
                              std::int64_t timeMs, std::int32_t intervalMS) {
  std::vector<std::optional<std::uint32_t>> sets(source.m_rowSets.size());
  // `last` is excluded: frames 5 to 8 from 100 ms at 10 ms become three frames at 100, 110 and 120
  // ms.
  for (std::int32_t frame = first; frame < last; ++frame, timeMs += intervalMS) {
    FrameRecord copy = copyOf(source, frame, sets);
    copy.time = timeMs;
    push(copy);
  }
}

void FrameTable::assignCopies(const FrameTable& source,
                              const std::vector<std::optional<std::int32_t>>& from) {
  std::vector<std::optional<std::uint32_t>> sets(source.m_rowSets.size());
  const auto frames = static_cast<std::int32_t>(std::min<std::size_t>(from.size(), m_size));
  for (std::int32_t i = 0; i < frames; ++i)
    if (const std::optional<std::int32_t> sourceFrame = from[static_cast<std::size_t>(i)]) {
      FrameRecord& record = writable(i);
      // copyOf replaces the whole record, so the frame's own time is saved first and put back.
      // Frames without a source keep their contents.
      const std::int64_t time = record.time;
      record = copyOf(source, *sourceFrame, sets);
      record.time = time;
    }
}

void FrameTable::setRows(std::int32_t frame, const CellRows& rows) {
  const std::uint32_t set = rowSetOf(rows);
  if (record(frame).rows != set) writable(frame).rows = set;
}

void FrameTable::relayRows(const CellRows& header, const CellRows& rows) {
  std::uint64_t hidden = 0;
  for (int p = 0; p < kParameterCount; ++p)
    if (rows[p]._bSelected != 1) hidden |= std::uint64_t{1} << p;
  // Set 0 the header's, set 1 the frames': the indexes a table built afresh has.
  std::vector<CellRows> sets{header, rows};
  for (std::int32_t frame = 0; frame < m_size; ++frame) {
    const FrameRecord& now = record(frame);
    const std::uint32_t set = frame == 0 ? 0 : 1;
    // A parameter that is no longer shown loses its anchors in every frame.
    const std::uint64_t anchors = now.anchors & ~hidden;
    // Frames that stay the same are passed over, which leaves their blocks shared.
    if (now.rows == set && now.anchors == anchors) continue;
    FrameRecord& changed = writable(frame);
    changed.rows = set;
    changed.anchors = anchors;
  }
  // Replaced last, when every frame's index is 0 or 1 and none refers to the old sets.
  m_rowSets = std::move(sets);
}

// Fills in names, texts and shown flags only; frameRows adds limits, defaults and colours.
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

// Plain decimal without padding, so keys don't sort by time as text: "100" comes before "20".
std::string frameKey(std::int64_t timeMs) {
  return std::to_string(timeMs);
}
