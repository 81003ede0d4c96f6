/*
 * Sets or clears anchor flags in the document's frame table, one cell at a time through setAnchor,
 * which refuses cells out of reach, or over whole rows through clearRows, which takes hidden rows
 * too.
 */
#include "TableAnchors.h"

#include "Selection.h"
#include "TableRows.h"

#include <algorithm>

bool TableAnchors::addAnchor(CellAddress cell) {
  return setAnchor(cell, 1);
}

bool TableAnchors::removeAnchor(CellAddress cell) {
  return setAnchor(cell, 0);
}

bool TableAnchors::setAnchor(CellAddress cell, std::uint8_t anchor) {
  TableRows rows(m_document);
  // Tested before checkedAddress, which throws for a cell outside the table, so that callers get
  // false instead. Frame 0 is the header and takes no anchor.
  if (cell.parameter < 0 || cell.parameter >= kParameterCount || cell.frame < 1 ||
      cell.frame >= rows.columnCount())
    return false;
  FrameTable& table = rows.table();
  const std::optional<std::int32_t> header = table.find(0);
  // The header frame's _bSelected decides whether the row is within reach; without a header no
  // cell is.
  if (!header || table.row({*header, cell.parameter})._bSelected != 1) return false;
  table.setAnchor(rows.checkedAddress(cell), anchor);
  return true;
}

void TableAnchors::clearRows(int first, int last) {
  TableRows rows(m_document);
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
