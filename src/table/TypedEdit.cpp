/*
 * Takes typed text to a stored value and a note on what was refused or changed. setObjectValue()
 * turns away the header, text without a whole number and an unchanged value before it saves the
 * undo state, then stores through storeTypedValue() and interpolates if the channel asks for it.
 */
#include "TypedEdit.h"

#include "TableInterpolation.h"
#include "TableRows.h"
#include "document/IntegerText.h"

std::string storeTypedValue(FrameTable& table, CellAddress cell, std::int32_t value,
                            const Channels& channel) {
  const CellRow& row = table.row(cell);
  std::int32_t stored = value;
  // With limits 0 ... 80, a typed 95 is stored as 80 and the note ends "95 became 80".
  if (stored > row._nMaxValue) stored = row._nMaxValue;
  if (stored < row._nMinValue) stored = row._nMinValue;
  table.setValue(cell, stored);
  if (channel.m_bDoAnchor == 1) table.setAnchor(cell, 1);
  if (stored == value) return {};
  return row._strName.str() + " is kept within " + std::to_string(row._nMinValue) + " ... " +
         std::to_string(row._nMaxValue) + " (" + std::string(parameterUnit(cell.parameter)) +
         "): " + std::to_string(value) + " became " + std::to_string(stored);
}

std::string refusedTextNote(std::string_view typed, const ImageAndTextCell& cell) {
  return "\"" + std::string(typed) + "\" is not a whole number: " + cell._strName.str() +
         " keeps " + cell.text;
}

TableUpdate TypedEdit::setObjectValue(std::string_view typed, CellAddress cell) {
  if (cell.frame < 1) return {}; // the header column shows names, it holds no values
  TableRows rows(m_document);
  const CellAddress address = rows.checkedAddress(cell);
  const std::optional<std::int32_t> value = wholeNumberIn(typed);
  if (!value) return {.note = refusedTextNote(typed, rows.cellAt(address))};
  // Compares the value as typed, before clamping: 95 typed into a cell already at its maximum of
  // 80 still goes on and returns the clamping note.
  if (*value == integerValueOf(rows.table().text(address))) return {};
  m_document.saveUndo();

  const Channels& channel = m_document.getChannel(kCurrentChannel);
  std::string note = storeTypedValue(rows.table(), address, *value, channel);

  TableUpdate update{.view = TableUpdate::View::Cell, .cell = address, .synthesize = true};
  if (channel.m_bDoInterpolate == 1)
    update = TableInterpolation(m_document).interpolateAllWithinEdit();
  // Set last, because interpolating replaces the whole update and would drop the note.
  update.note = std::move(note);
  return update;
}
