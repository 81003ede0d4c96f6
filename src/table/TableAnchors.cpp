/*
 * Sets and clears the anchor marks that interpolation reads, writing through TableRows into the
 * document's frame table. Single cells go through setAnchor(), which refuses places outside the
 * table and rows that are not shown. The two removal commands go through clearRows(), which clears
 * hidden rows as well, and they ask for a reload.
 */
#include "TableAnchors.h"

#include "Selection.h"
#include "TableRows.h"

#include <algorithm>

bool TableAnchors::addAnchor(std::int32_t row, std::int32_t column) {
  return setAnchor(row, column, 1);
}

bool TableAnchors::removeAnchor(std::int32_t row, std::int32_t column) {
  return setAnchor(row, column, 0);
}

bool TableAnchors::setAnchor(std::int32_t row, std::int32_t column, std::uint8_t anchor) {
  TableRows rows(m_document);
  // Tested before addressAt(), which throws for a place outside the table where a click should
  // only give false.
  if (row < 0 || row >= kParameterCount || column < 1 || column >= rows.columnCount()) return false;
  FrameTable& table = rows.table();
  const std::optional<std::int32_t> header = table.find(0);
  // Whether a row is shown is read from the header frame, so a table without one accepts no
  // anchor.
  if (!header || table.row({*header, row})._bSelected != 1) return false;
  table.setAnchor(rows.addressAt(row, column), anchor);
  return true;
}

void TableAnchors::clearRows(int first, int last) {
  TableRows rows(m_document);
  // Limited to existing rows because rowCellsArray() throws for others; -1 ... 2 clears rows 0 ...
  // 2.
  for (int row = std::max(first, 0); row <= std::min(last, kParameterCount - 1); ++row)
    for (const CellAddress cell : rows.rowCellsArray(row))
      rows.table().setAnchor(cell, 0);
}

TableUpdate TableAnchors::_anchorRemoveSelection(const std::vector<int>& selectedRows) {
  if (const auto span = selectedSpan(selectedRows)) clearRows(span->first, span->last);
  return {.view = TableUpdate::View::Reload};
}

TableUpdate TableAnchors::_anchorRemoveAll() {
  clearRows(0, kParameterCount - 1);
  return {.view = TableUpdate::View::Reload};
}
