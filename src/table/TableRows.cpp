/*
 * Maps the rows and columns the table shows to cell addresses and throws for places outside it.
 * Cell access here goes through addressAt(), directly or by way of rowCellsArray(). The column
 * index is taken at construction and not refreshed, so once the document's table is replaced,
 * addressAt() throws and a new TableRows is needed.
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

CellAddress TableRows::addressAt(std::int32_t row, std::int32_t col) const {
  requireParameterRow(row);
  if (!m_columns.contains(m_document, {col, row}))
    throw VeltranoError("Range Error", "There is no frame column " + std::to_string(col) + ".");
  return {col, row};
}

ImageAndTextCell TableRows::cellAt(std::int32_t row, std::int32_t col) const {
  return m_document._dataTableDictionary.cell(addressAt(row, col));
}

std::vector<CellAddress> TableRows::rowCellsArray(std::int32_t row) const {
  requireParameterRow(row);
  const std::int32_t columns = columnCount();
  std::vector<CellAddress> cells;
  // With no columns the difference is -1, which would turn into a huge size in the cast.
  cells.reserve(static_cast<std::size_t>(std::max(columns - 1, 0)));
  for (std::int32_t col = 1; col < columns; ++col)
    cells.push_back(addressAt(row, col));
  return cells;
}

void TableRows::replaceCellAt(const ImageAndTextCell& cell, std::int32_t row, std::int32_t col) {
  const CellAddress address = addressAt(row, col);
  FrameTable& frames = table();
  // Row data is put back for a whole column at a time, so one row is changed in a copy; this is
  // skipped when it already matches.
  if (frames.row(address) != cell) {
    CellRows rows = frames.rows(col);
    rows[row] = cell;
    frames.setRows(col, rows);
  }
  // Value and anchor are written whether or not the row data was replaced.
  frames.setValue(address, cell._nValue);
  frames.setAnchor(address, cell._bAnchor);
}

void TableRows::checkDataRange(std::int32_t row) {
  // Has to come before rowCellsArray(), which throws for -1.
  if (row == -1) return;
  FrameTable& frames = table();
  for (const CellAddress cell : rowCellsArray(row)) {
    const CellRow& limits = frames.row(cell);
    std::int32_t value = frames.value(cell);
    // The order decides crossed limits: with maximum 10 and minimum 20, a value of 15 becomes 10
    // and then 20.
    if (value > limits._nMaxValue) value = limits._nMaxValue;
    if (value < limits._nMinValue) value = limits._nMinValue;
    frames.setValue(cell, value);
  }
}
