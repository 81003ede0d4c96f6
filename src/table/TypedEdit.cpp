#include "TypedEdit.h"

#include "TableInterpolation.h"
#include "TableRows.h"
#include "document/IntegerText.h"

std::string storeTypedValue(ImageAndTextCell& cell, std::int32_t value, int parameter,
                            const Channels& channel) {
  std::int32_t stored = value;
  if (stored > cell._nMaxValue) stored = cell._nMaxValue;
  if (stored < cell._nMinValue) stored = cell._nMinValue;
  cell._nValue = stored;
  cell.setInttoStringValue(stored);
  if (channel.m_bDoAnchor == 1) cell._bAnchor = 1;
  if (stored == value) return {};
  return cell._strName.str() + " is kept within " + std::to_string(cell._nMinValue) + " ... " +
         std::to_string(cell._nMaxValue) + " (" + std::string(parameterUnit(parameter)) +
         "): " + std::to_string(value) + " became " + std::to_string(stored);
}

std::string refusedTextNote(std::string_view typed, const ImageAndTextCell& cell) {
  return "\"" + std::string(typed) + "\" is not a whole number: " + cell._strName.str() +
         " keeps " + cell.text;
}

TableUpdate TypedEdit::setObjectValue(std::string_view typed, std::int32_t column,
                                      std::int32_t row) {
  if (column < 1) return {}; // the header column shows names, it holds no values
  ImageAndTextCell& cell = TableRows(m_document).cellAt(row, column);
  const std::optional<std::int32_t> value = wholeNumberIn(typed);
  if (!value) return {.note = refusedTextNote(typed, cell)};
  if (*value == integerValueOf(cell.text)) return {};
  m_document.saveUndo();

  ImageAndTextCell edited = cell;
  const Channels& channel = m_document.getChannel(kCurrentChannel);
  std::string note = storeTypedValue(edited, *value, row, channel);
  cell = edited;

  TableUpdate update{.view = TableUpdate::View::Cell, .cell = {column, row}, .synthesize = true};
  if (channel.m_bDoInterpolate == 1) update = TableInterpolation(m_document)._InterpolateAll();
  update.note = std::move(note);
  m_document.saveRedo();
  return update;
}
