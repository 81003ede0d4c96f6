#pragma once

#include "ImageAndTextCell.h"
#include "ParameterDefinition.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// A cell of the frame table by its place: frame 0 is the header frame and frames 1 ... N the
// time frames in order (the table's columns); the parameter is the cell's row, 0 ... 47.
// A parameter's name (kF0, kAV, ...) is no frame: an address written parameter first does not
// compile.
struct FrameNumber {
  std::int32_t value = 0;

  constexpr FrameNumber() = default;
  constexpr FrameNumber(std::int32_t frame) : value(frame) {}
  FrameNumber(ParameterIndex) = delete;
  constexpr operator std::int32_t() const { return value; }
};

struct CellAddress {
  FrameNumber frame;
  std::int32_t parameter = 0;

  bool operator==(const CellAddress&) const = default;
};

// The rows of one frame, parameter p at index p.
using CellRows = std::array<CellRow, kParameterCount>;
// The values of one frame, parameter p at index p.
using FrameValues = std::array<std::int32_t, kParameterCount>;

// The frame table: the frames in time order, each keyed by its time in ms, the header frame
// (time 0: row names, definitions, shown flags) first and the frames k * interval for
// k = 1 ... N after it. A cell keeps only its value and anchor flag; its text is the decimal
// value. What the cells of a row share is kept once for every frame that shares it: frames made
// at different times may differ in it (a frame inserted later is white until the parameters are
// saved), so each frame names its set of rows.
//
// Frames are kept in blocks that copies of the table share until one of them writes: a copy
// (an undo step) costs a pointer per block, and a write after it copies the one block it lands
// in. The table belongs to one thread; copies stay on it.
class FrameTable {
public:
  // Frames, the header's included.
  std::int32_t size() const { return m_size; }
  bool empty() const { return m_size == 0; }
  void reserve(std::size_t frames) { m_blocks.reserve(frames / kBlockFrames + 1); }

  // The time in ms of `frame`, and its key ("%d" of the time).
  std::int64_t time(std::int32_t frame) const { return record(frame).time; }
  std::string key(std::int32_t frame) const;
  // The frame at `timeMs`; none when no frame has that time.
  std::optional<std::int32_t> find(std::int64_t timeMs) const;
  // The last frame at or before `timeMs`; none when every frame is later.
  std::optional<std::int32_t> atOrBefore(std::int64_t timeMs) const;
  bool contains(CellAddress address) const;

  // Cells; `address` must name a cell of the table (contains()).
  std::int32_t value(CellAddress address) const {
    return record(address.frame).values[address.parameter];
  }
  // Writing the value a cell holds already changes nothing, and shares on.
  void setValue(CellAddress address, std::int32_t value);
  std::uint8_t anchor(CellAddress address) const {
    return (record(address.frame).anchors >> address.parameter) & 1U;
  }
  void setAnchor(CellAddress address, std::uint8_t anchor);
  const CellRow& row(CellAddress address) const {
    return m_rowSets[record(address.frame).rows][address.parameter];
  }
  // The whole cell, text included.
  ImageAndTextCell cell(CellAddress address) const;
  std::string text(CellAddress address) const { return std::to_string(value(address)); }

  const FrameValues& values(std::int32_t frame) const { return record(frame).values; }
  const CellRows& rows(std::int32_t frame) const { return m_rowSets[record(frame).rows]; }

  // Appends a frame later than every frame so far: no anchors, the values given.
  void append(std::int64_t timeMs, const CellRows& rows, const FrameValues& values);
  // The same with the rows of the last frame, which must exist.
  void appendLike(std::int64_t timeMs, const FrameValues& values);
  // Appends copies (rows, values, anchors) of the frames `first` ... `last` - 1 of `source`,
  // the first at `timeMs` and each next one `intervalMS` later.
  void appendCopies(const FrameTable& source, std::int32_t first, std::int32_t last,
                    std::int64_t timeMs, std::int32_t intervalMS);
  // Puts a copy of frame `from[i]` of `source` (rows, values, anchors) in place of frame i,
  // for every i that names a source frame.
  void assignCopies(const FrameTable& source, const std::vector<std::optional<std::int32_t>>& from);
  // Gives frame `frame` other rows.
  void setRows(std::int32_t frame, const CellRows& rows);
  // Changes the rows of every frame through `change(CellRows&)`.
  template <class Change> void changeRows(Change&& change) {
    for (CellRows& rows : m_rowSets)
      change(rows);
  }
  // Lays the rows out as a table built afresh: `header` for frame 0, `rows` for every other
  // frame; anchors of rows that `rows` hides go. Frames already so cost no write.
  void relayRows(const CellRows& header, const CellRows& rows);

private:
  struct FrameRecord {
    std::int64_t time = 0;
    std::uint64_t anchors = 0; // bit p: parameter p is an anchor
    std::uint32_t rows = 0;    // index into m_rowSets
    FrameValues values{};
  };
  static constexpr std::int32_t kBlockShift = 9;
  static constexpr std::int32_t kBlockFrames = 1 << kBlockShift;
  using Block = std::vector<FrameRecord>;

  const FrameRecord& record(std::int32_t frame) const {
    return (*m_blocks[static_cast<std::size_t>(frame >> kBlockShift)])[static_cast<std::size_t>(
        frame & (kBlockFrames - 1))];
  }
  // The frame's record for writing: its block is first copied when another table shares it.
  FrameRecord& writable(std::int32_t frame);
  void push(const FrameRecord& record);
  std::uint32_t rowSetOf(const CellRows& rows);
  // Copies `source`'s record, its rows found among this table's once per source set.
  FrameRecord copyOf(const FrameTable& source, std::int32_t frame,
                     std::vector<std::optional<std::uint32_t>>& sets);

  std::vector<std::shared_ptr<Block>> m_blocks; // kBlockFrames frames each, the last one fewer
  std::int32_t m_size = 0;
  std::vector<CellRows> m_rowSets; // few: one per way the rows were made
};

// The rows of the header frame: names, definition texts and shown flags.
CellRows headerRows(const ParameterSet& definitions);
// The rows of a frame: the definitions' data, white backgrounds.
CellRows frameRows(const ParameterSet& definitions);
// A frame's values at the definitions' values (not their defaults).
FrameValues definitionValues(const ParameterSet& definitions);

// The key of the frame at `timeMs` ("%d").
std::string frameKey(std::int64_t timeMs);
