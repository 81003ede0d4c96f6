#pragma once

#include "document/MyDocument.h"

#include <cstdint>
#include <optional>

// The frame table's columns as they were at one generation of the table: column c is frame c
// (0 the header). Windows reach cells through it by their place instead of holding on to the
// table, whose frames a rebuild replaces. An index of an older generation answers nothing
// until it is refreshed, since the same place may then hold another frame.
class FrameColumns {
public:
  FrameColumns() = default;
  explicit FrameColumns(const MyDocument& document);

  // Reads the columns again when the document's table was replaced since; true when it did.
  bool refresh(const MyDocument& document);
  bool isCurrent(const MyDocument& document) const;

  // Columns, the header's included.
  std::int32_t count() const { return m_count; }
  // The time in ms of the frame in `column` (0 for the header); none where cell() has none.
  std::optional<std::int64_t> time(const MyDocument& document, std::int32_t column) const;

  // Whether `address` names a cell of the document's table at this index's generation.
  bool contains(const MyDocument& document, CellAddress address) const;
  // The cell at a place of the document's table; none when the place is outside the table or
  // this index is of an older table.
  std::optional<ImageAndTextCell> cell(const MyDocument& document, CellAddress address) const;
  std::optional<std::int32_t> value(const MyDocument& document, CellAddress address) const;
  // The values of the frame in `column`, for use at once; null where cell() has none.
  const FrameValues* values(const MyDocument& document, std::int32_t column) const;
  // Sets a cell's value (its text follows); false, changing nothing, where cell() has none.
  bool setValue(MyDocument& document, CellAddress address, std::int32_t value) const;

private:
  std::int32_t m_count = 0;
  std::uint64_t m_generation = 0;
  bool m_built = false;
};
