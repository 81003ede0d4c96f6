#pragma once

#include "document/MyDocument.h"

#include <cstdint>
#include <vector>

// A cell of the frame table by its place: frame 0 is the header frame and frames 1 ... N the
// time frames in order (the table's columns); the parameter is the cell's row, 0 ... 47.
struct CellAddress {
  std::int32_t frame = 0;
  std::int32_t parameter = 0;

  bool operator==(const CellAddress&) const = default;
};

// The frame table's columns: the frame times in key order, as they were at one generation of the
// table. Windows reach frames through it by their place instead of holding on to the table,
// whose frames a rebuild replaces. An index of an older generation answers nothing until it is
// refreshed, since the same place may then hold another frame.
class FrameColumns {
public:
  FrameColumns() = default;
  explicit FrameColumns(const MyDocument& document);

  // Reads the columns again when the document's table was replaced since; true when it did.
  bool refresh(const MyDocument& document);
  bool isCurrent(const MyDocument& document) const;

  // Columns, the header's included.
  std::int32_t count() const { return static_cast<std::int32_t>(m_times.size()); }
  // The time in ms of the frame in `column` (0 for the header); `column` must be below count().
  std::int64_t time(std::int32_t column) const { return m_times[column]; }

  // The frame or cell at a place of the document's table; null when the place is outside the
  // table or this index is of an older table.
  const Frame* frame(const MyDocument& document, std::int32_t column) const;
  Frame* frame(MyDocument& document, std::int32_t column) const;
  const ImageAndTextCell* cell(const MyDocument& document, CellAddress address) const;
  ImageAndTextCell* cell(MyDocument& document, CellAddress address) const;

private:
  std::vector<std::int64_t> m_times;
  std::uint64_t m_generation = 0;
  bool m_built = false;
};
