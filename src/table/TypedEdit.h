#pragma once

#include "TableUpdate.h"
#include "document/MyDocument.h"

#include <cstdint>
#include <string_view>

// A value typed into a frame cell of the table.
class TypedEdit {
public:
  explicit TypedEdit(MyDocument& document) : m_document(document) {}

  // Stores the integer `typed` starts with (0 for text that is no number), clamped into the
  // cell's limits, at `row` of table column `column`. With the file settings' switches on, the
  // cell becomes an anchor and the whole table is interpolated. Typing the value the cell
  // already shows changes nothing and takes no snapshot; any other value takes an undo snapshot
  // before and a redo snapshot after (with interpolation on, the interpolation adds its own).
  TableUpdate setObjectValue(std::string_view typed, std::int32_t column, std::int32_t row);

private:
  MyDocument& m_document;
};
