/*
 * Gives checked access to the cells of the frame table by row and column. Addresses pass through
 * checkedAddress, which throws for a bad parameter row or frame column before a cell is touched.
 * Row loops start at frame 1 and so leave the header out.
 */
#include "TableRows.h"

#include "document/VeltranoError.h"

#include <algorithm>

void requireParameterRow(std::int32_t row) {
  if (row < 0 || row >= kParameterCount)
    throw VeltranoError("Range Error", "There is no parameter row " + std::to_string(row) + ".");
}

std::int32_t TableRows::columnCount() const {
  return m_columns.count();
}

CellAddress TableRows::checkedAddress(CellAddress address) const {
  requireParameterRow(address.parameter);
  if (!m_columns.contains(m_document, address))
    throw VeltranoError("Range Error",
                        "There is no frame column " + std::to_string(address.frame) + ".");
  return address;
}

ImageAndTextCell TableRows::cellAt(CellAddress address) const {
  return m_document._dataTableDictionary.cell(checkedAddress(address));
}

std::vector<CellAddress> TableRows::rowCellsArray(std::int32_t row) const {
  requireParameterRow(row);
  const std::int32_t columns = columnCount();
  std::vector<CellAddress> cells;
  // A table without even a header has 0 columns; the max keeps -1 from becoming a huge size.
  cells.reserve(static_cast<std::size_t>(std::max(columns - 1, 0)));
  for (std::int32_t frame = 1; frame < columns; ++frame)
    cells.push_back(checkedAddress({.frame = frame, .parameter = row}));
  return cells;
}

void TableRows::replaceCellAt(const ImageAndTextCell& cell, CellAddress address) {
  checkedAddress(address);
  FrameTable& frames = table();
  // The row data is written back only when it differs, as a changed copy of the frame's whole set
  // of rows; value and anchor are stored separately below.
  if (frames.row(address) != cell) {
    CellRows rows = frames.rows(address.frame);
    rows[address.parameter] = cell;
    frames.setRows(address.frame, rows);
  }
  frames.setValue(address, cell._nValue);
  frames.setAnchor(address, cell._bAnchor);
}

void TableRows::checkDataRange(std::int32_t row) {
  // Must come before rowCellsArray, which throws for -1.
  if (row == -1) return;
  FrameTable& frames = table();
  for (const CellAddress cell : rowCellsArray(row)) {
    const CellRow& limits = frames.row(cell);
    std::int32_t value = frames.value(cell);
    // The order settles crossed limits: with minimum 50 and maximum 40, a value of 60 becomes 40
    // and then 50. The limits are read anew from each frame's own row.
    if (value > limits._nMaxValue) value = limits._nMaxValue;
    if (value < limits._nMinValue) value = limits._nMinValue;
    frames.setValue(cell, value);
  }
}
