#pragma once

#include "TableUpdate.h"
#include "document/MyDocument.h"

#include <cstdint>
#include <string>
#include <string_view>

// A value typed into a frame cell of the table.
class TypedEdit {
public:
  explicit TypedEdit(MyDocument& document) : m_document(document) {}

  // Stores the whole number `typed` holds, clamped into the cell's limits, in `cell` (a frame
  // 1 ... N; the header frame 0 holds no values and takes nothing). With the file settings'
  // switches on, the cell becomes an anchor and the whole table is interpolated. Typing the value
  // the cell already shows changes nothing and records no undo step; any other value is one undo
  // step, its interpolation included. Text that is not a whole number is refused: the cell keeps
  // its value, and the update's note says why; a clamped value's note gives the parameter's range
  // and unit.
  TableUpdate setObjectValue(std::string_view typed, CellAddress cell);

private:
  MyDocument& m_document;
};

// What the typed-edit rules do to one cell of `table` given `value`: the value kept within the
// cell's limits (crossed limits: the minimum wins), its text following, and an anchor made when
// the channel's anchor switch is on. Returns the note for a clamped value, empty when it fitted.
std::string storeTypedValue(FrameTable& table, CellAddress cell, std::int32_t value,
                            const Channels& channel);

// The note for text that is not a whole number, typed or pasted into `cell`.
std::string refusedTextNote(std::string_view typed, const ImageAndTextCell& cell);
