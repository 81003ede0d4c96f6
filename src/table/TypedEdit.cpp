#include "TypedEdit.h"

#include "TableInterpolation.h"
#include "TableRows.h"
#include "document/IntegerText.h"

TableUpdate TypedEdit::setObjectValue(std::string_view typed, std::int32_t column,
                                      std::int32_t row) {
  if (column < 1) return {}; // the header column shows names, it holds no values
  ImageAndTextCell& cell = TableRows(m_document).cellAt(row, column);
  const std::int32_t value = integerValueOf(typed);
  if (value == integerValueOf(cell.text)) return {};
  m_document.saveUndo();

  ImageAndTextCell edited = cell;
  edited._nValue = value;
  if (edited._nValue > edited._nMaxValue) edited._nValue = edited._nMaxValue;
  if (edited._nValue < edited._nMinValue) edited._nValue = edited._nMinValue;
  edited.setInttoStringValue(edited._nValue);
  const Channels& channel = m_document.getChannel(kCurrentChannel);
  if (channel.m_bDoAnchor == 1) edited._bAnchor = 1;
  cell = edited;

  TableUpdate update{.view = TableUpdate::View::Cell, .cell = {column, row}, .synthesize = true};
  if (channel.m_bDoInterpolate == 1) update = TableInterpolation(m_document)._InterpolateAll();
  m_document.saveRedo();
  return update;
}
